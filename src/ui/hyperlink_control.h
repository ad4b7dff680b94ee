// A static control turned into a clickable link: underlined link colours, hand cursor, tooltip.
#pragma once
#include <windows.h>

#include <string>

#include "app/util/owned_resource.h"
#include "ui/link_colours.h"

struct HyperLinkControl {
    HWND window = nullptr;
    WNDPROC previousProc = DefWindowProcA;
    std::string labelText;   // what is drawn; empty: the target is drawn
    std::string linkTarget;  // what is opened; empty: not a link yet
    UniqueCursor handCursor;
    UniqueGdiObject linkFont;    // the normal font underlined
    HFONT normalFont = nullptr;  // the control's font, or ownNormalFont
    UniqueGdiObject ownNormalFont;
    RECT linkRect = {0, 0, 0, 0};
    HWND tooltip = nullptr;
    COLORREF linkColor = RGB(0, 0, 255);
    COLORREF visitedColor = RGB(128, 0, 128);
    bool paintLabel = true;
    bool visited = false;

    HyperLinkControl() = default;
    HyperLinkControl(const HyperLinkControl&) = delete;
    HyperLinkControl& operator=(const HyperLinkControl&) = delete;

    // Subclasses an existing static control; false leaves it an ordinary static.
    bool attach(HWND control);
    void setLinkTarget(const std::string& text);
    // Opens linkTarget with its default handler; true (and visited) on success.
    bool navigate();
    // The browser's "Anchor Color" and "Anchor Color Visited" of the current user.
    void readLinkColors();
};
