// The area tree window: a docked bar per document that shows the zones below one root zone as a
// tree, with check boxes for the display modes and a context menu for switching groups, and the
// registry of these windows: one record per document file name with the windows opened for it,
// in the order the documents were first seen.
#pragma once

#include <memory>
#include <vector>

#include "AcDbObjectId.h"
#include "CAdUiDockControlBar.h"
#include "CButton.h"
#include "CImageList.h"
#include "CString.h"
#include "CTreeCtrl.h"
#include "MelvorAreaTreeNodes.h"
#include "adesk.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

// Control ids of the window.
enum AreaTreeControl {
    kTreeControl = 200,
    kAreaHatchBox = 1000,
    kGroupDisplayBox = 1002,
    kFollowSelectionBox = 1004,
    kChildrenModeBox = 1007,
};

class MELVOR_EXPORT CDocWindow : public CAdUiDockControlBar {
    DECLARE_MESSAGE_MAP()

public:
    // The window on the hierarchy below the root zone, not created yet: its nodes are built,
    // the excluded node marked and the nodes' display overrides prepared.
    explicit CDocWindow(AcDbObjectId rootZoneId);
    ~CDocWindow() override;

    // Creates the bar as a child of the frame with the title, with its controls and items, and
    // registers it for the current document.
    virtual BOOL Create(CWnd* pParentFrame, LPCWSTR title);

    AreaTreeNodes& nodes() { return m_nodes; }
    const AreaTreeNodes& nodes() const { return m_nodes; }
    CTreeCtrl& tree() { return m_tree; }
    CButton& box(AreaTreeControl id);
    bool isChecked(AreaTreeControl id) const;
    const CString& fileName() const { return m_fileName; }
    // The node of the selected item; -1 when nothing is selected.
    int selectedNode() const;
    int nodeOfItem(HTREEITEM item) const;

    bool m_childrenMode = false;
    bool m_keepFocus = false;
    bool m_initialIsLeaf = false;

    // Display switching.
    void initNodeOverrides();
    void toggleGroupDisplay(int mode);
    void collapseGroup(int mode);
    void switchAllGroupsOff();
    void refreshNodeImages();
    void syncNodeStates();
    AcDbObjectId getFirstAttachedStyle() const;
    void redrawAttachedObjects() const;
    // Named tree states.
    void storeTreeState();
    void loadTreeState();

    // The check boxes' click handlers, as a click runs them.
    void onGroupDisplay();
    void onAreaHatch();
    void onFollowSelection();
    void onChildrenMode();
    // The context menu at a screen point.
    void showContextMenu(CPoint screenPoint);

protected:
    BOOL CreateControlBar(void* lpCreateStruct) override;
    void SizeChanged(CRect* lpRect, BOOL bFloating, int flags) override;
    bool OnClosing() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;

    void OnDestroy();
    LRESULT OnKeepFocus(WPARAM, LPARAM);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnSelChanging(NMHDR* pNotify, LRESULT* pResult);
    void OnSelChanged(NMHDR* pNotify, LRESULT* pResult);
    void OnRightClick(NMHDR* pNotify, LRESULT* pResult);
    void OnMenuChildrenMode();
    void OnMenuCollapse() { collapseGroup(0); }
    void OnMenuExpand() { collapseGroup(1); }
    void OnMenuSwitchGroup() { toggleGroupDisplay(0); }
    void OnMenuSwitchChildren() { toggleGroupDisplay(1); }
    void OnMenuStoreState() { storeTreeState(); }
    void OnMenuLoadState() { loadTreeState(); }

private:
    void selectionChanged(int oldNode, int newNode);
    void storeBoxState(AreaTreeControl id, int member);
    // A click of a box other than children mode: this window commands, keeps the focus, sends
    // the box's command and stores the box's state.
    void boxClicked(int command, AreaTreeControl id, int member);
    // The destruction work, done once: nodes, registry record, image list, commanding window.
    void release();
    void layoutTreeControls(const CRect& bar);

    AreaTreeNodes m_nodes;
    CTreeCtrl m_tree;
    CButton m_groupDisplay, m_areaHatch, m_followSelection, m_childrenModeBox;
    CString m_fileName;
    std::unique_ptr<CImageList> m_images;
    bool m_released = false;
    bool m_created = false;  // the object frees itself once its window is gone
};

struct ArchAreaTreeRecord {
    CString fileName;
    std::vector<CWnd*> windows;  // the tree windows (CDocWindow), not owned
};

MELVOR_EXPORT std::vector<ArchAreaTreeRecord>& areaTreeRegistry();
// The record of the file name (compared without regard to case); null when there is none.
MELVOR_EXPORT ArchAreaTreeRecord* findAreaTreeRecord(const ACHAR* fileName);
// The first tree window of the current document; null when it has none.
MELVOR_EXPORT CDocWindow* currentAreaTree();
// The window whose check box started the last display command; null once it is gone.
MELVOR_EXPORT CDocWindow*& commandingTreeWindow();

// Opens a tree window for the current document on the hierarchy below the zone.
MELVOR_EXPORT void openAreaTree(AcDbObjectId rootZoneId);
// Destroys the tree windows of the current document.
MELVOR_EXPORT void closeAreaTree();
// Destroys every area tree window of every document and empties the registry.
void destroyAllAreaTrees();
