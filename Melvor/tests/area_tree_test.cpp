// The area tree window of Melvor loaded in process: opening on a zone hierarchy with the stored
// modes, switching and collapsing groups, the display commands, and named tree states.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AcDbXrecord.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecDispProps.h"
#include "AecDisplay.h"
#include "MelvorApp.h"
#include "MelvorAreaTree.h"
#include "MelvorAreaTreeStates.h"
#include "MelvorDisplay.h"
#include "QuorvelSpacePrefs.h"
#include "ZubPlvxDict.h"
#include "aced/command_exec.h"
#include "aced/documents.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "arch_ui_session.h"
#include "rxdlinker.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace {

namespace fs = std::filesystem;

// Loads the modules once for all tests of the process; each test then works on a drawing of its
// own.
class TreeEnvironment : public ::testing::Environment {
public:
    // The folder is static so that it outlasts this method, and the platform is pointed at it
    // before the first module is loaded. A failed load is a fatal failure.
    void SetUp() override {
        static const arch::testing::TempFolder folder{"melvor-area-tree-test"};
        arch::testing::pointPlatformAtTestFolder(folder.path());
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false));
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Melvor.arx", false));
    }
};

// Initialising this constant registers the environment before main runs the tests. GoogleTest
// takes ownership of the object, so nothing here deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TreeEnvironment);

using arch::testing::messageBoxes;

// Root with A (A1), B (B1) and C, one unit apart in y from Root downwards, in pre-order.
class AreaTree : public ::testing::Test {
protected:
    // Builds a new active drawing with the standard content first and the zones after it. Input
    // and transcript are shared by the whole process, so leftovers of an earlier test are dropped
    // at the start.
    void SetUp() override {
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        ASSERT_EQ(aced::documents::newDrawing(doc), Acad::eOk);
        acDocManager->activateDocument(doc);
        db = doc->database();
        QuorvelSpacePrefs::initStandard(db);
        aecEnsureStandardContent(db);
        aecEnsureZoneContent(db);
        const wchar_t* names[] = {L"Root", L"A", L"A1", L"B", L"B1", L"C"};
        for (int i = 0; i < 6; ++i) {
            // The index doubles as the distance from Root: zones[3], which is B, lies at y = -3.
            // The collapse test relies on this.
            ASSERT_EQ(aecAddZone(db, names[i], AcDbObjectId(), AcGePoint3d(0, -i, 0), zones[i]), Acad::eOk);
        }
        int added = 0;
        // Pairs of parent and child as indexes into zones: {0, 3} puts B under Root and {3, 4}
        // puts B1 under B.
        for (auto [parent, child] : {std::pair{0, 1}, {0, 3}, {0, 5}, {1, 2}, {3, 4}})
            ASSERT_EQ(aecAttachToZone(zones[parent], zones[child], added), Acad::eOk);
        // Drops what the setup itself wrote, so that a test's list of message boxes starts empty.
        win::ui::clearTranscript();
    }
    void TearDown() override {
        aced::documents::closeAll(true);
        win::ui::inputQueue().clear();
    }

    // Runs ARCH_START_TREE; the command lines the window queued.
    std::vector<std::wstring> start() {
        // The window only queues its mode commands. Taking them all out returns them for
        // comparison and also keeps them from running later; items without text, such as events,
        // are dropped.
        aced::runTypedCommand(L"ARCH_START_TREE");
        std::vector<std::wstring> queued;
        for (const win::ui::ScriptItem& item : win::ui::inputQueue().takeAll())
            if (!item.text.empty()) queued.push_back(item.text);
        return queued;
    }
    // Has to be called before start() for a mode the window is to open with.
    void setPrefs(int member, int value) {
        QuorvelSpacePrefs::setIntMember(static_cast<QuorvelSpacePrefs::eIntMember>(member), value, db);
    }
    // Position of the node with exactly this name in the window's pre-order list, or -1. A window
    // must be open, as the current one is used unchecked.
    int node(const wchar_t* name) const {
        const AreaTreeNodes& nodes = currentAreaTree()->nodes();
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].name == name) return static_cast<int>(i);
        return -1;
    }
    // The name must exist in the open tree, because a -1 from node() is not caught here. The
    // reference points into the window's own list, so changes through it are changes to the
    // window's node.
    CAreaTreeNode& at(const wchar_t* name) { return currentAreaTree()->nodes()[static_cast<std::size_t>(node(name))]; }
    // Goes through the tree control, so the window reacts as to a user's selection: it may switch
    // groups or put the selection back, depending on its modes.
    void select(const wchar_t* name) { currentAreaTree()->tree().SelectItem(at(name).item); }
    // The visibility of the group component of the node's own properties; -1 without it.
    int groupShown(const wchar_t* name) {
        // Three results: 1 shown, 0 hidden, -1 when the properties or the component cannot be
        // read. A 0 therefore also proves that the component exists.
        bool visible = false;
        return getComponentVisible(at(name).override1, melvorText(86), visible) ? visible : -1;
    }
    // Lists the on flags of the nodes in pre-order, + for on. The flag and the display can differ,
    // as for the excluded C, so tests check groupShown() beside it.
    std::string shownGroups() {
        std::string out;
        for (const CAreaTreeNode& n : currentAreaTree()->nodes())
            out += std::string(n.on ? "+" : "-") + win::toUtf8(n.name.GetString()) + " ";
        return out;
    }

    AcApDocument* doc = nullptr;
    AcDbDatabase* db = nullptr;
    // In pre-order: 0 Root, 1 A, 2 A1, 3 B, 4 B1, 5 C.
    AcDbObjectId zones[6];
};

// The stored gross area group names the root, so the command opens the window without asking for a
// zone.
TEST_F(AreaTree, OpensOnTheRootZoneInPreOrderWithTheStoredModesQueued) {
    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, zones[0], db);
    const std::vector<std::wstring> queued = start();
    EXPECT_EQ(queued, (std::vector<std::wstring>{L"ARCH_PA_DISP_MODE", L"ARCH_PA_GROUPS", L"ARCH_PA_AREA_HATCH",
                                                 L"ARCH_PA_BORDER_VIS"}));
    CDocWindow* window = currentAreaTree();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CAdUiDockControlBar::findShown(L"Area Tree"), window);
    EXPECT_EQ(window->dockedSide(), static_cast<UINT>(AFX_IDW_DOCKBAR_LEFT));
    std::wstring order;
    // The star marks an excluded node; of the six zones that is C alone.
    for (const CAreaTreeNode& n : window->nodes()) order += std::wstring(n.name) + (n.excluded ? L"* " : L" ");
    EXPECT_EQ(order, L"Root A A1 B B1 C* ");
    EXPECT_EQ(window->tree().GetItemText(window->tree().GetSelectedItem()), L"Root");
    EXPECT_NE(window->tree().GetItemState(at(L"B").item, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);

    AcDbObjectId selected;
    EXPECT_TRUE(getSelectedTreeObject(selected));
    EXPECT_EQ(selected, zones[0]);
    // A zone in the tree gives its colour index, a null id gives -1.
    EXPECT_EQ(getTreeNodeNumber(zones[4]), at(L"B1").colorIndex);
    EXPECT_EQ(getTreeNodeNumber(AcDbObjectId()), -1);

    // A second start leaves the one window alone.
    start();
    EXPECT_EQ(findAreaTreeRecord(doc->fileName())->windows.size(), 1u);
    aced::runTypedCommand(L"ARCH_END_TREE");
    // Ending the tree removes the document's record. After that the selection query fails and
    // hands back a null id, and a zone known before gives -1, not the 0 of an uncoloured node.
    EXPECT_EQ(findAreaTreeRecord(doc->fileName()), nullptr);
    EXPECT_FALSE(getSelectedTreeObject(selected));
    EXPECT_TRUE(selected.isNull());
    EXPECT_EQ(getTreeNodeNumber(zones[0]), -1) << "no window is no uncoloured node";
}

// Pins the layout in the client area, with a margin of 6 on each side and all rows as high as the
// children mode box.
TEST_F(AreaTree, TheCheckBoxesFillRowsBelowTheTreeFromTheBottomUp) {
    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, zones[0], db);
    start();
    CDocWindow* window = currentAreaTree();
    ASSERT_NE(window, nullptr);
    // Window rectangles come in screen coordinates; they are converted so that the result does not
    // depend on where the bar is docked.
    auto rectOf = [&](CWnd& control) {
        CRect r;
        control.GetWindowRect(&r);
        window->ScreenToClient(&r);
        return r;
    };
    CRect bar;
    window->GetClientRect(&bar);
    EXPECT_EQ(std::pair(bar.Width(), bar.Height()), std::pair(320, 220));
    const int h = rectOf(window->box(kChildrenModeBox)).Height();
    EXPECT_GT(h, 2);
    // From the bottom row upwards, so the order of this array is the order being tested.
    const AreaTreeControl rows[] = {kChildrenModeBox, kFollowSelectionBox, kAreaHatchBox, kGroupDisplayBox};
    for (int row = 1; row <= 4; ++row) {
        const CRect r = rectOf(window->box(rows[row - 1]));
        // With h = 20, row 1 runs from 194 to 214 and row 4 from 134 to 154. The tree then ends at
        // 134, right where the top row begins.
        EXPECT_EQ(r, CRect(6, 220 - 6 - row * h, 314, 220 - 6 - row * h + h)) << "row " << row;
    }
    EXPECT_EQ(rectOf(window->tree()), CRect(6, 6, 314, 220 - 6 - 4 * h));
}

// Erasing the zone class's representation leaves the nodes without display properties, while
// switching must still work on the flags stored with the zone.
TEST_F(AreaTree, WithoutTheGroupRepresentationNodesAreUncolouredAndOnlyFlagsChange) {
    AcDbObjectId rep;
    ASSERT_EQ(aecRepOfClass(db, AecDbDispRepZone::desc(), rep, false), Acad::eOk);
    {
        // The block closes the erased object before the window opens and looks for the
        // representation.
        AcDbObjectPointer<AcDbObject> object(rep, AcDb::kForWrite);
        ASSERT_EQ(object->erase(), Acad::eOk);
    }
    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, zones[0], db);
    setPrefs(QuorvelSpacePrefs::kTreeSwitch1, 1);
    start();
    CDocWindow* window = currentAreaTree();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(at(L"B").override1.isNull());
    // 0 means in the tree but uncoloured; -1 would mean not in the tree.
    EXPECT_EQ(getTreeNodeNumber(zones[3]), 0);
    select(L"B");
    window->toggleGroupDisplay(0);
    EXPECT_TRUE(at(L"B").on);
    EXPECT_EQ(storedNodeFlags(zones[3]), kNodeOn);
}

TEST_F(AreaTree, WithoutARootZoneTheUserPicksOneAndWithoutZonesNothingIsAsked) {
    // An empty answer to the zone prompt stands for picking nothing. No root zone is stored here,
    // so the prompt does appear.
    win::ui::inputQueue().pushToken(L"");
    start();
    EXPECT_EQ(currentAreaTree(), nullptr) << "nothing picked";
    AcApDocument* empty = nullptr;
    ASSERT_EQ(aced::documents::newDrawing(empty), Acad::eOk);
    acDocManager->activateDocument(empty);
    // A token that a prompt would consume. The command is run directly, because start() empties
    // the queue and would hide whether the token was left.
    win::ui::inputQueue().pushToken(L"unread");
    aced::runTypedCommand(L"ARCH_START_TREE");
    EXPECT_EQ(currentAreaTree(), nullptr);
    EXPECT_EQ(win::ui::inputQueue().takeAll().size(), 1u) << "no prompt took the answer";
}

// The stored selection is the leaf A1 with children mode on, a pair the window refuses: it reports
// text 61, resets the stored switch to 0 and leaves ARCH_PA_DISP_MODE out of the queue.
TEST_F(AreaTree, ChildrenModeStoredOnALeafIsRefusedAndNotQueued) {
    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, zones[0], db);
    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdTreeTopGroup, zones[2], db);
    setPrefs(QuorvelSpacePrefs::kTreeSwitch5, 1);
    setPrefs(QuorvelSpacePrefs::kTreeSwitch1, 1);
    const std::vector<std::wstring> queued = start();
    EXPECT_EQ(queued, (std::vector<std::wstring>{L"ARCH_PA_GROUPS", L"ARCH_PA_AREA_HATCH", L"ARCH_PA_BORDER_VIS"}));
    EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{std::wstring(melvorText(61))});
    EXPECT_EQ(QuorvelSpacePrefs::getIntMember(QuorvelSpacePrefs::kTreeSwitch5, db), 0);
    CDocWindow* window = currentAreaTree();
    EXPECT_FALSE(window->isChecked(kChildrenModeBox));
    EXPECT_FALSE(window->box(kChildrenModeBox).IsWindowEnabled());
    EXPECT_EQ(window->tree().GetItemText(window->tree().GetSelectedItem()), L"A1");
}

// A window open on Root with group display on and nothing shown.
class AreaTreeSwitching : public AreaTree {
protected:
    // The preferences come before start(), which reads them. Switching all groups off gives every
    // test the same state, and clearing the transcript last keeps the setup's output out of the
    // message checks.
    void SetUp() override {
        AreaTree::SetUp();
        QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, zones[0], db);
        setPrefs(QuorvelSpacePrefs::kTreeSwitch1, 1);
        start();
        window = currentAreaTree();
        ASSERT_NE(window, nullptr);
        window->switchAllGroupsOff();
        ASSERT_EQ(groupShown(L"B"), 0) << "the zone's properties have the group component";
        win::ui::clearTranscript();
    }
    // The y of the zone's placement in the drawing: before any collapse, minus its index.
    double y(int zone) {
        AcDbObjectPointer<AecDbZone> z(zones[zone], AcDb::kForRead);
        return z->placementMatrix().translation().y;
    }
    CDocWindow* window = nullptr;
};

// A group cannot be shown together with a group above or below it. Switching one on asks first,
// and Yes hides the other. Answers are queued before the call, since the question is asked inside
// it.
TEST_F(AreaTreeSwitching, ShownAncestorsAndDescendantsAreAskedForAndHidden) {
    select(L"B");
    window->toggleGroupDisplay(0);
    EXPECT_EQ(groupShown(L"B"), 1);
    win::ui::inputQueue().pushEvent(L"answer No");
    select(L"B1");
    window->toggleGroupDisplay(0);
    EXPECT_EQ(shownGroups(), "-Root -A -A1 +B -B1 -C ") << "No changes nothing";
    win::ui::inputQueue().pushEvent(L"answer Yes");
    window->toggleGroupDisplay(0);
    EXPECT_EQ(shownGroups(), "-Root -A -A1 -B +B1 -C ");
    EXPECT_EQ(groupShown(L"B"), 0);
    EXPECT_EQ(groupShown(L"B1"), 1);
    EXPECT_EQ(storedNodeFlags(zones[4]), kNodeOn);
    // B itself went off, but B1 is its only child and is on, so B is stored with the flag for all
    // children on.
    EXPECT_EQ(storedNodeFlags(zones[3]), kNodeAllChildrenOn);
    win::ui::inputQueue().pushEvent(L"answer Yes");
    select(L"B");
    window->toggleGroupDisplay(0);
    EXPECT_EQ(shownGroups(), "-Root -A -A1 +B -B1 -C ");
    // Text 47 appears twice, for the No and the Yes while the ancestor B was shown; text 48
    // appears once, when B was switched on over its shown child B1.
    EXPECT_EQ(messageBoxes(), (std::vector<std::wstring>{std::wstring(melvorText(47)), std::wstring(melvorText(47)),
                                                         std::wstring(melvorText(48))}));
    // The children of Root at once: the excluded C is switched in its flag only.
    win::ui::inputQueue().pushEvent(L"answer Yes");
    select(L"Root");
    // Argument 1 switches the children of the selected node, 0 the node itself. B was on already
    // and stays on, so the children are set together rather than flipped one by one.
    window->toggleGroupDisplay(1);
    EXPECT_EQ(shownGroups(), "-Root +A -A1 +B -B1 +C ");
    EXPECT_EQ(groupShown(L"A"), 1);
    EXPECT_EQ(groupShown(L"C"), 0);
}

TEST_F(AreaTreeSwitching, WithoutGroupDisplayOnlyTheFlagsChange) {
    // SetCheck changes the box without a click notification, so no command follows;
    // toggleGroupDisplay() reads the box when it is called.
    window->box(kGroupDisplayBox).SetCheck(BST_UNCHECKED);
    select(L"A");
    window->toggleGroupDisplay(0);
    EXPECT_TRUE(at(L"A").on);
    EXPECT_EQ(groupShown(L"A"), 0);
    int image = -1, selectedImage = -1;
    window->tree().GetItemImage(at(L"A").item, image, selectedImage);
    EXPECT_EQ(std::pair(image, selectedImage), std::pair(2 + 4, 2)) << "a shown group with children";
}

// Collapsing A frees the one row of its child. A1 keeps y = -2 and is marked hidden, while B, B1
// and C each move up by 1, C from -5 to -4. Expanding, with argument 1, restores the old places.
TEST_F(AreaTreeSwitching, CollapsingMovesTheFollowingZonesAndExpandingMovesThemBack) {
    select(L"A");
    window->collapseGroup(0);
    EXPECT_TRUE(at(L"A").collapsed);
    EXPECT_TRUE(at(L"A1").hidden);
    EXPECT_EQ(storedNodeFlags(zones[1]) & kNodeCollapsed, kNodeCollapsed);
    EXPECT_EQ(std::vector<double>({y(2), y(3), y(4), y(5)}), std::vector<double>({-2, -2, -3, -4}));
    window->collapseGroup(1);
    EXPECT_FALSE(at(L"A").collapsed);
    EXPECT_FALSE(at(L"A1").hidden);
    EXPECT_EQ(std::vector<double>({y(2), y(3), y(4), y(5)}), std::vector<double>({-2, -3, -4, -5}));
    // A leaf has nothing to collapse: not even its flag changes.
    select(L"B1");
    window->collapseGroup(0);
    EXPECT_FALSE(at(L"B1").collapsed);
    // C, the zone after B1, has not moved either.
    EXPECT_EQ(y(5), -5);
}

TEST_F(AreaTreeSwitching, StoredFlagsReadBack) {
    CAreaTreeNode& a1 = at(L"A1");
    a1.hidden = true;
    a1.on = true;
    ASSERT_TRUE(writeNodeFlags(a1));
    // Clears the flags in memory only, so the values checked below must come from the zone.
    setNodeFlags(a1, 0);
    ASSERT_TRUE(readNodeFlags(a1));
    EXPECT_EQ(std::vector<bool>({a1.on, a1.hidden, a1.collapsed, a1.allChildrenOn}),
              std::vector<bool>({true, true, false, false}));
    // The flags add up: on is 2 and hidden is 8, which makes 10.
    EXPECT_EQ(storedNodeFlags(zones[2]), 10);
}

// Hides the diagram component of A1 and B1 behind the window's back, then lets the window read the
// states again. Both get the same change, so the differing results come from their place in the
// tree.
TEST_F(AreaTreeSwitching, ReadingBackTakesHiddenFromTheDiagramButSkipsTheFirstBranch) {
    const std::wstring diagram = melvorText(133).GetString();
    for (const wchar_t* name : {L"A1", L"B1"}) {
        CAreaTreeNode& node = at(name);
        bool visible = false;
        // The value is not used; the call proves that the component exists before it is switched
        // off.
        ASSERT_TRUE(getComponentVisible(node.override1, diagram.c_str(), visible));
        ASSERT_TRUE(setComponentVisible(node.zoneId, node.override1, diagram.c_str(), false));
    }
    window->syncNodeStates();
    EXPECT_TRUE(at(L"B1").hidden);
    EXPECT_FALSE(at(L"A1").hidden) << "the root's first branch is not read back";
    int image = -1, selectedImage = -1;
    // Reading back must also renew the tree image, not just the node's flag.
    window->tree().GetItemImage(at(L"B1").item, image, selectedImage);
    EXPECT_EQ(selectedImage, 1 + 8) << "a hidden group that is off";
}

// With group display off the command hides B and moves the on flag to its child B1, but does not
// show B1 in the drawing.
TEST_F(AreaTreeSwitching, DisplayModeWithoutGroupDisplayHidesOnlyTheSelectedGroupInChildrenMode) {
    select(L"B");
    window->toggleGroupDisplay(0);
    ASSERT_EQ(groupShown(L"B"), 1);
    window->box(kGroupDisplayBox).SetCheck(BST_UNCHECKED);
    window->box(kFollowSelectionBox).SetCheck(BST_CHECKED);
    window->box(kChildrenModeBox).SetCheck(BST_CHECKED);
    // The typed command has no window argument; it works on the window set here.
    commandingTreeWindow() = window;
    aced::runTypedCommand(L"ARCH_PA_DISP_MODE");
    EXPECT_EQ(shownGroups(), "-Root -A -A1 -B +B1 -C ");
    EXPECT_EQ(groupShown(L"B"), 0);
    EXPECT_EQ(groupShown(L"B1"), 0);
    // In children mode a leaf cannot be selected.
    select(L"B1");
    // The window refuses the leaf with text 52 and puts the selection back on B.
    EXPECT_EQ(window->tree().GetSelectedItem(), at(L"B").item);
    EXPECT_EQ(messageBoxes().back(), std::wstring(melvorText(52)));
}

// Covers storing, replacing and applying. Each script is loaded before its call, because the
// dialogs run inside the call and take their input from the queue.
TEST_F(AreaTreeSwitching, NamedStatesAreStoredAndApplied) {
    select(L"B1");
    window->toggleGroupDisplay(0);
    // The empty name is refused with text 18 and the dialog stays open, so the second entry goes
    // to the same dialog.
    win::ui::inputQueue().loadScript(L"@dialog 18823 type 1018 \"\"\n@dialog 18823 ok\n"
                                     L"@dialog 18823 type 1018 \"A\"\n@dialog 18823 ok\n");
    window->storeTreeState();
    AcDbDictionary* states = getPlvxDict(L"TREE_SETTINGS", AcDb::kForRead, db);
    ASSERT_NE(states, nullptr);
    AcDbObjectId recordId;
    ASSERT_EQ(states->getAt(L"A", recordId), Acad::eOk);
    // The dictionary was handed out open for reading; it is closed before the next store has to
    // change it.
    states->close();
    resbuf* chain = nullptr;
    {
        AcDbObjectPointer<AcDbXrecord> record(recordId, AcDb::kForRead);
        // The chain is a copy owned by the caller, which is why it is released below.
        ASSERT_EQ(record->rbChain(&chain), Acad::eOk);
    }
    std::string pairs;
    for (int i = 0; i < 6; ++i) {
        int state = -1;
        // One digit per zone in the order of the array, ? for a zone without an entry. Only index
        // 4, B1, is on: 000010.
        pairs += findTreeStatePair(chain, zones[i], state) ? std::to_string(state) : "?";
    }
    acutRelRb(chain);
    EXPECT_EQ(pairs, "000010");

    // The name is taken: No keeps the dialog, Yes replaces the state.
    win::ui::inputQueue().loadScript(L"@dialog 18823 type 1018 \"A\"\n@dialog 18823 ok\n@answer No\n"
                                     L"@dialog 18823 ok\n@answer Yes\n");
    window->storeTreeState();
    // The 18 comes from the empty name in the first store, the two 17 from the questions about the
    // taken name A.
    EXPECT_EQ(messageBoxes(), (std::vector<std::wstring>{std::wstring(melvorText(18)), std::wstring(melvorText(17)),
                                                         std::wstring(melvorText(17))}));
    // An empty queue shows that each line of the script was taken, so the dialog did stay open
    // after No.
    EXPECT_TRUE(win::ui::inputQueue().empty());

    // The standard state shows the groups without sub-groups; the excluded C stays as it is.
    win::ui::inputQueue().loadScript(L"@dialog 122 ok\n");
    window->loadTreeState();
    EXPECT_EQ(shownGroups(), "-Root -A +A1 -B +B1 -C ");
    EXPECT_EQ(groupShown(L"A1"), 1);
}

// The context menu's items, in the order 2001 2002 2003 40003 40004 40006 40007: "-" disabled,
// "e" enabled, "c" enabled and checked (a disabled checked item shows as "C").
std::string menuStates() {
    std::wstring items;
    // Later records overwrite earlier ones, so the result describes the menu shown last.
    for (const win::ui::UiRecord& r : win::ui::transcript())
        if (r.kind == "menu") items = r.text;
    std::string out;
    // The quote after the number opens the item's label; searching with it keeps a longer number
    // that begins with the same digits from matching.
    for (const wchar_t* id : {L"2001\"", L"2002\"", L"2003\"", L"40003\"", L"40004\"", L"40006\"", L"40007\""}) {
        const std::size_t at = items.find(id);
        if (at == std::wstring::npos) return "missing";
        // Finds the end of the label; the states stand between it and the next quote, so words
        // inside a label are not mistaken for states. For the last item there is no next quote,
        // and substr takes the rest of the text.
        const std::size_t close = items.find(L'"', at + std::wcslen(id));
        const std::wstring rest = items.substr(close + 1, items.find(L'"', close + 1) - close - 1);
        const bool disabled = rest.find(L"disabled") != std::wstring::npos, checked = rest.find(L"checked") != std::wstring::npos;
        out += disabled ? (checked ? "C" : "-") : (checked ? "c" : "e");
    }
    return out;
}

// Each letter stands for one id in the order of menuStates(). For B1 with groups on, ---e-ee means
// that 40003, 40006 and 40007 are enabled; the leaf loses 2002 and 40004, which B has.
TEST_F(AreaTreeSwitching, ContextMenuItemsFollowTheSelectionAndTheBoxes) {
    struct Case {
        const wchar_t* selected;
        bool groups, follow, childrenMode;
        const char* states;
    } cases[] = {
        {L"B", true, false, false, "-e-eeee"},
        {L"B", false, false, false, "-e-ee--"},
        {L"B", true, true, true, "ce-----"},
        {L"B1", true, false, false, "---e-ee"},
    };
    for (const Case& c : cases) {
        // Following and children mode of the previous case must be off before selecting, or the
        // selection would switch groups or the leaf B1 would be refused. The boxes are set for the
        // case after it.
        window->box(kFollowSelectionBox).SetCheck(BST_UNCHECKED);
        window->m_childrenMode = false;
        select(c.selected);
        window->box(kGroupDisplayBox).SetCheck(c.groups ? BST_CHECKED : BST_UNCHECKED);
        window->box(kFollowSelectionBox).SetCheck(c.follow ? BST_CHECKED : BST_UNCHECKED);
        window->box(kChildrenModeBox).SetCheck(c.childrenMode ? BST_CHECKED : BST_UNCHECKED);
        window->showContextMenu(CPoint(0, 0));
        EXPECT_EQ(menuStates(), c.states) << win::toUtf8(c.selected) << " groups " << c.groups << " follow " << c.follow;
    }
    // A shown group's item is checked.
    window->box(kFollowSelectionBox).SetCheck(BST_UNCHECKED);
    select(L"B1");
    window->toggleGroupDisplay(0);
    window->showContextMenu(CPoint(0, 0));
    // Compared with the last case above only 40003 changes, from enabled to checked.
    EXPECT_EQ(menuStates(), "---c-ee");
}

// With following on, selecting is enough to switch: A is shown and goes off again when B is
// selected, and the zone is stored as the tree's top group for the next opening.
TEST_F(AreaTreeSwitching, FollowingTheSelectionShowsTheSelectedGroupAndRemembersIt) {
    window->box(kFollowSelectionBox).SetCheck(BST_CHECKED);
    select(L"A");
    select(L"B");
    EXPECT_EQ(shownGroups(), "-Root -A -A1 +B -B1 -C ");
    EXPECT_EQ(groupShown(L"A"), 0);
    EXPECT_EQ(groupShown(L"B"), 1);
    EXPECT_EQ(QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdTreeTopGroup, db), zones[3]);
    // Children mode is offered for B, which has a child, and withdrawn for the leaf C below.
    EXPECT_TRUE(window->box(kChildrenModeBox).IsWindowEnabled());
    select(L"C");
    EXPECT_TRUE(at(L"C").on);
    EXPECT_EQ(groupShown(L"C"), 0) << "the excluded group is never shown";
    EXPECT_FALSE(window->box(kChildrenModeBox).IsWindowEnabled());
}

// The window belongs to its document: activating another drawing hides it and coming back shows
// the same window again.
TEST_F(AreaTreeSwitching, OnlyTheActiveDocumentShowsItsWindow) {
    AcApDocument* second = nullptr;
    ASSERT_EQ(aced::documents::newDrawing(second), Acad::eOk);
    acDocManager->activateDocument(second);
    EXPECT_FALSE(window->IsWindowVisible());
    acDocManager->activateDocument(doc);
    EXPECT_TRUE(window->IsWindowVisible());
}

TEST_F(AreaTreeSwitching, AreaHatchOffHidesOnlyTheNamesOfTheAreaStyle) {
    AcDbObjectId style;
    ASSERT_EQ(aecFindStyle(db, kAecAreaStyles, L"Standard", style), Acad::eOk);
    // The command finds the style to change through this preference, so it is set before the
    // command runs.
    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdAreaStyle, style, db);
    AcDbObjectIdArray views;
    ASSERT_GT(getViewsForClass(AecDbSpace::desc(), views), 0);
    const std::wstring hatch = melvorText(87).GetString(), name = melvorText(88).GetString();
    // Gives the style its own properties for the views of the space class, with both components
    // on, so that there is something to switch off.
    ASSERT_TRUE(writeStyleDisplayOverrides(style, views, {hatch, name}, true));
    auto shown = [&] {
        std::string out;
        AcDbObjectPointer<AcDbObject> s(style, AcDb::kForRead);
        // Two letters per override, H for the hatch and N for the name. A component that cannot be
        // read leaves its bool false and shows as a dash.
        for (const AecDispOverride& o : aecDisplayOverrides(s.object())) {
            bool h = false, n = false;
            getComponentVisible(o.propsId, hatch.c_str(), h);
            getComponentVisible(o.propsId, name.c_str(), n);
            out += std::string(h ? "H" : "-") + (n ? "N" : "-") + " ";
        }
        return out;
    };
    const std::string before = shown();
    // Without at least one override showing both, the comparison below would pass with nothing
    // switched.
    ASSERT_NE(before.find("HN"), std::string::npos);
    commandingTreeWindow() = window;
    window->box(kAreaHatchBox).SetCheck(BST_UNCHECKED);
    aced::runTypedCommand(L"ARCH_PA_AREA_HATCH");
    std::string expected = before;
    // Builds the expected text by turning each HN into H-. Each pass removes one match, so the
    // loop ends; overrides with other letters must stay as they were.
    for (std::size_t at = expected.find("HN"); at != std::string::npos; at = expected.find("HN")) expected[at + 1] = '-';
    EXPECT_EQ(shown(), expected);
    window->box(kAreaHatchBox).SetCheck(BST_CHECKED);
    aced::runTypedCommand(L"ARCH_PA_AREA_HATCH");
    // Checking the box again has to bring back exactly the first state.
    EXPECT_EQ(shown(), before);
}

// The search expects zone and state to alternate. Pairs before a break in that order are still
// found, those after it are not.
TEST_F(AreaTree, AStateChainOutOfOrderMatchesNoZoneAfterTheFault) {
    const AcDbObjectId z1 = zones[1], z2 = zones[2], z3 = zones[3];
    // A head on the stack that only carries the link; the chain proper starts at rbnext, and only
    // that part is released at the end.
    resbuf head{};
    // The stored 5 is read back as 1 below: a state other than 0 counts as on.
    resbuf* tail = appendTreeStatePair(&head, z1, 5);
    tail = appendTreeStatePair(tail, z2, 0);
    // A lone integer where a zone should follow. The next pair is linked behind it, so z3 is in
    // the chain but out of step.
    tail->rbnext = acutNewRb(AcDb::kDxfInt16);
    appendTreeStatePair(tail->rbnext, z3, 1);
    struct Case {
        AcDbObjectId zone;
        bool found;
        int state;
    } cases[] = {{z1, true, 1}, {z2, true, 0}, {z3, false, -1}};
    for (const Case& c : cases) {
        // Starts at -1 to show that a failed search leaves the caller's value alone.
        int state = -1;
        EXPECT_EQ(findTreeStatePair(head.rbnext, c.zone, state), c.found);
        EXPECT_EQ(state, c.state);
    }
    acutRelRb(head.rbnext);
}

}  // namespace
