// The browser's link colour values: "red,green,blue" and the decimal numbers in it.
#include <cstdint>
#include <string>

#include "ui/link_colours.h"
#include "win32_stand_in.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    standin::chooseCodePage(size);
    std::string text(reinterpret_cast<const char*>(data), size);
    parseColor(text.c_str());
    parseDecimal(text.c_str());
    return 0;
}
