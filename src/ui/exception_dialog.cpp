#include "ui/exception_dialog.h"

#include "resources/java_exception_dialog_ids.h"

namespace {

// Extra height goes to the group and the trace text. What is above them stays at the top, and the
// warning, the choice and the buttons follow the bottom edge.
const LayoutRule exceptionDialogLayout[] = {
    {IDC_EXCEPTION_GROUP, Anchor::Stretch, Anchor::Stretch},
    {IDC_EXCEPTION_INTRO, Anchor::Stretch, Anchor::Fixed},
    {IDC_EXCEPTION_WARNING, Anchor::Stretch, Anchor::Follow},
    {IDC_EXCEPTION_CHOICE, Anchor::Stretch, Anchor::Follow},
    {IDC_EXCEPTION_TEXT, Anchor::Stretch, Anchor::Stretch},
    {IDOK, Anchor::Follow, Anchor::Follow},
    {IDCANCEL, Anchor::Follow, Anchor::Follow},
    {IDC_EXCEPTION_ICON, Anchor::Fixed, Anchor::Fixed},
};

}  // namespace

bool showJavaExceptionDialog(const std::string& trace) {
    JavaExceptionDialog dialog(trace);
    // Escape, the close box and a dialog that cannot be shown all count as "Stop".
    return dialog.run(GetActiveWindow()) != IDOK;
}

// Returns only when the dialog has ended, so passing this is valid for the dialog's whole life.
// The result is the value given to EndDialog.
INT_PTR JavaExceptionDialog::run(HWND owner) {
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_JAVA_EXCEPTION), owner, dialogProc,
                           reinterpret_cast<LPARAM>(this));
}

void JavaExceptionDialog::initialize(HWND dialog) {
    SetDlgItemTextA(dialog, IDC_EXCEPTION_TEXT, text_.c_str());
    SendDlgItemMessageA(dialog, IDC_EXCEPTION_TEXT, EM_SETREADONLY, TRUE, 0);
    showErrorIcon(dialog, IDC_EXCEPTION_ICON);
    setupDialogLayout(dialog, exceptionDialogLayout, sizeof exceptionDialogLayout / sizeof *exceptionDialogLayout,
                      layout_);
    // A long trace scrolls: the dialog itself never reaches beyond the screen.
    fitDialogToWorkArea(dialog, layout_);
    centreDialog(dialog);
}

INT_PTR CALLBACK JavaExceptionDialog::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Stored before initialize, whose calls can send this procedure further messages that need
        // the object.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        reinterpret_cast<JavaExceptionDialog*>(lParam)->initialize(dialog);
        return TRUE;
    }
    auto* self = reinterpret_cast<JavaExceptionDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    // Messages sent before WM_INITDIALOG find no object and get default handling.
    if (!self) return FALSE;
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case WM_SIZE:
        resizeDialogLayout(dialog, self->layout_, wParam, LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    case WM_GETMINMAXINFO:
        limitDialogSize(self->layout_, reinterpret_cast<MINMAXINFO*>(lParam));
        return TRUE;
    }
    return FALSE;
}
