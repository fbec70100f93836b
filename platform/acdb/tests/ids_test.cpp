// Handles as hex text, ids, entity names and handle lookups.
#include "fixtures.h"

namespace {

// Tests how one object is named by a handle, an AcDbObjectId and an ads_name, and how one form
// leads to another. The handle tests need no database: they turn 64-bit values into hex text and
// back. The DbTest cases take an id from addEntity(), convert it, and look it up again with
// getAcDbObjectId or acdbGetObjectId. The last ones follow the handle seed and erased objects,
// whose ids and handles stay taken.
TEST(AcDbHandle, HexTextBothWays) {
    struct Case { const char* desc; Adesk::UInt64 value; const wchar_t* text; };
    const Case cases[] = {
        {"null handle", 0, L"0"},
        {"one digit", 0xA, L"A"},
        {"upper case, no leading zeros", 0x1F2, L"1F2"},
        {"all 64 bits", 0xFFFFFFFFFFFFFFFFull, L"FFFFFFFFFFFFFFFF"},
        {"high word only", 0x100000000ull, L"100000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Room for the 16 hex digits of a full 64-bit value and the terminating null.
        ACHAR buf[17];
        ASSERT_TRUE(AcDbHandle(c.value).getIntoAsciiBuffer(buf));
        EXPECT_STREQ(buf, c.text);
        EXPECT_EQ(AcDbHandle(c.text).value(), c.value);
    }
}

// Digits count up to the first other character, so L"2Ag" gives 0x2A. The seventeen-digit text is
// 2^64, one more than 64 bits hold.
TEST(AcDbHandle, ParsingIsLenient) {
    struct Case { const char* desc; const wchar_t* text; Adesk::UInt64 value; };
    const Case cases[] = {
        {"lower case", L"1f2", 0x1F2},
        {"stops at the first non-hex character", L"2Ag", 0x2A},
        {"no digits", L"xyz", 0},
        {"empty", L"", 0},
        {"seventeen digits overflow", L"10000000000000000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(AcDbHandle(c.text).value(), c.value);
    }
    EXPECT_TRUE(AcDbHandle(static_cast<const ACHAR*>(nullptr)).isNull());
}

TEST(AcDbHandle, BufferTooSmallGivesEmptyText) {
    // 0x123 needs three digits and a null, four in all. The buffer starts filled, so the zero
    // found later was written by the call.
    ACHAR buf[3] = {L'x', L'x', L'x'};
    EXPECT_FALSE(AcDbHandle(0x123).getIntoAsciiBuffer(buf, 3));
    EXPECT_EQ(buf[0], 0);
}

TEST_F(DbTest, IdHandleAndEntityNameRoundTrip) {
    const AcDbObjectId id = addEntity();
    const AcDbHandle handle = id.handle();
    EXPECT_FALSE(handle.isNull());
    EXPECT_EQ(id.database(), db.get());

    AcDbObjectId back;
    ASSERT_EQ(db->getAcDbObjectId(back, false, handle), Acad::eOk);
    EXPECT_EQ(back, id);

    ACHAR text[17];
    handle.getIntoAsciiBuffer(text);
    ASSERT_EQ(db->getAcDbObjectId(back, false, AcDbHandle(text)), Acad::eOk);
    EXPECT_EQ(back, id);

    ads_name ename;
    ASSERT_EQ(acdbGetAdsName(ename, id), Acad::eOk);
    AcDbObjectId fromName;
    ASSERT_EQ(acdbGetObjectId(fromName, ename), Acad::eOk);
    EXPECT_EQ(fromName, id);
}

TEST_F(DbTest, NullIdIsTheNullName) {
    // Starts non-zero, so the zeros below must come from the call.
    ads_name ename = {5, 5};
    ASSERT_EQ(acdbGetAdsName(ename, AcDbObjectId()), Acad::eOk);
    EXPECT_EQ(ename[0], 0);
    EXPECT_EQ(ename[1], 0);
    // A real id, so that the lookup has something to overwrite with null.
    AcDbObjectId id = addEntity();
    ASSERT_EQ(acdbGetObjectId(id, ename), Acad::eOk);
    EXPECT_TRUE(id.isNull());
}

TEST_F(DbTest, NamesOfNoObjectAreRefused) {
    ads_name ename;
    acdbGetAdsName(ename, addEntity());
    // Each name alters one half and keeps the other, so either half alone is enough for a refusal.
    ads_name unknownHandle = {ename[0] + 1000, ename[1]};
    ads_name unknownDatabase = {ename[0], ename[1] + 1000};
    AcDbObjectId id;
    EXPECT_EQ(acdbGetObjectId(id, unknownHandle), Acad::eInvalidAdsName);
    EXPECT_EQ(acdbGetObjectId(id, unknownDatabase), Acad::eInvalidAdsName);
    EXPECT_TRUE(id.isNull());
}

TEST_F(DbTest, UnknownHandleIsCreatedOnlyWhenAsked) {
    AcDbObjectId id;
    const AcDbHandle unknown(0xABCDE);
    EXPECT_EQ(db->getAcDbObjectId(id, false, unknown), Acad::eUnknownHandle);
    EXPECT_TRUE(id.isNull());
    // With true, the handle gets an id that has no object yet.
    ASSERT_EQ(db->getAcDbObjectId(id, true, unknown), Acad::eOk);
    EXPECT_EQ(id.handle(), unknown);
    EXPECT_FALSE(id.isValid()) << "no object behind it yet";
    EXPECT_GT(db->handseed().value(), unknown.value()) << "the handle is never handed out again";
}

TEST_F(DbTest, IdsOfErasedObjectsStayUsable) {
    const AcDbObjectId id = addEntity();
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
    // Erasing only marks the object, so its id and handle still lead to it.
    obj->erase();
    obj->close();
    EXPECT_TRUE(id.isErased());
    EXPECT_TRUE(id.isValid());
    AcDbObjectId back;
    EXPECT_EQ(db->getAcDbObjectId(back, false, id.handle()), Acad::eOk);
    EXPECT_EQ(back, id);
}

TEST_F(DbTest, HandlesAreNeverReused) {
    const AcDbObjectId a = addEntity();
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, a, AcDb::kForWrite), Acad::eOk);
    obj->erase();
    obj->close();
    const AcDbObjectId b = addEntity();
    EXPECT_GT(b.handle(), a.handle());
    EXPECT_LT(a, b);
}

TEST_F(DbTest, HandseedCannotGoBelowAHandleInUse) {
    const AcDbObjectId id = addEntity();
    // The seed is the next handle given out, so one in use is refused.
    EXPECT_EQ(db->setHandseed(id.handle()), Acad::eInvalidInput);
    EXPECT_EQ(db->setHandseed(AcDbHandle(0x10000)), Acad::eOk);
    EXPECT_EQ(addEntity().handle(), AcDbHandle(0x10000));
}

}  // namespace
