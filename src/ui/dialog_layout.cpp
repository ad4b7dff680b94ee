#include "ui/dialog_layout.h"

namespace {

// Works on one axis. With edges 10 and 110 and a delta of 30, Fixed gives 10 and 110, Stretch 10
// and 140, Follow 40 and 140.
void moveEdge(LONG& nearEdge, LONG& farEdge, Anchor anchor, int delta) {
    if (anchor == Anchor::Follow) nearEdge += delta;
    if (anchor != Anchor::Fixed) farEdge += delta;
}

LONG centredStart(LONG size, LONG areaStart, LONG areaEnd) {
    return areaStart + ((areaEnd - areaStart) - size) / 2;
}

// The far edge is corrected first and the near edge last, so a window larger than the area keeps
// its top-left corner visible. Size 500 at 50 in an area 0 to 400 goes to -100 and then to 0.
LONG keptInside(LONG start, LONG size, LONG areaStart, LONG areaEnd) {
    if (start + size > areaEnd) start = areaEnd - size;
    if (start < areaStart) start = areaStart;
    return start;
}

// The dialog's window rectangle and the work area of the primary screen; false when either is unknown.
bool windowAndWorkArea(HWND dialog, RECT& window, RECT& workArea) {
    return GetWindowRect(dialog, &window) && SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
}

void addControl(DialogLayout& layout, HWND dialog, HWND control, Anchor horizontal, Anchor vertical) {
    RECT rect;
    GetWindowRect(control, &rect);
    // A RECT is passed as two points. Client coordinates are needed because SetWindowPos places a
    // child relative to its parent's client area.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    layout.controls.push_back(LayoutControl{control, horizontal, vertical, rect});
}

}  // namespace

RECT placeControl(const RECT& initial, Anchor horizontal, Anchor vertical, int dx, int dy) {
    RECT rect = initial;
    moveEdge(rect.left, rect.right, horizontal, dx);
    moveEdge(rect.top, rect.bottom, vertical, dy);
    return rect;
}

// Being inside the work area wins over being centred. A dialog 600 wide over an owner from 1700 to
// 1900 would start at 1500; with a work area ending at 1920 it is moved to 1320.
POINT centredPosition(const RECT& window, const RECT* owner, const RECT& workArea) {
    LONG width = window.right - window.left;
    LONG height = window.bottom - window.top;
    const RECT& over = owner ? *owner : workArea;
    LONG x = centredStart(width, over.left, over.right);
    LONG y = centredStart(height, over.top, over.bottom);
    return POINT{keptInside(x, width, workArea.left, workArea.right),
                 keptInside(y, height, workArea.top, workArea.bottom)};
}

void showErrorIcon(HWND dialog, int id) {
    SendDlgItemMessageA(dialog, id, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_ERROR)), 0);
}

void centreDialog(HWND dialog) {
    RECT window;
    RECT workArea;
    if (!windowAndWorkArea(dialog, window, workArea)) return;
    HWND owner = GetWindow(dialog, GW_OWNER);
    RECT ownerRect;
    bool overOwner = owner && IsWindowVisible(owner) && !IsIconic(owner) && GetWindowRect(owner, &ownerRect);
    POINT position = centredPosition(window, overOwner ? &ownerRect : nullptr, workArea);
    SetWindowPos(dialog, nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE fittedSize(SIZE window, const RECT& workArea) {
    LONG width = workArea.right - workArea.left;
    LONG height = workArea.bottom - workArea.top;
    return SIZE{window.cx < width ? window.cx : width, window.cy < height ? window.cy : height};
}

void fitDialogToWorkArea(HWND dialog, DialogLayout& layout) {
    RECT window;
    RECT workArea;
    if (!windowAndWorkArea(dialog, window, workArea)) return;
    SIZE size{window.right - window.left, window.bottom - window.top};
    SIZE fitted = fittedSize(size, workArea);
    if (fitted.cx == size.cx && fitted.cy == size.cy) return;
    layout.minimumWindow = fittedSize(layout.minimumWindow, workArea);
    SetWindowPos(dialog, nullptr, 0, 0, fitted.cx, fitted.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void setupDialogLayout(HWND dialog, const LayoutRule* rules, size_t count, DialogLayout& layout) {
    LONG style = GetWindowLongA(dialog, GWL_STYLE);
    if (!(style & WS_CLIPCHILDREN)) SetWindowLongA(dialog, GWL_STYLE, style | WS_CLIPCHILDREN);
    LONG exStyle = GetWindowLongA(dialog, GWL_EXSTYLE);
    if (!(exStyle & WS_EX_DLGMODALFRAME)) {
        SetWindowLongA(dialog, GWL_EXSTYLE, exStyle | WS_EX_DLGMODALFRAME);
        // Windows applies a changed frame style only with SWP_FRAMECHANGED. This comes before the
        // measuring below, as another frame can change the client area.
        SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // Without a small icon of its own the caption would show a default one.
    if (!SendMessageA(dialog, WM_GETICON, ICON_SMALL, 0)) SendMessageA(dialog, WM_SETICON, ICON_SMALL, 0);

    RECT client;
    RECT window;
    GetClientRect(dialog, &client);
    GetWindowRect(dialog, &window);
    // A client rectangle starts at 0, 0, so right and bottom are its size. Growth is measured in
    // client units because WM_SIZE reports those; the minimum is in window units because
    // MINMAXINFO expects them.
    layout.initialClient = SIZE{client.right, client.bottom};
    layout.minimumWindow = SIZE{window.right - window.left, window.bottom - window.top};

    layout.controls.clear();
    for (size_t i = 0; i < count; ++i) {
        HWND control = GetDlgItem(dialog, rules[i].controlId);
        if (control) addControl(layout, dialog, control, rules[i].horizontal, rules[i].vertical);
    }
    int gripWidth = GetSystemMetrics(SM_CXVSCROLL);
    int gripHeight = GetSystemMetrics(SM_CYHSCROLL);
    layout.sizeGrip = CreateWindowExA(0, "SCROLLBAR", nullptr,
                                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_SIZEBOX |
                                          SBS_SIZEBOXBOTTOMRIGHTALIGN,
                                      client.right - gripWidth, client.bottom - gripHeight, gripWidth,
                                      gripHeight, dialog, nullptr, GetModuleHandleA(nullptr), nullptr);
    // Joins the list by handle, as it has no rule of its own; following both edges keeps it in the
    // corner.
    if (layout.sizeGrip) addControl(layout, dialog, layout.sizeGrip, Anchor::Follow, Anchor::Follow);
}

void resizeDialogLayout(HWND dialog, DialogLayout& layout, WPARAM sizeType, int width, int height) {
    // The size reported while minimised is not one to lay controls out for.
    if (sizeType == SIZE_MINIMIZED) return;
    if (layout.sizeGrip) ShowWindow(layout.sizeGrip, sizeType == SIZE_MAXIMIZED ? SW_HIDE : SW_SHOW);

    int dx = width - layout.initialClient.cx;
    int dy = height - layout.initialClient.cy;
    bool visible = IsWindowVisible(dialog) != FALSE;
    // Stops drawing while the controls move one by one. Skipped for a hidden dialog, because
    // turning redraw on again would make it visible.
    if (visible) SendMessageA(dialog, WM_SETREDRAW, FALSE, 0);
    for (const LayoutControl& control : layout.controls) {
        RECT rect = placeControl(control.initial, control.horizontal, control.vertical, dx, dy);
        SetWindowPos(control.window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (layout.sizeGrip) InvalidateRect(layout.sizeGrip, nullptr, TRUE);
    if (visible) SendMessageA(dialog, WM_SETREDRAW, TRUE, 0);
    // Paints at once what was held back while redraw was off.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void limitDialogSize(const DialogLayout& layout, MINMAXINFO* info) {
    if (layout.minimumWindow.cx == 0) return;  // asked before set-up, while the dialog is created
    info->ptMinTrackSize.x = layout.minimumWindow.cx;
    info->ptMinTrackSize.y = layout.minimumWindow.cy;
}
