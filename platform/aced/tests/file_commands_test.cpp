// The host's drawing-file commands typed from the script.
#include <filesystem>

#include "AcApDocManager.h"
#include "edit_fixture.h"

class FileCommands : public EditCommandTest {};

TEST_F(FileCommands, SaveOpenPlotAndClose) {
    const arch::testing::TempFolder dir("file-commands");
    line(0, 0, 10, 0);
    const std::wstring first = win::fromUtf8(dir.file("first.dwg"));
    EXPECT_EQ(run(L"SAVEAS", first), aced::CommandResult::Status::Ended);
    EXPECT_TRUE(std::filesystem::exists(dir.file("first.dxf"))) << "a .dwg name is written as DXF under .dxf";
    EXPECT_FALSE(doc_->isUntitled());

    // QSAVE keeps the name; OPEN makes a second document current.
    line(0, 1, 10, 1);
    run(L"_QSAVE");
    AcApDocument* before = acDocManager->curDocument();
    EXPECT_EQ(run(L"OPEN", first), aced::CommandResult::Status::Ended);
    ASSERT_EQ(acDocManager->documentCount(), 2);
    AcApDocument* opened = acDocManager->curDocument();
    EXPECT_NE(opened, before);
    EXPECT_EQ(modelSpaceOf(opened->database()), 2u);

    // -PLOT answered as a module answers it writes the drawing to the plot file.
    const std::wstring plot = win::fromUtf8(dir.file("plan.plt"));
    std::wstring answers = L"_Yes 200_DIN_A0";
    for (int i = 0; i < 13; ++i) answers += L" <Enter>";
    answers += L" _Yes _Yes " + plot + L" <Enter> <Enter>";
    EXPECT_EQ(run(L"_-PLOT", answers), aced::CommandResult::Status::Ended);
    EXPECT_TRUE(std::filesystem::exists(dir.file("plan.plt")));
    EXPECT_TRUE(win::ui::inputQueue().empty());

    // CLOSE of a changed drawing asks first; Cancel keeps it, No closes it unsaved when the
    // command has ended.
    append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)), nullptr, opened->database()->modelSpaceId());
    EXPECT_EQ(run(L"CLOSE", L"C"), aced::CommandResult::Status::Cancelled);
    EXPECT_EQ(acDocManager->documentCount(), 2);
    EXPECT_EQ(run(L"CLOSE", L"N"), aced::CommandResult::Status::Ended);
    EXPECT_EQ(acDocManager->documentCount(), 1);
    EXPECT_EQ(acDocManager->curDocument(), before);
}

TEST_F(FileCommands, SaveAsDoesNotReplaceWithoutAYes) {
    const arch::testing::TempFolder dir("file-commands");
    const std::string file = dir.file("kept.dxf");
    std::ofstream(file) << "kept";
    run(L"SAVEAS", win::fromUtf8(file) + L"\n<Enter>");
    EXPECT_EQ(read(file), "kept");
    run(L"SAVEAS", win::fromUtf8(file) + L"\nY");
    EXPECT_NE(read(file), "kept");
}
