// Property sheets: a modal dialog with pages, OK, Cancel and Apply.
//
// Showing: the sheet window is made, the start page of the constructor is created (OnInitDialog,
// OnSetActive), then the sheet's own OnInitDialog runs. A page change asks the old page's
// OnKillActive (FALSE keeps it), creates the new page on its first visit and calls its
// OnSetActive. OK reaches the sheet's OnCommand first; the base then asks the active page's
// OnKillActive and calls OnApply of every page that has a window, in page order (FALSE keeps the
// sheet), and ends with IDOK. Apply does the same without ending. Cancel asks the active page's
// OnQueryCancel, resets the pages and ends with IDCANCEL. EndDialog(code) from anywhere ends the
// showing with that code without OnKillActive or OnApply.
#pragma once

#include <vector>

#include "CPropertyPage.h"
#include "CWnd.h"

#define ID_APPLY_NOW 0x3021
#define AFX_IDC_TAB_CONTROL 0x3020
#define ID_HELP 0xE146  // the Help button of a sheet or dialog

struct PROPSHEETHEADERW {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    LPCWSTR pszCaption;
    UINT nPages;
    UINT nStartPage;
};
using PROPSHEETHEADER = PROPSHEETHEADERW;
#define PSH_DEFAULT 0x00000000
#define PSH_HASHELP 0x00000200
#define PSH_NOAPPLYNOW 0x00000080

class CPropertySheet : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCWSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    void EndDialog(int nEndID);

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    int GetActiveIndex() const;
    CPropertyPage* GetActivePage() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCWSTR lpszText, UINT nStyle = 0);
    // The tab of page `nPage` clicked: the same page change as SetActivePage.
    BOOL PressTab(int nPage) { return SetActivePage(nPage); }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    PROPSHEETHEADER m_psh{};
    CWnd* m_pParentWnd = nullptr;

protected:
    LRESULT HandleInitDialog(WPARAM, LPARAM);
    // Loads the caption string; the AEC sheet loads it from its module.
    virtual std::wstring LoadCaption(UINT nIDCaption) const;

    UINT m_nIDCaption = 0;
    std::wstring m_strCaption;

private:
    friend class CPropertyPage;
    BOOL ApplyPages();
    void UpdateApplyButton();
    void CancelToClose();

    std::vector<CPropertyPage*> pages_;
    int active_ = -1;
    UINT startPage_ = 0;
};
