// The installation properties: defaults, filing and the reading of older data versions.
#include <gtest/gtest.h>

#include <functional>

#include "AcDbDwgMemoryFiler.h"
#include "ArchInsertDisp.h"
#include "tundrel_fixture.h"

namespace {

// Installation data as a file of `dataVersion` holds it: the host's fields, version 30, an empty
// component collection, the data version, then what `values` writes.
void insertData(AcDbDwgMemoryFiler& filer, Adesk::Int16 dataVersion, const std::function<void(AcDbDwgFiler&)>& values) {
    // The host's fields, the 30, the empty collection and the data version have to stand in the
    // order in which dwgInFields takes them. One write too many or too few here would shift the
    // values behind it.
    AecDbDispProps().dwgOutFields(&filer);
    filer.writeInt16(30);
    AecDispComponents().dwgOutFields(&filer);
    filer.writeInt16(dataVersion);
    values(filer);
    filer.rewind();
}

void doubles(AcDbDwgFiler& filer, int count, double value) {
    for (int i = 0; i < count; ++i) filer.writeDouble(value);
}

// Version 1 of the window data ends after five doubles. Values 0 and 2 arrive as 0.5, while value
// 3 and the later members keep what the constructor gave them.
TEST(InsertProps, OlderWindowAndAssemblyDataKeepTheDefaultsOfWhatTheyLack) {
    AcDbDwgMemoryFiler v1;
    insertData(v1, 1, [](AcDbDwgFiler& f) { doubles(f, 5, 0.5); });
    ArchWindowInsertDispProps window;
    ASSERT_EQ(window.dwgInFields(&v1), Acad::eOk);
    EXPECT_EQ(window.m_dValue0, 0.5);
    EXPECT_EQ(window.m_dValue2, 0.5);
    EXPECT_EQ(window.m_dValue3, 0.0);
    EXPECT_EQ(window.m_dValue10, 0.06);
    EXPECT_EQ(window.m_dValue7, 0.02);
    EXPECT_EQ(window.m_dValue11, 0.15);
    EXPECT_EQ(window.m_bShowFireClass, 0);
    // After reading, the object carries the current version 3 and not the 1 found in the data.
    EXPECT_EQ(window.m_nDataVersion, 3);

    AcDbDwgMemoryFiler v3;
    // Version 3 of the assembly holds eleven doubles, a flag and the fire class. Value 8 is the
    // one it lacks: value 11 is read as 0.25, value 8 stays at 0.06.
    insertData(v3, 3, [](AcDbDwgFiler& f) {
        doubles(f, 11, 0.25);
        f.writeInt16(1);
        f.writeString(L"F30");
    });
    ArchAssemblyInsertDispProps assembly;
    ASSERT_EQ(assembly.dwgInFields(&v3), Acad::eOk);
    EXPECT_EQ(assembly.m_dValue11, 0.25);
    EXPECT_EQ(assembly.m_cStrFireClass, L"F30");
    EXPECT_EQ(assembly.m_dValue8, 0.06);
    // Written again as version 4 with all twelve values.
    AcDbDwgMemoryFiler again;
    ASSERT_EQ(assembly.dwgOutFields(&again), Acad::eOk);
    again.rewind();
    ArchAssemblyInsertDispProps reread;
    // 9.0 is neither the default nor a filed value, so the 0.06 expected below can come only from
    // the filer, not from the constructor.
    reread.m_dValue8 = 9.0;
    ASSERT_EQ(reread.dwgInFields(&again), Acad::eOk);
    EXPECT_EQ(reread.m_dValue8, 0.06);
    EXPECT_EQ(reread.m_dValue5, 0.25);
    EXPECT_EQ(reread.m_bShowFireClass, 1);
}

// Version 1 of the door data is six doubles, the door mode, a flag and one fire class. The second
// fire class and its flag are not in it and stay empty and 0.
TEST(InsertProps, OlderDoorDataAndNewerVersions) {
    const ArchDoorInsertDispProps fresh;
    EXPECT_EQ(fresh.m_bShowFireClass, 0);
    EXPECT_EQ(fresh.m_dDoorValue0, 0.15);
    AcDbDwgMemoryFiler v1;
    insertData(v1, 1, [](AcDbDwgFiler& f) {
        doubles(f, 6, 0.1);
        f.writeInt16(2);
        f.writeInt16(1);
        f.writeString(L"T30");
    });
    ArchDoorInsertDispProps door;
    door.m_bWriteFireClass = 1;   // kept: version 1 does not hold it
    ASSERT_EQ(door.dwgInFields(&v1), Acad::eOk);
    EXPECT_EQ(door.m_nDoorMode, 2);
    EXPECT_EQ(door.m_cStrFireClass, L"T30");
    EXPECT_EQ(door.m_bFireClassText2, 0);
    EXPECT_EQ(door.m_bWriteFireClass, 1);
    EXPECT_TRUE(door.m_cStrFireClass2.empty());

    const struct {
        const char* name;
        std::function<Acad::ErrorStatus(AcDbDwgMemoryFiler&)> read;
    } newer[] = {
        {"door 3", [](AcDbDwgMemoryFiler& f) { ArchDoorInsertDispProps p; return p.dwgInFields(&f); }},
        {"window 4", [](AcDbDwgMemoryFiler& f) { ArchWindowInsertDispProps p; return p.dwgInFields(&f); }},
        {"assembly 5", [](AcDbDwgMemoryFiler& f) { ArchAssemblyInsertDispProps p; return p.dwgInFields(&f); }},
    };
    // Paired with the readers above by index, so both lists must keep the same order. Each version
    // is one the reader does not know, and it must answer eMakeMeProxy instead of reading on.
    const Adesk::Int16 versions[] = {3, 4, 5};
    for (int i = 0; i < 3; ++i) {
        AcDbDwgMemoryFiler filer;
        insertData(filer, versions[i], [](AcDbDwgFiler& f) { doubles(f, 12, 0.0); });
        EXPECT_EQ(newer[i].read(filer), Acad::eMakeMeProxy) << newer[i].name;
    }
}

using InsertPropsInDrawing = tundreltest::WorkingDrawing;

// setToStandard must succeed without resetting values that were already changed.
TEST_F(InsertPropsInDrawing, StandardLeavesTheValuesAndOffersNoComponents) {
    ArchDoorInsertDispProps door;
    door.m_dDoorValue3 = 0.2;
    door.m_cStrFireClass = L"T90";
    ASSERT_EQ(door.setToStandard(db.get()), Acad::eOk);
    EXPECT_EQ(door.m_dDoorValue3, 0.2);
    EXPECT_EQ(door.m_cStrFireClass, L"T90");
    std::vector<std::wstring> names;
    std::vector<AecDispCompEnt*> comps;
    door.getDisplayComponents(names, comps);
    EXPECT_TRUE(comps.empty());
}

}  // namespace
