// The word rule of the command line and of "Cmd".
#include <cstdint>
#include <string>
#include <vector>

#include "app/util/command_line.h"
#include "app/util/text.h"
#include "win32_stand_in.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    standin::chooseCodePage(size);
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    splitCommandLine(trimWhiteSpace(text), words);
    findArgument(words, "-nosplash");
    return 0;
}
