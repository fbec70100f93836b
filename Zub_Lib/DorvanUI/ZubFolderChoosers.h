// Letting the user pick a folder: the shell's folder browser (AVSelectDirectory) and a file-open
// dialog that lists folders only (ZUB_OpenDirAV).
#pragma once

#include <string>

#include "CFileDialog.h"
#include "CString.h"

#ifndef DORVANUI_EXPORT
#define DORVANUI_EXPORT
#endif

// The shell's folder browser over a save-type file dialog, whose default file name is the folder
// preselected when the browser starts.
class CPathDialog : public CFileDialog {
public:
    explicit CPathDialog(CWnd* pParent, LPCWSTR initialFolder = nullptr);
    ~CPathDialog() override = default;

    // IDOK with a folder that has a file-system path (GetPathName), IDCANCEL otherwise.
    INT_PTR DoModal() override;
    CString GetPathName() const { return path_; }

private:
    CString path_;
    CWnd* parent_ = nullptr;
};

// The folder preselected for a default file name: a trailing backslash added, then dropped again
// unless the path is at most 3 characters long ("C:" gives "C:\", "C:\Data\" gives "C:\Data");
// empty stays empty and a name of 259 characters or more is taken as it stands.
std::wstring preselectedFolder(const std::wstring& defaultName);

// The chosen folder, or "" when the user cancelled. A missing initial folder is ignored.
DORVANUI_EXPORT CString AVSelectDirectory(LPCWSTR initialFolder, CWnd* pParent);

// 1 with the confirmed folder in `result`, else 0 (`result` unchanged). The dialog opens in the
// initial folder when it exists; the process's current folder is the old one again afterwards.
// A null or empty title or label keeps its German default.
DORVANUI_EXPORT int ZUB_OpenDirAV(const CString& initialFolder, CString& result, CWnd* pParent, LPCWSTR title,
                                  LPCWSTR nameLabel, LPCWSTR lookInLabel);
