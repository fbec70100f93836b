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
#include "AcDbObjectPointer.h"
#include "AcDbXrefGraph.h"
#include "MelvorMerchandising.h"
#include "MelvorXrefMgrDlg.h"
#include "afxdb.h"
#include "odbc_fixture.h"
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

constexpr const wchar_t* kShell = L"C:\\Proj\\Markt A\\Baukörper\\Shell.dwg";
constexpr const wchar_t* kObst = L"C:\\Proj\\Markt A\\Obst\\Shell_Obst.dwg";

std::vector<std::wstring> messageBoxes() {
    std::vector<std::wstring> boxes;
    for (const win::ui::UiRecord& r : win::ui::transcript())
        if (r.kind == "msgbox") boxes.push_back(r.text);
    return boxes;
}

void saveDrawing(const wchar_t* path) {
    fs::create_directories(native(path).parent_path());
    AcDbDatabase drawing(true, true);
    ASSERT_EQ(drawing.saveAs(path), Acad::eOk);
}

class XrefManager : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(odbc::registerDataSources());
        fs::remove_all(native(L"C:\\Proj"));
        // The support folder the applications look for when a drawing opens.
        fs::create_directories(native(L"C:\\CAD\\korva_support\\korva_fm-data"));
        saveDrawing(kShell);
        sql(odbctest::marketTablesScript());
        ASSERT_TRUE(setMerchandisingValue(kMerchProjectPath, L"C:\\Proj"));
        setMerchandisingValue(kMerchCurMarket, L"");
        win::ui::clearTranscript();
        win::ui::inputQueue().clear();
    }
    void TearDown() override {
        win::ui::setEventHandler(L"probe", {});
        while (AcApDocument* doc = acDocManager->curDocument()) acDocManager->closeDocument(doc);
        setMerchandisingValue(kMerchProjectPath, L"");
        setMerchandisingValue(kMerchCurMarket, L"");
        fs::remove_all(native(L"C:\\Proj"));
        fs::remove_all(native(L"C:\\CAD"));
    }
    // A second drawing of Markt A, for the group Obst, with its file.
    static void addObstDrawing() {
        saveDrawing(kObst);
        sql("INSERT INTO Zeichnungen (ID, ID_Markt, ID_Gruppe, Bezeichnung, Bemerkung) VALUES (3, 2, 2, 'Shell_Obst.dwg', '');\n");
    }
    static void sql(const std::string& statements) {
        odbc::runSqliteScript(native(L"C:\\Proj").string() + "/Merchandising.mdb", statements);
    }
    static void script(const std::wstring& text) { win::ui::inputQueue().loadScript(text); }
    // "@probe" lines call `f` with the open dialog.
    void onProbe(CXrefMgrDlg& dialog, std::function<void(CXrefMgrDlg&)> f) {
        win::ui::setEventHandler(L"probe", [&dialog, f](const win::ui::ScriptItem&, std::wstring&) {
            f(dialog);
            return true;
        });
    }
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
    static void failOnUiErrors() { EXPECT_FALSE(win::ui::runFailed()) << win::toUtf8(win::ui::runFailure()); }
};

const std::wstring kRoot = L"KORVA Märkte in Deutschland";

}  // namespace

TEST_F(XrefManager, EachSelectionEnablesItsButtons) {
    struct Step {
        const char* what;
        std::wstring path;
        std::set<int> enabled;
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
        std::vector<Step> all{{"nothing selected", L"", {}, L""}};
        all.insert(all.end(), std::begin(steps), std::end(steps));
        std::wstring text = L"@probe\n";
        for (std::size_t i = 1; i < all.size(); ++i)
            text += L"@dialog 502 tree 200 select \"" + all[i].path + L"\"\n@probe\n";
        script(text + L"@dialog 502 cancel\n");
        CXrefMgrDlg dialog;
        std::size_t at = 0;
        onProbe(dialog, [&](CXrefMgrDlg& d) {
            const Step& s = all[at++];
            EXPECT_EQ(enabledButtons(d), s.enabled) << s.what;
            if (!s.editCaption.empty()) {
                EXPECT_EQ(caption(d, 3003), s.editCaption) << s.what;
            }
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(at, all.size());
    };
    run(oneDrawing);
    // The Obst drawing exists now: the market has two, and the composition drawing is offered.
    addObstDrawing();
    run(twoDrawings);
    failOnUiErrors();
}

TEST_F(XrefManager, TheCurrentDocumentOffersOnlyClosingAndADoubleClickSaysSo) {
    addObstDrawing();
    ASSERT_EQ(acDocManager->appContextOpenDocument(kObst), Acad::eOk);
    CXrefMgrDlg dialog;
    std::vector<std::set<int>> seen;
    onProbe(dialog, [&](CXrefMgrDlg& d) { seen.push_back(enabledButtons(d)); });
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
        EXPECT_FALSE(dialog.openFlag() || dialog.moveFlag() || dialog.closeFlag());
    }
    EXPECT_EQ(curMarket(), L"Markt A") << "the market of the selected drawing";
    struct Case {
        const wchar_t* stored;
        std::wstring selected;
    } cases[] = {{L"markt b", L"Markt B"}, {L"Markt Z", L""}};
    for (const Case& c : cases) {
        setMerchandisingValue(kMerchCurMarket, c.stored);
        CXrefMgrDlg dialog;
        std::wstring selected = L"-";
        onProbe(dialog, [&](CXrefMgrDlg& d) { selected = selectedText(d); });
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
    for (int round = 0; round < 2; ++round) {
        CXrefMgrDlg dialog;
        script(L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Baukörper\"\n@dialog 502 click 3028\n");
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(dialog.openFlag());
        EXPECT_EQ(std::wstring(dialog.drawingPath()), kShell);
        ASSERT_EQ(dialog.referenceList().size(), 1u);
        EXPECT_EQ(std::wstring(dialog.referenceList()[0]), L"C:\\Proj\\Markt A\\Obst\\Shell_Obst");
    }
    AcDbDatabase saved(false, true);
    ASSERT_EQ(saved.readDwgFile(kShell), Acad::eOk);
    AcDbXrefGraph graph;
    acdbGetHostDwgXrefGraph(&saved, graph);
    ASSERT_EQ(graph.numNodes(), 2) << "attached once";
    AcDbObjectIdArray refs;
    AcDbObjectPointer<AcDbBlockTableRecord> block(graph.xrefNode(L"Shell_Obst")->btrId(), AcDb::kForRead);
    block->getBlockReferenceIds(refs);
    EXPECT_EQ(refs.length(), 1);
    EXPECT_EQ(curMarket(), L"Markt A");

    // Locked by another user: asked, and No keeps the dialog open without a task.
    std::ofstream(native(L"C:\\Proj\\Markt A\\Baukörper") / "Shell.dwl") << "anna\nPC-7\nheute\n";
    win::ui::clearTranscript();
    CXrefMgrDlg dialog;
    script(L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Baukörper\"\n@dialog 502 click 3028\n"
           L"@answer No\n@dialog 502 cancel\n");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(dialog.openFlag());
    EXPECT_EQ(messageBoxes().back(), L"Wollen Sie die Zeichnung trotzdem schreibgeschützt öffnen?");
    failOnUiErrors();
}

TEST_F(XrefManager, MovingFromOneGroupDrawingIntoAnotherAndTheButtonsNotBuilt) {
    constexpr const wchar_t* kKasse = L"C:\\Proj\\Markt A\\Kasse\\Shell_Kasse.dwg";
    addObstDrawing();
    saveDrawing(kKasse);
    sql("INSERT INTO Gruppen (ID, Bezeichnung, Mitarbeiter, \"Baukörper\") VALUES (3, 'Kasse', '', 0);\n"
        "INSERT INTO Zeichnungen (ID, ID_Markt, ID_Gruppe, Bezeichnung, Bemerkung) VALUES (4, 2, 3, 'Shell_Kasse.dwg', '');\n");
    ASSERT_EQ(acDocManager->appContextOpenDocument(kObst), Acad::eOk);
    CXrefMgrDlg dialog;
    std::vector<std::set<int>> seen;
    onProbe(dialog, [&](CXrefMgrDlg& d) { seen.push_back(enabledButtons(d)); });
    script(L"@dialog 502 tree 200 select \"" + kRoot + L"\"\n@dialog 502 click 3002\n"
           L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Baukörper\"\n@probe\n"
           L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Kasse\"\n@probe\n@dialog 502 click 3030\n");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // Nothing moves into the shell drawing, nor from it.
    EXPECT_EQ(seen, (std::vector<std::set<int>>{{3028}, {3028, 3030}}));
    EXPECT_TRUE(dialog.moveFlag());
    EXPECT_EQ(std::wstring(dialog.drawingPath()), kKasse);
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_NE(messageBoxes()[0].find(L"is not available"), std::wstring::npos);
    failOnUiErrors();
}

// The command carries out what the manager hands over: the chosen drawing opened (its group
// drawings were attached to the file already, so nothing is sent), then the current drawing closed.
TEST_F(XrefManager, TheCommandOpensTheChosenDrawingAndClosesTheCurrentOne) {
    addObstDrawing();
    ASSERT_EQ(acDocManager->appContextOpenDocument(kObst), Acad::eOk);
    script(L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Baukörper\"\n@dialog 502 click 3028\n");
    aced::runTypedCommand(L"_ARCH_XREF_MGR");
    ASSERT_NE(acDocManager->curDocument(), nullptr);
    EXPECT_EQ(std::wstring(acDocManager->curDocument()->fileName()), kShell);
    EXPECT_EQ(acDocManager->documentCount(), 2);
    auto sent = [] {
        std::wstring text;
        for (const auto& item : win::ui::inputQueue().takeAll()) text += item.text + L"|";
        return text;
    };
    EXPECT_EQ(sent(), L"");

    win::ui::clearTranscript();
    script(L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Baukörper\"\n@dialog 502 click 3031\n@answer No\n");
    aced::runTypedCommand(L"_ARCH_XREF_MGR");
    resbuf modified{};
    ASSERT_EQ(acedGetVar(L"DBMOD", &modified), RTNORM);
    if (modified.resval.rint != 0) {
        EXPECT_EQ(messageBoxes(), (std::vector<std::wstring>{L"Wollen Sie die Änderung in der Zeichnung Shell.dwg abspeichern?"}));
        EXPECT_EQ(sent(), L"_Close|_N|") << "changes discarded";
    } else {
        EXPECT_EQ(sent(), L"_Close|") << "unchanged: closed without a question";
    }
    failOnUiErrors();
}

// Closing the changed shell drawing: asked whether to save; Yes saves first, and the borders of
// the group drawings would be renewed then (not part of this build: it says so).
TEST_F(XrefManager, ClosingTheChangedShellDrawingAsksToSaveIt) {
    ASSERT_EQ(acDocManager->appContextOpenDocument(kShell), Acad::eOk);
    {
        AcDbObjectPointer<AcDbBlockTableRecord> space(acDocManager->curDocument()->database()->modelSpaceId(),
                                                      AcDb::kForWrite);
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        ASSERT_EQ(space->appendAcDbEntity(line), Acad::eOk);
        line->close();
    }
    resbuf modified{};
    ASSERT_EQ(acedGetVar(L"DBMOD", &modified), RTNORM);
    ASSERT_NE(modified.resval.rint, 0);
    win::ui::clearTranscript();
    CXrefMgrDlg dialog;
    script(L"@dialog 502 tree 200 select \"" + kRoot + L"/Markt A/Baukörper\"\n@dialog 502 click 3031\n@answer Yes\n");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.closeFlag());
    EXPECT_TRUE(dialog.saveBeforeClose());
    EXPECT_EQ(std::wstring(dialog.drawingPath()), kShell);
    const auto boxes = messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], L"Wollen Sie die Änderung in der Zeichnung Shell.dwg abspeichern?");
    EXPECT_NE(boxes[1].find(L"is not available"), std::wstring::npos);
    failOnUiErrors();
}
