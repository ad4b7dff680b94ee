// Resizable dialogs: controls that keep, stretch or follow an edge, a minimum size and a size grip.
#pragma once
#include <windows.h>

#include <cstddef>
#include <vector>

// What a control's far edge does when the dialog grows by d: stays, moves by d, or both edges move.
enum class Anchor { Fixed, Stretch, Follow };

struct LayoutRule {
    int controlId;
    Anchor horizontal;
    Anchor vertical;
};

struct LayoutControl {
    HWND window;
    Anchor horizontal;
    Anchor vertical;
    RECT initial;  // in client coordinates
};

struct DialogLayout {
    std::vector<LayoutControl> controls;
    HWND sizeGrip = nullptr;
    SIZE initialClient{};
    SIZE minimumWindow{};
};

// A control's rectangle once the client area is dx wider and dy taller than at set-up.
RECT placeControl(const RECT& initial, Anchor horizontal, Anchor vertical, int dx, int dy);

// Top-left corner for a window centred over the owner (or the work area) and kept inside the work area.
POINT centredPosition(const RECT& window, const RECT* owner, const RECT& workArea);

// The system's error icon in the dialog's static icon control id.
void showErrorIcon(HWND dialog, int id);

// Centres the dialog over its owner when that is visible and not minimised, else over the work area.
void centreDialog(HWND dialog);

// A window size no wider and no taller than the work area.
SIZE fittedSize(SIZE window, const RECT& workArea);

// Shrinks a dialog larger than the work area to fit it (its stretching controls give up the room),
// and lets it be made no smaller than that; call after setupDialogLayout.
void fitDialogToWorkArea(HWND dialog, DialogLayout& layout);

// Records the initial sizes, adds the size grip and fixes the styles; call from WM_INITDIALOG.
void setupDialogLayout(HWND dialog, const LayoutRule* rules, size_t count, DialogLayout& layout);

// WM_SIZE: places every control; hides the size grip while maximised.
void resizeDialogLayout(HWND dialog, DialogLayout& layout, WPARAM sizeType, int width, int height);

// WM_GETMINMAXINFO: the initial window size is the smallest.
void limitDialogSize(const DialogLayout& layout, MINMAXINFO* info);
