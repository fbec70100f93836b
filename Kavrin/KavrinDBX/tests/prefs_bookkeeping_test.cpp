// The bookkeeping of the room settings: the area annotation record, the room-book connection, the
// database function handed to the database modules, and polylines collected by layer patterns.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "AcDbBlockTable.h"
#include "AcDbDictionary.h"
#include "AcDbLine.h"
#include "AcDbXrecord.h"
#include "QuorvelSpacePrefs.h"
#include "ZubPlvxDict.h"
#include "ZubSpacesUtil.h"
#include "ZubTestLayer.h"
#include "accmd.h"
#include "acedads.h"
#include "adsdef.h"
#include "polyline_rooms.h"

namespace {

using kavraxtest::rectangle;
using P = QuorvelSpacePrefs;

// Checks four things kept with a drawing's room settings: an annotation record, a connection text,
// a pending function with its arguments, and the polylines gathered by layer pattern. The tests
// write through static setters and read back through the matching getters, so the settings in db
// are the state they share. The collecting test uses onLayer to place entities, collect to run one
// pass over model space and lastEntity to tell where that pass ended. The host command hands its
// results to the test through globals, because a registered command takes no parameters.
class Bookkeeping : public kavraxtest::PolylineRooms {
protected:
    // Calls test_layer before setLayer, because setLayer by name fails when the drawing has no
    // such layer. Gives back the id it was passed, so a call can be wrapped around polyline(...)
    // in one expression.
    AcDbObjectId onLayer(const AcDbObjectId& entityId, const wchar_t* layer) {
        EXPECT_EQ(test_layer(layer, 0), RTNORM);
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenObject(entity, entityId, AcDb::kForWrite), Acad::eOk);
        if (entity != nullptr) {
            EXPECT_EQ(entity->setLayer(layer), Acad::eOk);
            entity->close();
        }
        return entityId;
    }
    // Runs one collecting pass with the settings open for write and hands on its result: 0 without
    // patterns, 1 in the passes that have them. Every call makes a new iterator that starts at the
    // first entity, so resuming after the last pass is the work of updatePolyArrays and not of the
    // iterator. The caller owns the iterator and deletes it.
    int collect() {
        AcDbBlockTableRecord* model = nullptr;
        EXPECT_EQ(acdbOpenObject(model, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecordIterator* it = nullptr;
        model->newIterator(it);
        P* prefs = nullptr;
        EXPECT_EQ(P::openForWrite(prefs, db.get()), 1);
        const int result = prefs->updatePolyArrays(it);
        prefs->close();
        delete it;
        model->close();
        return result;
    }
    // Needs at least one entity in model space, since back() on an empty list is undefined.
    AcDbObjectId lastEntity() {
        AcDbBlockTableRecord* model = nullptr;
        EXPECT_EQ(acdbOpenObject(model, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
        const AcDbObjectId last = model->entityIds().back();
        model->close();
        return last;
    }
};

TEST_F(Bookkeeping, AnnotationSettingsRoundTripAndRefuseAMalformedRecord) {
    // Start values that no later expectation shares by accident: a variable that still holds its
    // start value was not written by the getter.
    bool total = true, partial = true;
    CString pset = L"-", block = L"-";
    double scale = -1.0;
    EXPECT_EQ(P::getAnnoSettings(total, partial, pset, block, scale), 0) << "nothing stored";
    ASSERT_EQ(P::setAnnoSettings(true, false, L"RoomData", L"AreaTag", 1.5), 1);
    // Each of the five values differs from the first call, so a getter that still saw any part of
    // the earlier record would fail below.
    ASSERT_EQ(P::setAnnoSettings(false, true, L"SpaceData", L"Tag", 2.0), 1) << "replaces the record";
    EXPECT_EQ(P::getAnnoSettings(total, partial, pset, block, scale), 1);
    EXPECT_FALSE(total);
    EXPECT_TRUE(partial);
    EXPECT_EQ(pset, L"SpaceData");
    EXPECT_EQ(block, L"Tag");
    EXPECT_DOUBLE_EQ(scale, 2.0);

    // The third element with group code 2 instead of 1.
    AcDbDictionary* dict = getPlvxDict(L"AREA_ANNOTATION", AcDb::kForWrite, db.get());
    ASSERT_NE(dict, nullptr);
    // The first flag is 1, while the getter last delivered false for total; that change makes a
    // partial read visible.
    resbuf* list = acutBuildList(170, 1, 170, 1, 2, L"RoomData", 1, L"AreaTag", 140, 1.0, 0);
    auto* record = new AcDbXrecord();
    ASSERT_EQ(record->setFromRbChain(*list), Acad::eOk);
    // setFromRbChain copies the chain into the record, so the list still has to be released here.
    acutRelRb(list);
    AcDbObjectId id;
    // An entry already under this key is replaced. The dictionary owns the record from here on,
    // but the record stays open until it is closed.
    ASSERT_EQ(dict->setAt(L"Settings", record, id), Acad::eOk);
    record->close();
    dict->close();
    pset = L"-";
    EXPECT_EQ(P::getAnnoSettings(total, partial, pset, block, scale), 0);
    // Outputs are written element by element: total has turned from false to true, while pset
    // keeps its marker because reading stops at the third element. After a result of 0 the outputs
    // may therefore be a mix of old and new values.
    EXPECT_TRUE(total) << "read before the malformed element";
    EXPECT_EQ(pset, L"-");
}

TEST_F(Bookkeeping, ConnectionTextIsSetAndCleared) {
    CString text = L"-";
    EXPECT_EQ(P::GetMdbConnection(text, db.get()), 0) << "empty by default";
    EXPECT_EQ(P::SetMdbConnection(L"DRIVER={x};DBQ=C:\\rooms.mdb;", db.get()), 1);
    EXPECT_EQ(P::GetMdbConnection(text, db.get()), 1);
    EXPECT_EQ(text, L"DRIVER={x};DBQ=C:\\rooms.mdb;");
    // The result tells whether a text is now stored, not whether the call worked: clearing takes
    // effect and still gives 0.
    EXPECT_EQ(P::SetMdbConnection(L"", db.get()), 0);
    EXPECT_EQ(P::GetMdbConnection(text, db.get()), 0);
    // The getter writes the output even when it answers 0, so the earlier text does not linger in
    // the variable.
    EXPECT_EQ(text, L"");
}

// The database command of the database modules, as they would implement it.
int g_kind = -1;
// Room for the 16 hexadecimal digits of a 64-bit handle and the terminator.
wchar_t g_handle[17] = {};
std::wstring g_argument;
// Fetches the pending function as a database module would, with a null database, which has to lead
// to the same drawing the test wrote to. The handle is preset because the getter leaves the buffer
// alone when there is none, and the argument list belongs to the caller, who releases it.
void databaseCommand() {
    resbuf* args = nullptr;
    wcscpy(g_handle, L"-");
    P::getVbaFunction(nullptr, g_kind, g_handle, args);
    g_argument = args != nullptr && args->restype == RTSTR ? args->resval.rstring : L"";
    if (args != nullptr) acutRelRb(args);
}

TEST_F(Bookkeeping, PendingDatabaseFunctionIsHandedOverByTheHostCommand) {
    const AcDbObjectId a = polyline(rectangle(0, 0, 1, 1)), b = polyline(rectangle(2, 0, 1, 1)),
                       c = polyline(rectangle(4, 0, 1, 1));
    AcDbObjectIdArray ids;
    for (const AcDbObjectId& id : {a, b, c}) ids.append(id);
    resbuf* args = acutBuildList(RTSTR, L"Office", RTSHORT, 3, 0);
    EXPECT_EQ(P::setVbaFunction(P::kDbNewParent, ids, args, db.get()), 1);
    acutRelRb(args);  // the settings keep a copy of their own

    int kind = 0;
    wchar_t handle[17] = {};
    resbuf* out = nullptr;
    ASSERT_EQ(P::getVbaFunction(db.get(), kind, handle, out), 1);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(CString(handle), ZUB_GetcStrHandle(a)) << "only the first handle";
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out->resval.rstring, L"Office");
    ASSERT_NE(out->rbnext, nullptr);
    EXPECT_EQ(out->rbnext->resval.rint, 3);
    acutRelRb(out);
    ASSERT_EQ(P::getVbaFunction(db.get(), kind, handle, out), 1);
    ASSERT_NE(out, nullptr) << "the kept list is unchanged by handing out";
    acutRelRb(out);

    // Replaces the pending function as a whole: neither the handle nor the arguments of the
    // earlier one may show up in the next read.
    EXPECT_EQ(P::setVbaFunction(P::kDbItemData, AcDbObjectIdArray(), nullptr, db.get()), 1);
    wcscpy(handle, L"kept");
    ASSERT_EQ(P::getVbaFunction(db.get(), kind, handle, out), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_STREQ(handle, L"kept") << "no handle: the buffer is left alone";
    // The variable still held the address of the list released above, so null here shows that the
    // getter sets the output itself when no arguments are kept.
    EXPECT_EQ(out, nullptr);

    // Without a module that implements the command the host refuses it; the answer is 1 all the same.
    g_kind = -1;
    EXPECT_EQ(P::runVba(), 1);
    EXPECT_EQ(g_kind, -1);
    // runVba reaches the module by this command name. The function has to be stored before runVba,
    // because the command takes no arguments and fetches the pending one itself.
    acedRegCmds->addCommand(L"BOOKKEEPING_TEST", L"ARCH_DB_COMMAND", L"ARCH_DB_COMMAND", ACRX_CMD_MODAL,
                            databaseCommand);
    P::setVbaFunction(P::kDbNewParent, ids, nullptr, db.get());
    EXPECT_EQ(P::runVba(), 1);
    acedRegCmds->removeGroup(L"BOOKKEEPING_TEST");
    EXPECT_EQ(g_kind, 2);
    EXPECT_EQ(CString(g_handle), ZUB_GetcStrHandle(a));

    AcDbDatabase bare(true, true);
    EXPECT_EQ(P::setVbaFunction(1, ids, nullptr, &bare), 1) << "no settings: nothing kept, still 1";
    EXPECT_EQ(P::getVbaFunction(&bare, kind, handle, out), 0);
}

// Patterns are tried in order and each fills an array of its own: "A*" the first, "WALL*" the
// second. Case does not count, since layer "ab" matches "A*" and "Wall1" matches "WALL*".
TEST_F(Bookkeeping, PolylinesAreCollectedByTheFirstMatchingPattern) {
    EXPECT_EQ(collect(), 0) << "no patterns";
    CStringArray patterns;
    patterns.Add(L"A*");
    patterns.Add(L"WALL*");
    patterns.Add(L"*");  // beyond the count: takes no part
    P::setCStringArrayMember(P::kLayerPatterns, patterns, db.get());
    // With a count of 2 the third pattern is ignored; otherwise "*" would gather the polyline on
    // layer "other" into array 3.
    P::setIntMember(P::kLayerPatternCount, 2, db.get());

    const AcDbObjectId room = roomFrom({rectangle(20, 0, 4, 4)});
    // The room must be listed in the settings before its polyline can serve as an example of one
    // that is left out.
    ASSERT_EQ(P::getIdArrayRoom(db.get()).length(), 1);
    const AcDbObjectId wall = onLayer(polyline(rectangle(0, 0, 1, 1)), L"Wall1");
    const AcDbObjectId aLayer = onLayer(polyline(rectangle(2, 0, 1, 1)), L"ab");
    onLayer(polyline(rectangle(4, 0, 1, 1)), L"other");
    auto* line = new AcDbLine(AcGePoint3d(0, 5, 0), AcGePoint3d(5, 5, 0));
    AcDbObjectId lineId;
    ASSERT_EQ(InDenModelSpace(lineId, line, db.get()), 1);
    line->close();
    // The layer matches "WALL*", but the entity is a line, so it must not be collected.
    onLayer(lineId, L"WALL2");
    // The room's own polyline, on a matching layer, stays out.
    AcDbObjectIdArray roomPolylines;
    withRoom(room, [&](QuorvelSpace* r) {
        roomPolylines = r->QuorvelSpaceBase::getObjectIdArrayMember(QuorvelSpaceBase::kIdsPolylines);
    }, AcDb::kForRead);
    ASSERT_EQ(roomPolylines.length(), 1);
    onLayer(roomPolylines[0], L"WALL9");

    ASSERT_EQ(collect(), 1);
    EXPECT_EQ(P::getObjectIdArrayMember(P::kCollected1, db.get()), kavraxtest::idsOf({aLayer}));
    EXPECT_EQ(P::getObjectIdArrayMember(static_cast<P::eObjectIdArrayMember>(2), db.get()),
              kavraxtest::idsOf({wall}));
    EXPECT_TRUE(P::getObjectIdArrayMember(static_cast<P::eObjectIdArrayMember>(3), db.get()).isEmpty());
    // The mark is the last entity looked at, not the last one collected: here it is the line,
    // which went into no array.
    EXPECT_EQ(P::getObjectIdMember(P::kIdLastCollected, db.get()), lastEntity());

    // The next call reads only what was added since.
    P::setObjectIdArrayMember(static_cast<P::eObjectIdArrayMember>(2), AcDbObjectIdArray(), db.get());
    const AcDbObjectId newer = onLayer(polyline(rectangle(6, 0, 1, 1)), L"wall3");
    ASSERT_EQ(collect(), 1);
    EXPECT_EQ(P::getObjectIdArrayMember(static_cast<P::eObjectIdArrayMember>(2), db.get()),
              kavraxtest::idsOf({newer}));
    EXPECT_EQ(P::getObjectIdMember(P::kIdLastCollected, db.get()), newer);
}

}  // namespace
