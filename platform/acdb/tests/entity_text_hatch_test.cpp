// Texts (the platform's deterministic metrics and adjustAlignment for every mode) and hatches
// (loops of polylines and of edges with clockwise arcs, areas with islands, loop conversions).
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "AcGeCircArc2d.h"
#include "AcGeLineSeg2d.h"
#include "dbents.h"
#include "fixtures.h"

namespace {

// Checks the geometry computed for single-line texts and for hatches. Text width follows from a
// character count and fixed factors, so alignment, fitting and extents can be compared with
// numbers worked out by hand. Hatches are built through hatchWith and polylineLoop, or read from
// DXF groups, and then judged by their area and by the loops they give back. A loop can be put in
// as a polyline with bulges or as separate edges, and several tests go from one form to the other.
constexpr double kPi = std::numbers::pi;

TEST(EntityText, CharacterCountKnowsTheControlCodes) {
    struct Case {
        const wchar_t* text;
        int count;
    };
    // The code %%c is one sign, so %%c12 counts 3, while %%u only switches underlining and counts
    // nothing. In 100%%% the three percent signs stand for one, %%177 names a single character by
    // its number, and a %% with nothing after it counts as two plain characters.
    for (const Case& c : {Case{L"ABCD", 4}, Case{L"%%c12", 3}, Case{L"%%uA%%u", 1}, Case{L"100%%%", 4},
                          Case{L"%%177", 1}, Case{L"", 0}, Case{L"%%", 2}}) {
        EXPECT_EQ(acdbTextCharCount(c.text), c.count) << std::wstring(c.text).size();
    }
    EXPECT_DOUBLE_EQ(acdbTextWidth(L"ABCD", 2.0, 0.5), 4 * 0.7 * 2.0 * 0.5);
}

TEST(EntityText, AdjustAlignmentPlacesThePositionByMode) {
    // "ABCD" at height 1 is 2.8 wide; the alignment point is (10, 5).
    struct Case {
        const char* desc;
        AcDb::TextHorzMode h;
        AcDb::TextVertMode v;
        double rotation;
        AcGePoint3d position;
    };
    // Horizontal modes move the position along the baseline by half or all of 2.8: 10 - 1.4 = 8.6
    // and 10 - 2.8 = 7.2. Vertical modes move it across, by half the height, the whole height or a
    // descent of a third. In the turned case the baseline runs up, so the half width comes off y:
    // 5 - 1.4 = 3.6. The left baseline case keeps its own position and ignores the alignment
    // point.
    const Case cases[] = {
        {"left baseline stays", AcDb::kTextLeft, AcDb::kTextBase, 0.0, {1, 1, 0}},
        {"centre", AcDb::kTextCenter, AcDb::kTextBase, 0.0, {8.6, 5, 0}},
        {"right", AcDb::kTextRight, AcDb::kTextBase, 0.0, {7.2, 5, 0}},
        {"middle", AcDb::kTextMid, AcDb::kTextBase, 0.0, {8.6, 4.5, 0}},
        {"left bottom: the descent", AcDb::kTextLeft, AcDb::kTextBottom, 0.0, {10, 5 + 1.0 / 3.0, 0}},
        {"left middle", AcDb::kTextLeft, AcDb::kTextVertMid, 0.0, {10, 4.5, 0}},
        {"centre top", AcDb::kTextCenter, AcDb::kTextTop, 0.0, {8.6, 4, 0}},
        {"centre, turned a quarter", AcDb::kTextCenter, AcDb::kTextBase, kPi / 2, {10, 3.6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        AcDbText text(AcGePoint3d(1, 1, 0), L"ABCD", AcDbObjectId(), 1.0, c.rotation);
        text.setHorizontalMode(c.h);
        text.setVerticalMode(c.v);
        text.setAlignmentPoint(AcGePoint3d(10, 5, 0));
        // Called last, because the position is worked out from the modes and the alignment point
        // set before.
        ASSERT_EQ(text.adjustAlignment(), Acad::eOk);
        EXPECT_TRUE(text.position().isEqualTo(c.position, AcGeTol())) << text.position().x << " " << text.position().y;
    }
}

TEST(EntityText, AlignedAndFittedTextFillTheirTwoPoints) {
    AcDbText aligned(AcGePoint3d(0, 0, 0), L"ABCD", AcDbObjectId(), 1.0);
    aligned.setHorizontalMode(AcDb::kTextAlign);
    // The points are 5.6 apart and the text is 2.8 wide at height 1. Aligned text grows as a
    // whole, so the height doubles and the width factor stays 1.
    aligned.setAlignmentPoint(AcGePoint3d(5.6, 0, 0));
    ASSERT_EQ(aligned.adjustAlignment(), Acad::eOk);
    EXPECT_NEAR(aligned.height(), 2.0, 1e-12);
    EXPECT_NEAR(aligned.widthFactor(), 1.0, 1e-12);

    AcDbText fitted(AcGePoint3d(0, 0, 0), L"ABCD", AcDbObjectId(), 1.0);
    fitted.setHorizontalMode(AcDb::kTextFit);
    // Fitted text keeps its height and takes the same ratio of 2 in its width factor. The second
    // point lies straight above the first, which also turns the baseline by a quarter.
    fitted.setAlignmentPoint(AcGePoint3d(0, 5.6, 0));
    ASSERT_EQ(fitted.adjustAlignment(), Acad::eOk);
    EXPECT_NEAR(fitted.height(), 1.0, 1e-12);
    EXPECT_NEAR(fitted.widthFactor(), 2.0, 1e-12);
    EXPECT_NEAR(fitted.rotation(), kPi / 2, 1e-12);

    AcDbText empty(AcGePoint3d(0, 0, 0), L"", AcDbObjectId(), 1.0);
    empty.setHorizontalMode(AcDb::kTextRight);
    empty.setAlignmentPoint(AcGePoint3d(3, 4, 0));
    ASSERT_EQ(empty.adjustAlignment(), Acad::eOk);
    EXPECT_TRUE(empty.position().isEqualTo(AcGePoint3d(3, 4, 0))) << "an empty text sits on its alignment point";
}

TEST(EntityText, ExtentsAreTheMeasuredBox) {
    // Two characters at height 0.5 are 2 * 0.7 * 0.5 = 0.7 wide. After the quarter turn the width
    // runs up from y = 2 to 2.7 and the height runs left from x = 1 to 0.5.
    AcDbText text(AcGePoint3d(1, 2, 0), L"AB", AcDbObjectId(), 0.5, kPi / 2);
    AcDbExtents ext;
    ASSERT_EQ(text.getGeomExtents(ext), Acad::eOk);
    EXPECT_TRUE(ext.minPoint().isEqualTo(AcGePoint3d(0.5, 2, 0), AcGeTol()));
    EXPECT_TRUE(ext.maxPoint().isEqualTo(AcGePoint3d(1, 2.7, 0), AcGeTol()));
}

// Set apart from EntityText so that only tests needing a drawing use the database fixture.
class EntityTextDb : public DbTest {};

TEST_F(EntityTextDb, DatabaseDefaultsGiveTheCurrentStyle) {
    AcDbText text;
    text.setDatabaseDefaults(db.get());
    EXPECT_EQ(text.textStyle(), db->textstyle());
    EXPECT_GT(text.height(), 0.0);
}

// The pattern is set before the loops are added. The caller owns the hatch.
AcDbHatch* hatchWith(std::function<void(AcDbHatch&)> loops) {
    auto* h = new AcDbHatch;
    h->setPattern(AcDbHatch::kPreDefined, L"SOLID");
    loops(*h);
    return h;
}

// Bulges may be fewer than the points; the rest are filled with 0, a straight edge. A failed
// assertion leaves only this helper, and the calling test goes on.
void polylineLoop(AcDbHatch& h, Adesk::Int32 type, std::vector<AcGePoint2d> pts, std::vector<double> bulges = {}) {
    AcGePoint2dArray p;
    AcGeDoubleArray b;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        p.append(pts[i]);
        b.append(i < bulges.size() ? bulges[i] : 0.0);
    }
    ASSERT_EQ(h.appendLoop(type, p, b), Acad::eOk);
}

TEST(EntityHatch, PredefinedPatternsAreThoseOfTheStandardFile) {
    AcDbHatch h;
    // Pattern names are found whatever their case, but the name is kept as it was given, which the
    // check after the refusal relies on.
    EXPECT_EQ(h.setPattern(AcDbHatch::kPreDefined, L"ansi31"), Acad::eOk);
    EXPECT_FALSE(h.isSolidFill());
    EXPECT_EQ(h.setPattern(AcDbHatch::kPreDefined, L"NO-SUCH-PATTERN"), Acad::eInvalidInput);
    EXPECT_STREQ(h.patternName(), L"ansi31") << "a refused name changes nothing";
    EXPECT_EQ(h.setPattern(AcDbHatch::kCustomDefined, L"MYPAT"), Acad::eOk) << "custom patterns are the caller's";
    EXPECT_EQ(h.setPattern(AcDbHatch::kPreDefined, L"Solid"), Acad::eOk);
    EXPECT_TRUE(h.isSolidFill());
}

TEST(EntityHatch, AreaMatchesTable) {
    struct Case {
        const char* desc;
        std::function<void(AcDbHatch&)> loops;
        double area;
    };
    const Case cases[] = {
        {"square", [](AcDbHatch& h) { polylineLoop(h, AcDbHatch::kExternal, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}); }, 4.0},
        {"square with an island", [](AcDbHatch& h) {
             polylineLoop(h, AcDbHatch::kExternal, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
             // The island runs in the same direction as the outline, so it has to be recognised by
             // lying inside, not by its winding: 16 - 1 = 15.
             polylineLoop(h, AcDbHatch::kDefault, {{1, 1}, {2, 1}, {2, 2}, {1, 2}});
         }, 15.0},
        {"island inside an island", [](AcDbHatch& h) {
             polylineLoop(h, AcDbHatch::kExternal, {{0, 0}, {6, 0}, {6, 6}, {0, 6}});
             polylineLoop(h, AcDbHatch::kDefault, {{1, 1}, {5, 1}, {5, 5}, {1, 5}});
             // A loop at the second depth is filled again, so its area of 1 is added back.
             polylineLoop(h, AcDbHatch::kDefault, {{2, 2}, {3, 2}, {3, 3}, {2, 3}});
         }, 36.0 - 16.0 + 1.0},
        {"neighbours sharing an edge add up", [](AcDbHatch& h) {
             polylineLoop(h, AcDbHatch::kExternal, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
             // The common edge from (2, 0) to (2, 2) is run the other way here. Touching loops
             // must not be taken for nested ones, which would subtract: 4 + 4 = 8.
             polylineLoop(h, AcDbHatch::kExternal, {{2, 2}, {2, 0}, {4, 0}, {4, 2}});
         }, 8.0},
        {"half disc from a bulge", [](AcDbHatch& h) { polylineLoop(h, AcDbHatch::kExternal, {{0, 0}, {2, 0}}, {1.0, 0.0}); },
         kPi / 2},
        {"edges with a clockwise arc bay", [](AcDbHatch& h) {
             AcGeLineSeg2d a(AcGePoint2d(0, 0), AcGePoint2d(2, 0)), b(AcGePoint2d(2, 0), AcGePoint2d(2, 2)),
                 d(AcGePoint2d(0, 2), AcGePoint2d(0, 0));
             // From (2, 2) clockwise through (1, 1) to (0, 2).
             AcGeCircArc2d c(AcGePoint2d(1, 2), 1.0, 0.0, kPi, AcGeVector2d::kXAxis, true);
             AcGeVoidPointerArray edges;
             AcGeIntArray types;
             // Edges go in by the order of travel, a, b, c, d, each starting where the one before
             // ends. The pointers carry no type, so the two arrays must stay in step.
             for (void* e : {static_cast<void*>(&a), static_cast<void*>(&b)}) {
                 edges.append(e);
                 types.append(AcDbHatch::kLine);
             }
             edges.append(&c);
             types.append(AcDbHatch::kCirArc);
             edges.append(&d);
             types.append(AcDbHatch::kLine);
             // The edges are locals of this lambda and the area is taken after it has returned, so
             // the case counts on the hatch keeping its own copies.
             ASSERT_EQ(h.appendLoop(AcDbHatch::kExternal, edges, types), Acad::eOk);
         }, 4.0 - kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        std::unique_ptr<AcDbHatch> h(hatchWith(c.loops));
        double area = 0.0;
        ASSERT_EQ(h->getArea(area), Acad::eOk);
        EXPECT_NEAR(area, c.area, 1e-9);
        ASSERT_EQ(h->evaluateHatch(), Acad::eOk);
    }
}

TEST(EntityHatch, ClockwiseArcEdgesReadFromDxfMeetTheirNeighbours) {
    // As a file stores them: the angles of a clockwise edge are measured clockwise.
    AcDbHatch h;
    AcDbDxfItemFiler in(AcDb::kFileFiler);
    // Group 92 is 1, without the polyline bit, so 93 announces four edges, each opened by its kind
    // in 72. The 0 in group 73 makes the arc clockwise: from (2, 2) down through (1, 1) to (0, 2).
    // Read counter-clockwise it would pass (1, 3) and the area would come out as 4 + pi / 2.
    in.setItems({AcDbDxfItem::ofText(0, L"HATCH"), AcDbDxfItem::ofText(100, L"AcDbHatch"),
                 AcDbDxfItem::ofPoint(10, 0, 0, 0), AcDbDxfItem::ofPoint(210, 0, 0, 1),
                 AcDbDxfItem::ofText(2, L"SOLID"), AcDbDxfItem::ofInt(70, 1), AcDbDxfItem::ofInt(71, 0),
                 AcDbDxfItem::ofInt(91, 1), AcDbDxfItem::ofInt(92, 1), AcDbDxfItem::ofInt(93, 4),
                 AcDbDxfItem::ofInt(72, 1), AcDbDxfItem::ofPoint(10, 0, 0), AcDbDxfItem::ofPoint(11, 2, 0),
                 AcDbDxfItem::ofInt(72, 1), AcDbDxfItem::ofPoint(10, 2, 0), AcDbDxfItem::ofPoint(11, 2, 2),
                 AcDbDxfItem::ofInt(72, 2), AcDbDxfItem::ofPoint(10, 1, 2), AcDbDxfItem::ofReal(40, 1.0),
                 AcDbDxfItem::ofReal(50, 0.0), AcDbDxfItem::ofReal(51, 180.0), AcDbDxfItem::ofInt(73, 0),
                 AcDbDxfItem::ofInt(72, 1), AcDbDxfItem::ofPoint(10, 0, 2), AcDbDxfItem::ofPoint(11, 0, 0),
                 AcDbDxfItem::ofInt(97, 0), AcDbDxfItem::ofInt(75, 1), AcDbDxfItem::ofInt(76, 1),
                 AcDbDxfItem::ofInt(98, 0)});
    ASSERT_EQ(h.dxfIn(&in), Acad::eOk);
    ASSERT_EQ(h.numLoops(), 1);
    double area = 0.0;
    h.getArea(area);
    EXPECT_NEAR(area, 4.0 - kPi / 2, 1e-9);
    // The edge loop answers as a polyline too: each edge's start with its bulge.
    Adesk::Int32 type = 0;
    AcGePoint2dArray pts;
    AcGeDoubleArray bulges;
    ASSERT_EQ(h.getLoopAt(0, type, pts, bulges), Acad::eOk);
    ASSERT_EQ(pts.length(), 4);
    EXPECT_TRUE(pts[2].isEqualTo(AcGePoint2d(2, 2), AcGeTol()));
    // A bulge is the tangent of a quarter of the arc's angle, negative when clockwise: -tan(45
    // degrees) = -1.
    EXPECT_NEAR(bulges[2], -1.0, 1e-12) << "clockwise half circle";
}

TEST(EntityHatch, LoopsComeBackAsEdgesAndPolylines) {
    std::unique_ptr<AcDbHatch> h(hatchWith(
        [](AcDbHatch& hatch) { polylineLoop(hatch, AcDbHatch::kExternal, {{0, 0}, {2, 0}, {2, 2}}, {0.0, -0.5, 0.0}); }));
    // The loop was added with kExternal alone; the polyline form of appendLoop sets this bit
    // itself.
    EXPECT_EQ(h->loopTypeAt(0) & AcDbHatch::kPolyline, AcDbHatch::kPolyline);
    Adesk::Int32 type = 0;
    AcGeVoidPointerArray edges;
    AcGeIntArray types;
    ASSERT_EQ(h->getLoopAt(0, type, edges, types), Acad::eOk);
    ASSERT_EQ(edges.length(), 3);
    EXPECT_EQ(types[1], AcDbHatch::kCirArc);
    // The cast is right only because the type at the same index says circular arc.
    auto* arc = static_cast<AcGeCircArc2d*>(edges[1]);
    EXPECT_TRUE(arc->isClockWise());
    EXPECT_TRUE(arc->startPoint().isEqualTo(AcGePoint2d(2, 0), AcGeTol()));
    EXPECT_TRUE(arc->endPoint().isEqualTo(AcGePoint2d(2, 2), AcGeTol()));
    // The edges handed out belong to the caller. They come as void pointers, so each must be cast
    // to its real class before it is deleted.
    delete static_cast<AcGeLineSeg2d*>(edges[0]);
    delete arc;
    delete static_cast<AcGeLineSeg2d*>(edges[2]);
    EXPECT_EQ(h->getLoopAt(1, type, edges, types), Acad::eInvalidIndex);
    EXPECT_EQ(h->removeLoopAt(0), Acad::eOk);
    EXPECT_EQ(h->numLoops(), 0);
}

}  // namespace
