// The object reactors: spaces and bounding objects of a room, the room itself (erase, counter,
// registries) and the drawing scale.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AcDbEntity.h"
#include "AecDbMvBlock.h"
#include "AecDrawingSetup.h"
#include "QuorvelReactors.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZubSpacesApp.h"
#include "kavrax_fixture.h"
#include "polyline_rooms.h"
#include "win/ui_driver.h"
#include "winuser.h"

namespace {

using kavraxtest::Entries;
using kavraxtest::QueueRecorder;
using kavraxtest::emptyQueue;
using kavraxtest::isErased;
using kavraxtest::newNode;
using kavraxtest::queueOf;
using kavraxtest::rectangle;
using B = QuorvelSpaceBase;
using P = QuorvelSpacePrefs;

// Fixture for tests that change an object and read the reaction from the update queue or the
// room's lists. The reactors depend on switches shared by the whole process, so a test that sets
// one affects whatever runs after it.
class Reactors : public kavraxtest::PolylineRooms {
protected:
    // The switches are static and outlive the drawing, so they go back to their normal values even
    // when a test stops early.
    void TearDown() override {
        QuorvelSpaceGraphicsReact::setIsUndo(0);
        QuorvelPolyReact::setbIsOn(1);
        PolylineRooms::TearDown();
    }
    AcDbObjectIdArray listOf(const AcDbObjectId& room, B::eObjectIdArrayMember list) {
        B* opened = nullptr;
        // Erased objects are opened too, because the tests read the lists of a room that has just
        // been erased. A failed open gives an empty list.
        if (acdbOpenObject(opened, room, AcDb::kForRead, true) != Acad::eOk) return AcDbObjectIdArray();
        const AcDbObjectIdArray ids = opened->getObjectIdArrayMember(list);
        opened->close();
        return ids;
    }
    // Changes the entity's colour: a modification its reactors hear of.
    void touch(const AcDbObjectId& id) {
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
        entity->setColorIndex(3);
        entity->close();
    }
};

TEST_F(Reactors, ErasingTheLastSpaceErasesTheRoomButNotDuringAnUndo) {
    // Each pass builds its own room. With the undo flag set, erasing the space changes neither the
    // room nor its list. Without it the space leaves the list and the room, now without spaces, is
    // erased as well.
    for (const int undo : {1, 0}) {
        const AcDbObjectId room = roomFrom({rectangle(0, 0, 4, 3)});
        const AcDbObjectId space = listOf(room, B::kIdsSpaces)[0];
        QuorvelSpaceGraphicsReact::setIsUndo(undo);
        ZUB_eraseObject(space, 1);
        EXPECT_EQ(isErased(room), undo == 0) << "undo: " << undo;
        EXPECT_EQ(listOf(room, B::kIdsSpaces).contains(space), undo != 0);
        // The second argument 0 brings the space back. In the first pass the undo flag is still
        // set here, and the room must come out complete either way.
        ZUB_eraseObject(space, 0);
        EXPECT_FALSE(isErased(room)) << "restoring the space restores the room, undo: " << undo;
        EXPECT_TRUE(listOf(room, B::kIdsSpaces).contains(space));
        QuorvelSpaceGraphicsReact::setIsUndo(0);
    }
}

TEST_F(Reactors, SpacesAndBoundingObjectsQueueTheirRoom) {
    const AcDbObjectId room = roomFrom({rectangle(0, 0, 4, 3)});
    const AcDbObjectId space = listOf(room, B::kIdsSpaces)[0];
    const AcDbObjectId outline = listOf(room, B::kIdsPolylines)[0];
    struct Case {
        AcDbObjectId changed;
        int wallsReported;
        Entries queued;
    };
    // The switch of QuorvelPolyReact concerns only the outline: a changed space queues 0x10 with
    // it on or off, a changed outline queues 0x1 only with it on.
    const Case cases[] = {
        {space, 1, {{room, 0x10}}},
        {space, 0, {{room, 0x10}}},
        {outline, 1, {{room, 0x1}}},
        {outline, 0, {}},
    };
    for (const Case& c : cases) {
        // Bits of an id already queued are ored, so leftovers from building the room or from the
        // case before would blur the result.
        emptyQueue(db.get());
        QuorvelPolyReact::setbIsOn(c.wallsReported);
        touch(c.changed);
        EXPECT_EQ(queueOf(db.get()), c.queued) << (c.changed == space ? "space" : "outline") << c.wallsReported;
    }
    // Erasing a bounding object takes it off the room's list, also while wall changes are not
    // reported.
    emptyQueue(db.get());
    // The last case left the switch off, so this erase and the restore below run while plain
    // changes of the outline are not reported. Both still queue 0x1 and keep the list up to date.
    ZUB_eraseObject(outline, 1);
    EXPECT_FALSE(listOf(room, B::kIdsPolylines).contains(outline));
    EXPECT_EQ(queueOf(db.get()), (Entries{{room, 0x1}}));
    emptyQueue(db.get());
    ZUB_eraseObject(outline, 0);
    EXPECT_TRUE(listOf(room, B::kIdsPolylines).contains(outline));
    EXPECT_EQ(queueOf(db.get()), (Entries{{room, 0x1}}));
}

TEST_F(Reactors, HierarchyPolylinesQueueTheirNodeAndWarnOnceForTheBoundary) {
    const AcDbObjectId node = newNode();
    const AcDbObjectId boundary = polyline(rectangle(0, 0, 10, 10)), other = polyline(rectangle(20, 0, 1, 1));
    B* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, node, AcDb::kForWrite), Acad::eOk);
    AcDbObjectIdArray polylines;
    // The boundary goes into the list first, and only erasing this one brings up the warning.
    polylines.append(boundary);
    polylines.append(other);
    opened->setObjectIdArrayMember(B::kIdsSpaces, polylines);
    opened->close();
    // The reactor is a local object that the polylines know only by pointer, so it has to be
    // detached before the test ends.
    QuorvelPolyReact reactor(node);
    const auto attach = [&](bool on) {
        for (const AcDbObjectId& id : {boundary, other}) {
            AcDbObject* obj = nullptr;
            // Opening erased objects matters for the detaching: the third case erases the second
            // polyline and nothing restores it.
            ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite, true), Acad::eOk);
            if (on) obj->addReactor(&reactor);
            else obj->removeReactor(&reactor);
            obj->close();
        }
    };
    attach(true);
    std::vector<std::wstring> warnings;
    // Catches the message box and answers it with OK, so the test does not wait for a user. The
    // handler refers to the local list of warnings and is therefore taken out again at the end.
    win::ui::setMessageBoxHandler([&](const win::ui::MessageBoxInfo& box) -> std::optional<int> {
        warnings.push_back(box.text);
        return IDOK;
    });
    struct Case {
        AcDbObjectId id;
        int erase;  // -1: modified
        int bits;
        std::size_t warned;
    };
    // The order counts: the boundary is erased, then restored without a warning, and only then can
    // the last case modify it. Erasing and restoring queue 0x10, a modification 0x1.
    const Case cases[] = {{boundary, 1, 0x10, 1}, {boundary, 0, 0x10, 0}, {other, 1, 0x10, 0}, {boundary, -1, 0x1, 0}};
    for (const Case& c : cases) {
        emptyQueue(db.get());
        warnings.clear();
        if (c.erase < 0) touch(c.id);
        else ZUB_eraseObject(c.id, c.erase);
        EXPECT_EQ(queueOf(db.get()), (Entries{{node, c.bits}})) << c.erase;
        // Has to stop the test on a wrong count, since the next line reads the first warning.
        ASSERT_EQ(warnings.size(), c.warned) << c.erase;
        if (c.warned > 0) { EXPECT_EQ(warnings[0], L"Sie löschen die Polylinie, die für die Brutto-Fläche verwendet wird!"); }
    }
    win::ui::setMessageBoxHandler({});
    attach(false);
}

TEST_F(Reactors, ErasingARoomStepsTheNumberCounterBackAndRestoringForward) {
    // With a step of 10, a counter at 11 goes back to 1 when the room is erased and returns to 11
    // when it is restored. The room leaves and re-enters the registry along with it.
    P::setIntMember(P::kRoomNumberIncrement, 10, db.get());
    const AcDbObjectId room = roomFrom({rectangle(0, 0, 4, 3)});
    const int next = P::RoomNumber(0, db.get());
    ZUB_eraseObject(room, 1);
    EXPECT_EQ(P::RoomNumber(0, db.get()), next - 10);
    EXPECT_FALSE(P::getIdArrayRoom(db.get()).contains(room));
    ZUB_eraseObject(room, 0);
    EXPECT_EQ(P::RoomNumber(0, db.get()), next);
    EXPECT_TRUE(P::getIdArrayRoom(db.get()).contains(room));
}

TEST_F(Reactors, UnappendedAndReappendedKeepEachKindInItsOwnRegistry) {
    const AcDbObjectId room = newRoom(), node = newNode();
    for (const AcDbObjectId& id : {room, node}) {
        const bool isNode = id == node;
        const auto registered = [&](bool nodes) {
            return (nodes ? P::getIdArrayHier(db.get()) : P::getIdArrayRoom(db.get())).contains(id);
        };
        B* object = nullptr;
        ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForRead), Acad::eOk);
        QuorvelSpaceGraphicsReact* graphics = nullptr;
        // The array mixes persistent reactors, which are tagged object ids, with real pointers.
        // The ids must be skipped before the cast. For a reactor of another class the cast gives
        // null and the search goes on; a missing array ends it at once.
        const AcDbVoidPtrArray* reactors = object->reactors();
        for (int i = 0; reactors != nullptr && i < reactors->length() && graphics == nullptr; ++i)
            if (!acdbIsPersistentReactor((*reactors)[i]))
                graphics = QuorvelSpaceGraphicsReact::cast(static_cast<AcRxObject*>((*reactors)[i]));
        ASSERT_NE(graphics, nullptr);
        // The notifications are called directly, so the test sees what the reactor does with the
        // registries without a real undo and redo.
        graphics->unappended(object);
        EXPECT_FALSE(registered(isNode)) << "node: " << isNode;
        graphics->reappended(object);
        EXPECT_TRUE(registered(isNode)) << "node: " << isNode;
        EXPECT_FALSE(registered(!isNode)) << "never in the other kind's registry, node: " << isNode;
        object->close();
    }
}

TEST_F(Reactors, StampEditsQueueTheirRoomExceptWhileTheEngineRuns) {
    const AcDbObjectId room = newRoom();
    AcDbObjectId defId, stampId;
    ASSERT_EQ(aecAddMvBlockDef(db.get(), L"STAMP", {}, defId), Acad::eOk);
    ASSERT_EQ(aecAddMvBlockRef(db.get(), defId, AcGePoint3d(2, 2, 0), AcDbObjectId::kNull, stampId), Acad::eOk);
    QuorvelBlockReact reactor(room);
    reactor.schalte(1);
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, stampId, AcDb::kForWrite), Acad::eOk);
    obj->addReactor(&reactor);
    obj->close();
    const auto moveStamp = [&](double x) {
        AecDbMvBlockRef* stamp = nullptr;
        ASSERT_EQ(acdbOpenObject(stamp, stampId, AcDb::kForWrite), Acad::eOk);
        stamp->setLocation(AcGePoint3d(x, 2, 0));
        stamp->close();
    };
    // The first pass is an edit by the user, the second one happens while the engine is marked as
    // running. Only the first may queue the room, with 0xC, and set the flag for the changed
    // position.
    for (const int running : {0, 1}) {
        emptyQueue(db.get());
        // The flag is static and still 1 from the first pass, so without this reset the second
        // pass could not show that it stays 0.
        QuorvelBlockReact::setbPositionHasChanged(0);
        P::setbIsInUpdate(running, db.get());
        // The stamp goes to x = 3 and then to x = 4, so the second pass is a real move too.
        moveStamp(3.0 + running);
        P::setbIsInUpdate(0, db.get());
        EXPECT_EQ(queueOf(db.get()), running != 0 ? Entries{} : (Entries{{room, 0xC}})) << running;
        EXPECT_EQ(QuorvelBlockReact::getbPositionHasChanged(), running != 0 ? 0 : 1) << running;
    }
    ASSERT_EQ(acdbOpenAcDbObject(obj, stampId, AcDb::kForWrite), Acad::eOk);
    // Detached for the same reason as above: the reactor is local and the stamp would keep a
    // pointer to it.
    obj->removeReactor(&reactor);
    obj->close();
}

TEST_F(Reactors, ScaleChangeQueuesEveryRoomAndNodeAndRunsTheEngine) {
    const AcDbObjectId room = roomFrom({rectangle(0, 0, 4, 3)});
    const AcDbObjectId node = newNode();
    emptyQueue(db.get());
    // Set up after the queue is emptied, so that it sees only what the scale change causes. The
    // engine works the queue off at once, so the bits can't be read from the queue afterwards.
    QueueRecorder recorder(db.get());
    AecDbDrawingSetup* setup = nullptr;
    ASSERT_EQ(aecOpenDrawingSetup(db.get(), setup, AcDb::kForWrite), Acad::eOk);
    // Announces a modification without changing a value, which is enough to set off the reaction.
    setup->assertWriteEnabled();
    setup->close();
    for (const AcDbObjectId& id : {room, node})
        EXPECT_EQ(recorder.clearedBits(id), (std::vector<int>{0x80, 0x4})) << "queued 0x84 and worked off";
    EXPECT_TRUE(queueOf(db.get()).empty());
}

}  // namespace
