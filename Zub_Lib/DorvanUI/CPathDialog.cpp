/*
 * Lets the user pick a folder in the shell's folder browser and returns its path. CPathDialog is
 * built as a file dialog, but DoModal opens the browser instead and uses the file-name buffer only
 * as the start folder, which preselect selects once the browser is ready. AVSelectDirectory wraps
 * this and returns an empty text on cancel.
 */
#include <cwchar>

#include "ZubFolderChoosers.h"
#include "fileapi.h"
#include "shlobj.h"
#include "winuser.h"

namespace {

// Flags 94: own template, help, no change of directory, read-only box hidden, overwrite prompt.
constexpr DWORD kPathDialogFlags = 94;
// Only file-system folders, only file-system ancestors.
constexpr UINT kBrowseFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS;

int CALLBACK preselect(HWND hwnd, UINT message, LPARAM, LPARAM data) {
    if (message != BFFM_INITIALIZED) return 0;
    const std::wstring folder = preselectedFolder(reinterpret_cast<const wchar_t*>(data));
    CWnd* browser = hwnd ? CWnd::FromHandle(hwnd) : nullptr;
    // TRUE tells the browser that the last argument is a path text and not an item id list.
    if (browser && !folder.empty()) browser->SendMessage(BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
    return 0;
}

}  // namespace

// Drops a closing backslash except on a drive root: "C:\Data\" becomes "C:\Data", while "C:"
// becomes "C:\", whose 3 characters are kept. Empty or overlong names come back unchanged.
std::wstring preselectedFolder(const std::wstring& defaultName) {
    if (defaultName.empty() || defaultName.size() >= MAX_PATH - 1) return defaultName;
    std::wstring folder = defaultName;
    if (folder.back() != L'\\') folder += L'\\';
    if (folder.size() > 3) folder.pop_back();
    return folder;
}

CPathDialog::CPathDialog(CWnd* pParent, LPCWSTR initialFolder)
    : CFileDialog(FALSE, nullptr, initialFolder, kPathDialogFlags, nullptr, pParent), parent_(pParent) {
    m_ofn.Flags &= ~static_cast<DWORD>(OFN_EXPLORER);
}

INT_PTR CPathDialog::DoModal() {
    wchar_t display[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.hwndOwner = parent_ ? parent_->GetSafeHwnd() : nullptr;
    info.pidlRoot = nullptr;
    info.pszDisplayName = display;
    info.lpszTitle = nullptr;
    info.ulFlags = kBrowseFlags;
    info.lpfn = preselect;
    info.lParam = reinterpret_cast<LPARAM>(m_ofn.lpstrFile);
    PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&info);
    if (!chosen) return IDCANCEL;
    wchar_t path[MAX_PATH] = {};
    // The caller owns the id list, so it is freed before the result is tested, on failure too.
    const BOOL hasPath = ::SHGetPathFromIDListW(chosen, path);
    ::CoTaskMemFree(chosen);
    if (!hasPath) return IDCANCEL;
    path_ = path;
    return IDOK;
}

CString AVSelectDirectory(LPCWSTR initialFolder, CWnd* pParent) {
    CString result;
    // A start folder that does not exist is dropped, and the browser then opens without a
    // preselection.
    const bool exists = initialFolder && *initialFolder && ::GetFileAttributesW(initialFolder) != INVALID_FILE_ATTRIBUTES;
    CPathDialog dialog(pParent, exists ? initialFolder : nullptr);
    if (dialog.DoModal() == IDOK) result = dialog.GetPathName();
    return result;
}
