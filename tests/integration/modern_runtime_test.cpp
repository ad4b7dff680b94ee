// The real executable finds a JDK 17 the way a Temurin install registers it (no jre\ folder, the VM
// in bin\server, a release file) and runs Java in it: Debian's 32-bit OpenJDK behind the bridge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/util/owned_resource.h"
#include "bridge_jvm/bridge_runtime.h"
#include "jre_not_found_dialog_fixtures.h"
#include "uia.h"

namespace {

// Builds a small JDK tree in a fixture folder, registers it under HKEY_LOCAL_MACHINE and checks
// that the launcher starts Java from it. The ini file sets a minimum version but names no runtime
// folder, so the launcher has to search for one. The registration object is declared after the
// fixture and is therefore destroyed first, which removes the registry entry while the fixture
// still exists. The child's output goes to files that are read after the wait for its exit code.
const char kVendor[] = "Eclipse Adoptium";  // under SOFTWARE
const char kInstallKey[] = "SOFTWARE\\Eclipse Adoptium\\JDK\\17.0.14.7\\hotspot\\MSI";

// The installer's key in the 32-bit view, for the life of the object.
class AdoptiumRegistration {
public:
    explicit AdoptiumRegistration(const std::string& home) {
        UniqueKey key;
        // RegCreateKeyExA also makes the missing parent keys. The value is written only if that
        // worked, and its size counts the terminating zero, as REG_SZ requires.
        created_ = RegCreateKeyExA(HKEY_LOCAL_MACHINE, kInstallKey, 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY,
                                   nullptr, key.put(), nullptr) == ERROR_SUCCESS &&
                   RegSetValueExA(key.get(), "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(home.c_str()),
                                  DWORD(home.size() + 1)) == ERROR_SUCCESS;
    }
    ~AdoptiumRegistration() {
        // RegDeleteTreeA takes no view flag, so SOFTWARE is opened in the 32-bit view first.
        // Deleting from the vendor key down also clears the parent keys made on the way.
        UniqueKey software;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, software.put()) ==
            ERROR_SUCCESS)
            RegDeleteTreeA(software.get(), kVendor);
    }
    bool created() const { return created_; }

private:
    bool created_ = false;
};

TEST(RegistryModernRuntime, AJdk17RegisteredByItsInstallerIsFoundAndRunsJava) {
    uia::Fixture fixture;
    std::string exe = fixture.installLauncher("app.exe");
    const std::string home = "jdk-17.0.14.7-hotspot\\";
    fixture.copyIn(bridge::library(), home + "bin\\server\\jvm.dll");
    fixture.copyIn(bridge::library(), home + "bin\\java.dll");
    fixture.write(home + "bin\\javac.exe", "");
    fixture.write(home + "release", "IMPLEMENTOR=\"Eclipse Adoptium\"\nJAVA_VERSION=\"17.0.14\"\n");
    fixture.copyIn(bridge::jar("probe"), "lib\\probe.jar");
    fixture.writeIni("app.exe", "[Java Runtime Environment]\nMain Class=lx.probe.Probe\n"
                                "Virtual Machine Parameters=-Xmx256m\nMinimum Version=17\n"
                                "[Class Path]\nClass Path=lib\\*.jar\n");
    AdoptiumRegistration registration(fixture.path(home));
    ASSERT_TRUE(registration.created());

    uia::Process process = uia::startProcessWithOutput(exe, "\"" + exe + "\" hello", fixture.path("out.txt"),
                                                       fixture.path("err.txt"));
    // An open message box would keep the launcher from ending, so boxes are closed before the exit
    // code is awaited.
    std::vector<std::string> boxes = uia::dismissAllMessageBoxes(process, 60000);
    int exitCode = process.exitCode(10000);
    std::string out = uia::readFile(fixture.path("out.txt"));
    EXPECT_EQ(exitCode, 0) << uia::readFile(fixture.path("err.txt"));
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_NE(out.find("arg0=hello"), std::string::npos) << out;
    EXPECT_NE(out.find("java.version=17"), std::string::npos) << out;
}

}  // namespace
