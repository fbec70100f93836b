// Comparisons of elements, plan geometry and the element data of single entities.
#include <cmath>
#include <numbers>
#include <string>

#include "AcDbFace.h"
#include "AcDbLine.h"
#include "MyElementCompare.h"
#include "MyEntityData.h"
#include "MyEntityFixture.h"
#include "MyPlaneGeometry.h"

namespace {

using MyElementTest = mytest::DrawingTest;

// One z serves both ends, so the lines made here are level.
AcDbLine* lineFrom(double x1, double y1, double x2, double y2, double z = 0) {
    return new AcDbLine(AcGePoint3d(x1, y1, z), AcGePoint3d(x2, y2, z));
}

}  // namespace

TEST_F(MyElementTest, EndPointComparisonsOfTwoLinesMeetingEndToStart) {
    ads_name a, b;
    append(lineFrom(0, 0, 4, 0), a);
    append(lineFrom(4, 0, 4, 3, 7), b);  // heights play no part
    // Each comparison runs in both orders, as the result may depend on which element comes first;
    // 0 means that the points meet.
    struct Case {
        const char* desc;
        int (*compare)(const ads_name, const ads_name);
        int ab, ba;
    } cases[] = {
        {"same_point", same_point, 0, 0},
        {"same_point_vor", same_point_vor, -1, 0},
        {"same_point_hin", same_point_hin, 0, -1},
        {"same_point_hin_vor", same_point_hin_vor, 0, -1},
        {"same_point_hin_hin", same_point_hin_hin, -1, -1},
    };
    // The shared point (4, 0) is the end of a and the start of b. same_point_vor therefore holds
    // with b first and same_point_hin with a first, while same_point_hin_hin fails both ways
    // because the ends are (4, 0) and (4, 3).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(c.compare(a, b), c.ab);
        EXPECT_EQ(c.compare(b, a), c.ba);
    }
    // A plain mismatch is an answer and not reported; the two unreadable elements below are
    // reported once each.
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
    const ads_name none = {0, 0};
    EXPECT_EQ(same_point(none, a), -1);
    EXPECT_EQ(same_point(a, none), RTERROR);
    EXPECT_EQ(zubtest::recordedReportCount(), 2);
}

TEST_F(MyElementTest, DirectionsCompareWithinTheirTolerance) {
    // The lines at 0.02 and 0.001 radians bracket the tolerances: comp_ang accepts the smaller
    // angle and refuses the larger, and comp_ang_fine refuses even 0.001. A line running the
    // opposite way counts as the same direction for both.
    const double d = 10.0;
    ads_name base, opposite, at002, at0001;
    append(lineFrom(0, 0, d, 0), base);
    append(lineFrom(d, 1, 0, 1), opposite);
    append(lineFrom(0, 0, d * std::cos(0.02), d * std::sin(0.02)), at002);
    append(lineFrom(0, 0, d * std::cos(0.001), d * std::sin(0.001)), at0001);
    EXPECT_EQ(comp_ang(base, opposite), 0);
    EXPECT_EQ(comp_ang(base, at002), -1);
    EXPECT_EQ(comp_ang(base, at0001), 0);
    EXPECT_EQ(comp_ang_fine(base, at0001), -1);
    EXPECT_EQ(comp_ang_fine(base, opposite), 0);
    // The first pair points to 45 degrees and the second to 225, so the version for points ignores
    // the sense as well.
    const ads_point a1 = {0, 0, 0}, a2 = {1, 1, 0}, b1 = {5, 5, 0}, b2 = {4, 4, 0};
    EXPECT_EQ(comp_ang_pts(a1, a2, b1, b2), 0);
    const ads_name none = {0, 0};
    // The result equals that of a plain mismatch; just the report tells the two apart.
    EXPECT_EQ(comp_ang(base, none), -1);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
}

TEST(MyPlaneGeometry, FeetAndDistances) {
    const ads_point p1 = {0, 0, 0}, p2 = {10, 0, 0}, p = {0, 5, 7};
    // The foot starts at 9 so that the zeros expected below prove a write.
    ads_point foot = {9, 9, 9};
    ASSERT_EQ(Pnormal(p1, p2, p, foot), RTNORM);
    EXPECT_NEAR(foot[0], 0, 1e-12);
    EXPECT_NEAR(foot[1], 0, 1e-12);
    EXPECT_NEAR(foot[2], 7, 1e-12);
    // A segment whose ends differ in height is refused, and so is one of no length.
    const ads_point raised = {10, 0, 1};
    EXPECT_EQ(Pnormal(p1, raised, p, foot), RTERROR);
    EXPECT_EQ(Pnormal(p1, p1, p, foot), RTERROR);
    // The distance is measured in plan: the height of 7 would otherwise make it about 8.6 instead
    // of 5.
    EXPECT_NEAR(NormalAbstand(p1, p2, p), 5.0, 1e-12);

    double distance = 0;
    const ads_point q1 = {0, 3, 0}, q2 = {4, 3, 0};
    EXPECT_EQ(get_parallel_distance(p1, p2, q1, q2, &distance), RTNORM);
    EXPECT_NEAR(distance, 3.0, 1e-12);
    EXPECT_EQ(get_parallel_distance(p1, p2, q2, q1, &distance), RTERROR) << "opposite directions do not count";
}

TEST(MyPlaneGeometry, ParallelWithinAPercentageOfTheShorterSegment) {
    // The far end of the long segment deviates by 0.1 from the parallel: 2.5 % of the short one.
    for (const auto& [percent, expected] : {std::pair{3.0, 1}, std::pair{2.0, 0}}) {
        SCOPED_TRACE(percent);
        // The points are made anew on each round because the call exchanges the two segments in
        // place. With the shorter length of 4, 3 percent allows 0.12 and 2 percent 0.08, so the
        // deviation of 0.1 passes just the first.
        ads_point a = {0, 0, 0}, b = {10, 0.1, 0}, c = {0, 1, 0}, d = {4, 1, 0};
        EXPECT_EQ(IstParallelMitToleranz(a, b, c, d, percent), expected);
        // The shorter segment is first afterwards.
        EXPECT_EQ(a[1], 1);
        EXPECT_EQ(b[0], 4);
        EXPECT_EQ(d[0], 10);
    }
    // A segment without length is parallel to nothing, however wide the tolerance.
    ads_point a = {0, 0, 0}, b = {0, 0, 0}, c = {0, 1, 0}, d = {4, 1, 0};
    EXPECT_EQ(IstParallelMitToleranz(a, b, c, d, 50), 0);
}

TEST(MyPlaneGeometry, RightAnglesAndQuadrants) {
    const double pi = std::numbers::pi;
    // A full turn is taken off first: 5 * pi / 2 counts as pi / 2.
    EXPECT_EQ(CheckRechterWinkel(pi / 2 + 2 * pi), 1);
    EXPECT_EQ(CheckRechterWinkel(3 * pi / 2), 1);
    EXPECT_EQ(CheckRechterWinkel(-pi / 2), 0) << "negative angles are not normalised";
    EXPECT_EQ(CheckRechterWinkel(pi), 0);
    const ads_point o = {0, 0, 0};
    // Quadrants are numbered clockwise from the upper right. A point on an axis has none, and a y
    // of 0.000001 is already taken as on the axis.
    struct Case {
        double x, y;
        int quadrant;
    } cases[] = {{1, 1, 1}, {1, -1, 2}, {-1, -1, 3}, {-1, 1, 4}, {1, 0, RTERROR}, {0, -2, RTERROR}, {1, 0.000001, RTERROR}};
    for (const Case& c : cases) {
        const ads_point q = {c.x, c.y, 0};
        EXPECT_EQ(get_quadrant(o, q), c.quadrant) << c.x << "," << c.y;
    }
}

TEST_F(MyElementTest, IntersectionOfTwoLineElements) {
    ads_name a, b, c, face;
    append(lineFrom(0, 0, 1, 0), a);
    append(lineFrom(5, 1, 5, 2), b);
    append(lineFrom(0, 3, 1, 3), c);
    append(new AcDbFace(AcGePoint3d(2, -1, 0), AcGePoint3d(3, 1, 0), AcGePoint3d(3, 1, 3), AcGePoint3d(2, -1, 3)), face);
    ads_point p;
    ASSERT_EQ(inters_elements(a, b, p), RTNORM) << "the lines run on beyond their ends";
    EXPECT_NEAR(p[0], 5, 1e-9);
    EXPECT_NEAR(p[1], 0, 1e-9);
    EXPECT_EQ(inters_elements(a, c, p), RTERROR) << "parallel";
    // The face stands for its lower edge from (2, -1) to (3, 1), which crosses y = 0 halfway, at x
    // = 2.5.
    ASSERT_EQ(inters_elements(a, face, p), RTNORM);
    EXPECT_NEAR(p[0], 2.5, 1e-9);
}

TEST_F(MyElementTest, ReferenceHandlesAndFaceCorners) {
    ads_name line;
    append(lineFrom(0, 0, 1, 0), line);
    // Two braced sections, each headed by its name in a 1000 group, hold the handles. The handle
    // "0" stands between two real ones to show that it is left out without ending the read.
    resbuf* data = acutBuildList(1001, L"PLAVEX-ARCH", 1002, L"{", 1000, L"3D", 1005, L"A1", 1005, L"0", 1005, L"B2",
                                 1002, L"}", 1002, L"{", 1000, L"LOE", 1005, L"C3", 1002, L"}", RTNONE);
    hanlist* handles = nullptr;
    // The result is a flag and not a count: it is 1 here with two handles and again for "LOE" with
    // one.
    EXPECT_EQ(Lies_REF_Elemente(data, L"3D", &handles), 1);
    ASSERT_NE(handles, nullptr);
    EXPECT_EQ(std::wstring(handles->handle), L"A1");
    ASSERT_NE(handles->next, nullptr);
    EXPECT_EQ(std::wstring(handles->next->handle), L"B2");
    EXPECT_EQ(handles->next->next, nullptr);
    free_HANLIST(&handles);
    // A missing section gives 0 and the single report counted below, so the skipped "0" was not
    // reported.
    EXPECT_EQ(Lies_REF_Elemente(data, L"LL", &handles), 0);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
    EXPECT_EQ(Lies_REF_Elemente(data, L"LOE", &handles), 1);
    free_HANLIST(&handles);
    // The handle lists and the data chain are released separately, each by its own function.
    acutRelRb(data);

    ads_name face;
    // Each corner's x is its own number, so a mixed-up order would show.
    append(new AcDbFace(AcGePoint3d(1, 0, 0), AcGePoint3d(2, 0, 0), AcGePoint3d(3, 0, 0), AcGePoint3d(4, 0, 0)), face);
    ads_point p10, p11, p12, p13;
    ASSERT_EQ(get_points_of_face(face, p10, p11, p12, p13), RTNORM);
    EXPECT_EQ(p10[0], 1);
    EXPECT_EQ(p13[0], 4);
    EXPECT_EQ(get_points_of_face(line, p10, p11, p12, p13), RTERROR);
}
