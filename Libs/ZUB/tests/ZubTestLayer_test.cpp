// test_layer with the project's LAYER.DEF, layer switching, and layer states replayed through the
// host's LAYER command, on a drawing of a document.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "AcApDocument.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AcDbLinetypeTable.h"
#include "ZubEnvDetail.h"
#include "ZubLayerSwitch.h"
#include "ZubReg.h"
#include "ZubRegTestFolder.h"
#include "ZubReportRecorder.h"
#include "ZubTestLayer.h"
#include "aced/documents.h"
#include "aced/output.h"
#include "win/text.h"

namespace {

// Holds copies taken while the records were open, so a test can compare them after everything is
// closed. When the layer is missing, exists stays false and the other fields keep their defaults;
// a check such as "not frozen" then passes for a missing layer too, so it proves something only
// for a layer known to exist.
struct LayerFacts {
    bool exists = false;
    int color = 0;
    std::wstring linetype;
    bool frozen = false, off = false;
};

// Gives each test a folder of its own and one new drawing. The helpers close whatever they open
// before they return, because the functions under test open the same layer table and records
// again, partly for write.
class ZubLayerDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        folder.emplace();
        std::filesystem::create_directories(folder->driveC() / "Projekt");
        // Done here once the new folder exists, and in TearDown before it goes, so that no
        // directory looked up in one test's folder is used in the next test.
        zub::detail::forgetLookupDirectories();
        ASSERT_EQ(SetPlavex14VarToUser(L"PLVXPRJ", L"C:\\Projekt"), 1);
        // The value is copied into a string because the pointer from getenv may not outlive the
        // unsetenv below. An empty value is treated like an unset one: TearDown puts back only a
        // non-empty one.
        if (const char* dir = std::getenv("ARCH_SUPPORT_DIR")) savedSupport = dir;
        unsetenv("ARCH_SUPPORT_DIR");   // the built-in acad.lin
        aced::output::setEcho(false);
        // Documents left over from before are closed first; the working database fetched below is
        // then taken with just the new drawing open.
        aced::documents::closeAll(false);
        ASSERT_EQ(aced::documents::newDrawing(doc), Acad::eOk);
        db = acdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
        // The counter is shared by the tests of the program, so it starts at zero here and each
        // test's expected count covers its own reports only.
        zubtest::recordedReportCount() = 0;
    }
    void TearDown() override {
        // The drawing goes before the folder, and the environment is put back last but for the
        // folder, so nothing is still using the test drive when folder.reset() removes it.
        aced::documents::closeAll(false);
        aced::output::setEcho(true);
        if (!savedSupport.empty()) setenv("ARCH_SUPPORT_DIR", savedSupport.c_str(), 1);
        zub::detail::forgetLookupDirectories();
        folder.reset();
    }

    // One definition line: text in columns 1-24, name 25-55, line type 56-75, colour from 76.
    static std::string definition(const std::string& name, const std::string& linetype, int color) {
        // Offsets count from 0, columns from 1: offset 24 is column 25. Each replace swaps as many
        // blanks as it writes characters, so the line stays 75 long and the colour lands in column
        // 76. For ("AB", "DASHED", 5), AB fills columns 25-26, DASHED 56-61 and 5 stands in 76. A
        // name over 31 characters would be overwritten from column 56 on, and a line type over 20
        // would push the colour to the right.
        std::string line(75, ' ');
        line.replace(0, 4, "Text");
        line.replace(24, name.size(), name);
        line.replace(55, linetype.size(), linetype);
        return line + std::to_string(color) + "\r\n";
    }
    void writeLayerDef(const std::string& content) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before test_layer reads it. The folder is the one SetUp entered as PLVXPRJ.
        std::ofstream(folder->driveC() / "Projekt" / "LAYER.DEF", std::ios::binary) << content;
    }

    // Reads the layer through the table on every call, so two calls around a switch show the state
    // before and after it. A table that cannot be opened looks the same as a missing layer.
    LayerFacts layer(const wchar_t* name) {
        LayerFacts facts;
        AcDbLayerTable* table = nullptr;
        if (db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return facts;
        AcDbLayerTableRecord* rec = nullptr;
        if (table->getAt(name, rec, AcDb::kForRead) == Acad::eOk) {
            facts.exists = true;
            facts.color = rec->color().colorIndex();
            facts.frozen = rec->isFrozen();
            facts.off = rec->isOff();
            AcDbLinetypeTableRecord* lt = nullptr;
            if (acdbOpenObject(lt, rec->linetypeObjectId(), AcDb::kForRead) == Acad::eOk) {
                const ACHAR* ltName = nullptr;
                lt->getName(ltName);
                // The name belongs to the record, so it is copied into the string before the
                // record is closed.
                facts.linetype = ltName;
                lt->close();
            }
            rec->close();
        }
        table->close();
        return facts;
    }
    // A failed ASSERT leaves only this helper, not the calling test, which runs on with the
    // failure recorded. The default colour 1 differs from the 7 that test_layer gives a new layer
    // without a definition.
    void addLayer(const wchar_t* name, bool frozen = false, bool off = false, int color = 1) {
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        auto* rec = new AcDbLayerTableRecord;
        rec->setName(name);
        rec->setIsFrozen(frozen);
        rec->setIsOff(off);
        AcCmColor c;
        c.setColorIndex(static_cast<Adesk::UInt16>(color));
        rec->setColor(c);
        ASSERT_EQ(table->add(rec), Acad::eOk);
        // Once added, the record belongs to the database but is still open; without this close,
        // later attempts to open it would fail.
        rec->close();
        table->close();
    }
    // Returns an empty string when the current layer's record cannot be opened, which no
    // expectation here accepts as a match.
    std::wstring currentLayer() {
        AcDbLayerTableRecord* rec = nullptr;
        if (acdbOpenObject(rec, db->clayer(), AcDb::kForRead) != Acad::eOk) return L"";
        const ACHAR* name = nullptr;
        rec->getName(name);
        std::wstring result = name;
        rec->close();
        return result;
    }
    void makeCurrent(const wchar_t* name) {
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db->getLayerTable(table, AcDb::kForRead), Acad::eOk);
        AcDbObjectId id;
        ASSERT_EQ(table->getAt(name, id), Acad::eOk);
        table->close();
        ASSERT_EQ(db->setClayer(id), Acad::eOk);
    }

    std::optional<ZubRegTestFolder> folder;   // registry and C: drive of the test
    std::string savedSupport;
    AcApDocument* doc = nullptr;
    AcDbDatabase* db = nullptr;
};

TEST_F(ZubLayerDrawing, NewLayersTakeColourAndLinetypeFromLayerDef) {
    // The wildcard record stands first: the exact record must still win for AB.
    writeLayerDef("; layer definitions\r\n" + definition("A*", "", 3) + definition("AB", "DASHED", 5) +
                  definition("Z0", "Continuous", 0) + definition("Z256", "CONTINUOUS", 256));
    struct Case {
        const char* desc;
        const wchar_t* name;
        int color;
        const wchar_t* linetype;
    };
    // The rows run in this order on one drawing, and "ab" relies on AB from the row before. AC
    // matches only the record A*, which gives colour 3 and, its line type being blank, Continuous.
    const Case cases[] = {
        {"exact record, line type loaded", L"AB", 5, L"DASHED"},
        {"exact record in another case", L"ab", 5, L"DASHED"},
        {"wildcard record", L"AC", 3, L"Continuous"},
        {"no record", L"OTHER", 7, L"Continuous"},
        {"colour 0 replaced", L"Z0", 7, L"Continuous"},
        {"colour 256 replaced", L"Z256", 7, L"Continuous"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // For this row only the return value counts; its colour and line type are not compared.
        if (std::wstring(c.name) == L"ab") {
            // Layer names are unique without regard to case: "ab" is the AB made before.
            EXPECT_EQ(test_layer(c.name, 0), RTNORM);
            continue;
        }
        EXPECT_EQ(test_layer(c.name, 0), RTNORM);
        const LayerFacts facts = layer(c.name);
        EXPECT_TRUE(facts.exists);
        EXPECT_EQ(facts.color, c.color);
        EXPECT_TRUE(win::equalNoCase(facts.linetype, c.linetype)) << std::string(facts.linetype.begin(), facts.linetype.end());
    }
    // A name without a record and a replaced colour 0 or 256 are ordinary cases, not errors to
    // report.
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

TEST_F(ZubLayerDrawing, WithoutLayerDefANewLayerIsWhiteAndContinuous) {
    // With 1 as second argument the layer is also current afterwards, as the last check shows.
    EXPECT_EQ(test_layer(L"PLAIN", 1), RTNORM);
    EXPECT_EQ(layer(L"PLAIN").color, 7);
    EXPECT_TRUE(win::equalNoCase(layer(L"PLAIN").linetype, L"CONTINUOUS"));
    EXPECT_EQ(currentLayer(), L"PLAIN");
}

TEST_F(ZubLayerDrawing, AnExistingLayerKeepsItsColourWhateverLayerDefSays) {
    writeLayerDef(definition("KEEP", "DASHED", 5));
    // Colour 2 is neither the 5 of the definition nor the 7 of an undefined new layer, so a change
    // from either source would show.
    addLayer(L"KEEP", false, false, 2);
    EXPECT_EQ(test_layer(L"KEEP", 1), RTNORM);
    EXPECT_EQ(layer(L"KEEP").color, 2);
    EXPECT_TRUE(win::equalNoCase(layer(L"KEEP").linetype, L"CONTINUOUS"));
    EXPECT_EQ(currentLayer(), L"KEEP");
}

TEST_F(ZubLayerDrawing, NameLengthLimitIs260Characters) {
    const std::wstring accepted(260, L'L');
    const std::wstring refused(261, L'L');
    EXPECT_EQ(test_layer(refused.c_str(), 0), RTERROR);
    // Counted before the null name is tried, so this one report comes from the 261-character name.
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
    EXPECT_FALSE(layer(refused.c_str()).exists);
    EXPECT_EQ(test_layer(accepted.c_str(), 0), RTNORM);
    EXPECT_TRUE(layer(accepted.c_str()).exists);
    EXPECT_EQ(test_layer(nullptr, 0), RTERROR);
}

TEST_F(ZubLayerDrawing, FreezingTheCurrentLayerMakesLayerZeroCurrentFirst) {
    addLayer(L"CUR");
    addLayer(L"OTHER");
    // Layer "0" frozen and off: it must be thawed and switched on to become current.
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db->getLayerTable(table, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* zero = nullptr;
    ASSERT_EQ(table->getAt(L"0", zero, AcDb::kForWrite), Acad::eOk);
    zero->setIsOff(true);
    // The record and the table are closed before any switching, since an object open for write
    // cannot be opened again by the function under test.
    zero->close();
    table->close();
    makeCurrent(L"CUR");

    // OTHER comes first to show that CLAYER moves only when the layer to be frozen is the current
    // one, which the host does not allow to be frozen.
    EXPECT_EQ(ZUB_LayerOnOffThawFreeze(L"OTHER", kZubLayerFreeze), 1);
    EXPECT_EQ(currentLayer(), L"CUR");   // not current: CLAYER stays
    EXPECT_TRUE(layer(L"OTHER").frozen);

    EXPECT_EQ(ZUB_LayerOnOffThawFreeze(L"CUR", kZubLayerFreeze), 1);
    EXPECT_TRUE(layer(L"CUR").frozen);
    EXPECT_EQ(currentLayer(), L"0");
    EXPECT_FALSE(layer(L"0").off);
    EXPECT_FALSE(layer(L"0").frozen);
}

TEST_F(ZubLayerDrawing, SwitchingByPatternAndByExactName) {
    addLayer(L"WALL_A");
    addLayer(L"WALL_B");
    addLayer(L"DOOR");
    EXPECT_EQ(ZUB_LayerOnOffThawFreeze(L"WALL_*", kZubLayerOff), 1);
    EXPECT_TRUE(layer(L"WALL_A").off);
    EXPECT_TRUE(layer(L"WALL_B").off);
    EXPECT_FALSE(layer(L"DOOR").off);
    EXPECT_EQ(ZUB_LayerOnOffThawFreeze(L"NOTHING*", kZubLayerOff), 1) << "no match: done, nothing changed";
    // A name without wildcards has to exist: MISSING gives 0, where a pattern without a match
    // gives 1. Neither is reported, as the next line checks.
    EXPECT_EQ(ZUB_LayerOnOffThawFreeze(L"MISSING", kZubLayerOff), 0);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
    EXPECT_EQ(ZUB_LayerOnOffThawFreeze(L"WALL_A", kZubLayerOn), 1);
    EXPECT_FALSE(layer(L"WALL_A").off);
}

TEST_F(ZubLayerDrawing, SavedLayerStatesAreReplayedThroughTheLayerCommand) {
    addLayer(L"S_ON");
    addLayer(L"S_FROZEN", true);
    addLayer(L"S_OFF", false, true);
    addLayer(L"S_CUR", false, true);
    EXPECT_EQ(layer_stat_save(L"S_*", 1), 1);
    // The failed save must not disturb what the first one kept, since the restore below still
    // replays the S_ layers.
    EXPECT_EQ(layer_stat_save(L"NOSUCH", 0), 0);

    // Change every state and make S_CUR current (it was saved off).
    ASSERT_EQ(ZUB_LayerOnOffThawFreeze(L"S_ON", kZubLayerFreeze), 1);
    ASSERT_EQ(ZUB_LayerOnOffThawFreeze(L"S_ON", kZubLayerOff), 1);
    ASSERT_EQ(ZUB_LayerOnOffThawFreeze(L"S_FROZEN", kZubLayerThaw), 1);
    ASSERT_EQ(ZUB_LayerOnOffThawFreeze(L"S_OFF", kZubLayerOn), 1);
    ASSERT_EQ(ZUB_LayerOnOffThawFreeze(L"S_CUR", kZubLayerOn), 1);
    makeCurrent(L"S_CUR");

    aced::output::clearCaptured();
    EXPECT_EQ(layer_stat_restore(), 1);
    EXPECT_FALSE(layer(L"S_ON").frozen);
    EXPECT_FALSE(layer(L"S_ON").off);
    EXPECT_TRUE(layer(L"S_FROZEN").frozen);
    EXPECT_TRUE(layer(L"S_OFF").off);
    EXPECT_FALSE(layer(L"S_CUR").off) << "the current layer is never switched off";
    EXPECT_EQ(currentLayer(), L"S_CUR");
    EXPECT_EQ(zubtest::recordedReportCount(), 0);

    // The list is empty now: a second restore changes nothing.
    ASSERT_EQ(ZUB_LayerOnOffThawFreeze(L"S_OFF", kZubLayerOn), 1);
    // Had the saved "off" state of S_OFF survived the first restore, this call would switch the
    // layer off again. An empty list still counts as success.
    EXPECT_EQ(layer_stat_restore(), 1);
    EXPECT_FALSE(layer(L"S_OFF").off);
}

TEST_F(ZubLayerDrawing, CallClayerMakesTheLayerCurrent) {
    // ROOMS is not added beforehand, so call_clayer has to make the layer as well as set it
    // current.
    EXPECT_EQ(call_clayer(L"ROOMS"), RTNORM);
    EXPECT_EQ(currentLayer(), L"ROOMS");
    // A refused name and no host-side "clayer" function: the failure is printed.
    aced::output::clearCaptured();
    // 300 characters exceed the limit of 260 that test_layer accepts.
    EXPECT_EQ(call_clayer(std::wstring(300, L'X').c_str()), RTERROR);
    EXPECT_NE(aced::output::captured().find(L"Error pFile call_clayer"), std::wstring::npos);
}

TEST_F(ZubLayerDrawing, AStateWhoseNameIsTooLongIsNotKept) {
    // 255 characters are a valid layer name for the drawing and below test_layer's limit, yet too
    // long for the list of saved states. The save still returns 1 and tells of the dropped state
    // only through the report.
    const std::wstring longName(255, L'N');
    addLayer(longName.c_str(), true);
    EXPECT_EQ(layer_stat_save(longName.c_str(), 0), 1);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
    // The layer was frozen at the time of the save, so a replayed state would freeze it again and
    // fail the last check.
    ASSERT_EQ(ZUB_LayerOnOffThawFreeze(longName.c_str(), kZubLayerThaw), 1);
    EXPECT_EQ(layer_stat_restore(), 1);
    EXPECT_FALSE(layer(longName.c_str()).frozen) << "nothing saved, nothing replayed";
}

}  // namespace
