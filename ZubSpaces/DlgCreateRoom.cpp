/*
 * Keeps the number field in step with the room counter: the number is loaded at opening and again
 * after each room made, and closing ends the pick prompt and clears the shared dialog pointer.
 */
#include "DlgCreateRoom.h"

#include "AcApDocManager.h"
#include "QuorvelSpacePrefs.h"
#include "ZubSpacesUI.h"
#include "ddx.h"
#include "msgmap.h"

namespace {
constexpr int kNumberField = 1133;
}

BEGIN_MESSAGE_MAP(CDlgCreateRoom, CDialog)
END_MESSAGE_MAP()

CDlgCreateRoom::CDlgCreateRoom(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgCreateRoom::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kNumberField, m_cStrNumber);
}

void CDlgCreateRoom::loadDefaults() {
    m_cStrNumber.Format(L"%d", QuorvelSpacePrefs::RoomNumber(0, nullptr));
}

BOOL CDlgCreateRoom::OnInitDialog() {
    // Loaded first, because the base class call copies the members into the fields.
    loadDefaults();
    return CDialog::OnInitDialog();
}

void CDlgCreateRoom::addCreatedSpace(const AcDbObjectId& id) {
    m_arrCreatedSpaces.append(id);
    loadDefaults();
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

void CDlgCreateRoom::OnOK() {
    CDialog::OnOK();
    if (AcApDocument* doc = curDoc()) acDocManager->sendStringToExecute(doc, L"\n", true, false, true);
    theSpacesAppUI.m_pDlgCreateRoom = nullptr;
}
