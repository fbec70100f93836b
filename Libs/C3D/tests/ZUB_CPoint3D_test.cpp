/*
 * Checks points that double as vectors and carry their own tolerance, together with the reporting
 * helpers of the library. Comparisons between two points use the larger of the two tolerances, and
 * assignment keeps the larger one too, so a coarse value spreads through a calculation. Other
 * tests pin the cut-offs of division, cross product and length, where tiny or huge values are
 * replaced by fixed ones. There is no fixture here: tests that read reports or message boxes first
 * call c3dtest::reset themselves.
 */
#include "ZUB_CPoint3D.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "C3DTestRecords.h"

namespace {

// Equal and unequal are listed separately because == and != are not opposites: both can give 0 for
// the same pair.
struct CompareCase {
    const char* desc;
    ZUB_CPoint3D a;
    ZUB_CPoint3D b;
    int equal;
    int unequal;
};

// Equal means a difference below the tolerance and unequal one above it, so a difference of
// exactly the tolerance is neither. With tolerances 0.01 and 1e-12 the larger counts, and 0.005 is
// equal from either side.
const CompareCase kCompareCases[] = {
    {"same point", {1, 2, 3, 1e-12}, {1, 2, 3, 1e-12}, 1, 0},
    {"difference of exactly the tolerance: neither equal nor unequal", {0, 0, 0, 1e-12}, {1e-12, 0, 0, 1e-12}, 0, 0},
    {"exact tolerance 0.5 in z", {0, 0, 0, 0.5}, {0, 0, 0.5, 0.5}, 0, 0},
    {"coarse left tolerance wins", {0, 0, 0, 0.01}, {0.005, 0, 0, 1e-12}, 1, 0},
    {"coarse right tolerance wins", {0.005, 0, 0, 1e-12}, {0, 0, 0, 0.01}, 1, 0},
    {"beyond the tolerance in y only", {0, 0, 0, 1e-12}, {0, 1e-6, 0, 1e-12}, 0, 1},
    {"beyond the tolerance in all", {1, 1, 1, 0.1}, {2, 2, 2, 0.1}, 0, 1},
};

TEST(ZUB_CPoint3D_Compare, TolerancesFollowTheLargerOne) {
    for (const auto& c : kCompareCases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, c.unequal);
        EXPECT_EQ(c.b == c.a, c.equal);  // symmetric
        EXPECT_EQ(c.b != c.a, c.unequal);
    }
}

TEST(ZUB_CPoint3D_Compare, ArrayFormUsesOwnTolerance) {
    // A plain array has no tolerance to offer, so the point's own decides: 0.005 is equal within
    // 0.01 but not within 1e-12.
    const double ads[3] = {0.005, 0, 0};
    EXPECT_EQ(ZUB_CPoint3D(0, 0, 0, 0.01) == ads, 1);
    EXPECT_EQ(ZUB_CPoint3D(0, 0, 0, 1e-12) == ads, 0);
    EXPECT_EQ(ZUB_CPoint3D(0, 0, 0, 1e-12) != ads, 1);
    const double exact[3] = {0.01, 0, 0};
    EXPECT_EQ(ZUB_CPoint3D(0, 0, 0, 0.01) == exact, 0);
    EXPECT_EQ(ZUB_CPoint3D(0, 0, 0, 0.01) != exact, 0);
}

TEST(ZUB_CPoint3D_Compare, OrderNeedsAllThreeCoordinates) {
    const ZUB_CPoint3D o(0, 0, 0, 1e-12);
    const ZUB_CPoint3D p(1, 1, 0, 1e-12);
    // Less-than asks for a smaller value in x, y and z alike. Here z is equal, so < gives 0 while
    // <= gives 1. Two points can fail both < and >, which makes the operator unfit for std::sort
    // or as the key order of a map.
    EXPECT_EQ(o < p, 0);  // z equal
    EXPECT_EQ(o <= p, 1);
    EXPECT_EQ(p > o, 0);
    EXPECT_EQ(p >= o, 1);
    const ZUB_CPoint3D u(0, 1, 0, 1e-12);
    const ZUB_CPoint3D v(1, 0, 0, 1e-12);
    EXPECT_EQ(u < v, 0);  // not an ordering
    EXPECT_EQ(u > v, 0);
    EXPECT_EQ(ZUB_CPoint3D(0, 0, 0, 1e-12) < ZUB_CPoint3D(1, 1, 1, 1e-12), 1);
}

TEST(ZUB_CPoint3D_Zero, IsInclusive) {
    // Unlike ==, a coordinate of exactly the tolerance passes here.
    EXPECT_EQ(ZUB_CPoint3D(1e-12, 0, 0, 1e-12).Zero(), 1);
    EXPECT_EQ(ZUB_CPoint3D(0, -1e-12, 1e-12, 1e-12).Zero(), 1);
    EXPECT_EQ(ZUB_CPoint3D(0, 0, 2e-12, 1e-12).Zero(), 0);
}

TEST(ZUB_CPoint3D_Tolerance, NeverShrinksThroughAssignment) {
    ZUB_CPoint3D fine(1, 2, 3, 1e-12);
    const ZUB_CPoint3D coarse(4, 5, 6, 0.5);
    // Assignment copies the coordinates but keeps the larger tolerance: 1e-12 grows to 0.5 here
    // and stays 0.5 when a fine point is assigned afterwards.
    fine = coarse;
    EXPECT_EQ(fine.GetEps(), 0.5);
    EXPECT_EQ(fine.GetX(), 4);
    ZUB_CPoint3D back(0, 0, 0, 1e-12);
    fine = back;
    EXPECT_EQ(fine.GetEps(), 0.5);

    const double ads[3] = {7, 8, 9};
    fine = ads;  // coordinates only
    EXPECT_EQ(fine.GetEps(), 0.5);
    EXPECT_EQ((back + coarse).GetEps(), 0.5);
    EXPECT_EQ((back - ads).GetEps(), 1e-12);
    EXPECT_EQ((coarse * coarse).GetEps(), ZUB_CPoint3D().GetEps());  // cross product: default

    ZUB_CPoint3D a(1, 0, 0, 1e-12);
    ZUB_CPoint3D b(2, 0, 0, 0.25);
    // The coordinates change places but the tolerances do not: both points end with at least the
    // coarser 0.25.
    Swap(a, b);
    EXPECT_EQ(a.GetX(), 2);
    EXPECT_EQ(b.GetX(), 1);
    EXPECT_GE(a.GetEps(), 0.25);
    EXPECT_GE(b.GetEps(), 0.25);
}

TEST(ZUB_CPoint3D_Index, BadIndexSharesTheSpareCoordinate) {
    ZUB_CPoint3D p(1, 2, 3, 1e-12);
    const ZUB_CPoint3D& cp = p;
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[2], 3);
    EXPECT_EQ(p[3], 1e12);
    p[1] = 5;
    EXPECT_EQ(p.GetY(), 5);

    // Indexes outside 0 to 2 refer to one coordinate shared by all points, so a write through p[5]
    // is seen by q[-1].
    double& spare = p[5];
    const double before = spare;
    spare = 7;
    ZUB_CPoint3D q;
    EXPECT_EQ(q[-1], 7);  // every point reads what was written
    EXPECT_EQ(cp[3], 1e12);  // the read-only form stays 1e12
    // Put back, because the shared value outlives this test and others in the same process would
    // read 7.
    spare = before;
}

TEST(ZUB_CPoint3D_Division, TinyDivisorLeavesThePoint) {
    const ZUB_CPoint3D p(2, 4, 6, 1e-12);
    // A divisor of 1e-13 is too small and the point comes back unchanged, with no error result;
    // callers that need a real quotient must check the divisor themselves.
    const ZUB_CPoint3D same = p / 1e-13;
    EXPECT_EQ(same.GetX(), 2);
    EXPECT_EQ(same.GetZ(), 6);
    const ZUB_CPoint3D half = p / 2;
    EXPECT_EQ(half.GetX(), 1);
    EXPECT_EQ(half.GetY(), 2);
    EXPECT_EQ(half.GetZ(), 3);
    EXPECT_EQ((p / 1e-12).GetX(), 2);  // exactly the bound does not divide
}

struct DivideCase {
    const char* desc;
    double a, b, result;
};

// The quotient stays finite even for a zero divisor. The sign is lost there, as -1 by 0 gives the
// positive maximum, and a dividend of 1e-306 counts as zero although a double can hold it.
const DivideCase kDivideCases[] = {
    {"zero by zero", 0, 0, 0},
    {"negative by zero is the largest positive double", -1, 0, std::numeric_limits<double>::max()},
    {"tiny dividend", 1e-306, 1, 0},
    {"plain", 6, -3, -2},
};

TEST(ZUB_CPoint3D_SafeDivide, GuardsBothOperands) {
    for (const auto& c : kDivideCases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(SafeDivide(c.a, c.b), c.result);
    }
}

TEST(ZUB_CPoint3D_Cross, ClampsHugeAndTinyComponents) {
    const ZUB_CPoint3D x(1e7, 0, 0, 1e-12);
    const ZUB_CPoint3D y(0, 1e7, 0, 1e-12);
    // The true component is 1e7 * 1e7 = 1e14, which is cut to 1e12. The reversed product would be
    // -1e14 and gives the same value, so the sense of such a vector is lost.
    EXPECT_EQ((x * y).GetZ(), 1e12);
    EXPECT_EQ((y * x).GetZ(), 1e12);  // positive whatever the sign
    const ZUB_CPoint3D z = ZUB_CPoint3D(1, 0, 0, 1e-12) * ZUB_CPoint3D(0, 1, 0, 1e-12);
    EXPECT_EQ(z.GetZ(), 1);
    EXPECT_EQ(z.GetX(), 0);
    ZUB_CPoint3D self(1, 2, 3, 1e-12);
    self *= self;  // this as the other operand
    EXPECT_TRUE(self.Zero());
    ZUB_CPoint3D r(0, 0, 0, 0.5);
    // 1e-7 * 1e-6 = 1e-13 is set to zero. This form writes into r and leaves r's tolerance of 0.5
    // alone, while operator* returns a point with the default one.
    CrossProduct(r, ZUB_CPoint3D(1e-7, 0, 0, 1e-12), ZUB_CPoint3D(0, 1e-6, 0, 1e-12));
    EXPECT_EQ(r.GetZ(), 0);  // below 1e-12
    EXPECT_EQ(r.GetEps(), 0.5);
}

TEST(ZUB_CPoint3D_Length, SmallSquaredLengthIsZero) {
    // The cut-off works on the squared length: 1e-7 squared is 1e-14 and 5e-7 squared is 2.5e-13,
    // and both count as zero. Code that divides by a length must expect 0 for a vector that is not
    // exactly zero.
    EXPECT_EQ(ZUB_CPoint3D(1e-7, 0, 0, 1e-12).Length(), 0);
    EXPECT_EQ(Distance(ZUB_CPoint3D(), ZUB_CPoint3D(5e-7, 0, 0, 1e-12)), 0);
    EXPECT_DOUBLE_EQ(Distance(ZUB_CPoint3D(), ZUB_CPoint3D(3, 4, 0, 1e-12)), 5);
    // Points that compare equal have distance 0, even though these two lie 0.5 apart.
    EXPECT_EQ(Distance(ZUB_CPoint3D(0, 0, 0, 1), ZUB_CPoint3D(0.5, 0, 0, 1e-12)), 0);  // equal within 1
}

TEST(ZUB_CPoint3D_Vectors, NormaliseAndScale) {
    ZUB_CPoint3D v(3, 0, 4, 1e-12);
    // Normalize changes v itself as well as returning the result, so v is (0.6, 0, 0.8) from here
    // on.
    const ZUB_CPoint3D unit = v.Normalize();
    EXPECT_DOUBLE_EQ(unit.GetX(), 0.6);
    EXPECT_DOUBLE_EQ(v.GetZ(), 0.8);
    // The length replaces the old one, and a negative length turns the vector round: -10 gives
    // (-6, 0, -8).
    v.VectorLengthDirection(-10);
    EXPECT_DOUBLE_EQ(v.GetX(), -6);
    EXPECT_DOUBLE_EQ(v.GetZ(), -8);
    // Moves by 2 at angle 0 in the xy plane and keeps z.
    const ZUB_CPoint3D moved = ZUB_CPoint3D(1, 1, 5, 1e-12).Polar(0, 2);
    EXPECT_DOUBLE_EQ(moved.GetX(), 3);
    EXPECT_DOUBLE_EQ(moved.GetY(), 1);
    EXPECT_DOUBLE_EQ(moved.GetZ(), 5);
    ZUB_CPoint3D n(1, 2, 3, 1e-12);
    // Increment adds 1 to all three coordinates, and the postfix form returns the old point. After
    // both increments z has gone from 3 to 5.
    const ZUB_CPoint3D before = n++;
    EXPECT_EQ(before.GetX(), 1);
    EXPECT_EQ(n.GetX(), 2);
    EXPECT_EQ((++n).GetZ(), 5);
    // Negating a zero coordinate must give -0.0, which == cannot tell from 0, hence signbit.
    EXPECT_TRUE(std::signbit((-ZUB_CPoint3D()).GetX()));
}

struct ParallelCase {
    const char* desc;
    ZUB_CPoint3D a, b;
    int parallel;
};

// A zero vector counts as parallel to everything, so a result of 1 does not prove that both
// vectors have a direction. The skewed pair has a cross product of 1e-3, far above the tolerance.
const ParallelCase kParallelCases[] = {
    {"antiparallel", {1, 0, 0, 1e-12}, {-3, 0, 0, 1e-12}, 1},
    {"same direction, other length", {1, 1, 0, 1e-12}, {5, 5, 0, 1e-12}, 1},
    {"zero first", {0, 0, 0, 1e-12}, {1, 2, 3, 1e-12}, 1},
    {"zero second", {1, 2, 3, 1e-12}, {0, 0, 0, 1e-12}, 1},
    {"perpendicular", {1, 0, 0, 1e-12}, {0, 1, 0, 1e-12}, 0},
    {"slightly skewed", {1, 0, 0, 1e-12}, {1, 1e-3, 0, 1e-12}, 0},
};

TEST(ZUB_CPoint3D_Parallel, MatchesTable) {
    for (const auto& c : kParallelCases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(IsParallelVector(c.a, c.b), c.parallel);
        EXPECT_EQ(IsParallelVector(c.b, c.a), c.parallel);
    }
}

struct DirectionCase {
    const char* desc;
    double angle;
    ZUB_CPoint3D expected;
};

TEST(ZUB_CPoint3D_DirectionPointAngle, SlopesOnTheSideOfTheThirdPoint) {
    const ZUB_CPoint3D p0(0, 0, 0, 1e-12), p1(1, 0, 0, 1e-12), p2(0, 1, 0, 1e-12);
    // The edge runs along x and p2 lies towards +y. The result is one unit sideways and the
    // tangent of the angle upwards: 0.5 gives (0, 1, 0.546). For 0 and -0.5 the sideways step goes
    // to -y, so height does not turn negative. At a right angle, where the tangent has no usable
    // value, it is one unit straight up.
    const DirectionCase cases[] = {
        {"rising towards p2", 0.5, {0, 1, std::tan(0.5), 1e-12}},
        {"flat flips away from p2", 0, {0, -1, 0, 1e-12}},
        {"right angle is straight up", M_PI / 2, {0, 0, 1, 1e-12}},
        {"negative angle rises on the far side", -0.5, {0, -1, std::tan(0.5), 1e-12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CPoint3D r;
        EXPECT_EQ(DirectionPointAngle(p0, p1, p2, c.angle, r), 1);
        EXPECT_NEAR(r.GetX(), c.expected.GetX(), 1e-12);
        EXPECT_NEAR(r.GetY(), c.expected.GetY(), 1e-12);
        EXPECT_NEAR(r.GetZ(), c.expected.GetZ(), 1e-12);
    }
    // The result is a point and not a bare direction: moving all three inputs by (10, 0, 2) moves
    // it as well, to x = 10 and z = 2.546.
    ZUB_CPoint3D shifted;
    DirectionPointAngle(p0 + ZUB_CPoint3D(10, 0, 2, 1e-12), p1 + ZUB_CPoint3D(10, 0, 2, 1e-12),
                        p2 + ZUB_CPoint3D(10, 0, 2, 1e-12), 0.5, shifted);
    EXPECT_NEAR(shifted.GetX(), 10, 1e-12);
    EXPECT_NEAR(shifted.GetZ(), 2 + std::tan(0.5), 1e-12);
}

TEST(ZUB_CPoint3D_Arrays, AllocateAndDelete) {
    c3dtest::reset();
    ZUB_CPoint3D* points = nullptr;
    ASSERT_EQ(AllocArrayOfPoint3D(&points, 4), 1);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points[3].GetEps(), 1e-12);
    DeleteArrayOfPoint3D(&points);
    EXPECT_EQ(points, nullptr);
    DeleteArrayOfPoint3D(&points);  // null stays null

    // A negative count returns 0, leaves the pointer null and files one report under the name
    // CPOINT3D.
    EXPECT_EQ(AllocArrayOfPoint3D(&points, -1), 0);
    EXPECT_EQ(points, nullptr);
    ASSERT_EQ(c3dtest::reports().size(), 1u);
    EXPECT_EQ(c3dtest::reports()[0].sourceFile, L"CPOINT3D");
}

TEST(C3D_Reporting, AssertReportsOnlyAFalseCondition) {
    c3dtest::reset();
    // The condition comes first, and a true one leaves no trace. A false one records the given
    // source name and line number unchanged.
    C3D_Assert(1, L"CPLANE", 10);
    EXPECT_TRUE(c3dtest::reports().empty());
    C3D_Assert(0, L"CPLANE", 12);
    ASSERT_EQ(c3dtest::reports().size(), 1u);
    EXPECT_EQ(c3dtest::reports()[0].sourceFile, L"CPLANE");
    EXPECT_EQ(c3dtest::reports()[0].line, 12);
}

TEST(C3D_Reporting, MessageFormatsTheNumberedText) {
    // Reset also loads the numbered texts that C3D_Message looks up. The 2000 characters under
    // 39202 are longer than its buffer, and 1023 of them arrive in the box.
    c3dtest::reset({{39213, L"Entity %d is not a %s."}, {39201, L""}, {39202, std::wstring(2000, L'x')}});
    C3D_Message(39213, 7, L"LINE");
    ASSERT_EQ(c3dtest::boxes().size(), 1u);
    EXPECT_EQ(c3dtest::boxes()[0], L"Entity 7 is not a LINE.");

    C3D_Message(39201);  // an empty text still shows
    EXPECT_EQ(c3dtest::boxes().size(), 2u);
    C3D_Message(39202);  // cut to the buffer
    ASSERT_EQ(c3dtest::boxes().size(), 3u);
    EXPECT_EQ(c3dtest::boxes()[2].size(), 1023u);
    // Message boxes and reports are recorded in separate lists; showing a text, even a cut one,
    // must not count as a report.
    EXPECT_TRUE(c3dtest::reports().empty());

    C3D_Message(39299);  // a number without a text loads as an empty one, which shows too
    EXPECT_EQ(c3dtest::boxes().size(), 4u);
    EXPECT_TRUE(c3dtest::reports().empty());
}

}  // namespace
