// The single-instance argument area as another process may have written it, and the round trip.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "single_instance/argument_area.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly the area's size on the heap, so that a read past its end is caught.
    std::unique_ptr<char[]> area(new char[kArgumentAreaSize]);
    std::memset(area.get(), 0, kArgumentAreaSize);
    std::memcpy(area.get(), data, size < kArgumentAreaSize ? size : kArgumentAreaSize);
    std::vector<std::string> arguments = readArgumentArea(area.get());
    if (writeArgumentArea(arguments, area.get())) {
        std::vector<std::string> again = readArgumentArea(area.get());
        // Arguments up to the first empty one come back as they were.
        std::vector<std::string> expected;
        for (const std::string& argument : arguments) {
            if (argument.empty() && !expected.empty()) break;
            expected.push_back(argument);
        }
        if (expected.size() == 1 && expected[0].empty()) expected.clear();
        if (again != expected) __builtin_trap();
    }
    return 0;
}
