// Pictures of every message box and dialog of the launcher for docs/messages.md, taken on a folder
// layout like a user's disk (C:\Program Files\Acme Draw\AcmeDraw.exe), into the folder that
// LX_MESSAGE_PICTURES names. A program of its own, not a test of the suite: scripts/message_pictures.sh
// runs it (with the prefix to itself, its registry holding no runtime for the "JRE Not Found" dialog)
// and turns the BMP files into the PNG files of docs/.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "integration/jre_not_found_dialog_fixtures.h"
#include "stub_jvm/stub_runtime.h"
#include "uia.h"

namespace {

const char kApp[] = "C:\\Program Files\\Acme Draw\\";
const char kJava[] = "C:\\Program Files\\Java\\jre1.8.0_391\\";
const char kMain[] = "[Java Runtime Environment]\r\nMain Class=com.acme.draw.Main\r\n";
const char kClassPath[] = "[Class Path]\r\nClass Path=lib\\*.jar\r\n";
const char kClasses[] = "classes=com/acme/draw/Main\r\n";

// The Acme Draw folder, made anew for each picture and removed afterwards.
class AcmeDraw {
public:
    AcmeDraw() {
        uia::removeTree(kApp);
        uia::makeDirectories(std::string(kApp) + "lib");
        uia::writeFile(std::string(kApp) + "lib\\acmedraw.jar", "");
        CopyFileA(uia::launcherExe().c_str(), exe.c_str(), FALSE);
    }
    ~AcmeDraw() {
        uia::removeTree(kApp);
        uia::removeTree("C:\\Program Files\\Java");
    }
    void ini(const std::string& text) const { uia::writeFile(std::string(kApp) + "AcmeDraw.ini", text); }
    // A private runtime beside the program: the stand-in with its control lines.
    void runtime(const std::string& control, const std::string& variant = "") const {
        std::string folder = std::string(kApp) + "jre\\bin\\client\\";
        uia::makeDirectories(folder);
        uia::writeFile(std::string(kApp) + "jre\\bin\\java.dll", "");
        CopyFileA(stubjvm::libraryPath(variant).c_str(), (folder + "jvm.dll").c_str(), FALSE);
        uia::writeFile(folder + "jvm.ini", "[jvm]\r\n" + control);
    }
    uia::Process start() const { return uia::startLauncher(exe, "", {}, kApp); }

    std::string exe = std::string(kApp) + "AcmeDraw.exe";
};

std::string pictureFolder() { return uia::environmentVariable("LX_MESSAGE_PICTURES"); }

// The window as it stands on the screen once painted, as <name>.bmp.
void take(HWND window, const std::string& name) {
    uia::keepAboveOtherWindows(window);
    SetForegroundWindow(window);
    // Only a tool for the documentation: the window is given time to paint.
    Sleep(700);
    EXPECT_TRUE(uia::saveWindowPicture(window, uia::dosPath(pictureFolder()) + "\\" + name + ".bmp")) << name;
}

struct BoxCase {
    const char* name;
    std::string ini;
    const char* control;  // null: no private runtime
    const char* variant;
};

class RegistryMessagePictures : public ::testing::TestWithParam<BoxCase> {};

TEST_P(RegistryMessagePictures, OfEachMessageBox) {
    ASSERT_FALSE(pictureFolder().empty()) << "LX_MESSAGE_PICTURES names no folder";
    const BoxCase& c = GetParam();
    AcmeDraw app;
    app.ini(c.ini);
    if (c.control) app.runtime(c.control, c.variant);
    uia::Process process = app.start();
    HWND box = uia::waitForMessageBox(process.pid());
    ASSERT_NE(box, nullptr) << c.name;
    take(box, c.name);
    uia::dismissAllMessageBoxes(process);
    process.exitCode();
}

const std::string kWith = std::string(kMain) + "Virtual Machine Parameters=-Xmx512m\r\n";

INSTANTIATE_TEST_SUITE_P(
    Boxes, RegistryMessagePictures,
    ::testing::Values(
        BoxCase{"no_main_class", "[Java Runtime Environment]\r\nMainClass=com.acme.draw.Main\r\n", nullptr, ""},
        BoxCase{"no_class_path", std::string(kMain) + "[Class Path]\r\nClass Path=lib\\acme-draw.jar;plugins/*.jar\r\n", kClasses, ""},
        BoxCase{"unknown_word", std::string(kMain) + "JVM Source=only_jdkk\r\n" + kClassPath, nullptr, ""},
        BoxCase{"unknown_version", std::string(kMain) + "Minimum Version=seventeen\r\n" + kClassPath, nullptr, ""},
        BoxCase{"no_create_export", std::string(kMain) + kClassPath, kClasses, "no_create"},
        BoxCase{"vm_refused_option", std::string(kMain) + "Virtual Machine Parameters=-Xmx512m -XX:+UseSpeedyGC\r\n" + kClassPath,
                "vfprintf_lines=Unrecognized VM option 'UseSpeedyGC'|Did you mean '(+/-)UseSerialGC'?\r\ncreate_result=-6\r\n", ""},
        BoxCase{"vm_ended_process", std::string(kMain) + "Virtual Machine Parameters=-Xmx3g\r\n" + kClassPath,
                "vfprintf_lines=Error occurred during initialization of VM|Could not reserve enough space for 3145728KB object heap\r\ncreate_action=abort\r\n", ""},
        BoxCase{"unknown_jni_result", std::string(kMain) + kClassPath, "create_result=-7\r\n", ""},
        BoxCase{"runtime_crashed", std::string(kMain) + kClassPath, "create_action=crash\r\n", ""},
        BoxCase{"main_class_not_found", "[Java Runtime Environment]\r\nMain Class=com.acme.draw.Mian\r\n" + std::string(kClassPath), kClasses, ""},
        BoxCase{"no_main_method", std::string(kMain) + kClassPath, "classes=com/acme/draw/Main\r\nmain=error\r\n", ""},
        BoxCase{"main_class_not_loaded", std::string(kMain) + kClassPath, "missing_classes=java/lang/String\r\n", ""},
        BoxCase{"path_too_long", std::string(kMain) + "System Path=" + std::string(33000, 'p') + "\r\n" + kClassPath, kClasses, ""}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// A library of the other architecture in jre\, without and with a companion that is missing.
TEST(RegistryMessagePictures, OfTheLibraryAndPairFailures) {
    ASSERT_FALSE(pictureFolder().empty()) << "LX_MESSAGE_PICTURES names no folder";
    for (const char* name : {"jvm_load_failed", "pair_start_failed"}) {
        AcmeDraw app;
        bool pair = std::string(name) == "pair_start_failed";
        app.ini(std::string(kMain) + (pair ? "[Application]\r\nPair Product=AcmeDraw64.exe\r\n" : "") + kClassPath);
        std::string bytes = uia::readFile(uia::testBinDir() + "programs\\x86_library\\x86_library.dll");
        LONG offset = 0;
        if (bytes.size() > 0x40) memcpy(&offset, &bytes[0x3C], sizeof offset);
        WORD machine = uia::launcherArchitecture().foreignMachine;
        if (offset > 0 && size_t(offset) + 6 < bytes.size()) memcpy(&bytes[offset + 4], &machine, sizeof machine);
        uia::makeDirectories(std::string(kApp) + "jre\\bin\\client");
        uia::writeFile(std::string(kApp) + "jre\\bin\\client\\jvm.dll", bytes);
        uia::writeFile(std::string(kApp) + "jre\\bin\\java.dll", "");
        uia::Process process = app.start();
        HWND box = uia::waitForMessageBox(process.pid());
        ASSERT_NE(box, nullptr) << name;
        take(box, name);
        uia::dismissAllMessageBoxes(process);
        process.exitCode();
    }
}

TEST(RegistryMessagePictures, OfTheDialogs) {
    ASSERT_FALSE(pictureFolder().empty()) << "LX_MESSAGE_PICTURES names no folder";
    {
        AcmeDraw app;
        app.ini(std::string(kMain) + "Minimum Version=17\r\n" + kClassPath);
        uia::makeDirectories(std::string(kJava) + "bin\\server");
        uia::writeFile(std::string(kJava) + "bin\\server\\jvm.dll", "jvm");
        uia::Process process = app.start();
        HWND dialog = uia::waitForDialog(process.pid(), jretest::kDialogCaption);
        ASSERT_NE(dialog, nullptr);
        take(dialog, "jre_not_found");
        HWND browser = jretest::openBrowserAt(process, dialog, std::string(kJava, strlen(kJava) - 1));
        ASSERT_NE(browser, nullptr);
        take(browser, "jre_not_found_browse");
        uia::pressButton(browser, IDOK);
        EXPECT_TRUE(uia::waitForWindowGone(browser));
        uia::waitUntil([&] { return IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE; });
        take(dialog, "jre_not_found_picked");
        uia::pressButton(dialog, IDCANCEL);
        process.exitCode();
    }
    {
        AcmeDraw app;
        app.ini(std::string(kMain) + "Minimum Version=21\r\nDownload Page=https://www.example.com/acme/java\r\n"
                                     "Download Text=Get Java 21 for Acme Draw\r\n" + kClassPath);
        uia::Process process = app.start();
        HWND dialog = uia::waitForDialog(process.pid(), jretest::kDialogCaption);
        ASSERT_NE(dialog, nullptr);
        take(dialog, "jre_not_found_download_page");
        uia::pressButton(dialog, IDCANCEL);
        process.exitCode();
    }
    {
        AcmeDraw app;
        app.ini(std::string(kMain) + "[Application]\r\nFailure Check=Yes\r\n" + kClassPath);
        app.runtime("classes=com/acme/draw/Main\r\nmain_action=throw\r\nthrow_trace="
                    "java.lang.NullPointerException: Cannot invoke \"java.io.File.getName()\" because \"file\" is null|"
                    "\tat com.acme.draw.Document.title(Document.java:88)|"
                    "\tat com.acme.draw.Main.open(Main.java:41)|\tat com.acme.draw.Main.main(Main.java:17)\r\n");
        uia::Process process = app.start();
        HWND dialog = uia::waitForDialog(process.pid(), "Java Exception");
        ASSERT_NE(dialog, nullptr);
        take(dialog, "exception_dialog");
        uia::pressButton(dialog, IDOK);
        process.exitCode();
    }
}

}  // namespace
