// VM parameters: tokens, quotes, percent memory sizes and the stack size.
#include <cstdint>
#include <string>
#include <vector>

#include "jvm/vm_parameters.h"
#include "win32_stand_in.h"

namespace {
MemoryFigures largeMemory() { return MemoryFigures{0xFFFFFFFFull * 4, 0xFFFFFFFFull}; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    standin::chooseCodePage(size);
    std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& option : splitVmParameters(text, largeMemory).options) {
        parseNumberList(option, true);
        stackSizeFromValue(option);
        if (!option.empty() && isPercentMemoryOption(option))
            percentToKilobytes(option, largeMemory());
    }
    return 0;
}
