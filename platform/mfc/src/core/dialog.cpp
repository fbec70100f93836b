// CDialog: template lookup, creation, WM_INITDIALOG, modal and modeless use, OK and Cancel.
#include "CDialog.h"

#include "afxdll.h"
#include "win/ui_driver.h"
#include "window_tree.h"

using afx::core::find;

// The module is settled first, and the template is then looked up in that module alone.
const win::res::DialogTemplate* AfxFindDialogTemplate(UINT id) {
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(id), RT_DIALOG);
    return win::res::findDialog(module, id);
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd), m_nIDTemplate(nIDTemplate) {}

// MAKEINTRESOURCE packs a number into the pointer, and it is unpacked here. A real string name is
// only stored, since FindTemplate searches by number.
CDialog::CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd) : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {
    if (IS_INTRESOURCE(lpszTemplateName)) m_nIDTemplate = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    m_nIDHelp = m_nIDTemplate;
}

const win::res::DialogTemplate* CDialog::FindTemplate() const {
    return m_nIDTemplate ? AfxFindDialogTemplate(m_nIDTemplate) : nullptr;
}

HWND CDialog::CreateFromTemplate(HWND parent, bool child) {
    const win::res::DialogTemplate* tmpl = FindTemplate();
    if (!tmpl) {
        win::ui::record({0, "error", L"dialog template " + std::to_wstring(m_nIDTemplate) + L" not found", {}});
        return nullptr;
    }
    return afx::core::createFromTemplate(*tmpl, parent, this, child);
}

// Shared by DoModal and both forms of Create. The window is created, initialised, given its focus
// and only then shown, so the user does not see unfilled controls. It returns FALSE if the object
// already has a window, the template is missing or the window did not survive WM_INITDIALOG.
BOOL CDialog::CreateAndInit(HWND parent, bool child) {
    if (m_hWnd) return FALSE;
    HWND h = CreateFromTemplate(parent, child);
    if (!h) return FALSE;
    const bool visible = (FindTemplate()->style & WS_VISIBLE) != 0;
    LRESULT focusDefault = afx::core::send(h, WM_INITDIALOG, 0, 0);
    if (!find(h)) return FALSE;  // destroyed during its initialisation
    // A nonzero result from OnInitDialog asks for the default focus on the first tab stop. An
    // override that sets the focus itself returns FALSE to keep it. Child dialogs do not take the
    // focus here.
    if (focusDefault && !child) {
        if (HWND first = afx::core::firstTabStop(h)) afx::core::setFocus(first);
    }
    if (visible) ::ShowWindow(h, SW_SHOW);
    return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
    // FALSE moves data from the members to the controls, so members set before the dialog opens
    // appear in it.
    UpdateData(FALSE);
    return TRUE;
}

// Returns -1 if the dialog could not be opened, otherwise the result of the modal loop, such as
// the value given to EndDialog.
INT_PTR CDialog::DoModal() {
    if (m_hWnd) return -1;  // already shown
    if (!FindTemplate()) {
        win::ui::record({0, "error", L"dialog template " + std::to_wstring(m_nIDTemplate) + L" not found", {}});
        return -1;
    }
    // Read before creation, because CreateAndInit may move the focus into the dialog.
    HWND saveFocus = afx::core::focus();
    if (!CreateAndInit(nullptr, false)) return -1;
    HWND h = m_hWnd;
    ::ShowWindow(h, SW_SHOW);
    afx::core::recordOpen(h, L"modal");
    afx::core::recordSnapshot(h, L"init");
    int result = afx::core::runModal(h);
    // The window may have been destroyed while the loop ran; then there is nothing left to record
    // or destroy. The close snapshot has to be taken before destroy.
    if (find(h)) {
        afx::core::recordSnapshot(h, L"close");
        afx::core::recordClose(h, result);
        afx::core::destroy(h);
    }
    // The window that had the focus may be gone by now, so it is looked up again first.
    if (find(saveFocus)) afx::core::setFocus(saveFocus);
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    // Stored first because CreateAndInit finds the template through this member. A help id set
    // earlier is kept.
    m_nIDTemplate = nIDTemplate;
    if (!m_nIDHelp) m_nIDHelp = nIDTemplate;
    if (pParentWnd) m_pParentWnd = pParentWnd;
    if (!CreateAndInit(nullptr, false)) return FALSE;
    afx::core::recordOpen(m_hWnd, L"modeless");
    find(m_hWnd)->modeless = true;
    afx::core::recordSnapshot(m_hWnd, L"init");
    return TRUE;
}

BOOL CDialog::Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd) {
    // Only numeric ids packed with MAKEINTRESOURCE are supported; a string name fails.
    if (!IS_INTRESOURCE(lpszTemplateName)) return FALSE;
    return Create(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName)), pParentWnd);
}

void CDialog::EndDialog(int nResult) {
    if (!m_hWnd) {
        afx::core::noWindow("EndDialog");
        return;
    }
    afx::core::endDialog(m_hWnd, nResult);
}

void CDialog::OnOK() {
    // If the data is not accepted, the dialog stays open with its result unset. OnCancel skips
    // this step, so cancelling does not copy the controls back to the members.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    // The dialog manager runs in top-level dialogs; pages leave it to their sheet.
    if (!m_hWnd || (GetStyle() & WS_CHILD)) return FALSE;
    // Only key presses and releases go to the dialog manager; FALSE lets other messages take their
    // normal route.
    if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_KEYUP) return FALSE;
    return afx::core::dialogMessage(m_hWnd, pMsg);
}

void CDialog::SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID, 0); }

DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0)); }

void CDialog::NextDlgCtrl() const {
    // Moves on from the control that has the focus now, and does nothing if no tab stop is found.
    // The last argument selects the direction; PrevDlgCtrl passes true to go backwards.
    if (HWND next = afx::core::nextTabStop(m_hWnd, afx::core::focus(), false)) afx::core::setFocus(next);
}

void CDialog::PrevDlgCtrl() const {
    if (HWND prev = afx::core::nextTabStop(m_hWnd, afx::core::focus(), true)) afx::core::setFocus(prev);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl && pWndCtrl->m_hWnd) afx::core::setFocus(pWndCtrl->m_hWnd);
}
