/*
 * Lets the user choose a folder in a file-open dialog whose filter is meant to match no file.
 * ZUB_OpenDirAV makes the start folder the current one, calls runFolderChooser and then puts the
 * former current folder back. runFolderChooser fills the module's buffer before DoModal, since
 * OnInitDialog hands that buffer to the dialog. While the dialog is open, each change of folder or
 * file name writes the folder in view into the name field, and OK is accepted only if that folder
 * exists.
 */
#include "CChooseDirAV.h"

#include <cwchar>

#include "PDB_Error.h"
#include "ZubFolderChoosers.h"
#include "fileapi.h"
#include "win/text.h"

namespace {

constexpr LPCWSTR kSource = L"ChooseDirAV";
// Explorer style, hook, path must exist, no validation of the name, read-only box hidden and the
// overwrite-prompt bit.
constexpr DWORD kChooserFlags = 0x80926;
constexpr LPCWSTR kFoldersOnly = L"Directories only (*.&&&&&&&&)|*.&&&&&&&&||";
// Paths of the current folder and of the folder in view.
constexpr DWORD kPathRoom = 520;

// The initial folder and the file-name buffer of the chooser.
wchar_t chooserBuffer[MAX_PATH];

bool isDirectory(LPCWSTR path) {
    const DWORD attributes = ::GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void replaceIfGiven(CString& member, LPCWSTR text) {
    if (text && *text) member = text;
}

}  // namespace

CChooseDirAV::CChooseDirAV(CWnd* pParent)
    : CExplorerFileDialog(TRUE, nullptr, nullptr, kChooserFlags, kFoldersOnly, pParent) {}

void CChooseDirAV::setTexts(LPCWSTR title, LPCWSTR nameLabel, LPCWSTR lookInLabel) {
    replaceIfGiven(m_title, title);
    replaceIfGiven(m_nameLabel, nameLabel);
    replaceIfGiven(m_lookInLabel, lookInLabel);
}

BOOL CChooseDirAV::OnInitDialog() {
    // The dialog structure keeps bare pointers to the module buffer and to the text of m_title, so
    // neither may be replaced while the dialog runs.
    m_ofn.lpstrFile = chooserBuffer;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrTitle = m_title.GetString();
    OnFolderChange();
    return FALSE;
}

void CChooseDirAV::OnInitDone() {
    CenterWindow();
    for (int id : {stc2, cmb1, lst1, pshHelp}) HideControl(id);
    SetControlText(stc3, m_nameLabel.GetString());
    SetControlText(stc4, m_lookInLabel.GetString());
    SetCaption(m_title.GetString());
    // The field only displays the folder in view; typing there would have no effect on what
    // OnFileNameOK checks.
    SetControlReadOnly(edt1);
    SetFocusControl(lst2);
}

void CChooseDirAV::showFolderInNameField() {
    std::wstring path;
    if (GetFolderPathText(path) && path.size() < kPathRoom) SetControlText(edt1, path.c_str());
}

void CChooseDirAV::OnFolderChange() { showFolderInNameField(); }

// A selected entry may change the name field, so the folder in view is written over it again.
void CChooseDirAV::OnFileNameChange() { showFolderInNameField(); }

BOOL CChooseDirAV::OnFileNameOK() {
    std::wstring path;
    const bool ok = GetFolderPathText(path) && path.size() < kPathRoom && isDirectory(path.c_str());
    // FALSE lets the dialog close and TRUE keeps it open, so the test result is turned round.
    return ok ? FALSE : TRUE;
}

int runFolderChooser(LPCWSTR initialFolder, CString& result, CWnd* pParent, LPCWSTR title, LPCWSTR nameLabel,
                     LPCWSTR lookInLabel) {
    CChooseDirAV dialog(pParent);
    dialog.setTexts(title, nameLabel, lookInLabel);
    chooserBuffer[0] = L'\0';
    if (initialFolder) {
        std::wcsncpy(chooserBuffer, initialFolder, MAX_PATH - 1);
        // wcsncpy writes no terminator when the source fills the count, so the last place is set
        // here; at most 259 characters remain.
        chooserBuffer[MAX_PATH - 1] = L'\0';
    }
    if (dialog.DoModal() != IDOK) return 0;
    result = dialog.GetPathName();
    return 1;
}

int ZUB_OpenDirAV(const CString& initialFolder, CString& result, CWnd* pParent, LPCWSTR title, LPCWSTR nameLabel,
                  LPCWSTR lookInLabel) {
    wchar_t saved[kPathRoom] = {};
    ::GetCurrentDirectoryW(kPathRoom, saved);
    bool opensThere = false;
    if (!initialFolder.IsEmpty() && isDirectory(initialFolder.GetString())) {
        opensThere = ::SetCurrentDirectoryW(initialFolder.GetString()) != FALSE;
        if (!opensThere) ZubInternalErrorText(0, kSource, 88, initialFolder.GetString());
    }
    // The start folder is passed on only if it could be made current; otherwise the chooser begins
    // with an empty buffer.
    const int chosen =
        runFolderChooser(opensThere ? initialFolder.GetString() : nullptr, result, pParent, title, nameLabel, lookInLabel);
    wchar_t now[kPathRoom] = {};
    ::GetCurrentDirectoryW(kPathRoom, now);
    // The dialog may also have moved the current folder, so it is compared with the saved one
    // whatever the user chose, and set back only when it differs.
    if (!win::equalNoCase(now, saved) && !::SetCurrentDirectoryW(saved)) ZubInternalErrorText(0, kSource, 105, saved);
    return chosen;
}
