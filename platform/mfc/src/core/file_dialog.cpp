/*
 * Wraps the common file dialogs: the constructor fills m_ofn, DoModal runs the open or save dialog
 * on it, and the getters cut their results out of the path and offsets it leaves there. m_ofn
 * holds raw pointers into filter_, file_ and defExt_, so these strings must not be reassigned or
 * resized afterwards.
 */
#include "CFileDialog.h"

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                         LPCWSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : CDialog(0u, pParentWnd), open_(bOpenFileDialog), defExt_(lpszDefExt ? lpszDefExt : L"") {
    if (lpszFilter) {
        filter_ = lpszFilter;
        // The API wants null-separated pairs, so "Text|*.txt||" becomes "Text", "*.txt" and an
        // empty string that ends the list.
        for (auto& c : filter_)
            if (c == L'|') c = L'\0';
    }
    file_.assign(MAX_PATH, L'\0');
    if (lpszFileName) file_.replace(0, std::wstring(lpszFileName).size(), lpszFileName);
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.hwndOwner = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    m_ofn.lpstrFilter = filter_.empty() ? nullptr : filter_.c_str();
    m_ofn.lpstrFile = file_.data();
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrDefExt = defExt_.empty() ? nullptr : defExt_.c_str();
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
}

INT_PTR CFileDialog::DoModal() {
    BOOL ok = open_ ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
    return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile); }

CString CFileDialog::GetFileName() const { return CString(m_ofn.lpstrFile + m_ofn.nFileOffset); }

CString CFileDialog::GetFileExt() const {
    std::wstring path = m_ofn.lpstrFile;
    return m_ofn.nFileExtension < path.size() ? CString(path.c_str() + m_ofn.nFileExtension) : CString();
}

CString CFileDialog::GetFileTitle() const {
    std::wstring name = m_ofn.lpstrFile + m_ofn.nFileOffset;
    // Without a dot, npos makes substr keep the whole name; "a.tar.gz" gives "a.tar".
    std::size_t dot = name.find_last_of(L'.');
    return CString(name.substr(0, dot).c_str());
}

CString CFileDialog::GetFolderPath() const {
    std::wstring path = m_ofn.lpstrFile;
    // Leaves out the separator before the name: for "C:\dir\a.txt" the offset is 7, so six
    // characters, "C:\dir", remain.
    std::size_t n = m_ofn.nFileOffset > 0 ? m_ofn.nFileOffset - 1u : 0u;
    return CString(path.substr(0, n).c_str());
}
