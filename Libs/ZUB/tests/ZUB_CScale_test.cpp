// The drawing scale table: factors to indices, texts, the custom scale kept for the process, the
// current scale stored in the working drawing, and scale layer names.
#include "ZUB_CScale.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "ArchCDrawingPrefs.h"
#include "ZubReportRecorder.h"
#include "rxclass.h"

namespace {

// Checks the scale table through static calls of ZUB_CScale, so what links one call to the next is
// state kept elsewhere: the custom text and factor held for the process, and the index stored in
// the working drawing. The fixture therefore gives each test a fresh database, makes it the
// working one and zeroes the report count, then undoes the process-wide part at the end. Factors
// and layer names run through case tables; the other tests follow sequences in which the order of
// the setCurrentScale calls matters. The preference classes must be registered before a drawing
// can store its scale, which the function below does on the first SetUp.
void registerPrefsClassesOnce() {
    // The initialiser of a local static runs once per process, so the SetUp of later tests passes
    // through here without registering the classes again.
    static const bool done = [] {
        ArchCBasisNOD::rxInit();
        ArchCPreferences::rxInit();
        ArchCDrawingPrefs::rxInit();
        // Has to follow the rxInit calls, because it links the newly registered classes into the
        // runtime class tree.
        acrxBuildClassHierarchy();
        return true;
    }();
    (void)done;
}

class ZubScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerPrefsClassesOnce();
        db = std::make_unique<AcDbDatabase>(true, true);
        // The scale calls take no database argument and find the drawing through the host
        // services, so this has to precede any of them.
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
        // The counter outlives a single test; without the reset, reports of an earlier test would
        // break the exact counts expected below.
        zubtest::recordedReportCount() = 0;
    }
    void TearDown() override {
        // Put the process-wide custom text back for the next test.
        acdbHostApplicationServices()->setWorkingDatabase(db.get());
        // 100 is a standard factor, so the text of index 0 goes back to "...anderer", which the
        // round-trip test relies on. The custom factor is not reset by this: after 125 it stays
        // 125, so no test may assume its starting value.
        ZUB_CScale::setCurrentScale(100.0);
        // Cleared before the database is destroyed, so that the host services are not left
        // pointing at a deleted drawing.
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db.reset();
    }
    std::unique_ptr<AcDbDatabase> db;
};

struct FactorCase {
    const char* desc;
    double factor;
    ZUB_CScale::eScales scale;
};
// The tolerance lies between the two cases around 2880: 2880.000004 is 4e-6 off and matches,
// 2880.00002 is 2e-5 off and becomes custom. Zero stands for the default 1:100 and not for custom,
// while a negative factor matches nothing.
const FactorCase kFactorCases[] = {
    {"zero is the default scale", 0.0, ZUB_CScale::eScale1_100},
    {"zero within the tolerance", 4e-6, ZUB_CScale::eScale1_100},
    {"the default scale itself", 100.0, ZUB_CScale::eScale1_100},
    {"within 1e-5 of 2880", 2880.000004, ZUB_CScale::eScale1_2880},
    {"just outside the tolerance of 2880", 2880.00002, ZUB_CScale::eScaleCustom},
    {"the smallest factor", 0.1, ZUB_CScale::eScale10_1},
    {"a fractional factor", 2.5, ZUB_CScale::eScale1_2_5},
    {"the largest factor", 10000.0, ZUB_CScale::eScale1_10000},
    {"no entry of the table", 125.0, ZUB_CScale::eScaleCustom},
    {"a negative factor", -50.0, ZUB_CScale::eScaleCustom},
};

TEST_F(ZubScaleTest, FactorToIndex) {
    for (const auto& c : kFactorCases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(ZUB_CScale::getScaleFromFactor(c.factor), c.scale);
    }
}

TEST_F(ZubScaleTest, EveryStandardEntryRoundTripsAndNamesItsFactor) {
    ASSERT_EQ(ZUB_CScale::getNumberOfScales(), 22);
    EXPECT_STREQ(ZUB_CScale::getScaleText(ZUB_CScale::eScaleCustom), L"...anderer");
    EXPECT_STREQ(ZUB_CScale::getScaleText(ZUB_CScale::eScale10_1), L"M 10:1");
    EXPECT_STREQ(ZUB_CScale::getScaleText(ZUB_CScale::eScale1_2_5), L"M 1:2.5");
    // Starts at 1 because index 0 is the custom scale, whose factor depends on earlier
    // setCurrentScale calls and has no fixed way back to an index.
    for (int i = 1; i < ZUB_CScale::getNumberOfScales(); ++i) {
        const auto scale = static_cast<ZUB_CScale::eScales>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(ZUB_CScale::getScaleFromFactor(ZUB_CScale::getScaleFactor(scale)), scale);
        // "M 1:<factor>" for the reducing scales: the text and the factor tell the same scale.
        if (i >= ZUB_CScale::eScale1_1) {
            CString expected;
            // %g drops trailing zeros, so 2.5 gives "M 1:2.5" and 10000 gives "M 1:10000". It
            // keeps six significant digits; a factor of 1000000 would print in exponent form and
            // no longer match.
            expected.Format(L"M 1:%g", ZUB_CScale::getScaleFactor(scale));
            EXPECT_STREQ(ZUB_CScale::getScaleText(scale), expected);
        }
    }
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

TEST_F(ZubScaleTest, IndexOutsideTheTableIsReported) {
    // Valid indices run from 0 to 21, so 22 is the first one past the end.
    const auto outside = static_cast<ZUB_CScale::eScales>(22);
    EXPECT_STREQ(ZUB_CScale::getScaleText(outside), L"");
    EXPECT_DOUBLE_EQ(ZUB_CScale::getScaleFactor(static_cast<ZUB_CScale::eScales>(-1)), 100.0);
    CString layer = L"WAND";
    ZUB_CScale::makeLayerToScaleLayer(layer, outside);
    EXPECT_STREQ(layer, L"WAND");
    // One report for each of the three calls: the text falls back to empty, the factor to 100 and
    // the layer name stays as it was.
    EXPECT_EQ(zubtest::recordedReportCount(), 3);
}

TEST_F(ZubScaleTest, CustomScaleIsKeptForTheProcessAndStoredAsIndexZero) {
    // 125 has no table entry, so the drawing stores index 0 and the factor itself lives only in
    // the process-wide custom scale. Its text is written with three decimals.
    ZUB_CScale::setCurrentScale(125.0);
    EXPECT_EQ(ZUB_CScale::getCurrentScale(), ZUB_CScale::eScaleCustom);
    EXPECT_STREQ(ZUB_CScale::getScaleText(ZUB_CScale::eScaleCustom), L"M 1:125.000");
    EXPECT_DOUBLE_EQ(ZUB_CScale::getScaleFactor(ZUB_CScale::eScaleCustom), 125.0);
    EXPECT_DOUBLE_EQ(ZUB_CScale::getScaleFactor(), 125.0);
    EXPECT_STREQ(ZUB_CScale::getCurrentScaleText(), L"M 1:125.000");

    // Another drawing sees the same custom scale: it is not kept per drawing.
    AcDbDatabase other(true, true);
    acdbHostApplicationServices()->setWorkingDatabase(&other);
    EXPECT_STREQ(ZUB_CScale::getScaleText(ZUB_CScale::eScaleCustom), L"M 1:125.000");
    // The local database is destroyed when the test ends, so it must stop being the working one
    // before that.
    acdbHostApplicationServices()->setWorkingDatabase(db.get());

    ZUB_CScale::setCurrentScale(50.0);
    EXPECT_EQ(ZUB_CScale::getCurrentScale(), ZUB_CScale::eScale1_50);
    // Reads the preferences directly to show that the drawing holds the table index, 11 for 1:50,
    // and not the factor.
    EXPECT_EQ(ArchCDrawingPrefs::getCurrentScale(db.get()), 11);
    EXPECT_STREQ(ZUB_CScale::getScaleText(ZUB_CScale::eScaleCustom), L"...anderer");
    EXPECT_DOUBLE_EQ(ZUB_CScale::getScaleFactor(ZUB_CScale::eScaleCustom), 125.0) << "the factor stays";
    EXPECT_DOUBLE_EQ(ZUB_CScale::getScaleFactor(), 50.0);

    ZUB_CScale::setCurrentScale(0.0);
    EXPECT_EQ(ZUB_CScale::getCurrentScale(), ZUB_CScale::eScale1_100);
}

TEST_F(ZubScaleTest, DrawingWithoutPreferencesHasNoCurrentScale) {
    // -1 is no entry of the table. It tells "nothing stored" apart from index 0, which means a
    // custom scale.
    EXPECT_EQ(static_cast<int>(ZUB_CScale::getCurrentScale()), -1);
    // Taken as the default scale, without a report: a new drawing is not a fault.
    EXPECT_DOUBLE_EQ(ZUB_CScale::getScaleFactor(), 100.0);
    EXPECT_STREQ(ZUB_CScale::getCurrentScaleText(), L"M 1:100");
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(static_cast<int>(ZUB_CScale::getCurrentScale()), -1);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

// Has what the scale class asks of a combo box.
struct ComboBoxModel {
    // The leftover item proves that the box is emptied first: without ResetContent the count would
    // be 23 instead of 22.
    std::vector<std::wstring> items = {L"old"};
    void ResetContent() { items.clear(); }
    int AddString(LPCWSTR text) {
        items.emplace_back(text);
        return static_cast<int>(items.size()) - 1;
    }
};

TEST_F(ZubScaleTest, ComboBoxIsFilledWithTheTableInIndexOrder) {
    // Set before filling, so that item 0 shows the custom text in place of "...anderer".
    ZUB_CScale::setCurrentScale(125.0);
    ComboBoxModel combo;
    EXPECT_EQ(ZUB_CScale::fillComboBox(&combo), 1);
    ASSERT_EQ(combo.items.size(), 22u);
    EXPECT_EQ(combo.items[0], L"M 1:125.000");
    EXPECT_EQ(combo.items[12], L"M 1:100");
    EXPECT_EQ(combo.items[21], L"M 1:10000");
    // The cast gives the null pointer a type from which the combo box class can be deduced.
    EXPECT_EQ(ZUB_CScale::fillComboBox(static_cast<ComboBoxModel*>(nullptr)), 0);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
}

struct LayerCase {
    const char* desc;
    const wchar_t* layer;
    ZUB_CScale::eScales scale;
    const wchar_t* expected;
};
// The digit always lands on the fifth character. "B_129A" with 1:200 keeps "B_12", swaps the 9 for
// 7 and keeps the "A". The digit does not identify the scale: 1:1000 and custom share 9, 1:1 and
// 10:1 share 0.
const LayerCase kLayerCases[] = {
    {"four characters get the digit appended", L"WAND", ZUB_CScale::eScale1_100, L"WAND6"},
    {"short names are padded with _", L"A", ZUB_CScale::eScale1_50, L"A___5"},
    {"the fifth character is replaced", L"WALLS", ZUB_CScale::eScale1_1000, L"WALL9"},
    {"longer names keep their tail", L"B_129A", ZUB_CScale::eScale1_200, L"B_127A"},
    {"empty name", L"", ZUB_CScale::eScale1_1, L"____0"},
    {"custom scale", L"WAND", ZUB_CScale::eScaleCustom, L"WAND9"},
    {"1:2.5", L"WAND", ZUB_CScale::eScale1_2_5, L"WAND1"},
    {"1:5", L"WAND", ZUB_CScale::eScale1_5, L"WAND2"},
    {"1:10", L"WAND", ZUB_CScale::eScale1_10, L"WAND3"},
    {"1:25", L"WAND", ZUB_CScale::eScale1_25, L"WAND4"},
    {"1:250", L"WAND", ZUB_CScale::eScale1_250, L"WAND7"},
    {"1:500", L"WAND", ZUB_CScale::eScale1_500, L"WAND8"},
    {"10:1", L"WAND", ZUB_CScale::eScale10_1, L"WAND0"},
};

TEST_F(ZubScaleTest, ScaleLayerNames) {
    for (const auto& c : kLayerCases) {
        SCOPED_TRACE(c.desc);
        // The name is changed in place, so each case works on its own copy.
        CString layer = c.layer;
        ZUB_CScale::makeLayerToScaleLayer(layer, c.scale);
        EXPECT_STREQ(layer, c.expected);
    }
}

}  // namespace
