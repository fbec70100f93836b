// The options sheet as its pages see it: current space, overview, header text, help context and
// stamp attributes.
#include "OptionsSheet.h"

#include "AcDbObject.h"
#include "CBodenbelag_Common.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "FindRooms.h"
#include "PDB_Error.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpacePrefs.h"
#include "ZubSpacesApp.h"
#include "detail/ZubCheck.h"

namespace {

// One state serves all sheets. It is not owned and must stay alive while it is set here; the
// readers below accept null.
const COptionsUiState* g_uiState = nullptr;

// Texts of the language library by number.
constexpr UINT kTextCaption = 109;
constexpr UINT kTextExistingSpaces = 5201;
constexpr UINT kTextNewSpaces = 5202;
constexpr UINT kTextNewSpace = 5203;
constexpr UINT kTextOneExistingGroup = 5204;
constexpr UINT kTextExistingGroups = 5205;
constexpr UINT kTextSpaceDefaults = 5244;
constexpr UINT kTextGroupDefaults = 5245;
constexpr UINT kTextOneNewGroup = 5246;
constexpr UINT kTextOneExistingSpace = 5247;

CString message(UINT number) { return CString(KavrinGetMessage(number)); }

const AcDbObjectIdArray& noIds() {
    static const AcDbObjectIdArray empty;
    return empty;
}

int uiMode() { return g_uiState ? g_uiState->getMode() : 0; }
const AcDbObjectIdArray& selectedSpaces() { return g_uiState ? g_uiState->getSelectedSpaces() : noIds(); }
const AcDbObjectIdArray& selectedGroups() { return g_uiState ? g_uiState->getSelectedGroups() : noIds(); }

// A missing array counts as no rooms, which getModeText turns into the text for space defaults.
int foundRooms() {
    const CRoomObArray* rooms = GetAppFromDbx().pRoomObArray;
    return rooms ? static_cast<int>(rooms->GetSize()) : 0;
}

// The attribute indexes that carry affix k (0: in front, the others behind).
bool usesAffix(int index, int k) {
    // Index 9 takes affix 0, index 6 affix 1, indexes 5 and 14 affix 2, and index 10 affix 3. No
    // index takes two, so getAttribute adds at most one affix to a text.
    switch (k) {
    case 0: return index == 9;
    case 1: return index == 6;
    case 2: return index == 5 || index == 14;
    case 3: return index == 10;
    default: return false;
    }
}

}  // namespace

// The state is read again at each use, so the new pointer also reaches sheets that already exist.
void COptionsSheet::setUiState(const COptionsUiState* state) { g_uiState = state; }
const COptionsUiState* COptionsSheet::getUiState() { return g_uiState; }

COptionsSheet::COptionsSheet(CWnd* pParentWnd) : AecRmCPropertySheet(L"Kavrax", kTextCaption, pParentWnd, 0) {
    // The tables get their full size once, so each index that passes the range checks below has an
    // entry. Nothing counts as changed at first.
    m_arrAttributeValues.SetSize(kNumAttributes);
    m_arrAttributeChanged.assign(kNumAttributes, 0);
    m_arrAffixes.SetSize(kNumAffixes);
}

// Covers an overview that is still there when the sheet object goes; if a derived destructor has
// closed it, nothing happens.
COptionsSheet::~COptionsSheet() { closeOverview(); }

// ---- help ---------------------------------------------------------------------------------

void COptionsSheet::setHelpContext(int id) {
    // The group mode is looked at only during this call. A later setbGroupMode does not convert a
    // context that has already been stored.
    m_dwHelpContext = m_bGroupMode && id == kHelpContextSpaceDescription ? kHelpContextGroupDescription : id;
}

// ---- the current space and the overview ---------------------------------------------------

void COptionsSheet::nextSpace() {
    const int n = selectedSpaces().length();
    // With three spaces, index 2 goes on to 0. An empty selection also gives 0. Only the index and
    // the highlight move; loading the pages for the new space is left to the caller.
    m_iCurrentSpace = m_iCurrentSpace + 1 < n ? m_iCurrentSpace + 1 : 0;
    updateOverview();
}

void COptionsSheet::previousSpace() {
    const int n = selectedSpaces().length();
    // With three spaces, index 0 goes back to 2; with none selected it stays 0 instead of becoming
    // -1.
    m_iCurrentSpace = m_iCurrentSpace > 0 ? m_iCurrentSpace - 1 : (n > 0 ? n - 1 : 0);
    updateOverview();
}

void COptionsSheet::showOverview(const int& bShow) {
    // The flag says that the overview is wanted, not that its window exists. To rebuild a lost
    // window a caller has to reset the flag first, as the derived sheet does on opening.
    if (bShow == m_bOverview) return;
    m_bOverview = bShow;
    if (!bShow) {
        closeOverview();
        return;
    }
    const AcDbObjectIdArray& spaces = selectedSpaces();
    // The overview works with the ids of partial geometries. Those of all selected spaces are
    // collected, and those of the current one are kept apart for the highlight.
    AcDbObjectIdArray all, highlighted;
    for (int i = 0; i < spaces.length(); ++i) {
        const AcDbObjectIdArray ids = QuorvelSpaceBase::getIdArrayPartialGeometryFrom(spaces[i]);
        all.append(ids);
        if (i == m_iCurrentSpace) highlighted = ids;
    }
    // Releases an object that may be left from before, so the new one does not replace it
    // unreleased.
    closeOverview();
    m_pOverview = new RoomDisplay(this);
    m_pOverview->setRooms(all, highlighted);
    // If the window cannot be created the object stays in m_pOverview, and closeOverview deletes
    // it later.
    if (m_pOverview->Create(RoomDisplay::IDD, this)) {
        m_pOverview->restorePlacement();
        m_pOverview->ShowWindow(SW_SHOW);
        updateOverview();
    }
}

void COptionsSheet::updateOverview() {
    const AcDbObjectIdArray& spaces = selectedSpaces();
    // The range test also covers an empty selection, where index 0 names no space.
    if (!m_pOverview || m_iCurrentSpace < 0 || m_iCurrentSpace >= spaces.length()) return;
    m_pOverview->setHighlighted(QuorvelSpaceBase::getIdArrayPartialGeometryFrom(spaces[m_iCurrentSpace]));
}

// Releases window and object but leaves m_bOverview as it is, which lets the next showing bring
// the overview back. Setting the pointer to null makes repeated calls harmless.
void COptionsSheet::closeOverview() {
    if (!m_pOverview) return;
    // The window may already have gone with the sheet, and then only the object is left to delete.
    if (m_pOverview->m_hWnd) m_pOverview->DestroyWindow();
    delete m_pOverview;
    m_pOverview = nullptr;
}

// ---- header text --------------------------------------------------------------------------

CString COptionsSheet::countText(int n, UINT many, UINT one, UINT none) {
    // No space is put between number and text, so the texts have to bring their own: 3 gives "3"
    // followed directly by the text for many. For 1 the text stands alone without a number, and 0
    // or less gives the text for none.
    if (n >= 2) {
        CString text;
        text.Format(L"%d", n);
        return text + message(many);
    }
    return n == 1 ? message(one) : message(none);
}

CString COptionsSheet::getModeText() {
    // "1" and " new space": the single new space is counted like the many.
    auto newSpaces = [](int n) { return n == 1 ? CString(L"1") + message(kTextNewSpace) : countText(n, kTextNewSpaces, 0, kTextSpaceDefaults); };
    // Built anew on each call because the counts and the overview flag can change while the sheet
    // is open. A mode not listed gives an empty text.
    switch (uiMode()) {
    case 1: m_cStrModeText = message(kTextSpaceDefaults); break;
    case 2: m_cStrModeText = message(kTextGroupDefaults); break;
    // These modes count the rooms in the application's array, while 23 and 24 take their numbers
    // from the state.
    case 9: case 10: m_cStrModeText = newSpaces(foundRooms()); break;
    case 23: m_cStrModeText = newSpaces(g_uiState ? g_uiState->getNumNewAecSpaces() : 0); break;
    case 24: m_cStrModeText = newSpaces(g_uiState ? g_uiState->getNumNewGeometries() : 0); break;
    case 11: m_cStrModeText = message(kTextOneNewGroup); break;
    case 13: m_cStrModeText = message(kTextOneExistingSpace); break;
    case 14:
        // With the overview on, the header speaks of one existing space even if several are
        // selected; otherwise the size of the selection decides.
        m_cStrModeText = m_bOverview ? message(kTextOneExistingSpace)
                                     : countText(selectedSpaces().length(), kTextExistingSpaces, kTextOneExistingSpace, kTextSpaceDefaults);
        break;
    case 15: m_cStrModeText = message(kTextOneExistingGroup); break;
    case 16:
        m_cStrModeText = countText(selectedGroups().length(), kTextExistingGroups, kTextOneExistingGroup, kTextGroupDefaults);
        break;
    default: m_cStrModeText = L""; break;
    }
    return m_cStrModeText;
}

// ---- stamp attributes ---------------------------------------------------------------------

void COptionsSheet::setAttributeValue(const int& index, const CString& text) {
    if (!ZUB_CHECK(index >= 0 && index < kNumAttributes)) return;
    // Storing an equal text does not mark the attribute as changed. Once set, the mark stays until
    // clearAttributeChanges, even if the old text is stored again.
    if (m_arrAttributeValues[index] == text) return;
    m_arrAttributeValues[index] = text;
    m_arrAttributeChanged[static_cast<std::size_t>(index)] = 1;
}

int COptionsSheet::getAttribute(const int& index, CString& name, CString& value) {
    CStringArray names;
    // Both tables have to cover the index: the tag comes from the preferences, the text from the
    // sheet. On failure name and value are left untouched.
    if (!QuorvelSpacePrefs::getCStringArrayMember(QuorvelSpacePrefs::kAttributeTags, names, nullptr) || index < 0 ||
        index >= names.GetSize() || index >= m_arrAttributeValues.GetSize()) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    name = names[index];
    value = m_arrAttributeValues[index];
    // The affix goes only into the returned text; the stored one stays bare, so repeated calls do
    // not add it twice. Index 9 gets it in front, index 14 behind.
    if (usesAffix(index, 0)) value = m_arrAffixes[0] + value;
    for (int k = 1; k < kNumAffixes; ++k)
        if (usesAffix(index, k)) value += m_arrAffixes[k];
    return 1;
}

int COptionsSheet::isAttributeChanged(const int& index) {
    // An index out of range counts as unchanged and, unlike in the setters, is not reported.
    return index >= 0 && index < kNumAttributes ? m_arrAttributeChanged[static_cast<std::size_t>(index)] : 0;
}

void COptionsSheet::clearAttributeChanges() { m_arrAttributeChanged.assign(kNumAttributes, 0); }

void COptionsSheet::setAffix(const int& k, const CString& text) {
    if (!ZUB_CHECK(k >= 0 && k < kNumAffixes)) return;
    // Attributes using the affix are marked even when its text is the same as before, because
    // their full text is put together from it. Affix 2 marks attributes 5 and 14.
    m_arrAffixes[k] = text;
    for (int i = 0; i < kNumAttributes; ++i)
        if (usesAffix(i, k)) m_arrAttributeChanged[static_cast<std::size_t>(i)] = 1;
}

void COptionsSheet::setAttributeFromDesignation(const AcDbObjectId& id) {
    if (id.isNull()) return;
    AcDbObject* object = nullptr;
    // An object opened this way must be closed by hand, so there is no return between here and the
    // close at the end.
    if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk || !object) return;
    // Each cast gives null for an object of another class, and an object of none of the three
    // leaves the table as it is. Rooms and hierarchies share attribute 3, so the later of the two
    // replaces the earlier. The name is read while the object is still open.
    if (auto* room = ArchCRaumbezeichnung::cast(object)) setAttributeValue(3, room->getcStrUnicName());
    else if (auto* covering = ArchCBodenbelag::cast(object)) setAttributeValue(4, covering->getcStrUnicName());
    else if (auto* hierarchy = ArchCHierarchiebezeichnung::cast(object)) setAttributeValue(3, hierarchy->getcStrUnicName());
    object->close();
}
