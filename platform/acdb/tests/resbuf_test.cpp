// Result-buffer chains and the group-code table.
#include "fixtures.h"

namespace {

// Checks how a group code decides the type of a value, and how result-buffer chains are built,
// copied and released. The first test asks the code table directly; the others use acutBuildList
// and acutNewRb, where the code stored in restype tells which member of resval to read. A chain
// belongs to the caller and goes back through acutRelRb.
TEST(DxfCodes, GroupCodesSelectTheValue) {
    using AcDbDxf::ValueType;
    struct Case { int code; ValueType type; };
    // kNone is for known codes without a value, such as RTLB; kUnknown is for a code the table
    // lacks, such as 85.
    const Case cases[] = {
        {0, ValueType::kText}, {5, ValueType::kHandle}, {8, ValueType::kText}, {10, ValueType::kPoint3d},
        {38, ValueType::kReal}, {39, ValueType::kReal}, {40, ValueType::kReal}, {62, ValueType::kInt16},
        {90, ValueType::kInt32}, {100, ValueType::kText}, {105, ValueType::kHandle},
        {140, ValueType::kReal}, {160, ValueType::kInt64}, {170, ValueType::kInt16},
        {210, ValueType::kPoint3d}, {290, ValueType::kBool}, {300, ValueType::kText},
        {310, ValueType::kBinary}, {330, ValueType::kObjectId}, {360, ValueType::kObjectId},
        {370, ValueType::kInt16}, {390, ValueType::kObjectId}, {420, ValueType::kInt32},
        {999, ValueType::kText}, {1000, ValueType::kText}, {1004, ValueType::kBinary},
        {1005, ValueType::kHandle}, {1010, ValueType::kPoint3d}, {1040, ValueType::kReal},
        {1070, ValueType::kInt16}, {1071, ValueType::kInt32}, {-1, ValueType::kObjectId},
        {-3, ValueType::kNone}, {RTSHORT, ValueType::kInt16}, {RTSTR, ValueType::kText},
        {RT3DPOINT, ValueType::kPoint3d}, {RTLB, ValueType::kNone}, {85, ValueType::kUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(AcDbDxf::valueTypeOf(c.code), c.type);
    }
}

TEST(Resbuf, BuildListTakesEachValueByItsType) {
    const ads_point p = {1, 2, 3};
    ads_name ename = {0, 0};
    // Each code decides how the next argument is read, so the C++ types must match: 1.5 for
    // RTREAL, a 64-bit value for 160. RTLB and RTLE take none, and the final 0 ends the list
    // without a node.
    resbuf* rb = acutBuildList(RTSTR, L"text", RTSHORT, 7, RTREAL, 1.5, RT3DPOINT, p, RTLONG, 123456,
                               RTENAME, ename, RTLB, RTLE, 160, static_cast<Adesk::Int64>(1) << 40, 0);
    ASSERT_NE(rb, nullptr);
    std::vector<int> types;
    for (resbuf* r = rb; r != nullptr; r = r->rbnext) types.push_back(r->restype);
    const std::vector<int> expected = {RTSTR, RTSHORT, RTREAL, RT3DPOINT, RTLONG, RTENAME, RTLB, RTLE, 160};
    EXPECT_EQ(types, expected);
    EXPECT_STREQ(rb->resval.rstring, L"text");
    EXPECT_EQ(rb->rbnext->resval.rint, 7);
    EXPECT_EQ(rb->rbnext->rbnext->resval.rreal, 1.5);
    EXPECT_EQ(rb->rbnext->rbnext->rbnext->resval.rpoint[2], 3);
    EXPECT_EQ(rb->rbnext->rbnext->rbnext->rbnext->resval.rlong, 123456);

    resbuf* copy = acutCopyRbChain(rb);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->resval.rstring, rb->resval.rstring) << "texts are copied";
    EXPECT_STREQ(copy->resval.rstring, L"text");
    // The original goes first; the copy has its own text and is released separately.
    EXPECT_EQ(acutRelRb(rb), RTNORM);
    EXPECT_EQ(acutRelRb(copy), RTNORM);
    EXPECT_EQ(acutRelRb(nullptr), RTNORM);
}

TEST(Resbuf, UnknownTypeGivesNoChain) {
    // With an unknown code the type of the next argument cannot be told, so the whole list is
    // given up.
    EXPECT_EQ(acutBuildList(85, 1, 0), nullptr);
}

TEST(Resbuf, NewRbIsZeroed) {
    resbuf* rb = acutNewRb(RTSTR);
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->restype, RTSTR);
    EXPECT_EQ(rb->rbnext, nullptr);
    EXPECT_EQ(rb->resval.rstring, nullptr);
    acutRelRb(rb);
}

}  // namespace
