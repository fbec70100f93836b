// The file dialog of the class library over GetOpenFileName / GetSaveFileName (commdlg.h): the UI
// driver answers it with "@file". The filter is written with "|" between the texts and ends with
// "||" ("Drawings (*.dwg)|*.dwg||").
#pragma once

#include <string>

#include "CDialog.h"
#include "commdlg.h"

class CFileDialog : public CDialog {
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt = nullptr, LPCWSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);

    // IDOK with the chosen file, IDCANCEL otherwise.
    INT_PTR DoModal() override;
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;

    OPENFILENAMEW m_ofn{};

private:
    BOOL open_;
    std::wstring filter_;
    std::wstring defExt_;
    std::wstring file_;
};
