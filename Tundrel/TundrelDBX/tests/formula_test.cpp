// The formula sets of windows and window assemblies: standard formulas, their values and filing.
#include <gtest/gtest.h>

#include "AcDbDwgMemoryFiler.h"
#include "ArchFormeln.h"
#include "tundrel_fixture.h"

namespace {

// The standard installation values: 7, 9, 10 and 11 are 0.02, 0.06, 0.06 and 0.15.
const double kStandardValues[12] = {0, 0, 0, 0, 0, 0, 0, 0.02, 0, 0.06, 0.06, 0.15};

TEST(Formulas, StandardFormulasGiveTheirValues) {
    ArchFormelnDispProps props;
    const struct {
        int category, selected;
        double expected;
    } cases[] = {
        {0, 0, 0.0}, {0, 1, 0.0}, {1, 0, 0.0}, {1, 1, 0.0},
        {2, 0, -0.13}, {2, 1, -0.09}, {3, 0, 0.0}, {3, 1, -0.15},
    };
    for (const auto& c : cases) {
        props.m_anSelected[c.category] = static_cast<Adesk::Int16>(c.selected);
        // The tolerance is needed because sums of decimal fractions such as 0.02 - 0.15 are not
        // exact in binary.
        EXPECT_NEAR(props.selectedValue(c.category, kStandardValues), c.expected, 1e-12)
            << c.category << "/" << c.selected;
    }
    EXPECT_EQ(props.m_aFormeln[3][1]->m_cStrName, L"ÖNORM");
    EXPECT_EQ(props.m_aFormeln[2][1]->m_nCategory, 2);
}

TEST(Formulas, SelectionsAndTermsOutsideTheTableCountForNothing) {
    ArchFormelnDispProps props;
    // Only formulas 0 and 1 exist in the category, so index 5 selects nothing and the value is 0.
    props.m_anSelected[2] = 5;
    EXPECT_EQ(props.selectedValue(2, kStandardValues), 0.0);
    props.m_anSelected[2] = 0;
    // A term is an index into the value table. 0, 12 and -12 lie outside the usable places 1 to 11
    // and add nothing, which leaves term 11 with its 0.15.
    props.m_aFormeln[2][0]->m_aTerms = {0, 12, -12, 11};
    EXPECT_DOUBLE_EQ(props.selectedValue(2, kStandardValues), 0.15);
    EXPECT_EQ(props.selectedValue(7, kStandardValues), 0.0);
}

TEST(Formulas, AllFourCategoriesRoundTripAndVersionOneKeepsTheLast) {
    ArchFormelnDispProps written;
    written.m_aFormeln[1].push_back(std::make_unique<CFormelDef>(L"Eigene", 1, std::vector<Adesk::Int32>{-4, 6}));
    // The count is a field of its own beside the vector and is set by hand here: two standard
    // formulas plus the added one make 3.
    written.m_anFormelCount[1] = 3;
    written.m_anSelected = {1, 2, 1, 1};
    AcDbDwgMemoryFiler filer;
    ASSERT_EQ(written.dwgOutFields(&filer), Acad::eOk);
    filer.rewind();
    ArchFormelnDispProps read;
    // The constructor fills in the standard formulas. Emptying category 3 first means that the
    // name checked there later can only come from the filer.
    read.m_aFormeln[3].clear();
    ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk);
    EXPECT_EQ(read.m_anSelected, written.m_anSelected);
    EXPECT_EQ(read.m_anFormelCount, (std::array<Adesk::Int16, 4>{2, 3, 2, 2}));
    ASSERT_EQ(read.m_aFormeln[1].size(), 3u);
    EXPECT_EQ(read.m_aFormeln[1][2]->m_cStrName, L"Eigene");
    EXPECT_EQ(read.m_aFormeln[1][2]->m_aTerms, (std::vector<Adesk::Int32>{-4, 6}));
    EXPECT_EQ(read.m_aFormeln[1][2]->m_nCategory, 1);
    EXPECT_EQ(read.m_aFormeln[3][1]->m_cStrName, L"ÖNORM");

    // Data version 1: categories 0 to 2 only.
    AcDbDwgMemoryFiler v1;
    AecDbDispProps().dwgOutFields(&v1);
    v1.writeInt16(30);
    AecDispComponents().dwgOutFields(&v1);
    v1.writeInt16(1);
    for (Adesk::Int16 v : {1, 1, 1, 0, 0, 0}) v1.writeInt16(v);
    for (int c = 0; c < 3; ++c) {
        v1.writeString(L"Einzige");
        v1.writeInt16(1);
        v1.writeInt16(-5);
    }
    v1.rewind();
    ArchFormelnDispProps old;
    ASSERT_EQ(old.dwgInFields(&v1), Acad::eOk);
    // Old data is lifted to the current version in memory: version 1 was read, and the object now
    // says 2.
    EXPECT_EQ(old.m_nDataVersion, 2);
    EXPECT_EQ(old.m_aFormeln[0].size(), 1u);
    EXPECT_EQ(old.m_aFormeln[3].size(), 2u) << "category 3 stays as it was";
    EXPECT_EQ(old.m_anSelected[3], 0);
}

TEST(Formulas, NewerDataIsRefused) {
    AcDbDwgMemoryFiler filer;
    AecDbDispProps().dwgOutFields(&filer);
    filer.writeInt16(30);
    AecDispComponents().dwgOutFields(&filer);
    // One above the current data version 2. Nothing follows it in the filer, as the version alone
    // must lead to the refusal.
    filer.writeInt16(3);
    filer.rewind();
    ArchFormelnDispProps props;
    // With this status the host keeps the object as a proxy, so data of a newer module is not
    // lost.
    EXPECT_EQ(props.dwgInFields(&filer), Acad::eMakeMeProxy);
}

}  // namespace
