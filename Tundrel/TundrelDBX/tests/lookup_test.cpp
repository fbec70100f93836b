// Finding the display properties in force for an opening and the representations a drawing
// defines for an opening class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AecDbOpening.h"
#include "AecDbWall.h"
#include "ArchDoorDispRepPlan.h"
#include "ArchInsertDisp.h"
#include "ArchWindowDispRepPlan.h"
#include "DispLookup.h"
#include "tundrel_fixture.h"

namespace {

// The tests here pin down which display properties count for a door and which representations a
// drawing offers for an opening class. SetUp puts one wall and one door into a working drawing and
// keeps the id of the door's 1:100 plan representation. The override helper and inForce both work
// on that representation, so an override added by one is seen by the other. Each helper closes
// what it opened before it returns, which lets the next call open the same objects in another
// mode.
class DisplayLookup : public tundreltest::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        ASSERT_EQ(aecProvideViewReps(db.get()), Acad::eOk);
        door = tundreltest::addTestOpening(db.get(), tundreltest::addTestWall(db.get()), true, 1.0);
        repId = repOf(ArchDoorDispRepPlan100::desc());
    }
    AcDbObjectId repOf(AcRxClass* cls) {
        // A failed lookup is recorded but does not stop the test; the caller then gets whatever id
        // the call left, null if it was not set.
        AcDbObjectId id;
        EXPECT_EQ(aecRepOfClass(db.get(), cls, id, false), Acad::eOk);
        return id;
    }
    // Adds to the object (the door, or its style) an override of the door's 1:100 plan
    // representation with a copy of `source`; the copy's id.
    AcDbObjectId override(AcDbObjectId objectId, AcDbObjectId source) {
        AcDbObject* object = nullptr;
        EXPECT_EQ(acdbOpenAcDbObject(object, objectId, AcDb::kForWrite), Acad::eOk);
        AcDbObjectId copy;
        EXPECT_EQ(aecAddDisplayOverride(object, repId, source, copy), Acad::eOk);
        // Closed before the id goes back, because an object still open for write cannot be opened
        // for read by inForce.
        object->close();
        return copy;
    }
    AcDbObjectId styleOfDoor() {
        AecDbDoor* opened = nullptr;
        EXPECT_EQ(aecOpenObject(opened, door, AcDb::kForRead), Acad::eOk);
        const AcDbObjectId style = opened->styleId();
        opened->close();
        return style;
    }
    // The properties in force for the door, by id; null when none is found.
    AcDbObjectId inForce() {
        AecDbDoor* opened = nullptr;
        AcDbObject* style = nullptr;
        AecDbDispRep* rep = nullptr;
        EXPECT_EQ(aecOpenObject(opened, door, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(acdbOpenAcDbObject(style, opened->styleId(), AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(aecOpenObject(rep, repId, AcDb::kForRead), Acad::eOk);
        AecDbDispProps* props = nullptr;
        AcDbObjectId found;
        // The properties come back open, so they are closed here once their id has been taken.
        if (FindDisplayProps(opened, style, rep, repId, ArchDoorLabelDispProps100::desc(), props)) {
            found = props->objectId();
            props->close();
        }
        rep->close();
        style->close();
        opened->close();
        return found;
    }

    AcDbObjectId door, repId;
};

TEST_F(DisplayLookup, ObjectOverrideBeforeStyleOverrideBeforeDefault) {
    const AcDbObjectId defaults = aecDefaultDisplayProps(repId);
    // The window plan's defaults serve as a source of a class other than the one inForce asks for.
    const AcDbObjectId otherClass = aecDefaultDisplayProps(repOf(ArchWindowDispRepPlan100::desc()));
    ASSERT_FALSE(defaults.isNull());
    EXPECT_EQ(inForce(), defaults);
    const AcDbObjectId objectOther = override(door, otherClass);
    EXPECT_EQ(inForce(), defaults) << "an override of another class is skipped";
    // The style now carries an override of the right class, which beats the representation's
    // defaults although the door itself has only the skipped one.
    const AcDbObjectId byStyle = override(styleOfDoor(), defaults);
    EXPECT_EQ(inForce(), byStyle);
    const AcDbObjectId byObject = override(door, defaults);
    EXPECT_EQ(inForce(), byObject);
    // The door's second override is a separate copy and not the first one reused.
    EXPECT_NE(objectOther, byObject);
}

TEST_F(DisplayLookup, CollectsRepsByNameAndClassInRequestOrder) {
    AcDbObjectIdArray ids;
    ids.append(door);   // emptied first
    ASSERT_TRUE(CollectRepsByName(db.get(), AecDbDoor::desc(), {L"X", L"arch einbau"}, ids));
    ASSERT_EQ(ids.length(), 2);
    // A name without a match still takes its place as a null id, so result i belongs to request i.
    EXPECT_TRUE(ids[0].isNull());
    EXPECT_EQ(ids[1], repOf(ArchDoorInsertDispRep::desc()));

    ASSERT_TRUE(CollectRepsByClass(db.get(), AecDbDoor::desc(),
                                   {ArchWindowDispRepPlan100::desc(), ArchDoorDispRepPlan50::desc()}, ids));
    // Two and not four: the ids of the call before are dropped here as well.
    ASSERT_EQ(ids.length(), 2);
    EXPECT_TRUE(ids[0].isNull()) << "a window representation does not work with doors";
    EXPECT_EQ(ids[1], repOf(ArchDoorDispRepPlan50::desc()));

    AcDbObjectId found;
    EXPECT_TRUE(FindRepOfClass(db.get(), AecDbDoor::desc(), ArchDoorDispRepPlan::desc(), found));
    EXPECT_TRUE(AcDbObjectId(found) != AcDbObjectId());
    // The id found by the previous call is still in the variable; a failed search must reset it to
    // null.
    EXPECT_FALSE(FindRepOfClass(db.get(), AecDbDoor::desc(), ArchWindowInsertDispRep::desc(), found));
    EXPECT_TRUE(found.isNull());
}

TEST_F(DisplayLookup, DefaultsAreMadeOnlyForARepWithout) {
    const std::size_t before = tundreltest::entriesOf(db.get(), kAecDisplayPropsDefaults).size();
    AecDbDispRep* rep = nullptr;
    ASSERT_EQ(aecOpenObject(rep, repId, AcDb::kForRead), Acad::eOk);
    const AcDbObjectId had = rep->defaultDisplayProps();
    // Null means that nothing had to be made, not that the call failed.
    EXPECT_EQ(EnsureDefaultDisplayProps(db.get(), rep), nullptr);
    EXPECT_EQ(rep->defaultDisplayProps(), had);
    // The representation is open for read, and taking its defaults away is a write.
    ASSERT_EQ(rep->upgradeOpen(), Acad::eOk);
    rep->setDefaultDisplayProps(AcDbObjectId());
    // Back to read, so that the call meets the representation as it did the first time and has to
    // obtain write access itself.
    ASSERT_EQ(rep->downgradeOpen(), Acad::eOk);
    AecDbDispProps* made = EnsureDefaultDisplayProps(db.get(), rep);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), ArchDoorLabelDispProps100::desc());
    EXPECT_FALSE(made->isWriteEnabled());
    EXPECT_EQ(rep->defaultDisplayProps(), made->objectId());
    EXPECT_FALSE(rep->isWriteEnabled());
    // The new properties are handed over open for read and are the caller's to close.
    made->close();
    rep->close();
    // One entry for the two calls together: the first added nothing, the second added the new
    // defaults.
    EXPECT_EQ(tundreltest::entriesOf(db.get(), kAecDisplayPropsDefaults).size(), before + 1);
}

}  // namespace
