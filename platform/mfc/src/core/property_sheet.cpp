// Property sheets and pages.
#include "CPropertySheet.h"

#include "afxres_chain.h"
#include "window_tree.h"

using afx::core::find;

// ---- Pages ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
END_MESSAGE_MAP()

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate), m_nIDCaption(nIDCaption) {
    m_psp.dwSize = sizeof(m_psp);
    m_psp.pszTemplate = MAKEINTRESOURCEW(nIDTemplate);
}

// Called by SetActivePage when the page is first shown. The flag makes the OnSetActive that
// follows skip its UpdateData(FALSE).
BOOL CPropertyPage::CreatePageWindow(HWND sheet) {
    firstSetActive_ = TRUE;
    return CreateAndInit(sheet, true);
}

BOOL CPropertyPage::OnSetActive() {
    if (firstSetActive_) firstSetActive_ = FALSE;
    else UpdateData(FALSE);
    return TRUE;
}

// Moves the control contents into the members. A FALSE result stops a page change and also stops
// ApplyPages.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

// By default forwards to OnOK, so a page that overrides only OnOK takes part in both OK and Apply.
BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

// The sheet's Apply button depends on all pages, so the sheet recomputes it. Without a sheet only
// the flag is kept.
void CPropertyPage::SetModified(BOOL bChanged) {
    modified_ = bChanged;
    if (sheet_) sheet_->UpdateApplyButton();
}

void CPropertyPage::CancelToClose() {
    if (sheet_) sheet_->CancelToClose();
}

// The caption id comes first; if it is 0 or its string does not load, the template's caption is
// used, and failing that an empty string.
std::wstring CPropertyPage::PageCaption() const {
    if (m_nIDCaption) {
        wchar_t buf[256];
        if (AfxLoadString(m_nIDCaption, buf, 256) > 0) return buf;
    }
    const win::res::DialogTemplate* t = FindTemplate();
    return t && t->caption ? t->caption : L"";
}

// ---- Sheets ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CPropertySheet::HandleInitDialog)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() { m_psh.dwSize = sizeof(m_psh); }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_pParentWnd(pParentWnd), m_nIDCaption(nIDCaption), startPage_(iSelectPage) {
    m_psh.dwSize = sizeof(m_psh);
    m_psh.nStartPage = iSelectPage;
}

CPropertySheet::CPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_pParentWnd(pParentWnd), m_strCaption(pszCaption ? pszCaption : L""), startPage_(iSelectPage) {
    m_psh.dwSize = sizeof(m_psh);
    m_psh.nStartPage = iSelectPage;
}

std::wstring CPropertySheet::LoadCaption(UINT nIDCaption) const {
    wchar_t buf[256];
    return AfxLoadString(nIDCaption, buf, 256) > 0 ? std::wstring(buf) : std::wstring();
}

// Stores the pointer only; the sheet does not delete pages, so they must outlive it. Before the
// sheet is open sheet_ stays unset, and DoModal fills it in.
void CPropertySheet::AddPage(CPropertyPage* pPage) {
    if (!pPage) return;
    pages_.push_back(pPage);
    if (m_hWnd) pPage->sheet_ = this;  // its window is made when it is first activated
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) {
    int i = GetPageIndex(pPage);
    if (i >= 0) RemovePage(i);
}

// Destroys the page's window and detaches the page, but leaves the page object to its owner.
void CPropertySheet::RemovePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return;
    CPropertyPage* page = pages_[static_cast<std::size_t>(nPage)];
    const bool wasActive = nPage == active_;
    if (page->m_hWnd) afx::core::destroy(page->m_hWnd);
    page->sheet_ = nullptr;
    pages_.erase(pages_.begin() + nPage);
    if (!m_hWnd) return;
    // Keeps the index on the same page after the shift: with page 2 active, removing page 0 makes
    // it 1.
    if (active_ > nPage) --active_;
    if (wasActive) {
        // With no active page SetActivePage neither returns early nor calls OnKillActive on a
        // wrong page. The next page moves into the gap and is chosen; removing index 2 of three
        // pages chooses index 1.
        active_ = -1;
        if (!pages_.empty()) SetActivePage(nPage < GetPageCount() ? nPage : GetPageCount() - 1);
    }
    UpdateApplyButton();
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
    return nPage >= 0 && nPage < GetPageCount() ? pages_[static_cast<std::size_t>(nPage)] : nullptr;
}

// Returns -1 for a page that is not in the sheet, which SetActivePage and RemovePage both turn
// down.
int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (pages_[static_cast<std::size_t>(i)] == pPage) return i;
    return -1;
}

// Before the window exists the start page counts as the active one.
int CPropertySheet::GetActiveIndex() const { return m_hWnd ? active_ : static_cast<int>(startPage_); }

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

// Before the sheet is open this only chooses the start page. Afterwards the old page must agree to
// leave, the new one is created if needed and must accept, and only then are the windows swapped.
BOOL CPropertySheet::SetActivePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
    if (!m_hWnd) {
        startPage_ = static_cast<UINT>(nPage);
        return TRUE;
    }
    if (nPage == active_) return TRUE;
    CPropertyPage* old = GetPage(active_);
    // The old page may refuse, for instance when its data does not validate; nothing has changed
    // by then.
    if (old && old->m_hWnd && !old->OnKillActive()) return FALSE;
    CPropertyPage* page = pages_[static_cast<std::size_t>(nPage)];
    // Set before the window is made, so handlers that run during creation can already reach the
    // sheet.
    page->sheet_ = this;
    if (!page->m_hWnd && !page->CreatePageWindow(m_hWnd)) return FALSE;
    if (!page->OnSetActive()) return FALSE;
    if (!m_hWnd) return TRUE;  // the sheet ended inside the page's handler
    if (old && old->m_hWnd && old != page) ::ShowWindow(old->m_hWnd, SW_HIDE);
    if (page->m_hWnd) ::ShowWindow(page->m_hWnd, SW_SHOW);
    // Changed last, so a refused switch leaves the old index in place. During OnSetActive the
    // sheet still reports the previous page.
    active_ = nPage;
    return TRUE;
}

void CPropertySheet::SetTitle(LPCWSTR lpszText, UINT) {
    m_strCaption = lpszText ? lpszText : L"";
    if (m_hWnd) ::SetWindowTextW(m_hWnd, m_strCaption.c_str());
}

// Builds the sheet window and its buttons, activates the start page, runs the modal loop and
// destroys the window. It returns -1 if the sheet is already open, has no pages or cannot be
// created.
INT_PTR CPropertySheet::DoModal() {
    if (m_hWnd || pages_.empty()) return -1;
    // An explicit caption wins over the caption id.
    std::wstring caption = m_strCaption.empty() && m_nIDCaption ? LoadCaption(m_nIDCaption) : m_strCaption;
    HWND saveFocus = afx::core::focus();
    HWND h = afx::core::create(L"#32770", caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_CONTROLPARENT,
                               RECT{0, 0, 400, 300}, nullptr, 0, this);
    if (!h) return -1;
    for (CPropertyPage* p : pages_) p->sheet_ = this;
    const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    afx::core::create(L"Button", L"OK", button | BS_DEFPUSHBUTTON, 0, RECT{150, 270, 225, 293}, h, IDOK, nullptr);
    afx::core::create(L"Button", L"Cancel", button, 0, RECT{231, 270, 306, 293}, h, IDCANCEL, nullptr);
    // Apply starts disabled and is enabled by UpdateApplyButton once a page is marked modified.
    // PSH_NOAPPLYNOW leaves the button out.
    if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
        afx::core::create(L"Button", L"&Apply", button | WS_DISABLED, 0, RECT{312, 270, 387, 293}, h, ID_APPLY_NOW, nullptr);
    active_ = -1;
    // A start page past the end falls back to the first: 5 with three pages becomes 0.
    int start = static_cast<int>(startPage_) < GetPageCount() ? static_cast<int>(startPage_) : 0;
    SetActivePage(start);
    // Sent after the start page is activated, so an OnInitDialog override finds the buttons and
    // normally an active page. The handle is tested because page handlers may have closed the
    // sheet.
    if (m_hWnd) afx::core::send(h, WM_INITDIALOG, 0, 0);
    if (m_hWnd && find(h) && !find(h)->ending) {
        if (CPropertyPage* p = GetActivePage(); p && p->m_hWnd) {
            if (HWND first = afx::core::firstTabStop(p->m_hWnd)) afx::core::setFocus(first);
        }
        ::ShowWindow(h, SW_SHOW);
        afx::core::recordOpen(h, L"sheet");
        afx::core::recordSnapshot(h, L"init");
    }
    int result = find(h) ? afx::core::runModal(h) : IDCANCEL;
    // Handlers may have destroyed the window during the loop. The records need a living window, so
    // they come before destroy.
    if (find(h)) {
        afx::core::recordSnapshot(h, L"close");
        afx::core::recordClose(h, result);
        afx::core::destroy(h);
    }
    // Detaches the pages, so a later SetModified on one of them does not reach for this sheet.
    for (CPropertyPage* p : pages_) p->sheet_ = nullptr;
    active_ = -1;
    // The window that had the focus may have gone while the sheet was open.
    if (find(saveFocus)) afx::core::setFocus(saveFocus);
    return result;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

// Only marks the sheet as ending; DoModal continues once the loop in runModal notices it.
void CPropertySheet::EndDialog(int nEndID) {
    if (!m_hWnd) {
        afx::core::noWindow("EndDialog");
        return;
    }
    afx::core::endDialog(m_hWnd, nEndID);
}

// Used by both OK and Apply. The active page validates first, then each page with a window is
// applied in order. A refusal stops the run, but pages applied earlier stay applied.
BOOL CPropertySheet::ApplyPages() {
    CPropertyPage* active = GetActivePage();
    if (active && active->m_hWnd && !active->OnKillActive()) return FALSE;
    // OnApply may change the pages (a page removed, the sheet ended): index by index.
    for (int i = 0; i < GetPageCount() && m_hWnd; ++i) {
        CPropertyPage* p = pages_[static_cast<std::size_t>(i)];
        // A page that was never shown has no window and therefore no edits to apply.
        if (!p->m_hWnd) continue;
        if (!p->OnApply()) return FALSE;
        // Cleared only after the page accepted, so a page that refuses keeps its mark.
        p->modified_ = FALSE;
    }
    UpdateApplyButton();
    return TRUE;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IDOK || id == IDCANCEL || id == ID_APPLY_NOW)) {
        if (id == IDOK) {
            // OnApply may already have closed or ended the sheet. Testing both keeps IDOK from
            // replacing a result set there.
            if (ApplyPages() && m_hWnd && !find(m_hWnd)->ending) EndDialog(IDOK);
        } else if (id == ID_APPLY_NOW) {
            ApplyPages();
        } else {
            CPropertyPage* active = GetActivePage();
            // Only the active page is asked; a refusal leaves the sheet open and no page is reset.
            if (active && active->m_hWnd && !active->OnQueryCancel()) return TRUE;
            for (int i = 0; i < GetPageCount() && m_hWnd; ++i)
                if (CPropertyPage* p = pages_[static_cast<std::size_t>(i)]; p->m_hWnd) p->OnReset();
            // As with OK, a result set by a page during OnReset is kept.
            if (m_hWnd && !find(m_hWnd)->ending) EndDialog(IDCANCEL);
        }
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// Only key presses and releases go to the dialog key handling; other messages are left to normal
// dispatch.
BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
    if (!m_hWnd || (pMsg->message != WM_KEYDOWN && pMsg->message != WM_KEYUP)) return FALSE;
    return afx::core::dialogMessage(m_hWnd, pMsg);
}

void CPropertySheet::UpdateApplyButton() {
    if (!m_hWnd) return;
    HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW);
    // A sheet opened with PSH_NOAPPLYNOW has no such button.
    if (!apply) return;
    bool any = false;
    // One modified page is enough to enable Apply, and it goes grey again once no page is marked.
    for (CPropertyPage* p : pages_) any = any || p->modified_;
    ::EnableWindow(apply, any);
}

// For changes that can no longer be undone: Cancel is disabled and OK reads Close. The button
// keeps its id, so pressing it still applies the pages and ends with IDOK.
void CPropertySheet::CancelToClose() {
    if (!m_hWnd) return;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), FALSE);
    ::SetWindowTextW(::GetDlgItem(m_hWnd, IDOK), L"Close");
}
