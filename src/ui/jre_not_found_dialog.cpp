// Dialog 201 "JRE Not Found".
#include "ui/jre_not_found_dialog.h"

#include <memory>

#include "app/util/owned_resource.h"
#include "app/util/paths.h"
#include "app/util/system_libraries.h"
#include "messages/diagnostic_report.h"
#include "messages/error_reporter.h"
#include "resources/jre_not_found_dialog_ids.h"
#include "runtime/jvm_library.h"
#include "ui/dialog_layout.h"

namespace {

// Shell item id lists and other COM task allocations (objbase.h stays out of the shared owners).
struct TaskMemoryTraits {
    using Type = void*;
    static Type invalid() { return nullptr; }
    static void close(Type p) { systemEntries().coTaskMemFree(p); }
};
using UniqueTaskMemory = Owned<TaskMemoryTraits>;

// The shell's folder browser needs OLE on the calling thread.
class OleScope {
public:
    // OleInitialize returns S_FALSE when the thread already has OLE; SUCCEEDED accepts that too,
    // and such a call still needs its own OleUninitialize. After a failure the flag stays false
    // and the destructor does nothing.
    OleScope() : initialized_(SUCCEEDED(systemEntries().oleInitialize(nullptr))) {}
    ~OleScope() {
        if (initialized_) systemEntries().oleUninitialize();
    }
    OleScope(const OleScope&) = delete;
    OleScope& operator=(const OleScope&) = delete;

private:
    bool initialized_;
};

// BIF_NEWDIALOGSTYLE is the flag that requires OLE: 0x001 | 0x040 | 0x200 = 0x241.
const UINT kBrowseFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;  // 0x241

void browseForFolder(JreNotFoundDialog& self, HWND dialog) {
    std::string title = loadString(IDS_BROWSE_TITLE);
    BROWSEINFOA info = {};
    info.hwndOwner = dialog;
    info.lpszTitle = title.c_str();
    info.ulFlags = kBrowseFlags;
    const SystemEntries& shell = systemEntries();
    if (!shell.oleInitialize || !shell.browseForFolder || !shell.pathFromIdList || !shell.coTaskMemFree) return;
    OleScope ole;
    UniqueTaskMemory item(shell.browseForFolder(&info));
    if (!item) return;
    // Wide and at any length: in a legacy code page the narrow path holds look-alikes for what the
    // code page lacks, the name of another folder.
    const DWORD size = 32768;
    std::unique_ptr<wchar_t[]> path(new wchar_t[size]);
    if (!shell.pathFromIdList(static_cast<PCIDLIST_ABSOLUTE>(item.get()), path.get(), size, GPFIDL_DEFAULT)) return;
    self.pickFolder(dialog, path.get());
}

// The vendor's download link in place of the resource's: the control shows the text (or the
// address), widened to it as far as the message above reaches, and opens the address.
void applyDownloadLink(JreNotFoundDialog& self, HWND dialog) {
    const DownloadLink& link = self.downloadLink;
    if (link.address.empty()) return;
    const std::string& shown = link.text.empty() ? link.address : link.text;
    HWND control = GetDlgItem(dialog, IDC_JRE_LINK);
    SetDlgItemTextA(dialog, IDC_JRE_LINK, shown.c_str());
    RECT bounds, message;
    GetWindowRect(control, &bounds);
    GetWindowRect(GetDlgItem(dialog, IDC_JRE_MESSAGE), &message);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&bounds), 2);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&message), 2);
    HDC dc = GetDC(control);
    if (dc) {
        SelectedObject font(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
        RECT needed = {0, 0, 0, 0};
        DrawTextA(dc, shown.c_str(), -1, &needed, DT_CALCRECT | DT_SINGLELINE);
        LONG width = needed.right + 2 > message.right - bounds.left ? message.right - bounds.left : needed.right + 2;
        if (width > bounds.right - bounds.left)
            SetWindowPos(control, nullptr, 0, 0, width, bounds.bottom - bounds.top, SWP_NOMOVE | SWP_NOZORDER);
        ReleaseDC(control, dc);
    }
    self.hyperlink.linkTarget = link.address;
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<JreNotFoundDialog*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        applyDownloadLink(*self, dialog);
        self->hyperlink.attach(GetDlgItem(dialog, IDC_JRE_LINK));
        SetDlgItemTextA(dialog, IDC_JRE_MESSAGE, self->messageText.c_str());
        showErrorIcon(dialog, IDC_JRE_ICON);
        EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
        centreDialog(dialog);
        return FALSE;
    }
    auto* self = reinterpret_cast<JreNotFoundDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message != WM_COMMAND || !self) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
    case IDCANCEL:
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    case IDC_JRE_BROWSE:
        browseForFolder(*self, dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

INT_PTR JreNotFoundDialog::show(HWND owner) {
    INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_JRE_NOT_FOUND), owner,
                                     dialogProc, reinterpret_cast<LPARAM>(this));
    // DialogBoxParamA returns -1 or 0 on failure, which this folds into IDCANCEL.
    return result == IDOK ? IDOK : IDCANCEL;
}

void JreNotFoundDialog::pickFolder(HWND dialog, const wchar_t* path) {
    SetDlgItemTextW(dialog, IDC_JRE_PATH, path);
    std::string folder;
    chosenFolder.clear();
    chosenJvmLibrary.clear();
    if (narrowExactly(path, lstrlenW(path), folder)) {
        chosenFolder = withTrailingBackslash(folder);
        chosenJvmLibrary = locateJvmLibrary(chosenFolder, jvmType);
    }
    EnableWindow(GetDlgItem(dialog, IDOK), !chosenJvmLibrary.empty());
    if (chosenFolder.empty()) showCodePageError(IDS_NAME_OUTSIDE_CODE_PAGE, path, static_cast<int>(GetACP()));
}

std::string buildRequirementText(const JavaVersion& minimum, const JavaVersion& maximum) {
    bool noMinimum = isUnboundedVersion(minimum);
    bool noMaximum = isUnboundedVersion(maximum);
    std::string low = formatJavaVersion(minimum);
    std::string high = formatJavaVersion(maximum);
    // Each text takes the bounds it names in this order; one that names fewer leaves the rest unread.
    UINT id = noMinimum   ? (noMaximum ? IDS_LATEST_VERSION : IDS_MAXIMUM_VERSION)
              : noMaximum ? IDS_MINIMUM_VERSION
                          : (minimum == maximum ? IDS_EXACT_VERSION : IDS_VERSION_BETWEEN);
    return formatResourceString(id, (noMinimum ? high : low).c_str(), high.c_str());
}

bool chooseRuntimeWithDialog(const RuntimeSearch& search, std::string& folder, std::string& library) {
    const JvmSelectionPolicy& policy = search.policy;
    std::string requirement = buildRequirementText(policy.minJavaVersion, policy.maxJavaVersion);
    UINT textId = policy.jvmType == JvmType::Server ? IDS_JRE_NOT_FOUND_SERVER : IDS_JRE_NOT_FOUND;
    JreNotFoundDialog dialog(formatResourceString(textId, requirement.c_str()), policy.jvmType,
                             search.downloadLink ? *search.downloadLink : DownloadLink());
    loadSystemLibraries(kDialogLibraries);
    reportLine("JRE Not Found dialog shown");
    if (dialog.show(GetActiveWindow()) != IDOK) {
        reportLine("JRE Not Found dialog: cancelled");
        return false;
    }
    reportLine("JRE Not Found dialog: picked %s", dialog.chosenFolder.c_str());
    folder = dialog.chosenFolder;
    library = dialog.chosenJvmLibrary;
    return true;
}
