// The options sheet: pages by mode, the current space of the pages, help, tooltips and the
// system menu.
#include "OptionsProperty.h"

#include <initializer_list>

#include "AboutDlg.h"
#include "CImageList.h"
#include "CMenu.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "ZubReg.h"
#include "ZubSpacesApp.h"
#include "afxres_chain.h"
#include "winhelp.h"
#include "detail/ZubCheck.h"

namespace {

// Texts of the language library by number.
constexpr UINT kTextAbout = 106;
constexpr UINT kTextCaption = 109;
constexpr UINT kTextStoreAndFinish = 4001;
constexpr UINT kTextFinish = 4002;

constexpr int kIconSheet = 137;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
// FindById looks for the room whose partial geometry (AEC space) is the id.
constexpr int kLookupPartialGeometry = 23;
// The FM-page request of the run-time object that opens the sheet on its FM-Data page.
constexpr int kFmPageRequested = 1;

CString message(UINT number) { return CString(KavrinGetMessage(number)); }

// Without a state the mode is 0, for which the constructor adds no page.
int uiMode() {
    const COptionsUiState* state = COptionsSheet::getUiState();
    return state ? state->getMode() : 0;
}

// The static empty array lets a reference be returned even when no state has been set.
const AcDbObjectIdArray& selectedSpaces() {
    static const AcDbObjectIdArray empty;
    const COptionsUiState* state = COptionsSheet::getUiState();
    return state ? state->getSelectedSpaces() : empty;
}

}  // namespace

BEGIN_MESSAGE_MAP(COptionsProperty, COptionsSheet)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SYSCOMMAND()
ON_WM_HELPINFO()
ON_COMMAND(ID_HELP, &COptionsProperty::OnHelp)
END_MESSAGE_MAP()

COptionsProperty::COptionsProperty(CWnd* pParentWnd) : COptionsSheet(pParentWnd) {
    // The pointers and callbacks set here refer to this object's own members, so they hold as long
    // as the sheet does. A page without setSheet would make endSheet return without doing
    // anything.
    m_hIcon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIconSheet));
    m_pDescriptionPage = &m_page1;
    m_pPartialSpacePage = &m_pagePartialSpace;
    m_pAssignmentsPage = &m_page5;
    m_pFmExtensionPage = &m_pageFmExtension;
    // A click in the overview comes back here with the id of a partial geometry, not of a space,
    // and selectSpace does the translation.
    m_onRoomPicked = [this](const AcDbObjectId& id) { selectSpace(id); };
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
    // The mode fixes both the pages and their order, and m_iStartPage counts in that order. Mode
    // 15 with the front end gives six pages; without it m_page7 drops out and m_pageFmExtension
    // moves from index 5 to 4.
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
    m_page1.m_bLadeObjekt = 0;
}

// Runs while the pages still exist. The base destructor calls closeOverview again, which then
// finds a null pointer and returns.
COptionsProperty::~COptionsProperty() { closeOverview(); }

// ---- showing ------------------------------------------------------------------------------

BOOL COptionsProperty::OnInitDialog() {
    // The base call comes first because the menu, icons, tooltips and title below need the sheet's
    // window.
    const BOOL result = COptionsSheet::OnInitDialog();
    // The index was left by endSheet or OnClose at the end of the last showing.
    if (m_iStartPage != 0) SetActivePage(m_iStartPage);
    if (CMenu* system = GetSystemMenu(FALSE)) {
        const CString about = message(kTextAbout);
        // An empty text adds neither item nor separator. The menu is the window's own copy, so
        // items do not pile up from one showing to the next.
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
    // The tooltip control is created for each showing, as it belongs to the sheet's window. The
    // numbers given to AddTool are string ids, not texts.
    if (m_bToolTips && m_ToolTip.Create(this)) {
        m_ToolTip.Activate(TRUE);
        if (CWnd* ok = GetDlgItem(IDOK)) m_ToolTip.AddTool(ok, kTextStoreAndFinish);
        if (CWnd* cancel = GetDlgItem(IDCANCEL)) m_ToolTip.AddTool(cancel, kTextFinish);
    }
    CString product = GetPlavexOtherProduct();
    // One leading backslash is dropped: "\Name" gives a title that starts with "Name: ".
    if (!product.IsEmpty() && product[0] == L'\\') product = product.Mid(1);
    CString title;
    title.Format(L"%s: %s", product.GetString(), message(kTextCaption).GetString());
    SetTitle(title);
    // Comes after the remembered start page and so takes precedence over it.
    if (GetAppFromDbx().iFmValidationState == kFmPageRequested) SetActivePage(&m_pageFmExtension);
    // The overview went with the window of the last showing: it is shown again while it is on.
    if (m_bOverview && !m_pOverview) {
        // showOverview returns at once when the flag already has the wanted value, so it is reset
        // first to get the window built again.
        m_bOverview = 0;
        showOverview(1);
    }
    return result;
}

BOOL COptionsProperty::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // A page that returns 0 has used the key itself, and TRUE then keeps the sheet open. Other
    // results, and pages without the handler interface, fall through to the base.
    if (id == IDOK || id == IDCANCEL) {
        // A page with an open in-cell drop-down list takes Enter or Escape first.
        if (auto* page = dynamic_cast<ZUB_CSheetKeyHandler*>(GetActivePage()))
            if (page->handleSheetKey(id == IDOK ? kKeyEnter : kKeyEscape) == 0) return TRUE;
    }
    return COptionsSheet::OnCommand(wParam, lParam);
}

BOOL COptionsProperty::PreTranslateMessage(MSG* pMsg) {
    // The tooltip control sees mouse messages only when they are relayed to it; the handle test
    // covers messages that arrive before it is created.
    if (m_bToolTips && m_ToolTip.m_hWnd) m_ToolTip.RelayEvent(pMsg);
    return COptionsSheet::PreTranslateMessage(pMsg);
}

void COptionsProperty::OnClose() {
    // Closing the window does not pass through endSheet, so the page index is remembered here as
    // well.
    m_iStartPage = GetActiveIndex();
    closeOverview();
    COptionsSheet::OnClose();
}

// The overview must not outlive the sheet's window: its object is released here, while the
// overview stays on for the next showing.
void COptionsProperty::OnDestroy() {
    // Also reached when a page ends the sheet through endSheet, which leaves the overview alone.
    // After OnClose the pointer is already null and the call does nothing.
    closeOverview();
    COptionsSheet::OnDestroy();
}

void COptionsProperty::OnSysCommand(UINT nID, LPARAM lParam) {
    // The item is the sheet's own and ends here; other system commands go on to the base.
    if (nID == kAboutItem) {
        CAboutDlg about(this);
        about.DoModal();
        return;
    }
    COptionsSheet::OnSysCommand(nID, lParam);
}

// ---- help ---------------------------------------------------------------------------------

void COptionsProperty::callHelp() {
    // Opens the topic last set with setHelpContext, or kHelpContextDefault when none was.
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
    // The lookup leaves its result in room; a null id there means no space was found, and the
    // current space stays as it is.
    AcDbObjectId room;
    QuorvelSpace::FindById(id, room, kLookupPartialGeometry, nullptr);
    if (!ZUB_CHECK(!room.isNull())) return;
    const AcDbObjectIdArray& spaces = selectedSpaces();
    // The position in the selection is what the pages and m_iCurrentSpace work with. A space that
    // exists but is not selected leaves -1 and changes nothing.
    int index = -1;
    for (int i = 0; i < spaces.length() && index < 0; ++i)
        if (spaces[i] == room) index = i;
    if (!ZUB_CHECK(index >= 0)) return;
    // The former value is put back at the end instead of 0, so a caller that had already raised
    // the flag finds it still raised.
    const int loading = m_page1.m_bLadeObjekt;
    m_page1.m_bLadeObjekt = 1;
    // The pages are applied to the old space before the index moves, or their entries would go to
    // the wrong one. With space 0 current and a click on space 2, applyToSpace(0) runs first and
    // loadSpace(2) follows.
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
    // Must follow the change of m_iCurrentSpace, which decides what is highlighted.
    updateOverview();
}
