// The "JRE Not Found" dialog: the last step of the runtime resolution.
#pragma once
#include <windows.h>

#include <string>

#include "runtime/runtime_resolution.h"
#include "runtime/selection_policy.h"
#include "ui/hyperlink_control.h"

// Dialog 201: names the required versions, links to the download page and lets the user
// browse for a runtime folder. OK is enabled only while the picked folder holds a JVM library.
struct JreNotFoundDialog {
    std::string messageText;
    JvmType jvmType;
    std::string chosenFolder;
    std::string chosenJvmLibrary;
    DownloadLink downloadLink;  // empty: the address the resource gives
    HyperLinkControl hyperlink;

    JreNotFoundDialog(std::string message, JvmType type, DownloadLink link = DownloadLink())
        : messageText(std::move(message)), jvmType(type), downloadLink(std::move(link)) {}
    JreNotFoundDialog(const JreNotFoundDialog&) = delete;
    JreNotFoundDialog& operator=(const JreNotFoundDialog&) = delete;

    // Runs modally: IDOK after OK, IDCANCEL after Cancel or when it cannot be shown.
    INT_PTR show(HWND owner);
    // What Browse does once a folder was picked: show it, look for the library, enable OK. A folder
    // the process's code page cannot name (only outside UTF-8 mode) is reported and not taken.
    void pickFolder(HWND dialog, const wchar_t* path);
};

// The phrase naming the required versions, from the policy's bounds.
std::string buildRequirementText(const JavaVersion& minimum, const JavaVersion& maximum);

// Shows the dialog for the search's policy and download link; on OK the picked folder and its JVM
// library. False when the user cancelled (or the dialog could not be shown).
bool chooseRuntimeWithDialog(const RuntimeSearch& search, std::string& folder, std::string& library);
