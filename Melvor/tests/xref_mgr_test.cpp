// The market and drawing manager driven through its template: the tree, the buttons each
// selection enables, the market remembered on OK, and the actions that leave it with a task.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbObjectPointer.h"
#include "AcDbXrefGraph.h"
#include "MelvorMerchandising.h"
#include "MelvorXrefMgrDlg.h"
#include "afxdb.h"
#include "arch_ui_session.h"
#include "odbc_fixture.h"
#include "shell_drawing.h"
#include "win/paths.h"
#include "win/text.h"
#include "win/ui_driver.h"
#include "aced/command_exec.h"
#include "acedsysvar.h"

namespace {

namespace fs = std::filesystem;

// The modules are loaded, and the platform pointed at a test folder, by the environment of
// this program's other tests (melvor_test.cpp).

fs::path native(const wchar_t* windowsPath) { return *win::paths::toNative(windowsPath); }

// Drawing paths are put together as project folder, market, group and file name. The dialog's
// results are compared with these constants, so they must agree with the rows of the tables and
// with kMerchProjectPath.
constexpr const wchar_t* kShell = L"C:\\Proj\\Markt A\\Baukörper\\Shell.dwg";
constexpr const wchar_t* kObst = L"C:\\Proj\\Markt A\\Obst\\Shell_Obst.dwg";

using arch::testing::messageBoxes;

void saveDrawing(const wchar_t* path) {
    // saveAs needs an existing folder, so the group's folder is made first.
    fs::create_directories(native(path).parent_path());
    AcDbDatabase drawing(true, true);
    ASSERT_EQ(drawing.saveAs(path), Acad::eOk);
}

// A test's state is spread over the project folder, the market database inside it, the
// merchandising settings and the input queue. SetUp rebuilds all four. A test then loads its
// script, registers a probe if it needs one and calls DoModal, which plays the script.
class XrefManager : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(odbc::registerDataSources());
        fs::remove_all(native(L"C:\\Proj"));
        // The support folder the applications look for when a drawing opens.
        fs::create_directories(native(L"C:\\CAD\\korva_support\\korva_fm-data"));
        // This also creates C:\Proj, where the next call puts the market database, so the order
        // matters.
        saveDrawing(kShell);
        sql(odbctest::marketTablesScript());
        ASSERT_TRUE(setMerchandisingValue(kMerchProjectPath, L"C:\\Proj"));
        // With no market remembered, the dialog opens without a selection; the button test starts
        // from that state.
        setMerchandisingValue(kMerchCurMarket, L"");
        win::ui::clearTranscript();
        win::ui::inputQueue().clear();
    }
    void TearDown() override {
        // The probe handler refers to a dialog local to the test, which is gone by now, so it must
        // not stay registered.
        win::ui::setEventHandler(L"probe", {});
        while (AcApDocument* doc = acDocManager->curDocument()) acDocManager->closeDocument(doc);
        // The settings would outlast the test, so they are emptied one by one. The folders go
        // last, after the documents in them have been closed.
        setMerchandisingValue(kMerchProjectPath, L"");
        setMerchandisingValue(kMerchCurMarket, L"");
        setMerchandisingValue(kMerchLayerBorders, L"");
        setMerchandisingValue(kMerchColourBorders, L"");
        fs::remove_all(native(L"C:\\Proj"));
        fs::remove_all(native(L"C:\\CAD"));
        fs::remove_all(native(L"C:\\src"));
    }
    // A second drawing of Markt A, for the group Obst, with its file.
    static void addObstDrawing() {
        // The file has to exist along with the row: the dialog writes its model back on closing
        // and drops rows whose drawing is missing. Market 2 is Markt A, group 2 is Obst.
        saveDrawing(kObst);
        sql("INSERT INTO Zeichnungen (ID, ID_Markt, ID_Gruppe, Bezeichnung, Bemerkung) VALUES (3, 2, 2, 'Shell_Obst.dwg', '');\n");
    }
    static void sql(const std::string& statements) {
        // Works on the database file directly, not through the dialog's connection. Rows changed
        // this way are there for a dialog that is created afterwards.
        odbc::runSqliteScript(native(L"C:\\Proj").string() + "/Merchandising.mdb", statements);
    }
    // Must be called before DoModal, because the modal loop takes its input from this queue.
    static void script(const std::wstring& text) { win::ui::inputQueue().loadScript(text); }
    // "@probe" lines call `f` with the open dialog.
    void onProbe(CXrefMgrDlg& dialog, std::function<void(CXrefMgrDlg&)> f) {
        // The dialog is captured by reference and must outlive the script; the function is copied.
        // A later call replaces the handler, and returning true marks the line as dealt with.
        win::ui::setEventHandler(L"probe", [&dialog, f](const win::ui::ScriptItem&, std::wstring&) {
            f(dialog);
            return true;
        });
    }
    // As the scripts use them, 3002 adds a market, 3003 changes or deletes one, 3007 makes the
    // group drawings and 3012 the composition drawing. 3028 opens a drawing, 3030 moves items into
    // it and 3031 closes it. A button not listed here would go unnoticed.
    static std::set<int> enabledButtons(CXrefMgrDlg& dialog) {
        std::set<int> on;
        for (int id : {3002, 3003, 3007, 3008, 3012, 3028, 3030, 3031})
            if (dialog.GetDlgItem(id)->IsWindowEnabled()) on.insert(id);
        return on;
    }
    static std::wstring caption(CXrefMgrDlg& dialog, int id) {
        CString text;
        dialog.GetDlgItem(id)->GetWindowText(text);
        return text.GetString();
    }
    // Gives the name of a market, or the group name for a drawing. The root node has no object, so
    // it reads as empty just like no selection; tests that must tell them apart look at the
    // buttons, where the root enables 3002.
    static std::wstring selectedText(CXrefMgrDlg& dialog) {
        const CXrefTreeNode* node = dialog.selectedNode();
        return node == nullptr || node->object == nullptr ? L""
               : node->isMarket                           ? node->market()->name.GetString()
                                                          : node->drawing()->groupName.GetString();
    }
    static std::wstring curMarket() {
        CString text;
        getMerchandisingValue(kMerchCurMarket, text);
        return text.GetString();
    }
    // The shell drawing of Markt A with its zones, a line on "M_Regal" in "Zone Obst" and one
    // outside; the product group of Obst in that zone; borders on "M_Borders", colour 3.
    void makeShellDrawing() {
        // Replaces the empty shell drawing written by SetUp, under the same path.
        AcDbDatabase shell(true, true);
        shelltest::makeShellZones(shell);
        shelltest::append(shell, new AcDbLine({5, 5, 0}, {6, 5, 0}), L"M_Regal");
        shelltest::append(shell, new AcDbLine({50, 5, 0}, {51, 5, 0}), L"M_Regal");
        ASSERT_EQ(shell.saveAs(kShell), Acad::eOk);
        {
            AcDbDatabase templ(true, true);
            ASSERT_EQ(templ.saveAs(L"C:\\Proj\\TQD_template.dwt"), Acad::eOk);
        }
        // There is no WHERE clause: all product groups are put into the zone.
        sql("UPDATE Produktgruppen SET Zone = 'Zone Obst';\n");
        ASSERT_TRUE(setMerchandisingValue(kMerchLayerBorders, L"M_Borders"));
        ASSERT_TRUE(setMerchandisingValue(kMerchColourBorders, L"3"));
    }
    // The start x of the drawing's model-space lines, in order.
    static std::vector<double> lines(const wchar_t* path) { return xsOf(path, false); }
    // The first vertex x of the closed polylines on "M_Borders".
    static std::vector<double> borders(const wchar_t* path) { return xsOf(path, true); }
    // A file that cannot be read gives {-1}, which differs from the empty list of a readable
    // drawing without matches. So a missing file cannot pass for one without borders.
    static std::vector<double> xsOf(const wchar_t* path, bool borderPolylines) {
        AcDbDatabase db(false, true);
        if (db.readDwgFile(path) != Acad::eOk) return {-1};
        std::vector<double> xs;
        // Declared after db and therefore closed before the database is destroyed.
        AcDbObjectPointer<AcDbBlockTableRecord> model(db.modelSpaceId(), AcDb::kForRead);
        for (const AcDbObjectId& id : model->entityIds()) {
            AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
            if (entity.openStatus() != Acad::eOk) continue;
            if (const auto* line = AcDbLine::cast(entity.object()); line != nullptr && !borderPolylines)
                xs.push_back(line->startPoint().x);
            const auto* pl = AcDbPolyline::cast(entity.object());
            // Both the closed flag and the layer are required, so open polylines and furniture
            // outlines do not count as borders.
            if (pl != nullptr && borderPolylines && pl->isClosed() && shelltest::layerOf(id) == L"M_Borders") {
                AcGePoint2d first;
                pl->getPointAt(0, first);
                xs.push_back(first.x);
            }
        }
        return xs;
    }
    // Errors in a script line do not throw; the driver records them. Tests call this at the end,
    // so that a step that could not be carried out does not pass unnoticed.
    static void failOnUiErrors() { EXPECT_FALSE(win::ui::runFailed()) << win::toUtf8(win::ui::runFailure()); }
};

const std::wstring kRoot = L"KORVA Märkte in Deutschland";

}  // namespace

TEST_F(XrefManager, EachSelectionEnablesItsButtons) {
    struct Step {
        const char* what;
        std::wstring path;
        std::set<int> enabled;
        // The caption says what is still possible: a market with one drawing can be changed or
        // deleted, one with two can only be deleted. An empty string leaves the caption unchecked.
        std::wstring editCaption;  // of 3003, when a market is selected
    };
    const Step oneDrawing[] = {
        {"root", kRoot, {3002}, L""},
        {"market with one drawing", kRoot + L"/Markt A", {3003, 3007, 3008}, L"Markt ändern / löschen"},
        {"drawing not open", kRoot + L"/Markt A/Baukörper", {3028}, L""},
    };
    const Step twoDrawings[] = {
        {"market with two drawings", kRoot + L"/Markt A", {3003, 3007, 3008, 3012}, L"Markt löschen"},
        {"root again", kRoot, {3002}, L""},
    };
    auto run = [&](const auto& steps) {
        // The first step has no selection. It belongs to the probe that comes before the first
        // select line and expects no button to be enabled.
        std::vector<Step> all{{"nothing selected", L"", {}, L""}};
        all.insert(all.end(), std::begin(steps), std::end(steps));
        std::wstring text = L"@probe\n";
        // Starts at 1 because step 0 has its probe already. Script and steps must stay in line, as
        // the handler pairs them by position.
        for (std::size_t i = 1; i < all.size(); ++i)
            text += L"@dialog 502 tree 200 select \"" + all[i].path + L"\"\n@probe\n";
        script(text + L"@dialog 502 cancel\n");
        CXrefMgrDlg dialog;
        std::size_t at = 0;
        onProbe(dialog, [&](CXrefMgrDlg& d) {
            // Advances with each probe line, so the third probe, for instance, is checked against
            // all[2].
            const Step& s = all[at++];
            EXPECT_EQ(enabledButtons(d), s.enabled) << s.what;
            if (!s.editCaption.empty()) {
                EXPECT_EQ(caption(d, 3003), s.editCaption) << s.what;
            }
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // Proves that all probes ran; a script that stopped early would otherwise skip its
        // remaining checks silently.
        EXPECT_EQ(at, all.size());
    };
    run(oneDrawing);
    // The Obst drawing exists now: the market has two, and the composition drawing is offered.
    addObstDrawing();
    // A new dialog is created in this run, so it reads the row just added.
    run(twoDrawings);
    failOnUiErrors();
}

TEST_F(XrefManager, TheCurrentDocumentOffersOnlyClosingAndADoubleClickSaysSo) {
    addObstDrawing();
    // Makes the Obst drawing the current document before the dialog opens; which buttons a drawing
    // gets depends on that.
    ASSERT_EQ(acDocManager->appContextOpenDocument(kObst), Acad::eOk);
    CXrefMgrDlg dialog;
    std::vector<std::set<int>> seen;
    onProbe(dialog, [&](CXrefMgrDlg& d) { seen.push_back(enabledButtons(d)); });
    // The double click lies between two selections of the same session: it brings up a message but
    // leaves the dialog open, so the next line can still select the shell drawing.
    script(L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Obst\"\n@probe\n"
           L"@dialog 502 tree 200 dblclick \"" + kRoot + L"/Markt A/Obst\"\n"
           L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Baukörper\"\n@probe\n@dialog 502 cancel\n");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The shell drawing from a group drawing of the market: open it, but nothing moves into it.
    EXPECT_EQ(seen, (std::vector<std::set<int>>{{3031}, {3028}}));
    EXPECT_EQ(messageBoxes(), (std::vector<std::wstring>{
                                  L"Die Funktion \"Bearbeiten\" ist aufgrund des aktuell gewählten Elementes nicht möglich!"}));
    failOnUiErrors();
}

TEST_F(XrefManager, OkRemembersTheMarketCancelDoesNotAndTheNextOpeningSelectsIt) {
    {
        CXrefMgrDlg dialog;
        script(L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Baukörper\"\n@dialog 502 ok\n");
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // OK ends the dialog without handing over a task, unlike the open, move and close buttons,
        // which return IDOK as well.
        EXPECT_FALSE(dialog.openFlag() || dialog.moveFlag() || dialog.closeFlag());
    }
    EXPECT_EQ(curMarket(), L"Markt A") << "the market of the selected drawing";
    struct Case {
        // "markt b" is found in spite of its case. "Markt Z" does not exist, so nothing is
        // selected and no error is raised.
        const wchar_t* stored;
        std::wstring selected;
    } cases[] = {{L"markt b", L"Markt B"}, {L"Markt Z", L""}};
    for (const Case& c : cases) {
        setMerchandisingValue(kMerchCurMarket, c.stored);
        CXrefMgrDlg dialog;
        // A value that neither case expects, so a probe that never ran is not taken for an empty
        // selection.
        std::wstring selected = L"-";
        onProbe(dialog, [&](CXrefMgrDlg& d) { selected = selectedText(d); });
        // The probe comes first and sees the selection made on opening. Then another market is
        // selected, so that a Cancel that stored it would show up in the setting.
        script(L"@probe\n@dialog 502 tree 200 select \"" + kRoot + L"/Markt A\"\n@dialog 502 cancel\n");
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(curMarket(), c.stored) << "Cancel stores nothing";
    }
    // Every closing wrote the model back: the row of the missing Obst drawing is gone.
    EXPECT_EQ(odbctest::idsOf(L"Zeichnungen"), (std::vector<long>{1}));
    failOnUiErrors();
}

TEST_F(XrefManager, OpeningAttachesTheOtherGroupDrawingsToTheFileOnce) {
    addObstDrawing();
    // The dialog itself writes the reference into the file. The second round meets a drawing that
    // already has it and must not attach it again.
    for (int round = 0; round < 2; ++round) {
        CXrefMgrDlg dialog;
        script(L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Baukörper\"\n@dialog 502 click 3028\n");
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(dialog.openFlag());
        EXPECT_EQ(std::wstring(dialog.drawingPath()), kShell);
        ASSERT_EQ(dialog.referenceList().size(), 1u);
        // The path is handed over without its extension, as the attach list expects it.
        EXPECT_EQ(std::wstring(dialog.referenceList()[0]), L"C:\\Proj\\Markt A\\Obst\\Shell_Obst");
    }
    AcDbDatabase saved(false, true);
    ASSERT_EQ(saved.readDwgFile(kShell), Acad::eOk);
    AcDbXrefGraph graph;
    acdbGetHostDwgXrefGraph(&saved, graph);
    // The graph counts the host drawing as a node too, so 2 means the host and Shell_Obst.
    ASSERT_EQ(graph.numNodes(), 2) << "attached once";
    AcDbObjectIdArray refs;
    AcDbObjectPointer<AcDbBlockTableRecord> block(graph.xrefNode(L"Shell_Obst")->btrId(), AcDb::kForRead);
    block->getBlockReferenceIds(refs);
    // The node count alone would not show a second insertion of the same reference, so the
    // insertions are counted as well.
    EXPECT_EQ(refs.length(), 1);
    EXPECT_EQ(curMarket(), L"Markt A");

    // Locked by another user: asked, and No keeps the dialog open without a task.
    std::ofstream(native(L"C:\\Proj\\Markt A\\Baukörper") / "Shell.dwl") << "anna\nPC-7\nheute\n";
    // The boxes of the two rounds are dropped, so the last box below can only come from the locked
    // drawing.
    win::ui::clearTranscript();
    CXrefMgrDlg dialog;
    // After No the dialog is still open, and the script needs its own cancel line to end it.
    script(L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Baukörper\"\n@dialog 502 click 3028\n"
           L"@answer No\n@dialog 502 cancel\n");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(dialog.openFlag());
    EXPECT_EQ(messageBoxes().back(), L"Wollen Sie die Zeichnung trotzdem schreibgeschützt öffnen?");
    failOnUiErrors();
}

TEST_F(XrefManager, MovingFromOneGroupDrawingIntoAnother) {
    constexpr const wchar_t* kKasse = L"C:\\Proj\\Markt A\\Kasse\\Shell_Kasse.dwg";
    addObstDrawing();
    saveDrawing(kKasse);
    // The last value, 0, marks Kasse as an ordinary group and not the shell. Drawing 4 then ties
    // this group to market 2, Markt A.
    sql("INSERT INTO Gruppen (ID, Bezeichnung, Mitarbeiter, \"Baukörper\") VALUES (3, 'Kasse', '', 0);\n"
        "INSERT INTO Zeichnungen (ID, ID_Markt, ID_Gruppe, Bezeichnung, Bemerkung) VALUES (4, 2, 3, 'Shell_Kasse.dwg', '');\n");
    ASSERT_EQ(acDocManager->appContextOpenDocument(kObst), Acad::eOk);
    CXrefMgrDlg dialog;
    std::vector<std::set<int>> seen;
    onProbe(dialog, [&](CXrefMgrDlg& d) { seen.push_back(enabledButtons(d)); });
    // Both targets are probed from the same current document, Obst. The shell drawing offers
    // opening alone, Kasse offers moving too, and the click on 3030 ends the dialog.
    script(L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Baukörper\"\n@probe\n"
           L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Kasse\"\n@probe\n@dialog 502 click 3030\n");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Nothing moves into the shell drawing, nor from it.
    EXPECT_EQ(seen, (std::vector<std::set<int>>{{3028}, {3028, 3030}}));
    EXPECT_TRUE(dialog.moveFlag());
    // The path handed over is the target of the move, not the current drawing.
    EXPECT_EQ(std::wstring(dialog.drawingPath()), kKasse);
    EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{});
    failOnUiErrors();
}

// The command carries out what the manager hands over: the chosen drawing opened (its group
// drawings were attached to the file already, so nothing is sent), then the current drawing closed.
TEST_F(XrefManager, TheCommandOpensTheChosenDrawingAndClosesTheCurrentOne) {
    // With this row the shell drawing has a group drawing to reference, so the empty queue further
    // down really says something about attaching.
    addObstDrawing();
    ASSERT_EQ(acDocManager->appContextOpenDocument(kObst), Acad::eOk);
    script(L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Baukörper\"\n@dialog 502 click 3028\n");
    aced::runTypedCommand(L"_ARCH_XREF_MGR");
    ASSERT_NE(acDocManager->curDocument(), nullptr);
    EXPECT_EQ(std::wstring(acDocManager->curDocument()->fileName()), kShell);
    // Opening does not close the drawing that was current: Obst and Shell are both open.
    EXPECT_EQ(acDocManager->documentCount(), 2);
    auto sent = [] {
        std::wstring text;
        for (const auto& item : win::ui::inputQueue().takeAll()) text += item.text + L"|";
        return text;
    };
    // Also drains the queue, so that the closing checked below starts from an empty one.
    EXPECT_EQ(sent(), L"");

    win::ui::clearTranscript();
    script(L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Baukörper\"\n@dialog 502 click 3031\n@answer No\n");
    aced::runTypedCommand(L"_ARCH_XREF_MGR");
    resbuf modified{};
    // DBMOD is 0 as long as the current drawing is unchanged. Whether opening alone has changed it
    // is not taken for granted, so both courses are checked.
    ASSERT_EQ(acedGetVar(L"DBMOD", &modified), RTNORM);
    if (modified.resval.rint != 0) {
        EXPECT_EQ(messageBoxes(), (std::vector<std::wstring>{L"Wollen Sie die Änderung in der Zeichnung Shell.dwg abspeichern?"}));
        // _N answers the question of the Close command about saving; the user has already said No
        // in the message box.
        EXPECT_EQ(sent(), L"_Close|_N|") << "changes discarded";
    } else {
        EXPECT_EQ(sent(), L"_Close|") << "unchanged: closed without a question";
    }
    failOnUiErrors();
}

// Closing the changed shell drawing with saving renews the borders of the group drawings that
// are neither open nor locked, and names the others.
TEST_F(XrefManager, SavingTheShellDrawingOnClosingRenewsTheGroupBorders) {
    constexpr const wchar_t* kKasse = L"C:\\Proj\\Markt A\\Kasse\\Shell_Kasse.dwg";
    makeShellDrawing();
    {
        AcDbDatabase obst(true, true);
        auto* old = new AcDbPolyline;
        // The old border lies at x = 100 to 102, away from the zone. If it survived,
        // borders(kObst) would contain 100 next to the new 0.
        for (int i = 0; i < 3; ++i) old->addVertexAt(i, AcGePoint2d(100 + i, 100));
        old->setClosed(true);
        // Same layer as the configured one, so the renewal has to recognise this polyline as a
        // border and remove it.
        shelltest::append(obst, old, L"M_Borders");
        fs::create_directories(native(kObst).parent_path());
        ASSERT_EQ(obst.saveAs(kObst), Acad::eOk);
    }
    saveDrawing(kKasse);
    // The lock file keeps Kasse from being renewed. The stream is a temporary and closes at the
    // end of the statement, so the content is on disk before the dialog looks.
    std::ofstream(native(L"C:\\Proj\\Markt A\\Kasse") / "Shell_Kasse.dwl") << "anna\nPC-7\nheute\n";
    sql("INSERT INTO Gruppen (ID, Bezeichnung, Mitarbeiter, \"Baukörper\") VALUES (3, 'Kasse', '', 0);\n"
        "INSERT INTO Zeichnungen (ID, ID_Markt, ID_Gruppe, Bezeichnung, Bemerkung) VALUES (4, 2, 3, 'Shell_Kasse.dwg', '');\n");
    ASSERT_EQ(acDocManager->appContextOpenDocument(kShell), Acad::eOk);
    // The added line makes the open drawing count as changed; without a change there would be no
    // question about saving and nothing to renew. The check of DBMOD below makes sure of that
    // before the dialog runs.
    shelltest::append(*acDocManager->curDocument()->database(), new AcDbLine({40, 5, 0}, {41, 5, 0}), L"0");
    resbuf modified{};
    ASSERT_EQ(acedGetVar(L"DBMOD", &modified), RTNORM);
    ASSERT_NE(modified.resval.rint, 0);
    win::ui::clearTranscript();
    CXrefMgrDlg dialog;
    script(L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Baukörper\"\n@dialog 502 click 3031\n@answer Yes\n");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.closeFlag());
    // The dialog does not close the drawing itself. It hands the wish to save and the path over to
    // its caller, while the borders have been renewed by the time DoModal returns.
    EXPECT_TRUE(dialog.saveBeforeClose());
    EXPECT_EQ(std::wstring(dialog.drawingPath()), kShell);
    // The first box comes from the question answered with Yes, the second lists the groups that
    // were skipped. Obst was renewed and is not in the list.
    EXPECT_EQ(messageBoxes(),
              (std::vector<std::wstring>{
                  L"Wollen Sie die Änderung in der Zeichnung Shell.dwg abspeichern?",
                  L"Beim Abspeichern der Baukörper-Zeichnung werden automatisch die Abteilunsgrenzen für die "
                  L"Gruppen-Zeichnungen akualisiert.\nDa aber Gruppenzeichnungen offen oder gesperrt waren konnte das "
                  L"für folgende Gruppen nicht durchgeführt werden: \nKasse"}));
    EXPECT_EQ(borders(kObst), (std::vector<double>{0.0})) << "the old border gone, the zone's new";
    EXPECT_EQ(borders(kKasse), std::vector<double>{}) << "the locked drawing is left alone";
    failOnUiErrors();
}

// The market actions through the dialog: a new market joins the tree, a renamed one shows its
// new name, a deleted one leaves it; a market made and deleted in one session is never written.
TEST_F(XrefManager, NewRenamedAndDeletedMarketsInTheTree) {
    // The new market's shell drawing is taken from this file, which must exist before its path is
    // typed into the dialog.
    saveDrawing(L"C:\\src\\Neu.dwg");
    CXrefMgrDlg dialog;
    std::vector<std::wstring> selected;
    std::vector<std::set<int>> seen;
    // One entry per probe, in script order: 0 is the root, 1 Markt C, 2 Markt D, 3 the state after
    // deleting and 4 Markt A. The checks below use these positions.
    onProbe(dialog, [&](CXrefMgrDlg& d) {
        selected.push_back(selectedText(d));
        seen.push_back(enabledButtons(d));
    });
    // Puts a probe behind each selection. After the deletion the script uses a bare probe, because
    // there the point is what is selected without any selecting.
    auto select = [](const std::wstring& path) { return L"@dialog 502 tree 200 select \"" + path + L"\"\n@probe\n"; };
    // Dialog 532 serves for creating, renaming and deleting. Deleting is done by ticking 1042 and
    // pressing OK, and it asks once more before it happens.
    script(select(kRoot) + L"@dialog 502 click 3002\n@dialog 532 type 3027 \"Markt C\"\n"
           L"@dialog 532 type 3013 \"C:\\src\\Neu.dwg\"\n@dialog 532 ok\n" + select(kRoot + L"/Markt C") +
           L"@dialog 502 click 3003\n@dialog 532 type 3027 \"Markt D\"\n@dialog 532 ok\n" + select(kRoot + L"/Markt D") +
           L"@dialog 502 click 3003\n@dialog 532 check 1042 on\n@dialog 532 ok\n@answer Yes\n@probe\n" +
           select(kRoot + L"/Markt A") + L"@dialog 502 cancel\n");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The first and the fourth entry are both empty, for the root and for no selection at all; the
    // buttons in seen[3] tell them apart.
    EXPECT_EQ(selected, (std::vector<std::wstring>{L"", L"Markt C", L"Markt D", L"", L"Markt A"}));
    EXPECT_EQ(seen[1], (std::set<int>{3003, 3007, 3008}));
    EXPECT_EQ(seen[3], std::set<int>{}) << "the tree refilled, nothing selected";
    EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{L"Wollen Sie den Markt: Markt D wirklich löschen ?"});
    EXPECT_TRUE(fs::exists(native(L"C:\\Proj\\Markt D\\Baukörper"))) << "the folder stays, renamed";
    // The rows are those from before the session, though the dialog wrote its model back on
    // closing: the deleted market left no trace in the table.
    EXPECT_EQ(odbctest::idsOf(L"Märkte"), (std::vector<long>{1, 2}));
    failOnUiErrors();
}

// The drawings of all groups add the new drawing's item to the market, which then offers the
// composition drawing; that copies the group drawing's furniture into the shell's copy.
TEST_F(XrefManager, GroupDrawingsJoinTheTreeAndMakeTheComposition) {
    makeShellDrawing();
    CXrefMgrDlg dialog;
    std::vector<std::set<int>> seen;
    std::vector<std::wstring> captions;
    // Also records the caption of 3003, which shows that the market is treated as having two
    // drawings as soon as the group drawing exists.
    onProbe(dialog, [&](CXrefMgrDlg& d) {
        seen.push_back(enabledButtons(d));
        captions.push_back(caption(d, 3003));
    });
    // The market stays selected after 3007, so the probe sees the buttons for two drawings without
    // a new selection, and 3012 can be clicked right away.
    script(L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A\"\n@dialog 502 click 3007\n@probe\n"
           L"@dialog 502 click 3012\n@dialog 139 ok\n"
           L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Obst\"\n@probe\n@dialog 502 cancel\n");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(seen, (std::vector<std::set<int>>{{3003, 3007, 3008, 3012}, {3028}}));
    EXPECT_EQ(captions.front(), L"Markt löschen");
    EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{});
    // The line at x = 5 lies in Zone Obst and has moved into the group drawing. The one at x = 50
    // is outside and stays in the shell drawing.
    EXPECT_EQ(lines(kObst), (std::vector<double>{5.0}));
    EXPECT_EQ(lines(kShell), (std::vector<double>{50.0}));
    // The composition is a separate file in the Temp folder. It begins with the shell's own line,
    // 50, and the group's line, 5, is added behind it; the shell drawing itself still has just the
    // 50.
    EXPECT_EQ(lines(L"C:\\Proj\\Markt A\\Baukörper\\Temp\\Shell.dwg"), (std::vector<double>{50.0, 5.0}));
    failOnUiErrors();
}
