// The download link of the "JRE Not Found" dialog in the real executable: what opens it.
// The https handler is replaced by the companion stand-in, which records the address it gets.
#include <gtest/gtest.h>

#include <string>

#include "jre_not_found_dialog_fixtures.h"

namespace {

const char kHandlerKey[] = "Software\\Classes\\https\\shell\\open\\command";

// The machine's https handler replaced for one test (the suite's name gives it the registry).
class HttpsHandler {
public:
    explicit HttpsHandler(const std::string& program) {
        // Opens the key or creates it if it is missing. On failure installed_ stays false, so the
        // test stops at its assertion and the destructor writes nothing.
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kHandlerKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key_.put(),
                            nullptr) != ERROR_SUCCESS)
            return;
        char old[1024] = {};
        // One byte less than the zeroed buffer, so the text ends in a zero even if the registry
        // value was stored without one.
        DWORD size = sizeof old - 1;
        if (RegQueryValueExA(key_.get(), nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(old), &size) ==
            ERROR_SUCCESS)
            saved_ = old;
        // The shell puts the address in place of %1; the quotes keep a program path with spaces in
        // one piece.
        std::string command = "\"" + program + "\" \"%1\"";
        set(command);
        installed_ = true;
    }
    ~HttpsHandler() {
        if (installed_) set(saved_);
    }
    bool installed() const { return installed_; }

private:
    void set(const std::string& value) {
        // A REG_SZ value's size includes its terminating zero, hence the + 1.
        RegSetValueExA(key_.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
    }
    UniqueKey key_;
    std::string saved_;
    bool installed_ = false;
};

enum class Action { Click, PressThenLeave, SpaceWithoutFocus, SpaceWithFocus };

// "Download Page" and "Download Text" of [Java Runtime Environment] give the vendor's link in
// place of the default one.
struct LinkCase {
    const char* name;
    const char* keys;  // lines of [Java Runtime Environment]
    Action action;
    const char* shown;   // the link's text
    const char* opened;  // the address the action opens; null: it opens nothing
};

class EmptyRegistryDownloadLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(EmptyRegistryDownloadLink, ShowsTheLinkAndOpensItOnlyWhenActivated) {
    jretest::App app;
    std::string handler = jretest::installPair(app.fixture, "handler.exe");
    HttpsHandler https(handler);
    ASSERT_TRUE(https.installed());
    app.writeIni(GetParam().keys);
    uia::Process process = app.start();
    HWND dialog = uia::waitForDialog(process.pid(), jretest::kDialogCaption);
    ASSERT_NE(dialog, nullptr);
    HWND link = GetDlgItem(dialog, 205);
    EXPECT_EQ(uia::windowText(link), GetParam().shown);
    RECT client;
    GetClientRect(link, &client);
    LPARAM overText = MAKELPARAM(4, client.bottom / 2);
    LPARAM belowControl = MAKELPARAM(4, client.bottom + 20);

    // Posted like the system's input, through the dialog's own message loop.
    switch (GetParam().action) {
    case Action::Click:
        PostMessageA(link, WM_LBUTTONDOWN, MK_LBUTTON, overText);
        PostMessageA(link, WM_LBUTTONUP, 0, overText);
        break;
    case Action::PressThenLeave:
        PostMessageA(link, WM_LBUTTONDOWN, MK_LBUTTON, overText);
        PostMessageA(link, WM_LBUTTONUP, 0, belowControl);
        break;
    case Action::SpaceWithoutFocus:  // the dialog opens with no control focused
        PostMessageA(dialog, WM_KEYDOWN, VK_SPACE, 0x00390001);
        PostMessageA(dialog, WM_CHAR, ' ', 0x00390001);
        break;
    case Action::SpaceWithFocus:
        PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(link), TRUE);
        PostMessageA(link, WM_KEYDOWN, VK_SPACE, 0x00390001);
        PostMessageA(link, WM_KEYUP, VK_SPACE, 0xC0390001);
        break;
    }
    std::string record = handler + ".txt";
    if (GetParam().opened) {
        ASSERT_TRUE(jretest::waitForFile(record));
        std::string line = uia::readFile(record);
        EXPECT_NE(line.find("\"" + std::string(GetParam().opened) + "\""), std::string::npos) << line;
    } else {
        EXPECT_FALSE(jretest::waitForFile(record, 2000));
    }
    uia::pressButton(dialog, IDCANCEL);
    EXPECT_EQ(process.exitCode(), -1);
}

constexpr const char* kDefaultLink = "https://java.com/";
constexpr const char* kVendorPage = "Download Page=https://www.example.com/acme/java21\r\n";
constexpr const char* kVendorAddress = "https://www.example.com/acme/java21";

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyRegistryDownloadLink,
    ::testing::Values(LinkCase{"click", "", Action::Click, kDefaultLink, kDefaultLink},
                      LinkCase{"pressThenLeave", "", Action::PressThenLeave, kDefaultLink, nullptr},
                      LinkCase{"spaceWithoutFocus", "", Action::SpaceWithoutFocus, kDefaultLink, nullptr},
                      LinkCase{"spaceWithFocus", "", Action::SpaceWithFocus, kDefaultLink, kDefaultLink},
                      LinkCase{"vendorAddressOnly", kVendorPage, Action::Click, kVendorAddress, kVendorAddress},
                      LinkCase{"vendorWithText",
                               "Download Page=https://www.example.com/acme/java21\r\n"
                               "Download Text=Get Java 21 for Acme Draw\r\n",
                               Action::Click, "Get Java 21 for Acme Draw", kVendorAddress}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

}  // namespace
