#include <gtest/gtest.h>

#include <functional>

#include "resources/java_exception_dialog_ids.h"
#include "uia.h"
#include "ui/exception_dialog.h"

namespace {

// Three lines, each ended by the CR LF that an edit control needs for a line break; the last pair
// opens the empty fourth line that the line count includes.
const char traceText[] =
    "java.lang.NullPointerException: Cannot invoke \"String.length()\" because \"text\" is null\r\n"
    "\tat app.Main.count(Main.java:12)\r\n"
    "\tat app.Main.main(Main.java:5)\r\n";

SIZE sizeOf(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// The dialog running on a thread of its own, as on the JVM thread.
class ShownDialog {
public:
    ShownDialog() {
        // The thread gets this object's address, so the object has to outlive it; the destructor's
        // wait sees to that. The member initialisers have already run, so they cannot overwrite a
        // result the thread stores.
        thread_ = CreateThread(nullptr, 0, threadMain, this, 0, nullptr);
        window = uia::waitForDialog(GetCurrentProcessId(), "Java Exception");
    }
    ~ShownDialog() {
        // A wait of zero only asks whether the thread is still running. Tests that ended the
        // dialog themselves skip the button press; the others end here with Ignore.
        if (WaitForSingleObject(thread_, 0) == WAIT_TIMEOUT) {
            uia::pressButton(window, IDOK);
            WaitForSingleObject(thread_, uia::kSafetyNetMs);
        }
        CloseHandle(thread_);
    }
    // The dialog's result once it has ended, -999 if it is still open after the wait.
    INT_PTR result(DWORD timeoutMs = uia::kSafetyNetMs) const {
        // The dialog thread writes result_ just before it returns, so it is read only after the
        // wait has seen the thread end. That order replaces a lock.
        return WaitForSingleObject(thread_, timeoutMs) == WAIT_OBJECT_0 ? result_ : -999;
    }
    RECT controlRect(int id) const { return childRect(GetDlgItem(window, id)); }
    RECT childRect(HWND child) const {
        RECT rect{};
        GetWindowRect(child, &rect);
        // From screen to the dialog's client coordinates; the count of 2 converts both corners of
        // the rectangle, taken as two points.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    SIZE windowSize() const { return sizeOf(window); }
    void resize(int width, int height) const {
        // Sets the outer size, the same measure that windowSize() returns. The call returns after
        // the dialog's thread has handled the size messages, so the controls can be measured
        // straight away.
        SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    }
    HWND sizeGrip() const {
        // The grip is looked up by class and style instead of by an id; the style bit tells it
        // from an ordinary scroll bar.
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (uia::className(child) == "ScrollBar" && (GetWindowLongA(child, GWL_STYLE) & SBS_SIZEBOX)) return child;
        return nullptr;
    }

    HWND window = nullptr;

private:
    static DWORD WINAPI threadMain(void* data) {
        auto* self = static_cast<ShownDialog*>(data);
        // Created here because a window's messages go to the thread that created it; run() returns
        // only with the dialog's result, which leaves the test thread free to act on the window.
        JavaExceptionDialog dialog(traceText);
        self->result_ = dialog.run(nullptr);
        return 0;
    }
    HANDLE thread_ = nullptr;
    INT_PTR result_ = -999;
};

TEST(ExceptionDialog, ShowsTheTraceReadOnlyWithTheErrorIconCentred) {
    ShownDialog shown;
    ASSERT_TRUE(shown.window);
    HWND edit = GetDlgItem(shown.window, IDC_EXCEPTION_TEXT);
    EXPECT_EQ(uia::windowText(edit), traceText);
    EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 4);  // three lines and the empty one after them
    EXPECT_TRUE(SendDlgItemMessageA(shown.window, IDC_EXCEPTION_ICON, STM_GETICON, 0, 0));
    EXPECT_EQ(uia::controlText(shown.window, IDC_EXCEPTION_INTRO),
              "The java process has thrown the following uncaught exception:");
    EXPECT_EQ(uia::controlText(shown.window, IDOK), "Ignore");
    EXPECT_EQ(uia::controlText(shown.window, IDCANCEL), "Stop");

    RECT workArea, window;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    GetWindowRect(shown.window, &window);
    // Equal margins on both sides mean centred. The tolerance of 1 is for an odd remainder: 603
    // spare pixels split into 301 and 302.
    EXPECT_NEAR(window.left - workArea.left, workArea.right - window.right, 1);
    EXPECT_NEAR(window.top - workArea.top, workArea.bottom - window.bottom, 1);
    uia::keepAboveOtherWindows(shown.window);
    // once the dialog has been painted
    EXPECT_TRUE(uia::waitUntil([&] { return uia::showsErrorIcon(shown.window); }));
}

struct ControlCase {
    int id;
    const char* className;
    RECT dialogUnits;  // left, top, width, height
    // With 0 here the check holds for whatever style the control has.
    LONG style;        // bits that must be set
};

TEST(ExceptionDialog, ControlsStandWhereTheResourcePutsThem) {
    const ControlCase controls[] = {
        {IDOK, "Button", {153, 210, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {IDCANCEL, "Button", {209, 210, 50, 14}, WS_TABSTOP},
        {IDC_EXCEPTION_GROUP, "Button", {8, 11, 259, 221}, BS_GROUPBOX},
        {IDC_EXCEPTION_ICON, "Static", {16, 26, 0, 0}, SS_ICON},  // an icon control takes the icon's size
        {IDC_EXCEPTION_TEXT, "Edit", {16, 54, 243, 102}, ES_MULTILINE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP},
        {IDC_EXCEPTION_INTRO, "Static", {44, 26, 215, 23}, 0},
        {IDC_EXCEPTION_CHOICE, "Static", {16, 164, 243, 18}, 0},
        {IDC_EXCEPTION_WARNING, "Static", {16, 187, 243, 18}, 0},
    };
    ShownDialog shown;
    ASSERT_TRUE(shown.window);
    for (const ControlCase& c : controls) {
        HWND control = GetDlgItem(shown.window, c.id);
        ASSERT_TRUE(control) << c.id;
        EXPECT_EQ(uia::className(control), c.className) << c.id;
        EXPECT_EQ(GetWindowLongA(control, GWL_STYLE) & c.style, c.style) << c.id;
        RECT expected = c.dialogUnits;  // position and size are each converted by themselves
        // The rectangle carries width and height in right and bottom, so each is rounded alone.
        // With 13 pixels to 8 vertical units, top 26 gives 42 and height 23 gives 37; converting
        // the bottom edge 49 instead would give 80, a height of 38.
        MapDialogRect(shown.window, &expected);
        RECT actual = shown.controlRect(c.id);
        EXPECT_EQ(actual.left, expected.left) << c.id;
        EXPECT_EQ(actual.top, expected.top) << c.id;
        // A width of 0 marks the icon, whose size does not come from the table; only its position
        // is compared.
        if (c.dialogUnits.right) {
            EXPECT_EQ(actual.right - actual.left, expected.right) << c.id;
            EXPECT_EQ(actual.bottom - actual.top, expected.bottom) << c.id;
        }
    }
    // The group box encloses the other controls. This style has it painted after the siblings
    // beneath it.
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(shown.window, IDC_EXCEPTION_GROUP), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    HWND edit = GetDlgItem(shown.window, IDC_EXCEPTION_TEXT);  // the edit control turns its border into an edge
    EXPECT_TRUE((GetWindowLongA(edit, GWL_STYLE) & WS_BORDER) || (GetWindowLongA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE));
    EXPECT_EQ(uia::controlText(shown.window, IDC_EXCEPTION_GROUP), "Uncaught Exception");
    EXPECT_EQ(uia::controlText(shown.window, IDC_EXCEPTION_CHOICE),
              "Press Ignore to continue and ignore the exception or press Stop to close the application.");
    EXPECT_EQ(uia::controlText(shown.window, IDC_EXCEPTION_WARNING),
              "WARNING: If you choose to Stop the application any unsaved data will be lost.");

    // The template's size covers the client area only, so it is compared with the client
    // rectangle, without caption and frame.
    RECT client{0, 0, 275, 242};
    MapDialogRect(shown.window, &client);
    RECT actualClient;
    GetClientRect(shown.window, &actualClient);
    EXPECT_EQ(actualClient.right, client.right);
    EXPECT_EQ(actualClient.bottom, client.bottom);
    LONG style = GetWindowLongA(shown.window, GWL_STYLE);
    // Compared with the whole mask, since a plain test for non-zero would pass with a single one
    // of these bits set.
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN),
              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN);
    EXPECT_TRUE(GetWindowLongA(shown.window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
}

struct EndCase {
    const char* name;
    // Runs on the test thread and only has to set the dialog's end in motion; result() does the
    // waiting.
    std::function<void(HWND)> act;
    INT_PTR result;
};

class ExceptionDialogEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(ExceptionDialogEnd, GivesIgnoreOrStop) {
    ShownDialog shown;
    ASSERT_TRUE(shown.window);
    GetParam().act(shown.window);
    EXPECT_EQ(shown.result(), GetParam().result);
}

// Enter has to act as the default button, and Escape and the close box have to give the same
// result as Stop. The Enter key is posted, not sent, so that it passes through the dialog's
// message loop, where keys are turned into button presses.
INSTANTIATE_TEST_SUITE_P(
    Ways, ExceptionDialogEnd,
    ::testing::Values(EndCase{"Ignore", [](HWND w) { uia::pressButton(w, IDOK); }, IDOK},
                      EndCase{"Enter", [](HWND w) { PostMessageA(w, WM_KEYDOWN, VK_RETURN, 0x001C0001); }, IDOK},
                      EndCase{"Stop", [](HWND w) { uia::pressButton(w, IDCANCEL); }, IDCANCEL},
                      EndCase{"Escape", [](HWND w) { uia::pressEscape(w); }, IDCANCEL},
                      EndCase{"CloseBox", [](HWND w) { uia::closeWithCloseBox(w); }, IDCANCEL}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(ExceptionDialog, EnlargingMovesAndStretchesTheControls) {
    ShownDialog shown;
    ASSERT_TRUE(shown.window);
    const int ids[] = {IDC_EXCEPTION_GROUP, IDC_EXCEPTION_INTRO, IDC_EXCEPTION_CHOICE, IDC_EXCEPTION_WARNING,
                       IDC_EXCEPTION_TEXT,  IDOK,                IDCANCEL,             IDC_EXCEPTION_ICON};
    RECT before[8];
    for (int i = 0; i < 8; ++i) before[i] = shown.controlRect(ids[i]);
    HWND grip = shown.sizeGrip();
    ASSERT_TRUE(grip);
    RECT gripBefore = shown.childRect(grip);

    // Two different amounts, so that a mix-up of width and height shows.
    const int dx = 120, dy = 80;
    SIZE size = shown.windowSize();
    shown.resize(size.cx + dx, size.cy + dy);

    // Expected change of left, top, right, bottom for each control.
    const int change[8][4] = {{0, 0, dx, dy}, {0, 0, dx, 0},  {0, dy, dx, dy}, {0, dy, dx, dy},
                              {0, 0, dx, dy}, {dx, dy, dx, dy}, {dx, dy, dx, dy}, {0, 0, 0, 0}};
    for (int i = 0; i < 8; ++i) {
        // Rows of change follow the order of ids. Row 5, the Ignore button, has dx on both left
        // and right: it moves and keeps its width. Row 4, the trace, has 0 on the left and dx on
        // the right: it stretches.
        RECT after = shown.controlRect(ids[i]);
        EXPECT_EQ(after.left - before[i].left, change[i][0]) << "control " << ids[i];
        EXPECT_EQ(after.top - before[i].top, change[i][1]) << "control " << ids[i];
        EXPECT_EQ(after.right - before[i].right, change[i][2]) << "control " << ids[i];
        EXPECT_EQ(after.bottom - before[i].bottom, change[i][3]) << "control " << ids[i];
    }
    RECT gripAfter = shown.childRect(grip);
    EXPECT_EQ(gripAfter.left - gripBefore.left, dx);
    EXPECT_EQ(gripAfter.top - gripBefore.top, dy);
    RECT client;
    GetClientRect(shown.window, &client);
    // The grip has to end exactly in the client area's lower right corner, besides having moved by
    // the right amount.
    EXPECT_EQ(gripAfter.right, client.right);
    EXPECT_EQ(gripAfter.bottom, client.bottom);
}

TEST(ExceptionDialog, CannotBeMadeSmallerThanAtFirst) {
    ShownDialog shown;
    ASSERT_TRUE(shown.window);
    SIZE initial = shown.windowSize();
    // A drag asks the same minimum track size as a resize does (a real mouse drag on the shared
    // desktop can be caught by another test's window and never end).
    shown.resize(initial.cx + 60, initial.cy + 40);
    // Shows that a resize does take effect, so that the refusal below cannot pass merely because
    // nothing was resized.
    EXPECT_EQ(shown.windowSize().cx, initial.cx + 60);
    EXPECT_EQ(shown.windowSize().cy, initial.cy + 40);
    shown.resize(initial.cx - 100, initial.cy - 60);
    EXPECT_EQ(shown.windowSize().cx, initial.cx);
    EXPECT_EQ(shown.windowSize().cy, initial.cy);
    MINMAXINFO limits = {};
    // The structure starts zeroed, so a match means that the dialog filled in its first size as
    // the limit.
    SendMessageA(shown.window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, initial.cx);
    EXPECT_EQ(limits.ptMinTrackSize.y, initial.cy);
}

// The work area of a small screen for one test (a 1366x768 laptop at 150 %, or less): restored after.
class SmallWorkArea {
public:
    SmallWorkArea(LONG width, LONG height) {
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &saved_, 0);
        RECT small{saved_.left, saved_.top, saved_.left + width, saved_.top + height};
        SystemParametersInfoA(SPI_SETWORKAREA, 0, &small, 0);
    }
    ~SmallWorkArea() { SystemParametersInfoA(SPI_SETWORKAREA, 0, &saved_, 0); }
    SmallWorkArea(const SmallWorkArea&) = delete;
    SmallWorkArea& operator=(const SmallWorkArea&) = delete;

private:
    RECT saved_{};
};

TEST(ExceptionDialog, ATallerDialogThanTheWorkAreaFitsItAndItsTraceGivesUpTheRoom) {
    SIZE resource;
    RECT editAtResourceSize;
    {
        ShownDialog shown;
        ASSERT_TRUE(shown.window);
        resource = shown.windowSize();
        editAtResourceSize = shown.controlRect(IDC_EXCEPTION_TEXT);
    }
    // Room for the dialog's width but for two thirds of its height.
    SmallWorkArea area(resource.cx + 40, resource.cy * 2 / 3);
    RECT workArea;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    ASSERT_EQ(workArea.bottom - workArea.top, resource.cy * 2 / 3) << "the work area could not be made smaller";
    ShownDialog shown;
    ASSERT_TRUE(shown.window);
    RECT window;
    GetWindowRect(shown.window, &window);
    EXPECT_GE(window.top, workArea.top);
    EXPECT_LE(window.bottom, workArea.bottom);
    EXPECT_EQ(shown.windowSize().cx, resource.cx);
    // The buttons and texts below the trace moved up with the bottom edge; the trace is shorter.
    RECT client;
    GetClientRect(shown.window, &client);
    EXPECT_LE(shown.controlRect(IDOK).bottom, client.bottom);
    EXPECT_LE(shown.controlRect(IDC_EXCEPTION_WARNING).bottom, shown.controlRect(IDOK).top);
    RECT edit = shown.controlRect(IDC_EXCEPTION_TEXT);
    EXPECT_LT(edit.bottom - edit.top, editAtResourceSize.bottom - editAtResourceSize.top);
    EXPECT_GT(edit.bottom - edit.top, 0);
    EXPECT_TRUE(GetWindowLongA(GetDlgItem(shown.window, IDC_EXCEPTION_TEXT), GWL_STYLE) & WS_VSCROLL);
    // It can be made no smaller than the work area lets it be.
    MINMAXINFO limits = {};
    SendMessageA(shown.window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.y, workArea.bottom - workArea.top);
}

TEST(ExceptionDialog, MaximisingHidesTheSizeGripAndRestoringShowsIt) {
    ShownDialog shown;
    ASSERT_TRUE(shown.window);
    HWND grip = shown.sizeGrip();
    ASSERT_TRUE(grip);
    EXPECT_TRUE(IsWindowVisible(grip));
    ShowWindow(shown.window, SW_MAXIMIZE);
    EXPECT_FALSE(IsWindowVisible(grip));
    RECT edit = shown.controlRect(IDC_EXCEPTION_TEXT);
    RECT client;
    GetClientRect(shown.window, &client);
    // In a client area 1024 pixels wide the bound is 712. At 6 pixels to 4 units, an edit box left
    // at its first size would end at about 389 and fail.
    EXPECT_GT(edit.right, client.right / 2 + 200);  // the edit box widened with the window
    ShowWindow(shown.window, SW_RESTORE);
    EXPECT_TRUE(IsWindowVisible(grip));
}

}  // namespace
