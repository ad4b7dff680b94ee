// Lists, path cuts, folder creation parts, environment references and the channel name.
#include <cstdint>
#include <string>
#include <vector>

#include "app/util/environment.h"
#include "app/util/paths.h"
#include "app/util/text.h"
#include "jvm/output_redirection.h"
#include "jvm/process_environment.h"
#include "single_instance/single_instance.h"
#include "win32_stand_in.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    standin::chooseCodePage(size);
    std::vector<std::string> lines = standin::lines(data, size);
    const std::string& text = lines[0];
    std::string separator = lines.size() > 1 ? lines[1] : ";";
    standin::setEnvironment(std::vector<std::string>(lines.begin() + (lines.size() > 1 ? 2 : 1), lines.end()));
    splitList(text, separator);
    folderOf(text);
    lastBackslash(text);
    stripPathComponents(text, 3);
    // Each folder to create ends further on inside the path: the walk over them ends.
    for (size_t end = nextFolderEnd(text, std::string::npos), previous = 0; end != std::string::npos;
         previous = end, end = nextFolderEnd(text, end))
        if (end <= previous || end >= text.size()) __builtin_trap();
    isUncPath(text.c_str());
    channelName(text);
    expandEnvironment(text);
    javaLibraryPathText(separator, text, text);
    processPathText(text, separator);
    return 0;
}
