// A static control turned into a clickable link: underlined link colours, hand cursor, tooltip.
#pragma once
#include <windows.h>

#include "app/owned_resource.h"

struct HyperLinkControl {
    HWND window = nullptr;
    WNDPROC previousProc = DefWindowProcA;
    char* labelText = nullptr;
    char* linkTarget = nullptr;
    UniqueCursor handCursor;
    HFONT linkFont = nullptr;
    HFONT normalFont = nullptr;
    RECT linkRect = {0, 0, 0, 0};
    HWND tooltip = nullptr;
    COLORREF linkColor = RGB(0, 0, 255);
    COLORREF visitedColor = RGB(128, 0, 128);
    bool paintLabel = true;
    bool visited = false;
    bool ownsLinkFont = false;
    bool ownsNormalFont = false;

    HyperLinkControl() = default;
    ~HyperLinkControl();
    HyperLinkControl(const HyperLinkControl&) = delete;
    HyperLinkControl& operator=(const HyperLinkControl&) = delete;

    // Subclasses an existing static control; false leaves it an ordinary static.
    bool attach(HWND control);
    void setLinkTarget(const char* text);
    // Opens linkTarget with its default handler; true (and visited) on success.
    bool navigate();
    // The browser's "Anchor Color" and "Anchor Color Visited" of the current user.
    void readLinkColors();
};

// "red,green,blue" to a COLORREF; -1 when malformed.
COLORREF parseColor(const char* text);
// Optional sign and decimal digits after leading white space; 0 without digits.
int parseDecimal(const char* text);
