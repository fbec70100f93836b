// Multi-view block references drawn in a regeneration: through the representations of the
// current top view set, attributes as text primitives, grips from the current representation;
// and the suffixes of the drawing setup.
#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbDwgMemoryFiler.h"
#include "AecDbMvBlock.h"
#include "AecDisplay.h"
#include "AecDrawingSetup.h"
#include "aced/draw_recorder.h"
#include "aec_tag_block.h"

namespace {

// A drawing with one reference at (10, 20) whose view block carries an attribute. The constructor
// follows the order the ids need: content and block, then the definition, then the reference.
struct TagInView {
    AcDbDatabase db{true, true};
    AcDbObjectId block, def, ref;
    TagInView() {
        EXPECT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
        block = aectest::addTagBlock(db);
        EXPECT_EQ(aecAddMvBlockDef(&db, L"SpaceTag", {{AecDbDispRepMvBlockRef::desc(), L"TAGBLK"}}, def), Acad::eOk);
        AcDbObjectId setId, repId;
        EXPECT_EQ(aecCurrentTopViewSet(&db, setId), Acad::eOk);
        EXPECT_EQ(aecRepOfClass(&db, AecDbDispRepMvBlockRef::desc(), repId, true), Acad::eOk);
        AecDbDispSet* set = nullptr;
        EXPECT_EQ(aecOpenObject(set, setId, AcDb::kForWrite), Acad::eOk);
        // Drawing goes through the current top view set, so the rep must be a member; it is added
        // only when the set does not hold it yet.
        if (!set->contains(repId)) set->addRep(repId);
        set->close();
        EXPECT_EQ(aecAddMvBlockRef(&db, def, {10, 20, 0}, AcDbObjectId(), ref), Acad::eOk);
    }
};

TEST(AecDbMvBlockDraw, AttributesAreDrawnAsTextsOfTheirInstance) {
    TagInView t;
    AecDbMvBlockRef* r = nullptr;
    ASSERT_EQ(aecOpenObject(r, t.ref, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(r->setAttributeText(L"SPACES:NAME", L"Office"), Acad::eOk);
    ASSERT_EQ(r->setWidthFactor(0, 0, 0.8), Acad::eOk);
    r->setScale(AcGeScale3d(2.0));
    aced::DrawRecorder recorder(&t.db);
    recorder.drawEntity(r);
    const auto texts = recorder.primitives(aced::DrawPrimitive::Kind::Text);
    const auto lines = recorder.primitives(aced::DrawPrimitive::Kind::Polyline);
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> boxes;
    EXPECT_EQ(r->getAttributeBoxes(0, boxes), Acad::eOk);
    // The reference has one view instance, so index 1 is refused, and boxes must still hold the
    // single box of the call before.
    EXPECT_EQ(r->getAttributeBoxes(1, boxes), Acad::eInvalidIndex);
    r->close();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, L"Office");
    // The text keeps its own height although the reference is scaled by 2.
    EXPECT_EQ(texts[0].height, 0.25);
    EXPECT_EQ(texts[0].width, 0.8);
    EXPECT_EQ(texts[0].world(texts[0].center), AcGePoint3d(10, 20, 0));
    ASSERT_FALSE(lines.empty()) << "the block's line";
    // The block's line starts at (-0.5, -0.2): times 2 and moved by (10, 20) this gives (9, 19.6).
    EXPECT_EQ(lines[0].world(lines[0].points[0]), AcGePoint3d(9, 19.6, 0));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, AcGePoint3d(0, 0, 0));
    // Each character is 0.6 of the height wide, times the width factor: 0.6 * 0.25 * 0.8 * 6
    // letters of "Office" = 0.72. The scale of 2 does not enter, so the box is in unscaled
    // coordinates.
    EXPECT_NEAR(boxes[0].second.x, 0.6 * 0.25 * 0.8 * 6, 1e-12);
    EXPECT_EQ(boxes[0].second.y, 0.25);
}

TEST(AecDbMvBlockDraw, GripsComeFromTheCurrentRepresentation) {
    TagInView t;
    AecDbMvBlockRef* r = nullptr;
    ASSERT_EQ(aecOpenObject(r, t.ref, AcDb::kForWrite), Acad::eOk);
    AcGePoint3dArray grips;
    AcDbIntArray modes, ids;
    ASSERT_EQ(r->getGripPoints(grips, modes, ids), Acad::eOk);
    ASSERT_EQ(grips.length(), 1);
    EXPECT_EQ(grips[0], AcGePoint3d(10, 20, 0));
    AcDbIntArray first;
    first.append(0);
    // Grip 0 is the location itself, so moving it moves the reference: (10, 20) plus (1, 2).
    ASSERT_EQ(r->moveGripPointsAt(first, AcGeVector3d(1, 2, 0)), Acad::eOk);
    EXPECT_EQ(r->location(), AcGePoint3d(11, 22, 0));
    AcDbIntArray other;
    other.append(3);
    // An index without a grip is no error: the call returns eOk and moves nothing.
    ASSERT_EQ(r->moveGripPointsAt(other, AcGeVector3d(1, 2, 0)), Acad::eOk);
    EXPECT_EQ(r->location(), AcGePoint3d(11, 22, 0)) << "no such grip";
    r->close();
}

TEST(AecDrawingSetup, SuffixesAreFiled) {
    AecDbDrawingSetup setup;
    EXPECT_STREQ(setup.areaSuffix(), L"");
    setup.setAreaSuffix(L"m\u00b2");
    setup.setVolumeSuffix(L"m\u00b3");
    AcDbDwgMemoryFiler filer;
    ASSERT_EQ(setup.dwgOutFields(&filer), Acad::eOk);
    // Back to the start, or the read would begin behind the fields just written.
    filer.seek(0, 0);
    AecDbDrawingSetup back;
    ASSERT_EQ(back.dwgInFields(&filer), Acad::eOk);
    EXPECT_STREQ(back.areaSuffix(), L"m\u00b2");
    EXPECT_STREQ(back.volumeSuffix(), L"m\u00b3");
}

}  // namespace
