// Copies between two databases: wblockCloneObjects with the duplicate record rules, wblock into
// a new drawing, and insert of a side drawing as a block or into model space.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbIdMapping.h"
#include "AcDbLine.h"
#include "AcGeMatrix3d.h"
#include "clone_support.h"
#include "fixtures.h"
#include "arch_fixtures.h"

namespace {

// An object kept in a dictionary of dictionaries that hands a wblock clone filer the chain of
// its owners as hard pointers (read back and dropped), so that a wblock takes the chain along.
class CloneChainHolder : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(CloneChainHolder);

    // Writes the base fields, then the number of owners and their ids, nearest first. For the
    // object "Office" in the dictionary test the chain starts with "ROOMS" and then "LISTS".
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* f) const override {
        if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(f); es != Acad::eOk) return es;
        // Any other filer gets the base fields alone, so ordinary saving and copying don't see the
        // chain.
        if (f->filerType() != AcDb::kWblockCloneFiler) return f->filerStatus();
        std::vector<AcDbObjectId> chain;
        for (AcDbObjectId id = ownerId(); !id.isNull();) {
            chain.push_back(id);
            AcDbObject* owner = nullptr;
            if (acdbOpenAcDbObject(owner, id, AcDb::kForRead) != Acad::eOk) break;
            // The next id has to be taken before the owner is closed, as the pointer may not be
            // used afterwards.
            id = owner->ownerId();
            owner->close();
        }
        f->writeInt32(static_cast<Adesk::Int32>(chain.size()));
        for (AcDbObjectId id : chain) f->writeHardPointerId(id);
        return f->filerStatus();
    }
    // Has to take in exactly what dwgOutFields wrote, under the same filer test. One id too few or
    // too many would shift all that is read after it.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* f) override {
        if (Acad::ErrorStatus es = AcDbObject::dwgInFields(f); es != Acad::eOk) return es;
        if (f->filerType() != AcDb::kWblockCloneFiler) return f->filerStatus();
        Adesk::Int32 n = 0;
        f->readInt32(&n);
        for (Adesk::Int32 i = 0; i < n; ++i) {
            AcDbHardPointerId dropped;
            f->readHardPointerId(&dropped);
        }
        return f->filerStatus();
    }
};

}  // namespace

// Supplies the runtime class with a constructor function, which cloning needs to make an empty
// object before reading the fields into it.
ACRX_CONS_DEFINE_MEMBERS(CloneChainHolder, AcDbObject, 1)

namespace {

using Log = std::vector<std::wstring>;

using clonetest::cloneOf;
using clonetest::Opened;

// Writes down the name of each notification in order of arrival. It is registered for exactly its
// own lifetime, and holds the log by reference, so the log must be declared before it.
class RecordingListener : public AcDbCloneListener {
public:
    explicit RecordingListener(Log& log) : m_log(log) { acdbAddCloneListener(this); }
    ~RecordingListener() override { acdbRemoveCloneListener(this); }
    void beginDeepClone(AcDbDatabase*, AcDbIdMapping&) override { m_log.push_back(L"beginDeepClone"); }
    void beginDeepCloneXlation(AcDbIdMapping&, Acad::ErrorStatus*) override {
        m_log.push_back(L"beginDeepCloneXlation");
    }
    // No successful operation should reach this; logging it makes an unexpected abort show up in
    // the comparison.
    void abortDeepClone(AcDbIdMapping&) override { m_log.push_back(L"abortDeepClone"); }
    void endDeepClone(AcDbIdMapping&) override { m_log.push_back(L"endDeepClone"); }
    void beginWblock(AcDbDatabase*, AcDbDatabase*) override { m_log.push_back(L"beginWblock"); }
    void endWblock(AcDbDatabase*) override { m_log.push_back(L"endWblock"); }
    void beginInsert(AcDbDatabase*, const ACHAR*, AcDbDatabase*) override { m_log.push_back(L"beginInsert"); }
    void endInsert(AcDbDatabase*) override { m_log.push_back(L"endInsert"); }

private:
    Log& m_log;
};

// Merges the dictionary "LISTS" of the source drawing into the destination's while the
// clone is translated, the way product code does it: each entry deep-cloned (not primary) into
// the destination dictionary, then entered under its key when the lookup answers 22 (not
// found), else under the anonymous key "*S".
class DictionaryMerger : public AcDbCloneListener {
public:
    DictionaryMerger() { acdbAddCloneListener(this); }
    ~DictionaryMerger() override { acdbRemoveCloneListener(this); }
    void beginDeepCloneXlation(AcDbIdMapping& idMap, Acad::ErrorStatus*) override;
    // One status per cloned entry, in the order of the source dictionary, for the test to check
    // afterwards.
    std::vector<Acad::ErrorStatus> lookups;
};

// Takes a newly allocated entity, which belongs to the database from then on. It is closed here so
// that tests can open it again by its id in whatever mode they need.
AcDbObjectId append(AcDbObjectId blockId, AcDbEntity* ent) {
    Opened<AcDbBlockTableRecord> block(blockId, AcDb::kForWrite);
    AcDbObjectId id;
    EXPECT_EQ(block->appendAcDbEntity(id, ent), Acad::eOk);
    ent->close();
    return id;
}

// The record is named before it is added, since the table files it by name.
AcDbObjectId addBlock(AcDbDatabase* db, const wchar_t* name) {
    Opened<AcDbBlockTable> table(db->blockTableId(), AcDb::kForWrite);
    auto* record = new AcDbBlockTableRecord;
    record->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, record), Acad::eOk);
    record->close();
    return id;
}

AcDbObjectId addLayer(AcDbDatabase* db, const wchar_t* name, Adesk::UInt16 colorIndex) {
    Opened<AcDbLayerTable> table(db->layerTableId(), AcDb::kForWrite);
    auto* record = new AcDbLayerTableRecord;
    record->setName(name);
    AcCmColor color;
    color.setColorIndex(colorIndex);
    record->setColor(color);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, record), Acad::eOk);
    record->close();
    return id;
}

// The status of getAt is ignored on purpose: a name that isn't there shows as a null id, which is
// what the callers test.
AcDbObjectId find(AcDbObjectId tableId, const wchar_t* name) {
    Opened<AcDbSymbolTable> table(tableId);
    AcDbObjectId id;
    table->getAt(name, id);
    return id;
}

// Names come in the order of the table, and the tests compare whole vectors, so they pin down the
// order of the records as well as their names.
std::vector<std::wstring> recordNames(AcDbObjectId tableId) {
    Opened<AcDbSymbolTable> table(tableId);
    std::vector<std::wstring> names;
    for (AcDbObjectId id : table->recordIds()) {
        Opened<AcDbSymbolTableRecord> record(id);
        if (record.status == Acad::eOk) names.push_back(record->nameText());
    }
    return names;
}

// An id that can't be opened gives an empty name, so the comparison in the test fails with a
// readable message instead of a crash.
std::wstring nameOf(AcDbObjectId recordId) {
    Opened<AcDbSymbolTableRecord> record(recordId);
    return record.status == Acad::eOk ? record->nameText() : L"";
}

Adesk::UInt16 colorOf(AcDbObjectId layerId) {
    Opened<AcDbLayerTableRecord> layer(layerId);
    return layer->color().colorIndex();
}

// Keeps the order of the block, on which the tests rely when they index the result. Erased
// entities still have ids in the block and are left out.
std::vector<AcDbObjectId> liveEntities(AcDbObjectId blockId) {
    Opened<AcDbBlockTableRecord> block(blockId);
    std::vector<AcDbObjectId> ids;
    for (AcDbObjectId id : block->entityIds())
        if (!id.isErased()) ids.push_back(id);
    return ids;
}

// Moved into a std::vector so that the expectations can compare it directly with a list of ids.
std::vector<AcDbObjectId> referencesOf(AcDbObjectId blockId) {
    Opened<AcDbBlockTableRecord> block(blockId);
    AcDbObjectIdArray refs;
    block->getBlockReferenceIds(refs);
    return std::vector<AcDbObjectId>(refs.begin(), refs.end());
}

AcDbObjectId listsOf(AcDbDatabase* db) {
    Opened<AcDbDictionary> nod(db->namedObjectsDictionaryId());
    AcDbObjectId id;
    nod->getAt(L"LISTS", id);
    return id;
}

// Runs in the middle of an insert, when the objects have been cloned but their references are not
// yet translated. Entries cloned here join the same idMap, so they are translated with the others.
// Both drawings need a "LISTS" dictionary.
void DictionaryMerger::beginDeepCloneXlation(AcDbIdMapping& idMap, Acad::ErrorStatus*) {
    AcDbDatabase *from = nullptr, *to = nullptr;
    ASSERT_EQ(idMap.origDb(from), Acad::eOk);
    ASSERT_EQ(idMap.destDb(to), Acad::eOk);
    Opened<AcDbDictionary> source(listsOf(from));
    Opened<AcDbDictionary> dest(listsOf(to), AcDb::kForWrite);
    AcDbDictionaryIterator* it = source->newIterator();
    for (; !it->done(); it->next()) {
        AcDbObject* entry = nullptr;
        // Entries that can't be opened are passed over, and lookups gets nothing for them.
        if (it->getObject(entry, AcDb::kForRead) != Acad::eOk) continue;
        AcDbObject* clone = nullptr;
        EXPECT_EQ(entry->deepClone(dest.operator->(), clone, idMap, false), Acad::eOk);
        entry->close();
        // With no clone there is nothing to enter under a key.
        if (clone == nullptr) continue;
        AcDbObjectId existing, added;
        // Has to come before setAt, or the lookup would find the clone just entered.
        lookups.push_back(dest->getAt(it->name(), existing));
        // The star asks the dictionary to complete the key itself, which makes it unique; the
        // merge test finds the first such entry as "*S1".
        const ACHAR* key = lookups.back() == Acad::eKeyNotFound ? it->name() : L"*S";
        // Being cloned as not primary, the object has no place in the dictionary until this call
        // gives it a key.
        EXPECT_EQ(dest->setAt(key, clone, added), Acad::eOk);
        clone->close();
    }
    delete it;
}

// Stores one text under group code 1, the node that textOf reads back. The chain built here stays
// the caller's, hence the release.
AcDbObjectId addTextRecord(AcDbObjectId dict, const wchar_t* key, const wchar_t* text) {
    auto* xrec = new AcDbXrecord;
    resbuf* chain = acutBuildList(1, text, RTNONE);
    xrec->setFromRbChain(*chain);
    acutRelRb(chain);
    Opened<AcDbDictionary> d(dict, AcDb::kForWrite);
    AcDbObjectId id;
    EXPECT_EQ(d->setAt(key, xrec, id), Acad::eOk);
    xrec->close();
    return id;
}

// Looks at the first node alone, which is enough for records made by addTextRecord. The text is
// copied into the string before the chain is released. A record that can't be read, or is empty,
// gives an empty text.
std::wstring textOf(AcDbObjectId xrecId) {
    Opened<AcDbXrecord> xrec(xrecId);
    resbuf* chain = nullptr;
    if (xrec.status != Acad::eOk || xrec->rbChain(&chain) != Acad::eOk || chain == nullptr) return L"";
    std::wstring text = chain->resval.rstring;
    acutRelRb(chain);
    return text;
}

// Must be called once for a drawing before listsOf can find anything in it.
AcDbObjectId addLists(AcDbDatabase* db) {
    Opened<AcDbDictionary> nod(db->namedObjectsDictionaryId(), AcDb::kForWrite);
    auto* dict = new AcDbDictionary;
    AcDbObjectId id;
    EXPECT_EQ(nod->setAt(L"LISTS", dict, id), Acad::eOk);
    dict->close();
    return id;
}

// The source drawing (the fixture's database): layer "Walls" (colour 1) with a line on it, and a
// block "Door" (one line) referenced in model space.
class BetweenDatabasesTest : public DbTest {
protected:
    // Model space ends up with the line first and the reference second. Several tests index the
    // copies by this order, so new fixture entities belong after these two.
    void SetUp() override {
        DbTest::SetUp();
        walls = addLayer(db.get(), L"Walls", 1);
        line = append(db->modelSpaceId(), new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
        {
            // The inner scope closes the line again before the tests open it.
            Opened<AcDbLine> open(line, AcDb::kForWrite);
            open->setLayer(walls);
        }
        door = addBlock(db.get(), L"Door");
        doorLine = append(door, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0)));
        ref = append(db->modelSpaceId(), new AcDbBlockReference(AcGePoint3d(3, 0, 0), door));
    }

    AcDbObjectId walls, line, door, doorLine, ref;
};

// Each case clones the line alone; its layer follows because the line refers to it. The checks
// look at which layer record the copy ends up on, its colour and the full list of layers.
TEST_F(BetweenDatabasesTest, LayerIsMergedByNamePerDuplicateRecordRule) {
    struct Case {
        const char* desc;
        AcDb::DuplicateRecordCloning drc;
        bool destinationHasWalls;   // with colour 5
        const wchar_t* layerName;
        Adesk::UInt16 color;
        std::vector<std::wstring> layers;
    };
    const Case cases[] = {
        {"a layer the destination lacks is cloned", AcDb::kDrcIgnore, false, L"Walls", 1, {L"0", L"Walls"}},
        {"ignore keeps the destination's layer", AcDb::kDrcIgnore, true, L"Walls", 5, {L"0", L"Walls"}},
        {"replace gives the destination's layer the source's data", AcDb::kDrcReplace, true, L"Walls", 1,
         {L"0", L"Walls"}},
        {"mangle adds a layer under a new name", AcDb::kDrcMangleName, true, L"$0$Walls", 1,
         {L"0", L"Walls", L"$0$Walls"}},
        {"xref mangle puts the source drawing's name in front", AcDb::kDrcXrefMangleName, true,
         L"Base$0$Walls", 1, {L"0", L"Walls", L"Base$0$Walls"}},
        {"unmangle of a plain name keeps the destination's layer", AcDb::kDrcUnmangleName, true, L"Walls", 5,
         {L"0", L"Walls"}},
    };
    // The xref rule takes its prefix from this name without folder and extension, which gives
    // "Base$0$Walls".
    db->setFilename(L"C:\\Plans\\Base.dwg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // A fresh destination per case, so that layers added under one rule can't influence the
        // next.
        AcDbDatabase dest(true, true);
        AcDbObjectId existing;
        if (c.destinationHasWalls) existing = addLayer(&dest, L"Walls", 5);
        AcDbObjectIdArray ids;
        ids.append(line);
        AcDbObjectId space = dest.modelSpaceId();
        AcDbIdMapping idMap;
        ASSERT_EQ(db->wblockCloneObjects(ids, space, idMap, c.drc), Acad::eOk);
        EXPECT_EQ(idMap.deepCloneContext(), AcDb::kDcWblkObjects);
        EXPECT_EQ(idMap.duplicateRecordCloning(), c.drc);

        const AcDbObjectId copy = cloneOf(idMap, line);
        // Exactly one entity has arrived, and it is the one the mapping names as the clone.
        ASSERT_EQ(liveEntities(space), std::vector<AcDbObjectId>{copy});
        Opened<AcDbLine> copied(copy);
        ASSERT_EQ(copied.status, Acad::eOk);
        EXPECT_EQ(copied->layerId().database(), &dest);
        EXPECT_EQ(nameOf(copied->layerId()), c.layerName);
        EXPECT_EQ(colorOf(copied->layerId()), c.color);
        // Where the name stays "Walls" the record must be the very one that was there, even under
        // the replace rule: that changes its colour from 5 to 1 but keeps its id, so other users
        // of the layer stay attached.
        if (!existing.isNull() && std::wstring(c.layerName) == L"Walls") {
            EXPECT_EQ(copied->layerId(), existing);
        }
        EXPECT_EQ(recordNames(dest.layerTableId()), c.layers);
        EXPECT_EQ(colorOf(walls), 1) << "the source keeps its layer";
    }
}

// Only the reference is asked for. Its block definition, with the line in it, has to follow
// because the reference can't exist without it.
TEST_F(BetweenDatabasesTest, ReferenceBringsItsBlockAlong) {
    AcDbDatabase dest(true, true);
    AcDbObjectIdArray ids;
    ids.append(ref);
    AcDbObjectId space = dest.modelSpaceId();
    AcDbIdMapping idMap;
    ASSERT_EQ(db->wblockCloneObjects(ids, space, idMap, AcDb::kDrcIgnore), Acad::eOk);

    const AcDbObjectId destDoor = find(dest.blockTableId(), L"Door");
    ASSERT_FALSE(destDoor.isNull());
    // The definition must be in the mapping too, or the copied reference could not be pointed at
    // it.
    EXPECT_EQ(destDoor, cloneOf(idMap, door));
    const std::vector<AcDbObjectId> inDoor = liveEntities(destDoor);
    ASSERT_EQ(inDoor.size(), 1u);
    EXPECT_EQ(inDoor[0], cloneOf(idMap, doorLine));
    {
        Opened<AcDbLine> l(inDoor[0]);
        EXPECT_EQ(l->ownerId(), destDoor);
        EXPECT_EQ(l->endPoint(), AcGePoint3d(0, 1, 0));
    }
    const AcDbObjectId copy = cloneOf(idMap, ref);
    Opened<AcDbBlockReference> copied(copy);
    EXPECT_EQ(copied->blockTableRecord(), destDoor);
    // Each definition knows its own references and nothing else: the copy isn't counted by the
    // source block, nor the source reference by the copied block.
    EXPECT_EQ(referencesOf(destDoor), std::vector<AcDbObjectId>{copy});
    EXPECT_EQ(referencesOf(door), std::vector<AcDbObjectId>{ref});
}

TEST_F(BetweenDatabasesTest, WblockWritesTheObjectsToANewDrawing) {
    {
        Opened<AcDbRegAppTable> apps(db->regAppTableId(), AcDb::kForWrite);
        auto* app = new AcDbRegAppTableRecord;
        app->setName(L"ARCH");
        // The application has to be registered before the line can carry extended data under its
        // name.
        ASSERT_EQ(apps->add(app), Acad::eOk);
        app->close();
    }
    {
        Opened<AcDbLine> l(line, AcDb::kForWrite);
        // Extended data starts with the application name, and the values after it belong to that
        // application.
        resbuf* xdata = acutBuildList(AcDb::kDxfRegAppName, L"ARCH", AcDb::kDxfXdAsciiString, L"x", RTNONE);
        EXPECT_EQ(l->setXData(xdata), Acad::eOk);
        acutRelRb(xdata);
    }
    AcDbObjectIdArray ids;
    ids.append(line);
    ids.append(ref);
    AcDbDatabase* out = nullptr;
    // The point passed in becomes the insertion base of the new drawing, which is checked below.
    ASSERT_EQ(db->wblock(out, ids, AcGePoint3d(10, 20, 0)), Acad::eOk);
    ASSERT_NE(out, nullptr);
    // The new database is handed to the caller, and this pointer deletes it when the test ends.
    std::unique_ptr<AcDbDatabase> owned(out);

    EXPECT_EQ(out->insbase(), AcGePoint3d(10, 20, 0));
    EXPECT_EQ(liveEntities(out->modelSpaceId()).size(), 2u);
    EXPECT_FALSE(find(out->layerTableId(), L"Walls").isNull());
    EXPECT_FALSE(find(out->blockTableId(), L"Door").isNull());
    EXPECT_FALSE(find(out->regAppTableId(), L"ARCH").isNull()) << "extended data keeps its application";
    // A wblock copies and doesn't move, so the source model space must hold the same two ids in
    // the same order.
    EXPECT_EQ(liveEntities(db->modelSpaceId()), (std::vector<AcDbObjectId>{line, ref}));

    // The new drawing stands on its own: saved and read again, its reference finds its block.
    namespace fs = std::filesystem;
    const arch::testing::TempFolder temp("clone-wblock");
    const std::wstring file = (temp.path() / "out.dxf").wstring();
    ASSERT_EQ(out->saveAs(file.c_str()), Acad::eOk);
    // Built without default contents, because readDwgFile is going to supply the tables and
    // blocks.
    AcDbDatabase reread(false, true);
    ASSERT_EQ(reread.readDwgFile(file.c_str()), Acad::eOk);
    const std::vector<AcDbObjectId> entities = liveEntities(reread.modelSpaceId());
    ASSERT_EQ(entities.size(), 2u);
    // The reference was second in the list of ids and must still be second after saving and
    // reading.
    Opened<AcDbBlockReference> r(entities[1]);
    ASSERT_EQ(r.status, Acad::eOk);
    EXPECT_EQ(nameOf(r->blockTableRecord()), L"Door");
    EXPECT_EQ(liveEntities(r->blockTableRecord()).size(), 1u);
}

TEST_F(BetweenDatabasesTest, WblockOfANamedObjectBringsItsDictionaries) {
    // The class must be known to the runtime, and the hierarchy rebuilt, before its objects can be
    // created or cloned.
    CloneChainHolder::rxInit();
    acrxBuildClassHierarchy();
    const AcDbObjectId arch = addLists(db.get());   // "LISTS" plays the product dictionary
    AcDbObjectId rooms;
    {
        // Every level is closed at the end of its scope, since the dictionaries are opened again
        // for the next level and by the wblock.
        Opened<AcDbDictionary> open(arch, AcDb::kForWrite);
        auto* dict = new AcDbDictionary;
        ASSERT_EQ(open->setAt(L"ROOMS", dict, rooms), Acad::eOk);
        dict->close();
    }
    AcDbObjectId office;
    {
        Opened<AcDbDictionary> open(rooms, AcDb::kForWrite);
        auto* obj = new CloneChainHolder;
        ASSERT_EQ(open->setAt(L"Office", obj, office), Acad::eOk);
        obj->close();
    }
    // A sibling of "Office" in the same dictionary. Nothing in the owner chain leads to it, so it
    // shows whether the dictionaries bring along more than was asked for.
    addTextRecord(rooms, L"Lab", L"left behind");
    AcDbObjectIdArray ids;
    ids.append(office);
    AcDbDatabase* out = nullptr;
    ASSERT_EQ(db->wblock(out, ids, AcGePoint3d()), Acad::eOk);
    std::unique_ptr<AcDbDatabase> owned(out);

    const AcDbObjectId outLists = listsOf(out);
    ASSERT_FALSE(outLists.isNull());
    AcDbObjectId outRooms, outOffice;
    {
        Opened<AcDbDictionary> lists(outLists);
        // The copied dictionary hangs in the new drawing's own named objects dictionary, which the
        // source's one is mapped to instead of being added beside it.
        EXPECT_EQ(lists->ownerId(), out->namedObjectsDictionaryId());
        ASSERT_EQ(lists->getAt(L"ROOMS", outRooms), Acad::eOk);
    }
    Opened<AcDbDictionary> outRoomsDict(outRooms);
    EXPECT_EQ(outRoomsDict->ownerId(), outLists);
    EXPECT_EQ(outRoomsDict->numEntries(), 1u) << "entries that were not asked for stay behind";
    ASSERT_EQ(outRoomsDict->getAt(L"Office", outOffice), Acad::eOk);
    Opened<CloneChainHolder> copy(outOffice);
    ASSERT_EQ(copy.status, Acad::eOk);
    EXPECT_EQ(copy->ownerId(), outRooms);
    EXPECT_EQ(copy->database(), out);
}

// The target space lies in the source database itself. Besides the error, the count of 2 shows
// that nothing was added before the refusal.
TEST_F(BetweenDatabasesTest, WblockCloneWithinOneDatabaseIsRefused) {
    AcDbObjectIdArray ids;
    ids.append(line);
    AcDbObjectId space = db->modelSpaceId();
    AcDbIdMapping idMap;
    EXPECT_EQ(db->wblockCloneObjects(ids, space, idMap, AcDb::kDrcIgnore), Acad::eWrongDatabase);
    EXPECT_EQ(liveEntities(space).size(), 2u);
}

// The fixture's drawing inserted into a target drawing that has a layer "Walls" of its own.
TEST_F(BetweenDatabasesTest, InsertMakesABlockOfTheSideDrawing) {
    // Appended after the line and the reference, so it is expected third in the block.
    const AcDbObjectId circle =
        append(db->modelSpaceId(), new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2));
    db->setInsbase(AcGePoint3d(1, 2, 0));
    AcDbDatabase target(true, true);
    const AcDbObjectId targetWalls = addLayer(&target, L"Walls", 5);

    AcDbObjectId plan;
    ASSERT_EQ(target.insert(plan, L"Plan", db.get()), Acad::eOk);
    ASSERT_EQ(plan, find(target.blockTableId(), L"Plan"));
    {
        Opened<AcDbBlockTableRecord> block(plan);
        EXPECT_EQ(block->origin(), AcGePoint3d(1, 2, 0));
    }
    const std::vector<AcDbObjectId> inPlan = liveEntities(plan);
    // The line, the reference and the circle. The line inside "Door" isn't counted, as it belongs
    // to that block's own definition.
    ASSERT_EQ(inPlan.size(), 3u);
    std::vector<std::wstring> classes;
    for (AcDbObjectId id : inPlan) {
        Opened<AcDbEntity> ent(id);
        classes.push_back(ent->isA()->name());
        EXPECT_EQ(ent->ownerId(), plan);
    }
    EXPECT_EQ(classes, (std::vector<std::wstring>{L"AcDbLine", L"AcDbBlockReference", L"AcDbCircle"}));
    {
        Opened<AcDbLine> l(inPlan[0]);
        EXPECT_EQ(l->layerId(), targetWalls) << "the target's layer of that name wins";
    }
    EXPECT_EQ(colorOf(targetWalls), 5);
    // Two names, so the side drawing's layer was merged by name and not added under another one.
    EXPECT_EQ(recordNames(target.layerTableId()), (std::vector<std::wstring>{L"0", L"Walls"}));
    const AcDbObjectId targetDoor = find(target.blockTableId(), L"Door");
    ASSERT_FALSE(targetDoor.isNull());
    EXPECT_EQ(liveEntities(targetDoor).size(), 1u);
    {
        Opened<AcDbBlockReference> r(inPlan[1]);
        // The nested reference must point at the definition in the target, not back into the side
        // drawing.
        EXPECT_EQ(r->blockTableRecord(), targetDoor);
    }
    EXPECT_EQ(referencesOf(targetDoor), std::vector<AcDbObjectId>{inPlan[1]});
    // Inserting by name creates a definition only; placing a reference to it is left to the
    // caller.
    EXPECT_EQ(liveEntities(target.modelSpaceId()).size(), 0u);
    // The side drawing is as it was.
    EXPECT_EQ(liveEntities(db->modelSpaceId()), (std::vector<AcDbObjectId>{line, ref, circle}));
    EXPECT_EQ(referencesOf(door), std::vector<AcDbObjectId>{ref});
}

// "Lab" exists in both drawings and "Office" only in the source, so one entry takes the free key
// and the other has to move to an anonymous one.
TEST_F(BetweenDatabasesTest, DictionaryMergedWhileAnInsertTranslatesKeepsFreeKeys) {
    const AcDbObjectId sourceLists = addLists(db.get());
    addTextRecord(sourceLists, L"Office", L"office");
    addTextRecord(sourceLists, L"Lab", L"new lab");
    AcDbDatabase target(true, true);
    const AcDbObjectId targetLists = addLists(&target);
    const AcDbObjectId oldLab = addTextRecord(targetLists, L"Lab", L"old lab");

    // Registered from here to the end of the test, so it has to be created after the setup and
    // before the insert.
    DictionaryMerger merger;
    AcDbObjectId plan;
    ASSERT_EQ(target.insert(plan, L"Plan", db.get()), Acad::eOk);
    // In the source's order: "Office" is not found in the target and keeps its key, while "Lab" is
    // found.
    EXPECT_EQ(merger.lookups, (std::vector<Acad::ErrorStatus>{Acad::eKeyNotFound, Acad::eOk}));

    Opened<AcDbDictionary> lists(targetLists);
    // The old "Lab", the added "Office" and the new lab under its anonymous key.
    EXPECT_EQ(lists->numEntries(), 3u);
    AcDbObjectId office, lab, anonymous;
    ASSERT_EQ(lists->getAt(L"Office", office), Acad::eOk);
    ASSERT_EQ(lists->getAt(L"Lab", lab), Acad::eOk);
    ASSERT_EQ(lists->getAt(L"*S1", anonymous), Acad::eOk);
    EXPECT_EQ(textOf(office), L"office");
    // The id is compared as well as the text, which shows that the existing entry was left alone
    // and not replaced by an equal one.
    EXPECT_EQ(lab, oldLab);
    EXPECT_EQ(textOf(lab), L"old lab");
    EXPECT_EQ(textOf(anonymous), L"new lab");
    for (AcDbObjectId id : {office, anonymous}) {
        Opened<AcDbXrecord> entry(id);
        EXPECT_EQ(entry->ownerId(), targetLists);
    }
}

TEST_F(BetweenDatabasesTest, InsertRefusals) {
    AcDbDatabase target(true, true);
    // Stored as "Door" while the first case asks for "door", so the refusal depends on names being
    // compared without regard to case.
    addBlock(&target, L"Door");
    struct Case {
        const char* desc;
        const wchar_t* name;
        AcDbDatabase* side;
        Acad::ErrorStatus expected;
    };
    const Case cases[] = {
        {"a block of that name exists", L"door", db.get(), Acad::eDuplicateRecordName},
        {"no side drawing", L"Plan", nullptr, Acad::eNullObjectPointer},
        {"the drawing itself", L"Plan", &target, Acad::eInvalidInput},
        {"an empty name", L"", db.get(), Acad::eInvalidInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Starts from a valid id, so that the null check below proves the call cleared it.
        AcDbObjectId blockId = target.modelSpaceId();
        EXPECT_EQ(target.insert(blockId, c.name, c.side), c.expected);
        EXPECT_TRUE(blockId.isNull());
        // The target's blocks must be the same as before, with no half-made "Plan" left by a
        // refused insert.
        EXPECT_EQ(recordNames(target.blockTableId()),
                  (std::vector<std::wstring>{L"*Model_Space", L"*Paper_Space", L"Door"}));
    }
}

TEST_F(BetweenDatabasesTest, InsertWithATransformMovesTheCopiesIntoModelSpace) {
    AcDbDatabase target(true, true);
    ASSERT_EQ(target.insert(AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0)), db.get()), Acad::eOk);
    const std::vector<AcDbObjectId> copies = liveEntities(target.modelSpaceId());
    ASSERT_EQ(copies.size(), 2u);
    Opened<AcDbLine> l(copies[0]);
    ASSERT_EQ(l.status, Acad::eOk);
    EXPECT_EQ(l->startPoint(), AcGePoint3d(10, 0, 0));
    EXPECT_EQ(l->endPoint(), AcGePoint3d(11, 0, 0));
    Opened<AcDbBlockReference> r(copies[1]);
    EXPECT_EQ(r->position(), AcGePoint3d(13, 0, 0));
    EXPECT_EQ(r->blockTableRecord(), find(target.blockTableId(), L"Door"));
    // The transform must be applied to the copies alone, so the source line still starts at the
    // origin.
    Opened<AcDbLine> source(line);
    EXPECT_EQ(source->startPoint(), AcGePoint3d(0, 0, 0));
}

TEST_F(BetweenDatabasesTest, OperationsTellTheListenersInOrder) {
    AcDbDatabase target(true, true);
    // Declared before the listener, which is therefore destroyed and deregistered first and can't
    // write to a dead log.
    Log log;
    RecordingListener listener(log);
    AcDbObjectId plan;
    ASSERT_EQ(target.insert(plan, L"Plan", db.get()), Acad::eOk);
    // The clone notifications are nested inside the insert pair, and translation comes between
    // beginDeepClone and endDeepClone; DictionaryMerger depends on that order.
    EXPECT_EQ(log, (Log{L"beginInsert", L"beginDeepClone", L"beginDeepCloneXlation", L"endDeepClone",
                        L"endInsert"}));

    // Leaves only the events of the second operation for the next comparison.
    log.clear();
    AcDbObjectIdArray ids;
    ids.append(line);
    AcDbObjectId space = target.modelSpaceId();
    AcDbIdMapping idMap;
    ASSERT_EQ(db->wblockCloneObjects(ids, space, idMap, AcDb::kDrcIgnore), Acad::eOk);
    // The same inner three events, now inside the wblock pair: copying single objects between
    // databases is announced as a wblock, not as an insert.
    EXPECT_EQ(log, (Log{L"beginWblock", L"beginDeepClone", L"beginDeepCloneXlation", L"endDeepClone",
                        L"endWblock"}));
}

}  // namespace
