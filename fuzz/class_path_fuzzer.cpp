// The class path from its setting against a fake file system: line 1 the "Class Path" value,
// line 2 "Embedded Jar", then the files that exist (full paths).
#include <cstdint>
#include <string>
#include <vector>

#include "jvm/class_path.h"
#include "win32_stand_in.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    standin::chooseCodePage(size);
    std::vector<std::string> lines = standin::lines(data, size);
    std::vector<std::string> files(lines.begin() + (lines.size() > 2 ? 2 : lines.size()), lines.end());
    standin::setFiles(files);
    standin::setEnvironment({"APP=C:\\App", "LIBS=lib\\*.jar"});
    assembleClassPath(lines[0], lines.size() > 1 && !lines[1].empty(), "C:\\App\\app.exe");
    return 0;
}
