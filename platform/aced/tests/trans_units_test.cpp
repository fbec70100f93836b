// Distances and angles as texts in the drawing's units, and back.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "acutunits.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The buffer starts as "?" so that a call which fails without writing shows up as a wrong text in
// the caller's comparison too. EXPECT is used because ASSERT cannot stand in a function that
// returns a value.
std::wstring angleText(double angle, int unit, int prec) {
    ACHAR text[64] = L"?";
    EXPECT_EQ(acdbAngToS(angle, unit, prec, text, 64), RTNORM);
    return text;
}

std::wstring realText(double value, int unit, int prec) {
    ACHAR text[64] = L"?";
    EXPECT_EQ(acdbRToS(value, unit, prec, text, 64), RTNORM);
    return text;
}

TEST(AcdbAngToS, WritesEachUnit) {
    struct Case {
        const char* desc;
        double angle;
        int unit, prec;
        const wchar_t* text;
    };
    // With degrees, minutes and seconds the precision picks the parts written: 2 stops at minutes,
    // 4 at whole seconds, 5 adds a decimal. Rounding must carry: 59.9' at precision 2 becomes 60',
    // hence 45d0', and a hair under 360 degrees rounds to 360.0000 and wraps to 0.0000.
    const Case cases[] = {
        {"degrees", kPi / 4, 0, 4, L"45.0000"},
        {"degrees without decimals", kPi / 3, 0, 0, L"60"},
        {"a full turn less a little is 0", 2 * kPi - 1e-9, 0, 4, L"0.0000"},
        {"negative angles turn into [0, 360)", -kPi / 2, 0, 2, L"270.00"},
        {"degrees, minutes, seconds", (45 + 30.0 / 60 + 15.0 / 3600) * kPi / 180, 1, 4, L"45d30'15\""},
        {"degrees and minutes", (45 + 30.0 / 60) * kPi / 180, 1, 2, L"45d30'"},
        {"seconds with decimals", (10 + 0.5 / 3600) * kPi / 180, 1, 5, L"10d0'0.5\""},
        {"minutes round up into degrees", (44 + 59.9 / 60) * kPi / 180, 1, 2, L"45d0'"},
        {"grads", kPi / 2, 2, 4, L"100.0000g"},
        {"radians", 1.0, 3, 4, L"1.0000r"},
        {"surveyor north-east", kPi / 4, 4, 4, L"N 45d0'0\" E"},
        {"surveyor south-west", 5 * kPi / 4, 4, 2, L"S 45d0' W"},
        {"surveyor due north", kPi / 2, 4, 4, L"N"},
        {"surveyor due west", kPi, 4, 4, L"W"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(angleText(c.angle, c.unit, c.prec), c.text);
    }
}

TEST(AcdbAngToF, ReadsEachForm) {
    struct Case {
        const char* desc;
        const wchar_t* text;
        int unit;
        double angle;
    };
    // Bearings count from north or south towards east or west, while the result counts
    // counterclockwise from east: N45d30'E is 90 - 45.5 = 44.5 degrees, S 10d W is 270 - 10 = 260.
    const Case cases[] = {
        {"degrees", L"45", 0, kPi / 4},
        {"blanks around", L"  90 ", 0, kPi / 2},
        {"grads by unit", L"100", 2, kPi / 2},
        {"radians by unit", L"1.5", 3, 1.5},
        {"suffix overrides the unit", L"100g", 0, kPi / 2},
        {"degrees suffix in radians unit", L"90d", 3, kPi / 2},
        {"degrees, minutes, seconds", L"45d30'15\"", 1, (45 + 30.0 / 60 + 15.0 / 3600) * kPi / 180},
        {"degrees and seconds", L"10d36\"", 1, (10 + 36.0 / 3600) * kPi / 180},
        {"negative degrees", L"-90", 0, 3 * kPi / 2},
        {"a full turn is 0", L"360", 0, 0.0},
        {"surveyor bearing", L"N45d30'E", 4, (90 - 45.5) * kPi / 180},
        {"surveyor bearing with blanks", L"S 10d W", 4, 260 * kPi / 180},
        {"surveyor letter", L"W", 0, kPi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // No expected angle is negative, so a call that reports success without storing a result
        // fails the comparison below.
        ads_real v = -1;
        ASSERT_EQ(acdbAngToF(c.text, c.unit, &v), RTNORM);
        EXPECT_NEAR(v, c.angle, 1e-12);
    }
    // The whole text must be a valid angle: wcstod alone would accept "nan" and "0x10", and would
    // stop quietly at the comma in "1,5".
    for (const wchar_t* bad : {L"", L"abc", L"45x", L"45d30", L"1,5", L"N95dE", L"nan", L"0x10"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(bad)));
        ads_real v = 0;
        EXPECT_EQ(acdbAngToF(bad, 0, &v), RTERROR);
    }
}

TEST(AcdbAngToF, RoundTripsWhatAngToSWrites) {
    for (int unit = 0; unit <= 4; ++unit) {
        // All angles lie in [0, 2pi), so wrapping cannot change them. For the surveyor unit, 0.3,
        // 2.5, 4.0 and 5.9 fall in the four different quadrants, and the others are single
        // letters.
        for (double angle : {0.0, 0.3, kPi / 2, 2.5, kPi, 4.0, 5.9}) {
            SCOPED_TRACE(std::to_string(unit) + " " + std::to_string(angle));
            const std::wstring text = angleText(angle, unit, 8);
            ads_real back = -1;
            ASSERT_EQ(acdbAngToF(text.c_str(), unit, &back), RTNORM);
            // Looser than the 1e-12 used for parsing, because the text has already rounded the
            // angle.
            EXPECT_NEAR(back, angle, 1e-6);
        }
    }
}

TEST(AcdbRToS, DecimalAndScientific) {
    EXPECT_EQ(realText(15.0, 2, 4), L"15.0000");
    EXPECT_EQ(realText(2.5, 2, 0), L"2");  // rounds half to even, as printf does
    // A value that rounds to zero must lose its minus sign, where printf would give "-0.00".
    EXPECT_EQ(realText(-0.00001, 2, 2), L"0.00");
    EXPECT_EQ(realText(-1234.5678, 2, 2), L"-1234.57");
    EXPECT_EQ(realText(15.0, 1, 4), L"1.5000E+01");
    ACHAR small[4];
    // "15.0000" needs eight characters with its terminator, so a buffer of four is refused.
    EXPECT_EQ(acdbRToS(15.0, 2, 4, small, 4), RTERROR);
    ACHAR text[64];
    EXPECT_EQ(acdbRToS(15.0, 4, 4, text, 64), RTERROR);  // architectural units are not built
}

TEST(AcdbDisToF, ReadsNumbers) {
    ads_real v = 0;
    EXPECT_EQ(acdbDisToF(L" 12.5 ", 2, &v), RTNORM);
    EXPECT_DOUBLE_EQ(v, 12.5);
    EXPECT_EQ(acdbDisToF(L"1.5E+01", 2, &v), RTNORM);
    EXPECT_DOUBLE_EQ(v, 15.0);
    EXPECT_EQ(acdbDisToF(L".5", 1, &v), RTNORM);
    EXPECT_DOUBLE_EQ(v, 0.5);
    for (const wchar_t* bad : {L"", L"12,5", L"1.2.3", L"inf", L"1e", L"--1"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(bad)));
        EXPECT_EQ(acdbDisToF(bad, 2, &v), RTERROR);
    }
    EXPECT_EQ(acdbDisToF(nullptr, 2, &v), RTERROR);
}

// A working database for the length of a test.
struct WorkingDrawing {
    // The member initializer of db runs before this body, so the pointer is already valid here.
    WorkingDrawing() { acdbHostApplicationServices()->setWorkingDatabase(db.get()); }
    // This body runs before db is destroyed, so the host never holds a pointer to a deleted
    // database.
    ~WorkingDrawing() { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }
    std::unique_ptr<AcDbDatabase> db = std::make_unique<AcDbDatabase>(true);
};

TEST(Units, CurrentUnitsComeFromTheDrawing) {
    WorkingDrawing drawing;
    AcDbDatabase* db = drawing.db.get();
    ASSERT_EQ(db->setAunits(2), Acad::eOk);
    ASSERT_EQ(db->setAuprec(1), Acad::eOk);
    ASSERT_EQ(db->setLuprec(2), Acad::eOk);
    // Passing -1 takes unit and precision from the working database: a quarter turn is 100 grads,
    // written with one decimal.
    EXPECT_EQ(angleText(kPi / 2, -1, -1), L"100.0g");
    EXPECT_EQ(realText(1.0 / 3, -1, -1), L"0.33");
    ads_real v = 0;
    EXPECT_EQ(acdbAngToF(L"50", -1, &v), RTNORM);  // read in grads
    EXPECT_NEAR(v, kPi / 4, 1e-12);
}

}  // namespace
