// The dialog for an exception that escaped main.
#pragma once
#include <windows.h>

#include <string>

#include "ui/dialog_layout.h"

// Shows a stack trace over the active window; true when the user chose "Stop".
bool showJavaExceptionDialog(const std::string& trace);

// Dialog 231: the stack trace, "Ignore" (1) and "Stop" (2); resizable.
class JavaExceptionDialog {
public:
    explicit JavaExceptionDialog(const std::string& text) : text_(text) {}
    JavaExceptionDialog(const JavaExceptionDialog&) = delete;
    JavaExceptionDialog& operator=(const JavaExceptionDialog&) = delete;

    // Runs modally; 1 for "Ignore", 2 for "Stop", -1 or 0 when it could not be shown.
    INT_PTR run(HWND owner);

private:
    static INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void initialize(HWND dialog);

    std::string text_;
    DialogLayout layout_;
};
