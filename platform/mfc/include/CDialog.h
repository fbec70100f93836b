// Dialogs from templates: modal (DoModal runs its own loop until EndDialog) and modeless
// (Create; the owner destroys it).
//
// DoModal: the template is looked up along the resource chain (missing: -1 and nothing
// appears); the window and its controls are made; WM_INITDIALOG runs OnInitDialog (the base
// exchanges the data into the controls; TRUE puts the focus on the first tab stop); the modal loop
// serves the UI driver's events; IDOK runs OnOK (UpdateData(TRUE), a failure keeps the dialog),
// IDCANCEL, Escape and the close box run OnCancel. The window is gone when DoModal returns; the
// object and its members stay, and the next DoModal builds the window anew.
#pragma once

#include "CWnd.h"
#include "winresource.h"

class CDialog : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    virtual INT_PTR DoModal();
    // Modeless: creates the window from the template and runs OnInitDialog; the window shows
    // when its template says WS_VISIBLE (or after ShowWindow).
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    // Ends the modal loop with the result; a modeless dialog is hidden (its owner destroys it).
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnSetFont(void*) {}
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);

    UINT m_nIDHelp = 0;
    LPCWSTR m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    virtual void OnOK();
    virtual void OnCancel();
    // The module that holds the template, and the template; a derived class may look elsewhere.
    virtual const win::res::DialogTemplate* FindTemplate() const;
    LRESULT HandleInitDialog(WPARAM, LPARAM);
    // Creates the window from the template (child: a page inside a sheet). Null when missing.
    HWND CreateFromTemplate(HWND parent, bool child);
    // Creates the window, runs WM_INITDIALOG and places the focus. FALSE when the template is missing.
    BOOL CreateAndInit(HWND parent, bool child);

    UINT m_nIDTemplate = 0;
};

// The template `id` looked up along the resource chain; null when no module has it.
const win::res::DialogTemplate* AfxFindDialogTemplate(UINT id);
