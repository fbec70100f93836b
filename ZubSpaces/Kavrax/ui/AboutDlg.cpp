/*
 * Loads the version text at construction, so it is ready whenever DoDataExchange moves it between
 * member and control.
 */
#include "AboutDlg.h"

#include "ZubSpacesApp.h"
#include "ddx.h"

CAboutDlg::CAboutDlg(CWnd* parent) : AecRmCDialog(L"Kavrax", IDD, parent), m_cStrVersion(KavrinGetMessage(kTextVersion)) {}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
    AecRmCDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kIdVersion, m_cStrVersion);
}

BOOL CAboutDlg::OnInitDialog() {
    AecRmCDialog::OnInitDialog();
    return TRUE;
}
