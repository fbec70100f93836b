// The export command and the plot-script command of Melvor in process, on a document saved on
// drive C: of the test folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDxfFile.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AcDbLayoutManager.h"
#include "AcDbLine.h"
#include "MelvorApp.h"
#include "MelvorPlotScript.h"
#include "ZubCRegValues.h"
#include "arch_ui_session.h"
#include "win/text.h"
#include "aced/command_exec.h"
#include "aced/documents.h"
#include "acedsysvar.h"
#include "adscodes.h"
#include "arch_fixtures.h"
#include "arch_modules_loaded.h"
#include "rxdlinker.h"
#include "win/ui_driver.h"

namespace {

namespace fs = std::filesystem;

// Runs the export and plot commands in the test process against a drawing saved under a temporary
// folder whose "c" subfolder serves as drive C:. ExportDocument builds, saves and closes that
// drawing around each test, and PlotScript adds a template folder and a temporary-folder setting.
// A test loads its answers into the shared input queue, runs a command, then checks the message
// boxes in the transcript, what is left in the queue and the files on disk. Queue, transcript,
// FILEDIA and environment values belong to the whole process, so tests set or clear what they
// depend on.
const fs::path& tempFolder() {
    static const arch::testing::TempFolder folder{"melvor-export-test"};
    return folder.path();
}
fs::path driveC() { return tempFolder() / "c"; }

// The pointer exists so that its initializer registers the environment before the tests start;
// GoogleTest owns and deletes the object. The folder is handed over as a function whose static is
// built on the first call, so no order of global initializers matters.
const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new arch::testing::ModulesLoaded(tempFolder, {L"Dorvan18.dbx", L"Melvor.arx"}));

// Binary mode keeps "\r\n" as written, which the script comparisons need. A file that cannot be
// opened gives an empty string, so a search in it fails instead of throwing.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using arch::testing::messageBoxes;

// Takes the items out of the queue, so a second call returns nothing and a test that still needs
// the answers must load them again.
std::vector<std::wstring> drainInput() {
    std::vector<std::wstring> answers;
    for (const win::ui::ScriptItem& item : win::ui::inputQueue().takeAll()) answers.push_back(item.text);
    return answers;
}

// The value outlives the test, as nothing here puts the old one back; PlotScript therefore sets
// PLVXTEMP again in each SetUp.
void setEnvironmentValue(const wchar_t* name, const wchar_t* value) {
    ZubCRegValues values(1);
    values.SetPlvxRegVarString(name, value);
}

// A document saved as C:\Proj\<name>, with a line on a layer that is off.
class ExportDocument : public ::testing::Test {
protected:
    // The line is added before the save, so the file on disk and the open drawing agree. Queue and
    // transcript are cleared last, so that nothing left by the preparation counts as output of the
    // command under test.
    void SetUp() override {
        fs::create_directories(driveC() / "Proj");
        fs::create_directories(driveC() / "Temp");
        ASSERT_EQ(aced::documents::newDrawing(doc), Acad::eOk);
        acDocManager->activateDocument(doc);
        db = doc->database();
        addLine();
        ASSERT_EQ(aced::documents::saveDrawing(doc, drawingName), Acad::eOk);
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
    }
    // Answers that a failed test left over are dropped first, and the drawing is closed before its
    // folder is deleted. Temp is not removed and keeps its files for the next test.
    void TearDown() override {
        win::ui::inputQueue().clear();
        aced::documents::closeAll(true);
        fs::remove_all(driveC() / "Proj");
    }

    void addLine() {
        AcDbLayerTable* layers = nullptr;
        ASSERT_EQ(db->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(L"HIDDEN");
        layer->setIsOff(true);
        layers->add(hiddenLayer, layer);
        layer->close();
        layers->close();
        AcDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
        // The layer is given by id, so its record must already be in the layer table: add() above
        // filled hiddenLayer. The drawing owns both objects once they are added, which is why they
        // are closed and not deleted.
        line->setLayer(hiddenLayer);
        ms->appendAcDbEntity(line);
        line->close();
        ms->close();
    }
    void addLayout(const wchar_t* name) {
        AcDbObjectId layout, space;
        ASSERT_EQ(acdbHostApplicationServices()->layoutManager()->createLayout(name, layout, space, db), Acad::eOk);
    }
    // Looks at the layer in the open drawing, while exportedLayerIsOff looks at the written file;
    // an export is right only when the two differ as the test expects.
    bool hiddenLayerIsOff() {
        AcDbLayerTableRecord* layer = nullptr;
        EXPECT_EQ(acdbOpenObject(layer, hiddenLayer, AcDb::kForRead), Acad::eOk);
        const bool off = layer->isOff();
        layer->close();
        return off;
    }
    // 1 when the layer HIDDEN of the exported drawing is off, 0 when on, -1 when it cannot be read.
    static int exportedLayerIsOff(const fs::path& file) {
        // No default content and no document: the file is read into an empty database of its own,
        // so a layer found there can only come from the file.
        AcDbDatabase exported(false, true);
        std::wstring message;
        if (acdbReadDxfFile(&exported, file.wstring().c_str(), &message) != Acad::eOk) return -1;
        AcDbLayerTable* layers = nullptr;
        if (exported.getLayerTable(layers, AcDb::kForRead) != Acad::eOk) return -1;
        AcDbLayerTableRecord* layer = nullptr;
        const bool found = layers->getAt(L"HIDDEN", layer, AcDb::kForRead) == Acad::eOk;
        // The record was opened in its own right and stays open after its table is closed, so the
        // table can go before the early return.
        layers->close();
        if (!found) return -1;
        const int off = layer->isOff() ? 1 : 0;
        layer->close();
        return off;
    }
    static int fileDialogs() {
        resbuf rb{};
        EXPECT_EQ(acedGetVar(L"FILEDIA", &rb), RTNORM);
        return rb.resval.rint;
    }
    static void setFileDialogs(int value) {
        resbuf rb{};
        // FILEDIA is a short integer variable, so the buffer must name that type for the value to
        // be accepted.
        rb.restype = RTSHORT;
        rb.resval.rint = static_cast<short>(value);
        ASSERT_EQ(acedSetVar(L"FILEDIA", &rb), RTNORM);
    }
    // Runs the command typed with its answers (script text).
    static aced::CommandResult run(const wchar_t* command, const std::wstring& answers) {
        // The answers must be waiting before the command starts, since its prompts and message
        // boxes take them from the queue. "2\n@answer No" is a mode followed by the reply to the
        // save question.
        win::ui::inputQueue().loadScript(answers);
        return aced::runTypedCommand(command);
    }

    const std::wstring drawingName = L"C:\\Proj\\Plan 1.dxf";
    AcApDocument* doc = nullptr;
    AcDbDatabase* db = nullptr;
    AcDbObjectId hiddenLayer;
};

// ---- ARCH_CR_TFE -------------------------------------------------------------------------------

TEST_F(ExportDocument, ExportNeedsTheLayoutAndAsksToSaveFirst) {
    // Without the layout the command still counts as ended normally; the refusal shows only in the
    // message and in the folder that was not created.
    EXPECT_EQ(run(L"ARCH_CR_TFE", L"2").status, aced::CommandResult::Status::Ended);
    EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{std::wstring(melvorText(74))});
    EXPECT_FALSE(fs::exists(driveC() / "Proj" / "export_dxf"));

    addLayout(L"200_DIN_A0");
    setFileDialogs(1);
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        win::ui::clearTranscript();
        // No: nothing is exported.
        run(L"ARCH_CR_TFE", std::to_wstring(mode) + L"\n@answer No");
        EXPECT_FALSE(fs::exists(driveC() / "Proj" / (mode == 1 ? "export_dwg" : "export_dxf")));
        run(L"ARCH_CR_TFE", std::to_wstring(mode) + L"\n@answer Yes");
        // The transcript is cleared once per mode, so the No run and the Yes run each leave one
        // save question here.
        EXPECT_EQ(messageBoxes(), (std::vector<std::wstring>{melvorText(75).GetString(), melvorText(75).GetString()}));
        EXPECT_TRUE(win::ui::inputQueue().empty());
        EXPECT_EQ(fileDialogs(), 1) << "FILEDIA that was 1 is 1 again";
        EXPECT_TRUE(hiddenLayerIsOff()) << "the layers switched on for the export are back as they were";
    }
    // The DWG export is DXF under the drawing's name; the DXF export has the layer on.
    const std::string dwgExport = read(driveC() / "Proj" / "export_dwg" / "Plan 1.dxf");
    // Only the layer's name is looked for here; whether it was switched on is checked for the DXF
    // export below.
    EXPECT_NE(dwgExport.find("HIDDEN"), std::string::npos);
    EXPECT_EQ(exportedLayerIsOff(driveC() / "Proj" / "export_dxf" / "Plan 1.dxf"), 0) << "exported with every layer on";

    // FILEDIA 0 stays 0; a number outside 1 to 4 ends with text 76 after the save question.
    setFileDialogs(0);
    win::ui::clearTranscript();
    run(L"ARCH_CR_TFE", L"7\n@answer Yes");
    EXPECT_EQ(messageBoxes(), (std::vector<std::wstring>{melvorText(75).GetString(), melvorText(76).GetString()}));
    // Together with the loop above this shows that the earlier value is restored: a command that
    // ended by setting 1 would pass there and fail here.
    EXPECT_EQ(fileDialogs(), 0);
}

TEST_F(ExportDocument, PlotFileAndReadOnlyDrawingsAskNothing) {
    addLayout(L"200_DIN_A0");
    // Mode 3 never asks to save; the plot file replaces the earlier one.
    fs::create_directories(driveC() / "Proj" / "export_plt");
    // The old content has no "AcDbLine", so the search below succeeds only when the file was
    // really replaced.
    std::ofstream(driveC() / "Proj" / "export_plt" / "Plan 1.plt") << "old";
    EXPECT_EQ(run(L"ARCH_CR_TFE", L"3").status, aced::CommandResult::Status::Ended);
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_NE(read(driveC() / "Proj" / "export_plt" / "Plan 1.plt").find("AcDbLine"), std::string::npos);

    // A read-only drawing: no save question, no undo mark, so its layers stay on.
    fs::permissions(driveC() / "Proj" / "Plan 1.dxf", fs::perms::owner_write, fs::perm_options::remove);
    run(L"ARCH_CR_TFE", L"2");
    fs::permissions(driveC() / "Proj" / "Plan 1.dxf", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_TRUE(fs::exists(driveC() / "Proj" / "export_dxf" / "Plan 1.dxf"));
    EXPECT_FALSE(hiddenLayerIsOff());
}

// ---- ARCH_MAKEPLOT -----------------------------------------------------------------------------

class PlotScript : public ExportDocument {
protected:
    // The base must run first, as it creates Temp and the drawing. A plot.scr from an earlier test
    // would survive in Temp and pass for new output, so it is deleted here.
    void SetUp() override {
        ExportDocument::SetUp();
        fs::create_directories(support);
        ::setenv("ARCH_SUPPORT_DIR", support.string().c_str(), 1);
        setEnvironmentValue(L"PLVXTEMP", L"C:\\Temp");
        fs::remove(driveC() / "Temp" / "plot.scr");
    }
    void TearDown() override {
        fs::remove_all(support);
        ExportDocument::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the template is
    // complete on disk before a command reads it. Binary mode keeps the line ends as given.
    void writeTemplate(const std::string& text) { std::ofstream(support / "pdf.scr", std::ios::binary) << text; }
    fs::path outputFile() const { return driveC() / "Proj" / "export_pdf" / "Plan 1.pdf"; }
    std::string script() const { return read(driveC() / "Temp" / "plot.scr"); }

    const fs::path support = tempFolder() / "support";
};

TEST_F(PlotScript, FillsTheTemplateAndStartsItAfterTheCommand) {
    addLayout(L"MAKE_pdf");
    // The third line is empty: the script ends after two lines.
    writeTemplate("-PLOT _No MAKE_pdf \"\" \"\" _Yes \"%p\" _Yes\r\n; %f\r\n\r\nREGEN\r\n");
    fs::create_directories(outputFile().parent_path());
    std::ofstream(outputFile()) << "earlier export";
    EXPECT_EQ(run(L"ARCH_MAKEPLOT", L"pdf").status, aced::CommandResult::Status::Ended);
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_FALSE(fs::exists(outputFile())) << "a second run deletes the earlier export first";
    // %p became the full path and %f the bare file name, while REGEN after the empty line is gone.
    EXPECT_EQ(script(), "-PLOT _No MAKE_pdf \"\" \"\" _Yes \"C:\\Proj\\export_pdf\\Plan 1.pdf\" _Yes\r\n; Plan 1.pdf\r\n");
    // The host runs the script once the command has ended: the plot is written as the script says.
    EXPECT_EQ(drainInput(), (std::vector<std::wstring>{L"_SCRIPT", L"C:\\Temp\\plot.scr"}));
    // drainInput emptied the queue, so the path is loaded once more to play the host's part. It is
    // in quotes here because it is typed as script text.
    win::ui::inputQueue().loadScript(L"\"C:\\Temp\\plot.scr\"");
    EXPECT_EQ(aced::runTypedCommand(L"_SCRIPT").status, aced::CommandResult::Status::Ended);
    // _SCRIPT puts the content of the file into the queue. Its first word is taken off and run as
    // the command, and -PLOT reads the rest of the line as its answers.
    ASSERT_EQ(win::ui::inputQueue().take()->text, L"-PLOT");
    EXPECT_EQ(aced::runTypedCommand(L"-PLOT").status, aced::CommandResult::Status::Ended);
    EXPECT_NE(read(outputFile()).find("AcDbLine"), std::string::npos);
}

TEST_F(PlotScript, StopsBeforeWritingAnything) {
    struct Case {
        const char* desc;
        const wchar_t* extension;
        // Each flag tells what is present when the command runs; a case takes away one thing, or
        // has everything but an unusable extension.
        bool layout, templateFile, temp;
        std::wstring message;
    };
    const std::wstring noTemplate = L"The template script for this plotfile-type could not be found";
    CString layoutMessage;
    layoutMessage.Format(melvorText(68), L"MAKE_pdf");
    const Case cases[] = {
        {"no layout", L"pdf", false, true, true, layoutMessage.GetString()},
        {"no template", L"pdf", true, false, true, noTemplate},
        {"a path for an extension", L"..\\pdf", true, true, true, noTemplate},
        {"no temporary folder", L"pdf", true, true, false, L"The directory for user files could not be found!"},
    };
    // The order of the cases matters: a layout is never removed again, so the case without one has
    // to come first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        win::ui::clearTranscript();
        win::ui::inputQueue().clear();
        fs::remove(driveC() / "Temp" / "plot.scr");
        fs::remove_all(driveC() / "Proj" / "export_pdf");
        fs::remove(support / "pdf.scr");
        if (c.templateFile) writeTemplate("PLOT %p\r\n");
        if (c.layout && !acdbHostApplicationServices()->layoutManager()->layoutExists(L"MAKE_pdf", db)) addLayout(L"MAKE_pdf");
        // The setting is never empty; in the last case it names a folder that does not exist.
        setEnvironmentValue(L"PLVXTEMP", c.temp ? L"C:\\Temp" : L"C:\\NoSuchFolder");
        run(L"ARCH_MAKEPLOT", c.extension);
        EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{c.message});
        EXPECT_FALSE(fs::exists(driveC() / "Temp" / "plot.scr"));
        EXPECT_TRUE(win::ui::inputQueue().empty()) << "nothing is sent";
        // With a layout and a template present the command may already have made the export
        // folder, so its absence is asked only of the first two cases.
        if (!c.layout || !c.templateFile) {
            EXPECT_FALSE(fs::exists(driveC() / "Proj" / "export_pdf"));
        }
    }
}

TEST_F(ExportDocument, PlotScriptPlaceholdersAndLispQuoting) {
    EXPECT_EQ(fillPlotTemplateLine(L"%p;%f;%p;%f", L"C:\\a.pdf", L"a.pdf"), CString(L"C:\\a.pdf;a.pdf;C:\\a.pdf;a.pdf"));
    // Replacing %p first and then %f over the whole line would give "OUT C:\x.pdf\x.pdf", because
    // the path itself contains "%f".
    EXPECT_EQ(fillPlotTemplateLine(L"OUT %p", L"C:\\%f\\x.pdf", L"x.pdf"), CString(L"OUT C:\\%f\\x.pdf"))
        << "inserted text is not searched again";
    EXPECT_EQ(fillPlotTemplateLine(L"100% %q", L"p", L"f"), CString(L"100% %q"));

    // Every path, UNC and quotes included, comes back whole from the LISP text.
    for (const wchar_t* path : {L"C:\\Temp\\plot.scr", L"\\\\server\\share\\plot.scr", L"C:\\a\"b\\\" (command \"_ERASE\")\\plot.scr"}) {
        SCOPED_TRACE(win::toUtf8(path));
        win::ui::inputQueue().clear();
        CString command;
        command.Format(L"(command \"_SCRIPT\" \"%s\")\n", lispQuoted(path).GetString());
        ASSERT_EQ(acDocManager->sendStringToExecute(acDocManager->curDocument(), command), Acad::eOk);
        // The third path holds a quote and a closing bracket. Left unescaped, the quote would end
        // the string after "C:\a" and the rest would be read as LISP, so the queue would not hold
        // exactly these two items.
        EXPECT_EQ(drainInput(), (std::vector<std::wstring>{L"_SCRIPT", path}));
    }
    EXPECT_EQ(lispQuoted(L"C:\\Temp\\plot.scr"), CString(L"C:\\\\Temp\\\\plot.scr"));
}

}  // namespace
