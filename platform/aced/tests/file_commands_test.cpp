// The host's drawing-file commands typed from the script.
#include <filesystem>

#include "AcApDocManager.h"
#include "edit_fixture.h"

class FileCommands : public EditCommandTest {};

TEST_F(FileCommands, SaveOpenPlotAndClose) {
    const arch::testing::TempFolder dir("file-commands");
    line(0, 0, 10, 0);
    // The .dwg name is used for SAVEAS and again for OPEN, so OPEN also has to find the .dxf file
    // that was written in its place.
    const std::wstring first = win::fromUtf8(dir.file("first.dwg"));
    EXPECT_EQ(run(L"SAVEAS", first), aced::CommandResult::Status::Ended);
    EXPECT_TRUE(std::filesystem::exists(dir.file("first.dxf"))) << "a .dwg name is written as DXF under .dxf";
    EXPECT_FALSE(doc_->isUntitled());

    // QSAVE keeps the name; OPEN makes a second document current.
    line(0, 1, 10, 1);
    // QSAVE gets no answers because the drawing has a name by now. The count of 2 after OPEN shows
    // that the second line reached the file.
    run(L"_QSAVE");
    AcApDocument* before = acDocManager->curDocument();
    EXPECT_EQ(run(L"OPEN", first), aced::CommandResult::Status::Ended);
    ASSERT_EQ(acDocManager->documentCount(), 2);
    AcApDocument* opened = acDocManager->curDocument();
    EXPECT_NE(opened, before);
    EXPECT_EQ(modelSpaceOf(opened->database()), 2u);

    // -PLOT answered as a module answers it writes the drawing to the plot file.
    const std::wstring plot = win::fromUtf8(dir.file("plan.plt"));
    // The answers add up to 20: two here, 13 times Enter, two _Yes, the plot file and two more
    // Enters. They must match the questions of -PLOT in number and order.
    std::wstring answers = L"_Yes 200_DIN_A0";
    for (int i = 0; i < 13; ++i) answers += L" <Enter>";
    answers += L" _Yes _Yes " + plot + L" <Enter> <Enter>";
    EXPECT_EQ(run(L"_-PLOT", answers), aced::CommandResult::Status::Ended);
    EXPECT_TRUE(std::filesystem::exists(dir.file("plan.plt")));
    // Anything left here would mean that -PLOT asked fewer questions than the 20 answers it was
    // given.
    EXPECT_TRUE(win::ui::inputQueue().empty());

    // CLOSE of a changed drawing asks first; Cancel keeps it, No closes it unsaved when the
    // command has ended.
    append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)), nullptr, opened->database()->modelSpaceId());
    EXPECT_EQ(run(L"CLOSE", L"C"), aced::CommandResult::Status::Cancelled);
    EXPECT_EQ(acDocManager->documentCount(), 2);
    // The Cancel left the drawing open and changed, so this CLOSE meets the same question again
    // and N answers it.
    EXPECT_EQ(run(L"CLOSE", L"N"), aced::CommandResult::Status::Ended);
    EXPECT_EQ(acDocManager->documentCount(), 1);
    // The opened document has left the manager with the CLOSE, so its pointer is not to be used
    // any more; the first document is current again.
    EXPECT_EQ(acDocManager->curDocument(), before);
}

TEST_F(FileCommands, SaveAsDoesNotReplaceWithoutAYes) {
    const arch::testing::TempFolder dir("file-commands");
    const std::string file = dir.file("kept.dxf");
    // The unnamed stream is destroyed at the end of the statement, which writes and closes the
    // file before SAVEAS meets it.
    std::ofstream(file) << "kept";
    // The newline ends the path, so Enter goes to the question whether to replace the file, where
    // it counts as no.
    run(L"SAVEAS", win::fromUtf8(file) + L"\n<Enter>");
    EXPECT_EQ(read(file), "kept");
    run(L"SAVEAS", win::fromUtf8(file) + L"\nY");
    EXPECT_NE(read(file), "kept");
}

// SCRIPT makes a script file's text the input that follows it, as typed; a file it cannot use
// fails the command with the file's name.
TEST_F(FileCommands, ScriptRunsItsFileAfterTheCommand) {
    const arch::testing::TempFolder dir("script-command");
    // 8-bit text: "\xC4" is the code page's A umlaut.
    std::ofstream(dir.file("draw.scr"), std::ios::binary)
        << "; draws one line\r\nLINE 0,0 10,0 \r\n-LAYER _M \"Layer \xC4\" \r\n(command \"_QSAVE\")\r\n";
    // The name is given without .scr, and LATER waits behind it to show that the file's text goes
    // in front of what is already queued.
    script(win::fromUtf8(dir.file("draw")) + L"\nLATER");
    const aced::CommandResult ran = aced::runTypedCommand(L"_SCRIPT");
    EXPECT_EQ(ran.status, aced::CommandResult::Status::Ended) << "the extension .scr is added: " << win::toUtf8(ran.message);
    std::vector<std::wstring> answers;
    // takeAll empties the queue without running anything, so the model space is still empty for
    // the LINE below.
    for (const win::ui::ScriptItem& item : win::ui::inputQueue().takeAll()) answers.push_back(item.text);
    // The line with ; leaves nothing. After 10,0 the blank ends the point and the line end gives
    // one empty answer, which would end LINE. The quotes keep the layer name in one answer, and of
    // the (command ...) form just its string arrives.
    EXPECT_EQ(answers, (std::vector<std::wstring>{L"LINE", L"0,0", L"10,0", L"", L"-LAYER", L"_M",
                                                  L"Layer \u00C4", L"", L"_QSAVE", L"LATER"}))
        << "a CR LF is one line end";

    // The lines go through the command processor: LINE draws.
    script(L"LINE 0,0 10,0 <Enter>");
    // The command name is passed to runTypedCommand by hand, so it is taken off the queue first;
    // otherwise LINE would read it as its first answer.
    win::ui::inputQueue().take();
    EXPECT_EQ(aced::runTypedCommand(L"LINE").status, aced::CommandResult::Status::Ended);
    EXPECT_EQ(modelSpaceOf(db()), 1u);

    // (1 << 20) + 1 is 1048577 bytes, one more than 1024 KB, so the file lies just over the limit.
    std::ofstream(dir.file("big.scr"), std::ios::binary) << std::string((1u << 20) + 1, ' ');
    // The length 6 is given because the text holds a zero byte; built from the pointer alone, the
    // string would end after LINE.
    std::ofstream(dir.file("binary.scr"), std::ios::binary) << std::string("LINE\0\x01", 6);
    struct Case { const char* file; const char* why; };
    for (const Case& c : {Case{"missing.scr", "cannot be found"}, Case{"big.scr", "larger than 1024 KB"},
                          Case{"binary.scr", "no text file"}}) {
        SCOPED_TRACE(c.file);
        script(win::fromUtf8(dir.file(c.file)));
        const aced::CommandResult result = aced::runTypedCommand(L"SCRIPT");
        EXPECT_EQ(result.status, aced::CommandResult::Status::Failed);
        EXPECT_NE(result.message.find(win::fromUtf8(dir.file(c.file))), std::wstring::npos) << win::toUtf8(result.message);
        EXPECT_NE(result.message.find(win::fromUtf8(c.why)), std::wstring::npos) << win::toUtf8(result.message);
        // A refused file must leave neither its text nor its name queued, or the next command
        // would read them as input.
        EXPECT_TRUE(win::ui::inputQueue().empty());
    }
}

TEST_F(FileCommands, AecExportsWriteTheDrawingAsDxf) {
    const arch::testing::TempFolder dir("export-commands");
    line(0, 0, 10, 0);
    // The folder's name ends in dwg and the file name holds a blank: just the extension may
    // change, and the blank must not end the answer.
    const std::wstring dwg = win::fromUtf8(dir.file("export_dwg")) + L"/Plan 1.dwg";
    std::filesystem::create_directory(dir.file("export_dwg"));
    EXPECT_EQ(run(L"_AecExportToAutoCAD2000", dwg), aced::CommandResult::Status::Ended);
    EXPECT_NE(read(dir.file("export_dwg") + "/Plan 1.dxf").find("AcDbLine"), std::string::npos)
        << "a .dwg name is written as DXF under .dxf";
    EXPECT_EQ(run(L"_AecExportToAutoCADR12DXF", win::fromUtf8(dir.file("plan.dxf"))), aced::CommandResult::Status::Ended);
    EXPECT_NE(read(dir.file("plan.dxf")).find("AcDbLine"), std::string::npos);
    // The folder "none" is not created, so there is no place to write the file and the command has
    // to report the failure.
    EXPECT_EQ(run(L"_AecExportToAutoCADR12DXF", win::fromUtf8(dir.file("none")) + L"/plan.dxf"),
              aced::CommandResult::Status::Failed);
    EXPECT_TRUE(doc_->isUntitled()) << "an export does not rename the drawing";
}
