// Group drawings and the composition drawing of a market: a shell drawing under C:\Proj with the
// zones "Zone Obst" and "Zone Gemüse" and furniture on "M_Regal", split into the drawings of the
// groups "Obst" and "Gemüse" made from the project's template.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "AcApDocManager.h"
#include "AcDbBlockReference.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "MelvorDrawingAccess.h"
#include "MelvorGroupDrawings.h"
#include "MelvorMarketModel.h"
#include "MelvorMerchandising.h"
#include "MelvorTransfer.h"
#include "arch_ui_session.h"
#include "shell_drawing.h"
#include "fileapi.h"
#include "win/paths.h"
#include "win/ui_driver.h"

namespace {

namespace fs = std::filesystem;

// The modules are loaded, and the platform pointed at a test folder, by the environment of
// this program's other tests (melvor_test.cpp).

fs::path native(const wchar_t* windowsPath) { return *win::paths::toNative(windowsPath); }

using arch::testing::messageBoxes;

// Takes Windows paths, unlike the fs:: calls, which need native() first; the tests use it to show
// that a refused run wrote no drawing.
bool exists(const wchar_t* drawing) { return GetFileAttributesW(drawing) != INVALID_FILE_ATTRIBUTES; }

// Input is queued before the call that opens the dialog or message box, and is used up in the
// order it was pushed.
void event(const std::wstring& text) { win::ui::inputQueue().pushEvent(text); }

constexpr const wchar_t* kShell = L"C:\\Proj\\Markt 1\\Baukörper\\Shell.dwg";
// A group drawing lies in a folder named after the group, beside the shell's folder, and its name
// is the shell drawing's stem plus "_" and the group: Shell.dwg and Obst give Obst\Shell_Obst.dwg.
constexpr const wchar_t* kObst = L"C:\\Proj\\Markt 1\\Obst\\Shell_Obst.dwg";
constexpr const wchar_t* kGemuese = L"C:\\Proj\\Markt 1\\Gemüse\\Shell_Gemüse.dwg";

// What a drawing holds: per layer the class names of its model-space entities.
std::multiset<std::wstring> contents(const wchar_t* path) {
    // The first argument is false because a database that is to be filled by readDwgFile must
    // start without default contents.
    AcDbDatabase db(false, true);
    std::multiset<std::wstring> found;
    // The marker keeps a drawing that can't be read from passing as an empty one, as no expected
    // list contains it.
    if (db.readDwgFile(path) != Acad::eOk) return {L"(unreadable)"};
    AcDbObjectPointer<AcDbBlockTableRecord> model(db.modelSpaceId(), AcDb::kForRead);
    for (const AcDbObjectId& id : model->entityIds()) {
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk) continue;
        const std::wstring name = entity->isA()->name();
        // Zones and spaces are left out, so the expected lists name just furniture, borders and
        // block references.
        if (name == L"AecDbZone" || name == L"AecDbSpace") continue;
        std::wstring item = shelltest::layerOf(id) + L":" + name;
        // The truncated start x tells the furniture lines apart: the line from (25, 5) on M_Regal
        // becomes "M_Regal:AcDbLine@25".
        if (const auto* line = AcDbLine::cast(entity.object())) item += L"@" + std::to_wstring(int(line->startPoint().x));
        if (const auto* pl = AcDbPolyline::cast(entity.object())) item += pl->isClosed() ? L"(closed)" : L"(open)";
        // Equal items are kept as often as they occur, so a border drawn twice makes the
        // comparison fail.
        found.insert(item);
    }
    return found;
}

// Builds the project folder on disk and the matching model in memory afresh for each test. The
// border settings, the transfer list, the input queue and the transcript live outside the fixture,
// so SetUp and TearDown have to reset them.
class GroupDrawings : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an aborted run may have left; an old group drawing would bring up the
        // overwrite question.
        fs::remove_all(native(L"C:\\Proj"));
        fs::create_directories(native(L"C:\\Proj\\Markt 1\\Baukörper"));
        {
            AcDbDatabase templ(true, true);
            // A fatal failure in SetUp skips the test body, so no test runs without the template;
            // TearDown still runs.
            ASSERT_EQ(templ.saveAs(L"C:\\Proj\\TQD_template.dwt"), Acad::eOk);
        }
        AcDbDatabase shell(true, true);
        shelltest::makeShellZones(shell);
        // The three lines differ in where they end up: x = 5 goes to Obst, x = 25 to Gemüse, and x
        // = 50 lies in no group's zone and stays in the shell drawing.
        shelltest::append(shell, new AcDbLine({5, 5, 0}, {6, 5, 0}), L"M_Regal");
        shelltest::append(shell, new AcDbLine({25, 5, 0}, {26, 5, 0}), L"M_Regal");
        shelltest::append(shell, new AcDbLine({50, 5, 0}, {51, 5, 0}), L"M_Regal");
        ASSERT_EQ(shell.saveAs(kShell), Acad::eOk);
        ASSERT_TRUE(setMerchandisingValue(kMerchLayerBorders, L"M_Borders"));
        ASSERT_TRUE(setMerchandisingValue(kMerchColourBorders, L"3"));

        model.projectPath = L"C:\\Proj";
        model.shellGroupName = L"Baukörper";
        model.shellGroupId = 1;
        // The order matters: group() and the dialog events count by position, and where zones
        // overlap the earlier group gets the object. The shell group has no zones and gets no
        // drawing of its own.
        addGroup(1, L"Baukörper", {});
        addGroup(2, L"Obst", {L"Zone Obst"});
        // The shell drawing has no "Zone Tiefkühl", so a full run reports it; Gemüse still gets
        // its drawing from the other zone.
        addGroup(3, L"Gemüse", {L"Zone Gemüse", L"Zone Tiefkühl"});
        auto m = std::make_unique<CoMarkt>();
        m->id = 4;
        m->name = L"Markt 1";
        m->drawingFileName = L"Shell.dwg";
        // The model owns the drawing row and the market only points to it, so the row must stay in
        // model.drawings as long as the market lists it.
        model.drawings.push_back(std::make_unique<CoZeichnung>());
        model.drawings.back()->name = L"Shell.dwg";
        model.drawings.back()->groupName = L"Baukörper";
        m->drawings.push_back(model.drawings.back().get());
        model.markets.push_back(std::move(m));
        // Read back from the model because m is empty after the move.
        market = model.markets.back().get();
        win::ui::clearTranscript();
        win::ui::inputQueue().clear();
    }
    void TearDown() override {
        // Answers left unused would otherwise be taken by the next test's dialogs.
        win::ui::inputQueue().clear();
        // The list is shared by the whole program and would carry one test's objects into the
        // next.
        clearTransObjects();
        setMerchandisingValue(kMerchLayerBorders, L"");
        setMerchandisingValue(kMerchColourBorders, L"");
        fs::remove_all(native(L"C:\\Proj"));
    }
    // Makes a separate product group for each zone, so two groups can name the same zone. The
    // model owns them through unique_ptr, which keeps the group's raw pointers valid when the
    // vector grows.
    void addGroup(int id, const wchar_t* name, std::initializer_list<const wchar_t*> zones) {
        auto group = std::make_unique<CoGruppe>();
        group->id = id;
        group->name = name;
        for (const wchar_t* zone : zones) {
            model.productGroups.push_back(std::make_unique<CoProduktgruppe>());
            model.productGroups.back()->zone = zone;
            group->productGroups.push_back(model.productGroups.back().get());
        }
        model.groups.push_back(std::move(group));
    }
    // Takes the position, not the id: group(1) is Obst, whose id is 2.
    CoGruppe& group(int index) { return *model.groups[index]; }

    MarketModel model;
    CoMarkt* market = nullptr;
};

using Items = std::multiset<std::wstring>;

}  // namespace

TEST_F(GroupDrawings, AllGroupsSplitTheShellDrawing) {
    std::vector<std::wstring> added;
    // The callback runs once for each new drawing row, in group order, which the check of added
    // relies on.
    makeGroupDrawings(model, *market, true, false, nullptr, [&](CoZeichnung& d) { added.push_back(d.groupName.GetString()); });
    EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{
                                  L"Die Zone 'Zone Tiefkühl' konnte in der Zeichnung des Baukörpers nicht gefunden werden!"});
    EXPECT_EQ(contents(kObst), (Items{L"M_Regal:AcDbLine@5", L"M_Borders:AcDbPolyline(closed)"}));
    EXPECT_EQ(contents(kGemuese), (Items{L"M_Regal:AcDbLine@25", L"M_Borders:AcDbPolyline(closed)"}));
    EXPECT_EQ(contents(kShell), (Items{L"M_Regal:AcDbLine@50"})) << "the furniture and the borders left it";
    EXPECT_EQ(added, (std::vector<std::wstring>{L"Obst", L"Gemüse"}));
    // The shell drawing's row comes first, followed by the new ones for Obst and Gemüse, so index
    // 1 is Obst.
    ASSERT_EQ(market->drawings.size(), 3u);
    const CoZeichnung& obst = *market->drawings[1];
    EXPECT_TRUE(obst.isNew);
    EXPECT_EQ(std::wstring(obst.name), L"Shell_Obst.dwg");
    EXPECT_EQ(obst.groupId, 2);
    EXPECT_EQ(obst.marketId, 4);
    EXPECT_TRUE(transObjects().empty());

    // Again: each existing drawing asks; Yes makes it anew, No keeps it, and nothing comes back.
    win::ui::clearTranscript();
    // The questions come in group order, so Yes is for Obst and No for Gemüse.
    event(L"answer Yes");
    event(L"answer No");
    makeGroupDrawings(model, *market, true, false);
    const auto boxes = messageBoxes();
    // Guards boxes[0] below; other messages may follow the two questions, hence no exact count.
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], L"Die Zeichnung C:\\Proj\\Markt 1\\Obst\\Shell_Obst.dwg existiert bereits, soll sie überschrieben werden?");
    // The line at x = 5 left the shell drawing in the first run, so the drawing made anew finds no
    // furniture there and holds just its border.
    EXPECT_EQ(contents(kObst), (Items{L"M_Borders:AcDbPolyline(closed)"}));
    EXPECT_EQ(contents(kGemuese), (Items{L"M_Regal:AcDbLine@25", L"M_Borders:AcDbPolyline(closed)"}));
    EXPECT_EQ(market->drawings.size(), 3u) << "no second row per group";
}

TEST_F(GroupDrawings, AnObjectInTheZonesOfTwoGroupsGoesToTheFirst) {
    // Doppel comes after Obst in the model and names the same zone, so both claim the line at x =
    // 5. Obst gets it, and Doppel still gets a border.
    addGroup(5, L"Doppel", {L"Zone Obst"});
    makeGroupDrawings(model, *market, true, false);
    EXPECT_EQ(contents(kObst), (Items{L"M_Regal:AcDbLine@5", L"M_Borders:AcDbPolyline(closed)"}));
    EXPECT_EQ(contents(L"C:\\Proj\\Markt 1\\Doppel\\Shell_Doppel.dwg"), (Items{L"M_Borders:AcDbPolyline(closed)"}));
    const auto boxes = messageBoxes();
    // Searched for rather than compared as a whole, since the missing "Zone Tiefkühl" is reported
    // in the same run.
    EXPECT_NE(std::find(boxes.begin(), boxes.end(),
                        L"Es wurden Objekte gefunden, die mehr als einer Gruppe zugeordnet wurden!"),
              boxes.end());
}

TEST_F(GroupDrawings, TheRefreshRenewsOnlyTheBorders) {
    makeGroupDrawings(model, *market, true, false);
    for (const auto& g : model.groups) g->selected = false;
    // Leaves Obst as the one selected group for both refreshes below.
    group(1).selected = true;
    // Without the border settings the old borders stay and the new one takes the shell drawing's
    // current layer.
    setMerchandisingValue(kMerchLayerBorders, L"");
    win::ui::clearTranscript();
    makeGroupDrawings(model, *market, true, true);
    // A refresh works on the existing drawing without asking whether to overwrite it.
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_EQ(contents(kObst),
              (Items{L"M_Regal:AcDbLine@5", L"M_Borders:AcDbPolyline(closed)", L"0:AcDbPolyline(closed)"}));
    ASSERT_TRUE(setMerchandisingValue(kMerchLayerBorders, L"M_Borders"));
    makeGroupDrawings(model, *market, true, true);
    // The list is the same as before the run: one border on M_Borders was removed and one added,
    // while the one on layer 0 stays because that is not the border layer. Without the removal
    // M_Borders would hold two.
    EXPECT_EQ(contents(kObst), (Items{L"M_Regal:AcDbLine@5", L"0:AcDbPolyline(closed)", L"M_Borders:AcDbPolyline(closed)"}))
        << "the old border on the border layer gave way to the new one";
    // The borders made during a refresh must not stay behind in the shell drawing either.
    EXPECT_EQ(contents(kShell), (Items{L"M_Regal:AcDbLine@50"}));
}

TEST_F(GroupDrawings, AFailedSaveLeavesTheFurnitureInTheShellDrawing) {
    makeGroupDrawings(model, *market, true, false);
    // The Obst drawing can be read but not written: its saved form is a folder.
    AcDbDatabase shell(false, true);
    ASSERT_EQ(shell.readDwgFile(kShell), Acad::eOk);
    // The first run already moved the line at x = 5 away, so the zone needs new furniture for the
    // failing transfer.
    shelltest::append(shell, new AcDbLine({7, 7, 0}, {8, 7, 0}), L"M_Regal");
    ASSERT_EQ(shell.saveAs(kShell), Acad::eOk);
    // The drawing is stored under the .dxf name. It is copied to the .dwg name first so that it
    // stays readable, and the .dxf file must be gone before a folder can take its name and block
    // the save.
    fs::copy_file(native(L"C:\\Proj\\Markt 1\\Obst\\Shell_Obst.dxf"), native(L"C:\\Proj\\Markt 1\\Obst") / "Shell_Obst.dwg");
    fs::remove(native(L"C:\\Proj\\Markt 1\\Obst\\Shell_Obst.dxf"));
    fs::create_directories(native(L"C:\\Proj\\Markt 1\\Obst") / "Shell_Obst.dxf");

    AcDbDatabase again(false, true);
    ASSERT_EQ(again.readDwgFile(kShell), Acad::eOk);
    ASSERT_TRUE(checkShellRootAreaGroup(&again));
    // The list is emptied and filled again from this very database, because makeGroupDrawing is
    // called directly here and works on the objects collected from the shell drawing passed to it.
    clearTransObjects();
    collectTransObjects(&again, L"M_");
    win::ui::clearTranscript();
    makeGroupDrawing(model, group(1), *market, false, again);
    EXPECT_EQ(messageBoxes(),
              std::vector<std::wstring>{L"Das Verlagern der Einrichtungsgegenstände in die Ziel-Zeichnung für die "
                                        L"Zeichnung C:\\Proj\\Markt 1\\Obst\\Shell_Obst.dwg war nicht erfolgreich!"});
    // The transfer changed the database in memory only; contents() reads the file, so it has to be
    // saved first.
    ASSERT_EQ(again.saveAs(kShell), Acad::eOk);
    // The line at x = 5 is missing because the first run had moved it; the one at x = 7 must
    // survive the failed save.
    EXPECT_EQ(contents(kShell), (Items{L"M_Regal:AcDbLine@7", L"M_Regal:AcDbLine@50"}))
        << "the furniture stays, the border made for the copy does not";
}

TEST_F(GroupDrawings, AMarketWithoutShellDrawingMakesNothing) {
    // The row stays in the market's list; the deleted mark alone makes the shell drawing count as
    // not defined.
    market->drawings[0]->deleted = true;
    makeGroupDrawings(model, *market, true, false);
    makeCompositionDrawing(model, *market);
    // One message from each of the two calls.
    EXPECT_EQ(messageBoxes(), (std::vector<std::wstring>(2, L"Die Zeichnung für den Baukörper ist nicht definiert!")));
    EXPECT_FALSE(exists(kObst));
}

TEST_F(GroupDrawings, UnsafeGroupNamesMakeNoFolders) {
    addGroup(6, L"..\\..\\Außen", {L"Zone Obst"});
    // group(3) is the group just added behind the three from SetUp. The temporary database lives
    // until the end of the full expression, so the reference is valid throughout the call.
    makeGroupDrawing(model, group(3), *market, true, *std::make_unique<AcDbDatabase>(true, true));
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_NE(messageBoxes()[0].find(L"kann nicht als Verzeichnisname verwendet werden"), std::wstring::npos);
    // Two steps up from C:\Proj\Markt 1 is C:\, so this is where the name would have led if used
    // as a folder.
    EXPECT_FALSE(fs::exists(native(L"C:\\Außen")));
}

TEST_F(GroupDrawings, TheGroupChoiceNeedsOneGroup) {
    // The first OK comes with nothing ticked and is turned down, and the dialog stays open for the
    // next two events. Item 1 is Gemüse, as the list starts with Obst and leaves out the shell
    // group.
    event(L"dialog 139 ok");
    event(L"dialog 139 itemcheck 3030 1 on");
    event(L"dialog 139 ok");
    makeGroupDrawings(model, *market, false, false);
    // Only the first message is checked, because the Gemüse run goes on to report the missing
    // "Zone Tiefkühl".
    EXPECT_EQ(messageBoxes().front(), L"Es muss zumindest eine Gruppe selektiert werden!");
    EXPECT_FALSE(group(1).selected);
    EXPECT_TRUE(group(2).selected);
    EXPECT_FALSE(exists(kObst));
    EXPECT_EQ(contents(kGemuese), (Items{L"M_Regal:AcDbLine@25", L"M_Borders:AcDbPolyline(closed)"}));
}

TEST_F(GroupDrawings, AShellDrawingOpenButNotCurrentIsRefused) {
    {
        AcDbDatabase other(true, true);
        ASSERT_EQ(other.saveAs(L"C:\\Proj\\Other.dwg"), Acad::eOk);
    }
    ASSERT_EQ(acDocManager->appContextOpenDocument(kShell), Acad::eOk);
    // Opening a document makes it current, so the pointer must be taken before the second one is
    // opened.
    AcApDocument* shellDoc = acDocManager->curDocument();
    // Another document current.
    ASSERT_EQ(acDocManager->appContextOpenDocument(L"C:\\Proj\\Other.dwg"), Acad::eOk);
    AcApDocument* first = acDocManager->curDocument();
    ASSERT_NE(first, shellDoc);
    // Making and refreshing must both refuse, with the same message and nothing else.
    for (bool refresh : {false, true}) {
        win::ui::clearTranscript();
        makeGroupDrawings(model, *market, true, refresh);
        EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{
                                      L"Die Zeichnung für den Baukörper ist geöffnet, aber nicht das aktuelle Dokument!\n"
                                      L"Bitte machen Sie die Baukörper-Zeichnng zum aktuellen Dokument und wiederholen "
                                      L"die Funktion!"});
    }
    EXPECT_FALSE(exists(kObst));
    // Both documents are closed so that later tests don't find the shell drawing open, and the
    // working database is reset so that it can't point to a closed document's database.
    acDocManager->closeDocument(first);
    acDocManager->closeDocument(shellDoc);
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

TEST_F(GroupDrawings, TheCompositionTakesTheChosenGroupDrawings) {
    makeGroupDrawings(model, *market, true, false);
    // The shell drawing refers to the group drawings' blocks (as the open action attaches them).
    AcDbDatabase shell(false, true);
    ASSERT_EQ(shell.readDwgFile(kShell), Acad::eOk);
    for (const wchar_t* name : {L"Shell_Obst", L"Shell_Gemüse"}) {
        // The table owns the record once it is added, so the record is closed and not deleted.
        // Both are closed before append() uses the new id.
        AcDbObjectPointer<AcDbBlockTable> table(shell.blockTableId(), AcDb::kForWrite);
        auto* record = new AcDbBlockTableRecord;
        record->setName(name);
        AcDbObjectId id;
        table->add(id, record);
        record->close();
        table.close();
        shelltest::append(shell, new AcDbBlockReference({0, 0, 0}, id), L"Xref");
    }
    ASSERT_EQ(shell.saveAs(kShell), Acad::eOk);
    // Only the groups with a drawing are listed, all ticked, the list locked until the box is
    // cleared; Gemüse is then left out.
    event(L"dialog 139 itemcheck 3030 1 off");  // refused: the list is locked
    event(L"dialog 139 check 1042 off");        // clears every tick and unlocks the list
    // Item 0 is Obst, which becomes the only ticked group.
    event(L"dialog 139 itemcheck 3030 0 on");
    event(L"dialog 139 ok");
    // Clears the recorded output only; the queued events are kept for the call below.
    win::ui::clearTranscript();
    makeCompositionDrawing(model, *market);
    EXPECT_TRUE(messageBoxes().empty());
    std::vector<std::wstring> errors;
    for (const win::ui::UiRecord& r : win::ui::transcript())
        if (r.kind == "error") errors.push_back(r.text);
    // The one error is the refused tick, which proves that the list was locked at first.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(L"is disabled"), std::wstring::npos);
    // The refused event was intended, so the failure it left behind is cleared.
    win::ui::clearRunFailure();
    // The composition keeps the shell drawing's file name and goes into a Temp folder beside it,
    // so the shell drawing itself isn't overwritten.
    const wchar_t* composition = L"C:\\Proj\\Markt 1\\Baukörper\\Temp\\Shell.dwg";
    // The line at x = 50 comes from the shell drawing and the one at x = 5 from the Obst drawing.
    // The remaining reference is that of Gemüse, which wasn't chosen.
    EXPECT_EQ(contents(composition),
              (Items{L"M_Regal:AcDbLine@50", L"M_Regal:AcDbLine@5", L"Xref:AcDbBlockReference"}))
        << "the Obst furniture without its borders, the Obst reference gone";

    // Again: the copy in Temp is overwritten only on Yes.
    event(L"answer No");
    makeCompositionDrawing(model, *market);
    EXPECT_EQ(messageBoxes().back(), L"Es existiert bereits eine Kopie der Baukörperzeichnung im Verzeichnis \"Temp\". "
                                     L"Soll diese überschrieben werden?");
}
