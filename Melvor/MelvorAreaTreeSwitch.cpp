// Display switching of the area tree: the nodes' display overrides, selecting and switching
// groups, collapsing branches of the zone diagram, and the item images and stored flags.
#include <optional>

#include "AcApDocManager.h"
#include "AcDbObjectPointer.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "MelvorAreaTree.h"
#include "MelvorDisplay.h"
#include "MelvorTexts.h"
#include "QuorvelSpacePrefs.h"
#include "ZubDocGuards.h"
#include "afxmsgbox.h"
#include "messages.h"
#include "rxmfcapi.h"

namespace {

// Keeps three things in step for each group: the flags in m_nodes, the component visibility in the
// zone's display overrides, and the item image with the stored flags. The switching methods change
// the flags first, touch the overrides where display is wanted, and end in refreshNodeImages,
// which redraws the images and writes the flags to the zones. initNodeOverrides has to run before
// them, because it fills in the override ids they use. Collapsing a branch also moves the zones
// that follow it in the diagram.
std::wstring text(unsigned int number) { return std::wstring(melvorText(number).GetString()); }

// Does not look at the excluded flag; the caller has to. The component of override 3 that
// hideGroup switches off is not switched on again here.
void showGroup(const CAreaTreeNode& node) {
    setComponentVisible(node.zoneId, node.override1, text(86).c_str(), true);
}

// The group component of override 1 and the second group component of override 3 hidden.
void hideGroup(const CAreaTreeNode& node) {
    setComponentVisible(node.zoneId, node.override1, text(86).c_str(), false);
    setComponentVisible(node.zoneId, node.override3, text(135).c_str(), false);
}

// Posted rather than sent, so the focus moves only after the current handler has returned to the
// message loop.
void focusMainFrame() {
    if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->PostMessage(WM_SETFOCUS, 0, 0);
}

bool askYes(unsigned int number) { return AfxMessageBox(melvorText(number), MB_YESNO) == IDYES; }

// The nodes of the subtree below `node` that are on, children before their parents.
void collectOnNodes(const AreaTreeNodes& nodes, int node, std::vector<int>& out) {
    // The start node itself is included, as the last entry, when it is on. toggleGroupDisplay
    // therefore filters the list before using it.
    for (int child : nodes[static_cast<std::size_t>(node)].childNodes) collectOnNodes(nodes, child, out);
    if (nodes[static_cast<std::size_t>(node)].on) out.push_back(node);
}

// The descendants below `node`, entering a node's children only while it is not collapsed, whose
// hidden flag equals `hidden`.
void collectSubtreeNodes(const AreaTreeNodes& nodes, int node, bool hidden, std::vector<int>& out) {
    // Example: for children A (collapsed, with child A1) and B, the candidates are A and B but not
    // A1, which stays under the control of A's own collapsed state. The start node's own collapsed
    // flag is not tested, so expanding it works.
    for (int child : nodes[static_cast<std::size_t>(node)].childNodes) {
        const CAreaTreeNode& c = nodes[static_cast<std::size_t>(child)];
        if (c.hidden == hidden) out.push_back(child);
        if (!c.collapsed) collectSubtreeNodes(nodes, child, hidden, out);
    }
}

void collectWholeSubtree(const AreaTreeNodes& nodes, int node, std::vector<int>& out) {
    out.push_back(node);
    for (int child : nodes[static_cast<std::size_t>(node)].childNodes) collectWholeSubtree(nodes, child, out);
}

// The nodes after the subtree of `node` in tree order: the later siblings of the node and of each
// of its ancestors, each with its descendants.
std::vector<int> collectFollowingNodes(const AreaTreeNodes& nodes, int node) {
    // Example: the root has A (with A1 and A2) and B (with B1). For A1 the result is A2, B, B1.
    // The climb ends at the root, which has no siblings.
    std::vector<int> out;
    for (int at = node; nodes[static_cast<std::size_t>(at)].parent >= 0; at = nodes[static_cast<std::size_t>(at)].parent) {
        const std::vector<int>& siblings = nodes[static_cast<std::size_t>(nodes[static_cast<std::size_t>(at)].parent)].childNodes;
        bool after = false;
        for (int sibling : siblings) {
            if (after) collectWholeSubtree(nodes, sibling, out);
            // Set after the test above, so the node or ancestor itself is left out and only later
            // siblings are taken.
            after = after || sibling == at;
        }
    }
    return out;
}

void moveZone(AcDbObjectId zoneId, double dy) {
    AcDbObjectPointer<AecDbZone> zone(zoneId, AcDb::kForWrite);
    if (zone.openStatus() != Acad::eOk) return;
    // The translation is multiplied on the right, so dy runs along the zone's own y axis. The
    // location kept in the node is not updated.
    zone->setPlacementMatrix(zone->placementMatrix() * AcGeMatrix3d::translation(AcGeVector3d(0.0, dy, 0.0)));
}

// Rewrites the zone's stored collapsed flag, keeping its other stored flags.
void setCollapsedFlag(const CAreaTreeNode& node, bool collapsed) {
    // Works on a scratch node, so the other flags come from the drawing and not from memory. A
    // stored 10 (on and hidden) becomes 11 when collapsed; a zone without a value starts from 0.
    const int stored = storedNodeFlags(node.zoneId);
    CAreaTreeNode flags;
    flags.zoneId = node.zoneId;
    setNodeFlags(flags, stored >= 0 ? stored : 0);
    flags.collapsed = collapsed;
    writeNodeFlags(flags);
}

// The objects attached to the zone; none when it cannot be opened.
std::vector<AcDbObjectId> attachedObjectsOf(AcDbObjectId zoneId) {
    AcDbObjectPointer<AecDbZone> zone(zoneId, AcDb::kForRead);
    return zone.openStatus() == Acad::eOk ? zone->attachedObjects() : std::vector<AcDbObjectId>();
}

}  // namespace

// A display representation that is not found leaves its override id unchanged, and users of the
// ids test override 1 for null before reading from it. Nodes without override 1 keep colour index
// 0.
void CDocWindow::initNodeOverrides() {
    const AcDbObjectId rep1 = findDisplayRepByName(AecDbZone::desc(), text(129).c_str());
    const AcDbObjectId rep2 = findDisplayRepByName(AecDbZone::desc(), text(130).c_str());
    const AcDbObjectId rep3 = findDisplayRepByName(AecDbZone::desc(), text(136).c_str());
    for (CAreaTreeNode& node : m_nodes) {
        if (!rep1.isNull()) node.override1 = getOrCreateDisplayOverride(node.zoneId, rep1);
        if (!rep2.isNull()) node.override2 = getOrCreateDisplayOverride(node.zoneId, rep2);
        if (!rep3.isNull()) node.override3 = getOrCreateDisplayOverride(node.zoneId, rep3);
        node.colorIndex = 0;
        if (node.override1.isNull()) continue;
        node.colorIndex = static_cast<Adesk::UInt16>(getComponentColorIndex(node.override1, text(132).c_str()));
        bool visible = false;
        // Written only when the component is visible, which spares the other zones a change.
        if (getComponentVisible(node.override1, text(134).c_str(), visible) && visible)
            setComponentVisible(node.zoneId, node.override1, text(134).c_str(), false);
    }
}

void CDocWindow::refreshNodeImages() {
    for (CAreaTreeNode& node : m_nodes) {
        // Starts as false for a node without children, so a leaf does not count as having all of
        // them on. Only direct children are tested, not deeper descendants.
        node.allChildrenOn = !node.childNodes.empty();
        for (int child : node.childNodes) node.allChildrenOn = node.allChildrenOn && m_nodes[static_cast<std::size_t>(child)].on;
    }
    // The node list is in pre-order: each node before its children.
    for (const CAreaTreeNode& node : m_nodes) {
        const int image = nodeImageIndex(node);
        // Image and selected image are a pair four apart: a leaf that is on gets 4 normally and 0
        // when selected. Without a window or item the flags are still stored.
        if (node.item != nullptr && m_tree.m_hWnd != nullptr) m_tree.SetItemImage(node.item, image + 4, image);
        writeNodeFlags(node);
    }
}

void CDocWindow::syncNodeStates() {
    if (m_nodes.empty()) return;
    const std::vector<int>& rootChildren = m_nodes.front().childNodes;
    bool hiddenChanged = false;
    const std::wstring diagramA = text(133);
    // Children first, then the node; the root and its first child's subtree are not read.
    auto visit = [&](auto&& self, int position) -> void {
        CAreaTreeNode& node = m_nodes[static_cast<std::size_t>(position)];
        for (int child : node.childNodes) self(self, child);
        // A zone that cannot be opened falls back to all flags off instead of keeping old values.
        if (!readNodeFlags(node)) setNodeFlags(node, 0);
        const bool before = node.hidden;
        bool visible = false;
        // The visibility in the drawing overrules the stored hidden flag; the stored one stays
        // when the override or component cannot be read.
        if (!node.override1.isNull() && getComponentVisible(node.override1, diagramA.c_str(), visible)) node.hidden = !visible;
        hiddenChanged = hiddenChanged || before != node.hidden;
    };
    // Starting at 1 skips the first child and also covers a root with no children or just one.
    for (std::size_t i = 1; i < rootChildren.size(); ++i) visit(visit, rootChildren[i]);
    if (hiddenChanged) refreshNodeImages();
}

// Switches the old selection off before the new one on; a negative position means no node on that
// side. In children mode the direct children are switched instead of the node, so a leaf switches
// nothing.
void CDocWindow::selectionChanged(int oldNode, int newNode) {
    if (!isChecked(kFollowSelectionBox)) return;
    const bool apply = isChecked(kGroupDisplayBox);
    std::optional<ZubLockDocument> lock;
    if (apply) lock.emplace();
    auto targets = [&](int node) {
        return m_childrenMode ? m_nodes[static_cast<std::size_t>(node)].childNodes : std::vector<int>{node};
    };
    if (oldNode >= 0)
        for (int t : targets(oldNode)) {
            m_nodes[static_cast<std::size_t>(t)].on = false;
            if (apply) hideGroup(m_nodes[static_cast<std::size_t>(t)]);
        }
    if (newNode >= 0) {
        for (int t : targets(newNode)) {
            CAreaTreeNode& node = m_nodes[static_cast<std::size_t>(t)];
            node.on = true;
            // An excluded node still gets its on flag, but its group is not shown.
            if (apply && !node.excluded) showGroup(node);
        }
        // A lock of its own, because the outer one exists only when the display is applied, while
        // the preference is stored in either case.
        ZubLockDocument store;
        QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdTreeTopGroup,
                                             m_nodes[static_cast<std::size_t>(newNode)].zoneId, nullptr);
    }
    lock.reset();
    refreshNodeImages();
    const HTREEITEM item = newNode >= 0 ? m_nodes[static_cast<std::size_t>(newNode)].item : nullptr;
    m_childrenModeBox.EnableWindow(item != nullptr && m_tree.ItemHasChildren(item));
    if (apply) focusMainFrame();
}

// Mode 1 switches the direct children of the selected node, other modes the node itself. Both
// questions come before the first change, so an answer other than yes leaves everything as it was.
void CDocWindow::toggleGroupDisplay(int mode) {
    const int position = selectedNode();
    if (position < 0) return;
    CAreaTreeNode& node = m_nodes[static_cast<std::size_t>(position)];
    const bool apply = isChecked(kGroupDisplayBox);
    int onAncestor = -1;
    for (int at = node.parent; at >= 0; at = m_nodes[static_cast<std::size_t>(at)].parent)
        if (m_nodes[static_cast<std::size_t>(at)].on) onAncestor = at;
    if (onAncestor >= 0 && !node.on && !askYes(47)) return;
    std::vector<int> onNodes;
    collectOnNodes(m_nodes, position, onNodes);
    // Removes the nodes that setTo will handle later. In mode 1 the selected node stays in the
    // list and is switched off if it was on.
    std::erase_if(onNodes, [&](int n) {
        return mode == 1 ? m_nodes[static_cast<std::size_t>(n)].parent == position : n == position;
    });
    if (!onNodes.empty() && !node.on && !askYes(48)) return;
    std::optional<ZubLockDocument> lock;
    if (apply) lock.emplace();
    auto setOff = [&](int n) {
        m_nodes[static_cast<std::size_t>(n)].on = false;
        if (apply) hideGroup(m_nodes[static_cast<std::size_t>(n)]);
    };
    for (int n : onNodes) setOff(n);
    if (onAncestor >= 0)
        for (int at = onAncestor; at >= 0; at = m_nodes[static_cast<std::size_t>(at)].parent) setOff(at);
    auto setTo = [&](int n, bool on) {
        CAreaTreeNode& target = m_nodes[static_cast<std::size_t>(n)];
        target.on = on;
        // An excluded node can be hidden here but not shown.
        if (apply && !(on && target.excluded))
            setComponentVisible(target.zoneId, target.override1, text(86).c_str(), on);
    };
    if (mode == 1) {
        // With two of three children on, all three are switched on; only when all are on are they
        // switched off.
        const bool state = !node.allChildrenOn;
        for (int child : node.childNodes) setTo(child, state);
    } else {
        setTo(position, !node.on);
    }
    if (apply) {
        lock.reset();
        focusMainFrame();
    }
    refreshNodeImages();
}

// Hides the groups whatever the group display box says, unlike the other switching methods.
void CDocWindow::switchAllGroupsOff() {
    {
        ZubLockDocument lock;
        for (CAreaTreeNode& node : m_nodes) {
            node.on = false;
            node.allChildrenOn = false;
            hideGroup(node);
        }
    }
    refreshNodeImages();
    focusMainFrame();
}

// Mode 0 hides the visible descendants, mode 1 shows the hidden ones. With the first two nodes at
// y = 0 and y = -10, dy is 10; collapsing three zones moves the following ones by 30 and expanding
// moves them back by 30.
void CDocWindow::collapseGroup(int mode) {
    const int position = selectedNode();
    if (position < 0 || m_nodes.size() < 2) return;
    const double dy = m_nodes[0].location.y - m_nodes[1].location.y;
    std::vector<int> subtree;
    // Collected before any flag changes, since the choice depends on the hidden flags that the
    // loop below rewrites.
    collectSubtreeNodes(m_nodes, position, mode == 1, subtree);
    const int n = static_cast<int>(subtree.size());
    // With nothing to hide or show, the collapsed flag is left alone too.
    if (n == 0) return;
    const bool collapse = mode == 0;
    {
        ZubLockDocument lock;
        const std::vector<std::wstring> diagram = {text(133), text(134)};
        for (int s : subtree) {
            CAreaTreeNode& node = m_nodes[static_cast<std::size_t>(s)];
            node.hidden = collapse;
            setComponentsVisible(node.zoneId, node.override1, diagram, !collapse);
            setComponentVisible(node.zoneId, node.override2, text(131).c_str(), !collapse);
        }
        for (int f : collectFollowingNodes(m_nodes, position))
            moveZone(m_nodes[static_cast<std::size_t>(f)].zoneId, (collapse ? 1.0 : -1.0) * n * dy);
        m_nodes[static_cast<std::size_t>(position)].collapsed = collapse;
        setCollapsedFlag(m_nodes[static_cast<std::size_t>(position)], collapse);
    }
    refreshNodeImages();
    focusMainFrame();
}

AcDbObjectId CDocWindow::getFirstAttachedStyle() const {
    for (const CAreaTreeNode& node : m_nodes) {
        for (const AcDbObjectId& id : attachedObjectsOf(node.zoneId)) {
            AcDbObjectPointer<AecDbSpace> space(id, AcDb::kForRead);
            if (space.openStatus() != Acad::eOk) continue;
            if (const AcDbObjectId style = space->styleId(); !style.isNull()) return style;
            // Only the first space of a zone is considered; if it has no style, the search goes on
            // with the next zone.
            break;
        }
    }
    return {};
}

void CDocWindow::redrawAttachedObjects() const {
    for (const CAreaTreeNode& node : m_nodes)
        for (const AcDbObjectId& id : attachedObjectsOf(node.zoneId)) {
            // Opened for write because marking the graphics as modified needs it; attached objects
            // that are not spaces fail to open and are passed over.
            AcDbObjectPointer<AecDbSpace> space(id, AcDb::kForWrite);
            if (space.openStatus() == Acad::eOk) space->recordGraphicsModified(true);
        }
}
