// The area-group helpers as Melvor has them: fitting dividing curves, their stored form, rings
// and polylines, unit factors, the point prompt without object snaps and the zone helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AcDbArc.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecDrawingSetup.h"
#include "MelvorDisplay.h"
#include "MelvorGeometry.h"
#include "acedsysvar.h"
#include "arch_working_drawing.h"
#include "win/ui_driver.h"

namespace {

// Fitted ends are the result of an intersection or an extension, so they are compared within 1e-9
// instead of exactly. The stored-form test below compares its points with the default tolerance
// instead.
const AcGeTol kTol = [] {
    AcGeTol tol;
    tol.setEqualPoint(1e-9);
    return tol;
}();

// A bulge list shorter than the point list is filled up with 0.0, so leaving it out gives straight
// segments throughout. Three points with {0.5} would get the bulges 0.5, 0, 0.
std::unique_ptr<AcDbPolyline> polyline(std::vector<AcGePoint2d> points, std::vector<double> bulges = {}, bool closed = false) {
    auto result = std::make_unique<AcDbPolyline>();
    for (unsigned i = 0; i < points.size(); ++i) result->addVertexAt(i, points[i], i < bulges.size() ? bulges[i] : 0.0);
    result->setClosed(closed);
    return result;
}

AcGePoint3d startOf(const AcDbCurve& c) {
    AcGePoint3d p;
    c.getStartPoint(p);
    return p;
}
AcGePoint3d endOf(const AcDbCurve& c) {
    AcGePoint3d p;
    c.getEndPoint(p);
    return p;
}

// The boundary is the rectangle from (0,0) to (10,6). Each curve is changed in place by
// fitCurveToBoundary, so the expected points are those of the same object after the call. A
// refused curve must come back with the ends it had.
TEST(DividingCurves, FittedToTheBoundaryOrRefused) {
    const auto boundary = polyline({{0, 0}, {10, 0}, {10, 6}, {0, 6}}, {}, true);
    struct Case {
        const char* name;
        std::unique_ptr<AcDbCurve> curve;
        int kind;
        bool fitted;
        AcGePoint3d start, end;
    };
    // A case owns its curve through a unique_ptr and so cannot be copied. That rules out an
    // initializer list, which copies its elements; the cases are moved in one at a time.
    std::vector<Case> cases;
    cases.push_back({"line inside", std::make_unique<AcDbLine>(AcGePoint3d(4, 1, 0), AcGePoint3d(4, 5, 0)), 0, true,
                     {4, 0, 0}, {4, 6, 0}});
    cases.push_back({"line downwards keeps its direction",
                     std::make_unique<AcDbLine>(AcGePoint3d(4, 5, 0), AcGePoint3d(4, 1, 0)), 0, true, {4, 6, 0}, {4, 0, 0}});
    // This line starts and ends outside, at y = -1 and y = 7, and is trimmed to y = 0 and y = 6.
    // The first case reaches the same ends from inside by being extended.
    cases.push_back({"line across", std::make_unique<AcDbLine>(AcGePoint3d(4, -1, 0), AcGePoint3d(4, 7, 0)), 0, true,
                     {4, 0, 0}, {4, 6, 0}});
    // The line is only 0.00001 long. It is refused and keeps its ends.
    cases.push_back({"line of no length", std::make_unique<AcDbLine>(AcGePoint3d(4, 1, 0), AcGePoint3d(4, 1.00001, 0)),
                     0, false, {4, 1, 0}, {4, 1.00001, 0}});
    // The first segment cuts y = 0 and y = 6 on its way out to (3,7), and the second cuts y = 6
    // again on its way back in. With three crossings the curve is refused and left as drawn.
    cases.push_back({"polyline crossing three times", polyline({{2, -1}, {3, 7}, {4, 3}}), 1, false, {2, -1, 0}, {4, 3, 0}});
    // The end segments are lengthened along their own direction. From (3,3) to (2,1), x falls by 1
    // for each 2 in y, so y = 0 is reached at x = 1.5; the upper end gives 1.5 at y = 6 in the
    // same way.
    cases.push_back({"polyline with two bends", polyline({{2, 1}, {3, 3}, {2, 5}}), 1, true, {1.5, 0, 0}, {1.5, 6, 0}});
    // The arc runs from 30 to 150 degrees around (5,0) with radius 3. Extended along its circle,
    // it meets y = 0 at 5 + 3 = 8 and 5 - 3 = 2.
    cases.push_back({"arc extended to the boundary",
                     std::make_unique<AcDbArc>(AcGePoint3d(5, 0, 0), 3.0, M_PI / 6, 5 * M_PI / 6), 2, true, {8, 0, 0},
                     {2, 0, 0}});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fitCurveToBoundary(c.curve.get(), c.kind, boundary.get()), c.fitted);
        EXPECT_TRUE(startOf(*c.curve).isEqualTo(c.start, kTol)) << startOf(*c.curve).x << "," << startOf(*c.curve).y;
        EXPECT_TRUE(endOf(*c.curve).isEqualTo(c.end, kTol)) << endOf(*c.curve).x << "," << endOf(*c.curve).y;
    }
}

// Writes the curve, reads it back from all of the bytes or from the bytes cut short.
std::unique_ptr<AcDbCurve> fileAndRead(const AcDbCurve* curve, int kind, bool cutShort, bool& ok) {
    AcDbDwgMemoryFiler out;
    EXPECT_TRUE(writeDividingCurve(curve, kind, &out));
    std::vector<std::uint8_t> bytes = out.bytes();
    // Dropping nine bytes from the end makes the reader run out of data before it has taken in
    // what the writer put out.
    if (cutShort) bytes.resize(bytes.size() - 9);
    AcDbDwgMemoryFiler in;
    in.setBytes(bytes);
    // Starts as null, so that a null after the call shows that a failed read handed out no curve.
    // A curve that was read belongs to the caller through the returned pointer.
    AcDbCurve* read = nullptr;
    ok = readDividingCurve(read, kind, &in);
    return std::unique_ptr<AcDbCurve>(read);
}

TEST(DividingCurves, StoredFormReadsBackAndACutShortReadGivesNoCurve) {
    AcDbLine line(AcGePoint3d(1, 2, 0), AcGePoint3d(3, 4, 0));
    // The bulges differ in size and sign and the polyline is closed, so a lost sign, a swapped
    // vertex or a dropped closed flag shows up in the comparison.
    const auto poly = polyline({{0, 0}, {4, 0}, {4, 3}}, {0.5, 0.0, -1.0}, true);
    AcDbArc arc(AcGePoint3d(5, 5, 0), 2.0, 0.25, 2.5);
    const std::vector<std::pair<const AcDbCurve*, int>> curves = {{&line, 0}, {poly.get(), 1}, {&arc, 2}};
    for (const auto& [curve, kind] : curves) {
        SCOPED_TRACE(kind);
        bool ok = false;
        auto read = fileAndRead(curve, kind, false, ok);
        ASSERT_TRUE(ok);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(startOf(*read).isEqualTo(startOf(*curve)));
        EXPECT_TRUE(endOf(*read).isEqualTo(endOf(*curve)));
        if (kind == 1) {
            const auto* p = AcDbPolyline::cast(read.get());
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(p->isClosed());
            ASSERT_EQ(p->numVerts(), 3u);
            for (unsigned i = 0; i < 3; ++i) {
                double b = 0.0, expected = 0.0;
                p->getBulgeAt(i, b);
                poly->getBulgeAt(i, expected);
                EXPECT_EQ(b, expected) << i;
            }
        }
        if (kind == 2) {
            EXPECT_EQ(AcDbArc::cast(read.get())->radius(), 2.0);
        }
        // Assigning the second result frees the curve of the full read, which is no longer needed
        // here.
        read = fileAndRead(curve, kind, true, ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(read, nullptr);
    }
}

TEST(DividingCurves, RingsBecomePolylinesWithTheirArcsBulges) {
    const std::vector<std::pair<std::vector<double>, bool>> cases = {{{0, 0, 0, 0}, false}, {{0, 1.0, 0, 0}, true}};
    // The flag picks the function under test: the straight ring goes through ringToPolyline and
    // must stay open, the one with an arc goes through ringToClosedPolyline. Both must give four
    // vertices, so the open form does not repeat the first point.
    for (const auto& [bulges, closed] : cases) {
        const AecGeRing ring({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, bulges);
        AcDbPolyline out;
        EXPECT_TRUE(closed ? ringToClosedPolyline(ring, out) : ringToPolyline(ring, out));
        EXPECT_EQ(out.isClosed(), closed);
        ASSERT_EQ(out.numVerts(), 4u);
        for (unsigned i = 0; i < 4; ++i) {
            // Starts at a value that no case expects, so a bulge that was not filled in cannot
            // pass for a straight segment.
            double b = -9.0;
            out.getBulgeAt(i, b);
            EXPECT_EQ(b, bulges[i]) << i;
        }
    }
}

class HelperDrawing : public arch::testing::WorkingDrawing {};

TEST_F(HelperDrawing, UnitFactorsFollowTheLengthUnit) {
    struct Case {
        int unit;
        double length, area, tolerance;
    };
    // The area factor is 1 / length², as in 1 / 100² = 0.0001, and the tolerance is 0.001 times
    // the length factor: 0.1 for 100 and 1.0 for 1000. Unit 7 gives the same factors as unit 2.
    const Case cases[] = {{2, 1, 1, 0.001}, {24, 100, 0.0001, 0.1}, {25, 1000, 0.000001, 1.0}, {7, 1, 1, 0.001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        AecDbDrawingSetup* setup = nullptr;
        ASSERT_EQ(aecOpenDrawingSetup(db.get(), setup, AcDb::kForWrite), Acad::eOk);
        setup->setLengthUnit(c.unit);
        // Closed before the factors are asked for, because an object open for write cannot be
        // opened a second time.
        setup->close();
        double length = 0, area = 0, tolerance = 0;
        getUnitFactors(db.get(), length, area, tolerance);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(area, c.area);
        EXPECT_EQ(tolerance, c.tolerance);
    }
}

short osmode() {
    resbuf value{};
    acedGetVar(L"OSMODE", &value);
    return value.resval.rint;
}

void setOsmode(short mode) {
    resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = mode;
    acedSetVar(L"OSMODE", &value);
}

TEST_F(HelperDrawing, PlanPointTurnsObjectSnapsOffForThePromptOnly) {
    struct Case {
        short before;
        const wchar_t* answer;
        int status;
    };
    // The setting must come back after an answered prompt and after a cancelled one. The case with
    // 0 makes sure that snaps which were off before are not switched on by the restore.
    const Case cases[] = {{33, L"2,3", RTNORM}, {33, L"<Esc>", RTCAN}, {0, L"2,3", RTNORM}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        setOsmode(c.before);
        // The answer has to be queued before the call, since the prompt takes its input from this
        // queue.
        win::ui::inputQueue().pushToken(c.answer);
        AcGePoint2d point;
        EXPECT_EQ(getPlanPoint(L"\nPoint: ", point), c.status);
        if (c.status == RTNORM) {
            EXPECT_TRUE(point.isEqualTo(AcGePoint2d(2, 3)));
        }
        EXPECT_EQ(osmode(), c.before);
    }
}

TEST_F(HelperDrawing, ZoneRingsSubGroupsAndSearchByName) {
    auto zone = [&](const wchar_t* name) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddZone(db.get(), name, AcDbObjectId(), AcGePoint3d(), id), Acad::eOk);
        return id;
    };
    // The rectangle runs from x to x + 2, so the low x of a ring tells which space it came from.
    auto space = [&](double x) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddSpace(db.get(), AecGeProfile(AecGeRing::rectangle({x, 0}, {x + 2, 3})), L"S", 2.5, false, id),
                  Acad::eOk);
        return id;
    };
    // The zones are made without a parent and joined below: root holds a and b, and a holds a1.
    // The spaces go to a1 (x = 0), b (x = 10) and root (x = 20).
    const AcDbObjectId root = zone(L"Gross Floor Area"), a = zone(L"Net"), a1 = zone(L"Offices"), b = zone(L"Other");
    int added = 0;
    aecAttachToZone(root, a, added);
    aecAttachToZone(a, a1, added);
    aecAttachToZone(root, b, added);
    aecAttachToZone(a1, space(0), added);
    aecAttachToZone(b, space(10), added);
    aecAttachToZone(root, space(20), added);

    AecDbZone* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, root, AcDb::kForRead), Acad::eOk);
    AcDbObjectIdArray subGroups;
    getSubAreaGroups(open, subGroups);
    AecGeRingArray rings, outlines, holes;
    getAreaGroupRings(open, rings);
    splitAreaGroupRings(open, outlines, holes);
    open->close();
    // The order is depth first: a, then its child a1, then b. The root itself is not in the list.
    EXPECT_EQ(std::vector<AcDbObjectId>(subGroups.begin(), subGroups.end()), (std::vector<AcDbObjectId>{a, a1, b}));
    // The root's own space first, then its children's in order.
    ASSERT_EQ(rings.size(), 3u);
    // Root's space was attached last but must come first, so the low x values start with 20 and
    // then 0. Attachment order alone would give 0 first.
    AcGePoint2d low, high;
    rings[0].getExtents(low, high);
    EXPECT_EQ(low.x, 20.0);
    rings[1].getExtents(low, high);
    EXPECT_EQ(low.x, 0.0);
    EXPECT_EQ(outlines.size(), 3u);
    EXPECT_TRUE(holes.empty());

    // Letter case is ignored, the root itself can be found, and an unknown name returns false with
    // a null id.
    const std::vector<std::pair<const wchar_t*, AcDbObjectId>> names = {
        {L"offices", a1}, {L"GROSS FLOOR AREA", root}, {L"Other", b}, {L"Nothing", AcDbObjectId()}};
    for (const auto& [name, expected] : names) {
        AcDbObjectId found;
        EXPECT_EQ(findAreaGroupByName(name, root, found), !expected.isNull());
        EXPECT_EQ(found, expected);
    }
    // The zone "Net" exists, but with a null id as the starting group there is nothing to search.
    AcDbObjectId found;
    EXPECT_FALSE(findAreaGroupByName(L"Net", AcDbObjectId(), found));

    // The names are counted before and after, so the check holds whatever styles the drawing
    // already has. The added style must be the last one.
    archStyleList styles;
    EXPECT_TRUE(getAreaStyleNames(styles));
    AcDbObjectId style;
    ASSERT_EQ(aecProvideStyle(db.get(), kAecAreaStyles, L"Shop", AecDbAreaStyle::desc(), style), Acad::eOk);
    archStyleList more;
    getAreaStyleNames(more);
    EXPECT_EQ(more.count(), styles.count() + 1);
    EXPECT_STREQ(more.at(more.count() - 1), L"Shop");
}

}  // namespace
