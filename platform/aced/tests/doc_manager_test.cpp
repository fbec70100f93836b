// Documents: made, opened from DXF files, saved, closed; the current document and the working
// database; the editor and document notifications of each step.
#include <filesystem>
#include <fstream>

#include "AcDbDatabase.h"
#include "AcDbDxfFile.h"
#include "AcDbHostApplicationServices.h"
#include "acedsysvar.h"
#include "arch_fixtures.h"
#include "editor_test_support.h"
#include "win/paths.h"
#include "win/text.h"

namespace {

using Documents = EditorTest;

// The temporary folder gives narrow paths, while the document calls take wide ones.
std::wstring wide(const std::string& s) { return win::fromUtf8(s); }

TEST_F(Documents, SaveTellsTheHostsOrderAndNamesTheDocument) {
    const arch::testing::TempFolder tmp{"aced-test"};
    ASSERT_EQ(aced::documents::saveDrawing(doc(), wide(tmp.file("plan.dxf"))), Acad::eOk);
    EXPECT_FALSE(doc()->isUntitled());
    EXPECT_EQ(std::wstring(doc()->docTitle()), L"plan.dxf");
    EXPECT_EQ(std::wstring(doc()->fileName()), win::paths::fromNative(tmp.file("plan.dxf")));
    // The whole log is compared, so an extra notification fails the test as much as a missing or
    // misplaced one. The DXF output notices lie inside the save notices.
    EXPECT_EQ(log_.lines, (std::vector<std::string>{"beginSave", "beginDxfOut", "dxfOutComplete", "saveComplete"}));
    EXPECT_TRUE(std::filesystem::exists(tmp.file("plan.dxf")));
}

TEST_F(Documents, OpenAndCloseTellTheHostsOrder) {
    const arch::testing::TempFolder tmp{"aced-test"};
    {
        // A side database writes the file to open. Its value 7 is the mark that later proves the
        // opened document holds this file's contents.
        AcDbDatabase side(true, true);
        side.setUseri1(7);
        ASSERT_EQ(acdbSaveDrawingFile(&side, wide(tmp.file("room.dxf")).c_str(), false), Acad::eOk);
    }
    // Kept for the expected log, where the first document appears both when it is left and when it
    // is returned to.
    const std::string first = win::toUtf8(doc()->docTitle());
    AcApDocument* opened = nullptr;
    ASSERT_EQ(aced::documents::openDrawing(wide(tmp.file("room.dxf")), opened), Acad::eOk);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(curDoc(), opened);
    EXPECT_EQ(acDocManager->mdiActiveDocument(), opened);
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), opened->database());
    EXPECT_EQ(opened->database()->useri1(), 7);
    EXPECT_EQ(acDocManager->documentCount(), 2);

    // Closing the current document makes the remaining one current and its database the working
    // one again.
    ASSERT_EQ(acDocManager->closeDocument(opened), Acad::eOk);
    EXPECT_EQ(curDoc(), doc());
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), db());
    const std::string path = win::toUtf8(win::paths::fromNative(tmp.file("room.dxf")));
    // On opening, the old document is left only after the new one has been read and created. On
    // closing, the first document is activated before the last notice, documentDestroyed, which
    // gives the full path where the others give the title.
    EXPECT_EQ(log_.lines, (std::vector<std::string>{
        "documentCreateStarted room.dxf", "beginDwgOpen", "databaseConstructed", "beginDxfIn", "dxfInComplete",
        "endDwgOpen", "dwgFileOpened", "documentCreated room.dxf", "documentToBeDeactivated " + first,
        "documentToBeActivated room.dxf", "documentBecameCurrent room.dxf", "documentActivated room.dxf",
        "initialDwgFileOpenComplete",
        "documentToBeDestroyed room.dxf", "beginClose", "databaseToBeDestroyed",
        "documentToBeActivated " + first, "documentBecameCurrent " + first, "documentActivated " + first,
        "documentDestroyed " + path}));
}

TEST_F(Documents, DrawingThatCannotBeOpenedLeavesNoDocument) {
    const arch::testing::TempFolder tmp{"aced-test"};
    // The file exists and starts well, but the line's X coordinate, group 10, is not a number.
    // Reading therefore begins and has to be undone.
    std::ofstream(tmp.file("broken.dxf")) << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n";
    AcApDocument* opened = nullptr;
    EXPECT_EQ(aced::documents::openDrawing(wide(tmp.file("missing.dxf")), opened), Acad::eFileNotFound);
    std::wstring why;
    EXPECT_NE(aced::documents::openDrawing(wide(tmp.file("broken.dxf")), opened, &why), Acad::eOk);
    EXPECT_FALSE(why.empty());
    // After both failures the caller's pointer is still null, and the first document is still the
    // current and only one.
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(acDocManager->documentCount(), 1);
    EXPECT_EQ(curDoc(), doc());
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), db());
    // The missing file leaves no entry, so it fails before a document is started. The filter
    // "documentCreate" would also catch documentCreated, which must not appear for the broken
    // file.
    EXPECT_EQ(log_.only({"documentCreate", "abortDxfIn"}),
              (std::vector<std::string>{"documentCreateStarted broken.dxf", "abortDxfIn", "documentCreateCanceled"}));
}

TEST_F(Documents, DbmodFollowsChangesAndSaves) {
    const arch::testing::TempFolder tmp{"aced-test"};
    // DBMOD is a set of bits read afresh on each call; 0 means nothing has changed since the last
    // save.
    auto dbmod = [] {
        resbuf rb{};
        acedGetVar(L"DBMOD", &rb);
        return rb.resval.rint;
    };
    EXPECT_EQ(dbmod(), 0);
    db()->setUserr2(1.5);
    // Bit 4 stands for a changed database variable. The mask leaves the other bits out of the
    // check.
    EXPECT_EQ(dbmod() & 4, 4);
    ASSERT_EQ(aced::documents::saveDrawing(doc(), wide(tmp.file("a.dxf"))), Acad::eOk);
    EXPECT_EQ(dbmod(), 0);
    // DWGTITLED turns 1 once the drawing has a name of its own, which the save has just given it.
    resbuf titled{};
    acedGetVar(L"DWGTITLED", &titled);
    EXPECT_EQ(titled.resval.rint, 1);
}

TEST_F(Documents, NewDocumentsAreNumberedAndCloseToTheLastOne) {
    AcApDocument* second = nullptr;
    // Makes the new document current, which is how the test gets hold of its pointer.
    ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
    second = curDoc();
    ASSERT_NE(second, doc());
    EXPECT_TRUE(second->isUntitled());
    EXPECT_NE(std::wstring(second->docTitle()), std::wstring(doc()->docTitle()));
    // The caller owns the iterator, so it is held in a unique_ptr.
    std::unique_ptr<AcApDocumentIterator> it(acDocManager->newAcApDocumentIterator());
    std::vector<AcApDocument*> all;
    for (; !it->done(); it->step()) all.push_back(it->document());
    // Documents are listed in the order they were made.
    EXPECT_EQ(all, (std::vector<AcApDocument*>{doc(), second}));
    EXPECT_EQ(acDocManager->closeDocument(second), Acad::eOk);
    EXPECT_EQ(acDocManager->closeDocument(second), Acad::eInvalidInput);
    EXPECT_EQ(curDoc(), doc());
}

}  // namespace
