// Element-wise equality of arrays and the copy of a string array.
#include <gtest/gtest.h>

#include "AcGePoint3d.h"
#include "ZubArrayCompare.h"

namespace {

AcGeDoubleArray doubles(std::initializer_list<double> values) {
    AcGeDoubleArray a;
    for (double v : values) a.append(v);
    return a;
}

TEST(ZubArrayCompare, DoublesWithinTheTolerance) {
    struct Case {
        const char* desc;
        AcGeDoubleArray a, b;
        int equal;
    };
    // The second and third rows sit on either side of the limit: 1.000009 is 9e-6 away from 1.0,
    // while 1.00001 - 1.0 comes out slightly above 1e-5 in binary, so it must count as different.
    const Case cases[] = {
        {"both empty", doubles({}), doubles({}), 1},
        {"within 1e-5", doubles({1.0, 2.0}), doubles({1.000009, 2.0}), 1},
        {"just beyond 1e-5", doubles({1.0}), doubles({1.00001}), 0},
        {"different lengths", doubles({1.0}), doubles({1.0, 1.0}), 0},
        {"empty and not", doubles({}), doubles({0.0}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(isEqualDoubleArray(c.a, c.b), c.equal);
        // Swapping the arguments must not change the answer, which would catch a comparison that
        // only walks the first array's length, as with {} against {0.0}.
        EXPECT_EQ(isEqualDoubleArray(c.b, c.a), c.equal);
    }
}

TEST(ZubArrayCompare, OtherElementTypes) {
    AcDbIntArray ints1, ints2;
    ints1.append(1);
    ints2.append(1);
    EXPECT_EQ(isEqualIntArray(ints1, ints2), 1);
    ints2.append(2);
    EXPECT_EQ(isEqualIntArray(ints1, ints2), 0);

    AcGePoint3dArray p1, p2;
    p1.append(AcGePoint3d(1, 2, 3));
    // 3 + 1e-13 is a different double from 3, so the points match only through a tolerance; 3.001
    // below lies outside it.
    p2.append(AcGePoint3d(1, 2, 3 + 1e-13));
    EXPECT_EQ(isEqualPoint3dArray(p1, p2), 1);
    p2[0] = AcGePoint3d(1, 2, 3.001);
    EXPECT_EQ(isEqualPoint3dArray(p1, p2), 0);

    AcDbObjectIdArray none1, none2;
    EXPECT_EQ(isEqualObjectIdArray(none1, none2), 1);
    // A null id still counts as an element, so the lengths are now 1 and 0.
    none1.append(AcDbObjectId::kNull);
    EXPECT_EQ(isEqualObjectIdArray(none1, none2), 0);

    CStringArray s1, s2;
    s1.Add(L"Room");
    s2.Add(L"room");
    EXPECT_EQ(isEqualCStringArray(s1, s2), 0);  // case counts
    s2[0] = L"Room";
    EXPECT_EQ(isEqualCStringArray(s1, s2), 1);
}

TEST(ZubArrayCompare, CopyReplacesTheTarget) {
    CStringArray source, target;
    source.Add(L"A");
    source.Add(L"");
    source.Add(L"C");
    // The target starts with four elements against three in the source, so a copy that merely
    // overwrote would leave the last "old" behind.
    target.Add(L"old");
    target.Add(L"old");
    target.Add(L"old");
    target.Add(L"old");
    EXPECT_EQ(copyCStringArray(source, target), 1);
    EXPECT_EQ(isEqualCStringArray(source, target), 1);
    CStringArray empty;
    EXPECT_EQ(copyCStringArray(empty, target), 1);
    EXPECT_EQ(target.GetSize(), 0);
}

}  // namespace
