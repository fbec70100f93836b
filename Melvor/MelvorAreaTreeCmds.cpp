// The area tree commands: opening and closing the tree window, and the display commands that the
// window's check boxes send, each working on the window that sent it.
#include <optional>

#include "AcApDocManager.h"
#include "AcDbObjectPointer.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "MelvorAreaTree.h"
#include "MelvorCommands.h"
#include "MelvorDisplay.h"
#include "MelvorTexts.h"
#include "QuorvelSpacePrefs.h"
#include "ZubDocGuards.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedss.h"

namespace {

// Returns an owned string, so callers can pass its c_str() for as long as they keep the result.
std::wstring text(unsigned int number) { return std::wstring(melvorText(number).GetString()); }

// The window whose check box sent the running command, while it still exists.
CDocWindow* commandingWindow() {
    CDocWindow* window = commandingTreeWindow();
    // The handle is checked too, because a queued command may run after the window has been
    // destroyed.
    return window != nullptr && window->GetSafeHwnd() != nullptr ? window : nullptr;
}

// A zone of the drawing picked by the user; null when the drawing has no zone or nothing is picked.
AcDbObjectId pickZone() {
    resbuf filter{};
    // Group code 0 is the entity type. The zeroed buffer has no successor, so this is the filter's
    // single condition.
    filter.restype = 0;
    filter.resval.rstring = const_cast<ACHAR*>(L"AEC_ZONE");
    ads_name all = {0, 0};
    if (acedSSGet(L"X", nullptr, nullptr, &filter, all) != RTNORM) return {};
    Adesk::Int32 count = 0;
    acedSSLength(all, &count);
    // The set served only to count zones and is freed before the user is prompted.
    acedSSFree(all);
    if (count == 0) return {};
    ads_name picked = {0, 0};
    ads_point at = {0, 0, 0};
    AcDbObjectId id;
    // The pick is not limited to zones; startTreeCommand checks the object's class when it opens
    // it.
    if (acedEntSel(melvorText(117), picked, at) != RTNORM || acdbGetObjectId(id, picked) != Acad::eOk) return {};
    return id;
}

void displayMode(CDocWindow& window) {
    const bool groups = window.isChecked(kGroupDisplayBox);
    // Without follow selection the selected node does not govern the display, so nothing is
    // changed.
    if (!window.isChecked(kFollowSelectionBox)) return;
    window.m_childrenMode = window.isChecked(kChildrenModeBox);
    const int selected = window.selectedNode();
    if (selected >= 0) {
        window.m_keepFocus = true;
        std::optional<ZubLockDocument> lock;
        if (groups) lock.emplace();
        AreaTreeNodes& nodes = window.nodes();
        CAreaTreeNode& node = nodes[static_cast<std::size_t>(selected)];
        const std::wstring group = text(86);
        // Shows the selected group in place of its children: for a node with two children, both go
        // off and the node goes on. Excluded nodes keep their state. The flags change even while
        // group display is off, so that areaGroupsCommand can apply them later.
        if (!window.m_childrenMode) {
            for (int child : node.childNodes) {
                CAreaTreeNode& c = nodes[static_cast<std::size_t>(child)];
                if (c.excluded) continue;
                if (groups) setComponentVisible(c.zoneId, c.override1, group.c_str(), false);
                c.on = false;
            }
            if (!node.excluded) {
                node.on = true;
                if (groups) setComponentVisible(node.zoneId, node.override1, group.c_str(), true);
            }
        } else {
            node.on = false;
            setComponentVisible(node.zoneId, node.override1, group.c_str(), false);
            for (int child : node.childNodes) {
                CAreaTreeNode& c = nodes[static_cast<std::size_t>(child)];
                if (c.excluded) continue;
                if (groups) setComponentVisible(c.zoneId, c.override1, group.c_str(), true);
                c.on = true;
            }
        }
        // The lock ends before the tree's images are redrawn.
        lock.reset();
        window.refreshNodeImages();
    }
    window.m_keepFocus = false;
}

}  // namespace

void startTreeCommand() {
    AcApDocument* document = acDocManager->curDocument();
    if (document == nullptr) return;
    // A document gets one tree window through this command; while a record lists a window, a
    // second start does nothing.
    if (const ArchAreaTreeRecord* record = findAreaTreeRecord(document->fileName());
        record != nullptr && !record->windows.empty())
        return;
    AcDbObjectId zoneId = QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, document->database());
    if (zoneId.isNull()) zoneId = pickZone();
    if (zoneId.isNull()) return;
    {
        // Opening the object proves that the id still leads to a zone. The block closes it again
        // before openAreaTree reads the hierarchy.
        AcDbObjectPointer<AecDbZone> zone(zoneId, AcDb::kForRead);
        if (zone.openStatus() != Acad::eOk) return;
    }
    openAreaTree(zoneId);
}

// Trees of other documents stay open, since closeAreaTree looks up the current document's record.
void endTreeCommand() { closeAreaTree(); }

void areaGroupsCommand() {
    CDocWindow* window = commandingWindow();
    if (window == nullptr || window->selectedNode() < 0) return;
    const bool groups = window->isChecked(kGroupDisplayBox);
    {
        ZubLockDocument lock;
        const std::wstring group = text(86), second = text(135);
        for (const CAreaTreeNode& node : window->nodes()) {
            // A group is shown when its node is on, not excluded, and group display is checked.
            // Otherwise both components, texts 86 and 135, are hidden, so unchecking the box hides
            // them for all nodes while their on flags stay for the next time.
            if (node.on && !node.excluded && groups) {
                setComponentVisible(node.zoneId, node.override1, group.c_str(), true);
            } else {
                setComponentVisible(node.zoneId, node.override1, group.c_str(), false);
                setComponentVisible(node.zoneId, node.override3, second.c_str(), false);
            }
        }
    }
    window->m_keepFocus = false;
}

void areaHatchCommand() {
    CDocWindow* window = commandingWindow();
    AcApDocument* document = acDocManager->curDocument();
    if (window == nullptr || document == nullptr) return;
    const bool hatching = window->isChecked(kAreaHatchBox);
    AcDbObjectId styleId = QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdAreaStyle, document->database());
    // With no area style in the preferences, the first style attached in the tree is used; if
    // there is none either, nothing is written.
    if (styleId.isNull()) styleId = window->getFirstAttachedStyle();
    AcDbObjectIdArray views;
    if (!styleId.isNull() && getViewsForClass(AecDbSpace::desc(), views) > 0) {
        std::vector<std::wstring> names;
        // Switching on writes texts 87 and 88 with true; switching off writes text 88 alone with
        // false.
        if (hatching) names.push_back(text(87));
        names.push_back(text(88));
        ZubLockDocument lock;
        writeStyleDisplayOverrides(styleId, views, names, hatching);
        // The change was made to the style, so the objects that use it have to be redrawn to show
        // it.
        window->redrawAttachedObjects();
    }
    window->m_keepFocus = false;
}

void borderVisibilityCommand() {
    CDocWindow* window = commandingWindow();
    if (window == nullptr) return;
    if (window->selectedNode() < 0) {
        window->m_keepFocus = false;
        return;
    }
    if (window->isChecked(kFollowSelectionBox)) {
        // All groups go off first, so that displayMode leaves just the selected group, or its
        // children in children mode, switched on.
        window->switchAllGroupsOff();
        window->box(kChildrenModeBox).EnableWindow(TRUE);
        displayMode(*window);
    } else {
        // Children mode acts through displayMode, which does nothing without follow selection, so
        // its box is disabled.
        window->box(kChildrenModeBox).EnableWindow(FALSE);
    }
    window->m_keepFocus = false;
}

// Annotation has no display of its own to switch.
void annotationCommand() {}

void displayModeCommand() {
    // If the window has gone since the click, the command does nothing.
    if (CDocWindow* window = commandingWindow()) displayMode(*window);
}
