/*
 * Prepares the test process once and gives the tests helpers to build and inspect drawings. Before
 * the first test a global environment points the platform at a temporary folder and loads the
 * module. The dictionary helpers open objects, copy out what they need and close them again, so a
 * test gets plain ids and values and can reopen the objects at once. The wall and opening helpers
 * build on each other: an opening needs the id of a wall made earlier.
 */
#include "tundrel_fixture.h"

#include <cstdlib>

#include "AcDbXrecord.h"
#include "AecDbOpening.h"
#include "AecDbWall.h"
#include "PlvxDict.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "rxdlinker.h"

namespace tundreltest {
namespace {

class TundrelEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Has to precede the load, so that whatever the module reads or writes while starting
        // already lands in the test folder.
        arch::testing::pointPlatformAtTestFolder(tempFolder());
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"TundrelDBX.dbx", false));
    }
};

// The initialiser registers the environment before main runs the tests. GoogleTest takes
// ownership, so it is not deleted here.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TundrelEnvironment);

}  // namespace

const std::filesystem::path& tempFolder() {
    // Made at the first call and kept until the process ends, so every caller gets the same path.
    static const arch::testing::TempFolder folder{"tundrel-test"};
    return folder.path();
}

std::vector<AcDbObjectId> entriesOf(AcDbDatabase* db, const ACHAR* dictionaryName) {
    std::vector<AcDbObjectId> ids;
    AcDbDictionary* named = nullptr;
    if (db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk) return ids;
    AcDbObject* object = nullptr;
    const Acad::ErrorStatus es = named->getAt(dictionaryName, object, AcDb::kForRead);
    // Closed before the status is tested, so that a missing entry does not leave the dictionary
    // open.
    named->close();
    if (es != Acad::eOk) return ids;
    // An entry that is not a dictionary gives an empty result, just like a missing one, but is
    // still closed below.
    if (auto* dictionary = AcDbDictionary::cast(object)) {
        AcDbDictionaryIterator* it = dictionary->newIterator();
        for (; !it->done(); it->next()) ids.push_back(it->objectId());
        // The iterator from newIterator belongs to the caller.
        delete it;
    }
    object->close();
    return ids;
}

bool archHas(AcDbDatabase* db, const ACHAR* name) {
    AcDbDictionary* dictionary = getPlvxDict(name, false, db);
    if (dictionary == nullptr) return false;
    dictionary->close();
    return true;
}

// The assertions return from this helper only, so after a failure the calling test carries on
// without the record.
void putRecord(AcDbDatabase* db, const ACHAR* dictionary, const ACHAR* key, const resbuf* items) {
    AcDbDictionary* product = getPlvxDict(dictionary, true, db);
    ASSERT_NE(product, nullptr);
    auto* record = new AcDbXrecord();
    ASSERT_EQ(record->setFromRbChain(*items), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(product->setAt(key, record, id), Acad::eOk);
    // Once setAt succeeds the record belongs to the drawing, so it is closed and not deleted.
    record->close();
    product->close();
}

std::vector<std::pair<int, std::wstring>> recordOf(AcDbDatabase* db, const ACHAR* dictionary, const ACHAR* key) {
    std::vector<std::pair<int, std::wstring>> items;
    AcDbDictionary* product = getPlvxDict(dictionary, false, db);
    if (product == nullptr) return items;
    AcDbObject* object = nullptr;
    if (product->getAt(key, object, AcDb::kForRead) == Acad::eOk) {
        resbuf* chain = nullptr;
        // rbChain allocates a new chain, which is released below; if the entry is no extended
        // record, the chain stays null and no items are returned. Group 300 is read as a string
        // and every other group as an integer, so the pair 60 and 1 comes back as {60, L"1"}.
        if (auto* record = AcDbXrecord::cast(object); record != nullptr && record->rbChain(&chain) == Acad::eOk)
            for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
                items.emplace_back(rb->restype, rb->restype == 300 ? std::wstring(rb->resval.rstring)
                                                                   : std::to_wstring(rb->resval.rint));
        acutRelRb(chain);
        object->close();
    }
    product->close();
    return items;
}

AcDbObjectId addTestWall(AcDbDatabase* db) {
    // Comes first so that the wall finds the standard styles in the drawing.
    EXPECT_EQ(aecEnsureStandardContent(db), Acad::eOk);
    AcDbObjectId wall;
    EXPECT_EQ(aecAddWall(db, {0, 0.15, 0}, {6, 0.15, 0}, 0.3, 2.5, AecDbWall::kCenter, wall), Acad::eOk);
    return wall;
}

AcDbObjectId addTestOpening(AcDbDatabase* db, AcDbObjectId wall, bool door, double distance) {
    AecOpeningParams params;
    params.wallId = wall;
    params.distance = distance;
    params.width = 1.0;
    params.height = 2.0;
    AcDbObjectId id;
    EXPECT_EQ(door ? aecAddDoor(db, params, id) : aecAddWindow(db, params, id), Acad::eOk);
    return id;
}

}  // namespace tundreltest
