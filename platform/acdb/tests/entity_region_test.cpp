// Regions: made from closed curves and from chains of lines and arcs, their areas, and the
// boolean operations (union of overlapping and touching outlines, a hole cut out, the overlap).
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "dbents.h"

namespace {

// Builds regions from curves and checks them by area, perimeter and number of loops, without any
// drawing. Scratch owns what a test makes, and regionOf uses it to turn one curve into one region
// for the later tests. Boolean operations change both operands, the first into the result and the
// second into an empty region, so each case starts from new ones.
constexpr double kPi = std::numbers::pi;

// Owns the curves and the regions made in a test.
struct Scratch {
    std::vector<std::unique_ptr<AcDbEntity>> curves;
    std::vector<std::unique_ptr<AcDbRegion>> regions;

    // The pointers are only lent: Scratch still owns the curves, and the array must not outlive
    // it.
    AcDbVoidPtrArray array() const {
        AcDbVoidPtrArray out;
        for (const auto& c : curves) out.append(c.get());
        return out;
    }
    Acad::ErrorStatus make() {
        AcDbVoidPtrArray made;
        const Acad::ErrorStatus es = AcDbRegion::createFromCurves(array(), made);
        // Regions are taken over before the status is returned, so whatever was made is freed even
        // when a test stops at a failure.
        for (void* p : made) regions.emplace_back(static_cast<AcDbRegion*>(p));
        return es;
    }
};

// The corners run counter-clockwise when x0 < x1 and y0 < y1. The caller owns the result.
AcDbPolyline* rectangle(double x0, double y0, double x1, double y1) {
    auto* pl = new AcDbPolyline;
    pl->addVertexAt(0, AcGePoint2d(x0, y0));
    pl->addVertexAt(1, AcGePoint2d(x1, y0));
    pl->addVertexAt(2, AcGePoint2d(x1, y1));
    pl->addVertexAt(3, AcGePoint2d(x0, y1));
    pl->setClosed(Adesk::kTrue);
    return pl;
}

// Takes over the curve and deletes it on return, so the region has to stand without it. The result
// is null when no region was made.
std::unique_ptr<AcDbRegion> regionOf(AcDbEntity* curve) {
    Scratch s;
    s.curves.emplace_back(curve);
    EXPECT_EQ(s.make(), Acad::eOk);
    EXPECT_EQ(s.regions.size(), 1u);
    return s.regions.empty() ? nullptr : std::move(s.regions.front());
}

double area(const AcDbRegion& r) {
    // Starts at -1 so that a call which sets nothing is not taken for an empty region's area of 0.
    double a = -1.0;
    EXPECT_EQ(r.getArea(a), Acad::eOk);
    return a;
}

TEST(EntityRegion, MadeFromClosedCurvesWithTheirArea) {
    struct Case {
        const char* desc;
        // A plain function pointer, so the lambdas below capture nothing and cast their result to
        // the exact return type. The curve is made only when its case runs.
        AcDbEntity* (*make)();
        double area;
    };
    const Case cases[] = {
        {"rectangle", [] { return static_cast<AcDbEntity*>(rectangle(0, 0, 4, 3)); }, 12.0},
        {"clockwise rectangle", [] {
             auto* pl = rectangle(0, 0, 4, 3);
             pl->reverseCurve();
             return static_cast<AcDbEntity*>(pl);
         }, 12.0},
        {"circle", [] { return static_cast<AcDbEntity*>(new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 2)); },
         4 * kPi},
        {"polyline with a half-disc bay", [] {
             auto* pl = rectangle(0, 0, 2, 2);
             // The bulge belongs to the edge from (2, 0) to (2, 2). Being negative on a
             // counter-clockwise outline, it turns inward as a half circle of radius 1 and takes
             // away pi / 2.
             pl->setBulgeAt(1, -1.0);
             return static_cast<AcDbEntity*>(pl);
         }, 4.0 - kPi / 2},
        {"rectangle standing upright", [] {
             // The outline lies in the xz plane, 2 wide and 3 high, so its area must be measured
             // in its own plane; seen from above it would be 0.
             AcGePoint3dArray pts;
             for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0), AcGePoint3d(2, 0, 3), AcGePoint3d(0, 0, 3)})
                 pts.append(p);
             return static_cast<AcDbEntity*>(new AcDb3dPolyline(AcDb::k3dSimplePoly, pts, Adesk::kTrue));
         }, 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        std::unique_ptr<AcDbRegion> r = regionOf(c.make());
        ASSERT_TRUE(r);
        EXPECT_NEAR(area(*r), c.area, 1e-9);
    }
}

TEST(EntityRegion, LinesAndArcsAreChainedIntoALoop) {
    // A rounded slot, its pieces given in no particular order and direction.
    Scratch s;
    s.curves.emplace_back(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)));
    // Both lines run from left to right, so one of them has to be turned round in the loop.
    s.curves.emplace_back(new AcDbLine(AcGePoint3d(0, 2, 0), AcGePoint3d(4, 2, 0)));
    // The end angle is less than the start angle: the arc runs counter-clockwise through angle 0,
    // round the right end of the slot.
    s.curves.emplace_back(new AcDbArc(AcGePoint3d(4, 1, 0), 1.0, 1.5 * kPi, 0.5 * kPi));
    s.curves.emplace_back(new AcDbArc(AcGePoint3d(0, 1, 0), 1.0, 0.5 * kPi, 1.5 * kPi));
    ASSERT_EQ(s.make(), Acad::eOk);
    ASSERT_EQ(s.regions.size(), 1u);
    // The 4 by 2 middle gives 8, and the two half discs of radius 1 together give pi.
    EXPECT_NEAR(area(*s.regions[0]), 8.0 + kPi, 1e-9);
    double perimeter = 0;
    s.regions[0]->getPerimeter(perimeter);
    EXPECT_NEAR(perimeter, 8.0 + 2 * kPi, 1e-9);
}

TEST(EntityRegion, CurvesThatCloseNoLoopMakeNoRegion) {
    Scratch s;
    s.curves.emplace_back(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0)));
    s.curves.emplace_back(new AcDbLine(AcGePoint3d(4, 0, 0), AcGePoint3d(4, 3, 0)));
    EXPECT_EQ(s.make(), Acad::eInvalidInput);
    EXPECT_TRUE(s.regions.empty());
    Scratch none;
    EXPECT_EQ(none.make(), Acad::eInvalidInput);
}

TEST(EntityRegion, BooleanOperationsMatchTable) {
    struct Case {
        const char* desc;
        AcDb::BoolOperType op;
        double x0, y0, x1, y1;   // the second rectangle; the first is (0, 0)-(4, 4)
        double area;
        // Holes count as loops too, so a square with a hole has 2, like two separate squares.
        int loops;
    };
    const Case cases[] = {
        {"union of overlapping squares", AcDb::kBoolUnite, 2, 2, 6, 6, 28.0, 1},
        {"union of squares sharing an edge", AcDb::kBoolUnite, 4, 0, 8, 4, 32.0, 1},
        {"union of squares apart", AcDb::kBoolUnite, 10, 10, 11, 11, 17.0, 2},
        {"union of a square inside", AcDb::kBoolUnite, 1, 1, 2, 2, 16.0, 1},
        {"hole cut out", AcDb::kBoolSubtract, 1, 1, 2, 2, 15.0, 2},
        {"corner cut off", AcDb::kBoolSubtract, 2, 2, 6, 6, 12.0, 1},
        {"cut by a neighbour", AcDb::kBoolSubtract, 4, 0, 8, 4, 16.0, 1},
        {"overlap", AcDb::kBoolIntersect, 2, 2, 6, 6, 4.0, 1},
        {"no overlap", AcDb::kBoolIntersect, 10, 10, 11, 11, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        std::unique_ptr<AcDbRegion> a = regionOf(rectangle(0, 0, 4, 4));
        std::unique_ptr<AcDbRegion> b = regionOf(rectangle(c.x0, c.y0, c.x1, c.y1));
        ASSERT_EQ(a->booleanOper(c.op, b.get()), Acad::eOk);
        // Overlapping squares give 16 + 16 - 4 = 28. An overlap that does not exist is no error:
        // the region becomes empty, with area 0 and no loops.
        EXPECT_NEAR(area(*a), c.area, 1e-9);
        EXPECT_EQ(a->numLoops(), c.loops);
        EXPECT_TRUE(b->isNull()) << "the other region is left empty";
    }
}

TEST(EntityRegion, UnitingIntoAnEmptyRegionKeepsArcsExact) {
    AcDbRegion target;
    std::unique_ptr<AcDbRegion> disc = regionOf(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));
    ASSERT_EQ(target.booleanOper(AcDb::kBoolUnite, disc.get()), Acad::eOk);
    // A polygon in place of the circle would miss this tolerance, so the arc must have come over
    // as an arc.
    EXPECT_NEAR(area(target), kPi, 1e-12);
    // A square hole in the disc: the flattened circle keeps the area within 1e-5 relative.
    std::unique_ptr<AcDbRegion> hole = regionOf(rectangle(-0.25, -0.25, 0.25, 0.25));
    ASSERT_EQ(target.booleanOper(AcDb::kBoolSubtract, hole.get()), Acad::eOk);
    EXPECT_NEAR(area(target), kPi - 0.25, 1e-4);
}

TEST(EntityRegion, RegionsInOtherPlanesAreRefused) {
    std::unique_ptr<AcDbRegion> a = regionOf(rectangle(0, 0, 1, 1));
    std::unique_ptr<AcDbRegion> b = regionOf(rectangle(0, 0, 1, 1));
    // The planes stay parallel and the outlines lie one above the other; the distance of 5 alone
    // must be enough for a refusal.
    ASSERT_EQ(b->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 5))), Acad::eOk);
    EXPECT_EQ(a->booleanOper(AcDb::kBoolUnite, b.get()), Acad::eNotApplicable);
    EXPECT_NEAR(area(*a), 1.0, 1e-12);
    // A refused operation must not empty the other region as a successful one does.
    EXPECT_FALSE(b->isNull());
}

TEST(EntityRegion, TransformAndExplode) {
    std::unique_ptr<AcDbRegion> r = regionOf(rectangle(0, 0, 2, 1));
    AcGeMatrix3d stretch;
    // The matrix starts as the identity, so this stretches y only and the 2 by 1 rectangle becomes
    // 2 by 3.
    stretch(1, 1) = 3.0;
    ASSERT_EQ(r->transformBy(stretch), Acad::eOk);
    EXPECT_NEAR(area(*r), 6.0, 1e-12);
    AcDbVoidPtrArray lines;
    ASSERT_EQ(r->explode(lines), Acad::eOk);
    EXPECT_EQ(lines.length(), 4);
    // The exploded pieces are new entities that belong to the caller.
    for (void* p : lines) delete static_cast<AcDbEntity*>(p);
}

}  // namespace
