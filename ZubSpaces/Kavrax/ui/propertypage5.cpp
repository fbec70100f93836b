/*
 * Shows the selected groups' children in a list and turns the page's buttons into actions on them.
 * Adding and removing do not happen here: their handlers put the list's current entry into the
 * shared action targets and end the sheet with the button's id as code. Collision repair runs in
 * place, renumbering the groups and updating the rooms before the list is refilled. The repair
 * button depends on a flag read after filling, so refills go through refreshList.
 */
#include "propertypage5.h"

#include "CRnummer.h"
#include "OptionsSheet.h"
#include "ZubSpacesApp.h"
#include "propertypage1_ui.h"

BEGIN_MESSAGE_MAP(CMyPropertyPage5, COptionsPage)
ON_BN_CLICKED(CMyPropertyPage5::kIdAdd, &CMyPropertyPage5::OnAdd)
ON_BN_CLICKED(CMyPropertyPage5::kIdRemove, &CMyPropertyPage5::OnRemove)
ON_BN_CLICKED(CMyPropertyPage5::kIdFixCollisions, &CMyPropertyPage5::OnFixCollisions)
END_MESSAGE_MAP()

CMyPropertyPage5::CMyPropertyPage5() : COptionsPage(IDD) {
    m_listKinder.setChildSelectedCallback(
        [this](const AcDbObjectId& roomType, int isRoom) { onChildSelected(roomType, isRoom); });
}

void CMyPropertyPage5::DoDataExchange(CDataExchange* pDX) {
    COptionsPage::DoDataExchange(pDX);
    DDX_Control(pDX, kIdColor, m_btnColor);
    DDX_Control(pDX, kIdList, m_listKinder);
    DDX_Text(pDX, 1057, m_cStrFaktor);
    DDX_Text(pDX, 1055, m_cStrFarbe);
    DDX_Text(pDX, 1059, m_cStrOnOff);
    DDX_Text(pDX, 1058, m_cStrPattern);
    DDX_Text(pDX, 1092, m_cStrSpaceType);
}

BOOL CMyPropertyPage5::OnInitDialog() {
    COptionsPage::OnInitDialog();
    onChildSelected(AcDbObjectId(), 0);
    m_listKinder.InitColumns();
    if (m_bToolTips && m_ToolTip.Create(this)) m_ToolTip.Activate(TRUE);
    return TRUE;
}

void CMyPropertyPage5::refreshList() {
    m_listKinder.FillList(this);
    m_listKinder.sortItems(-1);
    // The flag is read only after FillList, so a repaired collision also disables the button
    // again.
    if (CWnd* button = GetDlgItem(kIdFixCollisions)) button->EnableWindow(m_listKinder.m_bKollision == 1);
}

BOOL CMyPropertyPage5::OnSetActive() {
    if (m_pSheet != nullptr) m_pSheet->setHelpContext(kHelpContext);
    refreshList();
    return COptionsPage::OnSetActive();
}

BOOL CMyPropertyPage5::OnApply() {
    UpdateData(TRUE);
    GetAppFromDbx().updateRooms(nullptr);
    return COptionsPage::OnApply();
}

void CMyPropertyPage5::endForChildren(int code) {
    if (m_listKinder.m_idAktuell.isNull() || m_pSheet == nullptr) return;
    AcDbObjectIdArray& targets = zubpage::actionTargets();
    // The target array is shared and may still hold ids of an earlier action; after this it holds
    // exactly the current entry.
    targets.setLogicalLength(0);
    targets.append(m_listKinder.m_idAktuell);
    endSheet(code);
}

void CMyPropertyPage5::OnAdd() { endForChildren(kIdAdd); }
void CMyPropertyPage5::OnRemove() { endForChildren(kIdRemove); }

void CMyPropertyPage5::OnFixCollisions() {
    const AcDbObjectIdArray groups = zubpage::selectedGroups();
    for (int i = 0; i < groups.length(); ++i) {
        CRnumManager numbers(groups[i]);
        // A group whose numbers cannot be read is skipped; the remaining groups are still
        // repaired.
        if (numbers.readOk()) numbers.kollisionsBehandlung();
    }
    // The groups' number information follows the new numbers.
    GetAppFromDbx().updateRooms(nullptr);
    refreshList();
}

int CMyPropertyPage5::handleSheetKey(int key) {
    if (!m_listKinder.isComboOpen()) return 1;
    return m_listKinder.passSheetKey(key);
}

void CMyPropertyPage5::onChildSelected(const AcDbObjectId&, int) {}
