// The label display properties: defaults of the scale classes, their DWG filing with the
// upgrade of older label data, and their drawing defaults.
#include <gtest/gtest.h>

#include <string>

#include "AcDbDwgMemoryFiler.h"
#include "AcDbTextStyleTable.h"
#include "ArchOpLabelDispProps.h"
#include "tundrel_fixture.h"

namespace {

// Label data as a file of data version `dataVersion` holds it, with `components` components and
// the stored percentage `percent` (every other field its default).
void labelData(AcDbDwgMemoryFiler& filer, Adesk::Int16 dataVersion, int components, Adesk::Int16 percent = 0,
               Adesk::Int16 objectVersion = 30) {
    // The order of the writes is the file layout: base properties, object version, components,
    // data version, then the label's own fields. A value left out or moved here shifts what the
    // read takes for the fields after it.
    AecDbDispProps host;
    host.dwgOutFields(&filer);
    filer.writeInt16(objectVersion);
    // Object versions below 30 hold one more boolean at this place; the case with version 25 below
    // depends on it.
    if (objectVersion < 30) filer.writeBoolean(Adesk::kFalse);
    AecDispComponents comps;
    for (int i = 0; i < components; ++i) comps.add(L"stored");
    comps.dwgOutFields(&filer);
    filer.writeInt16(dataVersion);
    for (Adesk::Int16 v : {0, 1, 0, 1, 0, 0}) filer.writeInt16(v);
    filer.writeDouble(5.0);
    filer.writeInt16(0);
    filer.writeInt16(0);
    for (double v : {10.0, 3.0, 1.0, 2.5, 0.005}) filer.writeDouble(v);
    filer.writeHardPointerId(AcDbHardPointerId());
    for (double v : {2.5, 1.5, 3.0, 2.0, 2.5}) filer.writeDouble(v);
    // The casts give the list a single element type: `percent` is an Int16 and bare literals are
    // int, and a mixed list does not compile.
    for (Adesk::Int16 v : {Adesk::Int16(1), Adesk::Int16(100), Adesk::Int16(7), percent, Adesk::Int16(1)})
        filer.writeInt16(v);
    for (const wchar_t* s : {L"B", L"H", L"R", L"F"}) filer.writeString(s);
    // The blocks add up. Version 1 ends after the four prefixes, so its read keeps the
    // constructor's codes {0, 1}; from version 2 on, a count of 1 and the code 2 follow, and the
    // read ends with {2}.
    if (dataVersion >= 2) {
        filer.writeString(L"S");
        for (Adesk::Int16 v : {0, 0, 1, 2}) filer.writeInt16(v);   // flags, fire inside, one code: 2
    }
    if (dataVersion >= 3)
        for (Adesk::Int16 v : {1, 0}) filer.writeInt16(v);
    // Data version 4 and 5 are written by the object itself in the round-trip test.
    filer.rewind();
}

TEST(LabelProps, ScaleClassesSetTheirDefaults) {
    const ArchWinLabelDispProps50 window50;
    EXPECT_EQ(window50.m_nScale, 50);
    EXPECT_EQ(window50.m_nOpeningKind, 0);
    EXPECT_EQ(window50.m_dTextHeight, 3.5);
    EXPECT_EQ(window50.m_bTurned, 1);
    EXPECT_EQ(window50.m_aLineCodes, (std::vector<Adesk::Int32>{0, 1}));
    const ArchDoorLabelDispProps200 door200;
    EXPECT_EQ(door200.m_nScale, 200);
    EXPECT_EQ(door200.m_nDimMode, 1);
    EXPECT_EQ(door200.m_nLineCount, 0);
    EXPECT_TRUE(door200.m_aLineCodes.empty());
    EXPECT_EQ(door200.m_dLeaderLength, 7.5);
    EXPECT_EQ(door200.m_cStrPrefixSTUK, L"STUK");
    EXPECT_EQ(door200.m_DispComps.count(), 10);
}

TEST(LabelProps, EveryMemberRoundTripsAndTheStoredPercentIsTakenOnce) {
    ArchAssemblyLabelDispProps100 written;
    // The whole percentage 40 comes back as the fraction 0.4 in m_dPercent, with m_bPercentSet
    // raised and m_nPercent back at 0.
    written.m_nPercent = 40;
    written.m_bPropertiesFromStyle = 1;
    written.m_abLineOtherSide = {1, 0, 1, 0, 0, 1, 0, 1};
    // m_bPosNrTurned and m_bDoorIgnoreSwing are left alone, so a flag read into one of their
    // places shows up as true where false is expected.
    written.m_bFixedLineOrder = written.m_bSplitLeafWidth = true;
    written.m_bPosNrInside = written.m_bUseLabelSettings = 1;
    written.m_aLineCodes = {3, 2, 1};
    written.m_nLineCount = 3;
    written.m_cStrPosNrBlock = L"POS";
    written.m_dCenterlineOuter = 4.5;
    written.m_nPrecisionHeightsCm = 2;
    AcDbDwgMemoryFiler filer;
    ASSERT_EQ(written.dwgOutFields(&filer), Acad::eOk);
    filer.rewind();
    ArchAssemblyLabelDispProps100 read;
    ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk);
    EXPECT_EQ(read.m_bPropertiesFromStyle, 1);
    EXPECT_EQ(read.m_abLineOtherSide, written.m_abLineOtherSide);
    EXPECT_TRUE(read.m_bFixedLineOrder && read.m_bSplitLeafWidth);
    EXPECT_FALSE(read.m_bPosNrTurned || read.m_bDoorIgnoreSwing);
    EXPECT_EQ(read.m_bPosNrInside, 1);
    EXPECT_EQ(read.m_bUseLabelSettings, 1);
    EXPECT_EQ(read.m_aLineCodes, written.m_aLineCodes);
    EXPECT_EQ(read.m_cStrPosNrBlock, L"POS");
    EXPECT_EQ(read.m_dCenterlineOuter, 4.5);
    EXPECT_EQ(read.m_nPrecisionHeightsCm, 2);
    EXPECT_TRUE(read.m_bPercentSet);
    EXPECT_DOUBLE_EQ(read.m_dPercent, 0.4);
    EXPECT_EQ(read.m_nPercent, 0);
    EXPECT_EQ(read.m_DispComps.count(), 10);
    // The next write stores no percentage.
    AcDbDwgMemoryFiler again;
    // `read` has m_bPercentSet raised and m_nPercent at 0. That the third object comes back
    // without the flag shows that it follows from a stored percentage and is not filed itself.
    ASSERT_EQ(read.dwgOutFields(&again), Acad::eOk);
    again.rewind();
    ArchAssemblyLabelDispProps100 third;
    ASSERT_EQ(third.dwgInFields(&again), Acad::eOk);
    EXPECT_FALSE(third.m_bPercentSet);
}

struct UpgradeCase {
    const char* name;
    Adesk::Int16 dataVersion;
    int storedComponents;
    Acad::ErrorStatus status;
    // Count after the read. It and the codes are compared for eOk rows alone, so their values in
    // the version 7 row have no effect.
    int components;
    std::vector<Adesk::Int32> codes;   // of a window at 1:100 after the read
};

TEST(LabelProps, OlderLabelDataIsUpgraded) {
    // The data version, not just the count, decides how many components are added: six stored by
    // version 1 grow to ten, six stored by version 3 only to eight. Version 2 with seven gets two,
    // which makes nine, and then a tenth.
    const UpgradeCase cases[] = {
        {"version 1: four more components, codes kept", 1, 6, Acad::eOk, 10, {0, 1}},
        {"version 2: two more components, codes read", 2, 8, Acad::eOk, 10, {2}},
        {"version 3 with eight", 3, 8, Acad::eOk, 10, {2}},
        {"version 3 with six: two more, no more", 3, 6, Acad::eOk, 8, {2}},
        {"version 2 with seven: nine, then one more", 2, 7, Acad::eOk, 10, {2}},
        {"version 7 is newer", 7, 10, Acad::eMakeMeProxy, 10, {0, 1}},
    };
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbDwgMemoryFiler filer;
        labelData(filer, c.dataVersion, c.storedComponents);
        ArchOpLabelDispProps props;
        // Without the constructor's components, the count after the read can come only from the
        // stored ones and the upgrade.
        props.m_DispComps.clear();
        EXPECT_EQ(props.dwgInFields(&filer), c.status);
        if (c.status != Acad::eOk) continue;
        EXPECT_EQ(props.m_DispComps.count(), c.components);
        EXPECT_EQ(props.m_aLineCodes, c.codes);
        EXPECT_EQ(props.m_nDataVersion, 5);
        EXPECT_EQ(props.m_nSpare2, 0);
        EXPECT_EQ(props.m_cStrPrefixFPH, L"F");
    }
}

TEST(LabelProps, DataVersionSixReadsAsFiveAndObjectVersionsFollowTheRule) {
    ArchWinLabelDispProps100 written;
    // The object files the data version it holds, which is how a 6 gets into the data; the read
    // accepts it and sets 5, whereas 7 is refused in the test above.
    written.m_nDataVersion = 6;
    AcDbDwgMemoryFiler filer;
    ASSERT_EQ(written.dwgOutFields(&filer), Acad::eOk);
    filer.rewind();
    ArchWinLabelDispProps100 read;
    EXPECT_EQ(read.dwgInFields(&filer), Acad::eOk);
    EXPECT_EQ(read.m_nDataVersion, 5);
    AcDbDwgMemoryFiler older;
    labelData(older, 3, 10, 0, 25);
    ArchOpLabelDispProps props;
    EXPECT_EQ(props.dwgInFields(&older), Acad::eOk);
    EXPECT_EQ(props.filedVersion(ArchOpLabelDispProps::desc()), 25);
    AcDbDwgMemoryFiler newer;
    // Data version 3 was accepted just before, so the refusal comes from the object version alone:
    // 30 is still read, 31 is not.
    labelData(newer, 3, 10, 0, 31);
    EXPECT_EQ(props.dwgInFields(&newer), Acad::eMakeMeProxy);
}

using LabelPropsInDrawing = tundreltest::WorkingDrawing;

TEST_F(LabelPropsInDrawing, DatabaseDefaultsTakeTheCurrentTextStyleOnlyWhenNoneIsSet) {
    ArchDoorLabelDispProps100 props;
    props.subSetDatabaseDefaults(db.get());
    EXPECT_EQ(props.m_idTextStyle, db->textstyle());
    // The dictionary is no text style, but its id is not null, and that is enough for the defaults
    // to leave it in place.
    const AcDbObjectId other = db->namedObjectsDictionaryId();
    props.m_idTextStyle = other;
    props.subSetDatabaseDefaults(db.get());
    EXPECT_EQ(props.m_idTextStyle, other);
    props.m_dLeaderLength = 12.0;
    // Two changes with different outcomes: setToStandard makes the component visible again but
    // keeps the leader length of 12.
    props.m_DispComps.at(3)->setVisible(false);
    ASSERT_EQ(props.setToStandard(db.get()), Acad::eOk);
    EXPECT_EQ(props.m_dLeaderLength, 12.0);
    EXPECT_TRUE(props.m_DispComps.at(3)->isVisible());
    std::vector<std::wstring> names;
    std::vector<AecDispCompEnt*> comps;
    props.getDisplayComponents(names, comps);
    ASSERT_EQ(comps.size(), 10u);
    // Pointers are compared: the list hands out the object's own components, not copies, so a
    // caller must not delete them. Their order is fixed by index, from Centerline at 0 to
    // MatWechsel at 9.
    EXPECT_EQ(comps[9], props.MatWechsel());
    EXPECT_EQ(comps[0], props.Centerline());
}

}  // namespace
