// Tree views: items behind handles, selection with its veto, clicks.
#include <algorithm>
#include <map>
#include <utility>

#include "CTreeCtrl.h"
#include "window_tree.h"

namespace afx::core {

// Keeps the items of a tree view in a map from handle to node, with ordered lists of handles for
// the top level and for the children of each node. The CTreeCtrl methods get this state through
// treeState and an item's entry through node, so a foreign window or an unknown handle ends in
// FALSE, null or zero. Selecting an item passes through selectTreeItem, which asks the parent
// window first and may be refused. The parent's handlers run inside that call and can delete
// items, so node pointers have to be fetched again afterwards.
struct TreeViewState {
    struct Node {
        std::wstring text;
        LPARAM data = 0;
        int image = 0, selectedImage = 0;
        UINT state = 0;
        // Null for a top-level item; InsertItem turns TVI_ROOT into null before storing it.
        HTREEITEM parent = nullptr;
        std::vector<HTREEITEM> children;
    };
    std::map<HTREEITEM, Node> nodes;
    std::vector<HTREEITEM> roots;
    HTREEITEM selected = nullptr;
    CImageList* images = nullptr;
    // Grows with each insert and is not reset by DeleteAllItems, so a stale handle does not come
    // to name a newer item.
    std::uintptr_t next = 0x50000;
};

namespace {

// Creates the state on first use, so a tree view that was never filled behaves as an empty one.
// The Window holds the owning pointer; do not keep the raw one across a call that may destroy the
// window.
TreeViewState* treeState(HWND h) {
    Window* w = find(h);
    if (!w || w->className != WC_TREEVIEWW) return nullptr;
    if (!w->treeView) w->treeView = std::make_shared<TreeViewState>();
    return w->treeView.get();
}

// Accepts a null state, so callers can pass the result of treeState straight in. The pointer
// survives inserts and the removal of other items, but not the removal of its own.
TreeViewState::Node* node(TreeViewState* t, HTREEITEM h) {
    if (!t) return nullptr;
    auto it = t->nodes.find(h);
    return it == t->nodes.end() ? nullptr : &it->second;
}

// A null parent means the top level. Any other parent must already be known, because operator[]
// would add an empty node for a strange handle and GetCount would then count it.
std::vector<HTREEITEM>& siblingsOf(TreeViewState& t, HTREEITEM parent) {
    return parent ? t.nodes[parent].children : t.roots;
}

// Removes the children depth first and the item last. The parent's child list is left alone, so
// the caller has to take the handle out of it, as DeleteItem does.
void eraseSubtree(TreeViewState& t, HTREEITEM h) {
    auto it = t.nodes.find(h);
    if (it == t.nodes.end()) return;
    std::vector<HTREEITEM> children = it->second.children;
    for (HTREEITEM c : children) eraseSubtree(t, c);
    if (t.selected == h) t.selected = nullptr;
    t.nodes.erase(h);
}

TVITEMW itemOf(TreeViewState* t, HTREEITEM h) {
    TVITEMW item{};
    item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    item.hItem = h;
    if (auto* n = node(t, h)) {
        item.lParam = n->data;
        item.state = n->state;
    }
    return item;
}

}  // namespace

// Selects h, or clears the selection when h is null. Selecting the current item again succeeds
// without a notification. Otherwise a nonzero reply to TVN_SELCHANGINGW cancels the change, and
// TVN_SELCHANGEDW follows once it is made.
bool selectTreeItem(HWND tree, HTREEITEM h, UINT action) {
    TreeViewState* t = treeState(tree);
    if (!t || (h && !node(t, h))) return false;
    if (t->selected == h) return true;
    Window* w = find(tree);
    NMTREEVIEWW nm{};
    nm.hdr = NMHDR{tree, static_cast<UINT_PTR>(w->id), TVN_SELCHANGINGW};
    nm.action = action;
    nm.itemOld = itemOf(t, t->selected);
    nm.itemNew = itemOf(t, h);
    if (send(w->parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&nm))) return false;
    // The handler may have destroyed the tree or deleted the item, so both are looked up again
    // before anything is written.
    t = treeState(tree);
    if (!t || (h && !node(t, h))) return false;
    // Takes the selection as it is now, not nm.itemOld, because the handler may have moved it in
    // the meantime.
    if (auto* old = node(t, t->selected)) old->state &= ~static_cast<UINT>(TVIS_SELECTED);
    t->selected = h;
    if (auto* n = node(t, h)) n->state |= TVIS_SELECTED;
    nm.hdr.code = TVN_SELCHANGEDW;
    send(w->parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&nm));
    return true;
}

// A right click: NM_RCLICK, then WM_CONTEXTMENU to the parent unless NM_RCLICK answered.
void treeRightClick(HWND tree) {
    Window* w = find(tree);
    if (!w) return;
    NMHDR hdr{tree, static_cast<UINT_PTR>(w->id), NM_RCLICK};
    // Read before the send, since w may no longer be valid once the parent's handler has run.
    HWND parent = w->parent;
    if (send(parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&hdr))) return;
    // The coordinates -1, -1 are what Windows passes for a menu opened from the keyboard, so the
    // handler gets no click position.
    if (find(tree)) send(parent, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree), MAKELPARAM(-1, -1));
}

void treeDoubleClick(HWND tree) {
    Window* w = find(tree);
    if (!w) return;
    NMHDR hdr{tree, static_cast<UINT_PTR>(w->id), NM_DBLCLK};
    send(w->parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&hdr));
}

}  // namespace afx::core

using afx::core::TreeViewState;
using afx::core::node;
using afx::core::treeState;

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    return InsertItem(lpszItem, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCWSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    TreeViewState* t = treeState(m_hWnd);
    if (!t) return nullptr;
    HTREEITEM parent = hParent == TVI_ROOT ? nullptr : hParent;
    if (parent && !node(t, parent)) return nullptr;
    auto h = reinterpret_cast<HTREEITEM>(t->next++);
    TreeViewState::Node n;
    n.text = lpszItem ? lpszItem : L"";
    n.image = nImage;
    n.selectedImage = nSelectedImage;
    n.parent = parent;
    t->nodes.emplace(h, std::move(n));
    auto& siblings = afx::core::siblingsOf(*t, parent);
    auto at = siblings.end();
    if (hInsertAfter == TVI_FIRST) at = siblings.begin();
    else if (hInsertAfter != TVI_LAST) {
        // With siblings A, B, C and hInsertAfter B, the position becomes that of C and the result
        // is A, B, new, C. A handle that is not among these siblings leaves the position at the
        // end.
        auto it = std::find(siblings.begin(), siblings.end(), hInsertAfter);
        if (it != siblings.end()) at = it + 1;
    }
    siblings.insert(at, h);
    return h;
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
    TreeViewState* t = treeState(m_hWnd);
    auto* n = node(t, hItem);
    if (!n) return FALSE;
    // The unlinking comes first because n supplies the parent and is destroyed by eraseSubtree.
    auto& siblings = afx::core::siblingsOf(*t, n->parent);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hItem), siblings.end());
    afx::core::eraseSubtree(*t, hItem);
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
    TreeViewState* t = treeState(m_hWnd);
    if (!t) return FALSE;
    t->nodes.clear();
    t->roots.clear();
    t->selected = nullptr;
    return TRUE;
}

UINT CTreeCtrl::GetCount() const {
    TreeViewState* t = treeState(m_hWnd);
    return t ? static_cast<UINT>(t->nodes.size()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    auto* n = node(treeState(m_hWnd), hItem);
    if (!n) return FALSE;
    n->data = static_cast<LPARAM>(dwData);
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    auto* n = node(treeState(m_hWnd), hItem);
    return n ? static_cast<DWORD_PTR>(n->data) : 0;
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCWSTR lpszItem) {
    auto* n = node(treeState(m_hWnd), hItem);
    if (!n) return FALSE;
    n->text = lpszItem ? lpszItem : L"";
    return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    auto* n = node(treeState(m_hWnd), hItem);
    return n ? CString(n->text.c_str()) : CString();
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
    auto* n = node(treeState(m_hWnd), hItem);
    if (!n) return FALSE;
    n->image = nImage;
    n->selectedImage = nSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
    auto* n = node(treeState(m_hWnd), hItem);
    if (!n) return FALSE;
    nImage = n->image;
    nSelectedImage = n->selectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
    auto* n = node(treeState(m_hWnd), hItem);
    if (!n) return FALSE;
    // Switching the selection on goes through SelectItem, so the parent can refuse and the old
    // item loses its bit. After a refusal the other bits of the mask are not applied either.
    if ((nStateMask & TVIS_SELECTED) && (nState & TVIS_SELECTED)) {
        if (!SelectItem(hItem)) return FALSE;
        // SelectItem has already set this bit, so it leaves the mask. The node is fetched again
        // because handlers ran in between and may have deleted it.
        nStateMask &= ~static_cast<UINT>(TVIS_SELECTED);
        n = node(treeState(m_hWnd), hItem);
        if (!n) return FALSE;
    }
    n->state = (n->state & ~nStateMask) | (nState & nStateMask);
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
    auto* n = node(treeState(m_hWnd), hItem);
    return n ? n->state & nStateMask : 0;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
    auto* n = node(treeState(m_hWnd), hItem);
    if (!n) return FALSE;
    bool open = nCode == TVE_EXPAND || (nCode == TVE_TOGGLE && !(n->state & TVIS_EXPANDED));
    n->state = open ? (n->state | TVIS_EXPANDED) : (n->state & ~static_cast<UINT>(TVIS_EXPANDED));
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
    TreeViewState* t = treeState(m_hWnd);
    auto* n = node(t, hItem);
    if (!n) return FALSE;
    // Opens the ancestors but not the item itself, and stops after the top-level one, whose parent
    // is null.
    for (HTREEITEM p = n->parent; p; p = node(t, p)->parent) node(t, p)->state |= TVIS_EXPANDED;
    return TRUE;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) { return afx::core::selectTreeItem(m_hWnd, hItem, TVC_UNKNOWN) ? TRUE : FALSE; }

HTREEITEM CTreeCtrl::GetSelectedItem() const {
    TreeViewState* t = treeState(m_hWnd);
    return t ? t->selected : nullptr;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    TreeViewState* t = treeState(m_hWnd);
    return t && !t->roots.empty() ? t->roots.front() : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const {
    auto* n = node(treeState(m_hWnd), hItem);
    return n && !n->children.empty() ? n->children.front() : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const {
    TreeViewState* t = treeState(m_hWnd);
    auto* n = node(t, hItem);
    if (!n) return nullptr;
    auto& siblings = afx::core::siblingsOf(*t, n->parent);
    auto it = std::find(siblings.begin(), siblings.end(), hItem);
    return it != siblings.end() && it + 1 != siblings.end() ? *(it + 1) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const {
    auto* n = node(treeState(m_hWnd), hItem);
    return n ? n->parent : nullptr;
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    TreeViewState* t = treeState(m_hWnd);
    if (!t || nImageListType != TVSIL_NORMAL) return nullptr;
    return std::exchange(t->images, pImageList);
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const {
    TreeViewState* t = treeState(m_hWnd);
    return t && nImageListType == TVSIL_NORMAL ? t->images : nullptr;
}

// Descends one level per part and compares texts exactly, case included; the first of several
// equal siblings wins. For "Pipes/Steel" it finds "Pipes" among the roots, moves start to 6 and
// then finds "Steel" among its children.
HTREEITEM CTreeCtrl::FindPath(const std::wstring& path) const {
    TreeViewState* t = treeState(m_hWnd);
    if (!t) return nullptr;
    HTREEITEM current = nullptr;
    std::size_t start = 0;
    // The <= lets an empty last part through: "Pipes/" has size 6 and start becomes 6, so a child
    // with an empty text is looked for and null is returned if there is none.
    while (start <= path.size()) {
        std::size_t slash = path.find(L'/', start);
        std::wstring part = path.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start);
        const auto& level = afx::core::siblingsOf(*t, current);
        auto it = std::find_if(level.begin(), level.end(), [&](HTREEITEM h) { return node(t, h)->text == part; });
        if (it == level.end()) return nullptr;
        current = *it;
        if (slash == std::wstring::npos) break;
        start = slash + 1;
    }
    return current;
}
