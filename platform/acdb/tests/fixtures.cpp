/*
 * Gives the two test classes their runtime class data and registration, and supplies the fixture
 * helpers that add an object to the current test's drawing and hand back its id.
 */
#include "fixtures.h"

ACRX_CONS_DEFINE_MEMBERS(TestEntity, AcDbEntity, 1)
ACRX_CONS_DEFINE_MEMBERS(TestPersistentReactor, AcDbObject, 1)

std::vector<std::wstring>* TestPersistentReactor::log = nullptr;

void registerTestClasses() {
    TestEntity::rxInit();
    TestPersistentReactor::rxInit();
}

AcDbObjectId DbTest::addXrecord(const wchar_t* key) {
    AcDbDictionary* nod = nullptr;
    EXPECT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    auto* xrec = new AcDbXrecord;
    AcDbObjectId id;
    EXPECT_EQ(nod->setAt(key, xrec, id), Acad::eOk);
    xrec->close();
    nod->close();
    return id;
}

AcDbObjectId DbTest::addEntity(const AcGePoint3d& p) {
    AcDbBlockTable* bt = nullptr;
    EXPECT_EQ(db->getBlockTable(bt, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(bt->getAt(L"*Model_Space", ms, AcDb::kForWrite), Acad::eOk);
    bt->close();
    auto* ent = new TestEntity(p);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, ent), Acad::eOk);
    // Appending passes ownership to the database and leaves the entity open, so it is closed here,
    // not deleted.
    ent->close();
    ms->close();
    return id;
}
