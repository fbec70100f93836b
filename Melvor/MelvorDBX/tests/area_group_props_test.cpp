// The area-group display properties: defaults, registration, DWG filing with older and newer
// versions, DXF refusal, and the standard settings that keep the text values.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfItemFiler.h"
#include "AcDbTextStyleTable.h"
#include "ArchAreaGroupDispProps.h"
#include "arch_working_drawing.h"
#include "rxclass.h"

namespace {

class AreaGroupProps : public arch::testing::WorkingDrawing {
protected:
    // If the style is not found the id stays null. The defaults test therefore also checks that
    // the default style is not null, as two null ids would compare equal.
    AcDbObjectId standardStyle() {
        AcDbTextStyleTable* table = nullptr;
        EXPECT_EQ(db->getTextStyleTable(table, AcDb::kForRead), Acad::eOk);
        AcDbObjectId id;
        table->getAt(L"Standard", id);
        table->close();
        return id;
    }
};

// Data as an older or newer writer files it: base, object version (with the dropped Boolean of
// versions 20 to 29), components, data version, then the members of ArchAreaGroupDispProps.
void filedData(AcDbDwgMemoryFiler& filer, Adesk::Int16 objectVersion, Adesk::UInt16 dataVersion) {
    // The sequence below has to match what dwgInFields reads, field by field, because the filer
    // holds bare values without names.
    AecDbDispProps().dwgOutFields(&filer);
    filer.writeInt16(objectVersion);
    if (objectVersion >= 20 && objectVersion < 30) filer.writeBoolean(Adesk::kTrue);
    AecDispComponents components;
    components.add(L"stored");
    components.dwgOutFields(&filer);
    filer.writeUInt16(dataVersion);
    // This is the inverted flag: 1 reads back as areaCheckOff = 1 and so as showAreaCheck = false.
    filer.writeInt16(1);
    // In this order: factor, offset of the area text, text height.
    for (double v : {2.0, 5.0, 0.5}) filer.writeDouble(v);
    // A null text style, to show that reading keeps it null and does not put in the default style.
    filer.writeHardPointerId(AcDbHardPointerId());
    filer.writeInt16(3);
    filer.writeString(std::wstring(L" m2"));
    // Returned to the start, so the caller can hand the filer straight to dwgInFields.
    filer.rewind();
}

TEST_F(AreaGroupProps, NewPropertiesHaveTheirDefaultsAndSurviveDwg) {
    ArchAreaGroupDispProps props;
    // areaCheckOff and showAreaCheck hold the same choice with opposite sense, so 0 here goes with
    // true below.
    EXPECT_EQ(props.areaCheckOff, 0);
    EXPECT_EQ(props.factor, 1.0);
    EXPECT_EQ(props.areaTextOffset, 10.0);
    EXPECT_EQ(props.textHeight, 0.35);
    EXPECT_EQ(props.decimals, 2);
    EXPECT_TRUE(props.areaSuffix.empty());
    EXPECT_EQ(props.textStyle, standardStyle());
    EXPECT_FALSE(props.textStyle.isNull());
    EXPECT_TRUE(props.showAreaCheck);
    ASSERT_EQ(props.m_DispComps.count(), 1);
    EXPECT_EQ(props.TextWidthHeight(), props.m_DispComps.at(0));

    // Both values are filed, since one alone could agree with the default of true by chance.
    for (bool show : {true, false}) {
        ArchAreaGroupDispProps written;
        written.showAreaCheck = show;
        written.areaSuffix = L" m\\U+00B2";
        written.decimals = 1;
        AcDbDwgMemoryFiler filer;
        ASSERT_EQ(written.dwgOutFields(&filer), Acad::eOk);
        filer.rewind();
        ArchAreaGroupDispProps read;
        // Set to the opposite first, so the expected value can only come from the filer.
        read.showAreaCheck = !show;
        ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk);
        EXPECT_EQ(read.showAreaCheck, show);
        EXPECT_EQ(read.areaCheckOff, show ? 0 : 1);
        EXPECT_EQ(read.areaSuffix, written.areaSuffix);
        EXPECT_EQ(read.decimals, 1);
        EXPECT_EQ(read.textStyle, written.textStyle);
        // The constructor already makes one component; reading must replace it and not add a
        // second.
        EXPECT_EQ(read.m_DispComps.count(), 1);
    }

    // The second properties class goes through the same round trip. Decimals are left untouched
    // here, so the default of 2 has to survive as well.
    ArchAreaGroupPaDispProps pa;
    pa.textHeight = 0.5;
    pa.areaSuffix = L"qm";
    AcDbDwgMemoryFiler filer;
    ASSERT_EQ(pa.dwgOutFields(&filer), Acad::eOk);
    filer.rewind();
    ArchAreaGroupPaDispProps paRead;
    ASSERT_EQ(paRead.dwgInFields(&filer), Acad::eOk);
    EXPECT_EQ(paRead.textHeight, 0.5);
    EXPECT_EQ(paRead.areaSuffix, L"qm");
    EXPECT_EQ(paRead.decimals, 2);
    EXPECT_EQ(paRead.textStyle, pa.textStyle);
}

TEST_F(AreaGroupProps, OlderVersionsReadAndNewerOnesAreKeptAsProxies) {
    struct Case {
        Adesk::Int16 objectVersion;
        Adesk::UInt16 dataVersion;
        Acad::ErrorStatus status;
    };
    // The two version numbers are checked separately: object version 30 and data version 1 are the
    // newest accepted, and going above either one yields a proxy. Case 25 also covers the extra
    // Boolean.
    for (const Case& c : {Case{25, 1, Acad::eOk}, Case{30, 1, Acad::eOk}, Case{31, 1, Acad::eMakeMeProxy},
                          Case{30, 2, Acad::eMakeMeProxy}}) {
        AcDbDwgMemoryFiler filer;
        filedData(filer, c.objectVersion, c.dataVersion);
        ArchAreaGroupDispProps read;
        EXPECT_EQ(read.dwgInFields(&filer), c.status) << c.objectVersion << "/" << c.dataVersion;
        // For a proxy only the status counts; the members are not looked at.
        if (c.status != Acad::eOk) continue;
        // The filed values all differ from the defaults, for example factor 2.0 against 1.0 and 3
        // decimals against 2, so a field that was not read would show.
        EXPECT_FALSE(read.showAreaCheck);
        EXPECT_EQ(read.areaCheckOff, 1);
        EXPECT_EQ(read.factor, 2.0);
        EXPECT_EQ(read.areaTextOffset, 5.0);
        EXPECT_EQ(read.textHeight, 0.5);
        EXPECT_TRUE(read.textStyle.isNull());
        EXPECT_EQ(read.decimals, 3);
        EXPECT_EQ(read.areaSuffix, L" m2");
    }
}

TEST_F(AreaGroupProps, DxfFilesGetNothingAndNewObjectsAreRefused) {
    ArchAreaGroupDispProps props;
    AcDbDxfItemFiler file(AcDb::kFileFiler);
    EXPECT_EQ(props.dxfOutFields(&file), Acad::eNotImplementedYet);
    EXPECT_TRUE(file.items().empty());
    // The refusal depends on the kind of filer: one for files gets nothing, one for copying is
    // served.
    AcDbDxfItemFiler copy(AcDb::kCopyFiler);
    EXPECT_EQ(props.dxfOutFields(&copy), Acad::eOk);
    ArchAreaGroupPaDispProps fresh;
    AcDbDxfItemFiler in(AcDb::kFileFiler);
    EXPECT_EQ(fresh.dxfInFields(&in), Acad::eBadDxfSequence);
}

TEST_F(AreaGroupProps, StandardSettingsKeepTheTextValues) {
    // Never added to the drawing, so it stays the test's own and is deleted at the end.
    auto* props = new ArchAreaGroupDispProps();
    // Each value differs from its default (0.35, 10.0, 2, an empty suffix, true), so a reset by
    // either call below would be noticed.
    props->textHeight = 0.5;
    props->areaTextOffset = 3.0;
    props->decimals = 0;
    props->areaSuffix = L"qm";
    props->showAreaCheck = false;
    EXPECT_EQ(props->setToStandard(db.get()), Acad::eOk);
    props->subSetDatabaseDefaults(db.get());
    EXPECT_EQ(props->textHeight, 0.5);
    EXPECT_EQ(props->areaTextOffset, 3.0);
    EXPECT_EQ(props->decimals, 0);
    EXPECT_EQ(props->areaSuffix, L"qm");
    EXPECT_FALSE(props->showAreaCheck);
    std::vector<std::wstring> names;
    std::vector<AecDispCompEnt*> components;
    props->getDisplayComponents(names, components);
    EXPECT_EQ(names, std::vector<std::wstring>{L"Area Text"});
    // Compares pointers: the list must hold the object's own component and not a copy, so changes
    // made through it reach the properties.
    EXPECT_EQ(components, std::vector<AecDispCompEnt*>{props->TextWidthHeight()});
    delete props;
}

TEST(AreaGroupPropsClasses, RegisteredWithTheModule) {
    struct Case {
        const wchar_t* name;
        const wchar_t* dxfName;
    };
    for (const Case& c : {Case{L"ArchAreaGroupDispProps", L"ARCH_AREA_GROUP_DISPROP"},
                          Case{L"ArchAreaGroupPaDispProps", L"ARCH_AREA_GROUP_PA_DISPROP"}}) {
        const AcRxClass* cls = acrxFindClass(c.name);
        ASSERT_NE(cls, nullptr) << c.name;
        EXPECT_EQ(std::wstring(cls->dxfName()), c.dxfName);
        EXPECT_EQ(cls->myParent(), AecDbDispProps::desc());
        // Filled by getClassVersion() through its reference parameter, while the main version is
        // the return value.
        int maintenance = 0;
        EXPECT_EQ(cls->getClassVersion(maintenance), 23);
        EXPECT_EQ(maintenance, 3);
        EXPECT_EQ(cls->proxyFlags(), 1);
        EXPECT_EQ(std::wstring(cls->appName()), L"MelvorDBX|Custom Application");
    }
    // The descriptor reached through the class and the one found by name must be the same object,
    // not merely equal in content.
    EXPECT_EQ(ArchAreaGroupDispProps::desc(), acrxFindClass(L"ArchAreaGroupDispProps"));
}

}  // namespace
