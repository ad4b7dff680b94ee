// An application folder for the tests that start the real executable against the stand-in
// runtime: the launcher, app.jar, its INI and a private runtime "jre" beside them.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "stub_jvm/stub_runtime.h"
#include "uia/uia.h"

namespace hosting {

inline constexpr char kClassPathIni[] = "[Class Path]\r\nClass Path=app.jar\r\n";

class JvmHosting : public ::testing::Test {
protected:
    uia::Fixture fixture;
    std::string exe = fixture.installLauncher("app.exe");
    std::string runtime;  // folder of the stand-in's jvm.dll, with '\'
    uia::Environment environment{{"APPDATA", fixture.path("appdata")}};

    void SetUp() override {
        fixture.makeDir("appdata");
        fixture.write("app.jar", "");
    }
    // jre: lines of section "Java Runtime Environment"; rest: further sections. folder (empty, or
    // ending in a backslash) and exeName place the launcher, app.jar, the INI and the runtime
    // elsewhere than app.exe at the top.
    void configure(const std::string& jre = "", const std::string& rest = kClassPathIni,
                   const std::string& control = "", const std::string& variant = "",
                   const std::string& folder = "", const std::string& exeName = "app.exe") {
        if (!folder.empty() || exeName != "app.exe") {
            exe = fixture.installLauncher(folder + exeName);
            fixture.write(folder + "app.jar", "");
        }
        fixture.writeIni(folder + exeName, "[Java Runtime Environment]\r\nMain Class=app.Main\r\n" + jre + rest);
        runtime = stubjvm::installRuntime(fixture, folder + "jre", control, "client", variant);
    }
    stubjvm::Outcome run(const std::string& arguments = "", const std::string& cwd = "") {
        return stubjvm::runLauncher(exe, arguments, environment, cwd.empty() ? fixture.dir() : cwd, runtime);
    }
};

}  // namespace hosting
