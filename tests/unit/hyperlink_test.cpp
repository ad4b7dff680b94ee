#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <climits>
#include <string>
#include <vector>

#include "integration/jre_not_found_dialog_fixtures.h"
#include "ui/hyperlink_control.h"
#include "uia.h"

namespace {

struct ColorCase {
    const char* text;
    COLORREF color;
};

class ParseColor : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ParseColor, ReadsRedGreenBlue) { EXPECT_EQ(parseColor(GetParam().text), GetParam().color); }

// All 32 bits are set, while RGB leaves the top byte zero, so no real colour equals it, not even
// white (0x00FFFFFF).
const COLORREF kInvalid = static_cast<COLORREF>(-1);

// Each part keeps only its low byte, so 300 becomes 300 - 256 = 44. White space, a plus sign and
// text after the digits are accepted, and a part without digits counts as 0. A negative part,
// fewer than three parts or an empty last part makes the whole text invalid.
INSTANTIATE_TEST_SUITE_P(Cases, ParseColor,
                         ::testing::Values(ColorCase{"0,128,255", RGB(0, 128, 255)},
                                           ColorCase{"300,0,0", RGB(44, 0, 0)},
                                           ColorCase{"255,255,255", RGB(255, 255, 255)},
                                           ColorCase{" 1, +2, 3x", RGB(1, 2, 3)},
                                           ColorCase{"a,b,c", RGB(0, 0, 0)}, ColorCase{"-1,0,0", kInvalid},
                                           ColorCase{"0,-1,0", kInvalid}, ColorCase{"0,0", kInvalid},
                                           ColorCase{"0,0,", kInvalid}, ColorCase{"", kInvalid}));

TEST(ParseDecimal, TakesSignAndDigitsAfterWhiteSpace) {
    EXPECT_EQ(parseDecimal(" \t-42,1"), -42);
    EXPECT_EQ(parseDecimal("+7"), 7);
    EXPECT_EQ(parseDecimal("x1"), 0);
}

TEST(ParseDecimal, TakesAsciiDigitsOnlyAndHoldsAtTheLargestInt) {
    EXPECT_EQ(parseDecimal("99999999999999999999"), INT_MAX);
    // The limit is the same for both signs, so the lowest result is -INT_MAX, one above INT_MIN.
    EXPECT_EQ(parseDecimal("-2147483648000"), -INT_MAX);
    EXPECT_EQ(parseDecimal("2147483647"), INT_MAX);
    EXPECT_EQ(parseDecimal("\xB2"), 0);  // superscript two in code page 1252
    // The literal is split because a hex escape takes in every hex digit that follows, so "\xB23"
    // would be read as one escape.
    EXPECT_EQ(parseDecimal("1\xB2" "3"), 1);
    EXPECT_EQ(parseColor("1,\xB2,3"), RGB(1, 0, 3));
}

// The browser's colours as the current user's registry holds them.
class LinkColorValues {
public:
    // Opens the key, or creates it if the user has none. Values already there stay until clear()
    // is called, so a test calls it before each case. The destructor leaves both values absent.
    LinkColorValues() {
        RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key_.put(), nullptr);
    }
    ~LinkColorValues() { clear(); }
    void clear() {
        RegDeleteValueA(key_.get(), "Anchor Color");
        RegDeleteValueA(key_.get(), "Anchor Color Visited");
    }
    // The terminating zero is stored as part of the data, hence size() + 1, whatever the value
    // type.
    void set(const char* name, DWORD type, const std::string& data) {
        RegSetValueExA(key_.get(), name, 0, type, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>(data.size() + 1));
    }

private:
    static constexpr const char* kKey = "Software\\Microsoft\\Internet Explorer\\Settings";
    UniqueKey key_;
};

// One test, so that no other process changes the values in between.
TEST(ReadLinkColors, TakesShortTextValuesOnly) {
    // Each row sets one value, so the other colour must keep its default, blue for a link and
    // purple for a visited one. A rejected value leaves its own default as well. "255,255,255" has
    // 11 characters and is taken, while the same colour with spaces has 13 and is not, although
    // parseColor itself accepts spaces.
    struct Case {
        const char* name;
        DWORD type;
        const char* text;
        COLORREF link, visited;
    } const cases[] = {
        {"Anchor Color", REG_SZ, "0,128,255", RGB(0, 128, 255), RGB(128, 0, 128)},
        {"Anchor Color", REG_EXPAND_SZ, "255,255,255", RGB(255, 255, 255), RGB(128, 0, 128)},
        {"Anchor Color", REG_SZ, "255, 255, 255", RGB(0, 0, 255), RGB(128, 0, 128)},
        {"Anchor Color", REG_BINARY, "1,2,3", RGB(0, 0, 255), RGB(128, 0, 128)},
        {"Anchor Color", REG_SZ, "0,0", RGB(0, 0, 255), RGB(128, 0, 128)},
        {"Anchor Color Visited", REG_SZ, "1,2,3", RGB(0, 0, 255), RGB(1, 2, 3)},
    };
    LinkColorValues values;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        values.clear();
        values.set(c.name, c.type, c.text);
        // A new control for each case starts from the default colours, so nothing read in the case
        // before can show through.
        HyperLinkControl link;
        link.readLinkColors();
        EXPECT_EQ(link.linkColor, c.link);
        EXPECT_EQ(link.visitedColor, c.visited);
    }
}

// A window with a static control turned into a link.
class LinkWindow {
public:
    // The text of the control is also the address that the link opens. The control is 400 pixels
    // wide so that a short address leaves free room beside it for besideText().
    explicit LinkWindow(const std::string& target, DWORD align = SS_LEFT) {
        parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 20, 20, 420, 60, nullptr, nullptr,
                                  nullptr, nullptr);
        control = CreateWindowExA(0, "STATIC", target.c_str(), WS_CHILD | WS_VISIBLE | align, 10, 10, 400, 20,
                                  parent_, nullptr, nullptr, nullptr);
        attached = link.attach(control);
    }
    // Destroying the parent destroys the control too. This body runs before the members are
    // destroyed, so link still exists while the control receives its last messages.
    ~LinkWindow() { DestroyWindow(parent_); }
    // A copy would destroy the same parent window a second time.
    LinkWindow(const LinkWindow&) = delete;
    LinkWindow& operator=(const LinkWindow&) = delete;

    // The point is in client coordinates of the control, packed into lParam as mouse messages
    // carry it.
    LRESULT send(UINT message, POINT point) { return SendMessageA(control, message, 0, MAKELPARAM(point.x, point.y)); }
    POINT insideText() const {
        return POINT{(link.linkRect.left + link.linkRect.right) / 2, (link.linkRect.top + link.linkRect.bottom) / 2};
    }
    // Five pixels past the right edge of the text at the same height, so only the horizontal
    // position differs from a hit. It suits left-aligned texts, which have free room on that side.
    POINT besideText() const { return POINT{link.linkRect.right + 5, insideText().y}; }

    HyperLinkControl link;  // outlives the windows
    HWND control = nullptr;
    bool attached = false;

private:
    HWND parent_ = nullptr;
};

// A program that leaves a record file when it is opened.
struct OpenTarget {
    // Must be declared before exe, whose initialiser installs the program into this fixture.
    uia::Fixture fixture;
    std::string exe = jretest::installPair(fixture, "target.exe");
    bool opened() const { return jretest::waitForFile(exe + ".txt"); }
};

TEST(HyperLinkControl, ShowsTheHandOnlyOverTheText) {
    LinkWindow window("https://java.com/");
    ASSERT_TRUE(window.attached);
    RECT client;
    GetClientRect(window.control, &client);
    // The margin of 10 also ensures that besideText(), 5 pixels past the text, still lies inside
    // the control.
    EXPECT_LT(window.link.linkRect.right, client.right - 10);  // the text, not the whole control

    // Starts from a known cursor, so a hand left over from earlier cannot satisfy or spoil the
    // checks.
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    window.send(WM_MOUSEMOVE, window.besideText());
    EXPECT_NE(GetCursor(), window.link.handCursor.get());
    window.send(WM_MOUSEMOVE, window.insideText());
    EXPECT_EQ(GetCursor(), window.link.handCursor.get());
}

TEST(HyperLinkControl, HandCursorIsTheBuiltInPicture) {
    // In the picture 'X' is black, 'o' is white and '.' lets the screen show through. In the mask
    // these are AND 0 with XOR 0, AND 0 with XOR 1, and AND 1 with XOR 0.
    static const char* const picture[] = {
        ".....XX..........", "....XooX.........", "....XooX.........", "....XooX.........",
        "....XooX.........", "....XooXXX.......", "....XooXooXXX....", "....XooXooXooXX..",
        "....XooXooXooXoX.", "XXX.XooXooXooXooX", "XooXXooooooooXooX", "XoooXoooooooooooX",
        ".XooXoooooooooooX", "..XoXoooooooooooX", "..XoooooooooooooX", "...XooooooooooooX",
        "...XoooooooooooX.", "....XooooooooooX.", "....XooooooooooX.", ".....XooooooooX..",
        ".....XooooooooX..", ".....XXXXXXXXXX..",
    };
    LinkWindow window("https://java.com/");
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(window.link.handCursor.get(), &info));
    // GetIconInfo hands over new bitmaps, which these holders delete even when an assertion ends
    // the test early.
    UniqueGdiObject mask(info.hbmMask), color(info.hbmColor);
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 5u);
    EXPECT_EQ(info.yHotspot, 0u);
    // A monochrome cursor has no colour bitmap; its mask is twice as high and holds both planes.
    // That makes 64 rows of 4 bytes, the 256 bytes read below.
    ASSERT_FALSE(color.valid());
    BYTE bits[256] = {};  // AND plane above the XOR plane, 4 bytes a row
    ASSERT_EQ(GetBitmapBits(info.hbmMask, sizeof bits, bits), LONG(sizeof bits));
    for (int row = 0; row < 32; ++row) {
        for (int column = 0; column < 32; ++column) {
            // The picture covers only the top left 17 by 22 pixels, and the rest of the 32 by 32
            // cursor must be transparent.
            char pixel = row < 22 && column < 17 ? picture[row][column] : '.';
            // The leftmost pixel is the highest bit of a byte. Row 0, column 5 is bit 0x80 >> 5 =
            // 0x04 of byte 0, and its XOR bit is in byte 128, after 32 rows of 4 bytes.
            bool andBit = bits[row * 4 + column / 8] & (0x80 >> (column % 8));
            bool xorBit = bits[128 + row * 4 + column / 8] & (0x80 >> (column % 8));
            EXPECT_EQ(andBit, pixel == '.') << row << "," << column;
            EXPECT_EQ(xorBit, pixel == 'o') << row << "," << column;
        }
    }
}

TEST(HyperLinkControl, TooltipShowsTheAddressOverTheText) {
    LinkWindow window("https://java.com/");
    ASSERT_TRUE(IsWindow(window.link.tooltip));
    ASSERT_EQ(SendMessageA(window.link.tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
    char text[256] = {};
    TOOLINFOA tool = {};
    // The shorter first form of the structure is also accepted by common controls before version
    // 6, which reject the full size.
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    // The tooltip copies the address into this buffer, so it must be set before the message is
    // sent.
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageA(window.link.tooltip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_STREQ(text, "https://java.com/");
    EXPECT_EQ(tool.hwnd, window.control);
    // The tool is the text rectangle and not the whole control, so the tip stays away beside the
    // text.
    EXPECT_TRUE(EqualRect(&tool.rect, &window.link.linkRect));
}

TEST(HyperLinkControl, TheTextIsTheClickableAreaAsAligned) {
    for (DWORD align : {SS_LEFT, SS_CENTER, SS_RIGHT}) {
        SCOPED_TRACE(align);
        LinkWindow window("https://java.com/", align);
        RECT client;
        GetClientRect(window.control, &client);
        const RECT& text = window.link.linkRect;
        LONG width = text.right - text.left;
        ASSERT_GT(width, 0);
        // Centring divides whole numbers: a text 101 pixels wide in a client area of 400 starts at
        // 149. The comparison therefore allows one pixel of difference.
        LONG expectedLeft = align == SS_LEFT ? 0 : align == SS_RIGHT ? client.right - width : (client.right - width) / 2;
        EXPECT_NEAR(text.left, expectedLeft, 1);
        EXPECT_EQ(text.top, 0);
    }
}

struct ClickCase {
    const char* name;
    bool pressOverText;
    bool releaseOverText;
    bool opens;
};

class HyperLinkClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(HyperLinkClick, OpensOnlyWhenPressedAndReleasedOverTheText) {
    OpenTarget target;
    LinkWindow window(target.exe);
    const ClickCase& c = GetParam();
    window.send(WM_LBUTTONDOWN, c.pressOverText ? window.insideText() : window.besideText());
    window.send(WM_LBUTTONUP, c.releaseOverText ? window.insideText() : window.besideText());
    // Whatever mouse capture the press took must be given back after the release, wherever the
    // button came up.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(window.link.visited, c.opens);
    // The record file is awaited only where the link should open; in the other cases the visited
    // flag alone shows that nothing was started.
    if (c.opens) {
        EXPECT_TRUE(target.opened());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HyperLinkClick,
                         ::testing::Values(ClickCase{"overThenOver", true, true, true},
                                           ClickCase{"overThenOutside", true, false, false},
                                           ClickCase{"outsideThenOver", false, true, false}),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST(HyperLinkControl, EnterAndSpaceOpenTheLink) {
    // 13 is the Enter key, and 'a' stands for characters that must not open anything.
    for (WPARAM character : {WPARAM(13), WPARAM(' '), WPARAM('a')}) {
        SCOPED_TRACE(character);
        OpenTarget target;
        LinkWindow window(target.exe);
        // DLGC_WANTCHARS tells a dialog to pass characters on to the control. WM_CHAR is sent
        // straight to the control below, so this answer needs its own check.
        EXPECT_EQ(SendMessageA(window.control, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS);
        SendMessageA(window.control, WM_CHAR, character, 0);
        bool opens = character != 'a';
        EXPECT_EQ(window.link.visited, opens);
        if (opens) {
            EXPECT_TRUE(target.opened());
        }
    }
}

TEST(HyperLinkControl, AFailedOpenLeavesTheLinkNotVisited) {
    uia::Fixture fixture;
    // The folder does not exist, so opening the target must fail.
    LinkWindow window(fixture.path("missing\\nothing.exe"));
    EXPECT_FALSE(window.link.navigate());
    EXPECT_FALSE(window.link.visited);
}

// Pixels of exactly one colour after the control painted itself into a bitmap.
int countPixels(HWND control, COLORREF color) {
    RECT client;
    GetClientRect(control, &client);
    UniqueScreenDc screen(GetDC(nullptr));
    UniqueMemoryDc dc(CreateCompatibleDC(screen.get()));
    // Made from the screen and not from the memory DC, which starts with a one-colour bitmap and
    // would yield another one.
    UniqueGdiObject bitmap(CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
    HGDIOBJ previous = SelectObject(dc.get(), bitmap.get());
    // Has the control draw into the bitmap, so windows lying over it on the screen do not matter.
    SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
    int count = 0;
    // Only exact matches count, so smoothed letter edges are left out and callers compare with a
    // lower bound.
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) count += GetPixel(dc.get(), x, y) == color;
    // A bitmap cannot be deleted while it is selected, and the holders delete it before the DC.
    SelectObject(dc.get(), previous);
    return count;
}

struct PaintCase {
    const char* name;
    bool visited;
    bool enabled;
};

class HyperLinkPaint : public ::testing::TestWithParam<PaintCase> {};

TEST_P(HyperLinkPaint, DrawsTheUnderlinedTextInTheStateColour) {
    LinkWindow window("https://java.com/");
    // Fixed colours replace whatever the control read from the registry, so the result does not
    // depend on the user.
    window.link.linkColor = RGB(0, 0, 255);
    window.link.visitedColor = RGB(128, 0, 128);
    window.link.visited = GetParam().visited;
    EnableWindow(window.control, GetParam().enabled);
    // The disabled state comes first: such a link is grey whether or not it was visited.
    COLORREF expected = !GetParam().enabled ? GetSysColor(COLOR_GRAYTEXT)
                        : GetParam().visited ? RGB(128, 0, 128)
                                             : RGB(0, 0, 255);
    // The underline alone is a solid run of the colour.
    EXPECT_GT(countPixels(window.control, expected), (window.link.linkRect.right - window.link.linkRect.left) / 2);
    for (COLORREF other : {RGB(0, 0, 255), RGB(128, 0, 128)})
        if (other != expected) {
            EXPECT_EQ(countPixels(window.control, other), 0);
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, HyperLinkPaint,
                         ::testing::Values(PaintCase{"notVisited", false, true}, PaintCase{"visited", true, true},
                                           PaintCase{"disabled", false, false}),
                         [](const ::testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

TEST(HyperLinkControl, KeepsANewFontAndUnderlinesIt) {
    LinkWindow window("https://java.com/");
    LOGFONTA wanted = {};
    wanted.lfHeight = -30;
    lstrcpyA(wanted.lfFaceName, "Tahoma");
    UniqueGdiObject font(CreateFontIndirectA(&wanted));
    RECT before = window.link.linkRect;
    SendMessageA(window.control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(window.control, WM_GETFONT, 0, 0)), font.get());
    LOGFONTA link = {};
    GetObjectA(window.link.linkFont.get(), sizeof link, &link);
    EXPECT_TRUE(link.lfUnderline);
    EXPECT_EQ(link.lfHeight, -30);
    EXPECT_GT(window.link.linkRect.bottom, before.bottom);
    DestroyWindow(window.control);
    EXPECT_FALSE(window.link.linkFont.valid());  // released with the window
    EXPECT_FALSE(IsWindow(window.link.tooltip));
}

}  // namespace
