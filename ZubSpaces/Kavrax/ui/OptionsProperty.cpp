// The options sheet: pages by mode, header text, current space, overview, stamp attributes,
// help, tooltips and the system menu.
#include "OptionsProperty.h"

#include <initializer_list>

#include "AboutDlg.h"
#include "AcDbObject.h"
#include "CBodenbelag_Common.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "CImageList.h"
#include "CMenu.h"
#include "FindRooms.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "RoomDisplay.h"
#include "ZubReg.h"
#include "ZubSpacesApp.h"
#include "afxres_chain.h"
#include "winhelp.h"

namespace {

const COptionsUiState* g_uiState = nullptr;

// Texts of the language library by number.
constexpr UINT kTextAbout = 106;
constexpr UINT kTextCaption = 109;
constexpr UINT kTextStoreAndFinish = 4001;
constexpr UINT kTextFinish = 4002;
constexpr UINT kTextExistingSpaces = 5201;
constexpr UINT kTextNewSpaces = 5202;
constexpr UINT kTextNewSpace = 5203;
constexpr UINT kTextOneExistingGroup = 5204;
constexpr UINT kTextExistingGroups = 5205;
constexpr UINT kTextSpaceDefaults = 5244;
constexpr UINT kTextGroupDefaults = 5245;
constexpr UINT kTextOneNewGroup = 5246;
constexpr UINT kTextOneExistingSpace = 5247;

constexpr int kIconSheet = 137;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
// FindById looks for the room whose partial geometry (AEC space) is the id.
constexpr int kLookupPartialGeometry = 23;
// The FM-page request of the run-time object that opens the sheet on its FM-Data page.
constexpr int kFmPageRequested = 1;

CString message(UINT number) { return CString(KavrinGetMessage(number)); }

const AcDbObjectIdArray& noIds() {
    static const AcDbObjectIdArray empty;
    return empty;
}

int uiMode() { return g_uiState ? g_uiState->getMode() : 0; }
const AcDbObjectIdArray& selectedSpaces() { return g_uiState ? g_uiState->getSelectedSpaces() : noIds(); }
const AcDbObjectIdArray& selectedGroups() { return g_uiState ? g_uiState->getSelectedGroups() : noIds(); }

int foundRooms() {
    const CRoomObArray* rooms = GetAppFromDbx().pRoomObArray;
    return rooms ? static_cast<int>(rooms->GetSize()) : 0;
}

// The attribute indexes that carry affix k (0: in front, the others behind).
bool usesAffix(int index, int k) {
    switch (k) {
    case 0: return index == 9;
    case 1: return index == 6;
    case 2: return index == 5 || index == 14;
    case 3: return index == 10;
    default: return false;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(COptionsProperty, AecRmCPropertySheet)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SYSCOMMAND()
ON_WM_HELPINFO()
ON_COMMAND(ID_HELP, &COptionsProperty::OnHelp)
END_MESSAGE_MAP()

void COptionsProperty::setUiState(const COptionsUiState* state) { g_uiState = state; }
const COptionsUiState* COptionsProperty::getUiState() { return g_uiState; }

COptionsProperty::COptionsProperty(CWnd* pParentWnd) : AecRmCPropertySheet(L"Kavrax", kTextCaption, pParentWnd, 0) {
    m_hIcon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIconSheet));
    m_page1.setSheet(this);
    m_page2.setSheet(this);
    m_pagePartialSpace.setSheet(this);
    m_page4.setSheet(this);
    m_page5.setSheet(this);
    m_page7.setSheet(this);
    m_pageFmExtension.setSheet(this);

    const bool frontEnd = IsFM_Modul() != 0;
    auto add = [&](std::initializer_list<CPropertyPage*> pages) {
        for (CPropertyPage* page : pages)
            if (page != &m_page7 || frontEnd) AddPage(page);  // Database only with the front end
    };
    const int mode = uiMode();
    switch (mode) {
    case 1: case 13: case 14:
        m_bGroupMode = 0;
        add({&m_page1, &m_page2, &m_pagePartialSpace, &m_page4, &m_page7, &m_pageFmExtension});
        break;
    case 9: case 10: case 23: case 24:
        m_bGroupMode = 0;
        add({&m_page1, &m_page2, &m_page4});
        break;
    case 2:
        m_bGroupMode = 1;
        add({&m_page1, &m_page2, &m_page4, &m_page7, &m_pageFmExtension});
        break;
    case 11: case 12:
        m_bGroupMode = 1;
        add({&m_page1, &m_page2, &m_page4});
        break;
    case 15:
        m_bGroupMode = 1;
        add({&m_page1, &m_page2, &m_page4, &m_page5, &m_page7, &m_pageFmExtension});
        break;
    case 16:
        m_bGroupMode = 1;
        add({&m_page1, &m_page2, &m_page4, &m_page5, &m_page7});
        break;
    default: break;  // no page
    }
    m_arrAttributeValues.SetSize(kNumAttributes);
    m_arrAttributeChanged.assign(kNumAttributes, 0);
    m_arrAffixes.SetSize(kNumAffixes);
    m_page1.m_bLadeObjekt = 0;
}

COptionsProperty::~COptionsProperty() { closeOverview(); }

// ---- showing ------------------------------------------------------------------------------

BOOL COptionsProperty::OnInitDialog() {
    const BOOL result = AecRmCPropertySheet::OnInitDialog();
    if (m_iStartPage != 0) SetActivePage(m_iStartPage);
    if (CMenu* system = GetSystemMenu(FALSE)) {
        const CString about = message(kTextAbout);
        if (!about.IsEmpty()) {
            system->AppendMenu(MF_SEPARATOR);
            system->AppendMenu(MF_STRING, kAboutItem, about);
        }
    }
    if (m_hIcon) {
        SetIcon(m_hIcon, TRUE);
        SetIcon(m_hIcon, FALSE);
    }
    CenterWindow();
    if (m_bToolTips && m_ToolTip.Create(this)) {
        m_ToolTip.Activate(TRUE);
        if (CWnd* ok = GetDlgItem(IDOK)) m_ToolTip.AddTool(ok, kTextStoreAndFinish);
        if (CWnd* cancel = GetDlgItem(IDCANCEL)) m_ToolTip.AddTool(cancel, kTextFinish);
    }
    CString product = GetPlavexOtherProduct();
    if (!product.IsEmpty() && product[0] == L'\\') product = product.Mid(1);
    CString title;
    title.Format(L"%s: %s", product.GetString(), message(kTextCaption).GetString());
    SetTitle(title);
    if (GetAppFromDbx().iFmValidationState == kFmPageRequested) SetActivePage(&m_pageFmExtension);
    // The overview went with the window of the last showing: it is shown again while it is on.
    if (m_bOverview && !m_pOverview) {
        m_bOverview = 0;
        showOverview(1);
    }
    return result;
}

BOOL COptionsProperty::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == IDOK || id == IDCANCEL) {
        // A page with an open in-cell drop-down list takes Enter or Escape first.
        if (auto* page = dynamic_cast<ZUB_CSheetKeyHandler*>(GetActivePage()))
            if (page->handleSheetKey(id == IDOK ? kKeyEnter : kKeyEscape) == 0) return TRUE;
    }
    return AecRmCPropertySheet::OnCommand(wParam, lParam);
}

BOOL COptionsProperty::PreTranslateMessage(MSG* pMsg) {
    if (m_bToolTips && m_ToolTip.m_hWnd) m_ToolTip.RelayEvent(pMsg);
    return AecRmCPropertySheet::PreTranslateMessage(pMsg);
}

void COptionsProperty::OnClose() {
    m_iStartPage = GetActiveIndex();
    closeOverview();
    AecRmCPropertySheet::OnClose();
}

// The overview must not outlive the sheet's window: its object is released here, while the
// overview stays on for the next showing.
void COptionsProperty::OnDestroy() {
    closeOverview();
    AecRmCPropertySheet::OnDestroy();
}

void COptionsProperty::OnSysCommand(UINT nID, LPARAM lParam) {
    if (nID == kAboutItem) {
        CAboutDlg about(this);
        about.DoModal();
        return;
    }
    AecRmCPropertySheet::OnSysCommand(nID, lParam);
}

void COptionsPage::endSheet(int code) {
    if (m_pSheet == nullptr) return;
    m_pSheet->m_iStartPage = m_pSheet->GetActiveIndex();
    m_pSheet->EndDialog(code);
}

// ---- help ---------------------------------------------------------------------------------

void COptionsProperty::setHelpContext(int id) {
    m_dwHelpContext = m_bGroupMode && id == kHelpContextSpaceDescription ? kHelpContextGroupDescription : id;
}

void COptionsProperty::callHelp() {
    WinHelp(m_hWnd, AecRmHelpFile(L"Kavrax").GetString(), HELP_CONTEXT, static_cast<ULONG_PTR>(m_dwHelpContext));
}

BOOL COptionsProperty::OnHelpInfo(HELPINFO* pHelpInfo) {
    callHelp();
    if (pHelpInfo) pHelpInfo->dwContextId = static_cast<DWORD_PTR>(m_dwHelpContext);
    return TRUE;
}

void COptionsProperty::OnHelp() { callHelp(); }

// ---- the current space and the overview ---------------------------------------------------

void COptionsProperty::selectSpace(const AcDbObjectId& id) {
    AcDbObjectId room;
    QuorvelSpace::FindById(id, room, kLookupPartialGeometry, nullptr);
    if (room.isNull()) {
        ZubInternalError(0, __FILE__, __LINE__);
        return;
    }
    const AcDbObjectIdArray& spaces = selectedSpaces();
    int index = -1;
    for (int i = 0; i < spaces.length() && index < 0; ++i)
        if (spaces[i] == room) index = i;
    if (index < 0) {
        ZubInternalError(0, __FILE__, __LINE__);
        return;
    }
    const int loading = m_page1.m_bLadeObjekt;
    m_page1.m_bLadeObjekt = 1;
    m_page1.applyToSpace(m_iCurrentSpace);
    m_page2.applyToSpace(m_iCurrentSpace);
    m_iCurrentSpace = index;
    m_page1.loadSpace(index);
    m_page2.loadSpace(index);
    m_page1.refreshIfActive();
    m_page2.refreshIfActive();
    m_pagePartialSpace.setCurrentRoomByIndex(index);
    m_pagePartialSpace.showCurrentRoom();
    m_page1.m_bLadeObjekt = loading;
    updateOverview();
}

void COptionsProperty::nextSpace() {
    const int n = selectedSpaces().length();
    m_iCurrentSpace = m_iCurrentSpace + 1 < n ? m_iCurrentSpace + 1 : 0;
    updateOverview();
}

void COptionsProperty::previousSpace() {
    const int n = selectedSpaces().length();
    m_iCurrentSpace = m_iCurrentSpace > 0 ? m_iCurrentSpace - 1 : (n > 0 ? n - 1 : 0);
    updateOverview();
}

void COptionsProperty::showOverview(const int& bShow) {
    if (bShow == m_bOverview) return;
    m_bOverview = bShow;
    if (!bShow) {
        closeOverview();
        return;
    }
    const AcDbObjectIdArray& spaces = selectedSpaces();
    AcDbObjectIdArray all, highlighted;
    for (int i = 0; i < spaces.length(); ++i) {
        const AcDbObjectIdArray ids = QuorvelSpaceBase::getIdArrayPartialGeometryFrom(spaces[i]);
        all.append(ids);
        if (i == m_iCurrentSpace) highlighted = ids;
    }
    closeOverview();
    m_pOverview = new RoomDisplay(this);
    m_pOverview->setRooms(all, highlighted);
    if (m_pOverview->Create(RoomDisplay::IDD, this)) {
        m_pOverview->restorePlacement();
        m_pOverview->ShowWindow(SW_SHOW);
        updateOverview();
    }
}

void COptionsProperty::updateOverview() {
    const AcDbObjectIdArray& spaces = selectedSpaces();
    if (!m_pOverview || m_iCurrentSpace < 0 || m_iCurrentSpace >= spaces.length()) return;
    m_pOverview->setHighlighted(QuorvelSpaceBase::getIdArrayPartialGeometryFrom(spaces[m_iCurrentSpace]));
}

void COptionsProperty::closeOverview() {
    if (!m_pOverview) return;
    if (m_pOverview->m_hWnd) m_pOverview->DestroyWindow();
    delete m_pOverview;
    m_pOverview = nullptr;
}

// ---- header text --------------------------------------------------------------------------

CString COptionsProperty::countText(int n, UINT many, UINT one, UINT none) {
    if (n >= 2) {
        CString text;
        text.Format(L"%d", n);
        return text + message(many);
    }
    return n == 1 ? message(one) : message(none);
}

CString COptionsProperty::getModeText() {
    // "1" and " new space": the single new space is counted like the many.
    auto newSpaces = [](int n) { return n == 1 ? CString(L"1") + message(kTextNewSpace) : countText(n, kTextNewSpaces, 0, kTextSpaceDefaults); };
    switch (uiMode()) {
    case 1: m_cStrModeText = message(kTextSpaceDefaults); break;
    case 2: m_cStrModeText = message(kTextGroupDefaults); break;
    case 9: case 10: m_cStrModeText = newSpaces(foundRooms()); break;
    case 23: m_cStrModeText = newSpaces(g_uiState ? g_uiState->getNumNewAecSpaces() : 0); break;
    case 24: m_cStrModeText = newSpaces(g_uiState ? g_uiState->getNumNewGeometries() : 0); break;
    case 11: m_cStrModeText = message(kTextOneNewGroup); break;
    case 13: m_cStrModeText = message(kTextOneExistingSpace); break;
    case 14:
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

void COptionsProperty::setAttributeValue(const int& index, const CString& text) {
    if (index < 0 || index >= kNumAttributes) {
        ZubInternalError(0, __FILE__, __LINE__);
        return;
    }
    if (m_arrAttributeValues[index] == text) return;
    m_arrAttributeValues[index] = text;
    m_arrAttributeChanged[static_cast<std::size_t>(index)] = 1;
}

int COptionsProperty::getAttribute(const int& index, CString& name, CString& value) {
    CStringArray names;
    if (!QuorvelSpacePrefs::getCStringArrayMember(QuorvelSpacePrefs::kAttributeTags, names, nullptr) || index < 0 ||
        index >= names.GetSize() || index >= m_arrAttributeValues.GetSize()) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    name = names[index];
    value = m_arrAttributeValues[index];
    if (usesAffix(index, 0)) value = m_arrAffixes[0] + value;
    for (int k = 1; k < kNumAffixes; ++k)
        if (usesAffix(index, k)) value += m_arrAffixes[k];
    return 1;
}

int COptionsProperty::isAttributeChanged(const int& index) {
    return index >= 0 && index < kNumAttributes ? m_arrAttributeChanged[static_cast<std::size_t>(index)] : 0;
}

void COptionsProperty::clearAttributeChanges() { m_arrAttributeChanged.assign(kNumAttributes, 0); }

void COptionsProperty::setAffix(const int& k, const CString& text) {
    if (k < 0 || k >= kNumAffixes) {
        ZubInternalError(0, __FILE__, __LINE__);
        return;
    }
    m_arrAffixes[k] = text;
    for (int i = 0; i < kNumAttributes; ++i)
        if (usesAffix(i, k)) m_arrAttributeChanged[static_cast<std::size_t>(i)] = 1;
}

void COptionsProperty::setAttributeFromDesignation(const AcDbObjectId& id) {
    if (id.isNull()) return;
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk || !object) return;
    if (auto* room = ArchCRaumbezeichnung::cast(object)) setAttributeValue(3, room->getcStrUnicName());
    else if (auto* covering = ArchCBodenbelag::cast(object)) setAttributeValue(4, covering->getcStrUnicName());
    else if (auto* hierarchy = ArchCHierarchiebezeichnung::cast(object)) setAttributeValue(3, hierarchy->getcStrUnicName());
    object->close();
}
