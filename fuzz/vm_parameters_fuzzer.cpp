// VM parameters: tokens, quotes, percent memory sizes and the stack size.
#include <cstdint>
#include <string>
#include <vector>

#include "app/launcher.h"
#include "jvm/vm_parameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Launcher launcher;
    std::vector<std::string> options;
    splitVmParameters(text, launcher, options);
    for (const std::string& option : options) {
        parseNumberList(option, true);
        stackSizeFromValue(option);
        // The empty option is kept from isPercentMemoryOption. The total passed on, 4 * 0xFFFFFFFF
        // = 17179869180 bytes, does not fit in 32 bits, so the percent calculation has to cope
        // with 64-bit figures.
        if (!option.empty() && isPercentMemoryOption(option))
            percentToKilobytes(option, MemoryFigures{0xFFFFFFFFull * 4, 0xFFFFFFFFull});
    }
    return 0;
}
