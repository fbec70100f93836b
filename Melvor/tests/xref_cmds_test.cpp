// The manager commands in process: the merchandising layer, the display clean-up, moving items
// into a drawing file and opening a drawing with its references.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AecDisplay.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AcDbXrefGraph.h"
#include "MelvorMerchandising.h"
#include "MelvorXrefCmds.h"
#include "arch_ui_session.h"
#include "win/paths.h"
#include "win/ui_driver.h"
#include "aced/command_exec.h"
#include "aced/output.h"
#include "arch_working_drawing.h"

namespace {

// The modules are loaded, and the platform pointed at a test folder, by the environment of
// this program's other tests (melvor_test.cpp).

class XrefCommands : public arch::testing::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        clear();
        aced::output::clearCaptured();
    }
    void TearDown() override {
        clear();
        WorkingDrawing::TearDown();
    }
    // Empty settings stand for a fresh installation. The first test depends on that to see the
    // defaults created, and clearing on both sides keeps the values of one test from the next.
    static void clear() {
        for (int n : {kMerchLayerDrawings, kMerchColourDrawings, kMerchStyleAnno}) setMerchandisingValue(n, L"");
    }
    // Name and colour of the current layer.
    std::pair<std::wstring, int> currentLayer() {
        AcDbObjectPointer<AcDbLayerTableRecord> layer(db->clayer(), AcDb::kForRead);
        // If the layer does not open, the result is an empty name and colour 0, which matches none
        // of the expected pairs.
        if (layer.openStatus() != Acad::eOk) return {};
        const ACHAR* name = nullptr;
        layer->getName(name);
        return {name, layer->color().colorIndex()};
    }
};

// Opens the model space for reading, so the caller must not have it open for writing at the same
// time.
int entityCount(AcDbDatabase& of) {
    AcDbObjectPointer<AcDbBlockTableRecord> space(of.modelSpaceId(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    int n = 0;
    for (; !it->done(); it->step()) ++n;
    // newIterator hands the iterator over to the caller, who has to delete it.
    delete it;
    return n;
}

// The folder, empty.
std::filesystem::path emptyFolder(const wchar_t* windowsPath) {
    const std::filesystem::path folder = *win::paths::toNative(windowsPath);
    // Removing a folder that does not exist is no error, so the first run and a rerun after an
    // aborted one start alike.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void saveEmptyDrawing(const wchar_t* path) {
    AcDbDatabase drawing(true, true);
    ASSERT_EQ(drawing.saveAs(path), Acad::eOk);
}

// Appends a line to the model space; the answer that picks it.
std::wstring appendLine(AcDbDatabase& to, int i) {
    // The space is closed on return and the line by hand below, so the command can open both for
    // writing afterwards. The number i becomes the x coordinate, which keeps the lines apart.
    AcDbObjectPointer<AcDbBlockTableRecord> space(to.modelSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    auto* line = new AcDbLine(AcGePoint3d(i, 0, 0), AcGePoint3d(i, 1, 0));
    EXPECT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
    line->close();
    ACHAR handle[20];
    id.handle().getIntoAsciiBuffer(handle);
    // In the input queue a "#" followed by the handle picks that entity, for example "#2F" for the
    // handle 2F.
    return L"#" + std::wstring(handle);
}

using arch::testing::messageBoxes;

CString setting(int number) {
    CString text;
    getMerchandisingValue(number, text);
    return text;
}

}  // namespace

TEST_F(XrefCommands, LayerOnAFreshInstallationIsCreatedAndStored) {
    // With no settings stored, the command falls back to its own layer name and colour 10, makes
    // that layer current and writes both values into the settings.
    aced::runTypedCommand(L"_ARCH_XREF_LAYER");
    EXPECT_EQ(currentLayer(), std::make_pair(std::wstring(L"KORVA_merchandising"), 10));
    EXPECT_EQ(std::wstring(setting(kMerchLayerDrawings)), L"KORVA_merchandising");
    EXPECT_EQ(std::wstring(setting(kMerchColourDrawings)), L"10");
    // No text style is configured, so there is nothing to complain about.
    EXPECT_EQ(aced::output::captured().find(L"text-style"), std::wstring::npos);
}

TEST_F(XrefCommands, LayerIsSetEvenWhenTheTextStyleIsMissing) {
    // The layer settings are valid and the text style is not. The command reports the style but
    // still sets the layer.
    setMerchandisingValue(kMerchLayerDrawings, L"M_Drawings");
    setMerchandisingValue(kMerchColourDrawings, L"3");
    setMerchandisingValue(kMerchStyleAnno, L"Fehlt");
    aced::runTypedCommand(L"_ARCH_XREF_LAYER");
    EXPECT_EQ(currentLayer(), std::make_pair(std::wstring(L"M_Drawings"), 3));
    EXPECT_NE(aced::output::captured().find(
                  L"The configured text-style 'Fehlt' cannot be set because it is not defined in the current drawing!"),
              std::wstring::npos);
}

// The display clean-up on demand: an old configuration name of the spaces module takes the
// retail edition's name.
TEST_F(XrefCommands, CleanupDisplayRenamesOldConfigurations) {
    ASSERT_EQ(aecEnsureStandardContent(db.get()), Acad::eOk);
    AcDbObjectId id;
    // If the standard content already has the new name, it is removed first. Otherwise the last
    // check would find that entry even if nothing had been renamed.
    if (aecDisplayConfigId(db.get(), L"Plan High Detail (50)", id) == Acad::eOk) {
        ASSERT_EQ(aecRemoveDisplayConfig(db.get(), L"Plan High Detail (50)"), Acad::eOk);
    }
    ASSERT_EQ(aecAddDisplayConfig(db.get(), L"Plan 1-50", id), Acad::eOk);
    aced::runTypedCommand(L"_ARCH_CLEANUP_DISPLAY");
    const std::vector<std::wstring> names = aecDisplayConfigNames(db.get());
    EXPECT_NE(std::find(names.begin(), names.end(), L"Plan High Detail (50)"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), L"Plan 1-50"), names.end());
}

TEST_F(XrefCommands, MovedItemsGoIntoTheDrawingFileAndLeaveThisOne) {
    const std::filesystem::path folder = emptyFolder(L"C:\\Markt");
    saveEmptyDrawing(L"C:\\Markt\\Regale.dwg");
    // The items come from an open drawing, to which the reload is sent.
    ASSERT_EQ(db->saveAs(L"C:\\Markt\\Laden.dwg"), Acad::eOk);
    // The opened document has a database of its own. The lines go into that one, not into the
    // fixture's db, which only served to write the file.
    ASSERT_EQ(acDocManager->appContextOpenDocument(L"C:\\Markt\\Laden.dwg"), Acad::eOk);
    AcApDocument* shop = acDocManager->curDocument();
    AcDbDatabase& from = *shop->database();
    for (int i = 0; i < 12; ++i) win::ui::inputQueue().pushToken(appendLine(from, i));
    // The empty answer ends the selection after the twelve picks.
    win::ui::inputQueue().pushToken(L"");
    win::ui::clearTranscript();
    moveItemsToDrawing(L"C:\\Markt\\Regale.dwg");

    EXPECT_EQ(messageBoxes(), (std::vector<std::wstring>{L"Es wurden 12 Gegenstände in die Zeichnung Regale verschoben"}));
    std::wstring sent;
    // takeAll empties the queue. The entries are joined with "|", so the double bar at the end is
    // one last empty entry, the one that ends the command.
    for (const auto& item : win::ui::inputQueue().takeAll()) sent += item.text + L"|";
    EXPECT_EQ(sent, L"_-XREF|_R|Regale||") << "the reference reloaded";
    EXPECT_EQ(entityCount(from), 0);
    acDocManager->closeDocument(shop);
    // The document's database went with the document, and `from` must not be used any more. The
    // working database is set back to the fixture's.
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    // A database that is to be filled by readDwgFile is created without the default drawing, hence
    // the false.
    AcDbDatabase saved(false, true);
    ASSERT_EQ(saved.readDwgFile(L"C:\\Markt\\Regale.dwg"), Acad::eOk);
    EXPECT_EQ(entityCount(saved), 12);
    win::ui::inputQueue().clear();
    std::filesystem::remove_all(folder);
}

TEST_F(XrefCommands, OpeningAttachesOnlyDrawingsNotReferencedYet) {
    namespace fs = std::filesystem;
    const fs::path folder = emptyFolder(L"C:\\Markt A");
    AcDbObjectId xref;
    // The reference is attached before the drawing is saved, so the file on disk already holds
    // Shell_Obst when it is opened.
    ASSERT_EQ(acdbAttachXref(db.get(), L"C:\\Markt A\\Obst\\Shell_Obst.dwg", L"Shell_Obst", xref), Acad::eOk);
    ASSERT_EQ(db->saveAs(L"C:\\Markt A\\Shell.dwg"), Acad::eOk);
    auto sent = [] {
        std::wstring text;
        for (const auto& item : win::ui::inputQueue().takeAll()) text += item.text + L"|";
        return text;
    };
    win::ui::inputQueue().clear();
    // The first entry is referenced already, though it is written in capitals and without the
    // extension. The third bears the host drawing's own name, Shell. Neither is sent, which leaves
    // Kasse.
    setAttachList({L"C:\\Markt A\\Obst\\SHELL_OBST", L"C:\\Markt A\\Kasse\\Shell_Kasse",
                   L"C:\\Markt A\\Baukörper\\Shell"});
    openDrawingAndAttach(L"C:\\Markt A\\Shell.dwg");
    AcApDocument* opened = acDocManager->curDocument();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(std::wstring(opened->fileName()), L"C:\\Markt A\\Shell.dwg");
    // FILEDIA 0 makes -XREF take the path from the command line instead of a file dialog; it is
    // set back to 1 at the end. In between come the insertion point, both scales and the rotation.
    EXPECT_EQ(sent(), L"filedia|0|.-XREF|_ATTACH|C:\\Markt A\\Kasse\\Shell_Kasse|0,0,0|1.0|1.0|0|filedia|1|");

    // The attach list is still the one set above, so the empty queue shows that an open drawing is
    // not given its references again. The path is recognised in spite of its different case.
    openDrawingAndAttach(L"c:\\markt a\\shell.DWG");
    EXPECT_EQ(sent(), L"") << "an open drawing is only activated";
    EXPECT_EQ(acDocManager->documentCount(), 1);

    acDocManager->closeDocument(opened);
    setAttachList({L"C:\\Markt A\\Obst\\Shell_Obst"});
    openDrawingAndAttach(L"C:\\Markt A\\Shell.dwg");
    EXPECT_EQ(sent(), L"") << "nothing to attach, no FILEDIA either";
    acDocManager->closeDocument(acDocManager->curDocument());
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    fs::remove_all(folder);
}

// A drawing file that reads but cannot be written: the items stay, and nothing is reloaded.
TEST_F(XrefCommands, AFailedSaveErasesNothing) {
    const std::filesystem::path folder = emptyFolder(L"C:\\Markt");
    // Read from "Regale.dwg" itself, saved as "Regale.dxf", which is a folder.
    saveEmptyDrawing(L"C:\\Markt\\Vorlage.dxf");
    // Saving under the .dxf name gives the file DXF content, which the rename puts behind the .dwg
    // name.
    std::filesystem::rename(folder / "Vorlage.dxf", folder / "Regale.dwg");
    // A folder cannot be overwritten by a file, so the save fails whatever rights the user running
    // the test has.
    std::filesystem::create_directories(folder / "Regale.dxf");
    win::ui::inputQueue().clear();
    win::ui::inputQueue().pushToken(appendLine(*db, 0));
    win::ui::inputQueue().pushToken(L"");
    win::ui::clearTranscript();
    moveItemsToDrawing(L"C:\\Markt\\Regale.dwg");
    EXPECT_EQ(messageBoxes(), (std::vector<std::wstring>{L"Das Verschieben der Gegenstände war nicht erfolgreich!"}));
    // The source line is still there: items are erased only after the target has been written.
    EXPECT_EQ(entityCount(*db), 1);
    EXPECT_TRUE(win::ui::inputQueue().takeAll().empty()) << "nothing reloaded";
    std::filesystem::remove_all(folder);
}
