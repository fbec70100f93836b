// Dictionaries (add, replace, refused keys, anonymous keys, order) and xrecords.
#include "fixtures.h"

namespace {

// Checks how a dictionary adds, replaces, refuses, renames, removes and iterates entries, and how
// an xrecord stores a resbuf chain. The fixture holds the named objects dictionary open from SetUp
// to TearDown, and its tests share that one pointer, filling it through put() and reading the
// order back through keys(). A new database already has ACAD_GROUP and ACAD_MLINESTYLE there, so
// expected lists and counts start from these two. The xrecord tests use the plain DbTest fixture
// and open their record by id.
class DictionaryTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    }
    void TearDown() override {
        // Comes before the base teardown, since the dictionary belongs to the base fixture's
        // database. The pointer is still null if SetUp stopped early.
        if (nod != nullptr) nod->close();
        DbTest::TearDown();
    }
    // Adds an empty xrecord under the key and returns the status of setAt, so refusals can be
    // tested too. On success the database owns the record and it only has to be closed; on failure
    // it never got into the database, so it is deleted here.
    Acad::ErrorStatus put(const wchar_t* key, AcDbObjectId& id) {
        auto* x = new AcDbXrecord;
        Acad::ErrorStatus es = nod->setAt(key, x, id);
        if (es == Acad::eOk) x->close();
        else delete x;
        return es;
    }
    // Lists the names in iterator order. The iterator also stops at erased entries, so they are
    // filtered out; the caller of newIterator() has to delete the iterator.
    std::vector<std::wstring> keys() const {
        std::vector<std::wstring> result;
        AcDbDictionaryIterator* it = nod->newIterator();
        for (; !it->done(); it->next())
            if (!it->objectId().isErased()) result.push_back(it->name());
        delete it;
        return result;
    }

    AcDbDictionary* nod = nullptr;
};

TEST_F(DictionaryTest, IteratesInTheOrderOfAdding) {
    AcDbObjectId id;
    for (const wchar_t* key : {L"ZETA", L"ALPHA", L"MID"}) ASSERT_EQ(put(key, id), Acad::eOk);
    const std::vector<std::wstring> expected = {L"ACAD_GROUP", L"ACAD_MLINESTYLE", L"ZETA", L"ALPHA", L"MID"};
    EXPECT_EQ(keys(), expected);
}

TEST_F(DictionaryTest, SetAtReplacesAndErasesTheOldEntry) {
    AcDbObjectId first, second, other;
    ASSERT_EQ(put(L"KEY", first), Acad::eOk);
    ASSERT_EQ(put(L"AFTER", other), Acad::eOk);
    // The same key in another case replaces the first entry instead of adding one more: two
    // standing entries plus key and AFTER make 4.
    ASSERT_EQ(put(L"key", second), Acad::eOk) << "keys compare without regard to case";
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.isErased());
    AcDbObjectId found;
    ASSERT_EQ(nod->getAt(L"KEY", found), Acad::eOk);
    EXPECT_EQ(found, second);
    const std::vector<std::wstring> expected = {L"ACAD_GROUP", L"ACAD_MLINESTYLE", L"key", L"AFTER"};
    EXPECT_EQ(keys(), expected) << "the replaced entry keeps its place";
    EXPECT_EQ(nod->numEntries(), 4u);
}

TEST_F(DictionaryTest, RefusedKeysGiveStatus33) {
    struct Case { const char* desc; const wchar_t* key; };
    const Case cases[] = {
        {"empty", L""}, {"bar", L"A|B"}, {"colon", L"A:B"}, {"star inside", L"A*B"},
        {"control character", L"A\tB"}, {"equals", L"A=B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        AcDbObjectId id;
        EXPECT_EQ(static_cast<int>(put(c.key, id)), 33);
    }
    EXPECT_EQ(nod->numEntries(), 2u) << "nothing was added";
}

TEST_F(DictionaryTest, AnonymousKeysAreMadeUnique) {
    AcDbObjectId a, b, c;
    // A leading star asks for a generated name. The number runs on across prefixes: two plain
    // stars get 1 and 2, and *S then gets 3, not 1.
    ASSERT_EQ(put(L"*", a), Acad::eOk);
    ASSERT_EQ(put(L"*", b), Acad::eOk);
    ASSERT_EQ(put(L"*S", c), Acad::eOk);
    std::wstring na, nb, nc;
    ASSERT_EQ(nod->nameAt(a, na), Acad::eOk);
    ASSERT_EQ(nod->nameAt(b, nb), Acad::eOk);
    ASSERT_EQ(nod->nameAt(c, nc), Acad::eOk);
    EXPECT_EQ(na, L"*A1");
    EXPECT_EQ(nb, L"*A2");
    EXPECT_EQ(nc, L"*S3");
}

TEST_F(DictionaryTest, LookupsOfMissingKeysGive22) {
    AcDbObjectId id;
    EXPECT_EQ(static_cast<int>(nod->getAt(L"MISSING", id)), 22);
    AcDbObject* obj = nullptr;
    EXPECT_EQ(nod->getAt(L"MISSING", obj, AcDb::kForRead), Acad::eKeyNotFound);
    EXPECT_FALSE(nod->has(L"MISSING"));
}

TEST_F(DictionaryTest, RenameAndRemove) {
    AcDbObjectId a, b;
    ASSERT_EQ(put(L"ARCH_DICTS", a), Acad::eOk);
    ASSERT_EQ(put(L"OTHER", b), Acad::eOk);
    EXPECT_EQ(nod->setName(L"ARCH_DICTS", L"OTHER"), Acad::eDuplicateKey);
    EXPECT_EQ(nod->setName(L"MISSING", L"NEW"), Acad::eKeyNotFound);
    ASSERT_EQ(nod->setName(L"ARCH_DICTS", L"ARCH"), Acad::eOk);
    EXPECT_TRUE(nod->has(L"ARCH"));
    EXPECT_FALSE(nod->has(L"ARCH_DICTS"));
    // remove() takes the entry out of the dictionary and hands back its id; the record itself
    // stays alive in the database.
    AcDbObjectId removed;
    ASSERT_EQ(nod->remove(L"OTHER", removed), Acad::eOk);
    EXPECT_EQ(removed, b);
    EXPECT_FALSE(nod->has(b));
    EXPECT_FALSE(b.isErased()) << "removing does not erase";
    EXPECT_EQ(nod->remove(L"OTHER"), Acad::eKeyNotFound);
}

// Lookups by key and by object stay right while entries are removed, renamed and moved to
// another key (places shift), in any case of the key.
TEST_F(DictionaryTest, LookupsFollowRemovalsRenamesAndMoves) {
    AcDbObjectId a, b, c;
    ASSERT_EQ(put(L"Alpha", a), Acad::eOk);
    ASSERT_EQ(put(L"Beta", b), Acad::eOk);
    ASSERT_EQ(put(L"Gamma", c), Acad::eOk);
    // Counted from 0, the new entries stand at 2, 3 and 4. Taking out Alpha moves Beta to 2 and
    // Gamma to 3, so a lookup by the old places would go wrong.
    ASSERT_EQ(nod->remove(a), Acad::eOk);
    AcDbObjectId found;
    ASSERT_EQ(nod->getAt(L"GAMMA", found), Acad::eOk);
    EXPECT_EQ(found, c);
    ASSERT_EQ(nod->setName(L"beta", L"Delta"), Acad::eOk);
    EXPECT_FALSE(nod->has(L"BETA"));
    ASSERT_EQ(nod->getAt(L"delta", found), Acad::eOk);
    EXPECT_EQ(found, b);
    // An object set under another key leaves its old one.
    AcDbObject* gamma = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(gamma, c, AcDb::kForWrite), Acad::eOk);
    // The object is already in the dictionary as Gamma, so this moves it. Gamma was the last
    // entry, so the expected list is the same whether it keeps its place or goes to the end.
    ASSERT_EQ(nod->setAt(L"EPSILON", gamma, found), Acad::eOk);
    gamma->close();
    EXPECT_FALSE(nod->has(L"Gamma"));
    EXPECT_TRUE(nod->has(c));
    std::wstring name;
    ASSERT_EQ(nod->nameAt(c, name), Acad::eOk);
    EXPECT_EQ(name, L"EPSILON");
    const std::vector<std::wstring> expected = {L"ACAD_GROUP", L"ACAD_MLINESTYLE", L"Delta", L"EPSILON"};
    EXPECT_EQ(keys(), expected);
}

TEST_F(DictionaryTest, WritesNeedWriteAccess) {
    nod->downgradeOpen();
    AcDbObjectId id;
    auto* x = new AcDbXrecord;
    EXPECT_EQ(nod->setAt(L"K", x, id), Acad::eNotOpenForWrite);
    delete x;
    EXPECT_EQ(nod->remove(L"ACAD_GROUP"), Acad::eNotOpenForWrite);
}

TEST_F(DictionaryTest, ErasedEntriesAreSeenOnlyByTheIterator) {
    AcDbObjectId id;
    ASSERT_EQ(put(L"E", id), Acad::eOk);
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
    obj->erase();
    obj->close();
    EXPECT_FALSE(nod->has(L"E"));
    // has() and numEntries() leave out an erased entry, so the count is back to the two standing
    // ones although the iterator still reaches it.
    EXPECT_EQ(nod->numEntries(), 2u);
    bool seen = false;
    AcDbDictionaryIterator* it = nod->newIterator();
    for (; !it->done(); it->next()) seen = seen || it->objectId() == id;
    delete it;
    EXPECT_TRUE(seen);
}

TEST_F(DictionaryTest, ExtensionDictionaryBelongsToItsObject) {
    AcDbObjectId id;
    ASSERT_EQ(put(L"OWNER", id), Acad::eOk);
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(obj->createExtensionDictionary(), Acad::eOk);
    EXPECT_EQ(obj->createExtensionDictionary(), Acad::eAlreadyInDb);
    const AcDbObjectId extId = obj->extensionDictionary();
    AcDbDictionary* ext = nullptr;
    ASSERT_EQ(acdbOpenObject(ext, extId, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(ext->ownerId(), id);
    auto* inner = new AcDbXrecord;
    AcDbObjectId innerId;
    // This entry makes the dictionary non-empty, which is why the release below is refused. Both
    // objects are closed before the erase, since an object open for write cannot be opened again.
    ASSERT_EQ(ext->setAt(L"*", inner, innerId), Acad::eOk);
    inner->close();
    ext->close();
    EXPECT_EQ(obj->releaseExtensionDictionary(), Acad::eContainerNotEmpty);
    obj->erase();
    obj->close();
    EXPECT_TRUE(extId.isErased()) << "erasing the object erases its extension dictionary";
    EXPECT_TRUE(innerId.isErased()) << "... and the dictionary's entries";
}

TEST_F(DbTest, XrecordKeepsItsChain) {
    const AcDbObjectId id = addXrecord(L"AREA_CHECK");
    AcDbXrecord* xrec = nullptr;
    ASSERT_EQ(acdbOpenObject(xrec, id, AcDb::kForWrite), Acad::eOk);
    const AcDbObjectId layer0 = db->clayer();
    ads_name layerName;
    acdbGetAdsName(layerName, layer0);
    const ads_point pt = {1.5, 2.5, 3.5};
    // The final 0 ends the argument list and adds no group. The two groups with code 60 check that
    // a repeated code keeps its order and values.
    resbuf* chain = acutBuildList(60, 3, 60, 1, 330, layerName, 1, L"Text", 10, pt, 40, 0.25, 0);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(xrec->setFromRbChain(*chain), Acad::eOk);
    // Freed before the record is read back, so the values found later come from the record's own
    // copy.
    acutRelRb(chain);
    xrec->close();

    ASSERT_EQ(acdbOpenObject(xrec, id, AcDb::kForRead), Acad::eOk);
    resbuf* out = nullptr;
    ASSERT_EQ(xrec->rbChain(&out), Acad::eOk);
    xrec->close();
    const resbuf* rb = out;
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->restype, 60);
    EXPECT_EQ(rb->resval.rint, 3);
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rint, 1);
    rb = rb->rbnext;
    EXPECT_EQ(rb->restype, 330);
    AcDbObjectId back;
    ASSERT_EQ(acdbGetObjectId(back, rb->resval.rlname), Acad::eOk);
    EXPECT_EQ(back, layer0);
    rb = rb->rbnext;
    EXPECT_STREQ(rb->resval.rstring, L"Text");
    rb = rb->rbnext;
    EXPECT_EQ(rb->restype, 10);
    EXPECT_EQ(rb->resval.rpoint[2], 3.5);
    rb = rb->rbnext;
    EXPECT_EQ(rb->resval.rreal, 0.25);
    EXPECT_EQ(rb->rbnext, nullptr);
    acutRelRb(out);
}

TEST_F(DbTest, XrecordRefusesNonGroupTypes) {
    const AcDbObjectId id = addXrecord(L"X");
    AcDbXrecord* xrec = nullptr;
    ASSERT_EQ(acdbOpenObject(xrec, id, AcDb::kForWrite), Acad::eOk);
    // RTSHORT is a result type code, not a DXF group code, so an xrecord cannot hold it.
    resbuf* chain = acutBuildList(RTSHORT, 1, 0);
    EXPECT_EQ(xrec->setFromRbChain(*chain), Acad::eInvalidResBuf);
    acutRelRb(chain);
    xrec->close();
}

}  // namespace
