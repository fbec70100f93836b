// The utility functions: rounding, number texts, text splitting, bulges and length display
// units; the write upgrade of an entity on a locked layer; display configurations by scale.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "AcDbBlockTable.h"
#include "AcDbLayerTable.h"
#include "AcDbLine.h"
#include "AecDisplay.h"
#include "AecDrawingSetup.h"
#include "AecLayerKey.h"
#include "ZUB_CUpgradeOpenEntity.h"
#include "ZubDbHelpers.h"
#include "ZubLayerKeys.h"
#include "ZubLayerRecords.h"
#include "ZubSpacesUtil.h"
#include "ZubStringMapCsv.h"
#include "kavrax_fixture.h"
#include "libloaderapi.h"

namespace {

using kavraxtest::WorkingDrawing;

// Runden writes the result back through its first argument. Halves go towards positive infinity,
// not away from zero: 1.25 at step 0.5 is 2.5 steps, taken as 3, so 1.5, while -2.5 at step 1
// becomes -2. A step of 0 is no division by zero but stands for rounding to eight decimals.
TEST(Runden, RoundsToTheStepWithHalvesUp) {
    struct Case {
        double value, step, expected;
    } cases[] = {{1.24, 0.5, 1.0}, {1.25, 0.5, 1.5}, {2.5, 1, 3}, {-2.5, 1, -2}, {0.123456789, 0, 0.12345679}};
    for (const Case& c : cases) {
        double value = c.value;
        Runden(value, c.step);
        EXPECT_NEAR(value, c.expected, 1e-9) << c.value << " step " << c.step;
    }
}

// Only zeros are trimmed, never the decimal point, so 3 with two decimals gives "3." and not "3".
// Without decimals there is no fraction to trim, and the zeros of 10 and 100 must survive.
TEST(ZubPrintlf, PrintsRoundedAndTrimsZerosUnlessKept) {
    struct Case {
        double value;
        int decimals, keepZeros;
        const wchar_t* expected;
    } cases[] = {{12.3456, 2, 0, L"12.35"}, {3, 2, 0, L"3."},  {3, 2, 1, L"3.00"},
                 {2.5, 2, 0, L"2.5"},       {10, 0, 0, L"10"}, {100, 0, 0, L"100"}};
    for (const Case& c : cases) EXPECT_STREQ(ZubPrintlf(c.value, c.decimals, c.keepZeros).GetString(), c.expected);
}

// The number texts are what the C runtime's "%.<n>lf" prints of the rounded value (17 significant
// digits, then half up), trailing zeros trimmed unless kept: checked against the general
// formatting on chosen values and on a spread of others.
TEST(ZubPrintlf, PrintsWhatTheGeneralFormattingPrints) {
    // Builds the expected text by the slow way: the value, a copy, is rounded to the step
    // 10^-decimals, then printed with a format made on the spot. For 12.3456 and two decimals the
    // step is 0.01, the format "%.2lf" and the text "12.35".
    const auto reference = [](double value, int decimals, int keepZeros) {
        Runden(value, std::pow(10.0, -decimals));
        CString format;
        format.Format(L"%%.%dlf", decimals);
        CString text;
        text.Format(format, value);
        // The test for decimals keeps whole numbers intact, since trimming "100" would leave "1".
        // The search for a point leaves texts without one alone, such as those of infinities and
        // NaN.
        if (keepZeros == 0 && decimals > 0 && text.Find(L'.') >= 0) text.TrimRight(L'0');
        return std::wstring(text.GetString());
    };
    // Signed zeros, halves that binary fractions hit exactly (0.125) or only nearly (2.675),
    // carries into a new digit (9.999999995), the largest and the smallest double, NaN and both
    // infinities. The largest double has 309 digits before the point, so with 25 decimals the text
    // runs to 335 characters.
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, 0.125, 0.005, 2.675, 1e-9, -1e-9, 4.9999999949,
                                   9.999999995, 99.999999999, 0.1 + 0.2, 1.0 / 3.0, -2.0 / 3.0, 25.0, 16.0,
                                   123456789.123456789, 1e15 + 0.3, 9.87654321e17, 1e22, -3.5e25, 1.7976931348623157e308,
                                   4.9e-324, std::nan(""), HUGE_VAL, -HUGE_VAL};
    // A fixed seed gives the same 2000 values in each run, so a failure can be repeated. The
    // multiplication wraps around modulo 2^64, which is well defined for unsigned types.
    unsigned long long state = 12345;
    for (int i = 0; i < 2000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The upper 53 bits fit a double exactly, which gives a fraction from 0 up to but not
        // including 1.
        const double unit = double(state >> 11) / double(1ull << 53);
        // The remainder is 0 to 15, so the exponent runs from -6 to 9.
        const int scale = int((state >> 3) % 16) - 6;
        // Taking off 0.3 makes roughly three values in ten negative.
        values.push_back((unit - 0.3) * std::pow(10.0, scale));
    }
    for (double value : values)
        for (int decimals : {0, 1, 2, 3, 8, 12, 25})
            for (int keepZeros : {0, 1})
                ASSERT_EQ(std::wstring(ZubPrintlf(value, decimals, keepZeros).GetString()),
                          reference(value, decimals, keepZeros))
                    << value << " with " << decimals << " decimals, keep " << keepZeros;
}

// A separator closes the field before it, and text after the last one counts only if there is
// some: "a;b;" has two fields, ";a" has two with the first empty, and an empty text has none.
TEST(GetStringArray, CountsEmptyFieldsButNotATrailingEmptyOne) {
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> fields;
    } cases[] = {{L"a;;b", {L"a", L"", L"b"}}, {L"a;b;", {L"a", L"b"}}, {L";a", {L"", L"a"}}, {L"", {}},
                 {L"whole", {L"whole"}}};
    for (const Case& c : cases) {
        CStringArray fields;
        // The old entry must be gone afterwards; if it stayed, both the count and the first field
        // would be wrong.
        fields.Add(L"stale");
        // Has to be an assertion, since the loop below indexes the array by the expected count.
        ASSERT_EQ(getStringArray(fields, c.text, L';'), static_cast<int>(c.fields.size())) << c.text;
        for (std::size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(fields[i].GetString(), c.fields[i]) << c.text;
    }
}

// The separator stays with the prefix, as in "Raum " and "H=". Without a separator the digits at
// the end are the number, so "A12" splits into "A" and 12. A comma counts as decimal point, and a
// rest that is no number gives 0.
TEST(SplitStringIntoPrefixAndDouble, SplitsAtTheLastSeparatorOrTheTrailingNumber) {
    struct Case {
        const wchar_t* text;
        const wchar_t* prefix;
        double value;
    } cases[] = {{L"Raum 12.5", L"Raum ", 12.5}, {L"A12", L"A", 12}, {L"x=abc", L"x=", 0},
                 {L"H=2,5", L"H=", 2.5},         {L"", L"", 0}};
    for (const Case& c : cases) {
        // Both outputs start with wrong contents, so the row with the empty text also proves that
        // they are written and not just left alone.
        CString prefix = L"stale";
        double value = -1;
        ZUB_SplitStringIntoPrefixAndDouble(c.text, prefix, value);
        EXPECT_STREQ(prefix.GetString(), c.prefix) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

// A bulge is the tangent of a quarter of the arc's angle, negative when the arc runs clockwise.
// From (1,0) to (0,1) the counterclockwise way is 90 degrees, giving tan(22.5°), about 0.414; the
// clockwise way is 270 degrees, giving -tan(67.5°), about -2.414. Equal end points give 0 and not
// a full circle.
TEST(CalcBulgeOfArc, QuarterCounterClockwiseAndThreeQuartersClockwise) {
    const AcGePoint3d start(1, 0, 0), end(0, 1, 0), centre(0, 0, 0);
    EXPECT_NEAR(calcBulgeOfArc(start, end, centre, 0), std::tan(M_PI / 8), 1e-9);
    EXPECT_NEAR(calcBulgeOfArc(start, end, centre, 1), -std::tan(3 * M_PI / 8), 1e-9);
    EXPECT_NEAR(calcBulgeOfArc(start, AcGePoint3d(-1, 0, 0), centre, 0), 1.0, 1e-9) << "half circle";
    EXPECT_EQ(calcBulgeOfArc(start, start, centre, 0), 0.0);
}

TEST(CalcGaussArea, AreaAndOrientation) {
    AcGePoint3dArray square;
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) square.append(AcGePoint3d(x, y, 0));
    double area = 0;
    // Starts at -1 so that an answer of 0 must have been written by the call.
    int clockwise = -1;
    ASSERT_EQ(calcGaussArea(square, area, clockwise), 1);
    EXPECT_DOUBLE_EQ(area, 1.0);
    EXPECT_EQ(clockwise, 0);
    square.reverse();
    calcGaussArea(square, area, clockwise);
    EXPECT_EQ(clockwise, 1);
    // Two points enclose nothing, which is answered with 0 instead of an area of zero and success.
    square.setLogicalLength(2);
    EXPECT_EQ(calcGaussArea(square, area, clockwise), 0);
}

TEST(ModuleFiles, FolderOfAModuleAndFilesByPattern) {
    CString folder = L"untouched";
    EXPECT_EQ(ZUB_getDirNameFromApp(folder, nullptr), 0);
    EXPECT_STREQ(folder.GetString(), L"untouched");
    ASSERT_EQ(ZUB_getDirNameFromApp(folder, GetModuleHandleW(L"KavraxDBX.dbx")), 1);
    EXPECT_FALSE(folder.IsEmpty());
    // This folder comes without a closing backslash, whereas ZUB_GetLongFileNameFrom below hands
    // its folder back with one.
    EXPECT_NE(folder.Right(1), L"\\");

    // The folder "c" below the test folder plays the part of drive C:, so the file made here is
    // found as C:\plans. The pattern differs from folder and file in upper and lower case on
    // purpose.
    std::filesystem::create_directories(kavraxtest::tempFolder() / "c" / "Plans");
    // The unnamed stream is closed at the end of the statement, so the file is complete before it
    // is searched for.
    std::ofstream(kavraxtest::tempFolder() / "c" / "Plans" / "Long Room Name.txt") << "x";
    CString name;
    ASSERT_EQ(ZUB_GetLongFileNameFrom(L"C:\\plans\\*.TXT", folder, name), 1);
    EXPECT_STREQ(folder.GetString(), L"C:\\plans\\");
    EXPECT_STREQ(name.GetString(), L"Long Room Name.txt");
    EXPECT_EQ(ZUB_GetLongFileNameFrom(L"C:\\plans\\*.dwg", folder, name), 0);
}

// The two numbers in the call are the key column and the value column, counted from 0. A
// successful read replaces the map, even by an empty one; a missing or empty file returns 0 and
// leaves it as it was.
TEST(StringMapFromCsv, KeysAndValuesBelowTheHeaderAsTheyStand) {
    const std::filesystem::path folder = kavraxtest::tempFolder() / "c" / "Maps";
    std::filesystem::create_directories(folder);
    const struct {
        const char* what;
        const char* text;  // lines end in CR LF
        int result;
        std::map<CString, CString> map;
    } cases[] = {
        {"only a header below comments", "# rooms\r\nkey;value\r\n", 1, {}},
        {"rows, a short one, a later key again and blanks kept",
         "key;value;more\r\nA;1\r\n# B;2\r\nshort\r\nC; 3 \\t\r\nA;4\r\n", 1,
         {{L"A", L"4"}, {L"C", L" 3 \\t"}}},
        {"reading stops at the first empty line", "key;value\r\nA;1\r\n\r\nB;2\r\n", 1, {{L"A", L"1"}}},
        {"an empty file", "", 0, {{L"kept", L"yes"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Binary mode writes the CR LF pairs as given; text mode on Windows would add a second CR
        // to each. Each case overwrites the file of the one before.
        std::ofstream(folder / "map.csv", std::ios::binary) << c.text;
        // The entry put in beforehand tells a replaced map from an untouched one.
        std::map<CString, CString> map = {{L"kept", L"yes"}};
        EXPECT_EQ(ZUB_buildStringMapFromCSV(L"C:\\Maps\\map.csv", 0, 1, map), c.result);
        EXPECT_EQ(map, c.map);
    }
    std::map<CString, CString> map = {{L"kept", L"yes"}};
    EXPECT_EQ(ZUB_buildStringMapFromCSV(L"C:\\Maps\\missing.csv", 0, 1, map), 0);
    EXPECT_EQ(map.size(), 1u);
    std::ofstream(folder / "map.csv", std::ios::binary) << "key;value\r\nA;1;x\r\n";
    EXPECT_EQ(ZUB_buildStringMapFromCSV(L"C:\\Maps\\map.csv", 2, 0, map), 1);
    EXPECT_EQ(map, (std::map<CString, CString>{{L"x", L"A"}})) << "any two columns";
}

using LengthDisplay = WorkingDrawing;

// The value passed in is in metres and is multiplied by the factor that belongs to the drawing's
// unit code. Code 99 leaves the value unchanged.
TEST_F(LengthDisplay, OneMetreInTheDrawingsDisplayUnit) {
    struct Case {
        int unit;
        double expected;
    } cases[] = {{2, 1}, {24, 100}, {25, 1000}, {31, 39.3701}, {30, 3.28084}, {99, 1}};
    for (const Case& c : cases) {
        AecDbDrawingSetup* setup = nullptr;
        ASSERT_EQ(aecOpenDrawingSetup(db.get(), setup, AcDb::kForWrite), Acad::eOk);
        setup->setLengthUnit(c.unit);
        // Closed before the conversion looks at the setup, since an object open for write cannot
        // be opened for read as well.
        setup->close();
        EXPECT_NEAR(ZUB_ToCurLengthDisplay(1.0, db.get()), c.expected, 1e-4) << "unit " << c.unit;
    }
}

TEST_F(LengthDisplay, WithoutSetupTheValueStays) { EXPECT_DOUBLE_EQ(ZUB_ToCurLengthDisplay(2.5, db.get()), 2.5); }

TEST_F(LengthDisplay, DegenerateCallsAnswerZero) {
    // Any value but 0 will do: it shows that the failed call leaves its output alone.
    double scale = 7;
    EXPECT_EQ(GetViewportScale(scale, 1), 0) << "no viewport block";
    EXPECT_EQ(scale, 7);
    EXPECT_EQ(setWidthFactorForAllAttributes(nullptr, 1.0), 0);
    AcDbObjectIdArray ids;
    EXPECT_EQ(ZUB_SelectEntitiesByDxfName(ids, L""), 0);
}

using UpgradeOpen = WorkingDrawing;

// The guard lets a line that was opened for read be changed although its layer is locked. The test
// checks the guard's two answers, a real change of colour, and the layer's state after the guard
// has gone.
TEST_F(UpgradeOpen, EntityOnALockedLayerBecomesWritableAndTheLayerStaysLocked) {
    AcDbObjectId layerId;
    ASSERT_EQ(ZUB_GetLayerIdFromLayerName(layerId, L"Locked", 1, db.get()), 1);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    line->setLayer(layerId);
    AcDbObjectId lineId;
    ASSERT_EQ(InDenModelSpace(lineId, line, db.get()), 1);
    // The line now belongs to the drawing, so it is closed and not deleted.
    line->close();
    int previous = 0;
    lockLayer(layerId, previous);

    AcDbLine* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, lineId, AcDb::kForRead), Acad::eOk);
    {
        ZUB_CUpgradeOpenEntity upgrade(opened);
        EXPECT_EQ(upgrade.isWriteEnabled(), 1);
        EXPECT_EQ(upgrade.didUpgrade(), 1);
        EXPECT_EQ(opened->setColorIndex(1), Acad::eOk);
        // The line is closed while the guard still exists; the guard's destructor runs at the end
        // of this block.
        opened->close();
    }
    int state = -1;
    // lockLayer reports the state it found, so this second call serves as the question whether the
    // layer was still locked.
    lockLayer(layerId, state);
    EXPECT_EQ(state, 1) << "locked after the guard";

    AcDbLine* writable = nullptr;
    ASSERT_EQ(acdbOpenObject(writable, lineId, AcDb::kForWrite), Acad::eOk);
    {
        // An entity already open for write is usable, but the guard has upgraded nothing and says
        // so.
        ZUB_CUpgradeOpenEntity already(writable);
        EXPECT_EQ(already.isWriteEnabled(), 1);
        EXPECT_EQ(already.didUpgrade(), 0);
    }
    writable->close();
    ZUB_CUpgradeOpenEntity none(nullptr);
    EXPECT_EQ(none.isWriteEnabled(), 0);
}

using LayerKeys = WorkingDrawing;

// With the fourth text empty, the layer takes the key's own name, "Kavrin". The second call
// returns 1 because the key exists, yet its "Other" is not taken over.
TEST_F(LayerKeys, KeysAreMadeOnceAndTheirLayersFound) {
    ASSERT_EQ(ZUB_createLayerKeyDef(L"Kavrin", db.get(), L"Rooms", L"", 7, L"", -3, L"", 1), 1);
    EXPECT_EQ(ZUB_createLayerKeyDef(L"Kavrin", db.get(), L"Rooms", L"Other", 7, L"", -3, L"", 1), 1);
    CString layer;
    ASSERT_EQ(ZUB_getLayerNameFromKey(L"Kavrin", layer, db.get()), 1);
    EXPECT_STREQ(layer.GetString(), L"Kavrin") << "an existing key is left as it is";
    EXPECT_EQ(ZUB_createLayerKeyDef(L"", db.get(), L"", L"", 7, L"", -3, L"", 1), 0);
    EXPECT_EQ(ZUB_getLayerNameFromKey(L"Missing", layer, db.get()), 0);

    // A key of another current style whose layer exists: found without switching styles.
    auto* style = new AecDbLayerKeyStyle();
    AcDbObjectId styleId;
    ASSERT_EQ(aecAddLayerKeyStyle(db.get(), L"Velmora", style, styleId), Acad::eOk);
    AecDbLayerKey wall;
    wall.name = L"Wand";
    wall.layer = L"A_Wand";
    style->addKey(wall);
    style->close();
    AecDbDrawingSetup* setup = nullptr;
    ASSERT_EQ(aecOpenDrawingSetup(db.get(), setup, AcDb::kForWrite), Acad::eOk);
    setup->setLayerKeyStyleName(L"Velmora");
    setup->close();
    AcDbObjectId made, found;
    // The layer is made first, so the next call has to find this one and return the same id
    // instead of making another.
    ASSERT_EQ(ZUB_GetLayerIdFromLayerName(made, L"A_Wand", 1, db.get()), 1);
    EXPECT_EQ(ZUB_createLayerFromDef(L"Wand", found, db.get()), 1);
    EXPECT_EQ(found, made);
    ASSERT_EQ(aecOpenDrawingSetup(db.get(), setup, AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(setup->layerKeyStyleName(), L"Velmora");
    setup->close();
}

// Length code 2 is the one for which ZUB_ToCurLengthDisplay keeps a value in metres unchanged.
TEST_F(LayerKeys, MetresSetTheUnitCodes) {
    EXPECT_EQ(setUnitToMeter(nullptr), 0);
    ASSERT_EQ(setUnitToMeter(db.get()), 1);
    AecDbDrawingSetup* setup = nullptr;
    ASSERT_EQ(aecOpenDrawingSetup(db.get(), setup, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(setup->lengthUnit(), 2);
    EXPECT_DOUBLE_EQ(setup->unitScale(), 0.001);
    EXPECT_EQ(setup->areaUnit(), 55);
    EXPECT_EQ(setup->volumeUnit(), 96);
    setup->close();
}

using DisplayConfiguration = WorkingDrawing;

TEST_F(DisplayConfiguration, TheScaleChoosesThePlanConfiguration) {
    ASSERT_EQ(aecEnsureStandardContent(db.get()), Acad::eOk);
    AcDbObjectId setId;
    // The plan sets are added by hand because a configuration needs a display set of its name, as
    // the last check of this test shows.
    for (const wchar_t* set : {L"Plan 1-50", L"Plan 1-100", L"Plan 1-200"}) aecAddDisplaySet(db.get(), set, setId);
    std::wstring before;
    ASSERT_EQ(aecCurrentDisplayConfig(db.get(), before), Acad::eOk);

    // Scale codes 10 and 14 report success yet leave the current configuration, while 12 selects
    // "Plan 1-100".
    for (int scale : {10, 14}) {
        EXPECT_EQ(setDisplayConfigurationByScale(db.get(), scale, 0), 1);
        std::wstring current;
        aecCurrentDisplayConfig(db.get(), current);
        EXPECT_EQ(current, before) << "scale " << scale << " changes nothing";
    }
    EXPECT_EQ(setDisplayConfigurationByScale(db.get(), 12, 0), 1);
    std::wstring current;
    aecCurrentDisplayConfig(db.get(), current);
    EXPECT_EQ(current, L"Plan 1-100");
    AcDbObjectId configId;
    EXPECT_EQ(aecDisplayConfigId(db.get(), L"Plvx 3D", configId), Acad::eOk);
    EXPECT_NE(aecDisplayConfigId(db.get(), L"Deckenplan", configId), Acad::eOk) << "no display set of that name";
}

// This drawing skips aecEnsureStandardContent, so the call must fail before it has made even one
// configuration.
TEST_F(DisplayConfiguration, WithoutTheSetModelNothingIsMade) {
    EXPECT_EQ(setDisplayConfigurationByScale(db.get(), 12, 0), 0);
    EXPECT_TRUE(aecDisplayConfigNames(db.get()).empty());
}

}  // namespace
