// The line-type combo box: its entries from the drawing and its owner-drawn pattern samples.
#include <string>
#include <vector>

#include "AcDbLinetypeTable.h"
#include "CLineDrawComboBox.h"
#include "dorvanui_fixture.h"
#include "gdi_objects.h"

namespace dorvanuitest {
namespace {

// Only the x ends are kept, since drawItem checks the y of each line itself. The defaulted
// comparison lets whole vectors of segments be compared at once.
struct Segment {
    int x1, x2;
    bool operator==(const Segment&) const = default;
};

// Supplies a parent window for the combo boxes and helpers that add line types to the drawing,
// read back the list and record what one item draws. The parent is made after the base set-up and
// destroyed before the base tear-down.
class LineTypeCombo : public DorvanUITest {
protected:
    void SetUp() override {
        DorvanUITest::SetUp();
        ASSERT_TRUE(parent_.Create(L"Static", L"dialog", WS_POPUP, RECT{0, 0, 300, 300}, nullptr, 0));
    }
    void TearDown() override {
        parent_.DestroyWindow();
        DorvanUITest::TearDown();
    }
    void create(CLineDrawComboBox& combo) {
        ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, RECT{0, 0, 100, 200}, &parent_, 1001));
    }
    // Follows the drawing's convention for patterns: a positive length is a dash, a negative one a
    // gap, and 0 a dot. The number of dashes is set first because the lengths are then set by
    // index.
    void addLineType(const wchar_t* name, std::vector<double> dashes) {
        AcDbLinetypeTable* table = nullptr;
        ASSERT_EQ(db()->getLinetypeTable(table, AcDb::kForWrite), Acad::eOk);
        auto* record = new AcDbLinetypeTableRecord;
        record->setName(name);
        record->setNumDashes(static_cast<int>(dashes.size()));
        double length = 0;
        for (std::size_t i = 0; i < dashes.size(); ++i) {
            record->setDashLengthAt(static_cast<int>(i), dashes[i]);
            // Gaps count with their absolute length, so 0.5 and -0.25 give a pattern length of
            // 0.75.
            length += dashes[i] < 0 ? -dashes[i] : dashes[i];
        }
        record->setPatternLength(length);
        ASSERT_EQ(table->add(record), Acad::eOk);
        // Record and table are open for writing up to here. They must be closed before a combo box
        // can read the table.
        record->close();
        table->close();
    }
    static std::vector<std::wstring> entries(CLineDrawComboBox& combo) {
        std::vector<std::wstring> names;
        for (int i = 0; i < combo.GetCount(); ++i) {
            // The item data is a pointer to the line type, not a text. An entry without one shows
            // up in the comparison as "<no data>".
            const auto* lineType = reinterpret_cast<const ZUB_CLineType*>(combo.GetItemData(i));
            names.push_back(lineType ? lineType->m_name.GetString() : L"<no data>");
        }
        return names;
    }
    // The lines and texts drawn for one item from x 0 to 100.
    static void drawItem(CLineDrawComboBox& combo, const ZUB_CLineType& lineType, std::vector<Segment>& lines,
                         std::vector<win::gdi::DrawOp>& texts) {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_COMBOBOX;
        item.itemAction = ODA_DRAWENTIRE;
        item.hDC = dc.GetSafeHdc();
        // A height of 20 puts the middle at y 10, which the checks on the lines below rely on.
        item.rcItem = RECT{0, 0, 100, 20};
        item.itemData = reinterpret_cast<ULONG_PTR>(&lineType);
        combo.DrawItem(&item);
        // The recorded operations belong to the device context, so they are read before it is
        // deleted.
        for (const auto& op : win::gdi::operations(dc.GetSafeHdc())) {
            if (op.kind == "line") {
                EXPECT_EQ(op.points[0].y, 10);
                EXPECT_EQ(op.points[1].y, 10);
                lines.push_back({op.points[0].x, op.points[1].x});
            } else if (op.kind == "text") {
                texts.push_back(op);
            }
        }
        dc.DeleteDC();
    }

    CWnd parent_;
};

TEST_F(LineTypeCombo, FlagsLeaveOutTheStandardNamesInAnyCase) {
    addLineType(L"Ausgezogen", {});
    addLineType(L"DASHED", {0.5, -0.25});
    struct Case {
        const char* desc;
        int flags[4];
        std::vector<std::wstring> want;
    };
    // The first two flags cover ByBlock and ByLayer, the third Continuous and the fourth
    // Ausgezogen. A flag need only be nonzero: the 7 in the last case works like a 1. DASHED is no
    // standard name and stays in every case.
    const Case cases[] = {
        {"nothing left out", {0, 0, 0, 0}, {L"ByBlock", L"ByLayer", L"Continuous", L"Ausgezogen", L"DASHED"}},
        {"the first three", {1, 1, 1, 0}, {L"Ausgezogen", L"DASHED"}},
        {"all four", {1, 1, 1, 1}, {L"DASHED"}},
        {"continuous and ausgezogen", {0, 0, 7, 1}, {L"ByBlock", L"ByLayer", L"DASHED"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        CLineDrawComboBox combo;
        create(combo);
        combo.LoadList(c.flags[0], c.flags[1], c.flags[2], c.flags[3]);
        EXPECT_EQ(entries(combo), c.want);
        EXPECT_EQ(combo.entryCount(), static_cast<int>(c.want.size()));
        combo.DestroyWindow();
    }
}

// Nothing is added to the drawing, so three flags empty the list and the fourth is not needed. The
// item height must be 20 even without entries.
TEST_F(LineTypeCombo, DrawingWithOnlyTheStandardLineTypesGivesAnEmptyCombo) {
    CLineDrawComboBox combo;
    create(combo);
    combo.LoadList(1, 1, 1, 0);
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.entryCount(), 0);
    MEASUREITEMSTRUCT measure{};
    combo.MeasureItem(&measure);
    EXPECT_EQ(measure.itemHeight, 20u);
    combo.DestroyWindow();
}

TEST_F(LineTypeCombo, ItemDrawsItsSampleFromTwoTo39AndItsNameFrom42) {
    struct Case {
        const char* desc;
        const wchar_t* name;
        std::vector<double> dashes;
        std::vector<Segment> want;
    };
    // Samples run from x 2 and are cut at 39. DASHED at scale 16 has dashes of 8 and gaps of 4
    // pixels: 2 to 10, 14 to 22, 26 to 34, then 38 to 39 instead of 46. The iso pattern keeps its
    // lengths 12 and 3, so its third dash starts at 32 and is cut as well.
    const Case cases[] = {
        {"no dashes: one line", L"CONTINUOUS", {}, {{2, 39}}},
        {"DASHED at scale 16", L"DASHED", {0.5, -0.25}, {{2, 10}, {14, 22}, {26, 34}, {38, 39}}},
        {"iso in any case at scale 1", L"acad_IsO02w100", {12, -3}, {{2, 14}, {17, 29}, {32, 39}}},
        {"a dot: 2-pixel dashes and gaps", L"DOT", {0.0},
         {{2, 4}, {6, 8}, {10, 12}, {14, 16}, {18, 20}, {22, 24}, {26, 28}, {30, 32}, {34, 36}, {38, 39}}},
    };
    // No window is created for this combo box; DrawItem is called directly and gets the context,
    // rectangle and line type from the item.
    CLineDrawComboBox combo;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // The pattern length is passed as 0.0 in every case, so the expected samples follow from
        // the name and the dashes alone.
        ZUB_CLineType lineType(c.name, 0.0, static_cast<int>(c.dashes.size()));
        for (double d : c.dashes) lineType.m_dashes.AddTail(new ZUB_CDash(d, AcDbObjectId(), 0, AcGeVector2d(), 1.0));
        std::vector<Segment> lines;
        std::vector<win::gdi::DrawOp> texts;
        drawItem(combo, lineType, lines, texts);
        EXPECT_EQ(lines, c.want);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.name);
        EXPECT_EQ(texts[0].flags, static_cast<UINT>(DT_SINGLELINE | DT_VCENTER));
        EXPECT_EQ(texts[0].rect.left, 42);
        // The name ends 2 pixels before the right edge of the item, which is 100 pixels wide.
        EXPECT_EQ(texts[0].rect.right, 98);
    }
}

TEST_F(LineTypeCombo, SampleAtAnAngleRunsBetweenTheRectanglesCrossings) {
    ZUB_CLineType continuous(L"CONTINUOUS", 0.0, 0);
    struct Case {
        const char* desc;
        POINT start;
        double angle;
        std::vector<POINT> want;  // empty: nothing drawn
    };
    // Angles are in degrees, and 90 runs towards smaller y. In the second case the start lies
    // inside the box, 5 pixels from the left side and 15 from the right, so the line begins at x
    // 0. In the third, y 50 lies outside 0 to 20 and there is no crossing.
    const Case cases[] = {
        {"upwards from the bottom", {10, 20}, 90.0, {{10, 20}, {10, 0}}},
        {"the nearer crossing first", {5, 5}, 0.0, {{0, 5}, {20, 5}}},
        {"a line that misses the box", {50, 50}, 0.0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ZUB_drawLineTypeSample(dc, continuous, c.start, RECT{0, 0, 20, 20}, c.angle, 1.0);
        std::vector<POINT> drawn;
        for (const auto& op : win::gdi::operations(dc.GetSafeHdc()))
            if (op.kind == "line") drawn = op.points;
        // When nothing was drawn the vector stays empty and matches the empty expectation. The
        // test stops on unequal sizes because the loop indexes both vectors.
        ASSERT_EQ(drawn.size(), c.want.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].x, c.want[i].x);
            EXPECT_EQ(drawn[i].y, c.want[i].y);
        }
        dc.DeleteDC();
    }
}

}  // namespace
}  // namespace dorvanuitest
