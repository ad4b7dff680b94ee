// The link and the keyboard: real key presses reach it only while it has the focus.
#include <gtest/gtest.h>

#include <string>

#include "integration/jre_not_found_dialog_fixtures.h"
#include "ui/hyperlink_control.h"
#include "uia.h"

namespace {

// Dispatches this thread's messages for a while, as a program's message loop does.
void pumpMessages(DWORD milliseconds) {
    DWORD end = GetTickCount() + milliseconds;
    // The signed difference keeps working when the tick count wraps: with end at 0x10 and the
    // present at 0xFFFFFFF0 it is 32, not a huge negative number.
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(10);
    }
}

void pressKey(WORD key) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    // Goes in as system input, so the key reaches whichever window has the focus in the
    // foreground. The messages are handled only once the caller pumps them.
    SendInput(2, input, sizeof(INPUT));
}

struct KeyCase {
    const char* name;
    WORD key;
};

class HyperLinkKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(HyperLinkKey, OpensTheLinkOnlyWithTheFocus) {
    uia::Fixture fixture;
    std::string target = jretest::installPair(fixture, "target.exe");
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 80, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 22, window, nullptr,
                                nullptr, nullptr);
    HWND control = CreateWindowExA(0, "STATIC", target.c_str(), WS_CHILD | WS_VISIBLE, 10, 40, 380, 20, window,
                                   nullptr, nullptr, nullptr);
    {
        HyperLinkControl link;
        ASSERT_TRUE(link.attach(control));
        SetForegroundWindow(window);
        pumpMessages(200);
        // Without the foreground the keys would land in some other program, and the check without
        // focus would pass for the wrong reason.
        ASSERT_EQ(GetForegroundWindow(), window);

        // The edit box takes the key first; this has to come before the link's turn, because
        // visited is expected to be still false here.
        SetFocus(edit);
        pressKey(GetParam().key);
        pumpMessages(300);
        EXPECT_FALSE(link.visited);

        SetFocus(control);
        pressKey(GetParam().key);
        pumpMessages(300);
        EXPECT_TRUE(link.visited);
        EXPECT_TRUE(jretest::waitForFile(target + ".txt"));
        // Destroyed inside the block, while the attached link object still exists.
        DestroyWindow(window);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, HyperLinkKey,
                         ::testing::Values(KeyCase{"space", VK_SPACE}, KeyCase{"enter", VK_RETURN}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
