// The default drawing, symbol tables, their iterators, header variables and line type files.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fixtures.h"
#include "arch_fixtures.h"

namespace {

// Checks what a drawing database holds from the start and how its symbol tables behave when
// records are added, iterated, renamed, erased and looked up by name. Further on it covers what
// depends on those records: the layer, colour and line type of entities, header variables, and the
// loading of line types. Except for the one that builds a database without defaults, the tests
// work on the fixture's db. Objects are opened, checked and closed again, because the mode an
// object is open in decides which calls it accepts. The line type tests point ARCH_SUPPORT_DIR at
// a folder of their own before loading anything.
TEST_F(DbTest, DefaultDrawingHasTheStandardRecords) {
    struct Case { const char* desc; AcDbObjectId table; const wchar_t* name; };
    const Case cases[] = {
        {"model space", db->blockTableId(), L"*Model_Space"},
        {"paper space", db->blockTableId(), L"*Paper_Space"},
        {"layer 0", db->layerTableId(), L"0"},
        {"continuous (any case)", db->linetypeTableId(), L"CONTINUOUS"},
        {"by layer", db->linetypeTableId(), L"ByLayer"},
        {"by block", db->linetypeTableId(), L"ByBlock"},
        {"standard text style", db->textStyleTableId(), L"Standard"},
        {"application ACAD", db->regAppTableId(), L"ACAD"},
        {"active viewport", db->viewportTableId(), L"*Active"},
        {"standard dimension style", db->dimStyleTableId(), L"Standard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        AcDbSymbolTable* table = nullptr;
        // ASSERT ends the whole test here, because the lines below would go through a null table
        // pointer; a missing name only fails its own case.
        ASSERT_EQ(acdbOpenObject(table, c.table, AcDb::kForRead), Acad::eOk);
        EXPECT_TRUE(table->has(c.name));
        table->close();
    }
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod), Acad::eOk);
    EXPECT_TRUE(nod->has(L"ACAD_GROUP"));
    nod->close();
    EXPECT_FALSE(db->clayer().isNull());
    EXPECT_EQ(db->celtype(), db->byLayerLinetype());
    EXPECT_EQ(db->currentSpaceId(), db->modelSpaceId());
    EXPECT_EQ(db->undo(1), Acad::eUndoNotAvailable) << "building the drawing is not undoable";
}

// The first argument leaves out the default records, the second keeps the database apart from any
// document. The layer table itself still exists and opens; only its records are missing, so the
// ids that would point at them are null.
TEST(AcDbDatabase, WithoutDefaultsTheTablesAreEmpty) {
    AcDbDatabase side(false, true);
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(side.getLayerTable(layers), Acad::eOk);
    EXPECT_FALSE(layers->has(L"0"));
    layers->close();
    EXPECT_TRUE(side.modelSpaceId().isNull());
    EXPECT_TRUE(side.clayer().isNull());
    EXPECT_FALSE(side.hasDocument());
}

TEST_F(DbTest, AddRefusesDuplicatesAndBadNames) {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    auto* rec = new AcDbLayerTableRecord;
    rec->setName(L"NEW");
    // A refused record stays with the caller, which is why the same rec can be added once the
    // table is upgraded to write.
    EXPECT_EQ(layers->add(rec), Acad::eNotOpenForWrite);
    ASSERT_EQ(layers->upgradeOpen(), Acad::eOk);

    struct Case { const char* desc; const wchar_t* name; Acad::ErrorStatus expected; };
    const Case cases[] = {
        {"same name in other case", L"new", Acad::eDuplicateRecordName},
        {"layer 0 again", L"0", Acad::eDuplicateRecordName},
        {"empty", L"", Acad::eInvalidSymbolTableName},
        {"forbidden character", L"A<B", Acad::eInvalidSymbolTableName},
    };
    AcDbObjectId id;
    // NEW has to be in the table before the cases run: the first case only collides with it, and
    // differs from it in case alone.
    ASSERT_EQ(layers->add(id, rec), Acad::eOk);
    rec->close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        auto* dup = new AcDbLayerTableRecord;
        dup->setName(c.name);
        EXPECT_EQ(static_cast<int>(layers->add(dup)), static_cast<int>(c.expected));
        // Nothing took over the refused record, so the test deletes it. The record that was added
        // belongs to the database and is closed instead.
        delete dup;
    }
    auto* wrongClass = new AcDbTextStyleTableRecord;
    wrongClass->setName(L"STYLE");
    // The name is valid and unused in this table, so the class of the record is the only ground
    // left for refusing it.
    EXPECT_EQ(layers->add(wrongClass), Acad::eNotThatKindOfClass);
    delete wrongClass;
    layers->close();
}

TEST_F(DbTest, IteratorsSkipErasedRecordsWhenAsked) {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId ids[3];
    const wchar_t* names[3] = {L"A", L"B", L"C"};
    for (int i = 0; i < 3; ++i) {
        auto* rec = new AcDbLayerTableRecord;
        rec->setName(names[i]);
        ASSERT_EQ(layers->add(ids[i], rec), Acad::eOk);
        // B is erased while it is still open from being added. It keeps its place between A and C,
        // which the iterations below rely on.
        if (i == 1) rec->erase();
        rec->close();
    }
    // Returns the names in the order visited, joined into one string. Direction and skipping go to
    // both newIterator and step: the first picks the starting record, the second each following
    // one, so the two calls must agree.
    auto collect = [&](bool skip, bool forward) {
        std::wstring seen;
        AcDbLayerTableIterator* it = nullptr;
        layers->newIterator(it, forward, skip);
        for (; !it->done(); it->step(forward, skip)) {
            AcDbLayerTableRecord* rec = nullptr;
            // The last argument allows erased records to be opened. Without it the pass that does
            // not skip them would fail at B.
            EXPECT_EQ(it->getRecord(rec, AcDb::kForRead, true), Acad::eOk);
            const ACHAR* name = nullptr;
            rec->getName(name);
            seen += name;
            rec->close();
        }
        delete it;
        return seen;
    };
    // Layer 0 comes first because the default drawing already had it. Forward gives 0, A, C, with
    // B between A and C when erased records are included; backward without B gives C, A, 0.
    EXPECT_EQ(collect(true, true), L"0AC");
    EXPECT_EQ(collect(false, true), L"0ABC");
    EXPECT_EQ(collect(true, false), L"CA0");
    EXPECT_FALSE(layers->has(L"B"));
    AcDbObjectId erasedId;
    // The plain lookup no longer finds B, but with the last argument true it still leads to the
    // erased record under its old id.
    EXPECT_EQ(layers->getAt(L"B", erasedId, true), Acad::eOk);
    EXPECT_EQ(erasedId, ids[1]);
    auto* again = new AcDbLayerTableRecord;
    again->setName(L"B");
    EXPECT_EQ(layers->add(again), Acad::eOk) << "the erased record's name is free";
    again->close();
    layers->close();
}

TEST_F(DbTest, LookupsByNameFollowRenamesUndoAndManyRecords) {
    // Many records, added and then renamed, erased and taken back: every lookup answers what
    // the records' names are now.
    constexpr int kCount = 300;
    std::vector<AcDbObjectId> ids(kCount);
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    for (int i = 0; i < kCount; ++i) {
        auto* rec = new AcDbBlockTableRecord;
        // The names run from B0 to B299, so B300 in the cases below is the first one that was
        // never given out.
        rec->setName((L"B" + std::to_wstring(i)).c_str());
        ASSERT_EQ(blocks->add(ids[i], rec), Acad::eOk);
        rec->close();
    }
    blocks->close();
    // The lambda returns nothing, as ASSERT_EQ requires. A failed open leaves only the lambda, and
    // the test itself goes on.
    auto rename = [&](AcDbObjectId id, const wchar_t* name) {
        AcDbBlockTableRecord* rec = nullptr;
        ASSERT_EQ(acdbOpenObject(rec, id, AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(rec->setName(name), Acad::eOk);
        rec->close();
    };
    rename(ids[10], L"Renamed");
    db->startUndoGroup();
    rename(ids[20], L"Undone");
    db->endUndoGroup();
    // Takes back only the group around the second rename, so ids[20] is B20 again while ids[10]
    // stays Renamed. The erasure has to come after this call, or it would be the step undone.
    ASSERT_EQ(db->undo(1), Acad::eOk);
    AcDbObject* erased = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(erased, ids[30], AcDb::kForWrite), Acad::eOk);
    erased->erase();
    erased->close();

    // A null expected id means that the name must lead to no record.
    struct Case { const char* desc; const wchar_t* name; bool withErased; AcDbObjectId expected; };
    const Case cases[] = {
        {"the first record", L"B0", false, ids[0]},
        {"the last record, other case", L"b299", false, ids[kCount - 1]},
        {"the new name", L"RENAMED", false, ids[10]},
        {"the old name is free", L"B10", false, AcDbObjectId()},
        {"a rename taken back", L"B20", false, ids[20]},
        {"the name it had meanwhile", L"Undone", false, AcDbObjectId()},
        {"an erased record", L"B30", false, AcDbObjectId()},
        {"an erased record, when asked", L"B30", true, ids[30]},
        {"model space", L"*MODEL_SPACE", false, db->modelSpaceId()},
        {"no such name", L"B300", false, AcDbObjectId()},
    };
    ASSERT_EQ(db->getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        AcDbObjectId found;
        // The status is not looked at: found starts out null and must still be null after a failed
        // lookup, so comparing the ids covers both outcomes.
        blocks->getAt(c.name, found, c.withErased);
        EXPECT_EQ(found, c.expected);
    }
    EXPECT_TRUE(blocks->has(ids[kCount - 1]));
    EXPECT_FALSE(blocks->has(ids[30])) << "erased";
    blocks->close();
    EXPECT_FALSE(db->modelSpaceId().isNull());
}

TEST_F(DbTest, TypedGetAtChecksTheClass) {
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks), Acad::eOk);
    AcDbBlockTableRecord* ms = nullptr;
    // This form looks the name up and opens the record in one call, so the record needs a close of
    // its own besides the table's.
    ASSERT_EQ(blocks->getAt(L"*MODEL_SPACE", ms, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(ms->isLayout());
    ms->close();
    EXPECT_EQ(blocks->getAt(L"NOPE", ms, AcDb::kForRead), Acad::eKeyNotFound);
    blocks->close();
}

TEST_F(DbTest, ModelSpaceOwnsItsEntitiesInOrder) {
    const AcDbObjectId a = addEntity(AcGePoint3d(1, 0, 0));
    const AcDbObjectId b = addEntity(AcGePoint3d(2, 0, 0));
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    std::vector<AcDbObjectId> seen;
    for (; !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        seen.push_back(id);
    }
    delete it;
    const std::vector<AcDbObjectId> expected = {a, b};
    // The ids must come in the order of appending, a before b, and with nothing else, since a new
    // model space is empty.
    EXPECT_EQ(seen, expected);
    auto* loose = new TestEntity;
    EXPECT_EQ(ms->appendAcDbEntity(loose), Acad::eNotOpenForWrite);
    // The block is open for read only, so it did not take the entity, and the test still has to
    // delete it.
    delete loose;
    ms->close();

    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, a, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(ent->blockId(), db->modelSpaceId());
    EXPECT_EQ(ent->layerId(), db->clayer()) << "the current layer when appended";
    EXPECT_EQ(ent->linetypeId(), db->celtype());
    ACHAR* layerName = ent->layer();
    EXPECT_STREQ(layerName, L"0");
    // layer() hands out an allocated string that the caller must free.
    std::free(layerName);
    ent->close();
}

TEST_F(DbTest, EntityPropertiesFollowTheTables) {
    const AcDbObjectId id = addEntity();
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(ent->setLayer(L"MISSING"), Acad::eKeyNotFound);
    // 256 is the highest index accepted here and means by layer, as the check on color() shows;
    // 257 is the first one past the range.
    EXPECT_EQ(ent->setColorIndex(257), Acad::eInvalidInput);
    EXPECT_EQ(ent->setColorIndex(256), Acad::eOk);
    EXPECT_TRUE(ent->color().isByLayer());
    EXPECT_EQ(ent->setLinetype(L"continuous"), Acad::eOk);
    EXPECT_EQ(ent->linetypeId(), db->continuousLinetype());
    EXPECT_EQ(ent->setVisibility(AcDb::kInvisible), Acad::eOk);
    ent->close();
    // Opened again for read, so that the same setter that worked above is now refused because of
    // the mode alone.
    ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(ent->setColorIndex(1), Acad::eNotOpenForWrite);
    auto* other = new TestEntity;
    // The source needs only read access. The target was never added to a database, yet it takes
    // over the visibility and the line type id, and it is deleted rather than closed.
    other->setPropertiesFrom(ent);
    EXPECT_EQ(other->visibility(), AcDb::kInvisible);
    EXPECT_EQ(other->linetypeId(), db->continuousLinetype());
    delete other;
    ent->close();
}

TEST_F(DbTest, HeaderVariablesKeepTheirValues) {
    // The axes must be perpendicular but need not have unit length: (0,2,0) and (-1,0,0) have the
    // dot product 0, and the first is stored as (0,1,0).
    EXPECT_EQ(db->setUcs(AcGePoint3d(1, 2, 0), AcGeVector3d(0, 2, 0), AcGeVector3d(-1, 0, 0)), Acad::eOk);
    EXPECT_EQ(db->ucsorg(), AcGePoint3d(1, 2, 0));
    EXPECT_EQ(db->ucsxdir(), AcGeVector3d(0, 1, 0)) << "stored normalised";
    // These axes have the dot product 1, so they are not perpendicular. The whole call is refused,
    // and the origin set before stays in place.
    EXPECT_EQ(db->setUcs(AcGePoint3d(), AcGeVector3d(1, 0, 0), AcGeVector3d(1, 1, 0)), Acad::eInvalidInput);
    EXPECT_EQ(db->ucsorg(), AcGePoint3d(1, 2, 0));
    db->setMeasurement(AcDb::kEnglish);
    EXPECT_EQ(db->measurement(), AcDb::kEnglish);
    // Turning tilemode off makes paper space the current space; the default drawing starts in
    // model space.
    db->setTilemode(false);
    EXPECT_EQ(db->currentSpaceId(), db->paperSpaceId());
    EXPECT_EQ(db->setClayer(db->continuousLinetype()), Acad::eInvalidInput) << "not a layer";
}

// A support folder of the test's own, restored afterwards.
class LinetypeFileTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The old value has to be saved before setenv overwrites it. It stays empty when the
        // variable was not set, and TearDown then removes the variable again.
        if (const char* old = std::getenv("ARCH_SUPPORT_DIR")) saved = old;
        setenv("ARCH_SUPPORT_DIR", folder.c_str(), 1);
    }
    void TearDown() override {
        if (saved.empty()) unsetenv("ARCH_SUPPORT_DIR");
        else setenv("ARCH_SUPPORT_DIR", saved.c_str(), 1);
        DbTest::TearDown();
    }
    // Must stay declared before folder: members are initialised in the order of declaration, and
    // folder takes its path from temp.
    const arch::testing::TempFolder temp{"acdb-lin"};
    const std::filesystem::path folder = temp.path();
    std::string saved;
};

TEST_F(LinetypeFileTest, BuiltInAcadLinWhenTheFolderHasNone) {
    // The test's folder is still empty, so the definition cannot come from a file there. Neither
    // the case of the line type nor a missing .lin extension matters.
    EXPECT_EQ(db->loadLineTypeFile(L"hidden", L"ACAD"), Acad::eOk);
    AcDbLinetypeTable* table = nullptr;
    ASSERT_EQ(db->getLinetypeTable(table), Acad::eOk);
    AcDbLinetypeTableRecord* rec = nullptr;
    ASSERT_EQ(table->getAt(L"HIDDEN", rec, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(rec->numDashes(), 2);
    EXPECT_DOUBLE_EQ(rec->dashLengthAt(0), 0.25);
    EXPECT_DOUBLE_EQ(rec->dashLengthAt(1), -0.125);
    // Gaps are negative dash lengths, and the pattern length adds up the absolute values: 0.25 +
    // 0.125 = 0.375.
    EXPECT_DOUBLE_EQ(rec->patternLength(), 0.375);
    rec->close();
    table->close();
    EXPECT_EQ(db->loadLineTypeFile(L"HIDDEN", L"acad.lin"), Acad::eDuplicateRecordName);
    // An unknown line type in a known file and an unknown file give different errors, so a caller
    // can tell them apart.
    EXPECT_EQ(db->loadLineTypeFile(L"NO_SUCH", L"ACAD"), Acad::eKeyNotFound);
    EXPECT_EQ(db->loadLineTypeFile(L"HIDDEN", L"Plavex"), Acad::eFileNotFound);
}

// The stream is a temporary that is destroyed at the end of this statement, so the file is written
// out and closed before it is loaded.
TEST_F(LinetypeFileTest, ReadsAFileOfTheSupportFolder) {
    std::ofstream(folder / "Plavex.LIN") << ";; test line types\r\n"
                                           "*VERDECKT,Verdeckt __ __ __\r\n"
                                           "A,.5,-.25\r\n"
                                           "*GAS,Gas line ---GAS---\r\n"
                                           "A,.5,-.2,[\"GAS\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25\r\n";
    // The star loads all line types of the file, here VERDECKT and GAS, and both are looked up
    // below.
    EXPECT_EQ(db->loadLineTypeFile(L"*", L"plavex"), Acad::eOk) << "the file name matches in any case";
    AcDbLinetypeTable* table = nullptr;
    ASSERT_EQ(db->getLinetypeTable(table), Acad::eOk);
    AcDbLinetypeTableRecord* rec = nullptr;
    ASSERT_EQ(table->getAt(L"GAS", rec, AcDb::kForRead), Acad::eOk);
    // The text in brackets is not a dash of its own but belongs to the length before it. GAS
    // therefore has the three dashes .5, -.2 and -.25, and its text sits at index 1.
    ASSERT_EQ(rec->numDashes(), 3);
    const ACHAR* text = nullptr;
    ASSERT_EQ(rec->textAt(1, text), Acad::eOk);
    EXPECT_STREQ(text, L"GAS");
    EXPECT_EQ(rec->shapeStyleAt(1), db->textstyle());
    EXPECT_DOUBLE_EQ(rec->shapeOffsetAt(1).y, -0.05);
    const ACHAR* comments = nullptr;
    rec->comments(comments);
    EXPECT_STREQ(comments, L"Gas line ---GAS---");
    rec->close();
    EXPECT_TRUE(table->has(L"VERDECKT"));
    table->close();
}

}  // namespace
