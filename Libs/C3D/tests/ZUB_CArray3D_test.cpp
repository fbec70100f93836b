/*
 * Checks a fixed-capacity array of 3D points against hand-worked results: its size limits, the
 * choice of slots, shifting on insert and delete, arithmetic, reversal and copying. The arrays are
 * filled by Filled or by direct calls, then read back slot by slot through Contents, whose result
 * ExpectPoints compares in order. Refused operations show in return values or unchanged contents
 * and, for some of them, in the number of recorded reports. That number adds up within a test, so
 * a later expected count includes the earlier ones.
 */
#include "ZUB_CArray3D.h"

#include <vector>

#include <gtest/gtest.h>

#include "wincrt.h"  // the library's generator behind rand and srand

#include "C3DTestRecords.h"

namespace {

// With a tolerance of 1e-12, two of these points are equal only if their coordinates practically
// match.
ZUB_CPoint3D P(double x, double y, double z) { return ZUB_CPoint3D(x, y, z, 1e-12); }

// Opens the protected queries and the marker to the tests.
class ProbeArray : public ZUB_CArray3D {
public:
    using ZUB_CArray3D::ZUB_CArray3D;
    using ZUB_CArray3D::GetMinMaxCoordinate;
    ZUB_CPoint3D Marker() const { return emptyMarker; }
    int MarkerNumber() const { return markerNumber; }
    void SetFlag(unsigned i, int value) { flags[i] = value; }
};

// An array of the given capacity holding the points in order.
ProbeArray Filled(unsigned capacity, const std::vector<ZUB_CPoint3D>& points) {
    // Written by index and not with AddPoint, which would merge equal points. The list must fit
    // the capacity, since a refused WritePoint goes unnoticed here.
    ProbeArray array(capacity, 1e-12);
    for (unsigned i = 0; i < points.size(); ++i) array.WritePoint(points[i], i);
    return array;
}

std::vector<ZUB_CPoint3D> Contents(ZUB_CArray3D& array) {
    std::vector<ZUB_CPoint3D> out;
    // An empty array skips the loop, so reading it back adds no report of its own, as ReadPoint on
    // it would.
    for (int i = 0; i < array.GetCount(); ++i) {
        ZUB_CPoint3D p;
        array.ReadPoint(p, static_cast<unsigned>(i));
        out.push_back(p);
    }
    return out;
}

void ExpectPoints(ZUB_CArray3D& array, const std::vector<ZUB_CPoint3D>& expected) {
    const auto got = Contents(array);
    // A size mismatch leaves only this helper, before the loop could index past the shorter list;
    // the calling test goes on.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i] == expected[i], 1);
    }
}

class ZUB_CArray3DTest : public ::testing::Test {
protected:
    void SetUp() override { c3dtest::reset(); }
    std::size_t Reports() const { return c3dtest::reports().size(); }
};

TEST_F(ZUB_CArray3DTest, FreshArrayMarkerIsTheFirstDrawAfterSeeding) {
    const ProbeArray array(3, 1e-12);
    EXPECT_EQ(array.MarkerNumber(), 17090);
    // The number 17090 spread over -1000 to 1000 gives this value: -1000 + 17090 / 32767 * 2000 =
    // 43.1227, shared by all three coordinates.
    const double v = 43.12265388958417;
    EXPECT_NEAR(array.Marker().GetX(), v, 1e-12);
    EXPECT_NEAR(array.Marker().GetY(), v, 1e-12);
    EXPECT_NEAR(array.Marker().GetZ(), v, 1e-12);
    std::rand();  // whatever the generator did before, the next array draws the same marker
    EXPECT_EQ(ProbeArray(5, 1e-12).Marker() == array.Marker(), 1);
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.GetArraySize(), 3u);
}

TEST_F(ZUB_CArray3DTest, SizeLimits) {
    ZUB_CArray3D array(4, 1e-12);
    // Sizes from 1 to 1500 are accepted. Both 0 and 1501 add a report and leave the four slots as
    // they were; dropping the storage takes SetArrayNull.
    array.SetArraySize(0);
    EXPECT_EQ(array.GetArraySize(), 4u);
    array.SetArraySize(1501);
    EXPECT_EQ(array.GetArraySize(), 4u);
    EXPECT_EQ(Reports(), 2u);
    array.SetArraySize(1500);
    EXPECT_EQ(array.GetArraySize(), 1500u);
    array.SetArrayNull();
    EXPECT_EQ(array.GetArraySize(), 0u);
    EXPECT_EQ(array.AddPoint(P(1, 2, 3)), -1);  // not allocated: no report
    EXPECT_EQ(Reports(), 2u);
    EXPECT_EQ(c3dtest::reports()[0].sourceFile, L"CARRAY3D");
}

TEST_F(ZUB_CArray3DTest, AddPointReusesEqualPointsAndStopsWhenFull) {
    ZUB_CArray3D array(3, 1e-12);
    EXPECT_EQ(array.AddPoint(P(0, 0, 0)), 0);
    EXPECT_EQ(array.AddPoint(P(1, 0, 0)), 1);
    EXPECT_EQ(array.AddPoint(P(2, 0, 0)), 2);
    // The array is already full, yet 1.001 lies 0.001 from the stored 1 and gets its index. The
    // search for an equal point must therefore come before the refusal for lack of room.
    EXPECT_EQ(array.AddPoint(ZUB_CPoint3D(1.001, 0, 0, 0.01)), 1);  // equal within its tolerance
    EXPECT_EQ(array.AddPoint(P(3, 0, 0)), -1);
    EXPECT_EQ(array.GetCount(), 3);
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(ZUB_CArray3DTest, AddPointFillsTheHighestEmptySlotBelowLast) {
    ZUB_CArray3D array(10, 1e-12);
    // The count is the highest used index plus one, so a single point in slot 5 makes it 6, with
    // slots 0 to 4 still empty. AddPoint then fills these from 4 downwards.
    EXPECT_EQ(array.WritePoint(P(5, 5, 5), 5), 1);
    EXPECT_EQ(array.GetCount(), 6);
    EXPECT_EQ(array.AddPoint(P(1, 0, 0)), 4);
    EXPECT_EQ(array.AddPoint(P(2, 0, 0)), 3);
    EXPECT_EQ(array.WritePoint(P(1, 1, 1), 10), 0);  // beyond the capacity
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(ZUB_CArray3DTest, ReadPointPassesTheToleranceOn) {
    ZUB_CArray3D array(4, 1e-12);
    ZUB_CPoint3D p;
    EXPECT_EQ(array.ReadPoint(p, 0), 0);  // allocated but empty: reported
    EXPECT_EQ(Reports(), 1u);
    array.AddPoint(ZUB_CPoint3D(1, 2, 3, 0.25));
    EXPECT_EQ(array.ReadPoint(p, 1), 0);  // above last: not reported
    EXPECT_EQ(Reports(), 1u);
    int flag = 9;
    EXPECT_EQ(array.ReadPoint(p, 0, &flag), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(p.GetY(), 2);
    EXPECT_EQ(p.GetEps(), 0.25);
}

TEST_F(ZUB_CArray3DTest, InsertAndDelete) {
    const ZUB_CPoint3D a = P(0, 0, 0), b = P(1, 0, 0), c = P(2, 0, 0), p = P(9, 9, 9);
    ProbeArray array = Filled(5, {a, b, c});
    array.SetFlag(1, 7);
    // The new point goes behind the given index: after 0 it takes slot 1, while b and c move to 2
    // and 3.
    ASSERT_EQ(array.InsertPoint(p, 0), 1);
    ExpectPoints(array, {a, p, b, c});
    int flag = -1;
    ZUB_CPoint3D read;
    array.ReadPoint(read, 1, &flag);
    EXPECT_EQ(flag, 0);
    array.ReadPoint(read, 2, &flag);
    EXPECT_EQ(flag, 7);  // flags move with their points

    EXPECT_EQ(array.DeletePoint(1), 3);
    ExpectPoints(array, {a, b, c});
    // An index above the last point deletes nothing and returns the unchanged count, without a
    // report.
    EXPECT_EQ(array.DeletePoint(7), 3);
    EXPECT_EQ(array.DeletePoint(2), 2);
    ExpectPoints(array, {a, b});
    EXPECT_EQ(Reports(), 0u);

    ZUB_CArray3D empty(3, 1e-12);
    EXPECT_EQ(empty.InsertPoint(p, 0), 0);
    ProbeArray full = Filled(3, {a, b, c});
    EXPECT_EQ(full.InsertPoint(p, 0), 0);
    EXPECT_EQ(Reports(), 2u);
    ExpectPoints(full, {a, b, c});
}

TEST_F(ZUB_CArray3DTest, ArithmeticNeedsTwoPoints) {
    ProbeArray one = Filled(3, {P(1, 1, 1)});
    one += P(1, 0, 0);
    EXPECT_EQ(Reports(), 1u);
    ExpectPoints(one, {P(1, 1, 1)});
    // With fewer than two points the result is an unchanged copy, and each operator adds one
    // report to the one from +=.
    const ZUB_CArray3D plus = one + P(1, 0, 0);
    const ZUB_CArray3D minus = one - P(1, 0, 0);
    EXPECT_EQ(Reports(), 3u);
    ExpectPoints(const_cast<ZUB_CArray3D&>(plus), {P(1, 1, 1)});
    ExpectPoints(const_cast<ZUB_CArray3D&>(minus), {P(1, 1, 1)});  // both forms agree

    ProbeArray two = Filled(3, {P(1, 1, 1), P(2, 2, 2)});
    two += P(1, 0, 0);
    ExpectPoints(two, {P(2, 1, 1), P(3, 2, 2)});
    two *= 2;
    ExpectPoints(two, {P(4, 2, 2), P(6, 4, 4)});
    ZUB_CArray3D moved = two - P(4, 2, 2);
    ExpectPoints(moved, {P(0, 0, 0), P(2, 2, 2)});
    ExpectPoints(two, {P(4, 2, 2), P(6, 4, 4)});  // the source stays
    EXPECT_EQ(Reports(), 3u);

    two /= 1e-13;
    EXPECT_EQ(Reports(), 4u);
    two /= 1e-12;  // passes here, the points refuse it themselves
    EXPECT_EQ(Reports(), 4u);
    ExpectPoints(two, {P(4, 2, 2), P(6, 4, 4)});
    two /= 2;
    ExpectPoints(two, {P(2, 1, 1), P(3, 2, 2)});
}

TEST_F(ZUB_CArray3DTest, ReverseKeepsTheFirstPoint) {
    const ZUB_CPoint3D p0 = P(0, 0, 0), p1 = P(1, 0, 0), p2 = P(1, 1, 0), p3 = P(0, 1, 0);
    ProbeArray four = Filled(4, {p0, p1, p2, p3});
    // The first point stays and the others swap around it: slots 1 and 3 change places, slot 2
    // keeps its point.
    EXPECT_EQ(four.ReverseOrder(), 1);
    ExpectPoints(four, {p0, p3, p2, p1});
    ProbeArray one = Filled(2, {p2});
    EXPECT_EQ(one.ReverseOrder(), 1);
    ExpectPoints(one, {p2});
    EXPECT_EQ(Reports(), 0u);
    ZUB_CArray3D empty(2, 1e-12);
    EXPECT_EQ(empty.ReverseOrder(), 0);
    EXPECT_EQ(Reports(), 1u);
}

TEST_F(ZUB_CArray3DTest, CopiesAndAssignment) {
    ZUB_CArray3D never;
    ZUB_CArray3D copyOfNever(never);
    EXPECT_EQ(copyOfNever.GetArraySize(), 0u);
    ProbeArray target = Filled(4, {P(1, 0, 0)});
    // The cast selects the base assignment, which ProbeArray's own implicit one hides. A source
    // that was never allocated leaves the target's point in place.
    static_cast<ZUB_CArray3D&>(target) = never;
    ExpectPoints(target, {P(1, 0, 0)});

    ProbeArray source = Filled(6, {P(1, 2, 3), P(4, 5, 6), P(7, 8, 9)});
    ZUB_CArray3D copy(source);
    EXPECT_EQ(copy.GetArraySize(), 6u);
    ExpectPoints(copy, {P(1, 2, 3), P(4, 5, 6), P(7, 8, 9)});
    ZUB_CArray3D big(10, 1e-12);
    big = source;
    EXPECT_EQ(big.GetArraySize(), 10u);  // large enough: keeps its storage
    ExpectPoints(big, {P(1, 2, 3), P(4, 5, 6), P(7, 8, 9)});
    // Two slots cannot hold three points, so the target takes over the source's capacity of 6, not
    // just the 3 it needs.
    ZUB_CArray3D small(2, 1e-12);
    small = source;
    EXPECT_EQ(small.GetArraySize(), 6u);
    ExpectPoints(small, {P(1, 2, 3), P(4, 5, 6), P(7, 8, 9)});
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(ZUB_CArray3DTest, MinMaxCoordinate) {
    const ProbeArray array = Filled(5, {P(3, 0, 0), P(-1, 0, 0), P(2, 0, 0)});
    // The second argument picks the extreme: 0 the greatest value, 1 the least.
    EXPECT_EQ(array.GetMinMaxCoordinate(ZUB_CArray3D::X_COORD, 0), 3);
    EXPECT_EQ(array.GetMinMaxCoordinate(ZUB_CArray3D::X_COORD, 1), -1);
    const ProbeArray empty(2, 1e-12);
    EXPECT_EQ(empty.GetMinMaxCoordinate(ZUB_CArray3D::Y_COORD, 0), 0);
    EXPECT_EQ(Reports(), 1u);
}

}  // namespace
