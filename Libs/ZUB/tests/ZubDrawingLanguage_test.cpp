// Drawing languages kept in a drawing's product dictionary, and deletion lists of the legacy
// entity-data model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbXrecord.h"
#include "ZubAdsHandle.h"
#include "ZubDrawingLanguage.h"
#include "ZubPlvxDict.h"
#include "ZubReportRecorder.h"
#include "aced/documents.h"

namespace {

// Checks the language settings stored in a drawing and the result-buffer lists that record
// entities to be deleted. The fixture opens a new drawing for each test; the tests create the
// product dictionary or store a record in it, call the language functions and read the record back
// as plain integers. The dictionary has to exist first, because reading settings does not create
// it. Deletion lists are built by a start, append and finish call that share a pointer to the last
// node. RbPtr releases such chains through acutRelRb on every way out of a test.
struct RbDeleter {
    void operator()(resbuf* rb) const { acutRelRb(rb); }
};
using RbPtr = std::unique_ptr<resbuf, RbDeleter>;

class DrawingLanguageTest : public ::testing::Test {
protected:
    // Closing all documents first removes drawings left over from another test. The new document
    // then supplies the database the tests work on.
    void SetUp() override {
        zubtest::recordedReportCount() = 0;
        aced::documents::closeAll(false);
        ASSERT_EQ(aced::documents::newDrawing(doc_), Acad::eOk);
        db_ = doc_->database();
    }
    void TearDown() override { aced::documents::closeAll(false); }

    // Makes the product dictionary the settings live in.
    void makeDictionary() {
        // Opening for write creates the dictionary if it is missing, while opening for read
        // returns null in that case. It comes back open and must be closed, or the next access to
        // it would fail.
        AcDbDictionary* dict = getPlvxDict(L"ARCH_LONG_TEXT", AcDb::kForWrite, db_);
        ASSERT_NE(dict, nullptr);
        dict->close();
    }

    // The group-60 values of "Language_Settings"; empty when there is no such record.
    std::vector<int> storedSettings() {
        std::vector<int> values;
        AcDbDictionary* dict = getPlvxDict(L"ARCH_LONG_TEXT", AcDb::kForRead, db_);
        if (dict == nullptr) return values;
        AcDbObjectId id;
        // The status is kept so that the dictionary can be closed before either return.
        const Acad::ErrorStatus es = dict->getAt(L"Language_Settings", id);
        dict->close();
        if (es != Acad::eOk) return values;
        AcDbXrecord* record = nullptr;
        if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) return values;
        resbuf* raw = nullptr;
        record->rbChain(&raw);
        record->close();
        // rbChain hands over a newly built chain that the caller has to release; the RbPtr does
        // that at the return below.
        RbPtr chain(raw);
        for (const resbuf* rb = chain.get(); rb; rb = rb->rbnext) {
            EXPECT_EQ(rb->restype, 60);
            values.push_back(rb->resval.rint);
        }
        return values;
    }

    // Writes the given numbers as the settings record, replacing an existing one. The list must
    // not be empty, since the first node is dereferenced.
    void storeSettings(const std::vector<int>& values) {
        makeDictionary();
        RbPtr head;
        resbuf* tail = nullptr;
        for (int v : values) {
            resbuf* rb = acutNewRb(60);
            rb->resval.rint = static_cast<short>(v);
            if (tail) tail->rbnext = rb;
            else head.reset(rb);
            tail = rb;
        }
        auto* record = new AcDbXrecord();
        ASSERT_EQ(record->setFromRbChain(*head), Acad::eOk);
        AcDbDictionary* dict = getPlvxDict(L"ARCH_LONG_TEXT", AcDb::kForWrite, db_);
        ASSERT_NE(dict, nullptr);
        AcDbObjectId id;
        ASSERT_EQ(dict->setAt(L"Language_Settings", record, id), Acad::eOk);
        // After setAt the record belongs to the database, so it is closed and not deleted. The
        // chain was copied into it and is still released by head.
        record->close();
        dict->close();
    }

    void appendLine(double y, ads_name& name) {
        AcDbBlockTableRecord* btr = nullptr;
        ASSERT_EQ(acdbOpenObject(btr, db_->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* line = new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(1, y, 0));
        AcDbObjectId id;
        ASSERT_EQ(btr->appendAcDbEntity(id, line), Acad::eOk);
        btr->close();
        line->close();
        ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
    }

    std::wstring handleOf(const ads_name ent) {
        // A handle has at most 16 hexadecimal digits, so 17 places leave room for the terminator.
        ACHAR handle[17] = {};
        EXPECT_EQ(get_handle(ent, handle), RTNORM);
        return handle;
    }

    // Both pointers are borrowed: closing the documents in TearDown ends their life, so nothing
    // here deletes them.
    AcApDocument* doc_ = nullptr;
    AcDbDatabase* db_ = nullptr;
};

TEST(DrawingLanguageTable, NamesPostfixesAndCount) {
    EXPECT_EQ(getLangCount(), 11);
    CStringArray names;
    names.Add(L"a");
    names.Add(L"b");
    // getLangArray appends and does not clear: two entries plus eleven languages make 13. Language
    // index i therefore stands at i + 2, so names[5] is index 3, the one with the postfix "esp".
    getLangArray(names);
    ASSERT_EQ(names.GetSize(), 13);
    EXPECT_EQ(std::wstring(names[2].GetString()), L"English");
    EXPECT_EQ(std::wstring(names[5].GetString()), L"Spanish");
    EXPECT_EQ(std::wstring(names[12].GetString()), L"Hungarian");

    const std::pair<int, const wchar_t*> cases[] = {
        {0, L"enu"}, {1, L"deu"}, {3, L"esp"}, {10, L"hun"}, {11, L""}, {-1, L""}};
    for (const auto& [index, postfix] : cases) {
        // The old text shows that an index out of range empties the string and does not leave it
        // untouched.
        CString text(L"old");
        getLangPostfix(index, text);
        EXPECT_EQ(std::wstring(text.GetString()), postfix) << index;
    }
}

TEST_F(DrawingLanguageTest, NewDrawingGetsTheHostLanguage) {
    makeDictionary();
    ZubReadLanguageSettings(db_, 0x407);
    // The first number is the default index and the second the current one; both are 1, the index
    // of German. The test with an unknown host language below expects 0 in both places.
    EXPECT_EQ(storedSettings(), (std::vector<int>{1, 1, 1, 1}));
    int def = -1;
    EXPECT_EQ(getCurLangIndex(def, db_), 1);
    EXPECT_EQ(def, 1);
    EXPECT_EQ(std::wstring(getCurLang(db_).GetString()), L"German");
}

TEST_F(DrawingLanguageTest, HostLanguageComesFromTheHost) {
    EXPECT_EQ(ZubHostProductLCID(), 0x409u) << "the stand-in host runs in English";
    acdbHostApplicationServices()->setProductLCID(0x407);
    makeDictionary();
    ZubReadLanguageSettings(db_, ZubHostProductLCID());
    // The host services outlive this test, so the language is put back before the check, and later
    // tests again find an English host.
    acdbHostApplicationServices()->setProductLCID(0x409);
    EXPECT_EQ(storedSettings(), (std::vector<int>{1, 1, 1, 1})) << "a host running in German";
}

TEST_F(DrawingLanguageTest, UnknownHostLanguageGivesEnglishAndTheWorkingDatabaseIsTheDefault) {
    makeDictionary();
    ZubReadLanguageSettings(nullptr, 0x999);
    EXPECT_EQ(storedSettings(), (std::vector<int>{0, 0, 1, 0}));
}

TEST_F(DrawingLanguageTest, WithoutTheDictionaryNothingIsCreated) {
    int def = -1;
    getCurLangIndex(def, db_);
    EXPECT_EQ(getPlvxDict(L"ARCH_LONG_TEXT", AcDb::kForRead, db_), nullptr);
}

TEST_F(DrawingLanguageTest, SetCurLangWritesTheCurrentIndexBack) {
    // Four equal numbers and a fifth that differs show exactly what is rewritten: setCurLang(4)
    // changes the second place, while the default index and the extra fifth value are kept.
    storeSettings({2, 2, 2, 2, 4});
    setCurLang(4, db_);
    EXPECT_EQ(storedSettings(), (std::vector<int>{2, 4, 2, 2, 4}));
    int def = -1;
    EXPECT_EQ(getCurLangIndex(def, db_), 4);
    EXPECT_EQ(def, 2);
    EXPECT_EQ(std::wstring(getCurLang(db_).GetString()), L"Italian");
}

TEST_F(DrawingLanguageTest, OutOfRangeCurrentIndexHasNoName) {
    // The languages have the indices 0 to 10, so 11 is the first one past the end.
    storeSettings({0, 11, 1, 0});
    EXPECT_EQ(std::wstring(getCurLang(db_).GetString()), L"");
}

TEST_F(DrawingLanguageTest, ShortChainKeepsTheFieldsReadSoFar) {
    storeSettings({6, 6, 1, 6});
    int def = -1;
    // The settings read here persist between calls and are what the next read falls back on, so
    // the test stops if they are not 6.
    ASSERT_EQ(getCurLangIndex(def, db_), 6);
    storeSettings({3});  // replaces the record: only the default index is there
    // The record now holds just the 3, so the default becomes 3 while the current index keeps the
    // 6 from the previous read. Clearing the fields before reading would break this.
    EXPECT_EQ(getCurLangIndex(def, db_), 6);
    EXPECT_EQ(def, 3);
}

TEST_F(DrawingLanguageTest, DeletionListOfTwoEntities) {
    ads_name owner, first, second;
    appendLine(0, owner);
    appendLine(1, first);
    appendLine(2, second);
    const std::wstring ownerHandle = handleOf(owner);

    resbuf* head = nullptr;
    resbuf* last = nullptr;
    ASSERT_EQ(loesch_liste_anfang(head, last), RTNORM);
    // Taken over before anything is appended: later nodes hang behind head, so they are released
    // with it.
    RbPtr list(head);
    EXPECT_EQ(loesch_liste_append(last, first, ownerHandle.c_str()), RTNORM);
    EXPECT_EQ(loesch_liste_append(last, second, ownerHandle.c_str()), RTNORM);
    EXPECT_EQ(loesch_liste_abschluss(last), RTNORM);

    const std::vector<std::pair<int, std::wstring>> expected = {
        {1002, L"{"}, {1000, L"LOE"}, {1005, handleOf(first)}, {1005, handleOf(second)},
        {1005, L"0"}, {1002, L"}"}};
    std::vector<std::pair<int, std::wstring>> got;
    // Reading rstring is valid because the codes 1000, 1002 and 1005 all carry text.
    for (const resbuf* rb = head; rb; rb = rb->rbnext) got.emplace_back(rb->restype, rb->resval.rstring);
    EXPECT_EQ(got, expected);
    // After the finish call last points at the closing brace, the true end of the chain, so more
    // nodes could be linked there.
    EXPECT_EQ(last->rbnext, nullptr);
    EXPECT_EQ(last->restype, 1002);

    // Each listed entity refers back to the owner in its extended data.
    AcDbObjectId id;
    ASSERT_EQ(acdbGetObjectId(id, first), Acad::eOk);
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eOk);
    RbPtr xdata(ent->xData(L"PLAVEX-ARCH"));
    ent->close();
    bool refersToOwner = false;
    for (const resbuf* rb = xdata.get(); rb; rb = rb->rbnext)
        if (rb->restype == 1005 && ownerHandle == rb->resval.rstring) refersToOwner = true;
    EXPECT_TRUE(refersToOwner);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

TEST_F(DrawingLanguageTest, FailedBackReferenceLeavesTheListAsItIs) {
    ads_name entity;
    appendLine(0, entity);
    resbuf* head = nullptr;
    resbuf* last = nullptr;
    ASSERT_EQ(loesch_liste_anfang(head, last), RTNORM);
    RbPtr list(head);
    resbuf* const tail = last;
    // No entity has this handle, so the back reference fails and no node may be added. Pointer and
    // chain stay as they were, so the list can still be used.
    EXPECT_EQ(loesch_liste_append(last, entity, L"FFFFF"), RTERROR);
    EXPECT_EQ(last, tail);
    EXPECT_EQ(tail->rbnext, nullptr);

    // This function answers 1 or 0, not RTNORM or RTERROR, so its result must not be compared with
    // those codes. An entity may refer to its own handle, as the next call shows.
    EXPECT_EQ(append_ll_main(entity, L"FFFFF"), 0);
    EXPECT_EQ(append_ll_main(entity, handleOf(entity).c_str()), 1);

    const ads_name none = {0, 0};
    // The buffer starts with a character so that the check can see it being emptied when there is
    // no entity.
    ACHAR buffer[17] = L"x";
    EXPECT_EQ(get_handle(none, buffer), RTERROR);
    EXPECT_EQ(buffer[0], L'\0');
}

}  // namespace
