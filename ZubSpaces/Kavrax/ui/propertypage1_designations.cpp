// The Space description page's designation lists, area group combo box, group controls and the
// buttons that copy, delete, import and accept designation entries.
#include "propertypage1.h"

#include "AcDbObjectPointer.h"
#include "BezeichnungenLoeschen.h"
#include "CBodenbelag_Common.h"
#include "CDlgNodImport.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "OptionsSheet.h"
#include "ZUB_CAecAreaGroup.h"
#include "archPartialSpace.h"
#include "propertypage1_objects.h"
#include "rxmfcapi.h"

namespace {

constexpr int kIdAreaGroupCombo = 1038;
constexpr int kIdCopyName = 1001, kIdAccept = 1002, kIdDeleteName = 1003, kIdCopyOther = 1004, kIdDeleteOther = 1005;
constexpr int kIdImportNames = 1007;
// Bit of g_iVariesMask tested before the combo gets its varies entry: a mask of 12 contains it (12
// & 8 = 8), a mask of 4 does not.
constexpr int kVariesAreaGroup = 8;

// A control id the dialog lacks is skipped, so callers need not know which controls exist.
void enable(CWnd* page, int control, bool on) {
    if (CWnd* item = page->GetDlgItem(control)) item->EnableWindow(on ? TRUE : FALSE);
}

// Accepting defaults needs all three ids. The varies entry stores a null area group, so it makes
// this false.
bool allCurrent() { return !g_idRaumbezeichnung.isNull() && !g_idBodenbelag.isNull() && !g_idAreaGroup.isNull(); }

// A copy of the entry `current` under a unique name in the working drawing; the copy becomes
// current. False when the entry cannot be read or the copy cannot be added (it is dropped).
template <class T>
bool copyEntry(AcDbObjectId& current) {
    if (current.isNull()) return false;
    AcDbObjectPointer<T> source(current, AcDb::kForRead);
    if (source.openStatus() != Acad::eOk) return false;
    AcDbObjectPointer<T> copy;
    copy.create();
    if (!copy->init(source.object(), nullptr)) return false;  // still ours: deleted with the pointer
    // Reassigned only after init succeeded, so a failed copy leaves the old entry current.
    current = copy->objectId();
    return true;
}

// The entry `current` deleted through `erase` (its users move to STANDARD first); STANDARD is
// refused before anything is opened. On success STANDARD becomes current.
template <class T, class Erase>
bool deleteEntry(AcDbObjectId& current, Erase erase) {
    const AcDbObjectId standard = T::getIdSTANDARD(nullptr);
    if (current.isNull() || current == standard) return false;
    AcDbObjectPointer<T> entry(current, AcDb::kForWrite);
    // The short circuit matters: `erase` gets the object only if it could be opened for writing,
    // and a refusal from either leaves `current` as it was.
    if (entry.openStatus() != Acad::eOk || !erase(entry.object())) return false;
    current = standard;
    return true;
}

// The cast gives null for a null window or one of another class; the selection callbacks below
// rely on that to do nothing.
CMyPropertyPage1* pageOf(CWnd* window) { return dynamic_cast<CMyPropertyPage1*>(window); }

// Finds an entry in one of two ways: with `varies` set by its text, ignoring `id`, otherwise by
// the object id kept as item data. Returns -1 when nothing matches, also for an empty combo.
int comboFind(HWND combo, const AcDbObjectId& id, bool varies) {
    const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    const CString variesText = zubpage::variesText();
    for (int i = 0; i < count; ++i) {
        if (varies) {
            const int length = static_cast<int>(::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
            // One character more than the reported length, for the terminating null: a length of 7
            // gives a buffer of 8. An error length of -1 counts as 0 and still leaves room for one
            // character.
            std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
            ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
            // Only a match at position 0 counts, so a group whose name merely contains the text
            // further on is not taken for the varies entry.
            if (CString(text.c_str()).Find(variesText) == 0) return i;
        } else if (::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == static_cast<LRESULT>(id.asOldId())) {
            return i;
        }
    }
    return -1;
}

int addVariesEntry(HWND combo) {
    const int index = static_cast<int>(
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(zubpage::variesText().GetString())));
    // Item data 0 becomes the null id when OnSelchangeAreaGroup reads it back. CB_ADDSTRING
    // reports failure with a negative index, which has no item to set.
    if (index >= 0) ::SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), 0);
    return index;
}

}  // namespace

// Without a sheet the page counts as a space page.
bool CMyPropertyPage1::isGroupPage() const { return m_pSheet != nullptr && m_pSheet->getbGroupMode() != 0; }

// ---- the lists ----------------------------------------------------------------------------------

void CMyPropertyPage1::fillDesignationLists() {
    if (isGroupPage()) return;
    m_listRaumbez.FillList(this);
    m_listBelag.FillList(this);
}

void CMyPropertyPage1::selectCurrentDesignations() {
    m_listRaumbez.selectCurrent();
    m_listBelag.selectCurrent();
}

void CMyPropertyPage1::fillHierarchyList() { m_listHierbez.FillList(this); }

// Carries a newly chosen room designation through the page: buttons first, then its default
// covering and area group into the globals, then the covering list and the combo, which read those
// globals, and last the preview. Nothing happens during m_bImUpdate or without a sheet.
void onRoomDesignationSelected(CWnd* window) {
    CMyPropertyPage1* page = pageOf(window);
    if (page == nullptr || page->m_bImUpdate || page->m_pSheet == nullptr) return;
    // The same condition deleteEntry checks, so the button is off whenever the deletion would be
    // refused.
    enable(page, kIdDeleteName,
           !g_idRaumbezeichnung.isNull() && g_idRaumbezeichnung != ArchCRaumbezeichnung::getIdSTANDARD(nullptr));
    if (g_idRaumbezeichnung.isNull()) {
        enable(page, kIdCopyName, false);
        enable(page, kIdAccept, false);
    } else {
        enable(page, kIdCopyName, true);
        {
            // The inner block closes the designation before the lists and the preview run, so they
            // never meet it still open here.
            AcDbObjectPointer<ArchCRaumbezeichnung> designation(g_idRaumbezeichnung, AcDb::kForRead);
            if (designation.openStatus() == Acad::eOk) {
                // While a single space is loaded, it keeps its own covering and area group.
                if (!page->m_bLadeObjekt) {
                    // Both ids must be set before the list and combo below select by them. They
                    // are the values OnAcceptDefaults stored in the designation.
                    g_idBodenbelag = designation->getIdVorgabeBelag();
                    g_idAreaGroup = designation->getIdVorgabeRaumart();
                }
                page->m_pSheet->setAttributeValue(3, designation->getcStrUnicName());
            }
        }
        page->m_listBelag.selectCurrent();
        page->updateAcceptButton();
        page->selectAreaGroupInCombo();
        // Needed after updateAcceptButton, which can only enable the button: this line also turns
        // it off when a default id is null.
        enable(page, kIdAccept, !g_idBodenbelag.isNull() && !g_idAreaGroup.isNull());
    }
    page->UpdateData(FALSE);
    page->SetModified(TRUE);
    page->updateAttributePreview(1);
}

void onFloorCoveringSelected(CWnd* window) {
    CMyPropertyPage1* page = pageOf(window);
    if (page == nullptr) return;
    enable(page, kIdDeleteOther, !g_idBodenbelag.isNull() && g_idBodenbelag != ArchCBodenbelag::getIdSTANDARD(nullptr));
    if (!g_idBodenbelag.isNull()) {
        enable(page, kIdCopyOther, true);
        // The covering is known to be set here, so the other two ids decide.
        enable(page, kIdAccept, !g_idRaumbezeichnung.isNull() && !g_idAreaGroup.isNull());
        if (page->m_pSheet != nullptr) page->m_pSheet->setAttributeFromDesignation(g_idBodenbelag);
    } else {
        enable(page, kIdCopyOther, false);
        enable(page, kIdAccept, false);
    }
    page->UpdateData(FALSE);
    page->SetModified(TRUE);
    page->updateAttributePreview(1);
}

// The group page's counterpart of the room designation callback. There is no Accept button to
// update, as hierarchy entries carry no defaults on this page.
void onHierarchyDesignationSelected(CWnd* window) {
    CMyPropertyPage1* page = pageOf(window);
    if (page == nullptr || page->m_bImUpdate || page->m_pSheet == nullptr) return;
    enable(page, kIdDeleteOther,
           !g_idHierarchiebezeichnung.isNull() &&
               g_idHierarchiebezeichnung != ArchCHierarchiebezeichnung::getIdSTANDARD(nullptr));
    enable(page, kIdCopyOther, !g_idHierarchiebezeichnung.isNull());
    if (!g_idHierarchiebezeichnung.isNull()) page->m_pSheet->setAttributeFromDesignation(g_idHierarchiebezeichnung);
    page->UpdateData(FALSE);
    page->SetModified(TRUE);
    page->OnChangeNumber();  // the number formatted by the designation now chosen
    page->updateAttributePreview(1);
}

// ---- the buttons --------------------------------------------------------------------------------

void CMyPropertyPage1::OnCopyRaumbezeichnung() {
    if (!copyEntry<ArchCRaumbezeichnung>(g_idRaumbezeichnung)) return;
    // The list is refilled first, because the copy must have a row before it can be selected and
    // its label edited.
    m_listRaumbez.FillList(this);
    m_listRaumbez.selectCurrent();
    // The user names the copy at once.
    m_listRaumbez.editCurrentLable(g_idRaumbezeichnung);
}

void CMyPropertyPage1::OnCopyBelagOrHierarchie() {
    // The same two buttons, copy and delete, serve coverings on the space page and hierarchy
    // designations on the group page.
    if (isGroupPage()) {
        if (!copyEntry<ArchCHierarchiebezeichnung>(g_idHierarchiebezeichnung)) return;
        m_listHierbez.FillList(this);
        m_listHierbez.selectCurrent();
        m_listHierbez.editCurrentLable(g_idHierarchiebezeichnung);
        return;
    }
    if (!copyEntry<ArchCBodenbelag>(g_idBodenbelag)) return;
    m_listBelag.FillList(this);
    m_listBelag.selectCurrent();
    m_listBelag.editCurrentLable(g_idBodenbelag);
}

void CMyPropertyPage1::OnDeleteRaumbezeichnung() {
    if (!deleteEntry<ArchCRaumbezeichnung>(g_idRaumbezeichnung,
                                           [](ArchCRaumbezeichnung* entry) { return RaumbezeichnungLoeschen(entry) != 0; }))
        return;
    m_listRaumbez.FillList(this);
    // deleteEntry has made STANDARD current, so the selection moves there.
    m_listRaumbez.selectCurrent();
    SetModified(TRUE);
    // The entry is already gone from the drawing, and Cancel could not bring it back; in a modal
    // sheet this turns OK into Close and disables Cancel.
    CancelToClose();
}

void CMyPropertyPage1::OnDeleteBelagOrHierarchie() {
    if (isGroupPage()) {
        if (!deleteEntry<ArchCHierarchiebezeichnung>(g_idHierarchiebezeichnung, [](ArchCHierarchiebezeichnung* entry) {
                return HierarchiebezeichnungLoeschen(entry) != 0;
            }))
            return;
        m_listHierbez.FillList(this);
    } else {
        if (!deleteEntry<ArchCBodenbelag>(g_idBodenbelag,
                                          [](ArchCBodenbelag* entry) { return BodenbelagLoeschen(entry) != 0; }))
            return;
        m_listBelag.FillList(this);
        m_listBelag.selectCurrent();
    }
    SetModified(TRUE);
    CancelToClose();
}

void CMyPropertyPage1::OnAcceptDefaults() {
    if (!allCurrent()) return;
    AcDbObjectPointer<ArchCRaumbezeichnung> designation(g_idRaumbezeichnung, AcDb::kForWrite);
    if (designation.openStatus() != Acad::eOk) return;
    // Written into the designation at once, not on Apply. Choosing this designation later brings
    // both ids back through onRoomDesignationSelected.
    designation->setIdVorgabeBelag(g_idBodenbelag);
    designation->setIdVorgabeRaumart(g_idAreaGroup);
    SetModified(TRUE);
    CancelToClose();
}

void CMyPropertyPage1::runImport(const CString& dictName) {
    // Null unless the sheet already has a window, in which case the dialog runs with nothing to
    // hide or show again.
    CWnd* sheet = m_pSheet != nullptr && m_pSheet->GetSafeHwnd() != nullptr ? m_pSheet : nullptr;
    if (sheet) sheet->ShowWindow(SW_HIDE);
    {
        // Owned by the AutoCAD frame, since the sheet is hidden. The block destroys the dialog
        // before the sheet reappears.
        CDlgNodImport dialog(dictName, acedGetAcadFrame());
        dialog.DoModal();
    }
    if (sheet) sheet->ShowWindow(SW_SHOW);
}

void CMyPropertyPage1::OnImportRaumbezeichnungen() {
    runImport(ArchCRaumbezeichnung::getDictionaryName());
    if (!isGroupPage()) {
        m_listRaumbez.FillList(this);
        m_listBelag.FillList(this);
    }
    // Does nothing on the group page, where the combo is not used.
    fillAreaGroupCombo();
}

void CMyPropertyPage1::OnImportBelaegeOrHierarchien() {
    if (isGroupPage()) {
        runImport(ArchCHierarchiebezeichnung::getDictionaryName());
        m_listHierbez.FillList(this);
    } else {
        runImport(ArchCBodenbelag::getDictionaryName());
        m_listBelag.FillList(this);
    }
}

// ---- the area group -----------------------------------------------------------------------------

void CMyPropertyPage1::OnSelchangeAreaGroup() {
    CWnd* combo = GetDlgItem(kIdAreaGroupCombo);
    if (combo == nullptr) return;
    const HWND window = combo->GetSafeHwnd();
    // CB_GETCURSEL gives -1 when nothing is selected; the id then stays null, just as for the
    // varies entry.
    const int selected = static_cast<int>(::SendMessageW(window, CB_GETCURSEL, 0, 0));
    AcDbObjectId id;  // " varies" carries the null id: Apply then keeps each space's group
    if (selected >= 0)
        id.setFromOldId(static_cast<Adesk::IntPtr>(::SendMessageW(window, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0)));
    g_idAreaGroup = id;
    updateAcceptButton();
    SetModified(TRUE);
}

// Only ever enables the Accept button; callers that need it off must disable it themselves. It
// also marks the page as modified on each call.
void CMyPropertyPage1::updateAcceptButton() {
    if (allCurrent()) enable(this, kIdAccept, true);
    showAreaGroupInfo();
    // Must follow showAreaGroupInfo, which puts the style name and colour index into the members
    // that this copies to the controls.
    UpdateData(FALSE);
    SetModified(TRUE);
}

int CMyPropertyPage1::fillAreaGroupCombo() {
    if (isGroupPage()) return 0;
    CWnd* combo = GetDlgItem(kIdAreaGroupCombo);
    if (combo == nullptr) return 0;
    // The drawing's order of the groups is kept.
    combo->ModifyStyle(CBS_SORT, 0);
    if (!zubpage::fillAreaGroupComboBox(combo, nullptr)) return 0;
    const HWND window = combo->GetSafeHwnd();
    // The search beforehand keeps a second varies entry from being added.
    if ((g_iVariesMask & kVariesAreaGroup) != 0 && comboFind(window, AcDbObjectId::kNull, true) < 0) addVariesEntry(window);
    return 1;
}

void CMyPropertyPage1::selectAreaGroupInCombo() {
    CWnd* combo = GetDlgItem(kIdAreaGroupCombo);
    if (combo == nullptr) return;
    const HWND window = combo->GetSafeHwnd();
    int index = -1;
    // A null id is shown as varies, and the entry is added if missing, whatever the mask says.
    if (g_idAreaGroup.isNull()) {
        index = comboFind(window, AcDbObjectId::kNull, true);
        if (index < 0) index = addVariesEntry(window);
    } else {
        index = comboFind(window, g_idAreaGroup, false);
    }
    // CB_SETCURSEL sends no selection change notification, so OnSelchangeAreaGroup does not run
    // from here. With index -1 the old selection stays.
    if (index >= 0) ::SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void CMyPropertyPage1::showAreaGroupInfo() {
    const ZUB_CAecAreaGroup group(g_idAreaGroup, 0);
    if (!g_idAreaGroup.isNull() && group.getbInitIsOk()) {
        m_cStrStil = group.getStyleName();
        const int color = archPartialSpace::getColorOfAreaGroup(g_idAreaGroup);
        m_btnColor.m_iFarbIndex = color;
        // The colour is stored even before the button has a window; only the redraw needs one.
        if (m_btnColor.GetSafeHwnd() != nullptr) m_btnColor.Invalidate();
        m_cStrFarbe.Format(L"%d", color);
    }
    if (m_pSheet != nullptr) m_pSheet->setAttributeValue(13, CString());
    updateAttributePreview(1);
}

void CMyPropertyPage1::showGroupControls() {
    const bool group = isGroupPage();
    if (CWnd* list = GetDlgItem(1066)) list->ShowWindow(group ? SW_SHOW : SW_HIDE);
    // Shown or hidden opposite to list 1066, in both directions, so the call suits either mode.
    // The buttons 1004 and 1005 are left out because their handlers work in both.
    const int hidden[] = {1067, 1068, 1069, 1065, 1064, kIdCopyName, kIdDeleteName, kIdImportNames, kIdAccept,
                          kIdAreaGroupCombo, 1061, 1070, 1055, 1071, 1058, 1072, 1057, 1073, 1059};
    for (const int id : hidden)
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(group ? SW_HIDE : SW_SHOW);
}
