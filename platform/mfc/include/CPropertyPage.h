// Property pages: child dialogs of a property sheet. A page's window exists only while its sheet
// is shown, from its first activation on; OnInitDialog runs at every showing.
#pragma once

#include "CDialog.h"

class CPropertySheet;

struct PROPSHEETPAGEW {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    LPCWSTR pszTemplate;
    LPCWSTR pszTitle;
    LPARAM lParam;
};
using PROPSHEETPAGE = PROPSHEETPAGEW;
#define PSP_DEFAULT 0x00000000
#define PSP_USETITLE 0x00000008
#define PSP_HASHELP 0x00000020

class CPropertyPage : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

    // Activation: FALSE from OnSetActive refuses the page, FALSE from OnKillActive keeps it.
    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    // OK or Apply on the sheet: every page with a window, in page order; FALSE keeps the sheet.
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    void OnOK() override;
    void OnCancel() override;

    // Marks the page changed: the sheet's Apply button is enabled while a page is.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return modified_; }
    // Cancel is disabled and OK reads "Close".
    void CancelToClose();

    // The sheet the page belongs to, while it is shown.
    CPropertySheet* GetSheet() const { return sheet_; }
    UINT TemplateId() const { return m_nIDTemplate; }
    // The tab text: the caption string, else the template's caption.
    std::wstring PageCaption() const;

    PROPSHEETPAGE m_psp{};

protected:
    UINT m_nIDCaption = 0;

private:
    friend class CPropertySheet;
    BOOL CreatePageWindow(HWND sheet);

    CPropertySheet* sheet_ = nullptr;
    BOOL modified_ = FALSE;
    BOOL firstSetActive_ = TRUE;
};
