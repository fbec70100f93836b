// The market database model: loading the six tables and writing the marked markets and drawings
// back, on a SQLite file seeded from the market tables script under C:\Proj.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "MelvorMarketModel.h"
#include "MelvorMerchandising.h"
#include "afxdb.h"
#include "arch_ui_session.h"
#include "odbc_fixture.h"
#include "win/paths.h"
#include "win/ui_driver.h"

namespace {

namespace fs = std::filesystem;

// The modules are loaded, and the platform pointed at a test folder, by the environment of
// this program's other tests (melvor_test.cpp).

fs::path native(const wchar_t* windowsPath) { return *win::paths::toNative(windowsPath); }

using odbctest::marketTablesScript;

using odbctest::idsOf;

using arch::testing::messageBoxes;

// Gives the tests a project folder that holds a seeded database and one existing drawing file,
// below Markt A. Both functions start from whatever state they find, because a test that loops
// over cases calls SetUp again for itself.
class MarketModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(odbc::registerDataSources());
        // Removing the folder first also removes the database of an earlier run, so a table
        // dropped by one case is back for the next.
        fs::remove_all(native(L"C:\\Proj"));
        fs::create_directories(native(L"C:\\Proj\\Markt A\\Baukörper"));
        // This is the one drawing file on disk. The seeded row that names it counts as present,
        // while the other drawing row of Markt A has no file and is marked deleted on loading.
        std::ofstream(native(L"C:\\Proj\\Markt A\\Baukörper") / "Shell.dwg") << "drawing";
        odbc::runSqliteScript(native(L"C:\\Proj").string() + "/Merchandising.mdb", marketTablesScript());
        ASSERT_TRUE(setMerchandisingValue(kMerchProjectPath, L"C:\\Proj"));
        // Cleared last, so that the message boxes and connect texts a test reads come from its own
        // calls and not from the seeding.
        win::ui::clearTranscript();
        odbc::clearRecordings();
    }
    void TearDown() override {
        setMerchandisingValue(kMerchProjectPath, L"");
        fs::remove_all(native(L"C:\\Proj"));
    }
    // Changes the same database file that SetUp seeded. A model loaded earlier does not follow, so
    // run this before loadMarketModel.
    void run(const char* sql) { odbc::runSqliteScript(native(L"C:\\Proj").string() + "/Merchandising.mdb", sql); }
};

}  // namespace

TEST_F(MarketModelTest, LoadsTheTablesIntoTheModel) {
    run("INSERT INTO Gruppen (ID, Bezeichnung, Mitarbeiter, \"Baukörper\") VALUES (3, 'Rohbau', '', 1);\n");
    MarketModel model;
    ASSERT_TRUE(loadMarketModel(model));
    // The project path reaches the connect text twice, as the folder of DBQ and as DefaultDir. The
    // last recorded text belongs to the load just made.
    EXPECT_EQ(odbc::recordedConnectTexts().back(),
              L"DSN=MS Access Database;DBQ=C:\\Proj\\Merchandising.mdb;DefaultDir=C:\\Proj;FIL=MS Access;"
              L"MaxBufferSize=2048;PageTimeout=5;");
    ASSERT_EQ(model.markets.size(), 2u);
    EXPECT_EQ(std::wstring(model.markets[0]->name), L"Markt A");
    EXPECT_EQ(std::wstring(model.markets[0]->drawingFileName), L"Shell.dwg");
    EXPECT_EQ(std::wstring(model.markets[1]->name), L"Markt B");
    EXPECT_EQ(std::wstring(model.shellGroupName), L"Rohbau") << "the last marked row wins";
    EXPECT_EQ(model.shellGroupId, 3);
    ASSERT_EQ(model.groups.size(), 3u);
    EXPECT_EQ(std::wstring(model.groups[0]->name), L"Baukörper");
    EXPECT_TRUE(model.groups[0]->productGroups.empty()) << "the assignment to the missing group 9 adds nothing";
    ASSERT_EQ(model.groups[1]->productGroups.size(), 1u);
    EXPECT_EQ(std::wstring(model.groups[1]->productGroups[0]->zone), L"Z_Obst");
    ASSERT_EQ(model.markets[0]->drawings.size(), 2u);
    EXPECT_FALSE(model.drawings[0]->deleted);
    EXPECT_EQ(std::wstring(model.drawings[0]->groupName), L"Baukörper");
    EXPECT_TRUE(model.drawings[1]->deleted) << "its file is missing in a market folder that exists";
    EXPECT_EQ(model.marketTypes.size(), 1u);
    // Saving also empties the model. The tests therefore hand each model they load to
    // saveMarketModel, even when nothing was edited.
    saveMarketModel(model);
    EXPECT_TRUE(model.markets.empty());
}

TEST_F(MarketModelTest, MissingDrawingsAreRemovedOnlyWhereTheirFolderCanBeSeen) {
    {
        MarketModel model;
        ASSERT_TRUE(loadMarketModel(model));
        saveMarketModel(model);  // nothing else marked, as after Cancel
    }
    // Loading had already marked the row without a file as deleted, so a plain save is enough to
    // remove it from the table.
    EXPECT_EQ(idsOf(L"Zeichnungen"), (std::vector<long>{1}));

    run("INSERT INTO Zeichnungen (ID, ID_Markt, ID_Gruppe, Bezeichnung, Bemerkung) VALUES (5, 2, 1, 'X.dwg', '');\n");
    // Markt B has no folder from the start. With Markt A's folder renamed, neither market folder
    // can be seen, so both drawings must come back hidden and not deleted.
    fs::rename(native(L"C:\\Proj\\Markt A"), native(L"C:\\Proj\\Markt A.away"));
    {
        MarketModel model;
        ASSERT_TRUE(loadMarketModel(model));
        ASSERT_EQ(model.drawings.size(), 2u);
        EXPECT_TRUE(model.drawings[0]->hidden && !model.drawings[0]->deleted);
        EXPECT_TRUE(model.drawings[1]->hidden && !model.drawings[1]->deleted);
        saveMarketModel(model);
    }
    EXPECT_EQ(idsOf(L"Zeichnungen"), (std::vector<long>{1, 5})) << "an unreachable market folder deletes nothing";
}

TEST_F(MarketModelTest, WritesNewChangedAndDeletedMarkets) {
    MarketModel model;
    ASSERT_TRUE(loadMarketModel(model));
    auto addMarket = [&](const wchar_t* name) {
        return appendNewMarket(model, name, L"C:\\Quelle\\Neu.dwg", L"Neu.dwg");
    };
    // The name holds a quote, a bracket and SQL text. It must be stored as plain text: the reload
    // below expects the same name and still finds both groups.
    CoMarkt* kept = addMarket(L"Markt Ö'); DROP TABLE Gruppen;--");
    kept->changed = true;
    kept->name += L" 2";  // new and then renamed: added with its final values
    CoMarkt* dropped = addMarket(L"Markt Kurz");
    // A market that is created and deleted before the save needs the mark on itself and on its
    // drawings, so that neither reaches the tables.
    dropped->deleted = true;
    for (CoZeichnung* d : dropped->drawings) d->deleted = true;
    model.markets[1]->deleted = true;  // Markt B
    model.markets[0]->type = L"Groß";
    model.markets[0]->changed = true;
    saveMarketModel(model);

    EXPECT_TRUE(messageBoxes().empty());
    MarketModel again;
    ASSERT_TRUE(loadMarketModel(again));
    ASSERT_EQ(again.markets.size(), 2u);
    EXPECT_EQ(std::wstring(again.markets[0]->type), L"Groß");
    EXPECT_EQ(std::wstring(again.markets[1]->name), L"Markt Ö'); DROP TABLE Gruppen;-- 2");
    EXPECT_EQ(again.markets[1]->id, 3);
    EXPECT_EQ(again.groups.size(), 2u);
    ASSERT_EQ(again.drawings.size(), 2u) << "row 1 and the new market's drawing; the dropped one is never written";
    // The drawing row must carry the id its market received in the table, 3, or the two would not
    // belong together after a reload.
    EXPECT_EQ(again.drawings[1]->marketId, 3);
    EXPECT_EQ(std::wstring(again.drawings[1]->name), L"Neu.dwg");
    saveMarketModel(again);
}

TEST_F(MarketModelTest, DatabaseFailuresAreShownAndCancelTheManager) {
    struct Case {
        const wchar_t* projectPath;
        const char* damage;
        const wchar_t* messageStart;
    } cases[] = {
        {L"C:\\Proj", "DROP TABLE Markttypen;\n", L"Markttypen Tabelle "},
        {L"C:\\Nirgends", "", L"DSN=MS Access Database;DBQ=C:\\Nirgends\\Merchandising.mdb;"},
        {L"", "", L"DSN=MS Access Database;DBQ=C:\\Projekte\\Korva\\Merchandising.mdb;DefaultDir=C:\\Projekte\\Korva;"
                  L"DriverId=25;FIL=MS Access;MaxBufferSize=2048;PageTimeout=5;UID=admin; Could not find file"},
        {L"C:\\Proj;Database=x", "", L"Der Projektpfad \"C:\\Proj;Database=x\" darf keines"},
    };
    // The cases are a missing table, a folder without a database, an empty path that falls back to
    // C:\Projekte\Korva, and a path holding a semicolon, which is refused with a message about the
    // path itself.
    for (const Case& c : cases) {
        SetUp();
        if (*c.damage) run(c.damage);
        ASSERT_TRUE(setMerchandisingValue(kMerchProjectPath, c.projectPath));
        win::ui::clearTranscript();
        MarketModel model;
        EXPECT_FALSE(loadMarketModel(model));
        const auto boxes = messageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << fs::path(c.projectPath).string();
        // rfind with position 0 can match at the very start alone, so this is a starts-with test.
        // The rest of the box is left unchecked.
        EXPECT_EQ(boxes[0].rfind(c.messageStart, 0), 0u) << fs::path(boxes[0]).string();
        EXPECT_FALSE(model.database);
        // A failed load leaves the model without a database, and the save has to cope with that
        // too.
        saveMarketModel(model);
    }
}
