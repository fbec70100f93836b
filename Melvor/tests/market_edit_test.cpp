// Market editing: dialog 532, a new market with its folders and the copied drawing, renaming and
// deleting a market; and the new market written back to the database.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MelvorMarketEdit.h"
#include "MelvorMarketModel.h"
#include "MelvorMerchandising.h"
#include "arch_ui_session.h"
#include "fileapi.h"
#include "odbc_fixture.h"
#include "win/paths.h"
#include "win/ui_driver.h"

namespace {

namespace fs = std::filesystem;

// The modules are loaded, and the platform pointed at a test folder, by the environment of
// this program's other tests (melvor_test.cpp).

fs::path native(const wchar_t* windowsPath) { return *win::paths::toNative(windowsPath); }

using arch::testing::messageBoxes;

// The copy is read (and saved) under the drawing's name.
bool drawingExists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// The UI events that could not be served; the run failure they leave is cleared.
std::vector<std::wstring> uiErrors() {
    // Reads the whole transcript since it was last cleared, so errors reported by an earlier call
    // turn up again unless clearTranscript ran in between.
    std::vector<std::wstring> errors;
    for (const win::ui::UiRecord& r : win::ui::transcript())
        if (r.kind == "error") errors.push_back(r.text);
    win::ui::clearRunFailure();
    return errors;
}

// Events wait in a queue and are served in order once a dialog or message box is up. They
// therefore have to be pushed before the call that opens it.
void event(const std::wstring& text) { win::ui::inputQueue().pushEvent(text); }
// Types name and path into dialog 532 and presses OK.
void fill(const std::wstring& name, const std::wstring& path) {
    // If OK is refused the dialog stays open, and the caller must have queued a further event,
    // such as cancel, to end it.
    event(L"dialog 532 type 3027 \"" + name + L"\"");
    event(L"dialog 532 type 3013 \"" + path + L"\"");
    event(L"dialog 532 ok");
}

constexpr const wchar_t* kSource = L"C:\\src\\Shell.dwg";

// Each test gets a fresh model and fresh folders C:\Proj and C:\src, which lie below the test
// folder that drive C: is mapped to. The tests queue their dialog events first, then call
// newMarket or editMarket, and check the model, the message boxes and the folders afterwards.
class MarketEdit : public ::testing::Test {
protected:
    void SetUp() override {
        // Removed before they are created, so that files left by a run that broke off cannot make
        // a folder exist too early.
        fs::remove_all(native(L"C:\\Proj"));
        fs::remove_all(native(L"C:\\src"));
        fs::create_directories(native(L"C:\\Proj"));
        fs::create_directories(native(L"C:\\src"));
        // The temporary stream is closed at the end of the statement, so the file is on disk
        // before a test looks for it.
        std::ofstream(native(kSource)) << "drawing";
        model.projectPath = L"C:\\Proj";
        // The shell group's name is also the name of the folder below each market's folder that
        // takes the drawing, as in C:\Proj\Markt 1\Baukörper.
        model.shellGroupName = L"Baukörper";
        model.shellGroupId = 1;
        win::ui::clearTranscript();
        win::ui::inputQueue().clear();
    }
    void TearDown() override {
        // Events that a failed test did not use up must not be served to the next test's dialogs.
        win::ui::inputQueue().clear();
        fs::remove_all(native(L"C:\\Proj"));
        fs::remove_all(native(L"C:\\src"));
    }
    // A market "Markt A" with its folder and `drawings` drawing rows.
    CoMarkt& market(int drawings) {
        fs::create_directories(native(L"C:\\Proj\\Markt A\\Baukörper"));
        auto m = std::make_unique<CoMarkt>();
        m->id = 7;
        m->name = L"Markt A";
        m->sourceDrawing = kSource;
        m->drawingFileName = L"Shell.dwg";
        for (int i = 0; i < drawings; ++i) {
            // The model owns the drawing rows and the market only points to them. The pointers
            // stay good when the vector grows, because the rows themselves are on the heap. The
            // same holds for the market reference that is returned.
            model.drawings.push_back(std::make_unique<CoZeichnung>());
            m->drawings.push_back(model.drawings.back().get());
        }
        model.markets.push_back(std::move(m));
        return *model.markets.back();
    }
    MarketModel model;
};

}  // namespace

TEST(FolderNames, UnsafeNamesAreRefused) {
    for (const wchar_t* name : {L"Markt 1", L"Köln-Süd", L"a.b", L"Markt (alt)"})
        EXPECT_TRUE(isSafeFolderName(name)) << std::wstring(name).size();
    // Besides separators and the characters Windows forbids, names with a dot or blank at either
    // end are refused, and so are two dots in a row even in the middle. A single dot inside, as in
    // "a.b", is accepted above.
    for (const wchar_t* name : {L"", L"..", L"..\\x", L"a\\b", L"a/b", L"C:x", L"a*", L"a?", L"\"a\"", L"a<b", L"a>b",
                                L"a|b", L"a..b", L".a", L"a.", L" a", L"a ", L"a\tb"})
        EXPECT_FALSE(isSafeFolderName(name)) << std::wstring(name).size();
}

TEST_F(MarketEdit, TheDialogKeepsTheNewMarketUntilItIsComplete) {
    struct Case {
        const wchar_t* name;
        const wchar_t* path;
        const wchar_t* message;
    } cases[] = {
        {L"", kSource, L"Die Bezeichnung darf nicht leer sein!"},
        {L"Markt 1", L"", L"Keine Zeichnung wurde eingegeben"},
        {L"Markt 1", L"C:\\src\\Fehlt.dwg", L"Die Zeichnung existiert nicht!"},
        {L"..\\Markt", kSource, nullptr},
        {L"Markt:1", kSource, nullptr},
        {L"Markt 1.", kSource, nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the single box counted below belongs to this case.
        win::ui::clearTranscript();
        fill(c.name, c.path);
        // The refused OK leaves the dialog open; without this event it would wait for input that
        // does not come.
        event(L"dialog 532 cancel");
        EXPECT_EQ(newMarket(model), nullptr);
        const auto boxes = messageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << std::wstring(c.name).size();
        // The cases without a message are the ones whose name cannot be a folder. They have a
        // valid drawing path, so the one box must be about the name, and only a part of its text
        // is compared.
        if (c.message != nullptr) EXPECT_EQ(boxes[0], c.message);
        else EXPECT_NE(boxes[0].find(L"kann nicht als Verzeichnisname verwendet werden"), std::wstring::npos);
    }
    EXPECT_TRUE(model.markets.empty());
    EXPECT_TRUE(fs::is_empty(native(L"C:\\Proj"))) << "nothing made";
}

TEST_F(MarketEdit, NewMarketsGetTheirFoldersAndCopies) {
    // The path from the file dialog of the choose button; no delete box for a new market.
    event(L"dialog 532 type 3027 \"Markt 1\"");
    // The button opens the file dialog, which takes the next event as its answer. The chosen path
    // then stands in the dialog as if it had been typed.
    event(L"dialog 532 click 3001");
    event(L"file \"C:\\src\\Shell.dwg\"");
    event(L"dialog 532 check 1042 on");
    event(L"dialog 532 ok");
    CoMarkt* first = newMarket(model);
    // The delete box is hidden for a new market, so the event for it is recorded as an error.
    // Reading the errors here also clears the run failure that goes with it.
    EXPECT_EQ(uiErrors(), std::vector<std::wstring>{L"control 1042 of dialog 532 is hidden"});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_TRUE(drawingExists(L"C:\\Proj\\Markt 1\\Baukörper\\Shell.dwg"));
    EXPECT_TRUE(first->isNew);
    // A new market has the id -1 until it is saved, and its drawing row carries the same -1 as its
    // market id.
    EXPECT_EQ(first->id, -1);
    EXPECT_EQ(std::wstring(first->sourceDrawing), kSource);
    EXPECT_EQ(std::wstring(first->drawingFileName), L"Shell.dwg");
    ASSERT_EQ(first->drawings.size(), 1u);
    const CoZeichnung& shell = *first->drawings[0];
    EXPECT_TRUE(shell.isNew);
    EXPECT_EQ(std::wstring(shell.name), L"Shell.dwg");
    EXPECT_EQ(std::wstring(shell.groupName), L"Baukörper");
    EXPECT_EQ(shell.groupId, 1);
    EXPECT_EQ(shell.marketId, -1);
    EXPECT_EQ(model.drawings.size(), 1u);

    fill(L"Markt 2", kSource);
    ASSERT_NE(newMarket(model), nullptr);
    EXPECT_TRUE(drawingExists(L"C:\\Proj\\Markt 2\\Baukörper\\Shell.dwg")) << "its own copy";

    fill(L"MARKT 1", kSource);  // the folder exists (names ignore case)
    // "MARKT 1" and "Markt 1" are the same folder, so making it fails. No market may be added
    // then, which the count of 2 confirms.
    EXPECT_EQ(newMarket(model), nullptr);
    EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{L"Das Anlegen des Verzeichnisses für den Markt war nicht erfolgreich!"});
    EXPECT_EQ(model.markets.size(), 2u);

    win::ui::clearTranscript();
    // Without a shell group newMarket gives up before its dialog opens, which is why no events are
    // queued for this call.
    model.shellGroupName = L"";
    EXPECT_EQ(newMarket(model), nullptr) << "no dialog without a shell group";
    EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{L"Keine Baukörper-Gruppe in der Datenbank!"});
}

TEST_F(MarketEdit, AMarketWithTwoDrawingsCanOnlyBeDeleted) {
    // With two drawings editMarket shows no dialog, only the question. The answers are therefore
    // queued without any event for dialog 532.
    CoMarkt& m = market(2);
    event(L"answer No");
    EXPECT_EQ(editMarket(model, m), kMarketUnchanged);
    EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{L"Wollen Sie den Markt: Markt A wirklich löschen ?"});
    EXPECT_FALSE(m.deleted);
    event(L"answer Yes");
    EXPECT_EQ(editMarket(model, m), kMarketDeleted);
    // Deleting only marks the market and its drawings. The rows stay in the model and the folder
    // stays on disk.
    EXPECT_TRUE(m.deleted);
    EXPECT_TRUE(m.drawings[0]->deleted && m.drawings[1]->deleted);
    EXPECT_TRUE(fs::is_directory(native(L"C:\\Proj\\Markt A\\Baukörper"))) << "the files stay";
}

TEST_F(MarketEdit, ChangingAMarket) {
    // One drawing is the case in which dialog 532 does open for an existing market. The steps
    // below use the same market one after another, so each starts from the state the last one
    // left.
    CoMarkt& m = market(1);
    // The delete box; the drawing cannot be changed.
    event(L"dialog 532 type 3013 \"C:\\src\\Other.dwg\"");
    event(L"dialog 532 click 3001");
    event(L"dialog 532 check 1042 on");
    event(L"dialog 532 ok");
    event(L"answer Yes");
    EXPECT_EQ(editMarket(model, m), kMarketDeleted);
    EXPECT_TRUE(m.deleted && m.drawings[0]->deleted);
    // Both ways to change the drawing are disabled for an existing market, so these events fail
    // and the source stays as it was. The delete box is visible here and works.
    EXPECT_EQ(uiErrors(), (std::vector<std::wstring>{L"control 3013 of dialog 532 is disabled",
                                                     L"control 3001 of dialog 532 is disabled"}));
    EXPECT_EQ(std::wstring(m.sourceDrawing), kSource);
    // The marks are taken back by hand so that the same market can be used for the renaming steps.
    m.deleted = m.drawings[0]->deleted = false;

    // Only the letter case: nothing renamed, but marked changed.
    event(L"dialog 532 type 3027 \"MARKT A\"");
    event(L"dialog 532 ok");
    // The market counts as changed, but it keeps its old spelling, because nothing is renamed when
    // only the letter case differs.
    EXPECT_EQ(editMarket(model, m), kMarketChanged);
    EXPECT_TRUE(m.changed);
    EXPECT_EQ(std::wstring(m.name), L"Markt A");
    EXPECT_TRUE(fs::is_directory(native(L"C:\\Proj\\Markt A")));

    // A folder that cannot take the new name keeps the old one.
    m.changed = false;
    // A folder that already has the new name makes the rename fail. The old name must stay then,
    // or the model would point to another market's folder.
    fs::create_directories(native(L"C:\\Proj\\Markt B"));
    event(L"dialog 532 type 3027 \"Markt B\"");
    event(L"dialog 532 ok");
    EXPECT_EQ(editMarket(model, m), kMarketChanged);
    // The transcript still holds the boxes of the earlier steps, so only the last one is looked
    // at.
    EXPECT_EQ(messageBoxes().back(), L"Das Umbenennen des Verzeichnisses war nicht erfolgreich!");
    EXPECT_EQ(std::wstring(m.name), L"Markt A");
    EXPECT_TRUE(m.changed);

    // A rename moves the folder.
    event(L"dialog 532 type 3027 \"Markt C\"");
    event(L"dialog 532 ok");
    EXPECT_EQ(editMarket(model, m), kMarketChanged);
    EXPECT_EQ(std::wstring(m.name), L"Markt C");
    // The group folder inside moves along with the market's folder, and the old path is gone.
    EXPECT_TRUE(fs::is_directory(native(L"C:\\Proj\\Markt C\\Baukörper")));
    EXPECT_FALSE(fs::exists(native(L"C:\\Proj\\Markt A")));

    // A name that would leave the project folder is refused in the dialog.
    win::ui::clearTranscript();
    event(L"dialog 532 type 3027 \"..\\Elsewhere\"");
    event(L"dialog 532 ok");
    event(L"dialog 532 cancel");
    // The result is "unchanged" because the dialog ended with cancel after the name was refused.
    EXPECT_EQ(editMarket(model, m), kMarketUnchanged);
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(std::wstring(m.name), L"Markt C");
}

TEST_F(MarketEdit, ANewMarketIsWrittenBackWithItsId) {
    ASSERT_TRUE(odbc::registerDataSources());
    // The database is created in the project folder, and the project path is set after it. Both
    // must be in place before the model is loaded.
    odbc::runSqliteScript(native(L"C:\\Proj").string() + "/Merchandising.mdb", odbctest::marketTablesScript());
    ASSERT_TRUE(setMerchandisingValue(kMerchProjectPath, L"C:\\Proj"));
    {
        // The first model goes out of scope before the second is loaded, so what is found
        // afterwards can only have come from the database.
        MarketModel loaded;
        ASSERT_TRUE(loadMarketModel(loaded));
        fill(L"Markt 1", kSource);
        ASSERT_NE(newMarket(loaded), nullptr);
        saveMarketModel(loaded);
    }
    MarketModel again;
    ASSERT_TRUE(loadMarketModel(again));
    const CoMarkt* found = nullptr;
    for (const auto& m : again.markets)
        if (m->name == L"Markt 1") found = m.get();
    ASSERT_NE(found, nullptr);
    // The -1 of the new market must have been replaced by an id above 2 when it was saved, and the
    // drawing row must refer to that new id.
    EXPECT_GT(found->id, 2);
    ASSERT_EQ(found->drawings.size(), 1u);
    EXPECT_EQ(std::wstring(found->drawings[0]->name), L"Shell.dwg");
    EXPECT_EQ(found->drawings[0]->marketId, found->id);
    EXPECT_FALSE(found->drawings[0]->deleted) << "its file is there";
    saveMarketModel(again);
    // The project path is a stored setting and not part of the fixture. It is emptied because
    // TearDown removes the folder it names.
    setMerchandisingValue(kMerchProjectPath, L"");
}
