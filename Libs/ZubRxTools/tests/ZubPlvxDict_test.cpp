// The product dictionaries: created on demand for write, the old layout's "ARCH_DICTS" renamed on
// any first call, nothing left open, and objects entered under free keys from the runtime's
// generator.
#include <gtest/gtest.h>

#include <string>

#include "AcDbDictionary.h"
#include "AcDbXrecord.h"
#include "ZubPlvxDict.h"
#include "ZubWorkingDrawing.h"
#include "wincrt.h"

namespace {

// Checks how the product dictionaries are found, created and renamed, and how objects are entered
// in them under unique keys. The layout is the named-object dictionary, in it "ARCH", and in that
// one dictionary for each kind, such as "X". The fixture builds and reads this layout directly,
// closing each dictionary before the next step so that the functions under test can open it.
// Passing null as the database means the working one, which is why some tests take that away.
class PlvxDictTest : public ZubWorkingDrawing {
protected:
    // The entry `key` of the named-object dictionary; null when missing.
    AcDbObjectId namedEntry(const wchar_t* key) {
        AcDbDictionary* named = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
        AcDbObjectId id;
        if (named->getAt(key, id) != Acad::eOk) id = AcDbObjectId::kNull;
        named->close();
        return id;
    }
    // Adds a new empty dictionary (or the given object) under `key` of the open dictionary.
    static AcDbObjectId addEntry(AcDbDictionary* parent, const wchar_t* key, AcDbObject* obj = nullptr) {
        if (obj == nullptr) obj = new AcDbDictionary();
        AcDbObjectId id;
        EXPECT_EQ(parent->setAt(key, obj, id), Acad::eOk);
        // setAt leaves the new object open. It is closed here, so callers go on with the id and
        // not with the pointer.
        obj->close();
        return id;
    }
    // Builds the old layout: NOD/"ARCH_DICTS"/"X". The id of "X".
    AcDbObjectId buildOldLayout() {
        AcDbDictionary* named = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
        auto* old = new AcDbDictionary();
        addEntry(named, L"ARCH_DICTS", old);
        // Closed before namedEntry opens the same dictionary for read, which a writer would block.
        named->close();
        AcDbDictionary* product = nullptr;
        EXPECT_EQ(acdbOpenObject(product, namedEntry(L"ARCH_DICTS"), AcDb::kForWrite), Acad::eOk);
        const AcDbObjectId kind = addEntry(product, L"X");
        product->close();
        return kind;
    }
    // Gives -1 when the dictionary cannot be opened, so a missing one is not taken for an empty
    // one.
    static int entries(AcDbObjectId dictId) {
        AcDbDictionary* dict = nullptr;
        if (acdbOpenObject(dict, dictId, AcDb::kForRead) != Acad::eOk) return -1;
        const int n = static_cast<int>(dict->numEntries());
        dict->close();
        return n;
    }
};

TEST_F(PlvxDictTest, WriteOnNewDrawingCreatesArchAndTheKind) {
    AcDbDictionary* kind = getPlvxDict(L"X", AcDb::kForWrite, nullptr);
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(kind->isWriteEnabled());
    EXPECT_EQ(kind->numEntries(), 0u);
    // Taken while the dictionary is open, because the pointer may not be used once it is closed.
    const AcDbObjectId kindId = kind->objectId();
    kind->close();

    const AcDbObjectId arch = namedEntry(L"ARCH");
    ASSERT_FALSE(arch.isNull());
    EXPECT_EQ(entries(arch), 1);
    AcDbDictionary* archDict = nullptr;
    ASSERT_EQ(acdbOpenObject(archDict, arch, AcDb::kForRead), Acad::eOk);
    AcDbObjectId found;
    EXPECT_EQ(archDict->getAt(L"X", found), Acad::eOk);
    archDict->close();
    EXPECT_EQ(found, kindId);
    EXPECT_TRUE(isClosed(db->namedObjectsDictionaryId()));
    EXPECT_TRUE(isClosed(arch));
    EXPECT_EQ(reportCount(), 0u);

    // A second call finds the same dictionary; a read gives it open for read.
    kind = getPlvxDict(CString(L"x"), AcDb::kForRead, db.get());
    ASSERT_NE(kind, nullptr);
    // Dictionary keys ignore case, so "x" finds the entry "X". Passing the database itself leads
    // to the same place as null.
    EXPECT_EQ(kind->objectId(), kindId);
    EXPECT_FALSE(kind->isWriteEnabled());
    kind->close();
}

TEST_F(PlvxDictTest, ReadCreatesNothing) {
    EXPECT_EQ(getPlvxDict(L"X", AcDb::kForRead, nullptr), nullptr);
    EXPECT_TRUE(namedEntry(L"ARCH").isNull());
    // Brings "ARCH" into being with another kind in it, so the next read fails only at the missing
    // "X" and not already at "ARCH".
    AcDbDictionary* kind = getPlvxDict(L"Y", AcDb::kForWrite, nullptr);
    ASSERT_NE(kind, nullptr);
    kind->close();
    EXPECT_EQ(getPlvxDict(L"X", AcDb::kForRead, nullptr), nullptr);
    EXPECT_EQ(entries(namedEntry(L"ARCH")), 1);
    EXPECT_TRUE(isClosed(namedEntry(L"ARCH")));
}

TEST_F(PlvxDictTest, OldLayoutIsRenamedOnTheFirstCall) {
    for (const AcDb::OpenMode mode : {AcDb::kForRead, AcDb::kForWrite}) {
        SCOPED_TRACE(mode == AcDb::kForRead ? "for read" : "for write");
        // Each mode needs a drawing of its own, since after the first call the old name is gone
        // and there would be nothing left to rename.
        SetUp();
        const AcDbObjectId kindId = buildOldLayout();
        const AcDbObjectId oldId = namedEntry(L"ARCH_DICTS");
        AcDbDictionary* kind = getPlvxDict(L"X", mode, nullptr);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->objectId(), kindId);
        kind->close();
        // The id is the same under the new name, so the dictionary was renamed in place and its
        // entry "X" kept its id too.
        EXPECT_EQ(namedEntry(L"ARCH"), oldId);
        EXPECT_TRUE(namedEntry(L"ARCH_DICTS").isNull());
        EXPECT_TRUE(isClosed(db->namedObjectsDictionaryId()));
        EXPECT_EQ(reportCount(), 0u);
        TearDown();
    }
}

TEST_F(PlvxDictTest, EntryThatIsNoDictionaryGivesNull) {
    // Serves only to create "ARCH", so that a record can be put where the dictionary "X" is
    // expected.
    AcDbDictionary* kind = getPlvxDict(L"Y", AcDb::kForWrite, nullptr);
    ASSERT_NE(kind, nullptr);
    kind->close();
    AcDbDictionary* arch = nullptr;
    ASSERT_EQ(acdbOpenObject(arch, namedEntry(L"ARCH"), AcDb::kForWrite), Acad::eOk);
    const AcDbObjectId record = addEntry(arch, L"X", new AcDbXrecord());
    arch->close();
    EXPECT_EQ(getPlvxDict(L"X", AcDb::kForRead, nullptr), nullptr);
    // Opening for write creates what is missing but must not replace an entry of another type.
    EXPECT_EQ(getPlvxDict(L"X", AcDb::kForWrite, nullptr), nullptr);
    EXPECT_TRUE(isClosed(record));
    EXPECT_TRUE(isClosed(namedEntry(L"ARCH")));
}

TEST_F(PlvxDictTest, NoDatabaseGivesNull) {
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    // The fixture's database still exists, but null stands for the working database, and there is
    // none now.
    EXPECT_EQ(getPlvxDict(L"X", AcDb::kForWrite, nullptr), nullptr);
}

// One row: the key passed in, the key the object must end up under, and whether "428467" and
// "MINE" are taken beforehand.
struct KeyCase {
    const char* desc;
    const wchar_t* given;
    const wchar_t* used;   // with the generator seeded 1 and "428467" held when `heldFirst`
    bool heldFirst;
};
// The runtime's generator seeded with 1 yields 41, 18467, 6334, 26500: keys "428467" and
// "63366500".
const KeyCase kKeyCases[] = {
    {"a free key is kept", L"MINE", L"MINE", false},
    {"an empty key is drawn", L"", L"428467", false},
    {"a held key is drawn again", L"MINE", L"63366500", true},
    {"a drawn key that is held is drawn again", L"", L"63366500", true},
    {"an invalid key is replaced", L"A/B", L"428467", false},
};

TEST_F(PlvxDictTest, AddUniqueUsesFreeKeysOfTheGenerator) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.desc);
        SetUp();
        if (c.heldFirst) {
            for (const wchar_t* held : {L"428467", L"MINE"}) {
                // The key is passed as a variable because the call writes back the key it really
                // used.
                CString key = held;
                AcDbObjectId id;
                auto* first = new AcDbXrecord();
                ASSERT_EQ(addToPlvxDictUnique(first, id, L"X", key, nullptr), 1);
                first->close();
            }
        }
        // Seeded right before the call, so each row starts with the same draws. A key takes two of
        // them: 41 * 10000 + 18467 is 428467, and 6334 * 10000 + 26500 is 63366500. When "MINE"
        // and "428467" are held, the given key fails, the first drawn one fails too, and the
        // second pair is used.
        srand(1);
        CString key = c.given;
        AcDbObjectId id;
        auto* obj = new AcDbXrecord();
        ASSERT_EQ(addToPlvxDictUnique(obj, id, L"X", key, db.get()), 1);
        EXPECT_EQ(std::wstring(key.GetString()), c.used);
        EXPECT_EQ(obj->objectId(), id);
        EXPECT_TRUE(obj->isWriteEnabled());  // handed to the caller open
        obj->close();
        AcDbDictionary* kind = getPlvxDict(L"X", AcDb::kForRead, nullptr);
        ASSERT_NE(kind, nullptr);
        AcDbObjectId stored;
        EXPECT_EQ(kind->getAt(c.used, stored), Acad::eOk);
        EXPECT_EQ(stored, id);
        // The two held entries and the new one make 3. A smaller number would mean that a held
        // entry was overwritten.
        EXPECT_EQ(kind->numEntries(), c.heldFirst ? 3u : 1u);  // nothing replaced
        kind->close();
        EXPECT_EQ(reportCount(), 0u);
        TearDown();
    }
}

TEST_F(PlvxDictTest, AddUniqueWithoutDatabaseIsReported) {
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    CString key = L"K";
    // Starts as a valid id, so the null check below shows that the failed call resets it.
    AcDbObjectId id = db->namedObjectsDictionaryId();
    // Lives on the stack, so the failed call must leave it to the caller; deleting it would be an
    // error.
    AcDbXrecord obj;
    EXPECT_EQ(addToPlvxDictUnique(&obj, id, L"X", key, nullptr), 0);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(std::wstring(key.GetString()), L"K");
    EXPECT_EQ(reportCount(), 1u);
}

}  // namespace
