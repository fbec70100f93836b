// The room base through its two kinds: defaults, the queueing of update reasons by member
// changes, data objects, the height text and the initialisation in model space.
#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "AcDbBlockTable.h"
#include "CBodenbelag_Common.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZubDbHelpers.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "kavrax_fixture.h"

namespace {

using kavraxtest::WorkingDrawing;
using B = QuorvelSpaceBase;
using P = QuorvelSpacePrefs;
using kavraxtest::Entries;
using kavraxtest::emptyQueue;
using kavraxtest::queueOf;

// Checks what rooms and group nodes share: their starting values, how they enter and leave the
// drawing, and which update reasons a changed member leaves in the drawing's queue. make puts a
// new object into the working drawing and returns its id; change empties the queue, edits one
// object by id and returns what that edit queued. Tests therefore link parents and children first
// and judge a later change by itself. Objects refer to one another by id, so ids of built-in
// drawing objects serve where a test needs some further id.
class RoomBase : public WorkingDrawing {
protected:
    // The dictionary entries go into db, so the base has to create the drawing first.
    void SetUp() override {
        WorkingDrawing::SetUp();
        ASSERT_EQ(CZubAecSpacesApp::initStandardDictEntries(db.get()), 1);
    }
    // A new object of kind T initialised in the drawing, closed; its id.
    template <class T>
    AcDbObjectId make() {
        // Initialisierung adds the object to the drawing and leaves it open, so it is closed and
        // not deleted; the database owns it from then on.
        auto* object = new T();
        EXPECT_EQ(object->Initialisierung(L""), 1);
        const AcDbObjectId id = object->objectId();
        object->close();
        return id;
    }
    // Opens the object for write, applies `change`, closes it; then the queue in order.
    template <class T, class Change>
    Entries change(AcDbObjectId id, Change changeIt) {
        // Reasons left over from make or from an earlier change are thrown away here, so that the
        // result belongs to this edit.
        emptyQueue(db.get());
        T* object = nullptr;
        EXPECT_EQ(acdbOpenObject(object, id, AcDb::kForWrite), Acad::eOk);
        // An object that cannot be opened is reported and gives an empty list instead of a null
        // dereference.
        if (object == nullptr) return {};
        changeIt(object);
        object->close();
        // Read after the close, so that reasons queued while the object closes are in the result
        // too.
        return queueOf(db.get());
    }
};

TEST_F(RoomBase, NewObjectsHoldTheDefaults) {
    // The setting is stored before the room is constructed. The room is built on the stack and not
    // added to a drawing, yet it answers with the 3.05 of the working drawing.
    P::setDoubleMember(P::kRoomHeight, 3.05, db.get());
    QuorvelSpace room;
    EXPECT_DOUBLE_EQ(room.getdRaumhoehe(), 3.05);
    EXPECT_STREQ(room.getCStringMember(B::kNummer).GetString(), L"");
    EXPECT_EQ(room.getIntArrayMember(B::kTakeBlock).length(), 3);
    EXPECT_EQ(room.getIntArrayMember(B::kTakeBlock)[2], 0);
    for (auto index : {B::kStampHeight, B::kStampWidth}) {
        const AcGeDoubleArray values = room.getDoubleArrayMember(index);
        ASSERT_EQ(values.length(), 3);
        EXPECT_EQ(values[0] + values[1] + values[2], 3.0);
    }
    CStringArray blocks;
    room.getCStringArrayMember(B::kStampBlocks, blocks);
    EXPECT_EQ(blocks.GetSize(), 3);
    EXPECT_TRUE(room.getObjectIdArrayMember(B::kIdsSpaces).isEmpty());
    EXPECT_TRUE(room.getIdArrayData().isEmpty());
    EXPECT_GT(room.getLastModified(), 0.0) << "stamped with the time of its construction";
    QuorvelSpaceGroup node;
    EXPECT_EQ(node.getdFlaecheNetto(), 0.0) << "a node without net areas";
}

TEST_F(RoomBase, InitialisationPutsTheObjectInModelSpaceOnTheRoomLayer) {
    const AcDbObjectId id = make<QuorvelSpace>();
    QuorvelSpace* room = nullptr;
    ASSERT_EQ(acdbOpenObject(room, id, AcDb::kForRead), Acad::eOk);
    int inModelSpace = 0;
    // The return value tells that the check itself worked, and the answer comes back through
    // inModelSpace, so both are looked at.
    EXPECT_EQ(ZUB_IsInModelSpace(room, inModelSpace), 1);
    EXPECT_EQ(inModelSpace, 1);
    CString layer;
    EXPECT_EQ(ZUB_getLayerFromEntity(id, layer), 1);
    EXPECT_STREQ(layer.GetString(), L"Kavrin");
    const std::wstring guid = room->getCStringMember(B::kGuid).GetString();
    // Braces around 8-4-4-4-12 upper-case hexadecimal digits; lower case or missing braces would
    // fail the match.
    EXPECT_TRUE(std::regex_match(guid, std::wregex(L"\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}")))
        << std::string(guid.begin(), guid.end());
    room->close();
    // Initialisation also enters the room in the settings' list of rooms, while the list beside it
    // stays empty.
    EXPECT_TRUE(P::getIdArrayRoom(db.get()).contains(id));
    EXPECT_TRUE(P::getIdArrayHier(db.get()).isEmpty());
}

TEST_F(RoomBase, AFailedAppendAnswersZero) {
    auto* room = new QuorvelSpace();
    // Without a working database the append has nowhere to go. Initialisierung disposes of the
    // object itself in that case, so the test must neither close nor delete room afterwards.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(room->Initialisierung(L""), 0) << "the object is gone with the failed append";
    // The working database is a setting of the whole process and is put back for the teardown and
    // later tests.
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(RoomBase, MemberChangesQueueTheirReasons) {
    const AcDbObjectId parent = make<QuorvelSpaceGroup>();
    const AcDbObjectId room = make<QuorvelSpace>();
    const AcDbObjectId wall = db->modelSpaceId();

    // Links the room to its node first, so that the next change has a parent to pass 0x200 to. The
    // entries of this edit are dropped.
    change<QuorvelSpace>(room, [&](QuorvelSpace* r) { r->setObjectIdMember(B::kIdParent, parent); });
    double before = 0;
    const Entries numbered = change<QuorvelSpace>(room, [&](QuorvelSpace* r) {
        // With the time set to 0, a new stamp shows as a value above 0 and no clock readings have
        // to be compared.
        r->setModifiedAt(0);
        r->setCStringMember(B::kNummer, L"1.01");
        before = r->getLastModified();
    });
    // One new number queues two objects, the parent ahead of the room; the order of the entries is
    // part of the expectation.
    EXPECT_EQ(numbered, (Entries{{parent, 0x200}, {room, 0x4}}));
    EXPECT_GT(before, 0.0) << "the modified time moved";

    // A new GUID queues no reason, unlike a new number.
    EXPECT_EQ(change<QuorvelSpace>(room, [](QuorvelSpace* r) { r->setCStringMember(B::kGuid, L"{X}"); }), Entries{});
    AcDbObjectIdArray walls;
    walls.append(wall);
    // The same member queues 0x11 for a room but 0x219 for a node further down, so the kind of
    // object decides the reasons.
    EXPECT_EQ(change<QuorvelSpace>(room, [&](QuorvelSpace* r) { r->setObjectIdArrayMember(B::kIdsChildren, walls); }),
              (Entries{{room, 0x11}}));
    AcDbObjectIdArray children;
    children.append(room);
    // 0x218, then 0x10 and 0x1: one entry with their union.
    EXPECT_EQ(change<QuorvelSpaceGroup>(parent,
                                        [&](QuorvelSpaceGroup* n) { n->setObjectIdArrayMember(B::kIdsChildren, children); }),
              (Entries{{parent, 0x219}}));
    // The text is split at the number: H= goes into the prefix member and 2.5 becomes the height.
    // The bits 0x10 and 0x4 meet in one entry as 0x14, while the empty text further down queues
    // nothing.
    EXPECT_EQ(change<QuorvelSpace>(room, [](QuorvelSpace* r) { r->setcStrRaumhoehe(L"H=2.5"); }), (Entries{{room, 0x14}}));
    QuorvelSpace* read = nullptr;
    ASSERT_EQ(acdbOpenObject(read, room, AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(read->getdRaumhoehe(), 2.5);
    EXPECT_STREQ(read->getCStringMember(B::kHoehenPrefix).GetString(), L"H=");
    read->close();
    EXPECT_EQ(change<QuorvelSpace>(room, [](QuorvelSpace* r) { r->setcStrRaumhoehe(L""); }), Entries{});

    const AcDbObjectId top = make<QuorvelSpaceGroup>();
    // Moving a node reaches up and down: the new parent gets 0x18, the moved node 0xC, and the
    // room it holds as a child gets 0xC too, though the test changed nothing in the room.
    EXPECT_EQ(change<QuorvelSpaceGroup>(parent, [&](QuorvelSpaceGroup* n) { n->setObjectIdMember(B::kIdParent, top); }),
              (Entries{{top, 0x18}, {parent, 0xC}, {room, 0xC}}));
}

TEST_F(RoomBase, FloorCoveringByNameIsMadeWhenMissing) {
    const AcDbObjectId room = make<QuorvelSpace>();
    // The test has made no covering of this name, so the setter creates one in the drawing and
    // stores its id in the room. The lookup by name must then find that same id.
    const Entries queued = change<QuorvelSpace>(room, [](QuorvelSpace* r) { r->setcStrBodenbelag(L"Parkett"); });
    EXPECT_EQ(queued, (Entries{{room, 0x4}}));
    AcDbObjectId covering;
    ASSERT_EQ(ArchCBodenbelag::getIdFromUnicName(covering, L"Parkett", db.get()), 1);
    QuorvelSpace* read = nullptr;
    ASSERT_EQ(acdbOpenObject(read, room, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(read->getObjectIdMember(B::kIdBodenbelag), covering);
    EXPECT_STREQ(read->getcStrBodenbelag().GetString(), L"Parkett");
    read->close();
}

TEST_F(RoomBase, ErasingARoomWithoutParentTakesItOutOfTheSettings) {
    const AcDbObjectId room = make<QuorvelSpace>();
    QuorvelSpace* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, room, AcDb::kForRead), Acad::eOk);
    // The qualified call runs the base part alone, past an override. Its 0 goes with the missing
    // parent and does not mean that nothing happened: the room is erased and leaves the settings'
    // list.
    EXPECT_EQ(opened->QuorvelSpaceBase::LoescheObjekt(1), 0) << "the base part: no parent";
    EXPECT_TRUE(opened->isErased());
    opened->close();
    EXPECT_FALSE(P::getIdArrayRoom(db.get()).contains(room));
}

TEST_F(RoomBase, DataObjectsAreKeptOnceAndByIndex) {
    QuorvelSpace room;
    const AcDbObjectId a = db->modelSpaceId();
    const AcDbObjectId b = db->paperSpaceId();
    // Adding answers with the new length, or with -1 for an id already held; removing an id that
    // is not held answers -1 as well.
    EXPECT_EQ(room.addDataObject(a), 1);
    EXPECT_EQ(room.addDataObject(a), -1);
    EXPECT_EQ(room.addDataObject(b), 2);
    EXPECT_EQ(room.removeDataObject(a), 1);
    EXPECT_EQ(room.removeDataObject(a), -1);
    // One entry is left, so -1 and 1 lie just outside the valid range. Both calls refuse them, and
    // getDataAt gives null although a is passed in.
    for (int index : {-1, 1}) {
        EXPECT_EQ(room.setDataAt(index, a), 0) << index;
        EXPECT_TRUE(room.getDataAt(index, a).isNull()) << index;
    }
    // Overwrites b, the entry that was left in slot 0.
    EXPECT_EQ(room.setDataAt(0, a), 1);
    EXPECT_EQ(room.getDataAt(0, AcDbObjectId::kNull), a);
}

TEST_F(RoomBase, LookupsByIdFindTheReferringObject) {
    const AcDbObjectId node = make<QuorvelSpaceGroup>();
    const AcDbObjectId room = make<QuorvelSpace>(), other = make<QuorvelSpace>();
    // The lookups go by id, so built-in objects can play the walls and the stamp. wall2 is used
    // twice, as a child of room and as the stamp of other, so that the kind has to decide which
    // one is found.
    const AcDbObjectId wall1 = db->modelSpaceId(), wall2 = db->paperSpaceId(), stamp = db->layerTableId();
    AcDbObjectIdArray walls;
    walls.append(wall1);
    walls.append(wall2);
    change<QuorvelSpace>(room, [&](QuorvelSpace* r) {
        r->setObjectIdArrayMember(B::kIdsChildren, walls);
        r->setObjectIdMember(B::kIdParent, node);
    });
    change<QuorvelSpace>(other, [&](QuorvelSpace* r) { r->setObjectIdMember(B::kIdStamp, wall2); });
    AcDbObjectIdArray children;
    children.append(room);
    change<QuorvelSpaceGroup>(node, [&](QuorvelSpaceGroup* n) { n->setObjectIdArrayMember(B::kIdsChildren, children); });

    AcDbObjectIdArray all;
    // The null id at the front has to be passed over without ending the search.
    for (AcDbObjectId id : {AcDbObjectId::kNull, node, room, other}) all.append(id);
    // For wall2, kind 9 finds room through its children, and 3 or 22 finds other through its
    // stamp. With kind 21 the room is its own answer. An id that no object refers to, or kind 99,
    // gives null.
    struct Case {
        AcDbObjectId id;
        int kind;
        AcDbObjectId owner;
    } cases[] = {{wall1, 0, room},   {wall2, 3, other}, {wall2, 22, other}, {wall2, 9, room},
                 {room, 13, node},   {room, 21, room},  {stamp, 9, AcDbObjectId::kNull},
                 {wall1, 99, AcDbObjectId::kNull}};
    for (const Case& c : cases) {
        // Starts with a wrong id, so that an owner left untouched would show. The call answers 1
        // even when it finds nobody and then sets owner to null.
        AcDbObjectId owner = db->modelSpaceId();
        EXPECT_EQ(CZubAecSpacesApp::FindByIdInArray(all, c.id, owner, c.kind), 1);
        EXPECT_EQ(owner, c.owner) << "kind " << c.kind;
        // The index over the same objects answers the same.
        EXPECT_EQ(CZubAecSpacesApp::ReferenceIndex(all, c.kind).ownerOf(c.id), c.owner) << "kind " << c.kind;
    }
    AcDbObjectId parent;
    EXPECT_EQ(CZubAecSpacesApp::FindParent(room, parent), 1);
    EXPECT_EQ(parent, node);
    // The room holds wall1 among its children but does not count as its parent, and here a failed
    // search answers 0.
    EXPECT_EQ(CZubAecSpacesApp::FindParent(wall1, parent), 0);
}

TEST_F(RoomBase, EraseAndRestoreAnObject) {
    const AcDbObjectId room = make<QuorvelSpace>();
    const auto erased = [&] {
        AcDbObject* obj = nullptr;
        // The last argument allows an erased object to be opened; without it the open would fail
        // and the state could not be read.
        EXPECT_EQ(acdbOpenAcDbObject(obj, room, AcDb::kForRead, true), Acad::eOk);
        const bool is = obj->isErased();
        obj->close();
        return is;
    };
    // The second argument is the wanted state: 1 erases, 0 brings the object back.
    ZUB_eraseObject(room, 0);
    EXPECT_FALSE(erased()) << "a live object stays";
    ZUB_eraseObject(room, 1);
    EXPECT_TRUE(erased());
    ZUB_eraseObject(room, 0);
    EXPECT_FALSE(erased()) << "restored";
}

TEST_F(RoomBase, HandleLinksOfAnOldRoomBlock) {
    const AcDbObjectId room = make<QuorvelSpace>();
    const CString handle = ZUB_GetcStrHandle(room);
    EXPECT_STREQ(ZUB_GetcStrHandle(AcDbObjectId::kNull).GetString(), L"NULL_HANDLE");
    // Extended data with group codes 1000 for strings, 1002 for braces and 1005 for handles; the
    // last 0 ends the list. The good handle stands three times: under OTHER, within the braces
    // after RAUM and behind the closing brace. The middle one counts, and the handle 0 beside it
    // adds no id.
    resbuf* list = acutBuildList(1000, L"OTHER", 1005, handle.GetString(), 1000, L"RAUM", 1002, L"{", 1005, L"0",
                                 1005, handle.GetString(), 1002, L"}", 1005, handle.GetString(), 0);
    AcDbObjectIdArray ids;
    EXPECT_EQ(LiesHandleLinksAusAltemRaumblock(list, L"RAUM", ids), 1);
    ASSERT_EQ(ids.length(), 1) << "only the key's section, up to its end";
    EXPECT_EQ(ids[0], room);
    ids.setLogicalLength(0);
    EXPECT_EQ(LiesHandleLinksAusAltemRaumblock(list, L"NONE", ids), 0);
    // acutBuildList allocates the list for its caller, who has to release it.
    acutRelRb(list);
}

}  // namespace
