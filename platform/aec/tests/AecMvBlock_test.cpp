// Multi-view blocks: definitions with views of view blocks, references with view instances and
// attributes, temporary references, tag anchors, drawing through the rep, DXF filing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfFile.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDisplay.h"
#include "aec_dxf_groups.h"
#include "aec_dxf_round_trip.h"
#include "aec_tag_block.h"

namespace {

// A drawing with the tag block and a definition "SpaceTag" that shows it through the multi-view
// block rep. It holds no reference yet: each test adds its own or uses one outside the drawing.
struct TagDrawing {
    AcDbDatabase db{true, true};
    AcDbObjectId block, def;
    TagDrawing() {
        EXPECT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
        block = aectest::addTagBlock(db);
        EXPECT_EQ(aecAddMvBlockDef(&db, L"SpaceTag", {{AecDbDispRepMvBlockRef::desc(), L"TAGBLK"}}, def), Acad::eOk);
    }
};

}  // namespace

TEST(AecDbMvBlock, DefinitionAndReferenceTakeTheBlocksAttributes) {
    TagDrawing t;
    AcDbObjectId repId, other;
    ASSERT_EQ(aecRepOfClass(&t.db, AecDbDispRepMvBlockRef::desc(), repId, false), Acad::eOk);
    AecDbMvBlockDef* def = nullptr;
    ASSERT_EQ(aecOpenObject(def, t.def, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(def->views().size(), 1u);
    // The definition was given a rep class and a block name; it stores ids, resolved when it was
    // added.
    EXPECT_EQ(def->views()[0].repId, repId);
    ASSERT_EQ(def->views()[0].blocks.size(), 1u);
    EXPECT_EQ(def->views()[0].blocks[0].blockId, t.block);
    def->close();

    // Refusals: a taken name (any case), a missing block, an empty name.
    EXPECT_EQ(aecAddMvBlockDef(&t.db, L"SPACETAG", {{AecDbDispRepMvBlockRef::desc(), L"TAGBLK"}}, other), Acad::eDuplicateKey);
    // The block name is looked up when the definition is made, so an unknown one is refused here
    // and not at drawing time.
    EXPECT_EQ(aecAddMvBlockDef(&t.db, L"X", {{AecDbDispRepMvBlockRef::desc(), L"NONE"}}, other), Acad::eKeyNotFound);
    EXPECT_EQ(aecAddMvBlockDef(&t.db, L"", {}, other), Acad::eInvalidInput);
    // A definition without views is allowed; only the empty name above is refused.
    ASSERT_EQ(aecAddMvBlockDef(&t.db, L"Another", {}, other), Acad::eOk);
    EXPECT_EQ(aecMvBlockDefNames(&t.db), (std::vector<std::wstring>{L"SpaceTag", L"Another"}));   // the dictionary's order

    // A temporary reference, never appended.
    AecDbMvBlockRef temp;
    std::vector<AcDbObjectId> blocks;
    // Without a definition there is nothing to take view blocks from, and the call reports the
    // null id instead of returning an empty list.
    EXPECT_EQ(temp.getViewBlocks(blocks), Acad::eNullObjectId);
    // Setting the definition also builds the view instances and their attributes from its blocks,
    // which the checks below find without any further call.
    ASSERT_EQ(temp.setMvBlockDefId(t.def), Acad::eOk);
    ASSERT_EQ(temp.getViewBlocks(blocks), Acad::eOk);
    EXPECT_EQ(blocks, std::vector<AcDbObjectId>{t.block});
    ASSERT_EQ(temp.viewInstances().size(), 1u);
    ASSERT_TRUE(temp.hasAttributeData());
    const AecMvBlockAttribute* a = temp.attribute(0, L"SPACES:NAME");
    ASSERT_NE(a, nullptr);
    // Text, width factor and height are already filled although nothing has set them on this
    // reference.
    EXPECT_EQ(a->text, L"-");
    EXPECT_EQ(a->widthFactor, 1.0);
    EXPECT_EQ(a->height, 0.25);
    // An unknown view index gives a null pointer, whereas the setters below report a status.
    EXPECT_EQ(temp.attribute(1, L"SPACES:NAME"), nullptr);
    EXPECT_EQ(temp.setAttributeText(L"NONE", L"x"), Acad::eKeyNotFound);
    EXPECT_EQ(temp.setWidthFactor(0, 0, 0.8), Acad::eOk);
    // The indices are view instance and attribute; the block has one attribute, so 0/1 is out of
    // range.
    EXPECT_EQ(temp.setWidthFactor(0, 1, 0.8), Acad::eInvalidIndex);
    // The id passed is in a drawing, so the status concerns the reference, which was never
    // appended: an anchor needs a reference that lives in a database.
    EXPECT_EQ(temp.setTagAnchor(t.def), Acad::eNotInDatabase);
    EXPECT_EQ(temp.getAnchor(), nullptr);
    // The id is valid but names a block, not a multi-view block definition, so the class is
    // checked as well as the id.
    EXPECT_EQ(temp.setMvBlockDefId(t.block), Acad::eNotThatKindOfClass);
}

TEST(AecDbMvBlock, TaggedReferenceSurvivesDxf) {
    TagDrawing t;
    AcDbObjectId space, ref;
    ASSERT_EQ(aecAddSpace(&t.db, AecGeProfile(AecGeRing::rectangle({0, 0}, {5, 4})), L"S1", 2.5, false, space), Acad::eOk);
    // Passing the space's id gives the reference a tag anchor to it; the other tests pass a null
    // id to go without one.
    ASSERT_EQ(aecAddMvBlockRef(&t.db, t.def, {2.5, 2, 0}, space, ref), Acad::eOk);
    AecDbMvBlockRef* r = nullptr;
    ASSERT_EQ(aecOpenObject(r, ref, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(r->setAttributeText(L"SPACES:NAME", L"Office"), Acad::eOk);
    // The caller owns the object getAnchor returns, hence the unique_ptr; the second call further
    // down goes through reset() for the same reason.
    std::unique_ptr<AecDbTagAnchor> anchor(r->getAnchor());
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->referenceId(), space);
    r->close();

    // The first argument false leaves the database without default content, so what it holds
    // afterwards comes from the file read.
    AcDbDatabase back(false, true);
    const std::string first = aectest::stableDxfRoundTrip(t.db, back);
    const auto refs = aectest::objectsOf(first, "AEC_MVBLOCK_REF");
    ASSERT_EQ(refs.size(), 1u);
    // Group 1 of the reference carries the attribute's text and group 2 its tag.
    EXPECT_EQ(aectest::valueOf(refs[0], 1), "Office");
    EXPECT_EQ(aectest::valueOf(refs[0], 2), "SPACES:NAME");
    EXPECT_EQ(aectest::objectsOf(first, "AEC_MVBLOCK_DEF").size(), 1u);
    const auto anchors = aectest::objectsOf(first, "AEC_ANCHOR_TAG");
    ASSERT_EQ(anchors.size(), 1u);
    // The anchor's group 340 must be the handle of the tagged space, which the space itself files
    // in group 5.
    EXPECT_EQ(aectest::valueOf(anchors[0], 340), aectest::valueOf(aectest::objectsOf(first, "AEC_SPACE")[0], 5));

    AcDbObjectId readId, defId, spaceId;
    // Object ids belong to one database, but handles are kept by the file, so the objects read
    // back are found by the handles of the first drawing.
    ASSERT_EQ(back.getAcDbObjectId(readId, false, ref.handle()), Acad::eOk);
    // The definition is found by name in lower case, since names are compared without regard to
    // case.
    ASSERT_EQ(aecFindMvBlockDef(&back, L"spacetag", defId), Acad::eOk);
    ASSERT_EQ(back.getAcDbObjectId(spaceId, false, space.handle()), Acad::eOk);
    ASSERT_EQ(aecOpenObject(r, readId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(r->mvBlockDefId(), defId);
    EXPECT_EQ(r->location(), AcGePoint3d(2.5, 2, 0));
    EXPECT_EQ(r->attribute(0, L"SPACES:NAME")->text, L"Office");
    anchor.reset(r->getAnchor());
    ASSERT_NE(anchor, nullptr);
    // The anchor must refer to the space in the second drawing, not keep the id from the first.
    EXPECT_EQ(anchor->referenceId(), spaceId);
    r->close();
}

TEST(AecDbMvBlock, RepDrawsItsViewPlacedByTheReference) {
    TagDrawing t;
    AcDbObjectId ref, setId, repId;
    ASSERT_EQ(aecAddMvBlockRef(&t.db, t.def, {10, 20, 0}, AcDbObjectId(), ref), Acad::eOk);
    ASSERT_EQ(aecAddDisplaySet(&t.db, L"Tags", setId), Acad::eOk);
    ASSERT_EQ(aecRepOfClass(&t.db, AecDbDispRepMvBlockRef::desc(), repId, false), Acad::eOk);
    AecDbDispSet* set = nullptr;
    ASSERT_EQ(aecOpenObject(set, setId, AcDb::kForWrite), Acad::eOk);
    // The new set has only this rep, so what the context records below comes from it alone.
    ASSERT_EQ(set->addRep(repId), Acad::eOk);
    set->close();
    AecDbMvBlockRef* r = nullptr;
    ASSERT_EQ(aecOpenObject(r, ref, AcDb::kForWrite), Acad::eOk);
    r->setScale(AcGeScale3d(2.0));
    AecRecordingContext context(&t.db, setId);
    EXPECT_EQ(context.draw(r), 1);
    r->close();
    ASSERT_EQ(context.segments().size(), 1u);   // the block's line; the attribute definition is not drawn
    // The line runs from (-0.5, -0.2) to (0.5, -0.2) in the block. Scaled by 2 it spans -1 to 1 at
    // y = -0.4, and placed at (10, 20) it spans 9 to 11 at y = 19.6.
    EXPECT_EQ(context.segments()[0].first, AcGePoint3d(9, 19.6, 0));
    EXPECT_EQ(context.segments()[0].second, AcGePoint3d(11, 19.6, 0));
}

TEST(AecDbMvBlock, DwgFilingReadsBackWhatItWrites) {
    TagDrawing t;
    AcDbObjectId ref, space;
    ASSERT_EQ(aecAddSpace(&t.db, AecGeProfile(AecGeRing::rectangle({0, 0}, {5, 4})), L"S1", 2.5, false, space), Acad::eOk);
    ASSERT_EQ(aecAddMvBlockRef(&t.db, t.def, {1, 2, 0}, space, ref), Acad::eOk);
    AecDbMvBlockDef* def = nullptr;
    AecDbMvBlockRef* r = nullptr;
    ASSERT_EQ(aecOpenObject(def, t.def, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(aecOpenObject(r, ref, AcDb::kForRead), Acad::eOk);
    AcDbDwgMemoryFiler filer;
    ASSERT_EQ(def->dwgOutFields(&filer), Acad::eOk);
    // Both objects go into one filer without separators, so they must be read back in the same
    // order, definition first.
    ASSERT_EQ(r->dwgOutFields(&filer), Acad::eOk);
    filer.rewind();
    // These two are never appended. They are read from a memory filer of the same drawing, so
    // their ids can be compared directly with the originals.
    AecDbMvBlockDef defBack;
    AecDbMvBlockRef refBack;
    ASSERT_EQ(defBack.dwgInFields(&filer), Acad::eOk);
    ASSERT_EQ(refBack.dwgInFields(&filer), Acad::eOk);
    ASSERT_EQ(defBack.views().size(), 1u);
    EXPECT_EQ(defBack.views()[0].repId, def->views()[0].repId);
    EXPECT_EQ(defBack.views()[0].blocks[0].blockId, t.block);
    EXPECT_EQ(refBack.mvBlockDefId(), t.def);
    EXPECT_EQ(refBack.anchorId(), r->anchorId());
    EXPECT_EQ(refBack.location(), AcGePoint3d(1, 2, 0));
    ASSERT_NE(refBack.attribute(0, L"SPACES:NAME"), nullptr);
    // The attribute's height comes back from the filed data itself, as refBack had no definition
    // set before the read.
    EXPECT_EQ(refBack.attribute(0, L"SPACES:NAME")->height, 0.25);
    def->close();
    r->close();
}

TEST(AecDbMvBlock, ReferenceMovesTurnsAndScalesInPlanOnly) {
    TagDrawing t;
    AcDbObjectId ref;
    ASSERT_EQ(aecAddMvBlockRef(&t.db, t.def, {10, 20, 0}, AcDbObjectId(), ref), Acad::eOk);
    const double quarter = std::acos(-1.0) / 2;
    // The cases run in order on one reference, so location and rotation are the state after all
    // cases so far. A refused case therefore repeats the values of the one before it.
    struct Case {
        const char* what;
        AcGeMatrix3d xform;
        Acad::ErrorStatus status;
        AcGePoint3d location;
        double rotation;
    } cases[] = {
        {"up", AcGeMatrix3d::translation(AcGeVector3d(0, 0, 3.2)), Acad::eOk, {10, 20, 3.2}, 0.0},
        {"turned", AcGeMatrix3d::rotation(quarter, AcGeVector3d::kZAxis, AcGePoint3d(10, 20, 0)), Acad::eOk,
         {10, 20, 3.2}, quarter},
        {"scaled about its place", AcGeMatrix3d::scaling(2.0, AcGePoint3d(10, 20, 3.2)), Acad::eOk, {10, 20, 3.2}, quarter},
        {"stretched", AcGeMatrix3d::scaling(AcGeScale3d(2.0, 1.0, 1.0)), Acad::eNotApplicable, {10, 20, 3.2}, quarter},
        {"tilted", AcGeMatrix3d::rotation(0.3, AcGeVector3d::kXAxis), Acad::eNotApplicable, {10, 20, 3.2}, quarter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AecDbMvBlockRef* r = nullptr;
        ASSERT_EQ(aecOpenObject(r, ref, AcDb::kForWrite), Acad::eOk);
        // The "scaled" case is centred on the reference's own location, so the location stays and
        // only the scale changes; the "turned" case likewise turns about the reference's own axis.
        EXPECT_EQ(r->transformBy(c.xform), c.status);
        EXPECT_TRUE(r->location().isEqualTo(c.location, AcGeTol()));
        EXPECT_NEAR(r->rotation(), c.rotation, 1e-12);
        r->close();
    }
    AecDbMvBlockRef* r = nullptr;
    ASSERT_EQ(aecOpenObject(r, ref, AcDb::kForRead), Acad::eOk);
    // Exactly 2 also shows that the refused stretch by (2, 1, 1) left nothing behind: applied, it
    // would have made sx 4.
    EXPECT_EQ(r->scale().sx, 2.0) << "the uniform scaling went into the scale";
    EXPECT_EQ(r->scale().sz, 2.0);
    r->close();
}
