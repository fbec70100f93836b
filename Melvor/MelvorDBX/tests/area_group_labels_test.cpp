// The labels of area groups: area, check and name texts as the area-group representation draws
// them into the explode stream, in metre and millimetre drawings, with the drawing's area-check
// setting and names table; the representation's filing, class and answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfItemFiler.h"
#include "AcDbLayerTable.h"
#include "AcDbText.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "AecDbZone.h"
#include "AecDispProps.h"
#include "AecDisplay.h"
#include "AecDrawingSetup.h"
#include "AreaCheck.h"
#include "ArchAreaGroupDispProps.h"
#include "ArchAreaGroupDispRep.h"
#include "ZubDrawingLanguage.h"
#include "ZubPlvxDict.h"
#include "AcDbDictionary.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "arch_working_drawing.h"
#include "rxclass.h"
#include "rxdlinker.h"
#include "win/ui_driver.h"

namespace {

namespace fs = std::filesystem;

// The static inside the function creates the folder at the first call and keeps it for the rest of
// the run, so the environment writes its files and sets the support path against one and the same
// folder.
const fs::path& tempFolder() {
    static const arch::testing::TempFolder folder{"melvor-labels-test"};
    return folder.path();
}

// The support files the module reads once: limits for "Office" (market type 1: 12 to 25) and
// the names table, whose "Lager" has no German name.
class LabelsEnvironment : public ::testing::Environment {
public:
    // Runs once, before the first test. The order matters: both support files are complete on disk
    // before the modules are loaded, and Dorvan18 goes ahead of MelvorDBX.
    void SetUp() override {
        arch::testing::pointPlatformAtTestFolder(tempFolder());
        ::setenv("ARCH_SUPPORT_DIR", tempFolder().string().c_str(), 1);
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file. The code 2713 in the first row comes back in the tests as the check text
        // \U+2713.
        std::ofstream(tempFolder() / "area_check.csv", std::ios::binary)
            << "2713\r\n2\r\nDiscount\r\nSupermarket\r\nOffice;100;150;12;25\r\nLager;1;2;3;4\r\n";
        std::ofstream names(tempFolder() / "area_group_names.txt", std::ios::binary);
        const std::u16string table = u"\uFEFFName\tRAUMART_enu\tRAUMART_deu\r\nOffice\tOffice\tB\u00FCro\r\nLager\tStore\t\r\n";
        // Each UTF-16 unit goes out low byte first, so U+00FC becomes the bytes FC 00. The stream
        // is binary because newline translation would put single bytes between the pairs.
        for (char16_t unit : table) names.put(static_cast<char>(unit & 0xFF)).put(static_cast<char>(unit >> 8));
        // Unlike the unnamed stream above, this one lives to the end of the method, so without the
        // close the table could still sit in its buffer while the modules load.
        names.close();
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false));
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"MelvorDBX.dbx", false));
    }
};
// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment, so it must not be deleted here.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LabelsEnvironment);

// Holds copies of the values, because texts() deletes the drawn entities before it returns.
struct DrawnText {
    std::wstring text;
    AcGePoint3d position;
    double height = 0.0;
    AcDbObjectId layer;
    Adesk::UInt16 color = 0;
};

// A test calls prepare() first, then zone() for the objects and texts() to draw them. Changes made
// through defaults(), checkOn() or layer() show at the next call of texts().
class AreaGroupLabels : public arch::testing::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        // The transcript outlives a single test, so message boxes of earlier tests would otherwise
        // be counted in the warning test.
        win::ui::clearTranscript();
    }
    // The drawing's AEC content with the labels in the current plan set, in the unit given.
    void prepare(int unitCode = 2) {
        AecDbDrawingSetup* setup = nullptr;
        ASSERT_EQ(aecOpenDrawingSetup(db.get(), setup, AcDb::kForWrite), Acad::eOk);
        // The tests use code 2 for metres and 25 for millimetres. The unit is set before the
        // content is made, so all that follows is created in a drawing that already has it.
        setup->setLengthUnit(unitCode);
        setup->close();
        ASSERT_EQ(aecEnsureStandardContent(db.get()), Acad::eOk);
        ASSERT_EQ(aecEnsureZoneContent(db.get()), Acad::eOk);
        // Fills repId, which defaults() and the pre-draw test rely on, so neither works before
        // prepare().
        ASSERT_EQ(aecRepOfClass(db.get(), ArchAreaGroupDispRep::desc(), repId, true), Acad::eOk);
        AcDbObjectId setId;
        ASSERT_EQ(aecCurrentTopViewSet(db.get(), setId), Acad::eOk);
        AecDbDispSet* set = nullptr;
        ASSERT_EQ(aecOpenObject(set, setId, AcDb::kForWrite), Acad::eOk);
        set->addRep(repId);
        set->close();
    }
    // A zone of the name at (x, 0) holding one space of the size.
    AcDbObjectId zone(const wchar_t* name, double x, double width, double depth) {
        AcDbObjectId spaceId, zoneId;
        // The profile starts at the origin whatever x is; only the zone is placed at x. The size
        // decides the area shown: 5 by 2.5 gives 12.50.
        EXPECT_EQ(aecAddSpace(db.get(), AecGeProfile(AecGeRing::rectangle(AcGePoint2d(0, 0), AcGePoint2d(width, depth))),
                              L"Room", 2.5, false, spaceId),
                  Acad::eOk);
        EXPECT_EQ(aecAddZone(db.get(), name, AcDbObjectId(), AcGePoint3d(x, 0, 0), zoneId), Acad::eOk);
        int added = 0;
        EXPECT_EQ(aecAttachToZone(zoneId, spaceId, added), Acad::eOk);
        return zoneId;
    }
    // The texts the zone's representations draw when it is exploded.
    std::vector<DrawnText> texts(AcDbObjectId zoneId) {
        std::vector<DrawnText> found;
        AecDbZone* z = nullptr;
        EXPECT_EQ(aecOpenObject(z, zoneId, AcDb::kForRead), Acad::eOk);
        // EXPECT does not end the function, so a zone that fails to open has to be caught here
        // before it is drawn.
        if (z == nullptr) return found;
        AecStreamObjExplode stream(db.get());
        aecDrawThroughReps(&stream, z);
        z->close();
        for (AcDbEntity* e : stream.takeEntities()) {
            // takeEntities() hands the entities over. Each one is wrapped at once, so those that
            // are not texts are freed too.
            std::unique_ptr<AcDbEntity> owned(e);
            // The order of drawing is kept, and the tests index by it: area, then the check if
            // there is one, then the name.
            if (const auto* t = AcDbText::cast(e))
                found.push_back({t->textStringConst(), t->position(), t->height(), t->layerId(), t->colorIndex()});
        }
        return found;
    }
    // The default properties of the labels, open for write.
    ArchAreaGroupDispProps* defaults() {
        ArchAreaGroupDispProps* props = nullptr;
        // The object is returned open for write. The caller has to close it before calling
        // texts(), which needs to read the properties.
        EXPECT_EQ(ArchAreaGroupDispProps::open(props, aecDefaultDisplayProps(repId), AcDb::kForWrite), Acad::eOk);
        return props;
    }
    // Switches the check on for market type 1, on the layer given.
    void checkOn(AcDbObjectId layer = {}) {
        int type = 0;
        bool on = false;
        AcDbObjectId stored;
        getAreaCheckSettings(type, on, stored);
        // A null layer leaves the check text on the layer of the text component. A failing ASSERT
        // here leaves only this helper, not the calling test.
        ASSERT_TRUE(setAreaCheckSettings(1, true, layer));
    }
    AcDbObjectId layer(const wchar_t* name) {
        AcDbLayerTable* table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        auto* record = new AcDbLayerTableRecord();
        record->setName(name);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, record), Acad::eOk);
        // After a successful add the table's database owns the record, so it is closed and not
        // deleted.
        record->close();
        table->close();
        return id;
    }
    // Null until prepare() has run.
    AcDbObjectId repId;
};

void expectText(const DrawnText& t, const wchar_t* text, double x, double y, double height) {
    EXPECT_EQ(t.text, text);
    EXPECT_NEAR(t.position.x, x, 1e-9) << t.text;
    EXPECT_NEAR(t.position.y, y, 1e-9) << t.text;
    EXPECT_NEAR(t.height, height, 1e-9) << t.text;
}

TEST(AreaCheckText, DeviationsInPerCentAndTheSymbolInside) {
    struct Case {
        double area;
        const wchar_t* code;
        const wchar_t* text;
    };
    // The deviation is measured from the limit that was crossed: 95 is 5 below 100, so 5 %, and
    // 160 is 10 above 150, so 6.67 %, rounded to 7. Both limits count as inside. Code "0"
    // suppresses only the symbol; 90 still gives its percentage.
    const Case cases[] = {{95, L"2713", L"- 5 %"},   {160, L"2713", L"+ 7 %"}, {100, L"2713", L"\\U+2713"},
                          {150, L"2713", L"\\U+2713"}, {120, L"0", L""},         {90, L"0", L"- 10 %"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(areaCheckText(c.area, 100, 150, c.code).GetString()), c.text) << c.area;
    // A crossed limit of zero gives no percentage.
    EXPECT_TRUE(areaCheckText(5, 0, 0, L"2713").IsEmpty());
}

TEST_F(AreaGroupLabels, MetreDrawingShowsAreaCheckAndName) {
    prepare();
    const AcDbObjectId office = zone(L"Office", 20, 5, 2.5);
    // Without a market type the check is off.
    std::vector<DrawnText> drawn = texts(office);
    ASSERT_EQ(drawn.size(), 2u);
    // The area text starts at the zone's x plus the default offset, 20 + 10 = 30, and half its
    // height below the zone, -0.35 / 2 = -0.175. The blank after the number stays although the
    // default suffix is empty.
    expectText(drawn[0], L"12.50 ", 30, -0.175, 0.35);
    expectText(drawn[1], L"Office", 21.125, -0.125, 0.25);

    checkOn();
    drawn = texts(office);
    ASSERT_EQ(drawn.size(), 3u);
    // 12.5 lies within the limits 12 to 25, so the symbol appears, 0.3 to the right of the area
    // text's start. It is drawn between area and name, which moves the name to index 2.
    expectText(drawn[1], L"\\U+2713", 30.3, -0.175, 0.35);
    // The component's standard: layer "0" and colour ByLayer.
    EXPECT_EQ(drawn[1].layer, drawn[0].layer);
    // Without this, the comparison above would also pass if both layers were null.
    EXPECT_FALSE(drawn[1].layer.isNull());
    EXPECT_EQ(drawn[1].color, 256);

    // A check layer in the setting takes the check text with colour ByLayer.
    const AcDbObjectId checkLayer = layer(L"Check");
    ArchAreaGroupDispProps* props = defaults();
    props->TextWidthHeight()->setColorIndex(3);
    // The percent signs must come out unchanged, which shows that the suffix is not treated as a
    // format string.
    props->areaSuffix = L"m2 %d%%";
    props->close();
    ASSERT_TRUE(setAreaCheckSettings(1, true, checkLayer));
    drawn = texts(office);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].text, L"12.50 m2 %d%%");
    EXPECT_EQ(drawn[0].color, 3);
    EXPECT_EQ(drawn[1].layer, checkLayer);
    // The area and name texts follow the component's colour 3, but a check text on its own layer
    // does not.
    EXPECT_EQ(drawn[1].color, 256);
    EXPECT_EQ(drawn[2].color, 3);

    // Shown check off, then the text component off: no check, then nothing at all.
    props = defaults();
    // The drawing's setting still has the check on; the property alone is enough to drop the text.
    props->showAreaCheck = false;
    props->close();
    EXPECT_EQ(texts(office).size(), 2u);
    props = defaults();
    // One component governs all the labels, so hiding it removes area and name as well as the
    // check.
    props->TextWidthHeight()->setVisible(false);
    props->close();
    EXPECT_TRUE(texts(office).empty());
}

TEST_F(AreaGroupLabels, MillimetreDrawingScalesLengthsAndShowsSquareMetres) {
    prepare(25);
    checkOn();
    // 12 345 678.9 mm2.
    const AcDbObjectId office = zone(L"Office", 0, 1000, 12345.6789);
    const std::vector<DrawnText> drawn = texts(office);
    ASSERT_EQ(drawn.size(), 3u);
    // The lengths are the metre values times 1000, while the area is converted: 12 345 678.9 mm2
    // is 12.3456789 m2, shown as 12.35. The limits are compared in square metres too; against the
    // raw figure the check would show a percentage instead of the symbol.
    expectText(drawn[0], L"12.35 ", 10000, -175, 350);
    expectText(drawn[1], L"\\U+2713", 10300, -175, 350);
    expectText(drawn[2], L"Office", 1125, -125, 250);
}

TEST_F(AreaGroupLabels, NamesInTheDrawingLanguageAndOneWarningForAnEmptyCell) {
    prepare();
    const AcDbObjectId office = zone(L"Office", 0, 5, 2.5);
    const AcDbObjectId store = zone(L"Lager", 0, 5, 2.5);
    // A drawing made in English, switched to German.
    AcDbDictionary* languages = getPlvxDict(L"ARCH_LONG_TEXT", AcDb::kForWrite, db.get());
    ASSERT_NE(languages, nullptr);
    languages->close();
    // 0x0409 is the Windows language identifier for English (United States), so English becomes
    // the base language; index 1 then selects German as the current one.
    ZubReadLanguageSettings(db.get(), 0x0409);
    setCurLang(1, db.get());
    EXPECT_EQ(texts(office).back().text, L"B\\U+00FCro");
    // The German cell for this name is empty, so the label falls back to the zone's own name. It
    // is drawn twice to show that the warning is not repeated.
    EXPECT_EQ(texts(store).back().text, L"Lager");
    EXPECT_EQ(texts(store).back().text, L"Lager");
    int warnings = 0;
    for (const win::ui::UiRecord& r : win::ui::transcript())
        if (r.kind == "msgbox" && r.text == L"A problem occured with the area group names!") ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AreaGroupLabels, PreDrawRefusesOtherObjectsAndGroupsWithoutTheirProperties) {
    prepare();
    const AcDbObjectId office = zone(L"Office", 0, 5, 2.5);
    ArchAreaGroupDispRep* rep = nullptr;
    ASSERT_EQ(ArchAreaGroupDispRep::open(rep, repId, AcDb::kForRead), Acad::eOk);
    AecStreamAcad stream(db.get());
    AecDbZone* z = nullptr;
    ASSERT_EQ(aecOpenObject(z, office, AcDb::kForRead), Acad::eOk);
    AecDbSpace* space = nullptr;
    ASSERT_EQ(aecOpenObject(space, z->attachedObjects()[0], AcDb::kForRead), Acad::eOk);
    // Pairs an entity with the status expected from preDraw: 0 to go on, 3 for a refusal.
    struct Drawn {
        AcDbEntity* entity;
        int status;
    };
    for (const Drawn& d : {Drawn{z, 0}, Drawn{space, 3}}) {
        ArchAreaGroupTData data;
        stream.setEntity(d.entity);
        EXPECT_EQ(rep->preDraw(&stream, &data), d.status);
        // postDraw follows a refused preDraw as well, and in both cases must leave the style
        // pointer null.
        rep->postDraw(&stream, &data);
        EXPECT_EQ(data.style, nullptr);
    }
    space->close();
    // The zone representation's properties are no area-group properties.
    AcDbObjectId zoneRep;
    ASSERT_EQ(aecRepOfClass(db.get(), AecDbDispRepZone::desc(), zoneRep, false), Acad::eOk);
    // Adding an override changes the zone, so it is raised to write for that step and lowered
    // again before drawing.
    ASSERT_EQ(z->upgradeOpen(), Acad::eOk);
    AcDbObjectId copy;
    ASSERT_EQ(aecAddDisplayOverride(z, repId, aecDefaultDisplayProps(zoneRep), copy), Acad::eOk);
    ASSERT_EQ(z->downgradeOpen(), Acad::eOk);
    ArchAreaGroupTData data;
    // The loop left the stream pointing at the space, which has been closed since, so the zone has
    // to be set again.
    stream.setEntity(z);
    EXPECT_EQ(rep->preDraw(&stream, &data), 3);
    rep->postDraw(&stream, &data);
    z->close();

    // Both calls pass no entity and no grip indices, so the offset alone decides the result: a
    // zero vector is refused, any movement along x of 1 is accepted.
    EXPECT_EQ(rep->moveGripPointsAt(nullptr, AcDbIntArray(), AcGeVector3d(0, 0, 0)), Acad::eInvalidOffset);
    EXPECT_EQ(rep->moveGripPointsAt(nullptr, AcDbIntArray(), AcGeVector3d(1, 0, 0)), Acad::eOk);
    rep->close();

    AcDbObjectIdArray ids;
    // The ids match the requested classes by position. A wall is no representation, so its place
    // holds a null id, yet the call still returns true.
    EXPECT_TRUE(findDispRepIds(db.get(), AecDbZone::desc(), {AecDbDispRepZone::desc(), AecDbWall::desc()}, ids));
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(ids[0], zoneRep);
    EXPECT_TRUE(ids[1].isNull());
}

TEST_F(AreaGroupLabels, FiledLikeTheDisplayProperties) {
    struct Case {
        Adesk::Int16 version;
        Acad::ErrorStatus status;
    };
    for (const Case& c : {Case{30, Acad::eOk}, Case{25, Acad::eOk}, Case{31, Acad::eMakeMeProxy}}) {
        AcDbDwgMemoryFiler filer;
        AecDbDispRep().dwgOutFields(&filer);
        filer.writeInt16(c.version);
        // Versions before 30 carry one extra Boolean, which the reader has to consume.
        if (c.version < 30) filer.writeBoolean(Adesk::kTrue);
        // If the reader took one field too many or too few, the value read next would not be 77.
        filer.writeInt16(77);  // what follows the representation
        filer.rewind();
        ArchAreaGroupDispRep read;
        EXPECT_EQ(read.dwgInFields(&filer), c.status) << c.version;
        // A version above 30 makes the object a proxy, and the filer's position is then not
        // checked.
        if (c.status != Acad::eOk) continue;
        Adesk::Int16 next = 0;
        filer.readInt16(&next);
        EXPECT_EQ(next, 77) << c.version;
    }
    ArchAreaGroupDispRep rep;
    AcDbDwgMemoryFiler written;
    ASSERT_EQ(rep.dwgOutFields(&written), Acad::eOk);
    written.rewind();
    EXPECT_EQ(ArchAreaGroupDispRep().dwgInFields(&written), Acad::eOk);
    AcDbDxfItemFiler file(AcDb::kFileFiler);
    EXPECT_EQ(rep.dxfOutFields(&file), Acad::eNotImplementedYet);
    EXPECT_TRUE(file.items().empty());
    AcDbDxfItemFiler in(AcDb::kFileFiler);
    EXPECT_EQ(ArchAreaGroupDispRep().dxfInFields(&in), Acad::eBadDxfSequence);

    const AcRxClass* cls = acrxFindClass(L"ArchAreaGroupDispRep");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(std::wstring(cls->dxfName()), L"ARCH_AREA_GROUP_DISPREP");
    EXPECT_EQ(cls->myParent(), AecDbDispRep::desc());
    EXPECT_EQ(std::wstring(cls->appName()), L"MelvorDBX|Custom Application");
    EXPECT_EQ(rep.worksWith(), AecDbZone::desc());
    EXPECT_EQ(rep.displayPropsClass(), ArchAreaGroupDispProps::desc());
    std::wstring name;
    rep.viewTypeDisplayName(name);
    EXPECT_FALSE(name.empty());
    const AcRxClass* data = acrxFindClass(L"ArchAreaGroupTData");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->myParent(), AecDispRepTData::desc());
    EXPECT_EQ(data->proxyFlags(), 1);
}

}  // namespace
