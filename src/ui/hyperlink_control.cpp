#include "ui/hyperlink_control.h"

#include "app/util/system_libraries.h"

namespace {

// Key of the property that holds the HyperLinkControl pointer; setting, reading and removing it
// must use the same string.
const char kObjectProperty[] = "LxHyperLinkControl";

// The hand: 32 x 32, rows top to bottom, 4 bytes a row, leftmost pixel in the high bit.
const BYTE kHandAndPlane[128] = {
    0xF9, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF,
    0xF0, 0xFF, 0xFF, 0xFF, 0xF0, 0x3F, 0xFF, 0xFF, 0xF0, 0x07, 0xFF, 0xFF, 0xF0, 0x01, 0xFF, 0xFF,
    0xF0, 0x00, 0xFF, 0xFF, 0x10, 0x00, 0x7F, 0xFF, 0x00, 0x00, 0x7F, 0xFF, 0x00, 0x00, 0x7F, 0xFF,
    0x80, 0x00, 0x7F, 0xFF, 0xC0, 0x00, 0x7F, 0xFF, 0xC0, 0x00, 0x7F, 0xFF, 0xE0, 0x00, 0x7F, 0xFF,
    0xE0, 0x00, 0xFF, 0xFF, 0xF0, 0x00, 0xFF, 0xFF, 0xF0, 0x00, 0xFF, 0xFF, 0xF8, 0x01, 0xFF, 0xFF,
    0xF8, 0x01, 0xFF, 0xFF, 0xF8, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
};
// Same layout as the AND plane, and the same 32 * 4 = 128 bytes. Where the AND bit is 1 and this
// bit 0 the screen shows through; where the AND bit is 0, this bit chooses white (1) or black (0).
const BYTE kHandXorPlane[128] = {
    0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00,
    0x06, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x06, 0xC0, 0x00, 0x00, 0x06, 0xD8, 0x00, 0x00,
    0x06, 0xDA, 0x00, 0x00, 0x06, 0xDB, 0x00, 0x00, 0x67, 0xFB, 0x00, 0x00, 0x77, 0xFF, 0x00, 0x00,
    0x37, 0xFF, 0x00, 0x00, 0x17, 0xFF, 0x00, 0x00, 0x1F, 0xFF, 0x00, 0x00, 0x0F, 0xFF, 0x00, 0x00,
    0x0F, 0xFE, 0x00, 0x00, 0x07, 0xFE, 0x00, 0x00, 0x07, 0xFE, 0x00, 0x00, 0x03, 0xFC, 0x00, 0x00,
    0x03, 0xFC, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

// Used for measuring and for painting alike, so that the text is drawn where linkRect was
// computed.
UINT alignmentFlags(HWND window) {
    LONG style = GetWindowLongA(window, GWL_STYLE);
    if (style & SS_CENTER) return DT_CENTER;
    if (style & SS_RIGHT) return DT_RIGHT;
    return DT_LEFT;
}

// The coordinates are signed: with the mouse captured, a point left of or above the control is
// negative. 0xFFFB has to become -5, not 65531.
POINT pointFromLParam(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// Pairs GetDC with ReleaseDC for the same window. Not copyable, as a copy would release the DC
// twice.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

HFONT fontOf(const UniqueGdiObject& font) { return static_cast<HFONT>(font.get()); }

const std::string& drawnText(const HyperLinkControl& link) {
    return link.labelText.empty() ? link.linkTarget : link.labelText;
}

bool overLink(const HyperLinkControl& link, POINT point) { return PtInRect(&link.linkRect, point) != FALSE; }

void addTool(HyperLinkControl& link) {
    SendMessageA(link.tooltip, TTM_ACTIVATE, TRUE, 0);
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.hwnd = link.window;
    tool.uId = 1;
    tool.rect = link.linkRect;
    tool.hinst = GetModuleHandleA(nullptr);
    tool.lpszText = &link.linkTarget[0];
    SendMessageA(link.tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void makeLinkFont(HyperLinkControl& link) {
    LOGFONTA font = {};
    GetObjectA(link.normalFont ? static_cast<HGDIOBJ>(link.normalFont) : GetStockObject(SYSTEM_FONT), sizeof font,
               &font);
    font.lfUnderline = TRUE;
    link.linkFont.reset(CreateFontIndirectA(&font));
}

void releaseFonts(HyperLinkControl& link) {
    link.linkFont.reset();
    link.ownNormalFont.reset();
    link.normalFont = nullptr;
}

void computeLinkRect(HyperLinkControl& link) {
    if (!link.window || drawnText(link).empty()) return;
    RECT client;
    GetClientRect(link.window, &client);
    link.linkRect = client;
    if (!link.paintLabel) return;
    UINT align = alignmentFlags(link.window);
    WindowDc dc(link.window);
    if (!dc.get()) return;
    SelectedObject font(dc.get(), link.linkFont.get());
    DrawTextA(dc.get(), drawnText(link).c_str(), -1, &link.linkRect, DT_CALCRECT | DT_WORDBREAK | align);
    LONG shift = 0;
    if (align == DT_CENTER)
        shift = (client.right - link.linkRect.right) / 2;
    else if (align == DT_RIGHT)
        shift = client.right - link.linkRect.right;
    OffsetRect(&link.linkRect, shift, 0);
}

void initializeLink(HyperLinkControl& link) {
    HWND window = link.window;
    char className[8] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpiA(className, "static") == 0) {
        LONG style = GetWindowLongA(window, GWL_STYLE);
        SetWindowLongA(window, GWL_STYLE, style | SS_NOTIFY);
        LONG kind = style & 0xFF;
        if ((kind >= 3 && kind <= 9) || (kind >= 13 && kind <= 15)) link.paintLabel = false;
    }

    link.handCursor.reset(CreateCursor(GetModuleHandleA(nullptr), 5, 0, 32, 32, kHandAndPlane, kHandXorPlane));

    if (link.paintLabel) {
        if (!link.normalFont) {
            LOGFONTA iconFont = {};
            if (SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof iconFont, &iconFont, 0)) {
                link.ownNormalFont.reset(CreateFontIndirectA(&iconFont));
                link.normalFont = fontOf(link.ownNormalFont);
            }
        }
        if (!link.linkFont) makeLinkFont(link);
    }

    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_WIN95_CLASSES};
    if (auto initCommonControls = systemEntries().initCommonControlsEx) initCommonControls(&classes);
    link.tooltip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, 0, 0, 0, 0, 0, window, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);

    if (link.labelText.empty()) {
        int length = GetWindowTextLengthA(window);
        if (length > 0) {
            link.labelText.resize(length + 1);
            link.labelText.resize(GetWindowTextA(window, &link.labelText[0], length + 1));
        }
    }
    computeLinkRect(link);
    if (!link.linkTarget.empty())
        addTool(link);
    else if (!link.labelText.empty())
        link.setLinkTarget(link.labelText);
    if (link.paintLabel) link.readLinkColors();
}

void paint(HyperLinkControl& link, HDC dc) {
    HWND window = link.window;
    RECT client;
    GetClientRect(window, &client);
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageA(GetParent(window), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
    if (brush) FillRect(dc, &client, brush);
    int previousMode = SetBkMode(dc, TRANSPARENT);
    COLORREF color = link.visited ? link.visitedColor : link.linkColor;
    if (!IsWindowEnabled(window)) color = GetSysColor(COLOR_GRAYTEXT);
    COLORREF previousColor = SetTextColor(dc, color);
    {
        SelectedObject font(dc, link.linkFont ? link.linkFont.get() : link.normalFont);
        const std::string& text = drawnText(link);
        if (!text.empty()) DrawTextA(dc, text.c_str(), -1, &link.linkRect, DT_WORDBREAK | alignmentFlags(window));
    }
    if (GetFocus() == window) DrawFocusRect(dc, &link.linkRect);
    SetTextColor(dc, previousColor);
    SetBkMode(dc, previousMode);
}

LRESULT handle(HyperLinkControl& link, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = link.window;
    auto passOn = [&]() { return CallWindowProcA(link.previousProc, window, message, wParam, lParam); };
    auto refresh = [&]() { InvalidateRect(window, nullptr, TRUE); };

    if (message >= WM_MOUSEFIRST && message <= 0x020A && IsWindow(link.tooltip)) {
        MSG relayed = {window, message, wParam, lParam, 0, {0, 0}};
        SendMessageA(link.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    switch (message) {
    case WM_CREATE:
        initializeLink(link);
        return 0;
    case WM_DESTROY:
        if (IsWindow(link.tooltip)) DestroyWindow(link.tooltip);
        link.tooltip = nullptr;
        releaseFonts(link);
        return passOn();
    case WM_MOUSEMOVE:
        if (!link.linkTarget.empty() && overLink(link, pointFromLParam(lParam))) {
            SetCursor(link.handCursor.get());
            return 0;
        }
        return passOn();
    case WM_LBUTTONDOWN:
        if (overLink(link, pointFromLParam(lParam))) {
            SetFocus(window);
            SetCapture(window);
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == window) {
            ReleaseCapture();
            if (overLink(link, pointFromLParam(lParam))) link.navigate();
        }
        return 0;
    case WM_SETCURSOR: {
        POINT point;
        if (!link.linkTarget.empty() && GetCursorPos(&point) && ScreenToClient(window, &point) && overLink(link, point))
            return 1;
        return passOn();
    }
    case WM_MOUSELEAVE:
        return 0;
    case WM_CHAR:
        if (wParam == 13 || wParam == 32) link.navigate();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        if (!link.paintLabel) return passOn();
        if (wParam) {
            paint(link, reinterpret_cast<HDC>(wParam));
        } else {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            if (dc) paint(link, dc);
            EndPaint(window, &ps);
        }
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (!link.paintLabel) return passOn();
        refresh();
        return 0;
    case WM_ENABLE:
        refresh();
        UpdateWindow(window);
        return 0;
    case WM_SETFONT: {
        bool hadLinkFont = link.linkFont.valid();
        link.ownNormalFont.reset();
        link.normalFont = reinterpret_cast<HFONT>(wParam);
        if (hadLinkFont) makeLinkFont(link);
        computeLinkRect(link);
        if (lParam) {
            refresh();
            UpdateWindow(window);
        }
        return 0;
    }
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(link.normalFont);
    case WM_SIZE:
        computeLinkRect(link);
        refresh();
        return 0;
    case WM_UPDATEUISTATE:
        return 0;
    default:
        return passOn();
    }
}

LRESULT CALLBACK linkWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* link = static_cast<HyperLinkControl*>(GetPropA(window, kObjectProperty));
    if (!link) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        RemovePropA(window, kObjectProperty);
        LRESULT result = CallWindowProcA(link->previousProc, window, message, wParam, lParam);
        link->window = nullptr;
        return result;
    }
    return handle(*link, message, wParam, lParam);
}

}  // namespace

bool HyperLinkControl::attach(HWND control) {
    if (!normalFont) normalFont = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    window = control;
    if (!SetPropA(control, kObjectProperty, this)) return false;
    SetLastError(0);
    LONG_PTR previous = SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(linkWindowProc));
    if (previous == 0 && GetLastError() != 0) {
        RemovePropA(control, kObjectProperty);
        return false;
    }
    previousProc = reinterpret_cast<WNDPROC>(previous);
    initializeLink(*this);
    return true;
}

void HyperLinkControl::setLinkTarget(const std::string& text) {
    linkTarget = text;
    if (labelText.empty()) computeLinkRect(*this);
    if (IsWindow(tooltip)) addTool(*this);
}

bool HyperLinkControl::navigate() {
    auto shellExecute = systemEntries().shellExecute;
    if (!shellExecute) return false;
    auto result =
        reinterpret_cast<INT_PTR>(shellExecute(nullptr, "open", linkTarget.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32) return false;
    visited = true;
    InvalidateRect(window, nullptr, TRUE);
    return true;
}

// Takes the user's link colours from the registry. A missing key, or a value that is absent or
// malformed, leaves the present colour in place.
void HyperLinkControl::readLinkColors() {
    UniqueKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\Settings", 0, KEY_READ,
                      key.put()) != ERROR_SUCCESS)
        return;
    struct {
        const char* name;
        COLORREF* color;
    } const values[] = {{"Anchor Color", &linkColor}, {"Anchor Color Visited", &visitedColor}};
    for (const auto& value : values) {
        // "255,255,255" with its terminator fills exactly 12 bytes; longer data makes the query
        // fail, and the value is skipped.
        BYTE buffer[12] = {};
        DWORD size = sizeof buffer;
        DWORD type = 0;
        if (RegQueryValueExA(key.get(), value.name, nullptr, &type, buffer, &size) != ERROR_SUCCESS) continue;
        // Registry strings need not be terminated, so the last byte is checked before the buffer
        // is read as text. The test for size 0 has to come before buffer[size - 1].
        if ((type != REG_SZ && type != REG_EXPAND_SZ) || size == 0 || buffer[size - 1] != 0) continue;
        COLORREF color = parseColor(reinterpret_cast<const char*>(buffer));
        if (color != static_cast<COLORREF>(-1)) *value.color = color;
    }
}
