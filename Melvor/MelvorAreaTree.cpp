// The area tree window: its creation with controls, items and stored modes, its layout, check
// boxes, context menu and keep-focus answer, its destruction, and the registry of the windows
// of every document.
#include "MelvorAreaTree.h"

#include <cwchar>

#include "AcApDocManager.h"
#include "AecRmDialogs.h"
#include "CMenu.h"
#include "MelvorTexts.h"
#include "QuorvelSpacePrefs.h"
#include "ZubDocGuards.h"
#include "afxmsgbox.h"
#include "messages.h"
#include "rxmfcapi.h"
#include "wingdi.h"
#include "winkeys.h"

namespace {

// The row height of the check boxes; computed from the tree's font at the first layout.
int g_rowHeight = 24;

// The language library's module, from which menus and icons are loaded.
HINSTANCE languageModule() { return AecRmFindResourceModule(getAppName()); }

// The codes of the display commands and the texts of their local names.
enum DisplayCommand { kCmdGroups = 18010, kCmdAreaHatch, kCmdBorderVis, kCmdAnnotation, kCmdDispMode };

// The code less 18000 is the number of the command's text: 18010 reads text 10, 18014 reads text
// 14. The string is queued, so the command runs after the calling handler has returned and reads
// the boxes as they stand then. Without a document or a text nothing is sent.
void sendDisplayCommand(DisplayCommand code) {
    AcApDocument* document = acDocManager->curDocument();
    const CString name = melvorText(static_cast<unsigned int>(code - 18000));
    if (document == nullptr || name.IsEmpty()) return;
    acDocManager->sendStringToExecute(document, name + L"\n", true, false, true);
}

// The image list numbers its images in this order, so icon 400 becomes image 0 and icon 410 image
// 4. Reordering the list changes which picture an image index shows.
constexpr unsigned int kItemIcons[] = {400, 401, 402, 403, 410, 411, 412, 413,
                                       420, 421, 422, 423, 430, 431, 432, 433};

AcDbDatabase* currentDatabase() {
    AcApDocument* document = acDocManager->curDocument();
    return document != nullptr ? document->database() : nullptr;
}

}  // namespace

// ---- registry ------------------------------------------------------------------------------

std::vector<ArchAreaTreeRecord>& areaTreeRegistry() {
    // Built on the first call and shared by all documents. Adding or erasing a record can move the
    // others, so pointers and references to records must not be held across such a change.
    static std::vector<ArchAreaTreeRecord> records;
    return records;
}

// A null name is looked up as an empty one. The result points into the registry's vector and holds
// until a record is added or erased.
ArchAreaTreeRecord* findAreaTreeRecord(const ACHAR* fileName) {
    for (ArchAreaTreeRecord& record : areaTreeRegistry())
        if (::wcscasecmp(record.fileName.GetString(), fileName != nullptr ? fileName : L"") == 0) return &record;
    return nullptr;
}

CDocWindow* currentAreaTree() {
    AcApDocument* document = acDocManager->curDocument();
    const ArchAreaTreeRecord* record = document != nullptr ? findAreaTreeRecord(document->fileName()) : nullptr;
    if (record == nullptr || record->windows.empty()) return nullptr;
    // The list holds plain CWnd pointers, so the cast yields null for a window of another class.
    return dynamic_cast<CDocWindow*>(record->windows.front());
}

// Returned by reference so that the click handlers can set it and release can clear it.
CDocWindow*& commandingTreeWindow() {
    static CDocWindow* window = nullptr;
    return window;
}

// The window lives on the heap. If Create fails it is deleted here; once Create has succeeded it
// deletes itself in PostNcDestroy, so nobody else may delete it.
void openAreaTree(AcDbObjectId rootZoneId) {
    CString title = melvorText(15);
    if (title.IsEmpty()) title = melvorText(60);
    auto* window = new CDocWindow(rootZoneId);
    CMDIFrameWnd* frame = acedGetAcadFrame();
    frame->EnableDocking(CBRS_ALIGN_ANY);
    if (!window->Create(frame, title)) {
        delete window;
        return;
    }
    frame->RecalcLayout();
    window->RestoreControlBar(AFX_IDW_DOCKBAR_LEFT);
}

void closeAreaTree() {
    AcApDocument* document = acDocManager->curDocument();
    const ArchAreaTreeRecord* record = document != nullptr ? findAreaTreeRecord(document->fileName()) : nullptr;
    if (record == nullptr) return;
    // The loop runs over a copy: DestroyWindow leads to release, which takes the window out of the
    // record's list and erases the record with its last window. After the first pass the record
    // pointer may be dangling.
    for (CWnd* window : std::vector<CWnd*>(record->windows))
        if (window != nullptr && window->GetSafeHwnd() != nullptr) window->DestroyWindow();
}

void destroyAllAreaTrees() {
    // The whole registry is copied because each destroyed window changes it through release. The
    // final clear drops records that are left, such as those whose windows had no handle any more.
    for (const ArchAreaTreeRecord& record : std::vector<ArchAreaTreeRecord>(areaTreeRegistry()))
        for (CWnd* window : record.windows)
            if (window != nullptr && window->GetSafeHwnd() != nullptr) window->DestroyWindow();
    areaTreeRegistry().clear();
}

// The id is reset first, so on false the caller gets a null id and not its old value.
bool getSelectedTreeObject(AcDbObjectId& zoneId) {
    zoneId = AcDbObjectId();
    CDocWindow* window = currentAreaTree();
    const int node = window != nullptr ? window->selectedNode() : -1;
    if (node < 0) return false;
    zoneId = window->nodes()[static_cast<std::size_t>(node)].zoneId;
    return true;
}

// The result is the node's colour index, not its position in the node list; -1 means no tree
// window or no node for the zone.
int getTreeNodeNumber(const AcDbObjectId& zoneId) {
    const CDocWindow* window = currentAreaTree();
    if (window == nullptr) return -1;
    for (const CAreaTreeNode& node : window->nodes())
        if (node.zoneId == zoneId) return node.colorIndex;
    return -1;
}

// ---- the window ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDocWindow, CAdUiDockControlBar)
ON_WM_DESTROY()
ON_WM_CONTEXTMENU()
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CDocWindow::OnKeepFocus)
ON_BN_CLICKED(kGroupDisplayBox, &CDocWindow::onGroupDisplay)
ON_BN_CLICKED(kAreaHatchBox, &CDocWindow::onAreaHatch)
ON_BN_CLICKED(kFollowSelectionBox, &CDocWindow::onFollowSelection)
ON_BN_CLICKED(kChildrenModeBox, &CDocWindow::onChildrenMode)
ON_NOTIFY(TVN_SELCHANGING, kTreeControl, &CDocWindow::OnSelChanging)
ON_NOTIFY(TVN_SELCHANGED, kTreeControl, &CDocWindow::OnSelChanged)
ON_NOTIFY(NM_RCLICK, kTreeControl, &CDocWindow::OnRightClick)
ON_COMMAND(2001, &CDocWindow::OnMenuChildrenMode)
ON_COMMAND(2002, &CDocWindow::OnMenuCollapse)
ON_COMMAND(2003, &CDocWindow::OnMenuExpand)
ON_COMMAND(40003, &CDocWindow::OnMenuSwitchGroup)
ON_COMMAND(40004, &CDocWindow::OnMenuSwitchChildren)
ON_COMMAND(40006, &CDocWindow::OnMenuLoadState)
ON_COMMAND(40007, &CDocWindow::OnMenuStoreState)
END_MESSAGE_MAP()

CDocWindow::CDocWindow(AcDbObjectId rootZoneId) {
    // The nodes must exist before one can be marked and their overrides prepared. The -1 stands
    // for "no parent", which CreateControlBar reads as an item at the top level.
    buildAreaNodes(m_nodes, rootZoneId, -1);
    markExcludedNode(m_nodes);
    initNodeOverrides();
}

// Covers a window that is deleted without having been created; after a normal destruction release
// has already run and returns at once.
CDocWindow::~CDocWindow() { release(); }

// The base class's Create has the controls and items made by CreateControlBar; the stored modes
// are applied afterwards, when all boxes exist.
BOOL CDocWindow::Create(CWnd* pParentFrame, LPCWSTR title) {
    EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    if (!CAdUiDockControlBar::Create(pParentFrame, title, 0, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT,
                                     RECT{0, 0, 320, 220}))
        return FALSE;
    // Set only now for two reasons: OnSelChanged ignores the selections made while the tree was
    // being filled, and PostNcDestroy leaves a window whose creation failed to openAreaTree, which
    // would otherwise delete it a second time.
    m_created = true;
    // The stored modes, each as its box's click would set it; each handler queues its command.
    AcDbDatabase* db = currentDatabase();
    const struct {
        CButton& box;
        QuorvelSpacePrefs::eIntMember member;
        void (CDocWindow::*handler)();
    } modes[] = {{m_childrenModeBox, QuorvelSpacePrefs::kTreeSwitch5, &CDocWindow::onChildrenMode},
                 {m_groupDisplay, QuorvelSpacePrefs::kTreeSwitch1, &CDocWindow::onGroupDisplay},
                 {m_areaHatch, QuorvelSpacePrefs::kTreeSwitch2, &CDocWindow::onAreaHatch},
                 {m_followSelection, QuorvelSpacePrefs::kTreeSwitch3, &CDocWindow::onFollowSelection}};
    // SetCheck sends no click, so each handler is called by hand. It also writes the value just
    // read back to the preferences. Without a database all boxes start unchecked.
    for (const auto& mode : modes) {
        mode.box.SetCheck(db != nullptr && QuorvelSpacePrefs::getIntMember(mode.member, db) != 0 ? BST_CHECKED
                                                                                               : BST_UNCHECKED);
        (this->*mode.handler)();
    }
    // Repeated here because onChildrenMode returns before setting the flag when there is no
    // document.
    m_childrenMode = isChecked(kChildrenModeBox);
    // Makes up for the selection notice that OnSelChanged skipped during creation; -1 says that no
    // node was selected before.
    selectionChanged(-1, selectedNode());
    syncNodeStates();
    refreshNodeImages();
    return TRUE;
}

// Returning FALSE makes the creation of the bar fail. The tree comes first because the boxes take
// over its font.
BOOL CDocWindow::CreateControlBar(void*) {
    const DWORD boxStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    if (!m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                           TVS_LINESATROOT | TVS_EDITLABELS | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS,
                       RECT{0, 0, 0, 0}, this, kTreeControl))
        return FALSE;
    const struct {
        CButton& box;
        unsigned int caption;
        AreaTreeControl id;
    } boxes[] = {{m_groupDisplay, 53, kGroupDisplayBox},
                 {m_areaHatch, 55, kAreaHatchBox},
                 {m_followSelection, 56, kFollowSelectionBox},
                 {m_childrenModeBox, 57, kChildrenModeBox}};
    const LRESULT font = m_tree.SendMessage(WM_GETFONT, 0, 0);
    for (const auto& b : boxes) {
        if (!b.box.Create(melvorText(b.caption), boxStyle, RECT{0, 0, 0, 0}, this, b.id)) return FALSE;
        b.box.SendMessage(WM_SETFONT, static_cast<WPARAM>(font), 0);
    }
    m_images = std::make_unique<CImageList>();
    m_images->Create(14, 14, ILC_COLOR, 4, 1);
    const HINSTANCE module = languageModule();
    for (unsigned int icon : kItemIcons) m_images->Add(::LoadIconW(module, MAKEINTRESOURCEW(icon)));
    // The tree control uses the list without owning it, so m_images has to live as long as the
    // tree shows images; release frees it.
    m_tree.SetImageList(m_images.get(), TVSIL_NORMAL);

    AcDbDatabase* db = currentDatabase();
    AcDbObjectId remembered = db != nullptr ? QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdTreeTopGroup, db)
                                            : AcDbObjectId();
    // The group remembered for the tree wins; the gross area group stands in when none is stored.
    if (remembered.isNull() && db != nullptr)
        remembered = QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, db);
    HTREEITEM initial = nullptr;
    // A node's parent must come before it in m_nodes, because the parent's item handle is read
    // here. The item data holds the node's position, which nodeOfItem turns back into a node, so
    // m_nodes must not be reordered while the items exist.
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        CAreaTreeNode& node = m_nodes[i];
        HTREEITEM parent = node.parent >= 0 ? m_nodes[static_cast<std::size_t>(node.parent)].item : TVI_ROOT;
        node.item = m_tree.InsertItem(node.name, parent, TVI_LAST);
        m_tree.SetItemData(node.item, i);
        // With several nodes for the same zone the first one is selected. The leaf flag lets
        // onChildrenMode refuse children mode for a start zone without children.
        if (initial == nullptr && node.zoneId == remembered) {
            initial = node.item;
            m_initialIsLeaf = node.childZoneIds.isEmpty();
        }
    }
    if (initial == nullptr && !m_nodes.empty()) {
        initial = m_nodes.front().item;
        m_initialIsLeaf = false;
    }
    // Selecting sends a notice to OnSelChanged, which does nothing yet because m_created is still
    // false.
    if (initial != nullptr) m_tree.SelectItem(initial);
    // Expanded in a second pass, since an item can be expanded only once its children have been
    // inserted.
    for (const CAreaTreeNode& node : m_nodes)
        if (!node.childZoneIds.isEmpty()) m_tree.Expand(node.item, TVE_EXPAND);

    AcApDocument* document = acDocManager->curDocument();
    // Kept from creation on, so that release finds the right record even if another document is
    // current by then.
    m_fileName = document != nullptr ? document->fileName() : L"";
    if (ArchAreaTreeRecord* record = findAreaTreeRecord(m_fileName))
        record->windows.push_back(this);
    else
        areaTreeRegistry().push_back({m_fileName, {this}});
    m_keepFocus = false;
    return TRUE;
}

// Any id without a case of its own, kTreeControl included, yields the children mode box.
CButton& CDocWindow::box(AreaTreeControl id) {
    switch (id) {
        case kGroupDisplayBox: return m_groupDisplay;
        case kAreaHatchBox: return m_areaHatch;
        case kFollowSelectionBox: return m_followSelection;
        default: return m_childrenModeBox;
    }
}

// The cast is needed because box returns a changeable button; the state is only read.
bool CDocWindow::isChecked(AreaTreeControl id) const {
    return const_cast<CDocWindow*>(this)->box(id).GetCheck() == BST_CHECKED;
}

int CDocWindow::nodeOfItem(HTREEITEM item) const {
    if (item == nullptr || m_tree.m_hWnd == nullptr) return -1;
    // The range check matters after release has emptied m_nodes: items that still exist then yield
    // -1 and not a position past the end.
    const auto position = static_cast<std::size_t>(m_tree.GetItemData(item));
    return position < m_nodes.size() ? static_cast<int>(position) : -1;
}

int CDocWindow::selectedNode() const {
    return m_tree.m_hWnd != nullptr ? nodeOfItem(m_tree.GetSelectedItem()) : -1;
}

void CDocWindow::layoutTreeControls(const CRect& bar) {
    if (m_tree.m_hWnd == nullptr) return;
    if (HDC dc = ::GetDC(m_tree.m_hWnd)) {
        // The font must be selected into the device context first, or the metrics would describe
        // the context's default font.
        const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(m_tree.SendMessage(WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        if (::GetTextMetricsW(dc, &metrics)) {
            const int pixels = metrics.tmHeight + metrics.tmExternalLeading;
            const int dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
            // Pixels become twips, 1440 to the inch, and 15 twips make one row unit. At 96 dpi a
            // text height of 13 gives 13 * 1440 / 96 = 195 twips, then 195 / 15 + 2 = 15. If
            // measuring fails, the last height stays in use.
            const int twips = dpi > 0 ? pixels * 1440 / dpi : pixels * 15;
            g_rowHeight = twips / 15 + 2;
        }
        // The old font goes back before the context is released, so that the tree's font is no
        // longer selected in it.
        if (old != nullptr) ::SelectObject(dc, old);
        ::ReleaseDC(m_tree.m_hWnd, dc);
    }
    const int h = g_rowHeight;
    // Leaves a margin of 6 and four rows for the boxes. In a bar 200 high with rows of 15 the tree
    // is 200 - 12 - 60 = 128 high and ends at 134, just where the top box begins (200 - 6 - 60).
    m_tree.MoveWindow(bar.left + 6, bar.top + 6, bar.Width() - 12, bar.Height() - 12 - 4 * h);
    // Rows are counted from the bottom, so row 4 is the topmost. A box without a window takes up
    // no row, and the children mode box gets the row after the last one placed.
    int row = 4;
    auto place = [&](CButton& b, int r) {
        if (b.m_hWnd != nullptr) b.MoveWindow(bar.left + 6, bar.bottom - 6 - r * h, bar.Width() - 12, h);
    };
    for (CButton* b : {&m_groupDisplay, &m_areaHatch, &m_followSelection})
        if (b->m_hWnd != nullptr) place(*b, row--);
    place(m_childrenModeBox, row);
}

void CDocWindow::SizeChanged(CRect* lpRect, BOOL, int) {
    if (lpRect != nullptr) layoutTreeControls(*lpRect);
}

// ---- check boxes ---------------------------------------------------------------------------

void CDocWindow::storeBoxState(AreaTreeControl id, int member) {
    // A click is handled outside any command, so the document has to be locked before its
    // preferences are written.
    ZubLockDocument lock;
    QuorvelSpacePrefs::setIntMember(static_cast<QuorvelSpacePrefs::eIntMember>(member), isChecked(id) ? 1 : 0,
                                    currentDatabase());
}

void CDocWindow::boxClicked(int command, AreaTreeControl id, int member) {
    if (acDocManager->curDocument() == nullptr) return;
    // Set before the command is sent, because the command finds the window to work on through this
    // pointer.
    commandingTreeWindow() = this;
    // Makes OnKeepFocus answer TRUE while the command is pending; the command's code sets it back
    // when it has finished.
    m_keepFocus = true;
    sendDisplayCommand(static_cast<DisplayCommand>(command));
    storeBoxState(id, member);
}

void CDocWindow::onGroupDisplay() { boxClicked(kCmdGroups, kGroupDisplayBox, QuorvelSpacePrefs::kTreeSwitch1); }

void CDocWindow::onAreaHatch() { boxClicked(kCmdAreaHatch, kAreaHatchBox, QuorvelSpacePrefs::kTreeSwitch2); }

void CDocWindow::onFollowSelection() {
    boxClicked(kCmdBorderVis, kFollowSelectionBox, QuorvelSpacePrefs::kTreeSwitch3);
}

void CDocWindow::onChildrenMode() {
    if (acDocManager->curDocument() == nullptr) return;
    commandingTreeWindow() = this;
    // The start zone has no children to show, so the box is unchecked and disabled and no command
    // is sent. Clearing the flag makes this happen once; borderVisibilityCommand can enable the
    // box again.
    if (isChecked(kChildrenModeBox) && m_initialIsLeaf) {
        AfxMessageBox(melvorText(61), MB_OK);
        m_childrenModeBox.SetCheck(BST_UNCHECKED);
        m_childrenModeBox.EnableWindow(FALSE);
        m_initialIsLeaf = false;
    } else {
        sendDisplayCommand(kCmdDispMode);
    }
    // Stored after the branch, so a refused click is saved as 0.
    storeBoxState(kChildrenModeBox, QuorvelSpacePrefs::kTreeSwitch5);
    m_childrenMode = isChecked(kChildrenModeBox);
}

// ---- tree notifications and the context menu -----------------------------------------------

void CDocWindow::OnSelChanging(NMHDR* pNotify, LRESULT* pResult) {
    const auto* tv = reinterpret_cast<NMTREEVIEW*>(pNotify);
    *pResult = 0;
    // A result of 1 keeps the old selection. An item without children is refused while children
    // mode and follow selection are both on, since displayMode would have no child groups to show
    // for it.
    if (m_childrenMode && isChecked(kFollowSelectionBox) && tv->itemNew.hItem != nullptr &&
        !m_tree.ItemHasChildren(tv->itemNew.hItem)) {
        AfxMessageBox(melvorText(52), MB_OK);
        *pResult = 1;
    }
}

void CDocWindow::OnSelChanged(NMHDR* pNotify, LRESULT*) {
    if (!m_created) return;
    const auto* tv = reinterpret_cast<NMTREEVIEW*>(pNotify);
    selectionChanged(nodeOfItem(tv->itemOld.hItem), nodeOfItem(tv->itemNew.hItem));
}

// Zero lets the control go on with its default handling, from which the context menu message
// follows.
void CDocWindow::OnRightClick(NMHDR*, LRESULT* pResult) { *pResult = 0; }

void CDocWindow::OnContextMenu(CWnd*, CPoint pos) { showContextMenu(pos); }

BOOL CDocWindow::PreTranslateMessage(MSG* pMsg) {
    // Windows reports F10 as a system key, hence both messages; a negative key state means that
    // Shift is held down.
    const bool shiftF10 = (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && pMsg->wParam == VK_F10 &&
                          ::GetKeyState(VK_SHIFT) < 0;
    if (shiftF10 || pMsg->message == WM_CONTEXTMENU) {
        CPoint corner(5, 5);
        ClientToScreen(&corner);
        showContextMenu(corner);
        return TRUE;
    }
    return CAdUiDockControlBar::PreTranslateMessage(pMsg);
}

void CDocWindow::showContextMenu(CPoint screenPoint) {
    // Brings the nodes up to date first, because the ticks and the enabled entries below are taken
    // from their flags.
    syncNodeStates();
    CMenu menu;
    if (!menu.Attach(::LoadMenuW(languageModule(), MAKEINTRESOURCEW(301)))) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) return;
    // Everything starts greyed and unticked, so an entry that no condition below names stays
    // unavailable.
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        popup->EnableMenuItem(static_cast<UINT>(i), MF_BYPOSITION | MF_GRAYED);
        popup->CheckMenuItem(static_cast<UINT>(i), MF_BYPOSITION | MF_UNCHECKED);
    }
    auto enable = [&](UINT id, bool checked) {
        popup->EnableMenuItem(id, MF_BYCOMMAND | MF_ENABLED);
        popup->CheckMenuItem(id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    };
    const bool follow = isChecked(kFollowSelectionBox);
    HTREEITEM selected = m_tree.GetSelectedItem();
    const int position = nodeOfItem(selected);
    const CAreaTreeNode* node = position >= 0 ? &m_nodes[static_cast<std::size_t>(position)] : nullptr;
    const bool hasChildItems = selected != nullptr && m_tree.ItemHasChildren(selected);
    // The tick is set even while the entry stays greyed, so the menu still shows the state of the
    // box.
    popup->CheckMenuItem(2001, MF_BYCOMMAND | (isChecked(kChildrenModeBox) ? MF_CHECKED : MF_UNCHECKED));
    if (node != nullptr && hasChildItems && !node->childZoneIds.isEmpty() && follow)
        popup->EnableMenuItem(2001, MF_BYCOMMAND | MF_ENABLED);
    // One of the two is offered: expand (2003) for a collapsed node, collapse (2002) otherwise.
    if (node != nullptr && hasChildItems && !node->hidden) enable(node->collapsed ? 2003 : 2002, false);
    // Switching groups by hand is offered while follow selection is off; when it is on, the
    // selection decides which groups show.
    if (node != nullptr && !follow) {
        if (hasChildItems) enable(40004, node->allChildrenOn);
        enable(40003, node->on);
    }
    if (isChecked(kGroupDisplayBox) && !follow) {
        enable(40006, false);
        enable(40007, false);
    }
    // The chosen entry reaches this window as a command message and is handed on by the message
    // map.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, this);
}

void CDocWindow::OnMenuChildrenMode() {
    // Setting the check by code sends no click, so the handler is called directly and may undo the
    // change.
    m_childrenModeBox.SetCheck(isChecked(kChildrenModeBox) ? BST_UNCHECKED : BST_CHECKED);
    onChildrenMode();
}

LRESULT CDocWindow::OnKeepFocus(WPARAM, LPARAM) { return m_keepFocus ? TRUE : FALSE; }

// ---- destruction ---------------------------------------------------------------------------

void CDocWindow::release() {
    // Closing, WM_DESTROY, PostNcDestroy and the destructor all lead here; the flag lets the first
    // of them do the work.
    if (m_released) return;
    m_released = true;
    m_nodes.clear();
    std::vector<ArchAreaTreeRecord>& registry = areaTreeRegistry();
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        // std::erase returns how many entries it removed, so a record of the same name that does
        // not hold this window is passed over.
        if (it->fileName.CompareNoCase(m_fileName) != 0 || std::erase(it->windows, static_cast<CWnd*>(this)) == 0)
            continue;
        // Erasing the record invalidates the iterator, so the loop has to end right after it.
        if (it->windows.empty()) registry.erase(it);
        break;
    }
    m_images.reset();
    if (commandingTreeWindow() == this) commandingTreeWindow() = nullptr;
}

bool CDocWindow::OnClosing() {
    release();
    return true;
}

void CDocWindow::OnDestroy() { release(); }

void CDocWindow::PostNcDestroy() {
    release();
    // The last step, as no member may be touched afterwards. A window whose creation failed is
    // deleted by openAreaTree instead.
    if (m_created) delete this;
}
