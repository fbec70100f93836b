// The traceable area calculation: figures, labels, repeats, holes and factors on outlines given
// directly, and the entry that the room update engine calls, on rooms of AEC spaces made from
// polylines, with the area sketch it fills. Kavrax is loaded as the host loads it, so that the
// entry and the texts of the spaces application are the real ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfItemFiler.h"
#include "AcDbLayerTable.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AecDisplay.h"
#include "MakeExlProt.h"
#include "MakeExlProtSketch.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "QuorvelSpaceSketch.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CCheckableArea.h"
#include "ZubDbHelpers.h"
#include "ZubMetaFile.h"
#include "ZubSpacesApp.h"
#include "ZubUpdateReasons.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "arch_working_drawing.h"
#include "rxdlinker.h"

namespace {

namespace fs = std::filesystem;

// Checks the area calculation at two levels. Outlines go straight into a room node through
// initFromRings and calculate, while rooms stored in a drawing go through FlaecheNachvoll. A
// global environment loads the two modules before the first test, and the fixtures then prepare a
// working drawing with its standard entries. Small readers flatten nodes, sketches and block
// contents into strings, tuples and numbers, so whole results are compared at once. The entry
// takes its room and mode from the one application object and leaves its areas there, so a call
// means setting these, calling, and clearing them again.
class KavraxLoaded : public ::testing::Environment {
public:
    void SetUp() override {
        // Static, so the folder outlives SetUp: the platform is pointed at it on the next line and
        // goes on using it while the tests run.
        static const arch::testing::TempFolder folder{"checkable-test"};
        arch::testing::pointPlatformAtTestFolder(folder.path());
        // A failed ASSERT leaves SetUp at once, so Kavrax.arx is not tried without Dorvan18.dbx,
        // and googletest runs no test after a fatal failure in a global environment.
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false));
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Kavrax.arx", false));
    }
};
// The constant exists for its initialiser, which registers the environment before main starts the
// tests. googletest takes ownership of the object, so it must not be deleted here.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new KavraxLoaded);

// The bulge belongs to the edge that starts at this vertex: the tangent of a quarter of the arc's
// angle, 0 for a straight edge, 1 for a half circle. A positive one runs counter-clockwise, so the
// edge from (4, 0) to (4, 2) with bulge 1 swells out to x = 5.
struct Vertex {
    double x, y, bulge = 0.0;
};
using Outline = std::vector<Vertex>;

// Counter-clockwise from the lower left corner, with the width before the height; the bulges keep
// their default of 0.
Outline rect(double x, double y, double w, double h) { return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}; }

// Points and bulges are filled side by side and must stay the same length, because bulge i
// describes the edge leaving point i. A non-zero negative marks the ring as a hole.
ArchCCheckableRoom::Ring ring(const Outline& outline, int negative = 0) {
    ArchCCheckableRoom::Ring r;
    for (const Vertex& v : outline) {
        r.points.append(AcGePoint3d(v.x, v.y, 0.0));
        r.bulges.append(v.bulge);
    }
    r.negative = negative;
    return r;
}

// The written calculation of a room node: the rows of every node and the room's line.
std::vector<std::wstring> rowsOf(const ArchCCheckableRoom& room) {
    // A sketch outside any drawing serves as the collector: writeCalculation gets no protocol,
    // just this sketch, and adds its rows to it.
    QuorvelSpaceSketch sketch;
    for (ArchCCheckableSpaceStyle* node : room.getNodes()) node->writeCalculation(nullptr, &sketch);
    // Added after the nodes' rows, so the room's net line is always the last element; tests rely
    // on that when they read rows.back().
    sketch.addCalcString(room.getCalcString());
    CStringArray lines;
    sketch.getCStringArrayMember(QuorvelSpaceSketch::kCalcStrings, lines);
    std::vector<std::wstring> rows;
    for (int i = 0; i < lines.GetSize(); ++i) rows.emplace_back(lines[i].GetString());
    return rows;
}

// Every node's figures in calculation order.
std::vector<ArchCCheckableAbstractPrimitive*> figuresOf(const ArchCCheckableSpaceStyle& node) {
    // Walks node, loops, convex loops and figures in their stored order. The pointers are borrowed
    // from the node's tree, so use them while the room that was calculated is still alive.
    std::vector<ArchCCheckableAbstractPrimitive*> figures;
    for (const ArchCCheckableSpaceStyleLoop* loop : node.getLoops())
        for (const ArchCCheckableConvexLoop* convex : loop->getConvexLoops())
            for (ArchCCheckableAbstractPrimitive* figure : convex->getFigures()) figures.push_back(figure);
    return figures;
}

class Checkable : public arch::testing::WorkingDrawing {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines below already need its drawing db.
        WorkingDrawing::SetUp();
        aecEnsureStandardContent(db.get());
        // The result must be 1: with the dictionary entries missing, tests on rooms would fail
        // later and further from the cause.
        ASSERT_EQ(CZubAecSpacesApp::initStandardDictEntries(db.get()), 1);
    }

    // One node per entry with its area factor and rings, calculated; the nodes.
    struct Calculated {
        std::vector<ArchCCheckableSpaceStyle*> nodes;
        int result = 0;
    };
    // One space of the room: its area factor, then its rings, outlines and holes alike, told apart
    // by each ring's negative flag.
    struct Node {
        double factor = 1.0;
        std::vector<ArchCCheckableRoom::Ring> rings;
    };
    // Returns 0 when the rings are refused, without calculating, and otherwise what calculate
    // returns; the tests take 1 as success. The room is passed in so that the caller can go on to
    // read its values and rows.
    int build(ArchCCheckableRoom& room, const std::vector<Node>& nodes) {
        std::vector<std::pair<double, std::vector<ArchCCheckableRoom::Ring>>> given;
        for (const Node& n : nodes) given.emplace_back(n.factor, n.rings);
        if (room.initFromRings(given) == 0) return 0;
        return room.calculate();
    }
};

// ---- the area sketch -----------------------------------------------------------------------------

// The lines of a sketch as (x0, x1, type), in order.
std::vector<std::tuple<double, double, int>> linesOf(const QuorvelSpaceSketch& sketch) {
    // Starts, ends, types and offsets are parallel arrays with one entry per line. Only the x of
    // each end goes into the tuples, which is enough to tell lines on the x axis apart.
    const AcGePoint3dArray starts = sketch.getPoint3dArrayMember(QuorvelSpaceSketch::kLineStarts);
    const AcGePoint3dArray ends = sketch.getPoint3dArrayMember(QuorvelSpaceSketch::kLineEnds);
    const AcDbIntArray types = sketch.getIntArrayMember(QuorvelSpaceSketch::kLineTypes);
    // Checked on each read, so a line stored without its offset shows up in whichever test looks
    // at the lines.
    EXPECT_EQ(sketch.getPoint3dArrayMember(QuorvelSpaceSketch::kLineOffsets).length(), types.length());
    std::vector<std::tuple<double, double, int>> lines;
    for (int i = 0; i < types.length(); ++i) lines.emplace_back(starts[i].x, ends[i].x, types[i]);
    return lines;
}

// A line's identity is its two ends in either direction together with its type. Typed lines are
// inserted at the front one by one and so end up in reverse order: adding types 0, 1, 0, 2 gives
// 2, 1, 0, 0. In the last case the search for start 0 stops at the line to 1, which differs, so
// the line to 2 is stored a second time.
TEST(AreaSketch, LinesAreAddedOnceWithTypedLinesFirst) {
    using L = std::vector<std::tuple<double, double, int>>;
    const struct {
        const char* name;
        L added;  // (x0, x1, type) on the x axis
        L kept;
    } cases[] = {
        {"the same line twice", {{0, 1, 0}, {0, 1, 0}}, {{0, 1, 0}}},
        {"reversed", {{0, 1, 1}, {1, 0, 1}}, {{0, 1, 1}}},
        {"the same points with another type", {{0, 1, 0}, {0, 1, 2}}, {{0, 1, 2}, {0, 1, 0}}},
        {"typed lines go to the front, plain ones to the end",
         {{0, 1, 0}, {1, 2, 1}, {2, 3, 0}, {3, 4, 2}},
         {{3, 4, 2}, {1, 2, 1}, {0, 1, 0}, {2, 3, 0}}},
        {"only the first line of a start is compared", {{0, 1, 1}, {0, 2, 0}, {0, 2, 0}}, {{0, 1, 1}, {0, 2, 0}, {0, 2, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sketch per case, since lines left from the previous one would take part in the
        // comparison for duplicates.
        QuorvelSpaceSketch sketch;
        for (const auto& [x0, x1, type] : c.added) sketch.addLine(AcGePoint3d(x0, 0, 0), AcGePoint3d(x1, 0, 0), type);
        EXPECT_EQ(linesOf(sketch), c.kept);
    }
    QuorvelSpaceSketch sketch;
    sketch.addTextPart(AcGePoint3d(1, 1, 0), L"");
    sketch.addCalcString(L"");
    sketch.addTextPart(AcGePoint3d(1, 1, 0), L"PA-1");
    sketch.addCalcString(L"Net area:1.");
    CStringArray texts, lines;
    sketch.getCStringArrayMember(QuorvelSpaceSketch::kTextParts, texts);
    sketch.getCStringArrayMember(QuorvelSpaceSketch::kCalcStrings, lines);
    // Of two parts offered one is kept, and the same holds for the calculation lines. The position
    // count below must agree, because text i is drawn at position i and a position kept without
    // its text would shift those after it.
    EXPECT_EQ(texts.GetSize(), 1);
    EXPECT_EQ(lines.GetSize(), 1);
    EXPECT_EQ(sketch.getPoint3dArrayMember(QuorvelSpaceSketch::kTextPositions).length(), 1);
    // Puts something into the line arrays as well, so that the clearing below is tested on lines,
    // texts and calculation strings together.
    sketch.addLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), 1);
    sketch.deleteTransientSketch();
    CStringArray emptied;
    sketch.getCStringArrayMember(QuorvelSpaceSketch::kCalcStrings, emptied);
    EXPECT_EQ(emptied.GetSize(), 0);
    EXPECT_TRUE(linesOf(sketch).empty());
    EXPECT_EQ(sketch.getPoint3dArrayMember(QuorvelSpaceSketch::kTextPositions).length(), 0);
}

TEST(AreaSketch, FilesToDwgAndDxf) {
    QuorvelSpaceSketch sketch;
    sketch.addLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 0, 0), 0);
    sketch.addLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 3, 0), 1);
    sketch.addTextPart(AcGePoint3d(1, 1, 0), L"PA-1");
    sketch.addCalcString(L"PA-1: 2. x 3. = 6.");
    // Compares a sketch read back with the one written. The ASSERT inside leaves the lambda and
    // not the test, and it guards the two accesses to element 0.
    const auto same = [&](const QuorvelSpaceSketch& read) {
        EXPECT_EQ(linesOf(read), linesOf(sketch));
        CStringArray a, b;
        read.getCStringArrayMember(QuorvelSpaceSketch::kCalcStrings, a);
        sketch.getCStringArrayMember(QuorvelSpaceSketch::kCalcStrings, b);
        ASSERT_EQ(a.GetSize(), 1);
        EXPECT_EQ(a[0], b[0]);
        EXPECT_EQ(read.getVersion(), 9);
    };
    {
        SCOPED_TRACE("DWG");
        AcDbDwgMemoryFiler filer(AcDb::kFileFiler, nullptr);
        ASSERT_EQ(sketch.dwgOutFields(&filer), Acad::eOk);
        // Writing leaves the filer at its end; without going back to the start the new sketch
        // would have nothing to read.
        filer.rewind();
        QuorvelSpaceSketch read;
        ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk);
        same(read);
    }
    AcDbDxfItemFiler out(AcDb::kFileFiler, nullptr);
    ASSERT_EQ(sketch.dxfOutFields(&out), Acad::eOk);
    AcDbDxfItemList items = out.items();
    std::size_t marker = 0;
    while (marker < items.size() && !(items[marker] == AcDbDxfItem::ofText(100, L"ARCHCSPACESKETCH"))) ++marker;
    // Covers two failures at once: if the search found no marker, marker equals the size and the
    // check fails too. It also makes the access to the item after the marker valid.
    ASSERT_LT(marker + 1, items.size());
    // The version is the first group after the class marker, so a reader knows it before it meets
    // any other field.
    EXPECT_EQ(items[marker + 1], AcDbDxfItem::ofInt(70, 9));
    // The class's data ends with an id group; the last block below depends on this when it cuts
    // off the final item.
    EXPECT_EQ(items.back().code, 330);
    {
        SCOPED_TRACE("DXF");
        AcDbDxfItemFiler in(AcDb::kFileFiler, nullptr);
        in.setItems(items);
        QuorvelSpaceSketch read;
        ASSERT_EQ(read.dxfInFields(&in), Acad::eOk);
        same(read);
    }
    {
        SCOPED_TRACE("DXF without its own id");
        // Removes the closing 330 group from the shared list, so this block has to stay after the
        // one that reads the complete list.
        items.pop_back();
        AcDbDxfItemFiler in(AcDb::kFileFiler, nullptr);
        in.setItems(items);
        QuorvelSpaceSketch read;
        // The reader must report the absent group as an error with its text, and not accept a
        // sketch that ends early.
        EXPECT_EQ(read.dxfInFields(&in), Acad::eInvalidDxfCode);
        EXPECT_STREQ(in.errorMessage(), L"\nError: expected group code 330");
    }
}

// ---- figures, labels and rows on outlines given directly ------------------------------------------

TEST_F(Checkable, FiguresGiveTheirFormulaAndArea) {
    // The expected rows can be worked by hand. The right triangle uses its hypotenuse 5 and the
    // height 3 x 4 / 5 = 2.4. For chord 4 and bulge 0.5 the radius is 4 x (1 + 0.25) / (4 x 0.5) =
    // 2.5 and the angle 4 x atan(0.5) = 106.26 degrees, giving 3.125 x (1.8536 - 0.96) = 2.79.
    // With the bulge reversed, the same segment is taken from the 24 of the rectangle, leaving
    // 21.21.
    const struct {
        const char* name;
        Outline outline;
        std::vector<std::wstring> rows;
        double value;
    } cases[] = {
        {"rectangle 4 x 3", rect(0, 0, 3, 4), {L"PA-1: 4. x 3. = 12.", L"Net area:12."}, 12.0},
        {"right triangle, legs 3 and 4", {{0, 0}, {3, 0}, {0, 4}}, {L"PA-1: 5. x 2.4 / 2 = 6.", L"Net area:6."}, 6.0},
        {"trapezoid 6 and 4, height 2",
         {{0, 0}, {6, 0}, {5, 2}, {1, 2}},
         {L"PA-1: (4. + 6.) / 2 x 2. = 10.", L"Net area:10."},
         10.0},
        {"arc segment, chord 4, bulge 0.5",
         {{0, 0, 0.5}, {4, 0}},
         {L"PA-1: 2.5\u00b2 / 2 x (106.26 x 3.14 / 180 - sin(106.26)) = 2.79", L"Net area:2.79"},
         2.79},
        {"the same segment bulging into a 6 x 4 room",
         {{0, 0}, {6, 0, -0.5}, {6, 4}, {0, 4}},
         {L"PA-1: -(2.5\u00b2 / 2 x (106.26 x 3.14 / 180 - sin(106.26))) = -2.79", L"PA-2: 4. x 6. = 24.",
          L"Net area:21.21"},
         21.21},
        {"half-round bay on a 4 x 2 rectangle",
         {{0, 0}, {4, 0, 1.0}, {4, 2}, {0, 2}},
         {L"PA-1: 1.\u00b2 x 3.14 / 2 = 1.57", L"PA-2: 2. x 4. = 8.", L"Net area:9.57"},
         9.57},
        {"a repeated vertex and three colinear ones are cleaned",
         {{0, 0}, {2, 0}, {4, 0}, {4, 0}, {4, 3}, {0, 3}},
         {L"PA-1: 3. x 4. = 12.", L"Net area:12."},
         12.0},
        {"pentagon: the rectangle by its parallel sides, the gable a triangle",
         {{0, 0}, {4, 0}, {4, 2}, {2, 3}, {0, 2}},
         {L"PA-1: 2. x 4. = 8.", L"PA-2: 4. x 1. / 2 = 2.", L"Net area:10."},
         10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ArchCCheckableRoom room;
        ASSERT_EQ(build(room, {{1.0, {ring(c.outline)}}}), 1);
        ASSERT_EQ(room.getValues().length(), 1);
        // The tolerance is far below the printed step on purpose: the value is the sum of the
        // figures as printed, with 3.14 for pi. The half-round bay must give 1.57 + 8 = 9.57, and
        // the exact 9.5708 would fail.
        EXPECT_NEAR(room.getdValueAt(0), c.value, 1e-9);
        EXPECT_NEAR(room.getdTotalArea(), c.value, 1e-9);
        EXPECT_EQ(rowsOf(room), c.rows);
    }
}

TEST_F(Checkable, ProtocolRowsCarryLabelFormulaAndRightAlignedResult) {
    ArchCCheckableRoom room;
    ASSERT_EQ(build(room, {{1.0, {ring({{0, 0}, {4, 0, 1.0}, {4, 2}, {0, 2}})}}}), 1);
    // The same rows can go to a protocol instead of a sketch; here the room's writeCalculation
    // gets the protocol alone.
    ZUB_CExlProtokoll protocol(0);
    room.writeCalculation(&protocol);
    std::vector<std::vector<std::wstring>> rows;
    for (const ZUB_ExlZeile* row : protocol.getZeilen()) {
        std::vector<std::wstring> cells;
        // Each cell becomes its column, its text and a mark when the alignment is 2, so that one
        // comparison covers placement, content and alignment.
        for (const ZUB_ExlZelle* cell : row->m_aZellen)
            cells.push_back(std::wstring(cell->m_cStrSpalte) + L"=" + std::wstring(cell->m_cStrText) +
                            (cell->m_iAusrichtung == 2 ? L" (right)" : L""));
        rows.push_back(cells);
    }
    // Two figures give exactly two rows: the net area line that rowsOf adds by itself is not among
    // them.
    EXPECT_EQ(rows, (std::vector<std::vector<std::wstring>>{
                        {L"D=PA-1", L"E=1.\u00b2 x 3.14 / 2", L"F=1.57 (right)"},
                        {L"D=PA-2", L"E=2. x 4.", L"F=8. (right)"}}));
}

TEST_F(Checkable, HolesUpToTheMinimumDeductionAreNotDeducted) {
    // The holes measure 0.4, 0.5 and 0.6 against a limit of 0.5. The middle case settles the
    // boundary: a hole of exactly the limit is still not deducted, although its row prints a
    // less-than sign. The last is deducted in full, not just by what exceeds the limit: 24 - 0.6 =
    // 23.4.
    const struct {
        double width;  // of a hole 0.5 deep
        double value;
        std::wstring holeRow;
    } cases[] = {
        {0.8, 24.0, L"PA-2: 0.8 x 0.5 < 0.5 = 0.0"},
        {1.0, 24.0, L"PA-2: 1. x 0.5 < 0.5 = 0.0"},
        {1.2, 23.4, L"PA-2: -(1.2 x 0.5) = -0.6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        // Holes run clockwise.
        const Outline hole = {{1, 1}, {1, 1.5}, {1 + c.width, 1.5}, {1 + c.width, 1}};
        ArchCCheckableRoom room;
        ASSERT_EQ(build(room, {{1.0, {ring(rect(0, 0, 4, 6)), ring(hole, 1)}}}), 1);
        EXPECT_NEAR(room.getdValueAt(0), c.value, 1e-9);
        EXPECT_NEAR(room.getdTotalArea(), 24.0, 1e-9) << "the gross total never deducts holes";
        const std::vector<std::wstring> rows = rowsOf(room);
        // One row each for the outline and the hole, then the net line. The size is asserted first
        // because the next line reads rows[1].
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[1], c.holeRow);
    }
}

TEST_F(Checkable, FactorsOfRoomAndSpace) {
    {
        SCOPED_TRACE("room factor 0.8");
        ArchCCheckableRoom room;
        ASSERT_EQ(build(room, {{1.0, {ring(rect(0, 0, 5, 4))}}}), 1);
        // Set after the calculation: the factor is applied when the net line and the sum are asked
        // for, so the values already calculated stay as they were.
        room.setdFlaechenfaktor(0.8);
        EXPECT_EQ(rowsOf(room).back(), L"Net area:0.8 x 20. = 16.");
        EXPECT_NEAR(room.getdValueAt(0), 20.0, 1e-9);
        EXPECT_NEAR(room.getdTotalArea(), 20.0, 1e-9);
        // The argument chooses whether the room factor counts: 0 gives the plain 20, 1 gives 0.8 x
        // 20 = 16.
        EXPECT_NEAR(room.getdSumOfValues(0), 20.0, 1e-9);
        EXPECT_NEAR(room.getdSumOfValues(1), 16.0, 1e-9);
    }
    {
        SCOPED_TRACE("space factor 0.6");
        ArchCCheckableRoom room;
        ASSERT_EQ(build(room, {{0.6, {ring(rect(0, 0, 5, 4))}}}), 1);
        // Unlike the room factor, a space's factor enters each figure's row, so the net line
        // simply repeats the reduced 12 without naming a factor.
        EXPECT_EQ(rowsOf(room), (std::vector<std::wstring>{L"PA-1: 0.6 x (4. x 5.) = 12.", L"Net area:12."}));
    }
}

TEST_F(Checkable, EqualFiguresShareOneRowButMirrorImagesDoNot) {
    const Outline triangle = {{0, 0}, {3, 0}, {0, 4}};
    // Takes the outline by value, so the original triangle can be moved again from its own place.
    const auto moved = [](Outline o, double dx) {
        for (Vertex& v : o) v.x += dx;
        return o;
    };
    {
        SCOPED_TRACE("three equal triangles");
        ArchCCheckableRoom room;
        ASSERT_EQ(build(room, {{1.0, {ring(triangle), ring(moved(triangle, 10)), ring(moved(triangle, 20))}}}), 1);
        EXPECT_EQ(rowsOf(room),
                  (std::vector<std::wstring>{L"3 x PA-1: 3 x (5. x 2.4 / 2) = 18.", L"Net area:18."}));
        const auto figures = figuresOf(*room.getNodes()[0]);
        // Equal figures are not removed from the tree. All three stay and carry the label PA-1,
        // but the first speaks for them in the rows.
        ASSERT_EQ(figures.size(), 3u);
        for (const ArchCCheckableAbstractPrimitive* f : figures) EXPECT_EQ(std::wstring(f->getLabel()), L"PA-1");
        // Counts the others, not the figure itself: 2 repeats make the "3 x" of the row, and the
        // two hidden figures are those repeats.
        EXPECT_EQ(figures[0]->getnRepeats(), 2);
        EXPECT_EQ(figures[1]->getbHidden() + figures[2]->getbHidden(), 2);
    }
    {
        SCOPED_TRACE("a mirror image");
        // Also counter-clockwise with legs 3 and 4, but here the right angle is followed by the
        // leg of 4 and not of 3. No shift or turn brings it onto the first triangle, so it gets
        // its own label despite the equal formula.
        const Outline mirrored = {{10, 0}, {10, 4}, {7, 0}};
        ArchCCheckableRoom room;
        ASSERT_EQ(build(room, {{1.0, {ring(triangle), ring(mirrored)}}}), 1);
        EXPECT_EQ(rowsOf(room), (std::vector<std::wstring>{L"PA-1: 5. x 2.4 / 2 = 6.", L"PA-2: 5. x 2.4 / 2 = 6.",
                                                            L"Net area:12."}));
    }
    {
        SCOPED_TRACE("a figure below the area step");
        ArchCCheckableRoom room;
        // The sliver has 0.1 x 0.02 / 2 = 0.001 of area. It gets no row and uses up no number, so
        // the rectangle after it is still PA-1.
        ASSERT_EQ(build(room, {{1.0, {ring({{0, 0}, {0.1, 0}, {0, 0.02}}), ring(rect(5, 0, 2, 2))}}}), 1);
        EXPECT_EQ(rowsOf(room), (std::vector<std::wstring>{L"PA-1: 2. x 2. = 4.", L"Net area:4."}));
    }
}

TEST_F(Checkable, ArcsWhoseChordsCrossAreHalvedUntilNoneCrosses) {
    // Halving an arc of bulge b gives two of bulge tan(atan(b) / 2), so 2 becomes 0.618 and then
    // 0.284. The arc from (0, 2) to (0, 0) has its middle at (-2, 1). The point (-0.5, 1.2) lies
    // inside the two new chords, so one halving and 5 vertices are enough. The point (-1.9, 1.1)
    // lies just beyond the upper chord, which is at y = 1.05 there, so that half is halved again,
    // giving 6.
    const struct {
        const char* name;
        double x3, y3;  // the end of the edge that crosses the arc's chord
        int vertices;
        double firstBulge;
    } cases[] = {
        {"once", -0.5, 1.2, 5, std::tan(std::atan(2.0) / 2)},
        {"twice", -1.9, 1.1, 6, std::tan(std::atan(std::tan(std::atan(2.0) / 2)) / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ArchCCheckableSpaceStyleLoop loop;
        const ArchCCheckableRoom::Ring r = ring({{0, 2, 2.0}, {0, 0}, {0.5, 1}, {c.x3, c.y3}});
        loop.setRing(r.points, r.bulges);
        int i = 0, j = 0;
        // i and j receive the indices of the two edges: 0 is the arc, whose chord runs along x =
        // 0, and 2 is the edge from (0.5, 1) that passes through it.
        ASSERT_EQ(loop.findCrossingEdges(i, j), 1);
        EXPECT_EQ(i, 0);
        EXPECT_EQ(j, 2);
        loop.refineCrossingArcs();
        EXPECT_EQ(loop.getnVertices(), c.vertices);
        EXPECT_NEAR(loop.getdBulgeAt(0), c.firstBulge, 1e-12);
        // Asks the same search again, so the end condition is that no crossing is left and not
        // merely that vertices were added.
        EXPECT_EQ(loop.findCrossingEdges(i, j), 0);
    }
    // Two straight edges that cross are left as they are, and the outline is calculated unsplit.
    ArchCCheckableSpaceStyleLoop bow;
    // Edges 0 and 2 cross at (1, 1). With both bulges 0 there is nothing to halve, so the
    // refinement has to stop by itself instead of repeating for ever.
    const Outline bowTie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    const ArchCCheckableRoom::Ring r = ring(bowTie);
    bow.setRing(r.points, r.bulges);
    bow.refineCrossingArcs();
    EXPECT_EQ(bow.getnVertices(), 4);
    ArchCCheckableRoom room;
    EXPECT_EQ(build(room, {{1.0, {ring(bowTie)}}}), 1);
}

// ---- the entry on rooms of a drawing ---------------------------------------------------------------

struct SketchContent {
    // exists tells whether a sketch object could be opened at all, erased or not; the other fields
    // have meaning only when it is true.
    bool exists = false;
    bool erased = false;
    std::wstring layer;
    std::vector<std::pair<std::vector<double>, int>> lines;  // x0, y0, x1, y1 and the type
    std::vector<std::pair<std::wstring, std::pair<double, double>>> texts;
    std::vector<std::wstring> calc;
    // Accepts the line in either direction, since the sketch stores a line once whichever way it
    // was drawn. The type has to match exactly, the coordinates within 1e-9.
    bool hasLine(double x0, double y0, double x1, double y1, int type) const {
        for (const auto& [p, t] : lines) {
            if (t != type) continue;
            const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
            if ((near(p[0], x0) && near(p[1], y0) && near(p[2], x1) && near(p[3], y1)) ||
                (near(p[0], x1) && near(p[1], y1) && near(p[2], x0) && near(p[3], y0)))
                return true;
        }
        return false;
    }
};

// Helpers that build rooms in the drawing and read them back. They pass ids, not open pointers,
// and close what they open before returning; an object left open would make the next open for
// write fail.
class CheckableRooms : public Checkable {
protected:
    // A closed polyline of the outline in model space.
    AcDbObjectId polyline(const Outline& outline) {
        // Once InDenModelSpace has added it, the polyline belongs to the drawing: it is closed
        // here and not deleted.
        auto* pline = new AcDbPolyline();
        for (unsigned i = 0; i < outline.size(); ++i)
            pline->addVertexAt(i, AcGePoint2d(outline[i].x, outline[i].y), outline[i].bulge);
        pline->setClosed(true);
        AcDbObjectId id;
        EXPECT_EQ(InDenModelSpace(id, pline, db.get()), 1);
        pline->close();
        return id;
    }
    // The AEC space made from the closed polylines (outline and holes).
    AcDbObjectId space(const std::vector<Outline>& outlines) {
        AcDbObjectIdArray plines;
        for (const Outline& o : outlines) plines.append(polyline(o));
        // One outline with its holes must give exactly one geometry. The wrappers belong to the
        // caller and are deleted below, while the AEC space they refer to stays in the drawing and
        // is reached by its id.
        std::vector<ZUB_CAecGeometry*> geometries;
        ZUB_CAecGeometry::createFromPolyArray(geometries, plines, db.get());
        EXPECT_EQ(geometries.size(), 1u);
        AcDbObjectId id;
        for (ZUB_CAecGeometry* g : geometries) {
            id = g->getIdAec();
            delete g;
        }
        return id;
    }
    AcDbObjectId room(const AcDbObjectIdArray& spaces) {
        auto* r = new QuorvelSpace();
        EXPECT_EQ(r->Initialisierung(L"ZUB_RAUM"), 1);
        // Stores the ids as given, without looking at what they refer to, which lets a test put an
        // unreadable entity among the spaces.
        r->QuorvelSpaceBase::setObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces, spaces);
        const AcDbObjectId id = r->objectId();
        r->close();
        return id;
    }
    // The outlines together form a single space, the later ones being its holes. A room of several
    // spaces needs the overload that takes ids.
    AcDbObjectId room(const std::vector<Outline>& outlines) {
        AcDbObjectIdArray spaces;
        spaces.append(space(outlines));
        return room(spaces);
    }
    // The entry on the room (open for write) with the sketch switch; its result.
    int evaluate(const AcDbObjectId& roomId, int sketch) {
        QuorvelSpace* r = nullptr;
        // -1 keeps a room that could not be opened apart from the entry's own 0 for failure.
        if (acdbOpenObject(r, roomId, AcDb::kForWrite) != Acad::eOk) return -1;
        CZubAecSpacesApp& app = GetAppFromDbx();
        // The entry has no parameters: room and sketch switch travel through the application
        // object. Both are reset before the room is closed, so no pointer to a closed room stays
        // behind, while partAreas and dTraceableArea are left for the test to read.
        app.pEvaluatedRoom = r;
        app.iEvaluationMode = sketch;
        const int result = app.FlaecheNachvoll();
        app.pEvaluatedRoom = nullptr;
        app.iEvaluationMode = 0;
        r->close();
        return result;
    }
    AcDbObjectId sketchIdOf(const AcDbObjectId& roomId) {
        QuorvelSpace* r = nullptr;
        if (acdbOpenObject(r, roomId, AcDb::kForRead) != Acad::eOk) return AcDbObjectId::kNull;
        const AcDbObjectId id = r->getObjectIdMember(QuorvelSpace::kIdSketch);
        r->close();
        return id;
    }
    SketchContent sketchOf(const AcDbObjectId& roomId) {
        SketchContent content;
        QuorvelSpaceSketch* sketch = nullptr;
        // The last argument lets erased objects be opened too; without it an erased sketch could
        // not be told from none at all.
        if (acdbOpenObject(sketch, sketchIdOf(roomId), AcDb::kForRead, true) != Acad::eOk) return content;
        content.exists = true;
        content.erased = sketch->isErased();
        // layer() hands over an allocated string that the caller has to free once it is copied.
        if (ACHAR* layer = sketch->layer()) {
            content.layer = layer;
            free(layer);
        }
        const AcGePoint3dArray starts = sketch->getPoint3dArrayMember(QuorvelSpaceSketch::kLineStarts);
        const AcGePoint3dArray ends = sketch->getPoint3dArrayMember(QuorvelSpaceSketch::kLineEnds);
        const AcDbIntArray types = sketch->getIntArrayMember(QuorvelSpaceSketch::kLineTypes);
        for (int i = 0; i < types.length(); ++i)
            content.lines.push_back({{starts[i].x, starts[i].y, ends[i].x, ends[i].y}, types[i]});
        const AcGePoint3dArray positions = sketch->getPoint3dArrayMember(QuorvelSpaceSketch::kTextPositions);
        CStringArray texts, calc;
        sketch->getCStringArrayMember(QuorvelSpaceSketch::kTextParts, texts);
        sketch->getCStringArrayMember(QuorvelSpaceSketch::kCalcStrings, calc);
        // Text i belongs to position i, so the two arrays are read with one index.
        for (int i = 0; i < texts.GetSize(); ++i)
            content.texts.push_back({texts[i].GetString(), {positions[i].x, positions[i].y}});
        for (int i = 0; i < calc.GetSize(); ++i) content.calc.emplace_back(calc[i].GetString());
        sketch->close();
        return content;
    }

    // Splits into a 6 x 2 and a 2 x 2 rectangle, 12 + 4 = 16.
    const Outline lShape = {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 4}, {0, 4}};
    const Outline bay = {{0, 0}, {4, 0, 1.0}, {4, 2}, {0, 2}};
};

TEST_F(CheckableRooms, TheEntryFillsValuesTotalAndSketch) {
    CZubAecSpacesApp& app = GetAppFromDbx();
    const AcDbObjectId lRoom = room({lShape});
    // The second run finds the sketch of the first. It must give the same texts and rows, not
    // twice as many, so the sketch has to be emptied before it is filled.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(evaluate(lRoom, 1), 1);
        ASSERT_EQ(app.partAreas.length(), 1);
        EXPECT_NEAR(app.partAreas[0], 16.0, 1e-9);
        EXPECT_NEAR(app.dTraceableArea, 16.0, 1e-9);
        const SketchContent s = sketchOf(lRoom);
        ASSERT_TRUE(s.exists);
        // The edge from (6, 2) to (2, 2), carried on to the left side, cuts the L in two. The
        // texts stand at the centres of the parts: (3, 1) for 6 x 2 and (1, 3) for 2 x 2.
        EXPECT_TRUE(s.hasLine(2, 2, 0, 2, QuorvelSpaceSketch::kPlain)) << "the dividing line";
        EXPECT_EQ(s.texts, (decltype(s.texts){{L"PA-1", {3, 1}}, {L"PA-2", {1, 3}}}));
        EXPECT_EQ(s.calc, (std::vector<std::wstring>{L"PA-1: 6. x 2. = 12.", L"PA-2: 2. x 2. = 4.", L"Net area:16."}));
        // A typed line found after a plain one breaks the order; the scan remembers whether a
        // plain one has been seen.
        bool typedFirst = true, plainSeen = false;
        for (const auto& line : s.lines) {
            if (line.second == QuorvelSpaceSketch::kPlain) plainSeen = true;
            else if (plainSeen) typedFirst = false;
        }
        EXPECT_TRUE(typedFirst) << "typed lines stand before plain ones";
    }

    const AcDbObjectId bayRoom = room({bay});
    ASSERT_EQ(evaluate(bayRoom, 1), 1);
    ASSERT_EQ(app.partAreas.length(), 1);
    EXPECT_NEAR(app.partAreas[0], 9.57, 1e-9);
    EXPECT_NEAR(app.dTraceableArea, 9.57, 1e-9);
    const SketchContent s = sketchOf(bayRoom);
    EXPECT_EQ(s.calc, (std::vector<std::wstring>{L"PA-1: 1.² x 3.14 / 2 = 1.57", L"PA-2: 2. x 4. = 8.",
                                                   L"Net area:9.57"}));
    ASSERT_FALSE(s.texts.empty());
    EXPECT_EQ(s.texts[0].first, L"PA-1");
    // The text of the half circle stands midway between the arc's start (4, 0) and its outermost
    // point (5, 1).
    EXPECT_NEAR(s.texts[0].second.first, 4.5, 1e-9);
    EXPECT_NEAR(s.texts[0].second.second, 0.5, 1e-9);
    EXPECT_TRUE(s.hasLine(4, 0, 4, 2, QuorvelSpaceSketch::kPlain)) << "the chord of the arc edge";
    EXPECT_TRUE(s.hasLine(0, 0, 4, 0, QuorvelSpaceSketch::kMeasureOnly)) << "a height along the outline measures it";
    EXPECT_FALSE(s.hasLine(0, 0, 4, 0, QuorvelSpaceSketch::kMeasured));
    EXPECT_FALSE(s.hasLine(0, 0, 4, 0, QuorvelSpaceSketch::kPlain)) << "figure edges on the outline are left out";
    EXPECT_FALSE(s.hasLine(4, 2, 0, 2, QuorvelSpaceSketch::kPlain));
}

TEST_F(CheckableRooms, TheSketchSwitchAndAnErasedSketch) {
    using P = QuorvelSpacePrefs;
    CZubAecSpacesApp& app = GetAppFromDbx();
    const AcDbObjectId id = room({lShape});
    ASSERT_EQ(evaluate(id, 0), 1);
    EXPECT_NEAR(app.dTraceableArea, 16.0, 1e-9);
    ASSERT_EQ(app.partAreas.length(), 1);
    // The values above are still calculated with the switch off; what is saved is the sketch
    // object and its link in the room.
    EXPECT_TRUE(sketchIdOf(id).isNull()) << "switch off: no sketch made";

    // The text layer stays NUMS while the dimension layer changes: the first case expects the
    // sketch on the dimension layer, the second on the text layer.
    const struct {
        const char* dimensions;
        const wchar_t* layer;
    } cases[] = {{"DIMS", L"DIMS"}, {"", L"NUMS"}};
    P::setCStringMember(P::kSketchTextLayer, L"NUMS", db.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dimensions);
        P::setCStringMember(P::kSketchDimLayer, CString(c.dimensions), db.get());
        ASSERT_EQ(evaluate(id, 1), 1);
        const AcDbObjectId sketchId = sketchIdOf(id);
        ASSERT_FALSE(sketchId.isNull());
        // Erased and holding a stale line: it comes back emptied and filled anew.
        QuorvelSpaceSketch* sketch = nullptr;
        ASSERT_EQ(acdbOpenObject(sketch, sketchId, AcDb::kForWrite), Acad::eOk);
        sketch->addCalcString(L"stale");
        sketch->erase();
        sketch->close();
        ASSERT_EQ(evaluate(id, 1), 1);
        // The same id means the erased object was brought back and not replaced, so the room's
        // reference to it stays valid.
        EXPECT_EQ(sketchIdOf(id), sketchId);
        const SketchContent s = sketchOf(id);
        EXPECT_FALSE(s.erased);
        EXPECT_EQ(s.layer, c.layer);
        // Two figures and the net line; a stale row that survived would make four.
        EXPECT_EQ(s.calc.size(), 3u);
        // Switched off, the sketch stays as it is.
        ASSERT_EQ(evaluate(id, 0), 1);
        // Compared with the rows read before this run, so neither emptying nor refilling goes
        // unnoticed.
        EXPECT_EQ(sketchOf(id).calc, s.calc);
    }
}

// Without a sketch the outlines are split only when the figures are asked for: the figures,
// rows, values and totals are those of a node that split them at once for its sketch.
TEST_F(CheckableRooms, WithoutASketchTheSplitWaitsAndGivesTheSameFigures) {
    for (const Outline& outline : {lShape, bay}) {
        const AcDbObjectId id = room({outline});
        struct Result {
            std::vector<std::wstring> rows;
            size_t figures = 0;
            double sum = 0.0, total = 0.0;
        } results[2];
        // Both passes use the same room, and the switch doubles as the index: results[1] is the
        // pass with the sketch, results[0] the one without.
        for (int sketch : {1, 0}) {
            QuorvelSpace* r = nullptr;
            ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForWrite), Acad::eOk);
            {
                // The inner block ends the node's life before the room is closed, since the node
                // was set up on the open room.
                ArchCCheckableRoom node;
                node.setEvaluationMode(sketch);
                const int built = node.init(r, 0);
                ASSERT_EQ(built, 1);
                EXPECT_EQ(node.getSketch() != nullptr, sketch == 1);
                ASSERT_EQ(node.calculate(), 1);
                Result& result = results[sketch];
                result.rows = rowsOf(node);
                result.figures = figuresOf(*node.getNodes()[0]).size();
                result.sum = node.getdSumOfValues(0);
                result.total = node.getdTotalArea();
            }
            r->close();
        }
        EXPECT_EQ(results[0].rows, results[1].rows);
        EXPECT_EQ(results[0].figures, results[1].figures);
        // Makes sure there was something to split: a node that never split its outline would
        // otherwise agree with itself on a single figure.
        EXPECT_GT(results[0].figures, 1u);
        // Compared exactly, without a tolerance: splitting late must go through the same
        // arithmetic as splitting at once.
        EXPECT_EQ(results[0].sum, results[1].sum);
        EXPECT_EQ(results[0].total, results[1].total);
    }
}

TEST_F(CheckableRooms, TheUpdateEngineFillsTheSketchInTheTraceableMode) {
    using P = QuorvelSpacePrefs;
    CZubAecSpacesApp& app = GetAppFromDbx();
    // The application object outlives this test, so the old value is kept and put back right after
    // the update, before the checks that could end the test early.
    const int extended = app.bExtendedFeatures;
    app.bExtendedFeatures = 1;
    P::setIntMember(P::kTraceableMode, 1, db.get());
    const AcDbObjectId id = room({lShape});
    QuorvelSpace* r = nullptr;
    ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForWrite), Acad::eOk);
    r->setIntMember(QuorvelSpace::kNachvollziehbar, 1);
    // Closed before the update, because the engine has to open the room itself to write its areas.
    r->close();
    // Queues the room with both reasons; nothing is calculated until updateRooms works through the
    // queue.
    P::appendIdRoomToUpdate(id, zubreason::kArea | zubreason::kTraceable, db.get());
    app.updateRooms(db.get());
    app.bExtendedFeatures = extended;
    const SketchContent s = sketchOf(id);
    EXPECT_EQ(s.calc, (std::vector<std::wstring>{L"PA-1: 6. x 2. = 12.", L"PA-2: 2. x 2. = 4.", L"Net area:16."}));
    ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForRead), Acad::eOk);
    EXPECT_NEAR(r->getDoubleMember(QuorvelSpace::kFlaecheBrutto), 16.0, 1e-9);
    r->close();
}

TEST_F(CheckableRooms, AHoleOfTheSpaceIsDeductedFromItsValueOnly) {
    // The hole is 1.2 x 0.5 = 0.6, above the minimum deduction, so the part area is 24 - 0.6 =
    // 23.4 while the total keeps 24. It is drawn counter-clockwise like the outline and still
    // counts as a hole, so on this route the polyline's direction does not decide.
    const AcDbObjectId id = room({rect(0, 0, 6, 4), {{1, 1}, {2.2, 1}, {2.2, 1.5}, {1, 1.5}}});
    ASSERT_EQ(evaluate(id, 0), 1);
    const CZubAecSpacesApp& app = GetAppFromDbx();
    ASSERT_EQ(app.partAreas.length(), 1);
    EXPECT_NEAR(app.partAreas[0], 23.4, 1e-9);
    EXPECT_NEAR(app.dTraceableArea, 24.0, 1e-9);
}

// The evaluation hands its values back; the entry only copies them into the run-time object.
TEST_F(CheckableRooms, TheEvaluationReturnsWhatTheEntryLeaves) {
    struct Case {
        const char* desc;
        std::vector<Outline> outlines;
        double part, total;
    };
    const Case cases[] = {
        {"a plain rectangle", {rect(0, 0, 4, 4)}, 16.0, 16.0},
        {"a rectangle with a hole", {rect(0, 0, 6, 4), {{1, 1}, {2.2, 1}, {2.2, 1.5}, {1, 1.5}}}, 23.4, 24.0},
    };
    const CZubAecSpacesApp& app = GetAppFromDbx();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        const AcDbObjectId id = room(c.outlines);
        QuorvelSpace* r = nullptr;
        ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForWrite), Acad::eOk);
        const ZubTraceableResult got = evaluateTraceable(r, 0);
        // The room must be closed here, as evaluate opens it for write again a few lines below.
        r->close();
        EXPECT_EQ(got.result, 1);
        ASSERT_EQ(got.partAreas.length(), 1);
        EXPECT_NEAR(got.partAreas[0], c.part, 1e-9);
        EXPECT_NEAR(got.area, c.total, 1e-9);
        ASSERT_EQ(evaluate(id, 0), 1);
        ASSERT_EQ(app.partAreas.length(), 1);
        // Exact equality, because the entry is expected to copy the evaluation's numbers; the
        // tolerance above applies to the hand-worked areas.
        EXPECT_EQ(app.partAreas[0], got.partAreas[0]);
        EXPECT_EQ(app.dTraceableArea, got.area);
    }
    const ZubTraceableResult none = evaluateTraceable(nullptr, 1);
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.partAreas.length(), 0);
    EXPECT_EQ(none.area, 0.0);
}

TEST_F(CheckableRooms, FailuresLeaveTheTotal) {
    CZubAecSpacesApp& app = GetAppFromDbx();
    // Marks both results with values that no evaluation here gives, so a cleared list and an
    // untouched total can be told apart.
    app.partAreas.append(5.0);
    app.dTraceableArea = 7.0;
    app.pEvaluatedRoom = nullptr;
    EXPECT_EQ(app.FlaecheNachvoll(), 0) << "no room";
    EXPECT_EQ(app.partAreas.length(), 0);
    EXPECT_EQ(app.dTraceableArea, 7.0);

    AcDbObjectIdArray spaces;
    spaces.append(space({rect(0, 0, 2, 2)}));
    spaces.append(polyline(rect(5, 5, 1, 1)));  // no AEC space: cannot be read
    const AcDbObjectId id = room(spaces);
    // The first space could be read and would give 4, but one unreadable space fails the whole
    // room: no partial list is left and the total still holds 7.
    EXPECT_EQ(evaluate(id, 0), 0) << "a second space that cannot be read";
    EXPECT_EQ(app.partAreas.length(), 0);
    EXPECT_EQ(app.dTraceableArea, 7.0);
}

// ---- pictures and the trial drawing ----------------------------------------------------------------

// The lines of a block definition by colour, with their ends.
struct PictureLines {
    // Colour 7 marks the outline; lines of any other colour are collected as figures.
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> outline, figures;
};
// The block must already be open. Entities that are no lines fail to open as AcDbLine and are
// skipped.
PictureLines linesIn(AcDbBlockTableRecord* block) {
    PictureLines lines;
    for (const AcDbObjectId& id : block->entityIds()) {
        AcDbLine* line = nullptr;
        if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) continue;
        (line->colorIndex() == 7 ? lines.outline : lines.figures).emplace_back(line->startPoint(), line->endPoint());
        line->close();
    }
    return lines;
}

// A block definition in the drawing, open for write, for a picture to be drawn into.
AcDbBlockTableRecord* pictureBlock(AcDbDatabase* db, const wchar_t* name) {
    AcDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return nullptr;
    auto* block = new AcDbBlockTableRecord();
    block->setName(name);
    AcDbObjectId id;
    const bool added = table->add(id, block) == Acad::eOk;
    // The table is closed whether or not the block was added. A refused block still belongs to
    // this function and is deleted; an added one belongs to the drawing and goes back open, for
    // the caller to close.
    table->close();
    if (!added) {
        delete block;
        return nullptr;
    }
    return block;
}

// A room with a half-round bay: its arc is a chain of lines in colour 7 within 0.001 of the arc,
// its dividing line is drawn in colour 3; measuring lines are not drawn; without the traceable
// mode the picture stays empty.
TEST_F(CheckableRooms, PicturesDrawArcsAsChainsOfLinesAndTheDividingLines) {
    using P = QuorvelSpacePrefs;
    const AcDbObjectId id = room({bay});
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        P::setIntMember(P::kTraceableMode, mode, db.get());
        QuorvelSpace* r = nullptr;
        ASSERT_EQ(acdbOpenObject(r, id, AcDb::kForWrite), Acad::eOk);
        ArchCCheckableRoom node;
        ASSERT_EQ(node.init(r, 0), 1);
        ASSERT_EQ(node.calculate(), 1);
        AcDbBlockTableRecord* block = pictureBlock(db.get(), mode == 1 ? L"BAY-1" : L"BAY-0");
        ASSERT_NE(block, nullptr);
        // The result is 1 in both modes, so switched off is not a failure; the empty block is what
        // shows the difference.
        EXPECT_EQ(node.drawIntoBlock(block), 1);
        const PictureLines lines = linesIn(block);
        block->close();
        r->close();
        if (mode == 0) {
            EXPECT_TRUE(lines.outline.empty() && lines.figures.empty());
            continue;
        }
        // The arc about (4, 1) of radius 1 from (4, 0) to (4, 2), the three straight edges.
        int onArc = 0;
        for (const auto& [a, b] : lines.outline) {
            const AcGePoint3d centre(4, 1, 0);
            // Leaves the lines of the arc: the first test drops lines wholly left of x = 4, the
            // second those with an end off the circle. The bottom edge, for instance, ends at (4,
            // 0) on the circle but starts at (0, 0).
            if (a.x < 4.0 - 1e-9 && b.x < 4.0 - 1e-9) continue;
            if (std::fabs(a.distanceTo(centre) - 1.0) > 1e-9 || std::fabs(b.distanceTo(centre) - 1.0) > 1e-9) continue;
            ++onArc;
            const AcGePoint3d mid = a + (b - a) / 2.0;
            // A chord over the angle t strays from a unit circle by 1 - cos(t / 2). A limit of
            // 0.001 allows about 0.089 radians, so the half circle needs some 36 equal lines.
            EXPECT_LE(1.0 - mid.distanceTo(centre), 0.001 + 1e-12) << "within the tolerance of the arc";
        }
        // Keeps the check inside the loop from passing for want of lines on the arc.
        EXPECT_GE(onArc, 16);
        EXPECT_EQ(lines.outline.size(), static_cast<std::size_t>(onArc) + 3);
        for (const auto& [a, b] : lines.figures)
            EXPECT_FALSE(std::fabs(a.x - 4.0) < 1e-9 && std::fabs(b.x - 4.0) < 1e-9 && a.y != b.y &&
                         std::fabs(a.y - 1.0) > 1e-9 && std::fabs(b.y - 1.0) > 1e-9)
                << "the chord of the segment is a measuring line, not drawn";
    }
    P::setIntMember(P::kTraceableMode, 0, db.get());

    // A circle figure: 64 samples and the first again, 64 lines in colour 7.
    AcDbBlockTableRecord* block = pictureBlock(db.get(), L"CIRCLE");
    ASSERT_NE(block, nullptr);
    ArchCCheckableCircle circle(nullptr, AcGePoint3d(10, 10, 0), 2.0);
    int flag = 0;
    circle.drawOutline(&flag, block);
    const PictureLines lines = linesIn(block);
    block->close();
    // The 64 lines join 64 samples with the first one repeated, so the end of the last line has to
    // meet the start of the first.
    ASSERT_EQ(lines.outline.size(), 64u);
    EXPECT_TRUE(lines.outline.front().first.isEqualTo(lines.outline.back().second)) << "closed";
}

// The trial drawing on the layer of string member 0: a triangle as two right triangles cut at the
// foot of its height, a rectangle as one polyline, a rhombus (no rectangle) as triangles; the
// current layer is the one before afterwards.
TEST_F(CheckableRooms, TheTrialDrawingCutsTrianglesAndDrawsRectangles) {
    using P = QuorvelSpacePrefs;
    struct Case {
        const char* desc;
        Outline outline;
        std::vector<int> vertices;  // of the polylines drawn, sorted
    };
    // The triangle is cut into two of three vertices. The parallelogram falls into two triangles
    // that are cut in the same way, which makes four, while the rectangle stays one polyline of
    // four.
    const Case cases[] = {
        {"a triangle", {{0, 0}, {4, 0}, {1, 3}}, {3, 3}},
        {"a rectangle", rect(0, 0, 4, 3), {4}},
        {"a parallelogram", {{0, 0}, {4, 0}, {5, 3}, {1, 3}}, {3, 3, 3, 3}},
    };
    const CString layer = P::getCStringMember(P::kSketchTextLayer, db.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // The cases share one drawing and the trial drawing takes no room as argument, so rooms of
        // earlier cases are erased first or their figures would be counted again.
        AcDbObjectIdArray rooms;
        GetAppFromDbx().getArrayOfAllObjects(L"ZUB_RAUM", rooms, db.get());
        for (const AcDbObjectId& roomId : rooms) {
            AcDbObject* old = nullptr;
            if (acdbOpenObject(old, roomId, AcDb::kForWrite) == Acad::eOk) {
                old->erase();
                old->close();
            }
        }
        room({c.outline});
        const AcDbObjectId model = db->modelSpaceId();
        std::vector<AcDbObjectId> before;
        {
            AcDbBlockTableRecord* space = nullptr;
            ASSERT_EQ(acdbOpenObject(space, model, AcDb::kForRead), Acad::eOk);
            // Taken after the room was made, so the closed polyline it came from counts as old and
            // not as drawn by the trial.
            before = space->entityIds();
            // Model space has to be closed again before the trial drawing, which appends to it.
            space->close();
        }
        const AcDbObjectId previous = db->clayer();
        EXPECT_EQ(drawTrialDecomposition(), 1);
        EXPECT_EQ(db->clayer(), previous);
        AcDbBlockTableRecord* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, model, AcDb::kForRead), Acad::eOk);
        const std::vector<AcDbObjectId> after = space->entityIds();
        space->close();
        std::vector<int> drawn;
        for (const AcDbObjectId& id : after) {
            if (std::find(before.begin(), before.end(), id) != before.end()) continue;
            AcDbPolyline* pline = nullptr;
            if (acdbOpenObject(pline, id, AcDb::kForRead) != Acad::eOk) continue;
            ACHAR* name = pline->layer();
            // New entities count only if they are closed polylines on the text layer. The name may
            // be null, and it is freed either way.
            if (pline->isClosed() && name != nullptr && CString(name) == layer) drawn.push_back(int(pline->numVerts()));
            free(name);
            pline->close();
        }
        // The order in which the figures are drawn is not part of what is promised, so the vertex
        // counts are sorted before they are compared.
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, c.vertices);
    }
}

// With model space held open for write nothing is drawn: each polyline that the append refuses
// is deleted there, once, and the figures go on as the trial drawing always does.
TEST_F(CheckableRooms, TheTrialDrawingIntoAModelSpaceHeldOpenDrawsNothing) {
    room({rect(0, 0, 4, 3)});
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    // Read through the pointer that stays open, as is the comparison afterwards; closing model
    // space in between would let the appends succeed.
    const std::vector<AcDbObjectId> before = space->entityIds();
    // The result is still 1: refused polylines do not turn the trial drawing into a failure.
    EXPECT_EQ(drawTrialDecomposition(), 1);
    EXPECT_EQ(space->entityIds(), before);
    space->close();
}

// Metafile coordinates: from the picture's drawing origin, times 1000 towards zero; what lies
// beyond the integers is clamped to them.
TEST(PictureCoordinates, CountFromTheOriginAndClampToTheIntegers) {
    ZubCMetaFile picture;
    // 1234.5 becomes 1234 and -1234.5 becomes -1234; rounding down would give -1235 for the
    // second.
    EXPECT_EQ(metafilePoint(picture, 1.2345, -1.2345), CPoint(1234, -1234));
    picture.SetDrawingOrigin(4.0e6, -4.0e6);
    // The origin must be subtracted before the multiplication: 4,000,001.2345 times 1000 is about
    // 4.0e9, beyond the largest int of 2,147,483,647, while the difference 1.2345 gives 1234.
    EXPECT_EQ(metafilePoint(picture, 4.0e6 + 1.2345, -4.0e6), CPoint(1234, 0)) << "a plan far from the origin";
    picture.SetDrawingOrigin(0.0, 0.0);
    // With the origin back at zero, 3.0e6 times 1000 is 3.0e9 and lies outside the int range on
    // both sides, so the limits themselves come out.
    EXPECT_EQ(metafilePoint(picture, 3.0e6, -3.0e6), CPoint(INT_MAX, INT_MIN));
}

}  // namespace
