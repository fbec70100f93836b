/*
 * Lists the selected space groups with their children and edits them in place. FillList stores
 * each object's id as its row's item data, and sorting, clicking and writing find the object
 * through that id, so they do not depend on the row order. DoTheClick puts the clicked object into
 * m_idAktuell and opens an edit box or a drop-down list; FillComboBox picks the choices from that
 * id and the active column, and ChangeStringByRowCol writes the result. Objects are opened briefly
 * and closed before an editor opens or the page is told, so that the next step can open them
 * again.
 */
#include "CKinderListCtrl.h"

#include <cmath>

#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecDbSpace.h"
#include "CHierarchiebez_Common.h"
#include "CPropertyPage.h"
#include "CRaumbez_Common.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubAtof.h"
#include "ZubSpacesApp.h"
#include "commctrl.h"
#include "propertypage1_ui.h"
#include "detail/ZubCheck.h"
#include "detail/ZubTolerance.h"

namespace {

constexpr const wchar_t* kSource = L"CKinderListCtrl";
// Indexed by eColumn: a column added or moved there needs its title at the same position here.
constexpr UINT kColumnTitles[CKinderListCtrl::kColumns] = {5113, 5118, 5119, 5120, 5121, 5122};
constexpr const wchar_t* kNoType = L"---";

// Reverses the asOldId() stored as item data; data of 0 gives a null id.
AcDbObjectId idOf(LPARAM data) {
    AcDbObjectId id;
    id.setFromOldId(static_cast<Adesk::IntPtr>(data));
    return id;
}

// Volume over net area; 0 for a group without net area.
double meanHeight(const QuorvelSpaceBase* object) {
    // A volume of 75 over a net area of 30 gives 2.5; the exact test against zero keeps the
    // division from running on an empty group.
    const double area = object->getdFlaecheNetto();
    return area == 0.0 ? 0.0 : object->getDoubleMember(QuorvelSpaceBase::kVolumen) / area;
}

CString formatted(const wchar_t* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}

CString roomBookName(QuorvelSpaceBase* object) {
    CString text;
    object->getNameRaumbuch(text, 0);
    return text;
}

CString spaceTypeOf(QuorvelSpaceBase* object) {
    QuorvelSpace* room = QuorvelSpace::cast(object);
    // The cast gives null for a space group, which has no space style and shows "---" instead.
    if (room == nullptr) return kNoType;
    // The style name call also needs a variable for a number, which this list does not show.
    double unused = 0;
    return room->getcStrSpaceStyleName(unused);
}

CString heightOf(QuorvelSpaceBase* object) {
    // A room shows its own height, such as "2.500"; a group shows the computed mean in angle
    // brackets, "<2.500>", which marks a value that cannot be edited.
    if (QuorvelSpace::cast(object) != nullptr) return formatted(L"%5.3lf", object->getdRaumhoehe());
    return formatted(L"<%5.3lf>", meanHeight(object));
}

// The space styles of the current drawing into the drop-down list, with their ids.
int fillSpaceStyles(CComboBox& combo) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return 0;
    AcDbObjectId stylesId;
    {
        AcDbObjectPointer<AcDbDictionary> named(db->namedObjectsDictionaryId(), AcDb::kForRead);
        if (named.openStatus() != Acad::eOk || named->getAt(kAecSpaceStyles, stylesId) != Acad::eOk) return 0;
    }
    AcDbObjectPointer<AcDbDictionary> styles(stylesId, AcDb::kForRead);
    if (styles.openStatus() != Acad::eOk) return 0;
    const std::unique_ptr<AcDbDictionaryIterator> it(styles->newIterator());
    for (; it && !it->done(); it->next()) {
        // A sorting combo box may insert anywhere, so the id goes to the index AddString returned
        // and not to a running count. A negative index means that the text was not added.
        const int item = combo.AddString(it->name());
        if (item >= 0) combo.SetItemData(item, static_cast<DWORD_PTR>(it->objectId().asOldId()));
    }
    return combo.GetCount();
}

}  // namespace

// The map has no entries of its own, so messages go on to the base class's map.
BEGIN_MESSAGE_MAP(CKinderListCtrl, ZUB_CEditableListCtrl)
END_MESSAGE_MAP()

void CKinderListCtrl::InitColumns() {
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    CRect window;
    GetWindowRect(&window);
    const int width = window.Width() / kColumns - 1;
    for (int c = 0; c < kColumns; ++c) InsertColumn(c, KavrinGetMessage(kColumnTitles[c]), LVCFMT_LEFT, width, c);
}

void CKinderListCtrl::FillList(CWnd* page) {
    // Any window other than a property page leaves this null; edits then mark nothing and
    // Itemchanged returns early.
    m_pPage = dynamic_cast<CPropertyPage*>(page);
    DeleteAllItems();
    m_bKollision = 0;
    m_iAnzZeilen = 0;
    m_iAnzSpalten = kColumns;
    // m_iAnzZeilen serves as both insert position and row count. It grows only after a successful
    // insert, so a failed row leaves no gap.
    const auto append = [this](const AcDbObjectId& id, const CString (&cells)[kColumns]) {
        const int row = InsertItem(m_iAnzZeilen, cells[0]);
        if (row < 0) return;
        for (int c = 1; c < kColumns; ++c) SetItemText(row, c, cells[c]);
        SetItemData(row, static_cast<DWORD_PTR>(id.asOldId()));
        ++m_iAnzZeilen;
    };
    const AcDbObjectIdArray groups = zubpage::selectedGroups();
    for (int g = 0; g < groups.length(); ++g) {
        AcDbObjectIdArray children;
        AcDbIntArray info;
        {
            // The block closes the group before its children are opened; the child ids and number
            // states are kept in the locals outside it.
            AcDbObjectPointer<QuorvelSpaceGroup> group(groups[g], AcDb::kForRead);
            if (group.openStatus() != Acad::eOk) continue;
            children = group->getObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren);
            info = group->getArrayNumberInfo();
            const CString designation = group->getcStrRaumbezeichnung();
            const CString number = group->getCStringMember(QuorvelSpaceBase::kNummer);
            // The first cell joins designation and number: "Floor" and "2" appear as "Floor2".
            append(groups[g], {designation + number, roomBookName(group.object()), number, designation, kNoType,
                               heightOf(group.object())});
        }
        for (int i = 0; i < children.length(); ++i) {
            AcDbObjectPointer<QuorvelSpaceBase> child(children[i], AcDb::kForRead);
            if (child.openStatus() != Acad::eOk) continue;
            CString roomBook = roomBookName(child.object());
            // info[i] describes children[i]. A child beyond the end of info counts as not unique:
            // with three children and two states, the third, "103", becomes "<103>". One such
            // child is enough to raise m_bKollision for the whole filling.
            if (i >= info.length() || info[i] != QuorvelSpaceGroup::kEindeutig) {
                roomBook = L"<" + roomBook + L">";
                m_bKollision = 1;
            }
            append(children[i], {L"->", roomBook, child->getCStringMember(QuorvelSpaceBase::kNummer),
                                 child->getcStrRaumbezeichnung(), spaceTypeOf(child.object()),
                                 heightOf(child.object())});
        }
    }
    // Done after the rows are in, because an empty list has nothing to scroll.
    Scroll(CSize(m_iScrollPosX, m_iScrollPosY));
    selectCurrent();
}

// A column of -1 comes through the casts unchanged and is resolved in CompareItems.
void CKinderListCtrl::sortItems(int column) { SortItems(&CKinderListCtrl::CompareItems, static_cast<DWORD_PTR>(column)); }

void CKinderListCtrl::Columnclick(NMHDR* pNMHDR, LRESULT* pResult) {
    const int column = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    // Compared before m_iLastSort is overwritten. A second click on the same column reverses the
    // direction; another column keeps the direction in force, so after a reversal on column 2 a
    // click on column 4 also sorts in reverse.
    if (column == m_iLastSort) m_iSortierung = -m_iSortierung;
    m_iLastSort = column;
    sortItems(column);
    *pResult = 0;
}

// Orders rows by the objects' present values and not by the cell texts. It ignores the hierarchy,
// so children do not stay below their group after a sort. An object that cannot be opened compares
// as equal.
int CALLBACK CKinderListCtrl::CompareItems(LPARAM data1, LPARAM data2, LPARAM argument) {
    const int column = argument == -1 ? m_iLastSort : static_cast<int>(argument);
    AcDbObjectPointer<QuorvelSpaceBase> first(idOf(data1), AcDb::kForRead);
    AcDbObjectPointer<QuorvelSpaceBase> second(idOf(data2), AcDb::kForRead);
    if (first.openStatus() != Acad::eOk || second.openStatus() != Acad::eOk) return 0;
    const auto compareTexts = [](const CString& a, const CString& b) { return a.Compare(b); };
    int result = 0;
    switch (column) {
    // The group column sorts by room-book name too, since its cell holds just "->" for every
    // child.
    case kColGroup:
    case kColRoomBook: result = compareTexts(roomBookName(first.object()), roomBookName(second.object())); break;
    case kColNumber:
        result = compareTexts(first->getCStringMember(QuorvelSpaceBase::kNummer),
                              second->getCStringMember(QuorvelSpaceBase::kNummer));
        break;
    case kColName: result = compareTexts(first->getcStrRaumbezeichnung(), second->getcStrRaumbezeichnung()); break;
    case kColType: result = compareTexts(spaceTypeOf(first.object()), spaceTypeOf(second.object())); break;
    case kColHeight: {
        const auto height = [](QuorvelSpaceBase* o) { return QuorvelSpace::cast(o) ? o->getdRaumhoehe() : 0.0; };
        const double a = height(first.object()), b = height(second.object());
        // Heights closer than the tolerance are equal; otherwise a = 2.5 and b = 3.0 give -1, the
        // smaller first.
        result = std::fabs(a - b) < zub::detail::kTolerance ? 0 : b > a ? -1 : 1;
        break;
    }
    default: result = 0;
    }
    // Reduced to -1, 0 or 1 first, so that the factor m_iSortierung acts on the sign alone.
    return (result < 0 ? -1 : result > 0 ? 1 : 0) * m_iSortierung;
}

void CKinderListCtrl::selectCurrent() { selectFromId(AcDbObjectId()); }

// A result of 1 cancels label editing: the first column is composed text or "->", not a value that
// could be stored.
void CKinderListCtrl::BeginLabelEdit(NMHDR*, LRESULT* pResult) { *pResult = 1; }
void CKinderListCtrl::Endlabeledit(NMHDR*, LRESULT* pResult) { *pResult = 0; }
void CKinderListCtrl::ComboBoxSelChange(const int&, const CString&) {}

void CKinderListCtrl::Itemchanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    if (m_pPage == nullptr) return;
    const int row = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iItem;
    // The list view reports -1 when a change applies to all items, and then there is no single row
    // to read.
    if (row < 0) return;
    m_idAktuell = idOf(static_cast<LPARAM>(GetItemData(row)));
    int isRoom = 0;
    AcDbObjectId roomType;
    if (!m_idAktuell.isNull()) {
        // Opening a space group as QuorvelSpace fails, so isRoom stays 0 and the type null. The
        // room is closed again before the callback runs.
        AcDbObjectPointer<QuorvelSpace> room(m_idAktuell, AcDb::kForRead);
        if (room.openStatus() == Acad::eOk) {
            isRoom = 1;
            roomType = room->getRaumartId();
        }
    }
    if (m_childSelected) m_childSelected(roomType, isRoom);
}

// Returns 1 when an editor is open or was opened, or when the row gives no usable object, and 0
// for cells that are not edited. Number and name can be edited for rooms and groups, type and
// height for rooms alone.
int CKinderListCtrl::DoTheClick(const int&) {
    if (m_EditInList.m_bAktiv) return 1;
    AcDbObjectId id;
    if (m_iAktZeile < 0 || !getIdFromItem(id, m_iAktZeile) || id.isNull()) return 1;
    m_idAktuell = id;
    selectCurrent();
    bool isRoom = false;
    {
        AcDbObjectPointer<QuorvelSpaceBase> object(id, AcDb::kForRead);
        if (!ZUB_CHECK_AS(kSource, object.openStatus() == Acad::eOk)) return 1;
        isRoom = QuorvelSpace::cast(object.object()) != nullptr;
    }
    CString text = GetItemText(m_iAktZeile, m_iAktSpalte);
    switch (m_iAktSpalte) {
    case kColNumber: EditString(text); return 1;
    case kColName: SelectFromComboBox(text); return 1;
    case kColType:
        if (!isRoom) return 0;
        SelectFromComboBox(text);
        return 1;
    case kColHeight:
        if (!isRoom) return 0;
        EditString(text);
        return 1;
    default: return 0;
    }
}

// Relies on DoTheClick having set m_idAktuell and on the active column. A room's name is chosen
// from room designations, a group's from hierarchy designations; for a column without choices the
// list stays empty.
int CKinderListCtrl::FillComboBox(CComboBox& combo) {
    if (m_idAktuell.isNull()) return 0;
    bool isRoom = false;
    {
        AcDbObjectPointer<QuorvelSpaceBase> object(m_idAktuell, AcDb::kForRead);
        if (!ZUB_CHECK_AS(kSource, object.openStatus() == Acad::eOk)) return 0;
        isRoom = QuorvelSpace::cast(object.object()) != nullptr;
    }
    combo.ResetContent();
    if (m_iAktSpalte == kColName) {
        if (isRoom) ArchCRaumbezeichnung::fillListBox(&combo, 1, nullptr);
        else ArchCHierarchiebezeichnung::fillListBox(&combo, 1, nullptr);
    } else if (m_iAktSpalte == kColType && isRoom) {
        fillSpaceStyles(combo);
    }
    return combo.GetCount();
}

void CKinderListCtrl::SelectStringInComboBox(const CString& text) {
    if (m_pComboInList == nullptr) return;
    for (int i = 0; i < m_pComboInList->GetCount(); ++i) {
        CString entry;
        m_pComboInList->GetLBText(i, entry);
        const int comma = entry.Find(L',');
        if ((comma < 0 ? entry : entry.Left(comma)).Compare(text) != 0) continue;
        // SelectString matches by prefix, so it gets the whole entry: for the text "Lab" the loop
        // finds "Lab, 2", while a search for "Lab" alone could stop at "Laboratory".
        m_pComboInList->SelectString(-1, entry);
        return;
    }
}

void CKinderListCtrl::pageChanged() {
    if (m_pPage == nullptr) return;
    m_pPage->SetModified(TRUE);
    m_pPage->CancelToClose();
}

// Returns 0 if the row has no object or the object cannot be opened or made writable. Otherwise
// returns 1, even when the column or a missing choice left the object unchanged; the cell and page
// change just when applied stays true.
int CKinderListCtrl::ChangeStringByRowCol(int row, int col, CString text) {
    AcDbObjectId id;
    if (row < 0 || !getIdFromItem(id, row)) return 0;
    AcDbObjectPointer<QuorvelSpaceBase> object(id, AcDb::kForRead);
    if (!ZUB_CHECK_AS(kSource, object.openStatus() == Acad::eOk)) return 0;
    ZUB_CUpgradeOpenEntity upgrade(object.object());
    if (!ZUB_CHECK_AS(kSource, upgrade.isWriteEnabled())) return 0;
    QuorvelSpace* room = QuorvelSpace::cast(object.object());
    bool applied = true;
    switch (col) {
    case kColNumber: object->setCStringMember(QuorvelSpaceBase::kNummer, text); break;
    case kColName: object->setcStrRaumbezeichnung(text); break;
    case kColType: {
        // Without a choice in the drop-down list the room keeps its type and the cell its text.
        AcDbObjectId style;
        if (room == nullptr || !getIdFromCombobox(style, -1)) applied = false;
        else room->setRaumartId(style);
        break;
    }
    case kColHeight: {
        if (room == nullptr) {
            applied = false;
            break;
        }
        const double height = ZUB_atof(text);
        room->setdRaumhoehe(height);
        // The cell gets the same format that FillList uses, so a height of 2.75 is shown as
        // "2.750".
        text = formatted(L"%5.3lf", height);
        break;
    }
    default: applied = false;
    }
    // Closed before its layer is locked again and before the page hears of the change.
    object.close();
    if (applied) {
        SetItemText(row, col, text);
        pageChanged();
    }
    return 1;
}

// The pointer can outlast its window, so the window handle is tested as well.
int CKinderListCtrl::isComboOpen() const { return m_pComboInList != nullptr && m_pComboInList->GetSafeHwnd() != nullptr; }
