// The texts of the plan labels: rounding, units, split widths, level lines and raised digits;
// the re-alignment of texts for export and the visibility of the label components.
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "AcDbBlockTable.h"
#include "AcDbLayerTable.h"
#include "AcDbText.h"
#include "AcDbTextStyleTable.h"
#include "AcDbViewport.h"
#include "AcDbXrecord.h"
#include "AecDispProps.h"
#include "ArchOpeningLabel.h"
#include "LabelExport.h"
#include "PlvxDict.h"
#include "tundrel_fixture.h"

namespace {

// As the cases below use it, unit mode 0 writes metres, 1 centimetres, 2 centimetres below 1 m and
// metres from there on, and 3 millimetres. Raised digits get half of `height`, so 0.25 appears as
// \H0.1250 in the text.
LabelNumberStyle style(int unitMode, int precision, int precisionCm, bool stacked = false, double height = 0.25) {
    LabelNumberStyle s;
    s.unitMode = unitMode;
    s.precision = precision;
    s.precisionCm = precisionCm;
    s.stacked = stacked;
    s.textHeight = height;
    return s;
}

TEST(LabelText, RoundsToTheStep) {
    // 1.0049 is 200.98 steps of 0.005 and goes to 201, 1.0024 is 200.48 steps and goes to 200.
    // Exactly half a step, 0.0025, goes up to 0.005, and a step of 0 returns the value unchanged.
    const struct {
        double value, step, expected;
    } cases[] = {{1.0049, 0.005, 1.005}, {1.0024, 0.005, 1.0}, {0.99995, 0.0, 0.99995}, {0.0025, 0.005, 0.005},
                 {-0.0026, 0.005, -0.005}, {1.26, 0.01, 1.26}};
    // The tolerance is needed because multiples of 0.005 have no exact binary form.
    for (const auto& c : cases) EXPECT_NEAR(RoundToStep(c.value, c.step), c.expected, 1e-12) << c.value;
}

struct SizeCase {
    const char* name;
    // Both in metres. `second` is one part of a split width and the other part is the rest, width
    // - second; 0 stands for a width that is not split.
    double width, second;
    LabelNumberStyle style;
    const wchar_t* prefix;
    const wchar_t* expected;
};

TEST(LabelText, WidthTexts) {
    // With three decimals 1.005 keeps "1.00" and raises the 5, while for 1.0 the zero tail is
    // dropped. In mixed mode 0.99995 already counts as 1 m, so it reads 1.00 and not a centimetre
    // value. 1.26 with a part of 0.76 leaves 0.50; a part of 0.0009 is below 1 mm and the width
    // stays whole. The prefix B%s%d must come out as it went in, so it may not be used as a format
    // string.
    const SizeCase cases[] = {
        {"stacked metres", 1.005, 0, style(0, 3, 1, true), L"", L"1.00\\Q;{\\A1;{\\H0.1250;\\S 5;}}"},
        {"stacked metres, zero tail", 1.0, 0, style(0, 3, 1, true), L"", L"1.00"},
        {"mixed below 1 m in cm", 0.885, 0, style(2, 2, 1), L"", L"88.5"},
        {"mixed from 1 m in m", 1.01, 0, style(2, 2, 1), L"", L"1.01"},
        {"mixed just under 1 m in m", 0.99995, 0, style(2, 2, 1), L"", L"1.00"},
        {"split, larger part first", 1.26, 0.76, style(0, 2, 0), L"", L"0.76+0.50"},
        {"split, tie: rest first", 1.0, 0.5, style(0, 2, 0), L"", L"0.50+0.50"},
        {"split part under 1 mm", 1.26, 0.0009, style(0, 2, 0), L"", L"1.26"},
        {"centimetres", 0.91, 0, style(1, 0, 0), L"", L"91"},
        {"millimetres", 0.91, 0, style(3, 0, 0), L"", L"910"},
        {"prefix with a percent sign", 0.91, 0, style(1, 0, 0), L"B%s%d", L"B%s%d 91"},
        {"stacked centimetres", 0.885, 0, style(1, 0, 1, true, 0.5), L"", L"88\\Q;{\\A1;{\\H0.2500;\\S 5;}}"},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(FormatWidthText(c.prefix, c.width, c.second, c.style), c.expected) << c.name;
    // The prefix is set off by a space, and an empty one leaves no space at the start of the text.
    EXPECT_EQ(FormatHeightText(L"H", 2.01, style(1, 0, 0)), L"H 201");
    EXPECT_EQ(FormatHeightText(L"", 2.01, style(0, 2, 0)), L"2.01");
}

TEST(LabelText, LevelLinesCarryTheirSign) {
    const LabelNumberStyle heights = style(1, 0, 0);
    // A level line gets a plus sign above the reference, and at zero the plus-minus mark, the
    // latter only when a rounding step is given: with 0.0 the text is a bare 0. Below the
    // reference the number brings its own minus. A line that is not a level gets no plus.
    const struct {
        const char* name;
        double value;
        bool level;
        double rounding;
        const wchar_t* mark;
        const wchar_t* expected;
    } cases[] = {
        {"above the reference", 0.9, true, 0.005, L"%%p", L"RPH +90"},
        {"at the reference, SHX", 0.0, true, 0.005, L"%%p", L"RPH %%p0"},
        {"at the reference, TrueType", 0.0, true, 0.005, L"\u00B1", L"RPH \u00B10"},
        {"at the reference without rounding", 0.0, true, 0.0, L"%%p", L"RPH 0"},
        {"below the reference", -0.13, true, 0.005, L"%%p", L"RPH -13"},
        {"not a level line", 0.9, false, 0.005, L"%%p", L"RPH 90"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatLineValueText(L"RPH", c.value, c.level, c.rounding, c.mark, heights), c.expected) << c.name;
    EXPECT_EQ(FormatLineValueText(L"", 0.9, true, 0.005, L"%%p", heights), L"+90");
    // The %% inside the name is copied through as it stands, like the percent signs in a width
    // prefix.
    EXPECT_EQ(FormatLineValueText(L"F%%PH", 0.77, false, 0.005, L"%%p", heights), L"F%%PH 77");
    // The font file decides the mark: an SHX font gets the control code %%p, a TrueType font the
    // Unicode character.
    EXPECT_EQ(plusMinusMark(L"romans.shx"), L"%%p");
    EXPECT_EQ(plusMinusMark(L"arial.ttf"), L"\u00B1");
}

TEST(LabelText, PropertyNamesSplitIntoFiveParts) {
    std::wstring parts[5];
    EXPECT_EQ(SplitPropertyNames(L"a;b;c;d;e;f", parts), 5);
    EXPECT_EQ(parts[0], L"a");
    // The fifth part takes the whole rest, further separators included, so six names still give a
    // count of 5.
    EXPECT_EQ(parts[4], L"e;f");
    EXPECT_EQ(SplitPropertyNames(L"a", parts), 1);
    EXPECT_EQ(parts[0], L"a");
    // `parts` still held "b" from the first call, so this shows that unused parts are emptied and
    // the array can be used again.
    EXPECT_EQ(parts[1], L"");
    // An empty name before the first separator keeps its place and is counted, so x stays the
    // second part.
    EXPECT_EQ(SplitPropertyNames(L";x", parts), 2);
    EXPECT_EQ(parts[0], L"");
    EXPECT_EQ(parts[1], L"x");
}

using ProjectZero = tundreltest::WorkingDrawing;

TEST_F(ProjectZero, ReadsTheStoredHeightOnly) {
    // A start value other than 0 makes it visible that a failed read sets the height to 0 and does
    // not leave it as it was.
    double height = 7.0;
    EXPECT_FALSE(ReadProjectZero(height, db.get()));
    EXPECT_EQ(height, 0.0);
    // The right key and a real number, but in group 40; the reader accepts the height only from
    // group 140.
    resbuf* wrongGroup = acutBuildList(40, 1.5, 0);
    tundreltest::putRecord(db.get(), L"SETTINGS", L"ZNULL", wrongGroup);
    acutRelRb(wrongGroup);
    EXPECT_FALSE(ReadProjectZero(height, db.get()));
    resbuf* stored = acutBuildList(140, 1.5, 0);
    tundreltest::putRecord(db.get(), L"SETTINGS", L"ZNULL", stored);
    // The list still belongs to the test after putRecord, so it is released here.
    acutRelRb(stored);
    EXPECT_TRUE(ReadProjectZero(height, db.get()));
    EXPECT_EQ(height, 1.5);
}

}  // namespace

namespace {

// Re-aligned texts of height 1 with their alignment point at (10, 5): two characters measure
// 1.4 wide; "gy" reaches below the baseline (measured 4/3 tall: tall, descent 1/3).
TEST(LabelExport, PositionsFollowTheMeasuredExtents) {
    struct Case {
        const char* name;
        const wchar_t* string;
        AcDb::TextHorzMode horizontal;
        AcDb::TextVertMode vertical;
        double x, y;
    };
    // Centring moves the text left by half its width, 0.7, right alignment by all of it, 1.4. On
    // the bottom, "gy" is raised by its descent of 1/3. For the middle, its box runs from -1/3 to
    // 1 with its centre at 1/3, which is the 0.5 - 1/6 taken off y. An empty text has no extents
    // and lands on the alignment point itself.
    const Case cases[] = {
        {"centred on the baseline", L"12", AcDb::kTextCenter, AcDb::kTextBase, 10 - 0.7, 5},
        {"right on the bottom, no descent", L"12", AcDb::kTextRight, AcDb::kTextBottom, 10 - 1.4, 5},
        {"right on the bottom with descent", L"gy", AcDb::kTextRight, AcDb::kTextBottom, 10 - 1.4, 5 + 1.0 / 3},
        {"middle", L"12", AcDb::kTextMid, AcDb::kTextBase, 10 - 0.7, 5 - 0.5},
        {"middle and tall", L"gy", AcDb::kTextMid, AcDb::kTextBase, 10 - 0.7, 5 - (0.5 - 1.0 / 6)},
        {"vertically middle", L"12", AcDb::kTextLeft, AcDb::kTextVertMid, 10, 5 - 0.5},
        {"empty", L"", AcDb::kTextRight, AcDb::kTextVertMid, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbText text;
        text.setTextString(c.string);
        text.setHeight(1.0);
        text.setHorizontalMode(c.horizontal);
        text.setVerticalMode(c.vertical);
        // A position far from the alignment point: any share it had in the result would show in
        // the comparisons below.
        text.setPosition(AcGePoint3d(-3, -3, 0));
        text.setAlignmentPoint(AcGePoint3d(10, 5, 0));
        adjustAlignmentForExport(&text);
        EXPECT_NEAR(text.position().x, c.x, 1e-9);
        EXPECT_NEAR(text.position().y, c.y, 1e-9);
        EXPECT_EQ(text.height(), 1.0);
        EXPECT_EQ(text.horizontalMode(), c.horizontal);
    }
}

TEST(LabelExport, AlignedTextsScaleTheirHeightAndFittedTextsTheirWidth) {
    for (const AcDb::TextHorzMode mode : {AcDb::kTextAlign, AcDb::kTextFit}) {
        AcDbText text;
        text.setTextString(L"12");
        text.setHeight(1.0);
        text.setHorizontalMode(mode);
        text.setPosition(AcGePoint3d(0, 0, 0));
        // The points are 2.8 apart and the text measures 1.4, so the factor is 2. kTextAlign puts
        // it into the height and kTextFit into the width factor, and the start point stays. The
        // second point lies straight above the first, which matches the rotation of 90 degrees.
        text.setAlignmentPoint(AcGePoint3d(0, 2.8, 0));
        text.setRotation(std::numbers::pi / 2);
        adjustAlignmentForExport(&text);
        EXPECT_NEAR(text.height(), mode == AcDb::kTextAlign ? 2.0 : 1.0, 1e-9);
        EXPECT_NEAR(text.widthFactor(), mode == AcDb::kTextFit ? 2.0 : 1.0, 1e-9);
        EXPECT_TRUE(text.position().isEqualTo(AcGePoint3d(0, 0, 0))) << text.position().x << " " << text.position().y;
    }
}

using TextStyles = tundreltest::WorkingDrawing;

TEST_F(TextStyles, TheStylesXScaleDoesNotWidenTheText) {
    AcDbTextStyleTable* styles = nullptr;
    ASSERT_EQ(db->getTextStyleTable(styles, AcDb::kForWrite), Acad::eOk);
    auto* wide = new AcDbTextStyleTableRecord();
    wide->setName(L"Wide");
    wide->setXScale(2.0);
    AcDbObjectId wideId;
    ASSERT_EQ(styles->add(wideId, wide), Acad::eOk);
    // The table owns the record after add, so it is closed and not deleted. Record and table are
    // released here because an object open for write cannot be opened for read by other code.
    wide->close();
    styles->close();
    AcDbText text;
    text.setTextStyle(wideId);
    text.setTextString(L"12");
    text.setHeight(1.0);
    // Two characters of 0.7 times this factor give the expected 2.8; with the style's scale of 2
    // applied as well it would be 5.6.
    text.setWidthFactor(2.0);
    text.setHorizontalMode(AcDb::kTextRight);
    text.setAlignmentPoint(AcGePoint3d(10, 5, 0));
    adjustAlignmentForExport(&text);
    EXPECT_NEAR(text.position().x, 10 - 2.8, 1e-9) << "the text's own width factor counts, the style's x scale not";
}

TEST(LabelExport, CentredTextTakesItsPositionFromItsAlignmentPoint) {
    AcDbText text;
    text.setTextString(L"12");
    text.setHeight(1.0);
    text.setHorizontalMode(AcDb::kTextCenter);
    text.setAlignmentPoint(AcGePoint3d(10, 5, 0));
    adjustAlignmentForExport(&text);
    EXPECT_NEAR(text.position().x, 10 - 0.7, 1e-9) << "half of two characters 0.7 wide";
    EXPECT_NEAR(text.position().y, 5, 1e-9);
    // The alignment point is only read: the position is worked out from it and it keeps its value.
    EXPECT_EQ(text.alignmentPoint(), AcGePoint3d(10, 5, 0));
}

}  // namespace

namespace {

using ComponentVisibility = tundreltest::WorkingDrawing;

// Adds a layer to the drawing and returns its id, with table and record closed again. The checks
// are EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
// function that returns one.
AcDbObjectId addLayer(AcDbDatabase* db, const wchar_t* name, bool off, bool frozen, bool plotted) {
    AcDbLayerTable* layers = nullptr;
    EXPECT_EQ(db->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(name);
    layer->setIsOff(off);
    layer->setIsFrozen(frozen);
    layer->setIsPlottable(plotted);
    AcDbObjectId id;
    EXPECT_EQ(layers->add(id, layer), Acad::eOk);
    layer->close();
    layers->close();
    return id;
}

TEST_F(ComponentVisibility, ByComponentLayerAndViewport) {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    AcDbObjectId zero;
    layers->getAt(L"0", zero);
    // This must come before the addLayer calls, which open the same table for write and would fail
    // while it is open for read.
    layers->close();
    const AcDbObjectId shown = addLayer(db.get(), L"Shown", false, false, true);
    const AcDbObjectId frozenInViewport = addLayer(db.get(), L"FrozenThere", false, false, true);
    // A viewport that freezes one layer.
    auto* viewport = new AcDbViewport();
    AcDbObjectIdArray frozen;
    frozen.append(frozenInViewport);
    viewport->freezeLayersInViewport(frozen);
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* paper = nullptr;
    ASSERT_EQ(blocks->getAt(L"*Paper_Space", paper, AcDb::kForWrite), Acad::eOk);
    blocks->close();
    AcDbObjectId viewportId;
    // From here on the drawing owns the viewport, so it is closed and not deleted; the block is
    // open for write because an entity is appended to it.
    ASSERT_EQ(paper->appendAcDbEntity(viewportId, viewport), Acad::eOk);
    viewport->close();
    paper->close();

    // The checks are independent: a layer frozen in the viewport hides the component even without
    // the layer check, and a null viewport id leaves that check out. A null layer id does no harm
    // without the layer check, but with it the component counts as hidden. The addLayer calls in
    // the rows run while the table is built, before the first comparison.
    const struct {
        const char* name;
        bool visible;
        AcDbObjectId layer;
        bool checksLayers;
        AcDbObjectId viewport;
        bool expected;
    } cases[] = {
        {"switched off", false, shown, false, AcDbObjectId(), false},
        {"no layer check, no viewport", true, AcDbObjectId(), false, AcDbObjectId(), true},
        {"layer that cannot be opened", true, AcDbObjectId(), true, AcDbObjectId(), false},
        {"layer off", true, addLayer(db.get(), L"Off", true, false, true), true, AcDbObjectId(), false},
        {"layer frozen", true, addLayer(db.get(), L"Frozen", false, true, true), true, AcDbObjectId(), false},
        {"layer not plotted", true, addLayer(db.get(), L"NoPlot", false, false, false), true, AcDbObjectId(), false},
        {"layer shown", true, shown, true, AcDbObjectId(), true},
        {"frozen in the viewport", true, frozenInViewport, false, viewportId, false},
        {"shown in the viewport", true, shown, false, viewportId, true},
        {"layer 0 in the viewport", true, zero, true, viewportId, true},
    };
    for (const auto& c : cases) {
        AecDispCompEnt component(L"Leader");
        component.setVisible(c.visible);
        component.setLayerId(c.layer);
        EXPECT_EQ(IsComponentVisible(&component, c.checksLayers, c.viewport), c.expected) << c.name;
    }
}

}  // namespace
