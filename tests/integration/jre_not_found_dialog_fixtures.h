// An application folder for the tests of the "JRE Not Found" dialog and the paired program:
// the launcher as app.exe, its INI and an APPDATA folder of its own.
#pragma once
#include <windows.h>

#include <cstring>
#include <string>

#include "app/util/owned_resource.h"
#include "uia/uia.h"

namespace jretest {

const char kDialogCaption[] = "JRE Not Found";

struct App {
    uia::Fixture fixture;
    std::string exe = fixture.installLauncher("app.exe");
    uia::Environment environment{{"APPDATA", fixture.path("appdata")}};

    App() {
        fixture.makeDir("appdata");
        fixture.write("app.jar", "");
    }

    // Product "Lx Test" / "T1"; jre and application are lines of those sections.
    void writeIni(const std::string& jre, const std::string& application = "") const {
        fixture.writeIni("app.exe", "[Product Information]\r\nProduct Name=Lx Test\r\nProduct Code=T1\r\n"
                                    "[Java Runtime Environment]\r\nMain Class=app.Main\r\n" +
                                        jre + "[Application]\r\n" + application +
                                        "[Class Path]\r\nClass Path=app.jar\r\n");
    }
    std::string ownCopy() const { return fixture.path("appdata\\Lx Test\\T1\\app.ini"); }
    std::string userCopy(const std::string& name) const { return fixture.path("appdata\\Lx Test\\T1\\" + name); }
    uia::Process start(const std::string& arguments = "") const {
        return uia::startLauncher(exe, arguments, environment, fixture.dir());
    }
};

// "JRE Path" of section "Java Runtime Environment" of an INI file; empty when missing.
inline std::string savedJrePath(const std::string& ini) {
    char value[MAX_PATH] = {};
    GetPrivateProfileStringA("Java Runtime Environment", "JRE Path", "", value, MAX_PATH, ini.c_str());
    return value;
}

// The companion stand-in copied in; it leaves <path>.txt with its command line and directory.
inline std::string installPair(const uia::Fixture& fixture, const std::string& relative) {
    fixture.copyIn(uia::testBinDir() + "programs\\pair_program\\pair_program.exe", relative);
    return fixture.path(relative);
}

inline bool waitForFile(const std::string& path, DWORD timeoutMs = uia::kSafetyNetMs) {
    return uia::waitUntil([&path] { return uia::fileExists(path); }, timeoutMs);
}

// home\bin\client\jvm.dll (and the bin\java.dll marker): the x86 test library marked as built
// for machine, by default the other architecture of the launcher under test. Returns the home with '\'.
inline std::string installForeignRuntime(const uia::Fixture& fixture, const std::string& home,
                                         WORD machine = uia::launcherArchitecture().foreignMachine) {
    std::string bytes = uia::readFile(uia::testBinDir() + "programs\\x86_library\\x86_library.dll");
    LONG offset = 0;
    if (bytes.size() > 0x40) std::memcpy(&offset, &bytes[0x3C], sizeof offset);
    if (offset > 0 && size_t(offset) + 6 < bytes.size()) std::memcpy(&bytes[offset + 4], &machine, sizeof machine);
    fixture.write(home + "\\bin\\client\\jvm.dll", bytes);
    fixture.write(home + "\\bin\\java.dll", "");
    return fixture.path(home + "\\");
}

}  // namespace jretest
