// Arch_SplitArea in process: a partial area of a room divided along a line picked after the
// prompt, the new areas joining the divided area's group with its name, description, the
// partial-area style and a tag each; the division line erased on Yes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecDisplay.h"
#include "AecPropertySets.h"
#include "KavrinNewObjectMsg.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZubDrawingFixture.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"
#include "aced/command_exec.h"
#include "archPartialSpace.h"
#include "arch_working_drawing.h"
#include "kavrax_model.h"
#include "win/ui_driver.h"

namespace {

using Prefs = QuorvelSpacePrefs;

// An erased object fails to open here, so false stands for erased as well as for a null id; the
// tests use it to see whether the division line survived.
bool exists(const AcDbObjectId& id) {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk) return false;
    object->close();
    return true;
}

// Each test starts from one partial area in a group, with the style and the division line ready.
// SetUp fills the ids below and needs the drawing of WorkingDrawing first.
class SplitArea : public arch::testing::WorkingDrawing {
protected:
    AcDbObjectId partial, area, zone, style, line;

    void SetUp() override {
        WorkingDrawing::SetUp();
        // Queue and transcript are shared across tests; leftovers of an earlier one would answer
        // this test's prompts or pass for its last message.
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        aecEnsureStandardContent(db.get());
        aecProvideViewReps(db.get());
        aecEnsureZoneContent(db.get());
        CZubAecSpacesApp::initStandardDictEntries(db.get());
        // A 10 x 6 room outline made into a partial space over an AEC area.
        auto* outline = new AcDbPolyline();
        const AcGePoint2d corners[] = {{0, 0}, {10, 0}, {10, 6}, {0, 6}};
        for (unsigned i = 0; i < 4; ++i) outline->addVertexAt(i, corners[i]);
        outline->setClosed(true);
        AcDbObjectIdArray polylines;
        polylines.append(appendToModel(db.get(), outline));
        std::vector<ZUB_CAecGeometry*> made;
        ZUB_CAecGeometry::createFromPolyArray(made, polylines, db.get());
        ASSERT_EQ(made.size(), 1u);
        partial = made[0]->getIdAec();
        for (ZUB_CAecGeometry* geometry : made) delete geometry;
        area = ZUB_CAecGeometry(partial).getIdAecDbArea();
        AecDbSpace* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, area, AcDb::kForWrite), Acad::eOk);
        space->setName(L"Kitchen");
        space->setDescription(L"Cooking");
        space->close();
        ASSERT_EQ(aecAddZone(db.get(), L"Wohnen", AcDbObjectId::kNull, AcGePoint3d::kOrigin, zone), Acad::eOk);
        int added = 0;
        ASSERT_EQ(aecAttachToZone(zone, area, added), Acad::eOk);
        ensureAreaGroupWatcher(db.get());
        ASSERT_EQ(aecProvideStyle(db.get(), kAecAreaStyles, L"Partial", AecDbAreaStyle::desc(), style), Acad::eOk);
        Prefs::setObjectIdMember(Prefs::kIdAreaStyle, style, db.get());
        // The line at x = 4 runs from y = -1 to y = 7 and so crosses the lower and upper edges of
        // the outline, cutting the 10 x 6 room into 4 x 6 and 6 x 6.
        line = appendToModel(db.get(), new AcDbLine(AcGePoint3d(4, -1, 0), AcGePoint3d(4, 7, 0)));
    }
    // The split target is kept in the global theSpacesAppUI and would otherwise reach the next
    // test. The watcher is removed before the base class tears down, while the drawing can still
    // be used.
    void TearDown() override {
        theSpacesAppUI.m_objIdSpaceToSplit = AcDbObjectId::kNull;
        theSpacesAppUI.m_pPartialSpaceToSplit = nullptr;
        deleteAreaGroupWatcher(db.get());
        win::ui::inputQueue().clear();
        WorkingDrawing::TearDown();
    }

    // Tags are asked for with the property set "Spaces" and the block "AreaTag" at scale 2.
    void askForTags() {
        AcDbObjectId setDef, blockDef;
        ASSERT_EQ(aecAddPropertySetDef(db.get(), L"Spaces", {L"AecDbSpace", L"AecDbArea"}, false, setDef), Acad::eOk);
        ASSERT_EQ(aecAddMvBlockDef(db.get(), L"AreaTag", {}, blockDef), Acad::eOk);
        ASSERT_EQ(Prefs::setAnnoSettings(false, true, L"Spaces", L"AreaTag", 2.0), 1);
    }

    // The member areas of the group.
    std::vector<AcDbObjectId> members() {
        AecDbZone* group = nullptr;
        EXPECT_EQ(acdbOpenObject(group, zone, AcDb::kForRead), Acad::eOk);
        std::vector<AcDbObjectId> ids = group->attachedObjects();
        group->close();
        return ids;
    }

    // The objects each multi-view block reference of model space tags.
    std::vector<AcDbObjectId> taggedObjects() {
        std::vector<AcDbObjectId> tagged;
        for (const AcDbObjectId& id : zubtest::BlockEntities(db.get())) {
            AecDbMvBlockRef* reference = nullptr;
            if (acdbOpenObject(reference, id, AcDb::kForRead) != Acad::eOk) continue;
            AecDbTagAnchor* anchor = reference->getAnchor();
            // A reference without an anchor adds a null id, so a tag attached to nothing makes a
            // comparison fail instead of dropping out of it.
            tagged.push_back(anchor != nullptr ? anchor->referenceId() : AcDbObjectId::kNull);
            delete anchor;
            reference->close();
        }
        return tagged;
    }

    // The order must match what the command asks for: the line, the token after it, then the
    // question about erasing. Where a point is asked, it has to be queued before this call.
    void pushLineAndAnswer(const wchar_t* answer) {
        auto& queue = win::ui::inputQueue();
        queue.pushToken(handleOf(line));  // the division line
        queue.pushToken(L"");
        queue.pushEvent(std::wstring(L"answer ") + answer);
    }
};

TEST_F(SplitArea, APointOutsideEveryPartialAreaIsTold) {
    // (20,20) lies outside the 10 x 6 outline. No line is queued, because the command ends with
    // the message.
    win::ui::inputQueue().pushToken(L"20,20");
    aced::runTypedCommand(L"Arch_SplitArea");
    ASSERT_FALSE(win::ui::transcript().empty());
    const win::ui::UiRecord& box = win::ui::transcript().back();
    EXPECT_EQ(box.kind, "msgbox");
    EXPECT_EQ(box.text, L"No partial area found for this point!");
    EXPECT_EQ(members(), std::vector<AcDbObjectId>{area});
    EXPECT_TRUE(exists(line));
}

TEST_F(SplitArea, NewAreasJoinTheGroupNamedStyledAndTaggedAndYesErasesTheLine) {
    askForTags();
    // (2,3) lies inside the outline, left of the division line. All input is queued before the
    // command runs, as it reads the queue while running.
    win::ui::inputQueue().pushToken(L"2,3");
    pushLineAndAnswer(L"Yes");
    aced::runTypedCommand(L"Arch_SplitArea");
    EXPECT_TRUE(win::ui::inputQueue().empty());
    EXPECT_FALSE(exists(line));
    const std::vector<AcDbObjectId> inGroup = members();
    ASSERT_EQ(inGroup.size(), 3u);  // the divided area stays a member
    // Leaving out the first entry, the divided area, keeps the two new ones of the three members.
    std::vector<AcDbObjectId> made(inGroup.begin() + 1, inGroup.end());
    for (const AcDbObjectId& id : made) {
        AecDbSpace* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, id, AcDb::kForRead), Acad::eOk);
        EXPECT_STREQ(space->name(), L"Kitchen");
        EXPECT_STREQ(space->description(), L"Cooking");
        EXPECT_EQ(space->styleId(), style);
        space->close();
    }
    // Comparing the whole lists checks that each new area has exactly one tag, in group order, and
    // that the divided area has none.
    EXPECT_EQ(taggedObjects(), made);
}

TEST_F(SplitArea, FromTheSheetNoPointIsAskedAndNoKeepsTheLine) {
    archPartialSpace* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, partial, AcDb::kForRead), Acad::eOk);
    theSpacesAppUI.m_pPartialSpaceToSplit = object->root();
    object->close();
    // With the pointer and the id both set the target is known, so the queue starts with the line
    // and holds no point.
    theSpacesAppUI.m_objIdSpaceToSplit = partial;
    pushLineAndAnswer(L"No");
    theSpacesAppUI.carryOutSheetCode(CZubSpacesAppUI::kCodeSplitArea, nullptr);
    EXPECT_TRUE(win::ui::inputQueue().empty());
    EXPECT_TRUE(exists(line));
    // No spares the line but does not undo the split: one divided area plus two new ones.
    EXPECT_EQ(members().size(), 3u);
    EXPECT_TRUE(taggedObjects().empty());  // the annotation settings ask for no tags
}

}  // namespace
