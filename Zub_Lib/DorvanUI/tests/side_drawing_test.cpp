// Side drawings: picking one, reading it into a database of its own, saving and releasing it.
#include <filesystem>
#include <string>

#include "AcApDocManager.h"
#include "AcDbHostApplicationServices.h"
#include "CString.h"
#include "DorvanUI.h"
#include "ZubBindUI.h"
#include "aced/documents.h"
#include "dorvanui_fixture.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace dorvanuitest {
namespace {

using SideDrawings = DorvanUITest;

std::wstring text(const CString& s) { return static_cast<LPCWSTR>(s); }

// The USERI1 of a drawing file read afresh; -1 when it cannot be read.
int markerOf(const CString& fileName) {
    AcDbDatabase check(false, true);
    if (check.readDwgFile(fileName) != Acad::eOk) return -1;
    return check.useri1();
}

TEST_F(SideDrawings, OpenReadsTheFileOrLeavesNoDatabase) {
    writeDrawing(onDriveC("plans/side.dxf"), 3);
    AcDbDatabase* side = nullptr;
    ASSERT_EQ(ZUB_openDrawing(side, L"C:\\plans\\side.dwg", 32), 1);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->useri1(), 3);
    EXPECT_NE(side, db());
    EXPECT_EQ(ZUB_closeOtherDrawing(side, 0, L""), 1);
    EXPECT_EQ(side, nullptr);

    AcDbDatabase* missing = reinterpret_cast<AcDbDatabase*>(0x10);
    EXPECT_EQ(ZUB_openDrawing(missing, L"C:\\plans\\none.dwg", 0), 0);
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(errorLog().find("File OpenDrawing, Line (94): internal error"), std::string::npos) << errorLog();
}

// Dorvan18 reads drawings through DorvanUI's reader, which it finds by its C++ name.
TEST_F(SideDrawings, Dorvan18ReadsDrawingsThroughDorvanUI) {
    writeDrawing(onDriveC("plans/side.dxf"), 17);
    AcDbDatabase side(false, true);
    EXPECT_EQ(readDwgDbxAfterNew(&side, L"C:\\plans\\side.dwg"), 1);
    EXPECT_EQ(side.useri1(), 17);
    AcDbDatabase missing(false, true);
    EXPECT_EQ(readDwgDbxAfterNew(&missing, L"C:\\plans\\none.dwg"), 0);
    EXPECT_EQ(ZUB_readDwgAfterNew(nullptr, L"C:\\plans\\side.dwg"), 0);
}

TEST_F(SideDrawings, CloseSavesWhereAskedAndReleasesOnlyWhatWasSaved) {
    struct Case {
        const char* desc;
        const wchar_t* readFrom;  // null: a new database without a file name
        int save;
        const wchar_t* saveAs;
        int result;
        const wchar_t* written;   // the file that holds marker 9 afterwards, or null
    };
    const Case cases[] = {
        {"no save: released", L"C:\\plans\\a.dwg", 0, L"", 1, nullptr},
        {"save under the given name", L"C:\\plans\\a.dwg", 1, L"C:\\plans\\b.dxf", 1, L"C:\\plans\\b.dxf"},
        // A .dwg name is written as DXF under the .dxf name: the file that serves it.
        {"save under its own name", L"C:\\plans\\a.dwg", 1, L"", 1, L"C:\\plans\\a.dxf"},
        {"no name at all: kept", nullptr, 1, L"", 0, nullptr},
        {"save fails: kept", L"C:\\plans\\a.dwg", 1, L"C:\\nowhere\\x\\b.dxf", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        writeDrawing(onDriveC("plans/a.dxf"), 1);
        fs::remove(onDriveC("plans/b.dxf"));
        fs::remove(onDriveC("plans/a.dwg"));
        AcDbDatabase* side = nullptr;
        if (c.readFrom != nullptr) {
            ASSERT_EQ(ZUB_openDrawing(side, c.readFrom, 32), 1);
        } else {
            side = new AcDbDatabase(true, true);
        }
        side->setUseri1(9);
        AcDbDatabase* const before = side;
        EXPECT_EQ(ZUB_closeOtherDrawing(side, c.save, c.saveAs), c.result);
        if (c.result == 1) {
            EXPECT_EQ(side, nullptr);
        } else {
            EXPECT_EQ(side, before);
            EXPECT_EQ(side->useri1(), 9);  // still usable
            EXPECT_EQ(ZUB_closeOtherDrawing(side, 0, L""), 1);
            EXPECT_EQ(side, nullptr);
        }
        if (c.written != nullptr) { EXPECT_EQ(markerOf(c.written), 9); }
        // The file read is overwritten only by a save under its own name.
        if (c.written == nullptr || std::wstring(c.written) != L"C:\\plans\\a.dxf") {
            EXPECT_EQ(markerOf(L"C:\\plans\\a.dxf"), 1);
        }
        EXPECT_FALSE(fs::exists(onDriveC("plans/a.dwg"))) << "no .dwg file holds DXF";
    }

    AcDbDatabase* none = nullptr;
    EXPECT_EQ(ZUB_closeOtherDrawing(none, 1, L"C:\\plans\\c.dxf"), 1);
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(fs::exists(onDriveC("plans/c.dxf")));
}

// The drawings the host works with are saved when asked, but never deleted.
TEST_F(SideDrawings, CloseKeepsTheCurrentDrawingAndOpenDocuments) {
    fs::create_directories(onDriveC("plans"));
    AcDbDatabase* current = db();
    current->setUseri1(4);
    EXPECT_EQ(ZUB_closeOtherDrawing(current, 1, L"C:\\plans\\current.dxf"), 1);
    EXPECT_EQ(current, db());
    EXPECT_EQ(markerOf(L"C:\\plans\\current.dxf"), 4);
    EXPECT_EQ(ZUB_closeOtherDrawing(current, 0, L""), 1);
    EXPECT_EQ(current, db());
    EXPECT_EQ(db()->useri1(), 4);

    // A drawing open in another document is not the current one, and is not deleted either.
    AcApDocument* first = doc();
    AcApDocument* second = nullptr;
    ASSERT_EQ(aced::documents::newDrawing(second), Acad::eOk);
    ASSERT_EQ(acDocManager->setCurDocument(second), Acad::eOk);
    AcDbDatabase* other = first->database();
    EXPECT_EQ(ZUB_closeOtherDrawing(other, 0, L""), 1);
    EXPECT_EQ(other, first->database());
    EXPECT_EQ(other->useri1(), 4);
}

TEST_F(SideDrawings, SelectionTakesAnotherDrawingAndRetriesOnTheCurrentOne) {
    fs::create_directories(onDriveC("plans"));
    ASSERT_EQ(aced::documents::saveDrawing(doc(), L"C:\\plans\\current.dxf"), Acad::eOk);
    struct Case {
        const char* desc;
        const wchar_t* script;
        int result;
        const wchar_t* fileName;
        int boxes;  // Retry/Cancel boxes shown
    };
    const Case cases[] = {
        {"another drawing", L"@file \"C:\\plans\\other.dwg\"\n", 1, L"C:\\plans\\other.dwg", 0},
        {"cancelled", L"@file cancel\n", 0, L"", 0},
        {"the current drawing, then Cancel", L"@file \"C:\\PLANS\\CURRENT.DXF\"\n@answer Cancel\n", 0,
         L"C:\\PLANS\\CURRENT.DXF", 1},
        {"the current drawing, Retry, then another", 
         L"@file \"c:\\plans\\current.dxf\"\n@answer Retry\n@file \"C:\\plans\\b.dwg\"\n", 1,
         L"C:\\plans\\b.dwg", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        win::ui::inputQueue().loadScript(c.script);
        CString fileName = L"before";
        EXPECT_EQ(ZUB_openDrawingSelection(fileName, L"Import"), c.result);
        EXPECT_EQ(text(fileName), c.fileName);
        int boxes = 0;
        for (const auto& record : win::ui::transcript()) {
            if (record.kind != "msgbox") continue;
            ++boxes;
            EXPECT_EQ(record.text, L"Import");
            EXPECT_NE(record.detail.find(L"[Retry Cancel]"), std::wstring::npos) << win::toUtf8(record.detail);
        }
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_TRUE(win::ui::inputQueue().empty());
    }
}

}  // namespace
}  // namespace dorvanuitest
