// The class path from its setting against a fake file system: line 1 the "Class Path" value,
// line 2 "Embedded Jar", then the files that exist (full paths).
#include <cstdint>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "jvm/class_path.h"
#include "win32_stand_in.h"

namespace {

class FuzzSettings : public SettingsSource {
public:
    FuzzSettings(std::string classPath, std::string embeddedJar)
        : classPath_(std::move(classPath)), embeddedJar_(std::move(embeddedJar)) {}
    std::string getValue(const wchar_t*, const wchar_t* key) override {
        return std::wstring(key) == L"Class Path" ? classPath_ : embeddedJar_;
    }
    void setValue(const wchar_t*, const wchar_t*, const std::string&) override {}

private:
    std::string classPath_;
    std::string embeddedJar_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> lines = standin::lines(data, size);
    std::vector<std::string> files(lines.begin() + (lines.size() > 2 ? 2 : lines.size()), lines.end());
    standin::setFiles(files);
    standin::setEnvironment({"APP=C:\\App", "LIBS=lib\\*.jar"});
    FuzzSettings settings(lines[0], lines.size() > 1 ? lines[1] : "");
    assembleClassPath(settings, "C:\\App\\app.exe");
    return 0;
}
