// Drawing access of the retail commands: open documents, lock files, reading drawing files and
// copying objects between databases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "MelvorDrawingAccess.h"
#include "arch_ui_session.h"
#include "arch_working_drawing.h"
#include "win/paths.h"
#include "win/ui_driver.h"

namespace {

namespace fs = std::filesystem;

// The modules are loaded, and the platform pointed at a test folder, by the environment of
// this program's other tests (melvor_test.cpp).

fs::path native(const wchar_t* windowsPath) { return *win::paths::toNative(windowsPath); }

using arch::testing::messageBoxes;

// Gives each test an empty C:\Markt folder and an empty list of message boxes, on top of the
// working drawing db of the base class. The base is set up first and torn down last, so the folder
// is handled while the base's set-up is still in place.
class DrawingAccess : public arch::testing::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        // Removes what an interrupted earlier run may have left; an old lock file would change the
        // results.
        fs::remove_all(native(L"C:\\Markt"));
        fs::create_directories(native(L"C:\\Markt"));
        win::ui::clearTranscript();
    }
    void TearDown() override {
        fs::remove_all(native(L"C:\\Markt"));
        WorkingDrawing::TearDown();
    }
    // Once appended, the line belongs to the database and is closed, not deleted. The check is an
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    AcDbObjectId line(AcDbDatabase& into) {
        AcDbObjectPointer<AcDbBlockTableRecord> space(into.modelSpaceId(), AcDb::kForWrite);
        AcDbObjectId id;
        auto* entity = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
        EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
        entity->close();
        return id;
    }
    // Counts the entities in model space. The iterator skips erased ones by default, and the
    // caller has to delete it.
    int entityCount(AcDbDatabase& of) {
        AcDbObjectPointer<AcDbBlockTableRecord> space(of.modelSpaceId(), AcDb::kForRead);
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        int n = 0;
        for (; !it->done(); it->step()) ++n;
        delete it;
        return n;
    }
};

}  // namespace

// The lock file name swaps the extension for .dwl or appends it if there is none. In the third
// case the only dot is in the folder name "Markt.v2", which must not be taken for the start of an
// extension.
TEST_F(DrawingAccess, LockFileBesideTheDrawing) {
    struct Case {
        const wchar_t* drawing;
        const wchar_t* lock;
    } cases[] = {
        {L"C:\\Markt\\Regale.dwg", L"C:\\Markt\\Regale.dwl"},
        {L"C:\\Markt\\Regale", L"C:\\Markt\\Regale.dwl"},
        {L"C:\\Markt.v2\\Regale", L"C:\\Markt.v2\\Regale.dwl"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::wstring(lockFilePath(c.drawing)), c.lock);

    EXPECT_FALSE(isDrawingLocked(L"C:\\Markt\\Regale.dwg", true));
    EXPECT_TRUE(messageBoxes().empty());
    // The lines are user, computer and time. The temporary stream closes at the end of the
    // statement, so the file is complete before the next check reads it.
    std::ofstream(native(L"C:\\Markt") / "Regale.dwl") << "anna\r\nPC-7\r\n19.12.2026 10:00\r\n";
    // The second argument decides only whether a message is shown; the answer is the same either
    // way.
    EXPECT_TRUE(isDrawingLocked(L"C:\\Markt\\Regale.dwg", false));
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_TRUE(isDrawingLocked(L"C:\\Markt\\Regale.dwg", true));
    EXPECT_EQ(messageBoxes(), (std::vector<std::wstring>{L"Die Zeichnung C:\\Markt\\Regale.dwg wurde am 19.12.2026 "
                                                         L"10:00 von Benutzer anna auf dem Rechner PC-7 geöffnet!"}));
}

TEST_F(DrawingAccess, ReadingAFileThatCannotBeReadSaysWhy) {
    // Created without default content, as ObjectARX expects of a database that a drawing file is
    // read into.
    AcDbDatabase side(false, true);
    EXPECT_FALSE(readDrawingFile(side, L"C:\\Markt\\Fehlt.dwg"));
    // Only the lock file exists, not the drawing, yet the message names the user: the lock is
    // reported ahead of the missing file. The third line goes into the text as it stands, so
    // "heute" need not be a date, and plain line feeds work as well as the CR LF pairs above.
    std::ofstream(native(L"C:\\Markt") / "Gesperrt.dwl") << "bert\nPC-2\nheute\n";
    EXPECT_FALSE(readDrawingFile(side, L"C:\\Markt\\Gesperrt.dwg"));
    EXPECT_EQ(messageBoxes(),
              (std::vector<std::wstring>{
                  L"Die Zeichnung C:\\Markt\\Fehlt.dwg konnte nicht gelesen werden!",
                  L"Die Zeichnung C:\\Markt\\Gesperrt.dwg wurde am heute von Benutzer bert auf dem Rechner PC-2 geöffnet!"}));

    ASSERT_EQ(db->saveAs(L"C:\\Markt\\Regale.dwg"), Acad::eOk);
    // The successful read gets its own database, apart from the one used for the two failed reads.
    AcDbDatabase again(false, true);
    EXPECT_TRUE(readDrawingFile(again, L"C:\\Markt\\Regale.dwg"));
}

TEST_F(DrawingAccess, FindsAnOpenDocumentIgnoringCase) {
    line(*db);
    ASSERT_EQ(db->saveAs(L"C:\\Markt\\Regale.dwg"), Acad::eOk);
    AcApDocument* found = nullptr;
    // A file on disk does not count as open, and found stays null.
    EXPECT_FALSE(findOpenDocument(L"C:\\Markt\\Regale.dwg", found));
    EXPECT_EQ(found, nullptr);
    ASSERT_EQ(acDocManager->appContextOpenDocument(L"C:\\Markt\\Regale.dwg"), Acad::eOk);
    AcApDocument* opened = acDocManager->curDocument();
    EXPECT_TRUE(findOpenDocument(L"c:\\markt\\REGALE.DWG", found));
    EXPECT_EQ(found, opened);
    // The host holds the file of an open drawing: reading it exclusively says it is open.
    AcDbDatabase side(false, true);
    EXPECT_FALSE(readDrawingFile(side, L"C:\\Markt\\Regale.dwg"));
    // Calling back() on an empty list would be undefined, so the test stops here if no box was
    // shown.
    ASSERT_FALSE(messageBoxes().empty());
    EXPECT_EQ(messageBoxes().back(), L"Die Zeichnung C:\\Markt\\Regale.dwg ist bereits geöffnet! Bitte schließen Sie "
                                     L"diese Zeichnung, sonst kann dieser Befehl nicht ausgeführt werden!");
    acDocManager->closeDocument(opened);
    // Opening a document changes the working database, so the fixture's own is set back before the
    // test ends.
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(DrawingAccess, CopyLeavesOutObjectsAlreadyErased) {
    const AcDbObjectId a = line(*db), b = line(*db), c = line(*db);
    {
        AcDbObjectPointer<AcDbLine> gone(b, AcDb::kForWrite);
        // The id of the erased line stays in the list passed on below, which is the situation
        // under test.
        ASSERT_EQ(gone->erase(), Acad::eOk);
    }
    AcDbDatabase target(true, true);
    // The target starts with a line of its own, so the count below is 1 + 2 = 3 and also shows
    // that the copy adds to the existing content.
    line(target);
    AcDbObjectIdArray ids;
    for (AcDbObjectId id : {a, b, c}) ids.append(id);
    EXPECT_TRUE(copyObjectsToDrawing(target, ids));
    // The list is changed in place: the erased id is taken out, which leaves 2 of 3. The user gets
    // a message about it, but the copy still returns true.
    EXPECT_EQ(ids.length(), 2);
    EXPECT_EQ(entityCount(target), 3);
    EXPECT_EQ(messageBoxes(),
              (std::vector<std::wstring>{L"Es wurden Objekte gefunden, die mehr als einer Gruppe zugeordnet wurden!"}));
}
