#include "DlgStartExcel.h"

#include "ddx.h"

CDlgStartExcel::CDlgStartExcel(CWnd* parent) : CDialog(IDD, parent), m_strText(L"Tabelle wird ausgefüllt") {}

void CDlgStartExcel::SetText(const wchar_t* text) {
    if (text) m_strText = text;
}

BOOL CDlgStartExcel::CreateModeless(CWnd* parent) { return Create(IDD, parent); }

void CDlgStartExcel::SetDone(int done) {
    m_iDone = done;
    if (m_iCount <= 0 || !m_Progress.GetSafeHwnd()) return;
    // The bar is moved only when its position changes: a long table would otherwise send a
    // message per element for a bar of a hundred steps.
    const int pos = int(static_cast<long long>(done) * 100 / m_iCount);
    if (pos != m_iShown) m_Progress.SetPos(pos);
    m_iShown = pos;
}

void CDlgStartExcel::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1000, m_Progress);
    DDX_Control(pDX, 1002, m_Text);
    DDX_Text(pDX, 1002, m_strText);
}

BOOL CDlgStartExcel::OnInitDialog() {
    CDialog::OnInitDialog();
    m_Text.SetWindowText(m_strText);
    CenterWindow();
    return TRUE;
}
