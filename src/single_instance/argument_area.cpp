#include "single_instance/argument_area.h"

#include <cstring>

std::size_t argumentAreaBytes(const std::vector<std::string>& arguments) {
    std::size_t bytes = 1;
    for (const std::string& argument : arguments) bytes += argument.size() + 1;
    return bytes;
}

bool writeArgumentArea(const std::vector<std::string>& arguments, char* area) {
    if (argumentAreaBytes(arguments) > kArgumentAreaSize) return false;
    std::memset(area, 0, kArgumentAreaSize);
    char* position = area;
    for (const std::string& argument : arguments) {
        std::memcpy(position, argument.data(), argument.size());
        position += argument.size() + 1;
    }
    return true;
}

std::vector<std::string> readArgumentArea(const char* area) {
    std::vector<std::string> arguments;
    // A start without arguments leaves the area all zero: that is no argument, not one empty one.
    if (area[0] == 0 && area[1] == 0) return arguments;
    std::string current;
    for (std::size_t i = 0; i + 1 < kArgumentAreaSize; ++i) {
        if (area[i] != 0) {
            current += area[i];
            continue;
        }
        arguments.push_back(std::move(current));
        current.clear();
        if (area[i + 1] == 0) break;
    }
    return arguments;
}
