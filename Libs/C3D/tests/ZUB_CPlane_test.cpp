/*
 * Checks planes built from three points, from the raw equation to the intersections computed with
 * it. The equation a, b, c, d keeps the length of the cross product of the point differences,
 * while the normal and distance are a unit form derived from it. An index tells which coefficients
 * vanish, with -1 for a plane that is not set. The tests build planes from literal points, compare
 * with values worked out by hand, and read the recorded reports where a refusal should or should
 * not leave one. The fixture clears those records before each test.
 */
#include "ZUB_CPlane.h"

#include <cmath>

#include <gtest/gtest.h>

#include "ZUB_CStrLine3D.h"

#include "wincrt.h"  // the library's generator behind rand and srand

#include "C3DTestRecords.h"

namespace {

ZUB_CPoint3D P(double x, double y, double z) { return ZUB_CPoint3D(x, y, z, 1e-12); }

// Compares coordinate by coordinate with a tolerance given by the test, since == on points would
// use the tolerances stored in the points themselves.
void ExpectPoint(const ZUB_CPoint3D& got, const ZUB_CPoint3D& expected, double tol = 1e-9) {
    EXPECT_NEAR(got.GetX(), expected.GetX(), tol);
    EXPECT_NEAR(got.GetY(), expected.GetY(), tol);
    EXPECT_NEAR(got.GetZ(), expected.GetZ(), tol);
}

class ZUB_CPlaneTest : public ::testing::Test {
protected:
    void SetUp() override { c3dtest::reset(); }
};

// An unset plane answers each query with a failure value, a null equation or 0, so callers must
// check the result before using what they passed in.
TEST_F(ZUB_CPlaneTest, NewPlaneIsUnset) {
    ZUB_CPlane plane;
    EXPECT_EQ(plane.GetIndex(), -1);
    EXPECT_EQ(plane.GetEquation(), nullptr);
    ZUB_CPoint3D n;
    EXPECT_EQ(plane.GetNormal(n), 0);
    ZUB_SPlane copy{};
    EXPECT_EQ(plane.GetEquationCopy(copy), 0);
    ZUB_CPoint3D a, b;
    EXPECT_EQ(plane.GetTwoPoints(a, b), 0);
}

// a to d are the raw equation: (a, b, c) is (p2 - p1) x (p3 - p1), and d makes p1 satisfy it.
// `normal` and `distance` are the unit form, whose sign is chosen so that the distance is not
// negative.
struct PlaneCase {
    const char* desc;
    ZUB_CPoint3D p1, p2, p3;
    double a, b, c, d;
    short index;
    ZUB_CPoint3D normal;
    double distance;
};

// In the second row the differences (1, 0, 0) and (0, 1, 0) give c = 1, and z = -5 gives d = 5.
// The unit normal is turned to (0, 0, -1), which makes the distance +5 while the raw equation
// keeps its sign. The index is 0 with no zero coefficient, 3 with c zero, and 4, 5 or 6 when only
// c, b or a is left.
const PlaneCase kPlaneCases[] = {
    {"horizontal above the origin", P(0, 0, 5), P(1, 0, 5), P(0, 1, 5), 0, 0, 1, -5, 4, P(0, 0, 1), 5},
    {"horizontal below the origin", P(0, 0, -5), P(1, 0, -5), P(0, 1, -5), 0, 0, 1, 5, 4, P(0, 0, -1), 5},
    {"normal along x", P(2, 0, 0), P(2, 1, 0), P(2, 0, 1), 1, 0, 0, -2, 6, P(1, 0, 0), 2},
    {"normal along y", P(0, 3, 0), P(0, 3, 1), P(1, 3, 0), 0, 1, 0, -3, 5, P(0, 1, 0), 3},
    {"vertical, c vanishes", P(1, 0, 0), P(0, 1, 0), P(1, 0, 1), 1, 1, 0, -1, 3,
     P(M_SQRT1_2, M_SQRT1_2, 0), M_SQRT1_2},
    {"general", P(1, 0, 0), P(0, 1, 0), P(0, 0, 1), 1, 1, 1, -1, 0,
     P(1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)), 1 / std::sqrt(3.0)},
    // Through the origin: the first non-zero component of the unit normal is positive
    // (regression test for the sign of d being undefined there).
    {"through the origin, normal along -z", P(0, 0, 0), P(0, 1, 0), P(1, 0, 0), 0, 0, -1, 0, 4, P(0, 0, 1), 0},
    {"through the origin, general", P(0, 0, 0), P(1, 0, 1), P(0, 1, 1), -1, -1, 1, 0, 0,
     P(1 / std::sqrt(3.0), 1 / std::sqrt(3.0), -1 / std::sqrt(3.0)), 0},
};

TEST_F(ZUB_CPlaneTest, EquationAndNormalForm) {
    for (const auto& c : kPlaneCases) {
        SCOPED_TRACE(c.desc);
        ZUB_CPlane plane(c.p1, c.p2, c.p3);
        const ZUB_SPlane* eq = plane.GetEquation();
        // The lines below dereference the pointer, so the test has to stop here if it is null.
        ASSERT_NE(eq, nullptr);
        EXPECT_NEAR(eq->a, c.a, 1e-12);
        EXPECT_NEAR(eq->b, c.b, 1e-12);
        EXPECT_NEAR(eq->c, c.c, 1e-12);
        EXPECT_NEAR(eq->d, c.d, 1e-12);
        EXPECT_EQ(plane.GetIndex(), c.index);
        ZUB_CPoint3D n;
        ASSERT_EQ(plane.GetNormal(n), 1);
        ExpectPoint(n, c.normal, 1e-12);
        EXPECT_NEAR(plane.GetDistance(), c.distance, 1e-12);
        ZUB_CPoint3D q1 = c.p2, q3 = c.p3;
        EXPECT_EQ(plane.PointLocated(q1), 1);
        EXPECT_EQ(plane.PointLocated(q3), 1);
    }
    EXPECT_TRUE(c3dtest::reports().empty());
}

TEST_F(ZUB_CPlaneTest, ThroughOriginNormalDoesNotDependOnPointOrder) {
    ZUB_CPlane up(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0));
    // Swapping the last two points reverses the cross product from (0, 0, 1) to (0, 0, -1). With
    // distance 0 the distance cannot settle the sign, so the first non-zero component does, and
    // both normals come out as +z.
    ZUB_CPlane down(P(0, 0, 0), P(0, 1, 0), P(1, 0, 0));
    ZUB_CPoint3D n1, n2;
    ASSERT_EQ(up.GetNormal(n1), 1);
    ASSERT_EQ(down.GetNormal(n2), 1);
    EXPECT_EQ(n1 == n2, 1);
    EXPECT_FALSE(std::isnan(n1.GetZ()));
}

TEST_F(ZUB_CPlaneTest, PointsOnALineAreRefused) {
    ZUB_CPlane plane;
    // The differences (1, 1, 1) and (2, 2, 2) have a zero cross product. SetEquation refuses this
    // with its result only, whereas the constructor, which has no result to return, leaves a
    // report.
    EXPECT_EQ(plane.SetEquation(P(0, 0, 0), P(1, 1, 1), P(2, 2, 2), 0), 0);
    EXPECT_EQ(plane.GetIndex(), -1);
    EXPECT_TRUE(c3dtest::reports().empty());
    ZUB_CPlane reported(P(0, 0, 0), P(1, 1, 1), P(2, 2, 2));
    EXPECT_EQ(reported.GetIndex(), -1);
    ASSERT_EQ(c3dtest::reports().size(), 1u);
    EXPECT_EQ(c3dtest::reports()[0].sourceFile, L"CPLANE");
}

TEST_F(ZUB_CPlaneTest, SetPlaneChangesOnlyWhenForced) {
    ZUB_CPlane plane(P(0, 0, 5), P(1, 0, 5), P(0, 1, 5));
    ZUB_CPoint3D n;
    // Asking for the normal before the change matters: a normal form kept from the old equation
    // would show up as (0, 0, 1) at the end.
    plane.GetNormal(n);
    // With a last argument of 0 a plane that is already set stays as it is, and the call still
    // returns 1. The result therefore does not tell whether the equation changed; the index does.
    EXPECT_EQ(plane.SetEquation(P(2, 0, 0), P(2, 1, 0), P(2, 0, 1), 0), 1);
    EXPECT_EQ(plane.GetIndex(), 4);
    EXPECT_EQ(plane.SetEquation(P(2, 0, 0), P(2, 1, 0), P(2, 0, 1), 1), 1);
    EXPECT_EQ(plane.GetIndex(), 6);
    ASSERT_EQ(plane.GetNormal(n), 1);  // the normal form follows the new equation
    ExpectPoint(n, P(1, 0, 0));
}

TEST_F(ZUB_CPlaneTest, PointLocatedUsesTheUnnormalisedEquation) {
    ZUB_CPlane plane(P(0, 0, 0), P(10, 0, 0), P(0, 10, 0));
    // The differences are 10 long each, so c is 10 * 10 = 100 and the residual of a point is 100
    // times its real distance. At height 0.001 that is 0.1, above the point's tolerance 0.01; at
    // 0.00005 it is 0.005 and passes.
    EXPECT_NEAR(plane.GetEquation()->c, 100, 1e-12);
    ZUB_CPoint3D above(0, 0, 0.001, 0.01);
    EXPECT_EQ(plane.PointLocated(above), 0);
    ZUB_CPoint3D closer(0, 0, 0.00005, 0.01);
    EXPECT_EQ(plane.PointLocated(closer), 1);
}

TEST_F(ZUB_CPlaneTest, LineMeetsPlane) {
    const ZUB_CPlane plane(P(0, 0, 5), P(1, 0, 5), P(0, 1, 5));
    ZUB_CPoint3D x;
    // The line is endless in both directions: z = 5 lies beyond both given points.
    EXPECT_EQ(plane.InterPointStraigth(ZUB_CStrLine3D(P(0, 0, -1), P(0, 0, 1)), x), 1);
    ExpectPoint(x, P(0, 0, 5));
    // The direction is (2, 2, 2) and z must fall from 7 to 5, so the step is -1 and (1, 2, 7)
    // becomes (-1, 0, 5).
    EXPECT_EQ(plane.InterPointStraigth(ZUB_CStrLine3D(P(1, 2, 7), P(3, 4, 9)), x), 1);  // plane behind
    ExpectPoint(x, P(-1, 0, 5));
    // A line parallel to the plane gives 0, and so does one whose two points coincide and leave no
    // direction.
    EXPECT_EQ(plane.InterPointStraigth(ZUB_CStrLine3D(P(0, 0, 1), P(1, 0, 1)), x), 0);
    EXPECT_EQ(plane.InterPointStraigth(ZUB_CStrLine3D(P(1, 1, 1), P(1, 1, 1)), x), 0);
}

TEST_F(ZUB_CPlaneTest, Comparisons) {
    const ZUB_CPlane a(P(0, 0, 5), P(1, 0, 5), P(0, 1, 5));
    // Other points of the same plane z = 5, so equality rests on the equation and not on the
    // defining points. Plane c differs in d alone.
    const ZUB_CPlane b(P(3, 3, 5), P(4, 3, 5), P(3, 4, 5));
    const ZUB_CPlane c(P(0, 0, 6), P(1, 0, 6), P(0, 1, 6));
    EXPECT_EQ(a == b, 1);
    EXPECT_EQ(a.IsDifferent(b), 0);
    EXPECT_EQ(a == c, 0);
    EXPECT_EQ(a.IsDifferent(c), 1);
    ZUB_CPlane copy;
    copy = a;
    EXPECT_EQ(copy == a, 1);
    ZUB_CPoint3D n;
    EXPECT_EQ(copy.GetNormal(n), 1);
}

TEST_F(ZUB_CPlaneTest, Parallel) {
    const ZUB_CPlane z0(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0));
    const ZUB_CPlane z5(P(0, 0, 5), P(1, 0, 5), P(0, 1, 5));
    const ZUB_CPlane x0(P(0, 0, 0), P(0, 1, 0), P(0, 0, 1));
    const ZUB_CPlane g1(P(1, 0, 0), P(0, 1, 0), P(0, 0, 1));
    // The raw normals (1, 1, 1) and (4, 4, 4) differ in length, and g3 gives (-4, -4, -4). Neither
    // length nor sense may count. The skew plane has (2, 1, 2) and is not parallel.
    const ZUB_CPlane g2(P(2, 0, 0), P(0, 2, 0), P(0, 0, 2));
    const ZUB_CPlane g3(P(0, 2, 0), P(2, 0, 0), P(0, 0, 2));  // the same plane, normal reversed
    const ZUB_CPlane skew(P(1, 0, 0), P(0, 2, 0), P(0, 0, 1));
    const ZUB_CPlane unset;
    EXPECT_EQ(IsParallel(&z0, &z5), 1);
    EXPECT_EQ(IsParallel(&z0, &x0), 0);
    EXPECT_EQ(IsParallel(&unset, &z0), 0);
    EXPECT_EQ(IsParallel(&g1, &g2), 1);
    EXPECT_EQ(IsParallel(&g1, &g3), 1);
    EXPECT_EQ(IsParallel(&g1, &skew), 0);
}

TEST_F(ZUB_CPlaneTest, PlanesXAndYMeetInTheZAxisEveryTime) {
    const ZUB_CPlane x0(P(0, 0, 0), P(0, 1, 0), P(0, 0, 1));
    const ZUB_CPlane y0(P(0, 0, 0), P(0, 0, 1), P(1, 0, 0));
    ZUB_CStrLine3D first;
    ASSERT_EQ(InterStraigth(&x0, &y0, first), 1);
    for (const ZUB_CPoint3D& p : {first.GetPoint1(), first.GetPoint2()}) {
        EXPECT_NEAR(p.GetX(), 0, 1e-9);
        EXPECT_NEAR(p.GetY(), 0, 1e-9);
    }
    EXPECT_NEAR(Distance(first.GetPoint1(), first.GetPoint2()), 10, 1e-9);

    // Reseeding between the two calls shows that the line's points depend on the planes alone, so
    // that repeated runs give identical results.
    std::srand(99);  // the generator's state before does not matter
    ZUB_CStrLine3D second;
    ASSERT_EQ(InterStraigth(&x0, &y0, second), 1);
    EXPECT_EQ(first.GetPoint1() == second.GetPoint1(), 1);
    EXPECT_EQ(first.GetPoint2() == second.GetPoint2(), 1);

    ZUB_CPoint3D direction;
    ASSERT_EQ(PlaneIntersectionDirection(&x0, &y0, direction), 1);
    // Only the axis is fixed, not the sense, hence the absolute value.
    EXPECT_NEAR(std::fabs(direction.GetZ()), 1, 1e-12);
    EXPECT_EQ(PlaneIntersectionDirection(&x0, &x0, direction), 0);

    const ZUB_CPlane z0(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0));
    const ZUB_CPlane z5(P(0, 0, 5), P(1, 0, 5), P(0, 1, 5));
    ZUB_CStrLine3D none;
    EXPECT_EQ(InterStraigth(&z0, &z5, none), 0);
}

TEST_F(ZUB_CPlaneTest, GeneralPlanesMeetOnBoth) {
    const ZUB_CPlane g(P(1, 0, 0), P(0, 1, 0), P(0, 0, 1));
    const ZUB_CPlane z(P(0, 0, 0.25), P(1, 0, 0.25), P(0, 1, 0.25));
    ZUB_CStrLine3D line;
    ASSERT_EQ(InterStraigth(&g, &z, line), 1);
    // The computed points carry rounding errors, so they are copied with a tolerance of 1e-9
    // before PointLocated judges them by it.
    for (ZUB_CPoint3D p : {line.GetPoint1(), line.GetPoint2()}) {
        ZUB_CPoint3D q(p.GetX(), p.GetY(), p.GetZ(), 1e-9);
        EXPECT_EQ(g.PointLocated(q), 1);
        EXPECT_EQ(z.PointLocated(q), 1);
    }
}

TEST_F(ZUB_CPlaneTest, TwoPointsLieInThePlane) {
    // One triple for each index from 0 to 6, given behind the row. The index goes into the trace
    // only and is not compared.
    const ZUB_CPoint3D triples[][3] = {
        {P(1, 0, 0), P(0, 1, 0), P(0, 0, 1)},    // 0
        {P(0, 0, 0), P(1, 0, 0), P(0, 1, 1)},    // 1
        {P(0, 0, 0), P(0, 1, 0), P(1, 0, 1)},    // 2
        {P(1, 0, 0), P(0, 1, 0), P(1, 0, 1)},    // 3
        {P(0, 0, 5), P(1, 0, 5), P(0, 1, 5)},    // 4
        {P(0, 3, 0), P(0, 3, 1), P(1, 3, 0)},    // 5
        {P(2, 0, 0), P(2, 1, 0), P(2, 0, 1)},    // 6
    };
    for (const auto& t : triples) {
        ZUB_CPlane plane(t[0], t[1], t[2]);
        SCOPED_TRACE(plane.GetIndex());
        ZUB_CPoint3D a(0, 0, 0, 1e-9), b(0, 0, 0, 1e-9);
        ASSERT_EQ(plane.GetTwoPoints(a, b), 1);
        EXPECT_EQ(plane.PointLocated(a), 1);
        EXPECT_EQ(plane.PointLocated(b), 1);
        // Both points could lie in the plane and still be useless for a line if they coincided.
        EXPECT_EQ(a == b, 0);
    }
}

TEST_F(ZUB_CPlaneTest, ArraysOfPlanes) {
    ZUB_CPlane* planes = nullptr;
    ASSERT_EQ(AllocArrayOfPlanes(&planes, 3), 1);
    EXPECT_EQ(planes[2].GetIndex(), -1);
    // Takes the address of the pointer so that it can null it, which leaves no dangling pointer
    // behind.
    DeleteArrayOfPlanes(&planes);
    EXPECT_EQ(planes, nullptr);
    // A negative count is refused with a report and leaves the pointer null.
    EXPECT_EQ(AllocArrayOfPlanes(&planes, -2), 0);
    EXPECT_EQ(planes, nullptr);
    ASSERT_EQ(c3dtest::reports().size(), 1u);
    EXPECT_EQ(c3dtest::reports()[0].sourceFile, L"CPLANE");
}

}  // namespace
