// The room update engine: the order of its steps and the bits they clear, its budget, objects
// outside model space with the closing regeneration, the options sheet, the empty queue and
// settings awaiting conversion, hidden
// layers, erased objects and updateAllRooms.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDictionary.h"
#include "AcDbLayerTable.h"
#include "AcEditor.h"
#include "AcEditorReactor.h"
#include "ArchCPreferences.h"
#include "ArchCRaumEditorReact.h"
#include "QuorvelReactors.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGrossArea.h"
#include "ZubDbHelpers.h"
#include "ZubPlvxDict.h"
#include "ZubSpacesApp.h"
#include "kavrax_fixture.h"
#include "polyline_rooms.h"
#include "win/ui_driver.h"
#include "winuser.h"

namespace {

using kavraxtest::Entries;
using kavraxtest::QueueRecorder;
using kavraxtest::WorkingDrawing;
using kavraxtest::isErased;
using kavraxtest::newNode;
using kavraxtest::queueOf;
using kavraxtest::rectangle;
using P = QuorvelSpacePrefs;

// Remembers the commands the host starts.
class CommandLog : public AcEditorReactor {
public:
    // Registers for exactly its own lifetime, so a log declared in a loop body hears only the
    // commands of that pass.
    CommandLog() { acedEditor->addReactor(this); }
    ~CommandLog() override { acedEditor->removeReactor(this); }
    void commandWillStart(const ACHAR* name) override { started.push_back(name); }
    std::vector<std::wstring> started;
};

// Counts the modifications of the objects it is attached to and queues `next` for room graphics
// at each, so that two rooms keep queueing each other.
class PingPong : public AcDbObjectReactor {
public:
    // Called when a change to a watched room is closed, which happens in the middle of an engine
    // run; the queue therefore grows while it is being worked off.
    void modified(const AcDbObject* dbObj) override {
        ++count;
        P::appendIdRoomToUpdate(next, 0x8, dbObj->database());
    }
    AcDbObjectId next;
    int count = 0;
};

class Engine : public kavraxtest::PolylineRooms {
protected:
    void TearDown() override {
        CZubAecSpacesApp& app = GetAppFromDbx();
        // The application object outlives the test, so the switches that tests change go back to
        // their resting values here.
        app.bOptionsDialogClosed = 1;
        app.bRegenNeeded = 0;
        app.bSuppressRegen = 0;
        PolylineRooms::TearDown();
    }
    int run() { return GetAppFromDbx().updateRooms(db.get()); }
    void queue(const AcDbObjectId& id, int bits) { P::appendIdRoomToUpdate(id, bits, db.get()); }
    // A room appended to a new block definition; its id.
    AcDbObjectId roomInBlockDefinition(const wchar_t* name) {
        auto* block = new AcDbBlockTableRecord();
        block->setName(name);
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        // The block has to be in the table before the room is appended, because only then does it
        // belong to a database and can the room get an id.
        EXPECT_EQ(table->add(block), Acad::eOk);
        table->close();
        AcDbObjectId id;
        auto* room = new QuorvelSpace();
        room->setDatabaseDefaults(db.get());
        EXPECT_EQ(block->appendAcDbEntity(id, room), Acad::eOk);
        // Block and room are both closed before the id is returned; the engine could not open a
        // room that is still open for write.
        block->close();
        room->close();
        return id;
    }
    // Puts the entity on a new layer, frozen or off.
    void onHiddenLayer(const AcDbObjectId& id, const wchar_t* name, bool frozen) {
        auto* layer = new AcDbLayerTableRecord();
        layer->setName(name);
        // Frozen and off are separate states of a layer, and the engine has to respect either one
        // alone.
        if (frozen) layer->setIsFrozen(true);
        else layer->setIsOff(true);
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        ASSERT_EQ(table->add(layer), Acad::eOk);
        table->close();
        layer->close();
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
        // The layer is set by name, so it must already be in the layer table at this point.
        entity->setLayer(name);
        entity->close();
    }
};

TEST_F(Engine, StepsRunInTheirOrderAndClearTheirBitsInOnePass) {
    const AcDbObjectId room = roomFrom({rectangle(0, 0, 4, 3)});
    struct Case {
        int queued;
        std::vector<int> cleared;
    };
    // 0x90 is 0x80 and 0x10 cleared together. 0xFCE holds nine bits, all from 0x2 to 0x800 except
    // 0x10 and 0x20, and the nine entries show that the order of the steps is fixed and does not
    // follow the value of the bits.
    const Case cases[] = {
        // Geometry asks for the areas and the traceable calculation, the areas for the stamp.
        {0x1, {0x1, 0x90, 0x4}},
        {0xFCE, {0x200, 0x80, 0x400, 0x2, 0x100, 0x4, 0x40, 0x8, 0x800}},
        {0x10, {0x10, 0x4}},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so that the bits cleared by earlier cases do not count.
        QueueRecorder recorder(db.get());
        queue(room, c.queued);
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(recorder.clearedBits(room), c.cleared) << std::hex << c.queued;
        EXPECT_TRUE(queueOf(db.get()).empty()) << "done in one pass: " << std::hex << c.queued;
    }
    EXPECT_EQ(GetAppFromDbx().bUpdateHasRun, 1);
}

TEST_F(Engine, BudgetIsFivePassesPerEntryPlusAHundred) {
    // The two rooms lie apart, so the only thing that links them is the pair of reactors.
    const AcDbObjectId a = roomFrom({rectangle(0, 0, 4, 3)}), b = roomFrom({rectangle(10, 0, 4, 3)});
    PingPong toB, toA;
    toB.next = b;
    toA.next = a;
    const auto attach = [](const AcDbObjectId& id, AcDbObjectReactor* reactor) {
        AcDbObject* obj = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
        ZubAddReactor(obj, reactor);
        obj->close();
    };
    attach(a, &toB);
    attach(b, &toA);
    // Must come after the reactors are attached: a further entry in the queue would raise the
    // budget by five passes and break the count of 105.
    kavraxtest::emptyQueue(db.get());
    queue(a, 0x8);
    run();
    // Each pass redraws one room, which notifies one reactor, so the two counts add up to the
    // passes. Starting with a, the passes alternate: 53 for a and 52 for b.
    EXPECT_EQ(toA.count + toB.count, 105) << "one queued entry: 1 x 5 + 100 passes";
    // The last pass redraws a, which queues b once more; that is the entry left over.
    EXPECT_EQ(queueOf(db.get()).size(), 1u) << "what the budget leaves waits for the next run";
    // The reactors are local variables while the rooms live on in the drawing, so they must be
    // detached before the test returns.
    for (const auto& [id, reactor] : {std::pair{a, &toB}, std::pair{b, &toA}}) {
        AcDbObject* obj = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
        ZubRemoveReactor(obj, reactor);
        obj->close();
    }
}

TEST_F(Engine, RoomOutsideModelSpaceRunsOnlyItsGraphicsAndAsksForARegeneration) {
    CZubAecSpacesApp& app = GetAppFromDbx();
    // Suppressed first: that pass leaves the request pending, and the next one, with suppression
    // off, starts REGEN and clears it.
    for (const int suppressed : {1, 0}) {
        // Both blocks stay in the same drawing, so each pass needs a name of its own.
        const AcDbObjectId room = roomInBlockDefinition(suppressed != 0 ? L"SUPPRESSED" : L"REGENERATED");
        CommandLog log;
        QueueRecorder recorder(db.get());
        app.bSuppressRegen = suppressed;
        // 0x9 is geometry 0x1 plus graphics 0x8. Only 0x8 shows up as cleared, yet the queue ends
        // empty: the geometry bit is discarded with the entry and not kept for later.
        queue(room, 0x9);
        run();
        EXPECT_EQ(recorder.clearedBits(room), std::vector<int>{0x8}) << "geometry skipped, graphics run";
        EXPECT_TRUE(queueOf(db.get()).empty());
        const bool regenerated = !log.started.empty() && log.started.back() == L"REGEN";
        EXPECT_EQ(regenerated, suppressed == 0);
        EXPECT_EQ(app.bRegenNeeded, suppressed) << "pending until a regeneration succeeds";
    }
}

TEST_F(Engine, OptionsSheetOpenQueuesAreasAndStampAgainAfterTheRun) {
    const AcDbObjectId room = roomFrom({rectangle(0, 0, 4, 3)});
    GetAppFromDbx().bOptionsDialogClosed = 0;
    queue(room, 0x4);
    run();
    // 0x14 is 0x10 for the areas plus 0x4 for the stamp. The stamp that was queued has run; this
    // is a new entry for the time after the sheet is closed.
    EXPECT_EQ(queueOf(db.get()), (Entries{{room, 0x14}}));
}

TEST_F(Engine, EmptyQueueStillRunsTheClosingPhase) {
    const AcDbObjectId room = roomFrom({rectangle(0, 0, 4, 3)});
    ZUB_CAecGrossArea* gross = P::getGrossAreaPointer(db.get());
    ASSERT_NE(gross, nullptr);
    // Recorded while gross areas are not updated automatically, worked off by the closing phase
    // once they are.
    P::setIntMember(P::kAutoGrossArea, 0, db.get());
    QuorvelSpace* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, room, AcDb::kForRead), Acad::eOk);
    int force = 0;
    gross->collectForUpdate(opened, force);
    opened->close();
    ASSERT_EQ(gross->getRooms().length(), 1);
    P::setIntMember(P::kAutoGrossArea, 1, db.get());
    // With no entry in the queue, whatever happens to the collected room can come only from the
    // closing phase.
    kavraxtest::emptyQueue(db.get());
    // Raised by hand: a run that gets past its set-up lowers it again, which the conversion test
    // below uses to see that a run stopped earlier.
    ZUB_CAecGrossArea::setGrossAreaErrorFlag(1);
    run();
    EXPECT_TRUE(gross->getRooms().isEmpty()) << "the collected update ran";
    EXPECT_EQ(ZUB_CAecGrossArea::getGrossAreaErrorFlag(), 0);
}

// Settings of an older kind under the settings' entry.
class OlderSettings : public ArchCPreferences {
public:
    // Neither override does any work. The class matters only by its type: it is an
    // ArchCPreferences but no QuorvelSpacePrefs.
    int copyToOtherDrawing(AcDbDatabase*) override { return 0; }
    int copyFromOtherDrawing() override { return 0; }
};

TEST_F(WorkingDrawing, EngineDoesNothingWhileTheSettingsAwaitTheirConversion) {
    AcDbDictionary* dict = getPlvxDict(ArchCPreferences::getDictionaryName(), AcDb::kForWrite, db.get());
    ASSERT_NE(dict, nullptr);
    auto* older = new OlderSettings();
    AcDbObjectId id;
    // Stored under the name where the current settings are looked up, so the engine finds an
    // object of the older kind there.
    ASSERT_EQ(dict->setAt(P::kEntryName, older, id), Acad::eOk);
    older->close();
    // The new entry and the dictionary are closed before the engine runs, since it has to open
    // them itself.
    dict->close();
    CZubAecSpacesApp& app = GetAppFromDbx();
    app.bUpdateHasRun = 0;
    ZUB_CAecGrossArea::setGrossAreaErrorFlag(1);
    // The result is 1 although no room is updated, so it cannot be used to tell whether the work
    // was done; needExtraUpdate shows that it is still due.
    EXPECT_EQ(app.updateRooms(db.get()), 1);
    EXPECT_EQ(P::needExtraUpdate(), 1);
    EXPECT_EQ(ZUB_CAecGrossArea::getGrossAreaErrorFlag(), 1) << "the run stopped before its set-up";
    EXPECT_EQ(app.bUpdateHasRun, 1);
    // The request is static state and would otherwise carry over into later tests.
    P::setExtraUpdate(0);
}

TEST_F(Engine, RoomOnAHiddenLayerIsDroppedUntouched) {
    for (const bool frozen : {true, false}) {
        const AcDbObjectId room = roomFrom({rectangle(0, 0, 4, 3)});
        onHiddenLayer(room, frozen ? L"Frozen" : L"Off", frozen);
        QueueRecorder recorder(db.get());
        queue(room, 0x1);
        run();
        // No bit was cleared and yet the entry is gone: it is removed from the queue without any
        // step, and showing the layer again does not bring it back by itself.
        EXPECT_TRUE(recorder.clearedBits(room).empty()) << "no step ran, frozen: " << frozen;
        EXPECT_TRUE(queueOf(db.get()).empty());
    }
}

TEST_F(Engine, ErasedObjectsAndOtherClassesLeaveTheQueue) {
    const AcDbObjectId room = roomFrom({rectangle(0, 0, 4, 3)});
    const AcDbObjectId line = polyline(rectangle(20, 0, 1, 1));
    // A gross floor area group whose boundary (the 1 x 1 polyline) is smaller than its net area:
    // recomputing its areas sets the warning flag.
    const AcDbObjectId bgf = zone(L"BGF"), kgf = zone(L"KGF"), ngf = zone(L"NGF"), usage = zone(L"Wohnen");
    int added = 0;
    for (const auto& [parent, child] : {std::pair{bgf, kgf}, {bgf, ngf}, {ngf, usage}})
        ASSERT_EQ(aecAttachToZone(parent, child, added), Acad::eOk);
    // The space measures 3 x 3 = 9 against a boundary of 1 x 1 = 1, which is the mismatch that
    // raises the warning.
    ASSERT_EQ(aecAttachToZone(usage, space(rectangle(30, 0, 3, 3)), added), Acad::eOk);
    P::setObjectIdMember(P::kIdGrossAreaGroup, bgf, db.get());
    int inForce = 1;
    ASSERT_EQ(ZUB_CAecGrossArea::setIdBgfGeometry(bgf, line, inForce), 1);
    // Answers message boxes with OK, so the warning does not wait for a user. The handler is
    // global and is taken out again at the end of the test.
    win::ui::setMessageBoxHandler([](const win::ui::MessageBoxInfo&) -> std::optional<int> { return IDOK; });
    queue(room, 0x10);
    queue(line, 0x10);
    ZUB_eraseObject(room, 1);
    // Emptied after the erasure, so that only the two entries made next are left: the id of an
    // erased room and an object that is no room.
    kavraxtest::emptyQueue(db.get());
    queue(room, 0x10);
    queue(line, 0x10);
    // The last command was UNDO: an erased room has the gross and construction areas recomputed.
    ArchCRaumEditorReact reactor;
    // This reactor is not registered with the editor. The direct call is enough, since it both
    // records UNDO as the last command and runs the engine.
    reactor.commandEnded(L"UNDO");
    EXPECT_TRUE(queueOf(db.get()).empty());
    EXPECT_EQ(ZUB_CAecGrossArea::getGrossAreaErrorFlag(), 1) << "the areas were recomputed after the run's start";
    win::ui::setMessageBoxHandler({});
}

TEST_F(Engine, RoomThatLostASpaceIsErased) {
    const AcDbObjectId room = roomFrom({rectangle(0, 0, 4, 3)});
    QuorvelSpace* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, room, AcDb::kForWrite), Acad::eOk);
    // The qualified calls use the versions of the base class, whatever QuorvelSpace itself
    // declares under these names.
    AcDbObjectIdArray spaces = opened->QuorvelSpaceBase::getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
    // A null id in the list stands for the lost space; the valid one stays beside it, so one
    // missing space is enough to have the room erased.
    spaces.append(AcDbObjectId::kNull);
    opened->QuorvelSpaceBase::setObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces, spaces);
    opened->close();
    // Graphics alone is asked for, so the check for lost spaces does not depend on the geometry
    // step.
    queue(room, 0x8);
    run();
    EXPECT_TRUE(isErased(room));
    EXPECT_TRUE(queueOf(db.get()).empty());
}

TEST_F(Engine, UpdateAllRoomsQueuesRoomsOnly) {
    const AcDbObjectId room = roomFrom({rectangle(0, 0, 4, 3)});
    const AcDbObjectId node = newNode();
    kavraxtest::emptyQueue(db.get());
    QueueRecorder recorder(db.get());
    // Queues and runs in one call: the bit is already cleared when it returns. Unlike REGENALL it
    // passes over the nodes.
    GetAppFromDbx().updateAllRooms(0x8, db.get());
    EXPECT_EQ(recorder.clearedBits(room), std::vector<int>{0x8});
    EXPECT_FALSE(recorder.everQueued(node));
    EXPECT_TRUE(queueOf(db.get()).empty());
}

}  // namespace
