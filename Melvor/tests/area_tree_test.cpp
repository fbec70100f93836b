// The area tree window of Melvor loaded in process: opening on a zone hierarchy with the stored
// modes, switching and collapsing groups, the display commands, and named tree states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AcDbXrecord.h"
#include "AecDbZone.h"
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
#include "rxdlinker.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace {

namespace fs = std::filesystem;

class TreeEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static const arch::testing::TempFolder folder{"melvor-area-tree-test"};
        arch::testing::pointPlatformAtTestFolder(folder.path());
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false));
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Melvor.arx", false));
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TreeEnvironment);

std::vector<std::wstring> messageBoxes() {
    std::vector<std::wstring> boxes;
    for (const win::ui::UiRecord& r : win::ui::transcript())
        if (r.kind == "msgbox") boxes.push_back(r.text);
    return boxes;
}

// Root with A (A1), B (B1) and C, one unit apart in y from Root downwards, in pre-order.
class AreaTree : public ::testing::Test {
protected:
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
            ASSERT_EQ(aecAddZone(db, names[i], AcDbObjectId(), AcGePoint3d(0, -i, 0), zones[i]), Acad::eOk);
        }
        int added = 0;
        for (auto [parent, child] : {std::pair{0, 1}, {0, 3}, {0, 5}, {1, 2}, {3, 4}})
            ASSERT_EQ(aecAttachToZone(zones[parent], zones[child], added), Acad::eOk);
        win::ui::clearTranscript();
    }
    void TearDown() override {
        aced::documents::closeAll(true);
        win::ui::inputQueue().clear();
    }

    // Runs ARCH_START_TREE; the command lines the window queued.
    std::vector<std::wstring> start() {
        aced::runTypedCommand(L"ARCH_START_TREE");
        std::vector<std::wstring> queued;
        for (const win::ui::ScriptItem& item : win::ui::inputQueue().takeAll())
            if (!item.text.empty()) queued.push_back(item.text);
        return queued;
    }
    void setPrefs(int member, int value) {
        QuorvelSpacePrefs::setIntMember(static_cast<QuorvelSpacePrefs::eIntMember>(member), value, db);
    }
    int node(const wchar_t* name) const {
        const AreaTreeNodes& nodes = currentAreaTree()->nodes();
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].name == name) return static_cast<int>(i);
        return -1;
    }
    CAreaTreeNode& at(const wchar_t* name) { return currentAreaTree()->nodes()[static_cast<std::size_t>(node(name))]; }
    void select(const wchar_t* name) { currentAreaTree()->tree().SelectItem(at(name).item); }
    // The visibility of the group component of the node's own properties; -1 without it.
    int groupShown(const wchar_t* name) {
        bool visible = false;
        return getComponentVisible(at(name).override1, melvorText(86), visible) ? visible : -1;
    }
    std::string shownGroups() {
        std::string out;
        for (const CAreaTreeNode& n : currentAreaTree()->nodes())
            out += std::string(n.on ? "+" : "-") + win::toUtf8(n.name.GetString()) + " ";
        return out;
    }

    AcApDocument* doc = nullptr;
    AcDbDatabase* db = nullptr;
    AcDbObjectId zones[6];
};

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
    for (const CAreaTreeNode& n : window->nodes()) order += std::wstring(n.name) + (n.excluded ? L"* " : L" ");
    EXPECT_EQ(order, L"Root A A1 B B1 C* ");
    EXPECT_EQ(window->tree().GetItemText(window->tree().GetSelectedItem()), L"Root");
    EXPECT_NE(window->tree().GetItemState(at(L"B").item, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);

    AcDbObjectId selected;
    EXPECT_TRUE(getSelectedTreeObject(selected));
    EXPECT_EQ(selected, zones[0]);
    EXPECT_EQ(getTreeNodeNumber(zones[4]), at(L"B1").colorIndex);
    EXPECT_EQ(getTreeNodeNumber(AcDbObjectId()), -1);

    // A second start leaves the one window alone.
    start();
    EXPECT_EQ(findAreaTreeRecord(doc->fileName())->windows.size(), 1u);
    aced::runTypedCommand(L"ARCH_END_TREE");
    EXPECT_EQ(findAreaTreeRecord(doc->fileName()), nullptr);
    EXPECT_FALSE(getSelectedTreeObject(selected));
    EXPECT_TRUE(selected.isNull());
    EXPECT_EQ(getTreeNodeNumber(zones[0]), -1) << "no window is no uncoloured node";
}

TEST_F(AreaTree, WithoutARootZoneTheUserPicksOneAndWithoutZonesNothingIsAsked) {
    win::ui::inputQueue().pushToken(L"");
    start();
    EXPECT_EQ(currentAreaTree(), nullptr) << "nothing picked";
    AcApDocument* empty = nullptr;
    ASSERT_EQ(aced::documents::newDrawing(empty), Acad::eOk);
    acDocManager->activateDocument(empty);
    win::ui::inputQueue().pushToken(L"unread");
    aced::runTypedCommand(L"ARCH_START_TREE");
    EXPECT_EQ(currentAreaTree(), nullptr);
    EXPECT_EQ(win::ui::inputQueue().takeAll().size(), 1u) << "no prompt took the answer";
}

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

}  // namespace
