// Tags of AEC objects: a multi-view block reference anchored to the tagged object, with the
// tag's property set attached to that object.
#include <gtest/gtest.h>

#include "AcDbAttributeDefinition.h"
#include "AcDbBlockTable.h"
#include "AcDbPolyline.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecPropertySets.h"
#include "WessicMvBlockTag.h"
#include "collArray.h"
#include "ZubDrawingFixture.h"
#include "finder_drawing.h"

namespace {

// Sets up a drawing with one space, one property set definition and one multi-view block
// definition, the three things a tag needs. The tests pass their names or ids to addMvBlockTag and
// then count the references in model space and the property sets on the space. Success has to show
// in both counts, and failure has to leave both as they were. The listing of definitions by
// property set is tested on the same drawing with further blocks added.
struct TagDrawing : FinderDrawing {
    AcDbObjectId space, psetDef, mvBlockDef;
    TagDrawing() {
        // EXPECT is used here because gtest's ASSERT returns from the function, which a
        // constructor does not allow.
        EXPECT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
        EXPECT_EQ(aecAddSpace(&db, AecGeProfile(AecGeRing::rectangle({0, 0}, {5, 4})), L"S", 2.5, false, space),
                  Acad::eOk);
        EXPECT_EQ(aecAddPropertySetDef(&db, L"Spaces", {L"AecDbSpace"}, false, psetDef), Acad::eOk);
        // Defined without any view, so it can be placed as a tag but shows no attributes that the
        // listing test could find.
        EXPECT_EQ(aecAddMvBlockDef(&db, L"AreaTag", {}, mvBlockDef), Acad::eOk);
    }
    // The multi-view block references of model space.
    int references() {
        int count = 0;
        for (const AcDbObjectId& id : zubtest::BlockEntities(&db)) {
            AcDbEntity* entity = nullptr;
            // An entity that cannot be opened is left out of the count, not reported.
            if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
            if (entity->isKindOf(AecDbMvBlockRef::desc())) ++count;
            entity->close();
        }
        return count;
    }
    size_t setsOfSpace() {
        AcDbObject* object = nullptr;
        // ASSERT cannot be used in a function that returns a value, so a failed open is only
        // recorded here.
        EXPECT_EQ(acdbOpenAcDbObject(object, space, AcDb::kForRead), Acad::eOk);
        const size_t count = aecPropertySetsOf(object).size();
        object->close();
        return count;
    }
};

TEST(WessicMvBlockTag, TagIsAnchoredScaledAndPlacedWithThePropertySet) {
    TagDrawing d;
    AcDbObjectId tag;
    ASSERT_EQ(addMvBlockTag(L"AreaTag", L"Spaces", d.space, AcGePoint3d(2, 3, 1), 2.0, tag), 1);
    AecDbMvBlockRef* reference = nullptr;
    ASSERT_EQ(aecOpenObject(reference, tag, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(reference->mvBlockDefId(), d.mvBlockDef);
    EXPECT_EQ(reference->scale(), AcGeScale3d(2, 2, 2));
    EXPECT_EQ(reference->location(), AcGePoint3d(2, 3, 1));
    // The caller owns the anchor it gets, hence the delete below.
    AecDbTagAnchor* anchor = reference->getAnchor();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->referenceId(), d.space);
    delete anchor;
    reference->close();
    EXPECT_EQ(d.setsOfSpace(), 1u);
    // A second tag of the same object keeps the one property set.
    ASSERT_EQ(addMvBlockTag(L"AreaTag", L"Spaces", d.space, AcGePoint3d(), 1.0, tag), 1);
    EXPECT_EQ(d.setsOfSpace(), 1u);
    // Both tags are there although they share one property set.
    EXPECT_EQ(d.references(), 2);
}

TEST(WessicMvBlockTag, MissingNamesOrTargetLeaveTheDrawingAsItWas) {
    TagDrawing d;
    // A valid object that is no AEC object, so the last case differs from the null id: the target
    // exists but cannot be tagged.
    AcDbObjectId polyline;
    auto* line = new AcDbPolyline();
    line->addVertexAt(0, AcGePoint2d(0, 0));
    line->addVertexAt(1, AcGePoint2d(1, 0));
    ASSERT_EQ(aecPostToDatabase(line, &d.db, polyline), Acad::eOk);
    // Each row has exactly one wrong argument, so a refusal can be put down to that argument
    // alone.
    const struct {
        const wchar_t* block;
        const wchar_t* pset;
        AcDbObjectId target;
    } cases[] = {
        {L"NoSuchTag", L"Spaces", d.space},
        {L"AreaTag", L"NoSuchSet", d.space},
        {L"AreaTag", L"Spaces", AcDbObjectId::kNull},
        {L"AreaTag", L"Spaces", polyline},
    };
    for (const auto& c : cases) {
        // A new null id in every round, so that an id written by a failed call is noticed.
        AcDbObjectId tag;
        EXPECT_EQ(addMvBlockTag(c.block, c.pset, c.target, AcGePoint3d(), 1.0, tag), 0) << c.block << c.pset;
        EXPECT_TRUE(tag.isNull());
    }
    // Counted once after all the cases, since anything left by one of them would still be there.
    EXPECT_EQ(d.references(), 0);
    EXPECT_EQ(d.setsOfSpace(), 0u);
}

TEST(WessicMvBlockTag, ATagThatCannotBePlacedTakesBackTheSetItAttached) {
    TagDrawing d;
    AcDbObjectId other;
    ASSERT_EQ(aecAddPropertySetDef(&d.db, L"Other", {L"AecDbSpace"}, false, other), Acad::eOk);
    AcDbObjectId kept;
    // The space starts with one set of its own, which both failed calls below have to leave in
    // place.
    ASSERT_EQ(aecAttachPropertySet(d.space, other, kept), Acad::eOk);
    // Model space held open for read: the reference cannot be added.
    AcDbObject* space = nullptr;
    // While this read stays open, model space cannot be opened for write, so the tag fails only at
    // its placing, after names and target have been accepted.
    ASSERT_EQ(acdbOpenAcDbObject(space, d.db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbObjectId tag;
    EXPECT_EQ(addMvBlockTag(L"AreaTag", L"Spaces", d.space, AcGePoint3d(), 1.0, tag), 0);
    // A "Spaces" set left behind would make this 2.
    EXPECT_EQ(d.setsOfSpace(), 1u);   // "Other" only
    // Here the set was there before the call. Taking it off regardless on failure would bring the
    // count to 0.
    EXPECT_EQ(addMvBlockTag(L"AreaTag", L"Other", d.space, AcGePoint3d(), 1.0, tag), 0);
    EXPECT_EQ(d.setsOfSpace(), 1u);   // a set the space had stays
    space->close();
    EXPECT_TRUE(tag.isNull());
    EXPECT_EQ(d.references(), 0);
}

TEST(WessicMvBlockTag, DefinitionsShowingAPropertySetAreListedOnce) {
    TagDrawing d;
    // Blocks with attribute definitions of the given tags, and a definition viewing each.
    const auto define = [&](const wchar_t* name, std::initializer_list<const wchar_t*> tags) {
        const AcDbObjectId block = zubtest::AddEmptyBlock(&d.db, name);
        AcDbBlockTableRecord* record = nullptr;
        ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForWrite), Acad::eOk);
        for (const wchar_t* tag : tags) {
            auto* attdef = new AcDbAttributeDefinition(AcGePoint3d(), L"-", tag, L"");
            ASSERT_EQ(record->appendAcDbEntity(attdef), Acad::eOk);
            attdef->close();
        }
        record->close();
        AcDbObjectId def;
        ASSERT_EQ(aecAddMvBlockDef(&d.db, name, {{AecDbDispRepMvBlockRef::desc(), name}}, def), Acad::eOk);
    };
    // Two tags match "set:", one in capitals and one in mixed case, yet the definition is listed
    // once.
    define(L"TwoTags", {L"SET:AREA", L"set:Name"});
    // Without the colon the tag is no match, although it begins with the set's name.
    define(L"NoColon", {L"SETAREA"});
    define(L"Further", {L"X", L"MY_SET:AREA"});   // the pattern stands anywhere in a tag
    define(L"OtherSet", {L"OTHER:AREA"});
    CStringArray names;
    names.Add(L"Kept");
    // The array is added to, not cleared: the answer 3 is "Kept" plus the two definitions found.
    EXPECT_EQ(getMvBlockListForPset(L"set", names), 3);
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[0], CString(L"Kept"));
    EXPECT_EQ(names[1], CString(L"TwoTags"));
    EXPECT_EQ(names[2], CString(L"Further"));
}

}  // namespace
