// The room entity: defaults and queueing of its own members, filing by filer kind and DXF with
// the version upgrade, clones and audit, the geometry of partial spaces made from polylines, the
// links to spaces and bounding objects, and the lookups and parent links.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "AcDbAuditInfo.h"
#include "AcDbBlockTable.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfItemFiler.h"
#include "AcDbExtents.h"
#include "AcDbIdMapping.h"
#include "AcDbLayerTable.h"
#include "AcDbBlockReference.h"
#include "AcDbLine.h"
#include "AcDbText.h"
#include "AcDbPolyline.h"
#include "AecDbSpace.h"
#include "ArchCRaumEditorReact.h"
#include "AecDbWall.h"
#include "AecDbZone.h"
#include "CBodenbelag_Common.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "QuorvelReactors.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZubDbHelpers.h"
#include "ZubSpacesApp.h"
#include "archPartialSpace.h"
#include "polyline_rooms.h"

namespace {

using kavraxtest::WorkingDrawing;
using B = QuorvelSpaceBase;
using R = QuorvelSpace;
using P = QuorvelSpacePrefs;
using kavraxtest::Entries;
using kavraxtest::emptyQueue;
using kavraxtest::queueOf;
using kavraxtest::Points;
using kavraxtest::rectangle;

// An 8 x 3 part below a 5 x 3 part: area 24 + 15 = 39, perimeter 8 + 3 + 3 + 3 + 5 + 6 = 28.
const Points kLShape = {{0, 0}, {8, 0}, {8, 3}, {5, 3}, {5, 6}, {0, 6}};
// A square of side 0.5 inside the L, with area 0.25 and perimeter 2. Used together with the L it
// leaves 38.75 of area and adds up to a perimeter of 30.
const Points kHole = {{2, 2}, {2.5, 2}, {2.5, 2.5}, {2, 2.5}};

// Helpers that put both kinds of space next to each other in one drawing. They return ids only,
// with everything closed, so the tests can open the objects in whatever mode they need.
class Room : public kavraxtest::PolylineRooms {
protected:
    // A room over two AEC spaces of the standard style, and the space style "Office"; its id.
    AcDbObjectId roomOfTwoSpaces(AcDbObjectId& office) {
        // Both spaces may have the same unit square as outline, because the tests using this room
        // look at the styles and not at the geometry.
        AcDbObjectId spaces[2];
        for (AcDbObjectId& space : spaces)
            EXPECT_EQ(aecAddSpace(db.get(), AecGeProfile(AecGeRing::rectangle({0, 0}, {1, 1})), L"S", 2.5, false, space),
                      Acad::eOk);
        EXPECT_EQ(aecProvideStyle(db.get(), kAecSpaceStyles, L"Office", AecDbSpaceStyle::desc(), office), Acad::eOk);
        const AcDbObjectId id = newRoom();
        withRoom(id, [&](R* r) {
            for (const AcDbObjectId& space : spaces) EXPECT_EQ(r->addAecSpace(space), 1);
        });
        return id;
    }
    // An AEC space and a partial space, both over the rectangle (0, 0)-(4, 3).
    void spacesOfBothKinds(AcDbObjectId& spaceId, AcDbObjectId& partialId) {
        ASSERT_EQ(aecAddSpace(db.get(), AecGeProfile(AecGeRing::rectangle({0, 0}, {4, 3})), L"S", 2.5, false, spaceId),
                  Acad::eOk);
        // The partial space comes from a polyline with the same outline, so a difference between
        // the two kinds in a test is due to the kind and not to the shape.
        AcDbObjectIdArray source;
        source.append(polyline(rectangle(0, 0, 4, 3)));
        std::vector<ZUB_CAecGeometry*> geometries;
        ZUB_CAecGeometry::createFromPolyArray(geometries, source, db.get());
        ASSERT_EQ(geometries.size(), 1u);
        partialId = geometries[0]->getIdAec();
        // Only the wrapper is freed; the partial space lives on in the drawing and is reached by
        // its id.
        delete geometries[0];
    }
};

// The first half looks at a room that is in no drawing. The second half uses a room in the
// drawing, because only there can a changed member enter the update queue.
TEST_F(Room, NewRoomHoldsItsDefaultsAndQueuesItsReasons) {
    const R fresh;
    EXPECT_EQ(fresh.version(), 9);
    EXPECT_EQ(fresh.getIntMember(R::kNachvollziehbar), 0);
    EXPECT_EQ(fresh.getIntMember(R::kWallsAreOk), 1);
    EXPECT_EQ(fresh.getDoubleMember(R::kFlaechenfaktor), 1.0);
    // These three start at 0.0, unlike the area factor, whose neutral value is 1.0.
    for (auto index : {R::kFlaecheBrutto, R::kAbzug1, R::kAbzug2}) EXPECT_EQ(fresh.getDoubleMember(index), 0.0);
    EXPECT_TRUE(fresh.getObjectIdMember(R::kIdSketch).isNull());
    EXPECT_EQ(fresh.getPoint3dMember(R::kSchwerpunkt), AcGePoint3d::kOrigin);
    EXPECT_STREQ(fresh.getCStringMember(R::kOkFb).GetString(), L"");
    EXPECT_STREQ(fresh.getCStringMember(R::kOkRb).GetString(), L"");
    EXPECT_TRUE(fresh.getObjectIdArrayMember(R::kIdsAbzug1).isEmpty());
    EXPECT_TRUE(fresh.getObjectIdArrayMember(R::kIdsAbzug2).isEmpty());

    const AcDbObjectId id = newRoom();
    double before = 0, after = 0;
    EXPECT_EQ(withRoom(id,
                       [&](R* r) {
                           // The time is set back first, so the comparison below does not depend
                           // on the clock moving on between two quick calls.
                           r->setModifiedAt(0);
                           before = r->getLastModified();
                           r->setDoubleMember(R::kFlaechenfaktor, 0.9);
                           after = r->getLastModified();
                       }),
              (Entries{{id, 0x1}}));
    EXPECT_GT(after, before);
    // A member can be changed without asking for an update: the text of the finished floor level
    // queues nothing, while the area factor queues 0x1.
    EXPECT_EQ(withRoom(id, [](R* r) { r->setOkFb(L"+0.00"); }), Entries{});
    // Two reasons arrive joined in one entry for the room: 0x408 is 0x400 together with 0x8.
    EXPECT_EQ(withRoom(id, [](R* r) { r->setbWallsAreOk(0); }), (Entries{{id, 0x408}}));
}

// An assignment takes over the data, down to the GUID, but not the wall reactor. Two rooms sharing
// one reactor would both answer for the objects it is attached to.
TEST_F(Room, AssignedRoomKeepsItsOwnReactors) {
    const AcDbObjectId id = newRoom();
    R copy;
    withRoom(id, [&](R* r) {
        copy = *r;
        EXPECT_EQ(copy.getpAecWallReact(), nullptr) << "no reactors taken over";
        EXPECT_NE(r->getpAecWallReact(), nullptr);
        EXPECT_EQ(copy.getCStringMember(B::kGuid), r->getCStringMember(B::kGuid));
    }, AcDb::kForRead);
}

// ---- filing --------------------------------------------------------------------------------------

TEST_F(Room, DwgFilersCarryWhatTheirKindNeeds) {
    // The same room is written through five kinds of filer and read back from each. The item
    // counts are compared with the plain file kind, so the test does not depend on how many items
    // a room has in total.
    const AcDbObjectId id = newRoom();
    struct Case {
        AcDb::FilerType type;
        bool stamp, keepAlive;
    } cases[] = {{AcDb::kFileFiler, false, false},
                 {AcDb::kCopyFiler, true, false},
                 {AcDb::kUndoFiler, true, false},
                 {AcDb::kPurgeFiler, false, true},
                 {AcDb::kWblockCloneFiler, false, true}};
    // The settings and the three STANDARD entries. The filers for purge and wblock have to name
    // them as hard references, so that they are not purged and travel with the room to another
    // drawing.
    const AcDbObjectId keep[] = {P::getObjectId(db.get()), ArchCBodenbelag::getIdSTANDARD(db.get()),
                                 ArchCRaumbezeichnung::getIdSTANDARD(db.get()),
                                 ArchCHierarchiebezeichnung::getIdSTANDARD(db.get())};
    // Set in the first pass and used in all later ones, so the file filer has to stay first in the
    // table.
    int plainItems = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        AcDbDwgMemoryFiler filer(c.type, db.get());
        withRoom(id, [&](R* r) {
            // Centre and radius are set while the room is open for reading only. They are the two
            // extra items of the copy and undo filers.
            r->setCenterAndRadius(AcGePoint3d(1, 2, 3), 0.5);
            ASSERT_EQ(r->dwgOutFields(&filer), Acad::eOk);
        }, AcDb::kForRead);
        if (c.type == AcDb::kFileFiler) plainItems = filer.itemCount();
        // The copy and undo kinds write two items more than the file kind; the purge and wblock
        // kinds write five more.
        EXPECT_EQ(filer.itemCount(), plainItems + (c.stamp ? 2 : 0) + (c.keepAlive ? 5 : 0));
        for (const AcDbObjectId& kept : keep)
            EXPECT_EQ(filer.hardReferences().contains(kept), c.keepAlive) << "kept alive while rooms exist";
        filer.rewind();
        // The reading room belongs to no drawing and starts with the radius 0.0. It ends at 0.5
        // only where the filer carried the stamp values.
        R read;
        // The list of rooms read is shared by the whole application, so it is emptied before each
        // read that is judged by it.
        GetAppFromDbx().idsRoomsRead.setLogicalLength(0);
        ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk);
        AcGePoint3d centre;
        double radius = -1;
        read.getCenterAndRadius(centre, radius);
        EXPECT_EQ(radius, c.stamp ? 0.5 : 0.0);
        EXPECT_TRUE(GetAppFromDbx().idsRoomsRead.isEmpty()) << "a room outside the drawing is not queued";
    }
}

// The DXF items of the room, with the index of its "ARCHCSPACE" marker.
AcDbDxfItemList dxfOf(AcDbObjectId id, AcDbDatabase* db, std::size_t& marker) {
    // If the marker is missing, `marker` ends equal to the number of items; a caller has to check
    // for that before it indexes with it.
    R* room = nullptr;
    EXPECT_EQ(acdbOpenObject(room, id, AcDb::kForRead), Acad::eOk);
    AcDbDxfItemFiler out(AcDb::kFileFiler, db);
    EXPECT_EQ(room->dxfOutFields(&out), Acad::eOk);
    room->close();
    AcDbDxfItemList items = out.items();
    for (marker = 0; marker < items.size(); ++marker)
        if (items[marker] == AcDbDxfItem::ofText(100, L"ARCHCSPACE")) break;
    return items;
}

// The items are written once, then read back three times: whole, cut short, and with the base
// marker renamed. Each pass changes a copy, so the damage does not add up.
TEST_F(Room, DxfCarriesBothPartsAndItsOwnIdLast) {
    const AcDbObjectId id = newRoom();
    CString number;
    withRoom(id, [&](R* r) { number = r->QuorvelSpaceBase::getCStringMember(B::kNummer); }, AcDb::kForRead);
    std::size_t marker = 0;
    AcDbDxfItemList items = dxfOf(id, db.get(), marker);
    ASSERT_LT(marker, items.size());
    bool base = false;
    // The base part is written before the marker of the room itself, so the search stops at that
    // marker.
    for (std::size_t i = 0; i < marker; ++i) base = base || items[i] == AcDbDxfItem::ofText(100, L"ARCHCSPACEBASE");
    EXPECT_TRUE(base);
    // The version follows directly after the marker. The upgrade test depends on this position
    // when it puts an older version there.
    EXPECT_EQ(items[marker + 1], AcDbDxfItem::ofInt(70, 9));
    EXPECT_EQ(items.back().code, 330);

    struct Case {
        const char* what;
        bool dropOwnId, dropBase;
    } cases[] = {{"whole", false, false}, {"without 330", true, false}, {"without base marker", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDxfItemList changed = items;
        if (c.dropOwnId) changed.pop_back();
        // The marker is replaced and not removed, so all other items keep their places and only
        // the recognition of the base block fails.
        if (c.dropBase)
            for (auto& item : changed)
                if (item == AcDbDxfItem::ofText(100, L"ARCHCSPACEBASE")) item = AcDbDxfItem::ofText(100, L"OTHER");
        GetAppFromDbx().idsRoomsRead.setLogicalLength(0);
        AcDbDxfItemFiler in(AcDb::kFileFiler, db.get());
        in.setItems(changed);
        withRoom(id, [&](R* r) {
            // The number is overwritten before the read. If the original comes back, the base
            // block was read; if "changed" stays, it was skipped. The pass without code 330 also
            // expects the original, since the base part is read before the error occurs.
            r->QuorvelSpaceBase::setCStringMember(B::kNummer, L"changed");
            const Acad::ErrorStatus es = r->dxfInFields(&in);
            if (c.dropOwnId) {
                EXPECT_EQ(es, Acad::eInvalidDxfCode);
                EXPECT_STREQ(in.errorMessage(), L"\nError: expected group code 330");
            } else {
                EXPECT_EQ(es, Acad::eOk);
            }
            // Without the base marker the base block stays as it was.
            EXPECT_STREQ(r->QuorvelSpaceBase::getCStringMember(B::kNummer).GetString(),
                         c.dropBase ? L"changed" : number.GetString());
        });
        // A room counts as read only when both parts and its own id came in; the two damaged
        // passes must leave the list empty.
        EXPECT_EQ(GetAppFromDbx().idsRoomsRead.contains(id), !c.dropOwnId && !c.dropBase);
    }
}

TEST_F(Room, AVersionTwoRoomFromAFileIsRaisedStepByStep) {
    const AcDbObjectId id = newRoom();
    withRoom(id, [](R* r) {
        // The time is written as 0, so a later value above 0 must come from the read.
        r->setModifiedAt(0);
        r->setDoubleMember(R::kFlaechenfaktor, 0.5);
        r->setDoubleMember(R::kFlaecheBrutto, 7.0);
        r->setDoubleMember(R::kAbzug1, 2.0);
        r->setCStringMember(B::kHoehenPrefix, L"H=");
        AcDbObjectIdArray polys;
        // The list only needs some valid id to be non-empty; the room's own will do.
        polys.append(r->objectId());
        r->setObjectIdArrayMember(R::kIdsAbzug1, polys);
    });
    std::size_t marker = 0;
    AcDbDxfItemList items = dxfOf(id, db.get(), marker);
    // The item after the marker holds the version. The rest stays as a version 9 room wrote it, so
    // the read still finds all members it expects.
    items[marker + 1] = AcDbDxfItem::ofInt(70, 2);
    // For DXF the upgrade does not depend on the filer: the copy kind and the file kind must give
    // the same result. Both passes read the same items, so the second starts from the old values
    // again.
    for (AcDb::FilerType type : {AcDb::kCopyFiler, AcDb::kFileFiler}) {
        SCOPED_TRACE(type == AcDb::kFileFiler ? "file" : "copy");
        AcDbDxfItemFiler in(type, db.get());
        in.setItems(items);
        const Entries queued = withRoom(id, [&](R* r) { ASSERT_EQ(r->dxfInFields(&in), Acad::eOk); });
        EXPECT_EQ(queued, (Entries{{id, 0x10}}));
        R* r = nullptr;
        ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(r->version(), 9);
        EXPECT_GT(r->getLastModified(), 0.0);
        EXPECT_EQ(r->getDoubleMember(R::kFlaechenfaktor), 1.0);
        EXPECT_EQ(r->getDoubleMember(R::kFlaecheBrutto), 0.0);
        EXPECT_EQ(r->getDoubleMember(R::kAbzug1), 0.0);
        EXPECT_STREQ(r->QuorvelSpaceBase::getCStringMember(B::kHoehenPrefix).GetString(), L"");
        EXPECT_STREQ(r->QuorvelSpaceBase::getCStringMember(B::kGuid).GetString(), L"");
        EXPECT_TRUE(r->getObjectIdArrayMember(R::kIdsAbzug1).isEmpty());
        r->close();
    }
}

// A copy or undo read puts back a state that the program already had, so it must cause no update.
// The file read at the end is the counterpart and shows that the list does get filled in the same
// setting.
TEST_F(Room, CopyAndUndoReadsNeitherQueueNorUpgrade) {
    const AcDbObjectId id = newRoom();
    for (AcDb::FilerType type : {AcDb::kCopyFiler, AcDb::kUndoFiler}) {
        AcDbDwgMemoryFiler filer(type, db.get());
        withRoom(id, [&](R* r) { r->dwgOutFields(&filer); }, AcDb::kForRead);
        // The filer is used for writing and then for reading, so its position has to go back to
        // the start in between.
        filer.rewind();
        GetAppFromDbx().idsRoomsRead.setLogicalLength(0);
        const Entries queued = withRoom(id, [&](R* r) { EXPECT_EQ(r->dwgInFields(&filer), Acad::eOk); });
        EXPECT_EQ(queued, Entries{});
        EXPECT_TRUE(GetAppFromDbx().idsRoomsRead.isEmpty());
    }
    AcDbDwgMemoryFiler file(AcDb::kFileFiler, db.get());
    withRoom(id, [&](R* r) { r->dwgOutFields(&file); }, AcDb::kForRead);
    file.rewind();
    withRoom(id, [&](R* r) { EXPECT_EQ(r->dwgInFields(&file), Acad::eOk); });
    EXPECT_TRUE(GetAppFromDbx().idsRoomsRead.contains(id)) << "a file read of the current drawing";
}

// ---- clones and audit ----------------------------------------------------------------------------

TEST_F(Room, CopyGivesANewGuidAndClonesTheSpaces) {
    // The clone stands beside its source in one drawing, so the two must not share a GUID. The
    // same test checks that the room's spaces are cloned although only the room's id was given.
    const AcDbObjectId id = roomFrom({rectangle(0, 0, 4, 3)});
    // The cloning notes the source's id in the editor reactor. The pointer is a plain owning one
    // in the shared application, so it is deleted and set to null at the end.
    GetAppFromDbx().pEditorReactor = new ArchCRaumEditorReact();
    AcDbIdMapping map;
    AcDbObjectIdArray ids;
    ids.append(id);
    AcDbObjectId owner = db->modelSpaceId();
    ASSERT_EQ(db->deepCloneObjects(ids, owner, map), Acad::eOk);
    // The pair goes in with the source id only; compute fills in the id of the clone.
    AcDbIdPair pair(id, AcDbObjectId::kNull, false);
    ASSERT_TRUE(map.compute(pair));
    R *source = nullptr, *clone = nullptr;
    ASSERT_EQ(acdbOpenObject(source, id, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(clone, pair.value(), AcDb::kForRead), Acad::eOk);
    EXPECT_NE(clone->QuorvelSpaceBase::getCStringMember(B::kGuid), source->QuorvelSpaceBase::getCStringMember(B::kGuid));
    // The same map is asked for the source's space. A missing or null entry would leave the clone
    // pointing at a space it shares with the source.
    AcDbIdPair spacePair(source->QuorvelSpaceBase::getObjectIdArrayMember(B::kIdsSpaces)[0], AcDbObjectId::kNull, false);
    EXPECT_TRUE(map.compute(spacePair) && !spacePair.value().isNull()) << "the spaces come along";
    source->close();
    clone->close();
    EXPECT_TRUE(GetAppFromDbx().pEditorReactor->objectsThatAreCloned().contains(id));
    delete GetAppFromDbx().pEditorReactor;
    GetAppFromDbx().pEditorReactor = nullptr;
}

// In a drawing of its own the room is still the same room, so the GUID stays, unlike in a copy
// within the drawing. The settings and STANDARD entries have to arrive too, since the room refers
// to them.
TEST_F(Room, WblockKeepsTheGuidAndTakesTheSettingsAlong) {
    const AcDbObjectId id = roomFrom({rectangle(0, 0, 4, 3)});
    CString guid;
    withRoom(id, [&](R* r) { guid = r->QuorvelSpaceBase::getCStringMember(B::kGuid); }, AcDb::kForRead);
    AcDbDatabase* out = nullptr;
    AcDbObjectIdArray ids;
    ids.append(id);
    ASSERT_EQ(db->wblock(out, ids, AcGePoint3d::kOrigin), Acad::eOk);
    // The caller owns the new drawing; the unique_ptr frees it at the end of the test.
    std::unique_ptr<AcDbDatabase> target(out);
    EXPECT_FALSE(P::getObjectId(target.get()).isNull());
    AcDbObjectId entry;
    for (CString dict : {ArchCBodenbelag::getDictionaryName(), ArchCRaumbezeichnung::getDictionaryName(),
                         ArchCHierarchiebezeichnung::getDictionaryName()}) {
        ArchCBasisNOD::getIdFromUnicName(entry, dict, L"STANDARD", target.get());
        EXPECT_FALSE(entry.isNull());
    }
    int rooms = 0;
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, target->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    // The room's id in the new drawing is not known, so model space is walked and the class
    // decides. The count at the end also catches a room that was written twice.
    for (; !it->done(); it->step()) {
        AcDbEntity* ent = nullptr;
        if (it->getEntity(ent, AcDb::kForRead) != Acad::eOk) continue;
        if (auto* r = R::cast(ent)) {
            ++rooms;
            EXPECT_EQ(r->QuorvelSpaceBase::getCStringMember(B::kGuid), guid);
        }
        ent->close();
    }
    delete it;
    space->close();
    EXPECT_EQ(rooms, 1);
}

// Inserting clones the whole of model space, so the room must not clone its spaces by itself. The
// test sees the difference in the order of the objects in the block.
TEST_F(Room, InsertingADrawingAsABlockLeavesTheSpacesToTheBlockCopy) {
    const AcDbObjectId id = roomFrom({rectangle(0, 0, 4, 3)});
    AcDbDatabase* out = nullptr;
    AcDbObjectIdArray ids;
    ids.append(id);
    ASSERT_EQ(db->wblock(out, ids, AcGePoint3d::kOrigin), Acad::eOk);
    std::unique_ptr<AcDbDatabase> source(out);
    // The source: the room, its space, a line, then a second space of the room; a room that
    // brought its spaces along itself would pull the second space ahead of the line.
    AcDbObjectId roomId;
    {
        // Finds the room in the written drawing. The loop ends with the first one, and each entity
        // is closed before the next is opened.
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, source->modelSpaceId(), AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        for (; !it->done() && roomId.isNull(); it->step()) {
            AcDbEntity* ent = nullptr;
            if (it->getEntity(ent, AcDb::kForRead) != Acad::eOk) continue;
            if (R::cast(ent) != nullptr) roomId = ent->objectId();
            ent->close();
        }
        delete it;
        space->close();
    }
    ASSERT_FALSE(roomId.isNull());
    // The line has to be added before the second space. If the room cloned its spaces, that space
    // would land in the block before the line and the order would differ from the source.
    AcDbObjectId lineId, secondSpace;
    auto* line = new AcDbLine({0, 0, 0}, {1, 1, 0});
    ASSERT_EQ(InDenModelSpace(lineId, line, source.get()), 1);
    line->close();
    ASSERT_EQ(aecAddSpace(source.get(), AecGeProfile(AecGeRing::rectangle({5, 0}, {6, 1})), L"S", 2.5, false,
                          secondSpace),
              Acad::eOk);
    R* room = nullptr;
    ASSERT_EQ(acdbOpenObject(room, roomId, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(room->addAecSpace(secondSpace), 1);
    room->close();
    // What each block holds, by class name, in order.
    auto classesIn = [](AcDbObjectId blockId) {
        // The names are collected in block order without sorting, as the order is what the test
        // compares. Entities are closed one by one, so the block can be read again later.
        std::vector<std::wstring> names;
        AcDbBlockTableRecord* block = nullptr;
        EXPECT_EQ(acdbOpenObject(block, blockId, AcDb::kForRead), Acad::eOk);
        if (block == nullptr) return names;
        AcDbBlockTableRecordIterator* it = nullptr;
        block->newIterator(it);
        for (; !it->done(); it->step()) {
            AcDbEntity* ent = nullptr;
            if (it->getEntity(ent, AcDb::kForRead) != Acad::eOk) continue;
            names.emplace_back(ent->isA()->name());
            ent->close();
        }
        delete it;
        block->close();
        return names;
    };
    AcDbObjectId blockId;
    ASSERT_EQ(db->insert(blockId, L"ROOMS", source.get()), Acad::eOk);
    const std::vector<std::wstring> inserted = classesIn(blockId);
    // Equal lists mean the same objects in the same order; a space cloned twice would make the
    // inserted list longer.
    EXPECT_EQ(inserted, classesIn(source->modelSpaceId()));
    EXPECT_EQ(std::count(inserted.begin(), inserted.end(), std::wstring(L"QuorvelSpace")), 1);
}

// Three faults in turn: missing settings, an area factor out of range and a room without spaces.
// For the first two the audit runs without repair and then with it; the result is 122 for a fault
// left alone and 120 for one repaired.
TEST_F(Room, AuditRepairsMissingSettingsAndABadAreaFactor) {
    const AcDbObjectId id = roomFrom({rectangle(0, 0, 4, 3)});
    struct Case {
        bool fix;
        Acad::ErrorStatus result;
    } cases[] = {{false, static_cast<Acad::ErrorStatus>(122)}, {true, static_cast<Acad::ErrorStatus>(120)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fix);
        QuorvelSpacePrefs* prefs = nullptr;
        // Opening succeeds in the first pass. The audit without repair does not bring the settings
        // back, so in the second pass there may be nothing left to erase and a failed open is
        // accepted.
        if (P::openForWrite(prefs, db.get()) == 1) {
            prefs->erase();
            prefs->close();
        }
        AcDbAuditInfo info(c.fix);
        R* r = nullptr;
        ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForWrite), Acad::eOk);
        // The qualified call runs the base class's checks alone; the room's own check of the area
        // factor follows further down through the plain call.
        EXPECT_EQ(r->QuorvelSpaceBase::audit(&info), c.result);
        r->close();
        EXPECT_EQ(info.numErrors(), 1);
        EXPECT_EQ(info.lines().find(L"Preferences") != std::wstring::npos, true);
        EXPECT_EQ(info.lines().find(L"created") != std::wstring::npos, c.fix);
        if (c.fix) {
            // New settings start without any rooms, so the repair also has to register the room
            // there and queue it for an update.
            EXPECT_TRUE(P::getIdArrayRoom(db.get()).contains(id));
            EXPECT_EQ(queueOf(db.get()), (Entries{{id, 0xFDF}}));
        }
    }
    // Both references are set to the STANDARD entries again, so that the area factor is the only
    // fault the next audits can report and the error count of 1 holds.
    withRoom(id, [&](R* r) {
        r->QuorvelSpaceBase::setObjectIdMember(B::kIdBodenbelag, ArchCBodenbelag::getIdSTANDARD(db.get()));
        r->QuorvelSpaceBase::setObjectIdMember(B::kIdBezeichnung, ArchCRaumbezeichnung::getIdSTANDARD(db.get()));
    });
    for (bool fix : {false, true}) {
        withRoom(id, [](R* r) { r->setDoubleMember(R::kFlaechenfaktor, 1.5); });
        // Setting the factor queues the room by itself. Emptying the queue afterwards makes sure
        // that what is found later comes from the audit.
        emptyQueue(db.get());
        AcDbAuditInfo info(fix);
        R* r = nullptr;
        ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(r->audit(&info), static_cast<Acad::ErrorStatus>(fix ? 120 : 122));
        EXPECT_EQ(r->getDoubleMember(R::kFlaechenfaktor), fix ? 1.0 : 1.5);
        r->close();
        EXPECT_EQ(info.numErrors(), 1);
        const Entries queued = queueOf(db.get());
        // Only the bit 0x1 is checked, the reason the area factor queues when it is set; the
        // repair may queue others beside it.
        if (fix) { EXPECT_TRUE(queued.size() == 1 && queued[0].first == id && (queued[0].second & 0x1) != 0); }
    }
    // A room without spaces has nothing to measure or draw, so the repairing audit erases it. The
    // pointer is still open after that and has to be closed as usual.
    const AcDbObjectId empty = newRoom();
    AcDbAuditInfo info(true);
    R* r = nullptr;
    ASSERT_EQ(acdbOpenObject(r, empty, AcDb::kForWrite), Acad::eOk);
    r->audit(&info);
    EXPECT_TRUE(r->isErased()) << "a room without spaces goes";
    r->close();
}

// ---- geometry ------------------------------------------------------------------------------------

TEST_F(Room, LShapedOutlineWithAHoleGivesOneGeometry) {
    // The expected centroid comes from the two parts of the L less the hole: x is (24 * 4 + 15 *
    // 2.5 - 0.25 * 2.25) / 38.75 = 3.4306, and y is (24 * 1.5 + 15 * 4.5 - 0.25 * 2.25) / 38.75 =
    // 2.6565.
    AcDbObjectIdArray plines;
    plines.append(polyline(kLShape));
    plines.append(polyline(kHole));
    std::vector<ZUB_CAecGeometry*> geometries;
    EXPECT_EQ(ZUB_CAecGeometry::createFromPolyArray(geometries, plines, db.get()), 1);
    ASSERT_EQ(geometries.size(), 1u);
    // A second wrapper reads the space back from the drawing. It goes through the same checks, so
    // the values of the creation and those of a later read have to agree.
    ZUB_CAecGeometry read(geometries[0]->getIdAec());
    for (const ZUB_CAecGeometry* g : {geometries[0], &read}) {
        ASSERT_EQ(g->getbInitIsOk(), 1);
        ASSERT_EQ(g->getRingCount(), 2);
        // Ring 0 is the outer outline; the containment 1 marks ring 1 as lying inside it. That is
        // why its area is taken off while its perimeter is added.
        EXPECT_EQ(g->getRingAt(1)->nContainment, 1);
        EXPECT_NEAR(g->getdArea(), 38.75, 1e-9);
        EXPECT_NEAR(g->getdPerimeter(), 30.0, 1e-9);
        EXPECT_NEAR(g->getPtCentroid().x, 3.4306, 5e-5);
        EXPECT_NEAR(g->getPtCentroid().y, 2.6565, 5e-5);
        // The first point lies in the middle of the hole and counts as outside the space; the
        // second lies in the L itself.
        EXPECT_EQ(g->isPointInSpace(AcGePoint2d(2.25, 2.25)), 0);
        EXPECT_EQ(g->isPointInSpace(AcGePoint2d(1, 1)), 1);
    }
    delete geometries[0];
}

// Four outlines give three geometries: the square at (11, 1) lies inside the one from (10, 0) to
// (14, 4) and becomes its second ring. The others share no area and stay apart.
TEST_F(Room, DisjointOutlinesGiveOneGeometryEachAndNestedOnesJoin) {
    AcDbObjectIdArray plines;
    for (const Points& p : {rectangle(0, 0, 2, 2), rectangle(5, 0, 2, 2), rectangle(10, 0, 4, 4),
                            rectangle(11, 1, 1, 1)})
        plines.append(polyline(p));
    std::vector<ZUB_CAecGeometry*> geometries;
    ZUB_CAecGeometry::createFromPolyArray(geometries, plines, db.get());
    ASSERT_EQ(geometries.size(), 3u);
    // The geometries follow the order of the polylines, so the joined one is the third.
    EXPECT_EQ(geometries[2]->getRingCount(), 2) << "the nested outline joins its outer one";
    int spaces = 0, partial = 0;
    for (ZUB_CAecGeometry* g : geometries) {
        // Each geometry must stand on a partial space of its own, and each of those must lead to
        // an AEC space that can be opened; hence the two counters.
        archPartialSpace* ps = nullptr;
        ASSERT_EQ(acdbOpenObject(ps, g->getIdAec(), AcDb::kForRead), Acad::eOk);
        ++partial;
        AcDbObjectId spaceId;
        ps->archSpacePtr(spaceId);
        AecDbSpace* space = nullptr;
        if (acdbOpenObject(space, spaceId, AcDb::kForRead) == Acad::eOk) {
            ++spaces;
            space->close();
        }
        ps->close();
        delete g;
    }
    EXPECT_EQ(spaces, 3);
    EXPECT_EQ(partial, 3);
}

// Two behaviours with separate spaces: the floor thickness moves an AEC space up by the difference
// to the old thickness, and making a wrapper for a partial space restores its erased area objects.
TEST_F(Room, FloorThicknessRaisesTheLocationAndReadingRestoresErasedAreas) {
    AcDbObjectId spaceId;
    ASSERT_EQ(aecAddSpace(db.get(), AecGeProfile(AecGeRing::rectangle({0, 0}, {4, 3})), L"S", 2.5, false, spaceId),
              Acad::eOk);
    ZUB_CAecGeometry space(spaceId);
    ASSERT_EQ(space.getbInitIsOk(), 1);
    EXPECT_EQ(space.setFloorThickness(0.1), 1);
    AecDbSpace* s = nullptr;
    ASSERT_EQ(acdbOpenObject(s, spaceId, AcDb::kForRead), Acad::eOk);
    // The reference height is taken after the thickness 0.1 was set. Going to 0.3 then raises the
    // space by 0.3 - 0.1 = 0.2, whatever height it had at the start.
    const double z = s->location().z;
    s->close();
    EXPECT_EQ(space.setFloorThickness(0.3), 1);
    // The change of 0.000001 is too small to count, so the call answers 0 and the location below
    // still shows the rise of 0.2 alone.
    EXPECT_EQ(space.setFloorThickness(0.300001), 0) << "below the tolerance";
    ASSERT_EQ(acdbOpenObject(s, spaceId, AcDb::kForRead), Acad::eOk);
    EXPECT_NEAR(s->location().z - z, 0.2, 1e-12);
    s->close();

    AcDbObjectIdArray plines;
    plines.append(polyline(rectangle(0, 0, 4, 3)));
    std::vector<ZUB_CAecGeometry*> geometries;
    ZUB_CAecGeometry::createFromPolyArray(geometries, plines, db.get());
    ASSERT_EQ(geometries.size(), 1u);
    AcDbObjectIdArray areas;
    ASSERT_EQ(geometries[0]->getAllAecDbArea(areas), 1);
    ASSERT_EQ(areas.length(), 1);
    // The area object is erased behind the wrapper's back; the next line only makes a new wrapper,
    // and that alone has to restore it.
    ZUB_eraseObject(areas[0], 1);
    ZUB_CAecGeometry read(geometries[0]->getIdAec());
    AcDbObject* area = nullptr;
    // The last argument allows erased objects to be opened, so a failed restoration shows in the
    // check below and not as a failed open.
    ASSERT_EQ(acdbOpenAcDbObject(area, areas[0], AcDb::kForRead, true), Acad::eOk);
    EXPECT_FALSE(area->isErased());
    area->close();
    delete geometries[0];
}

// The shortcut for the style must agree with a full read, including its side effect on a partial
// space's erased areas.
TEST_F(Room, TheStyleAloneIsWhatTheWholeReadGives) {
    AcDbObjectId spaceId, partialId;
    ASSERT_NO_FATAL_FAILURE(spacesOfBothKinds(spaceId, partialId));
    AcDbObjectIdArray areas;
    ASSERT_EQ(ZUB_CAecGeometry(partialId).getAllAecDbArea(areas), 1);
    ASSERT_EQ(areas.length(), 1);
    // Erased before the comparison, so both ways of reading the style start from a space whose
    // area is missing.
    ZUB_eraseObject(areas[0], 1);
    // A polyline is neither kind of space; for it, as for the null id, the two ways must still
    // agree.
    const AcDbObjectId other = polyline(rectangle(0, 0, 1, 1));
    ASSERT_FALSE(ZUB_CAecGeometry(spaceId).getIdAecStyle().isNull());
    for (const AcDbObjectId& id : {spaceId, partialId, AcDbObjectId::kNull, other})
        EXPECT_EQ(ZUB_CAecGeometry::getIdAecStyleOf(id), ZUB_CAecGeometry(id).getIdAecStyle());
    // The full read in the loop has restored the area, so it is erased once more. From here only
    // the shortcut runs, and the restoration checked below is its own doing.
    ZUB_eraseObject(areas[0], 1);
    ZUB_CAecGeometry::getIdAecStyleOf(partialId);
    AcDbObject* area = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(area, areas[0], AcDb::kForRead, true), Acad::eOk);
    EXPECT_FALSE(area->isErased()) << "reading a partial space brings its erased areas back";
    area->close();
}

// Each setter is tried through a temporary wrapper and the result is read from the drawing, not
// from the wrapper that made the change.
TEST_F(Room, PlacementAndOutlineSettersWorkOnTheKindOfSpaceTheyAreFor) {
    AcDbObjectId spaceId, partialId;
    ASSERT_NO_FATAL_FAILURE(spacesOfBothKinds(spaceId, partialId));
    const auto locationOf = [](AcDbObjectId id) {
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
        AcGePoint3d location;
        if (auto* space = AecDbSpace::cast(entity)) location = space->location();
        entity->close();
        return location;
    };
    const AcGePoint3d moved(1, 2, 3.2);
    ZUB_CAecGeometry(spaceId).setLocation(moved);
    EXPECT_EQ(locationOf(spaceId), moved);
    ZUB_CAecGeometry(partialId).setLocation(moved);
    EXPECT_EQ(locationOf(partialId), AcGePoint3d::kOrigin) << "a partial space stays as it is";

    // 5 x 4 gives the area 20, against 12 for the outline both spaces start with. Unlike the
    // location, the outline can be replaced on both kinds.
    const AecGeProfile larger(AecGeRing::rectangle({0, 0}, {5, 4}));
    for (AcDbObjectId id : {spaceId, partialId}) {
        ZUB_CAecGeometry(id).setProfile(larger);
        EXPECT_NEAR(ZUB_CAecGeometry(id).getdArea(), 20.0, 1e-9);
    }

    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto* rooms = new AcDbLayerTableRecord();
    rooms->setName(L"Rooms");
    AcDbObjectId roomsId;
    // Adding the record makes it part of the drawing and gives its id. Record and table are closed
    // before the setter looks the layer up by name.
    table->add(roomsId, rooms);
    rooms->close();
    table->close();
    // An empty name and an unknown one are refused. The existing layer comes last, because the
    // check after the loop expects the space to be on it.
    const struct {
        const wchar_t* layer;
        int result;
    } cases[] = {{L"", 0}, {L"Missing", 0}, {L"Rooms", 1}};
    for (const auto& c : cases) EXPECT_EQ(ZUB_CAecGeometry(partialId).setLayer(0, c.layer), c.result) << c.layer;
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, partialId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(entity->layerId(), roomsId);
    entity->close();
}

// The outline is stored relative to the space, and the space is moved by (10, 5). The sampled
// points must include that shift.
TEST_F(Room, RingPointsAreSampledInWorldCoordinates) {
    AecGeRing outline = AecGeRing::rectangle({0, 0}, {4, 3});
    AcDbObjectId spaceId;
    ASSERT_EQ(aecAddSpace(db.get(), AecGeProfile(outline), L"S", 2.5, false, spaceId), Acad::eOk);
    ZUB_CAecGeometry(spaceId).setLocation(AcGePoint3d(10, 5, 0));
    // A new wrapper is made after the move, since the points are to be taken from the location as
    // it is now in the drawing.
    ZUB_CAecGeometry space(spaceId);
    ASSERT_EQ(space.getRingCount(), 1);
    const ZUB_CAecRing* ring = space.getRingAt(0);
    EXPECT_EQ(ring->getbRingCanBeCalculated(0), 1) << "straight segments only";
    AcGePoint2dArray points;
    ring->intoPointArray(points, 0.0);
    // Straight segments need no points in between, so a rectangle gives its four corners and the
    // first is not repeated at the end.
    ASSERT_EQ(points.length(), 4);
    // Only the lower left corner is compared, because the corner with which the ring begins does
    // not matter.
    double minX = 1e9, minY = 1e9;
    for (const AcGePoint2d& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    EXPECT_NEAR(minX, 10.0, 1e-9);
    EXPECT_NEAR(minY, 5.0, 1e-9);
    AcGePoint2dArray none;
    ZUB_CAecRing().intoPointArray(none, 0.0);
    EXPECT_TRUE(none.isEmpty()) << "no ring, no points";
}

// The new outline measures 6 x 5 and has the small hole: 30 - 0.25 = 29.75. The same two polylines
// serve both kinds of space, so using them must not consume them.
TEST_F(Room, RingsFromPolylinesReplaceTheOutlineOfBothKindsOfSpace) {
    AcDbObjectId spaceId, partialId;
    ASSERT_NO_FATAL_FAILURE(spacesOfBothKinds(spaceId, partialId));
    AcDbObjectIdArray outline;
    outline.append(polyline(rectangle(0, 0, 6, 5)));
    outline.append(polyline(kHole));
    for (AcDbObjectId id : {spaceId, partialId}) {
        ZUB_CAecGeometry geometry(id);
        // The old ring goes first; the 4 x 3 outline would otherwise stay beside the new rings.
        geometry.removeAllRings();
        // An empty list is refused, and the wrapper can still take the real list afterwards.
        EXPECT_EQ(geometry.addRingsFromPoly(0, AcDbObjectIdArray()), 0) << "no polylines";
        EXPECT_EQ(geometry.addRingsFromPoly(0, outline), 1);
        EXPECT_NEAR(ZUB_CAecGeometry(id).getdArea(), 30.0 - 0.25, 1e-9) << "the hole cut out";
    }
}

// ---- links ---------------------------------------------------------------------------------------

TEST_F(Room, LinksToSpacesAndBoundingObjects) {
    // The two outlines give one space, as the hole joins the L, but both polylines are kept as
    // bounding objects. The centroid already has the value of the L less the hole.
    const AcDbObjectId id = roomFrom({kLShape, kHole});
    R* check = nullptr;
    ASSERT_EQ(acdbOpenObject(check, id, AcDb::kForRead), Acad::eOk);
    const AcDbObjectIdArray spaces = check->QuorvelSpaceBase::getObjectIdArrayMember(B::kIdsSpaces);
    const AcDbObjectIdArray plines = check->QuorvelSpaceBase::getObjectIdArrayMember(B::kIdsPolylines);
    EXPECT_NEAR(check->getSchwerpunkt().x, 3.4306, 5e-5);
    EXPECT_NEAR(check->getSchwerpunkt().y, 2.6565, 5e-5);
    check->close();
    ASSERT_EQ(spaces.length(), 1);
    EXPECT_EQ(plines.length(), 2);

    AcDbObjectId wallId;
    auto* wall = new AecDbWall(AcGePoint3d(0, -1, 0), AcGePoint3d(8, -1, 0), 0.2, 2.5);
    ASSERT_EQ(InDenModelSpace(wallId, wall, db.get()), 1);
    wall->close();
    // An open polyline on a locked layer: listing it means closing it, which needs the layer
    // unlocked for that moment and locked again afterwards.
    const AcDbObjectId open = polyline(rectangle(20, 0, 1, 1), false);
    const AcDbObjectId lockedId = lockedLayerFor(open);
    AcDbObjectIdArray others;
    // Three entities of other classes, none of which can bound a room. They are added to the
    // drawing so that they are refused for their class and not for being unreachable.
    for (AcDbEntity* other : std::initializer_list<AcDbEntity*>{
             new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)),
             new AcDbText(AcGePoint3d(0, 0, 0), L"text"),
             new AcDbBlockReference(AcGePoint3d(0, 0, 0), db->paperSpaceId())}) {
        AcDbObjectId otherId;
        ASSERT_EQ(InDenModelSpace(otherId, other, db.get()), 1);
        other->close();
        others.append(otherId);
    }
    withRoom(id, [&](R* r) {
        // Repeating an object is answered differently by kind: a listed space gives 1 without a
        // second entry, a listed wall gives 0, and a listed polyline gives 1.
        EXPECT_EQ(r->addAecSpace(spaces[0]), 1);
        EXPECT_EQ(r->QuorvelSpaceBase::getObjectIdArrayMember(B::kIdsSpaces).length(), 1) << "added once";
        EXPECT_EQ(r->addBoundingAecWall(wallId), 1);
        EXPECT_EQ(r->addBoundingAecWall(wallId), 0) << "a listed wall";
        EXPECT_EQ(r->addBoundingAecWall(plines[0]), 1) << "a listed polyline";
        EXPECT_EQ(r->addBoundingAecWall(open), 1);
        for (int i = 0; i < others.length(); ++i) EXPECT_EQ(r->addBoundingAecWall(others[i]), 0) << i;
        EXPECT_EQ(r->addBoundingAecWall(AcDbObjectId::kNull), 0);
    });
    AcDbPolyline* closed = nullptr;
    ASSERT_EQ(acdbOpenObject(closed, open, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(closed->isClosed()) << "closed on its locked layer";
    closed->close();
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, lockedId, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(layer->isLocked()) << "locked again";
    layer->close();
}

TEST_F(Room, RoomTypeIsTheStyleOfTheFirstSpaceUnlessAnIndexIsGiven) {
    // The room has two spaces with the same style, so a setter that reached too many or the wrong
    // one shows at the other space.
    AcDbObjectId style;
    const AcDbObjectId id = roomOfTwoSpaces(style);
    AcDbObjectId standard;
    withRoom(id, [&](R* r) {
        // The style of the second space is kept from before the change. The call without an index
        // must leave it alone; the call with index 1 then changes it.
        standard = r->getRaumartId(1);
        EXPECT_EQ(r->setRaumartId(style), 1);
        EXPECT_EQ(r->getRaumartId(), style);
        EXPECT_EQ(r->getRaumartId(1), standard) << "only the first space";
        EXPECT_EQ(r->setRaumartId(1, style), 1);
        EXPECT_EQ(r->getRaumartId(1), style);
        // Valid indexes are 0 and 1, so 2 is the first one refused.
        EXPECT_EQ(r->setRaumartId(2, style), 0);
    });
}

bool holdsReactor(AcDbObjectId id, const void* reactor) {
    // Tells whether the object's list holds this very reactor, compared by address and without
    // using what it points to. The cast only drops const to fit the list's element type. An object
    // that cannot be opened answers false, so tests that expect true notice that too.
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, id, AcDb::kForRead) != Acad::eOk) return false;
    const AcDbVoidPtrArray* reactors = obj->reactors();  // the object's own list
    const bool held = reactors != nullptr && reactors->contains(const_cast<void*>(reactor));
    obj->close();
    return held;
}

// These calls take an entity that is already open for writing, so the room must work through the
// given pointer. They always detach the reactor; the result says only whether the entity was in
// the list concerned.
TEST_F(Room, RemovingAnOpenEntityTakesTheWallReactorOff) {
    const AcDbObjectId id = roomFrom({rectangle(0, 0, 4, 3)});
    AcDbObjectId wallId;
    auto* wall = new AecDbWall(AcGePoint3d(0, -1, 0), AcGePoint3d(4, -1, 0), 0.2, 2.5);
    ASSERT_EQ(InDenModelSpace(wallId, wall, db.get()), 1);
    wall->close();
    AcDbObjectId plineId;
    const void* reactor = nullptr;
    // The wall is linked as a wall and the polyline came with the room, so both carry the same
    // reactor of this room before the cases start.
    withRoom(id, [&](R* r) {
        ASSERT_EQ(r->addBoundingAecWall(wallId), 1);
        plineId = r->QuorvelSpaceBase::getObjectIdArrayMember(B::kIdsPolylines)[0];
        reactor = r->getpAecWallReact();
    });
    // Checked beforehand, since the later expectation that the reactor is gone would otherwise
    // hold without any removal.
    ASSERT_TRUE(holdsReactor(wallId, reactor));
    ASSERT_TRUE(holdsReactor(plineId, reactor));
    using Remove = int (R::*)(AcDbEntity*);
    // The order matters. The first case takes the reactor off the polyline but leaves it in its
    // list, so the fourth case still finds it there and answers 1. The wall is gone from its list
    // after the second case, so the third answers 0.
    const struct {
        const char* what;
        AcDbObjectId entity;
        Remove remove;
        int result;
    } cases[] = {
        {"a polyline as a wall: not listed there", plineId, &R::removeBoundingAecWall, 0},
        {"the wall", wallId, &R::removeBoundingAecWall, 1},
        {"the wall again", wallId, &R::removeBoundingAecWall, 0},
        {"the polyline", plineId, &R::removeNegatives, 1},
        {"the wall as a mass element", wallId, &R::removeMassElem, 0},
    };
    for (const auto& c : cases) {
        withRoom(id, [&](R* r) {
            AcDbEntity* entity = nullptr;
            ASSERT_EQ(acdbOpenObject(entity, c.entity, AcDb::kForWrite), Acad::eOk);
            EXPECT_EQ((r->*c.remove)(entity), c.result) << c.what;
            entity->close();
        });
        EXPECT_FALSE(holdsReactor(c.entity, reactor)) << c.what << ": the reactor comes off in any case";
    }
    R* check = nullptr;
    ASSERT_EQ(acdbOpenObject(check, id, AcDb::kForRead), Acad::eOk);
    // At the end both lists are empty: the wall was kept among the children, the outline among the
    // polylines.
    EXPECT_TRUE(check->QuorvelSpaceBase::getObjectIdArrayMember(B::kIdsChildren).isEmpty());
    EXPECT_TRUE(check->QuorvelSpaceBase::getObjectIdArrayMember(B::kIdsPolylines).isEmpty());
    check->close();
}

// The name passes through four stages: no space, a space without a group, a space with a group,
// and a space whose root area was divided.
TEST_F(Room, AreaGroupNameOfTheFirstPartialSpace) {
    double unused = 0.0;
    const AcDbObjectId empty = newRoom();
    withRoom(empty, [&](R* r) {
        EXPECT_EQ(r->getcStrSpaceStyleName(unused), CString());
        EXPECT_EQ(r->getcStrRaumartAtIndex(0), CString());
    });
    const AcDbObjectId id = roomFrom({rectangle(0, 0, 4, 3)});
    AcDbObjectId spaceId;
    withRoom(id, [&](R* r) { spaceId = r->QuorvelSpaceBase::getObjectIdArrayMember(B::kIdsSpaces)[0]; });
    // Opens the room anew for each question, so each answer is worked out from the current state
    // of the space.
    const auto name = [&] {
        CString text;
        withRoom(id, [&](R* r) { text = r->getcStrSpaceStyleName(unused); }, AcDb::kForRead);
        return text;
    };
    EXPECT_EQ(name(), CString()) << "no area group";

    AcDbObjectId groupId;
    ASSERT_EQ(aecAddZone(db.get(), L"Offices", AcDbObjectId(), AcGePoint3d::kOrigin, groupId), Acad::eOk);
    archPartialSpace* partial = nullptr;
    ASSERT_EQ(acdbOpenObject(partial, spaceId, AcDb::kForWrite), Acad::eOk);
    // The group is set directly on the root area, past the room, so the room has to look the name
    // up and cannot rely on a copy of its own.
    partial->root()->setAreaGroupPtr(groupId);
    partial->close();
    EXPECT_EQ(name(), CString(L"Offices"));

    const AcDbObjectId cut = [&] {
        AcDbObjectId lineId;
        // The line runs along x = 2 from y = -1 to y = 4 and so crosses the 4 x 3 outline
        // completely; it cuts the space into two halves.
        auto* line = new AcDbLine(AcGePoint3d(2, -1, 0), AcGePoint3d(2, 4, 0));
        EXPECT_EQ(InDenModelSpace(lineId, line, db.get()), 1);
        line->close();
        return lineId;
    }();
    AcDbObjectIdArray curves;
    curves.append(cut);
    ASSERT_EQ(acdbOpenObject(partial, spaceId, AcDb::kForWrite), Acad::eOk);
    ASSERT_TRUE(partial->subdivideSpace(curves, partial->root()));
    partial->close();
    // Message 5004 (" varies") comes with the language module, which this test does not load.
    EXPECT_EQ(name(), CString(KavrinGetMessage(5004))) << "a divided space";
    // The group is still set on the root, so this shows that a divided space no longer answers
    // with the root's group.
    EXPECT_NE(name(), CString(L"Offices"));
}

bool isErased(AcDbObjectId id) {
    // The last argument lets an erased object be opened; without it, erased and missing would look
    // the same. An id that cannot be opened at all answers false.
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, id, AcDb::kForRead, true) != Acad::eOk) return false;
    const bool erased = obj->isErased();
    obj->close();
    return erased;
}

// Deletes and restores the same room twice, the second time as if during an explode. After each
// step the room, its space and the area object are looked at separately, because they do not all
// come back at the same moment.
TEST_F(Room, DeletingARoomTakesItsSpacesAndAreasAlongAndRestoringBringsThemBack) {
    const AcDbObjectId id = roomFrom({rectangle(0, 0, 4, 3)});
    AcDbObjectIdArray spaces;
    withRoom(id, [&](R* r) { spaces = r->QuorvelSpaceBase::getObjectIdArrayMember(B::kIdsSpaces); });
    ASSERT_EQ(spaces.length(), 1);
    AcDbObjectIdArray areas;
    ASSERT_EQ(ZUB_CAecGeometry(spaces[0]).getAllAecDbArea(areas), 1);
    ASSERT_FALSE(areas.isEmpty());
    const auto loesche = [&](int erase, int explode) {
        // The explode flag is shared by all rooms, so it is set just for this call and taken back
        // right after it.
        QuorvelSpaceGraphicsReact::setInExplode(explode);
        R* room = nullptr;
        // The room may already be erased when it is to be restored, so erased objects must be
        // allowed here.
        ASSERT_EQ(acdbOpenObject(room, id, AcDb::kForWrite, true), Acad::eOk);
        EXPECT_EQ(room->LoescheObjekt(erase), 1);
        room->close();
        QuorvelSpaceGraphicsReact::setInExplode(0);
    };
    loesche(1, 0);
    EXPECT_TRUE(isErased(id));
    EXPECT_TRUE(isErased(spaces[0]));
    EXPECT_TRUE(isErased(areas[0]));
    loesche(0, 0);
    EXPECT_FALSE(isErased(id));
    EXPECT_FALSE(isErased(spaces[0]));
    // After the restoration the space is back; its area object is expected back once a wrapper has
    // read the space.
    ZUB_CAecGeometry reread(spaces[0]);
    EXPECT_FALSE(isErased(areas[0])) << "reading the space brings its areas back";
    // While exploding, the space goes but its area object stays.
    loesche(1, 1);
    EXPECT_TRUE(isErased(spaces[0]));
    EXPECT_FALSE(isErased(areas[0])) << "an exploded room keeps the areas";
    loesche(0, 0);
    withRoom(id, [&](R* r) {
        // With 0 there is nothing to delete after the restoration and the answer is 0; with 1 the
        // regions are deleted and the answer is 1.
        EXPECT_EQ(r->LoescheRaumRegions(0), 0) << "nothing deleted";
        EXPECT_EQ(r->LoescheRaumRegions(1), 1);
        EXPECT_EQ(r->LoeschePrimitive(0), 1);
    });
    EXPECT_FALSE(isErased(spaces[0])) << "the second pass restores what the first cannot open";
}

// ---- lookups and parents -------------------------------------------------------------------------

TEST_F(Room, FamilyLookupsFindTopLevelRoomsOwnersSpacesAndExtents) {
    // Three rooms with different ties: one stands alone, one has a parent outside the drawing, and
    // one becomes the child of the first. Only the first counts as a single room.
    const AcDbObjectId single = roomFrom({rectangle(0, 0, 4, 3)});
    const AcDbObjectId external = roomFrom({rectangle(10, 0, 2, 2)});
    const AcDbObjectId child = newRoom();
    withRoom(external, [](R* r) { r->setzeParentInDB(4711, L"A.1"); });
    // The parent is open for reading only; the link is written on the child, which the call opens
    // by itself.
    withRoom(single, [&](R* r) { EXPECT_EQ(r->setzeAlsParent(child), 1); }, AcDb::kForRead);
    AcDbObjectIdArray rooms, nodes;
    EXPECT_EQ(B::getArrayOfSingles(rooms, nodes, db.get()), 1);
    ASSERT_EQ(rooms.length(), 1);
    EXPECT_EQ(rooms[0], single);
    EXPECT_TRUE(nodes.isEmpty());

    const AcDbObjectIdArray spaces = B::getIdArrayPartialGeometryFrom(single);
    ASSERT_EQ(spaces.length(), 1);
    // The search goes back from the space to its room. A room given directly answers with itself,
    // and the paper space record, no part of any room, gives the null id.
    EXPECT_EQ(B::getIdBasisFrom(spaces[0]), single);
    EXPECT_EQ(B::getIdBasisFrom(single), single) << "the room itself";
    EXPECT_TRUE(B::getIdBasisFrom(db->paperSpaceId()).isNull());
    EXPECT_TRUE(B::getIdArrayPartialGeometryFrom(AcDbObjectId::kNull).isEmpty());
    EXPECT_TRUE(B::getIdArrayPartialGeometryFrom(db->paperSpaceId()).isEmpty());

    AcDbObjectIdArray ids;
    ids.append(single);
    ids.append(external);
    AcDbExtents extents;
    EXPECT_EQ(B::getExtents(ids, extents), 1);
    EXPECT_EQ(extents.minPoint().x, 0.0);
    // The second room begins at x = 10 and is 2 wide, so the common extents reach from 0 to 12.
    EXPECT_EQ(extents.maxPoint().x, 12.0);
    // Two ids that give no extents are added. The answer drops to 0, but the extents of the valid
    // rooms are still collected, so a caller that ignores the answer sees no gap.
    ids.append(db->paperSpaceId());
    ids.append(AcDbObjectId::kNull);
    AcDbExtents again;
    EXPECT_EQ(B::getExtents(ids, again), 0) << "another class and a null id";
    EXPECT_EQ(again.maxPoint().x, 12.0) << "all ids visited";

    emptyQueue(db.get());
    EXPECT_EQ(B::UpdateGrafikForAllObjects(L"ZUB_RAUM", db.get()), 1);
    // All three rooms are queued, whatever their parents, each with the reasons 0x40 and 0x8
    // joined.
    EXPECT_EQ(queueOf(db.get()), (Entries{{single, 0x48}, {external, 0x48}, {child, 0x48}}));
}

TEST_F(Room, PartialGeometryStylesAreSetOnlyForAListOfTheSameLength) {
    AcDbObjectId office;
    const AcDbObjectId id = roomOfTwoSpaces(office);
    withRoom(id, [&](R* r) {
        // One style for each of the two spaces, in the order of the spaces. The copy is taken
        // before any change and serves as the comparison.
        const AcDbObjectIdArray before = r->getIdArrayPartialGeometryStyles();
        ASSERT_EQ(before.length(), 2);
        AcDbObjectIdArray one;
        one.append(office);
        r->setIdArrayPartialGeometryStyles(one);
        EXPECT_EQ(r->getIdArrayPartialGeometryStyles(), before) << "one style fewer: nothing changes";
        AcDbObjectIdArray both = before;
        // Only the second entry is changed, so the read-back also proves that the styles go to the
        // spaces in list order.
        both[1] = office;
        r->setIdArrayPartialGeometryStyles(both);
        EXPECT_EQ(r->getIdArrayPartialGeometryStyles(), both);
    });
}

TEST_F(Room, FindRoomByPointSkipsHiddenLayersAndTakesTheEarlierRoom) {
    // Both rooms cover the same square, so a point inside fits either; the earlier one has to win
    // as long as its layer is visible.
    const AcDbObjectId first = roomFrom({rectangle(0, 0, 4, 4)});
    const AcDbObjectId second = roomFrom({rectangle(0, 0, 4, 4)});
    const auto find = [&](double x, double y) {
        AcDbObjectId found;
        // The search answers 1 whether or not it finds a room, so the result is judged by the id,
        // which stays null at (9, 9).
        EXPECT_EQ(B::FindRoomByPoint(AcGePoint2d(x, y), found, db.get()), 1);
        return found;
    };
    EXPECT_EQ(find(1, 1), first);
    EXPECT_TRUE(find(9, 9).isNull());
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    for (const wchar_t* name : {L"OFF", L"FROZEN"}) {
        auto* layer = new AcDbLayerTableRecord();
        layer->setName(name);
        // The two names begin with different letters, which is enough to choose between switching
        // off and freezing.
        if (name[0] == L'O') layer->setIsOff(true);
        else layer->setIsFrozen(true);
        table->add(layer);
        layer->close();
    }
    table->close();
    for (const wchar_t* name : {L"OFF", L"FROZEN"}) {
        // The first room moves to each hidden layer in turn, and each time the search must pass
        // over it and reach the second room.
        withRoom(first, [&](R* r) { r->setLayer(name); });
        EXPECT_EQ(find(1, 1), second) << (name[0] == L'O' ? "off" : "frozen");
    }
}

TEST_F(Room, FindRoomByPositionUsesTheStampRadius) {
    const AcDbObjectId id = newRoom();
    // The room has no outline; its stamp circle at (10, 5) with radius 1 is all there is to hit.
    withRoom(id, [](R* r) { r->setCenterAndRadius(AcGePoint3d(10, 5, 0), 1.0); });
    for (double distance : {0.9, 1.1}) {
        // 0.9 lies inside the circle and 1.1 outside it. The point sits at height 3 while the
        // centre is at 0, so the height must not count towards the distance.
        AcGePoint3d point(10 + distance, 5, 3), centre;
        AcDbObjectId found, parent;
        double radius = 0;
        EXPECT_EQ(B::FindRoomByPosition(L"ZUB_RAUM", point, found, parent, centre, radius, db.get()), 1);
        EXPECT_EQ(found == id, distance < 1.0) << distance;
    }
}

// A rectangle aligned with the axes around a turned outline would be too large: at 30 degrees its
// width would be 4 * 0.866 + 3 * 0.5 = 4.96. The method has to find the sides 3 and 4 at each
// angle.
TEST_F(Room, MinimumRectangleAtAnyRotation) {
    for (double degrees : {0.0, 10.0, 30.0}) {
        SCOPED_TRACE(degrees);
        const double a = degrees * 3.14159265358979323846 / 180.0;
        Points corners;
        for (const AcGePoint2d& p : rectangle(0, 0, 4, 3))
            corners.emplace_back(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a));
        const AcDbObjectId id = roomFrom({corners});
        withRoom(id, [](R* r) {
            double shortSide = 0, longSide = 0;
            r->calcMinimumRectangle(shortSide, longSide);
            EXPECT_NEAR(shortSide, 3.0, 1e-6);
            EXPECT_NEAR(longSide, 4.0, 1e-6);
        }, AcDb::kForRead);
    }
    // The outputs start at -1, so the zeros must have been written by the method although it has
    // no outline to work on.
    withRoom(newRoom(), [](R* r) {
        double shortSide = -1, longSide = -1;
        r->calcMinimumRectangle(shortSide, longSide);
        EXPECT_EQ(shortSide, 0.0) << "no spaces, no rectangle";
        EXPECT_EQ(longSide, 0.0);
    }, AcDb::kForRead);
}

TEST_F(Room, ParentLinksAndRoomBookNumbers) {
    const AcDbObjectId id = newRoom();
    withRoom(id, [](R* r) {
        r->setCenterAndRadius(AcGePoint3d(10, 5, 0), 1.0);
        EXPECT_EQ(r->setzeParentInDB(4711, L"A.1"), 1);
        // The link to the external parent gets a point derived from the stamp: centre x = 10 with
        // radius 1 gives x = 6, at the same y.
        EXPECT_EQ(r->getPoint3dMemberDB(), AcGePoint3d(6, 5, 0));
        EXPECT_EQ(r->getbHasParentInDB(), 1);
    });

    ArchCHierarchiebezeichnung* designation = nullptr;
    const AcDbObjectId standard = ArchCHierarchiebezeichnung::getIdSTANDARD(db.get());
    ASSERT_EQ(acdbOpenObject(designation, standard, AcDb::kForWrite), Acad::eOk);
    // Filling is switched on with a width of three characters; the loop below then changes only
    // the fill text.
    designation->setbFillRaumnummer(1);
    designation->setiNumFillRaumnummer(3);
    designation->setcStrFillRaumnummer(L"0");
    designation->close();
    // Missing places are filled from the left: "7" becomes "007" with the fill "0" and gets two
    // blanks when the fill is empty. A number longer than three characters is not cut.
    struct Case {
        const wchar_t* fill;
        const wchar_t* number;
        const wchar_t* expected;
    } cases[] = {{L"0", L"7", L"007"}, {L"", L"7", L"  7"}, {L"0", L"1234", L"1234"}};
    for (const Case& c : cases) {
        ASSERT_EQ(acdbOpenObject(designation, standard, AcDb::kForWrite), Acad::eOk);
        designation->setcStrFillRaumnummer(c.fill);
        designation->close();
        CString number = c.number, separator;
        EXPECT_EQ(B::formatRaumnummer(standard, number, separator), 1);
        EXPECT_STREQ(number.GetString(), c.expected);
    }
    CString untouched = L"7", separator;
    // Without a designation there are no rules for the format, and the call answers 0.
    EXPECT_EQ(B::formatRaumnummer(AcDbObjectId::kNull, untouched, separator), 0);
}

TEST_F(Room, ParentInTheDrawingIsSetOnlyForAnOrphanAndNamedByItsDesignation) {
    // Four rooms for the roles: the parent, a second possible parent, the child, and one whose
    // parent lies outside the drawing.
    const AcDbObjectId parent = newRoom(), other = newRoom(), child = newRoom(), external = newRoom();
    withRoom(parent, [](R* r) {
        EXPECT_EQ(r->setcStrRaumbezeichnung(L"Office"), 1);
        r->QuorvelSpaceBase::setCStringMember(B::kNummer, L"12");
    });
    withRoom(external, [](R* r) { r->setzeParentInDB(4711, L"A.1"); });
    AcDbObjectId lineId;
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    ASSERT_EQ(InDenModelSpace(lineId, line, db.get()), 1);
    line->close();
    // The order matters: the first case makes the link, the second repeats it and is accepted, and
    // the third then finds a child that belongs to someone else. Refusing that one keeps a room
    // from changing parents silently.
    const struct {
        const char* what;
        AcDbObjectId parent, child;
        int result;
    } cases[] = {
        {"an orphan", parent, child, 1},
        {"its parent again", parent, child, 1},
        {"a child with another parent", other, child, 0},
        {"a child with an external parent", parent, external, 0},
        {"a line", parent, lineId, 0},
        {"the null id", parent, AcDbObjectId::kNull, 0},
    };
    for (const auto& c : cases)
        withRoom(c.parent, [&](R* r) { EXPECT_EQ(r->setzeAlsParent(c.child), c.result) << c.what; }, AcDb::kForRead);

    // Returns the short name and the full one together. A parent in the drawing gives its
    // designation and then both designation and number; an external parent gives its stored text
    // for both; without a parent both are empty.
    const auto names = [&](AcDbObjectId id) {
        CString name, full;
        withRoom(id, [&](R* r) {
            EXPECT_EQ(r->getNameParent(name), 1);
            full = r->getcStrNameParent();
        }, AcDb::kForRead);
        return std::make_pair(name, full);
    };
    EXPECT_EQ(names(child), std::make_pair(CString(L"Office"), CString(L"Office 12")));
    EXPECT_EQ(names(external), std::make_pair(CString(L"A.1"), CString(L"A.1")));
    EXPECT_EQ(names(other), std::make_pair(CString(), CString()));

    withRoom(parent, [&](R* r) {
        // Dropping the link is called on the parent, opened for reading, and changes the child.
        // The null id is accepted as nothing to do.
        EXPECT_EQ(r->setzeAlsParentVerloren(child), 1);
        EXPECT_EQ(r->setzeAlsParentVerloren(AcDbObjectId::kNull), 1);
    }, AcDb::kForRead);
    withRoom(child, [](R* r) { EXPECT_EQ(r->getbHasParent(), 0); }, AcDb::kForRead);
}

// The path is put together from the top node down to the room: "A", then "1", then the room's "07"
// filled to "007", which gives "A1007".
TEST_F(Room, RoomBookPathChainsNumbersTopDownAndStopsAtACycle) {
    // Makes a hierarchy node with the given number, closes it and returns its id.
    auto node = [&](const wchar_t* number) {
        auto* n = new QuorvelSpaceGroup();
        EXPECT_EQ(n->Initialisierung(L""), 1);
        n->setCStringMember(B::kNummer, number);
        const AcDbObjectId nid = n->objectId();
        n->close();
        return nid;
    };
    const AcDbObjectId top = node(L"A"), middle = node(L"1");
    const AcDbObjectId room = newRoom();
    withRoom(room, [](R* r) { r->QuorvelSpaceBase::setCStringMember(B::kNummer, L"07"); });
    const auto link = [](AcDbObjectId child, AcDbObjectId parent) {
        QuorvelSpaceBase* c = nullptr;
        // Writes the parent id directly and so passes the orphan check of setzeAlsParent. The
        // cycle below could not be built otherwise, since the check guards against a second
        // parent.
        ASSERT_EQ(acdbOpenObject(c, child, AcDb::kForWrite), Acad::eOk);
        c->QuorvelSpaceBase::setObjectIdMember(B::kIdParent, parent);
        c->close();
    };
    link(room, middle);
    link(middle, top);
    CString path;
    withRoom(room, [&](R* r) { EXPECT_EQ(r->getNameRaumbuch(path, 0), 1); }, AcDb::kForRead);
    EXPECT_STREQ(path.GetString(), L"A1007") << "the room's number formatted by the standard designation";
    // The top node now has the room as its parent, which closes the circle room, middle, top,
    // room. The walk has to notice the room it started from, or it would not end.
    link(top, room);
    // Emptied so that the second result cannot be the text left over from the first call.
    path.Empty();
    withRoom(room, [&](R* r) { EXPECT_EQ(r->getNameRaumbuch(path, 0), 1); }, AcDb::kForRead);
    EXPECT_STREQ(path.GetString(), L"A1007") << "the walk ends at the object met before";
}

TEST_F(Room, OtherDrawingWithTheCurrentPathIsNotWritten) {
    const std::filesystem::path file = kavraxtest::tempFolder() / "current.dwg";
    // The path of the current drawing is shared state of the settings class; the last line of the
    // test sets it back to empty.
    P::setCurDwgPath(CString(file.wstring().c_str()));
    CString other = file.wstring().c_str();
    // The path is given in capitals to show that the comparison with the current drawing ignores
    // case.
    other.MakeUpper();
    EXPECT_EQ(B::setParentInOtherDrawing(other, L"1F", 1, L"A"), 0);
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing written";

    // A room is no hierarchy node: another drawing holding one is not saved.
    const std::filesystem::path side = kavraxtest::tempFolder() / "side.dwg";
    const AcDbObjectId room = newRoom();
    ASSERT_EQ(db->saveAs(side.wstring().c_str()), Acad::eOk);
    const std::filesystem::path sideFile = kavraxtest::tempFolder() / "side.dxf";  // serves side.dwg
    // Time and size are noted after the drawing was saved and before the call, so that any
    // rewriting of the file shows in at least one of them.
    const auto written = std::filesystem::last_write_time(sideFile);
    const auto size = std::filesystem::file_size(sideFile);
    // The handle in text form identifies the room in the saved drawing, where the id of the open
    // one has no meaning.
    wchar_t handle[32] = {0};
    room.handle().getIntoAsciiBuffer(handle);
    // The handle does lead to an object in the other drawing, but it is a room and not a hierarchy
    // node, so the call answers 0 and leaves the file as it was.
    EXPECT_EQ(B::setChildInOtherDrawing(side.wstring().c_str(), handle, 1, 10.0, 12.0, 25.0), 0);
    EXPECT_EQ(std::filesystem::last_write_time(sideFile), written);
    EXPECT_EQ(std::filesystem::file_size(sideFile), size);
    P::setCurDwgPath(CString());
}

}  // namespace
