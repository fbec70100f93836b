// Extended data per registered application.
#include "fixtures.h"

namespace {

// Checks how extended data is stored on an object, separately for each registered application.
// SetUp registers PLAVEX-ARCH, since data for an unknown application is refused, and leaves one
// entity open for write in obj for the test to use. The tests build a resbuf list, pass it to
// setXData and read it back with xData. Both the list passed in and the list returned belong to
// the test, which releases them. TearDown closes obj before the base class takes the drawing down.
class XDataTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        AcDbRegAppTable* apps = nullptr;
        ASSERT_EQ(db->getRegAppTable(apps, AcDb::kForWrite), Acad::eOk);
        auto* rec = new AcDbRegAppTableRecord;
        rec->setName(L"PLAVEX-ARCH");
        ASSERT_EQ(apps->add(rec), Acad::eOk);
        rec->close();
        apps->close();
        id = addEntity();
        ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
    }
    void TearDown() override {
        // obj is still null when SetUp stopped before opening the entity.
        if (obj != nullptr) obj->close();
        DbTest::TearDown();
    }

    AcDbObjectId id;
    AcDbObject* obj = nullptr;
};

TEST_F(XDataTest, UnregisteredApplicationIsRefused) {
    resbuf* xd = acutBuildList(1001, L"NOT_REGISTERED", 1000, L"x", 0);
    EXPECT_EQ(obj->setXData(xd), Acad::eRegappIdNotFound);
    acutRelRb(xd);
    // A null name asks for the data of all applications.
    EXPECT_EQ(obj->xData(nullptr), nullptr) << "nothing was stored";
    EXPECT_FALSE(obj->isModifiedXData());
}

TEST_F(XDataTest, ItemsComeBackInTheirOrder) {
    const ads_point p = {1, 2, 3};
    resbuf* xd = acutBuildList(1001, L"PLAVEX-ARCH", 1002, L"{", 1000, L"LL", 1005, L"2A", 1070, 7,
                               1010, p, 1040, 2.5, 1071, 123456, 1002, L"}", 0);
    ASSERT_EQ(obj->setXData(xd), Acad::eOk);
    acutRelRb(xd);
    EXPECT_TRUE(obj->isModifiedXData());
    // The application is found in any case, while the name in the returned list keeps its
    // registered spelling.
    resbuf* got = obj->xData(L"plavex-arch");
    ASSERT_NE(got, nullptr);
    std::vector<int> codes;
    for (resbuf* rb = got; rb != nullptr; rb = rb->rbnext) codes.push_back(rb->restype);
    const std::vector<int> expected = {1001, 1002, 1000, 1005, 1070, 1010, 1040, 1071, 1002};
    EXPECT_EQ(codes, expected);
    EXPECT_STREQ(got->resval.rstring, L"PLAVEX-ARCH");
    EXPECT_STREQ(got->rbnext->rbnext->rbnext->resval.rstring, L"2A");
    EXPECT_EQ(got->rbnext->rbnext->rbnext->rbnext->resval.rint, 7);
    acutRelRb(got);
}

TEST_F(XDataTest, WritingReplacesOnlyTheNamedApplication) {
    // One list can carry several applications; each 1001 starts the data of the next.
    resbuf* first = acutBuildList(1001, L"ACAD", 1000, L"keep", 1001, L"PLAVEX-ARCH", 1070, 1, 0);
    ASSERT_EQ(obj->setXData(first), Acad::eOk);
    acutRelRb(first);
    resbuf* second = acutBuildList(1001, L"PLAVEX-ARCH", 1070, 8, 0);
    ASSERT_EQ(obj->setXData(second), Acad::eOk);
    acutRelRb(second);

    resbuf* acad = obj->xData(L"ACAD");
    ASSERT_NE(acad, nullptr);
    EXPECT_STREQ(acad->rbnext->resval.rstring, L"keep");
    acutRelRb(acad);
    resbuf* arch = obj->xData(L"PLAVEX-ARCH");
    ASSERT_NE(arch, nullptr);
    EXPECT_EQ(arch->rbnext->resval.rint, 8);
    // The item 8 has taken the place of the earlier 1 and was not appended to it.
    EXPECT_EQ(arch->rbnext->rbnext, nullptr);
    acutRelRb(arch);

    resbuf* erase = acutBuildList(1001, L"PLAVEX-ARCH", 0);
    ASSERT_EQ(obj->setXData(erase), Acad::eOk) << "an application without items is removed";
    acutRelRb(erase);
    EXPECT_EQ(obj->xData(L"PLAVEX-ARCH"), nullptr);
}

TEST_F(XDataTest, NeedsWriteAccessAndXDataGroups) {
    obj->downgradeOpen();
    resbuf* xd = acutBuildList(1001, L"ACAD", 1000, L"x", 0);
    EXPECT_EQ(obj->setXData(xd), Acad::eNotOpenForWrite);
    acutRelRb(xd);
    // Write access has to be back before the next check, or the list would be refused for the mode
    // and not for its contents.
    obj->upgradeOpen();
    // 40 is a valid group code for a real number, but not one of extended data, where 1040 does
    // that job.
    resbuf* bad = acutBuildList(1001, L"ACAD", 40, 1.0, 0);
    EXPECT_EQ(obj->setXData(bad), Acad::eInvalidResBuf);
    acutRelRb(bad);
}

}  // namespace
