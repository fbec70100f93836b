// archhost: opens a drawing, loads modules through the dynamic linker, runs a command script,
// saves the drawing and ends the session.
//
// The session starts on a new, untitled drawing, on which the modules load (as the host's start-up
// applications do); a drawing given (a DXF file) is then opened into its own document, which the
// modules hear of through kLoadDwgMsg, and the untitled one is closed. Opening after the modules
// load lets their object enablers' classes read their objects instead of keeping proxies. After the
// script the drawing is saved to --save OUT, or over the drawing with --save-over, but only when
// the run had no errors (a module that did not load, an unknown or failed command, a refused
// answer, a failed UI event), unless --save-on-error asks for it. The host acts as the AEC product:
// its AEC commands are registered at start, AECSTARTUP runs before the script, and the
// applications get kSaveMsg before the drawing is saved. The spreadsheet program runs beside it
// (spreadsheet_user.h): its workbooks are written together with the drawing, never by a run
// whose drawing is not saved.
//
// Every message box is also reported on stderr, and the run ends with a summary of the error and
// warning boxes and the internal errors the modules logged (run_report.h). Exit codes: see
// ExitCode there.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "aced/profile.h"
#include "AcApDocManager.h"
#include "AcDbDxfFile.h"
#include "AecHostCommands.h"
#include "aced/command_exec.h"
#include "aced/documents.h"
#include "aced/output.h"
#include "acrx/linker.h"
#include "command_loop.h"
#include "host_options.h"
#include "run_report.h"
#include "libloaderapi.h"
#include "rxdlinker.h"
#include "afxdb.h"
#include "spreadsheet_user.h"
#include "win/registry_check.h"
#include "win/script_text.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace {

void note(const std::string& text) {
    std::fflush(stdout);
    std::fprintf(stderr, "archhost: %s\n", text.c_str());
    std::fflush(stderr);
}

// The script's text (see win::decodeScriptText); false with the reason in `error`.
bool readText(const std::string& path, std::wstring& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || in.bad()) {
        error = "cannot read the script " + path;
        return false;
    }
    auto decoded = win::decodeScriptText(bytes, error);
    if (!decoded) {
        error = "cannot read the script " + path + ", " + error;
        return false;
    }
    text = std::move(*decoded);
    return true;
}

std::string programFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

bool isOpen(const AcApDocument* doc) {
    std::unique_ptr<AcApDocumentIterator> it(acDocManager->newAcApDocumentIterator());
    for (; !it->done(); it->step())
        if (it->document() == doc) return true;
    return false;
}

// A new, untitled document; null with a note when it cannot be made.
AcApDocument* newDocument() {
    AcApDocument* doc = nullptr;
    std::wstring why;
    if (aced::documents::newDrawing(doc, {}, &why) == Acad::eOk) return doc;
    note("cannot make a new drawing: " + win::toUtf8(why));
    return nullptr;
}

// The drawing given, opened into a document of its own; null with a note when it cannot be.
AcApDocument* openGivenDrawing(const archhost::HostOptions& options) {
    AcApDocument* doc = nullptr;
    std::wstring why;
    if (aced::documents::openDrawing(win::fromUtf8(options.drawing), doc, &why) == Acad::eOk) return doc;
    note("cannot open the drawing " + options.drawing + ": " + win::toUtf8(why));
    return nullptr;
}

// Ends the session: the applications hear that the host quits; the documents close unheard (the
// applications had kUnloadDwgMsg for each) while the modules that define their objects are still
// loaded; then the applications unload.
void endSession() {
    acrx::endSession([] { aced::documents::closeAll(false); });
}

// Saves as the options ask (the caller has checked that the run's output is kept); false when
// saving was asked for and failed. A ".dwg" name is written as DXF under the ".dxf" name.
bool save(const archhost::HostOptions& options, AcApDocument* doc) {
    const std::string target = options.saveOver ? options.drawing : options.saveAs;
    if (target.empty()) return true;
    if (!isOpen(doc)) {
        note("the drawing was closed during the run: " + target + " was not saved");
        return false;
    }
    acrx::sendDrawingMessage(AcRx::kSaveMsg);  // the applications' last changes before the save
    std::wstring why;
    if (aced::documents::saveDrawing(doc, win::fromUtf8(target), &why) != Acad::eOk) {
        note("cannot save the drawing as " + target + ": " + win::toUtf8(why));
        return false;
    }
    if (const std::string written = win::toUtf8(acdbDxfFileName(win::fromUtf8(target))); written != target)
        note("the drawing is DXF: " + target + " was saved as " + written);
    return true;
}

int run(const archhost::HostOptions& options) {
    win::setModuleFolder(options.moduleFolder.empty() ? programFolder() : options.moduleFolder);
    win::ui::setStrict(options.strict);
    win::ui::setTranscriptSink([](const std::string& line) {
        std::fflush(stdout);
        std::fputs(("\n" + line).c_str(), stdout);
        std::fflush(stdout);
    });

    std::wstring script;
    std::string scriptError;
    if (!options.script.empty() && !readText(options.script, script, scriptError)) {
        note(scriptError);
        return archhost::kExitUsage;
    }
    if (!options.drawing.empty() && !acdbDrawingFilePath(win::fromUtf8(options.drawing).c_str())) {
        note("cannot open the drawing " + options.drawing + ": no such file");
        return archhost::kExitUsage;
    }
    // Settings that cannot be read would read as empty: the run would go on in another language
    // and with other paths than the user's, so it does not start unless asked to.
    if (const auto unreadable = win::unreadableRegistryFiles(); !unreadable.empty() && !options.registryDefaults) {
        for (const std::string& file : unreadable) note("cannot read the registry file " + file);
        note("the run is not started (--registry-defaults runs on default settings)");
        return archhost::kExitUsage;
    }
    const std::string scriptName = options.script.empty() ? "<none>" : options.script;
    archhost::RunReport report(scriptName, options.strict);
    // Workbooks left unsaved are saved beside the saved drawing, else beside the drawing.
    const std::string target = options.saveOver ? options.drawing : !options.saveAs.empty() ? options.saveAs : options.drawing;
    // The market database is reached through the data sources an installation registers.
    odbc::registerDataSources();
    archhost::startSpreadsheet(target.empty() ? "." : std::filesystem::path(target).parent_path().string());
    // A run that stops before the end (no document, a drawing that cannot be read) still takes
    // the server back.
    struct SpreadsheetStop {
        ~SpreadsheetStop() { archhost::stopSpreadsheet(); }
    } spreadsheetStop;
    // The host is the AEC product: its AEC classes and commands exist before any module loads.
    if (!aecStartProduct()) note("the AEC commands could not be registered");
    // An installed host's profile names its program folder in its support path.
    if (!aced::profile::provideSupportPath()) note("the host profile's support path could not be written");
    AcApDocument* doc = newDocument();
    if (doc == nullptr) return archhost::kExitUsage;

    int errors = 0;
    for (const std::string& module : options.modules) {
        if (acrxDynamicLinker->loadModule(win::fromUtf8(module).c_str(), true, false)) continue;
        note("cannot load the module " + module);
        ++errors;
    }
    if (!options.drawing.empty()) {
        AcApDocument* untitled = doc;
        doc = openGivenDrawing(options);
        if (doc == nullptr) {
            endSession();
            return archhost::kExitUsage;
        }
        acDocManager->closeDocument(untitled);
    }
    if (errors == 0) {
        win::ui::inputQueue().loadScript(script);
        aced::runTypedCommand(L"AECSTARTUP");  // the product's start-up command; reactors see it end
        errors += archhost::runCommandLoop(scriptName);
    } else {
        note("the script is not run");
    }
    // The drawing and the workbooks are the run's output: kept together, or not at all.
    const bool keep = errors == 0 || options.saveOnError;
    if (!keep && (options.saveOver || !options.saveAs.empty()))
        note("the run had errors: " + (options.saveOver ? options.drawing : options.saveAs) +
             " was not saved (--save-on-error saves all the same)");
    const bool saved = !keep || save(options, doc);
    const bool booksSaved = archhost::finishWorkbooks(keep && saved);

    endSession();
    aced::output::write(L"\n");  // ends the command line's last line
    report.printSummary();
    if (errors > 0 || !saved || !booksSaved) return archhost::kExitFailed;
    return report.anyReported() ? archhost::kExitReported : archhost::kExitClean;
}

}  // namespace

int main(int argc, char** argv) {
    archhost::HostOptions options;
    std::string error;
    if (!archhost::parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        note(error);
        std::fputs(archhost::usage().c_str(), stderr);
        return archhost::kExitUsage;
    }
    if (options.help) {
        std::fputs(archhost::usage().c_str(), stdout);
        return 0;
    }
    try {
        return run(options);
    } catch (const std::exception& e) {
        note(std::string("internal error: ") + e.what());
    } catch (...) {
        note("internal error");
    }
    return archhost::kExitFailed;
}
