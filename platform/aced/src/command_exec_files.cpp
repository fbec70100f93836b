// The host's drawing-file commands: QSAVE, SAVE and SAVEAS (DXF under the drawing's name or
// the one given, a ".dwg" name included), OPEN and NEW (the new document becomes current), CLOSE
// (after the command has ended, since a document cannot go while a command runs in it), and
// -PLOT, whose plot to a file writes the drawing as DXF.
#include <filesystem>
#include <memory>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbDatabase.h"
#include "aced/documents.h"
#include "aced/output.h"
#include "command_exec_edit.h"
#include "acedsysvar.h"
#include "edit_common.h"
#include "geom_number.h"
#include "win/paths.h"
#include "win/text.h"

namespace aced::detail {

namespace {

// The documents waiting to be closed, shared by CloseCommand, which adds to the list, and
// closeDocumentsAfterCommands, which empties it. The pointers are not owned here, so a document
// has to stay alive until the list has been worked through.
std::vector<AcApDocument*>& closing() {
    static std::vector<AcApDocument*> docs;
    return docs;
}

// A text up to the next blank, as the plot prompts take it.
Ask promptWord(std::wstring text) { return prompt(HostRequest::Kind::Text, std::move(text)); }

// Only a keyword reply decides; Enter arrives as Empty and takes the default. So Enter at "Proceed
// with plot" (default true) goes on, while Enter at "Do you want to replace it?" (default false)
// does not.
bool isYes(const HostReply& r, bool byDefault) {
    if (r.kind == HostReply::Kind::Keyword) return r.text == L"Yes";
    return byDefault;
}

// Saves; says why not when it fails. True when saved.
bool save(AcApDocument* doc, const std::wstring& name) {
    // Filled by saveDrawing with the reason, if it has one. Without a reason the sentence ends in
    // a full stop after the name; with one, a colon and the reason follow.
    std::wstring message;
    if (aced::documents::saveDrawing(doc, name, &message) == Acad::eOk) return true;
    output::write(L"\nThe drawing cannot be saved as \"" + name + L"\"" + (message.empty() ? L"." : L": " + message));
    return false;
}

// A document may have no file name; a std::wstring must not be built from a null pointer, so that
// case becomes an empty string.
std::wstring currentName(AcApDocument* doc) { return doc->fileName() != nullptr ? doc->fileName() : L""; }

// SAVE and SAVEAS ask for the name; QSAVE asks only for an untitled drawing.
class SaveCommand : public FlowCommand {
public:
    // True for QSAVE, false for SAVE and SAVEAS; it only decides whether the name question may be
    // skipped.
    explicit SaveCommand(bool quick) : quick_(quick) {}

private:
    Flow<Step> body() override {
        AcApDocument* doc = acDocManager->curDocument();
        if (doc == nullptr) co_return fail(L"there is no drawing");
        std::wstring name = currentName(doc);
        // A drawing that already has a name is saved under it without a question. An untitled one
        // falls through to the same prompt as SAVE.
        if (quick_ && !doc->isUntitled()) {
            save(doc, name);
            co_return Step::Done;
        }
        // The prompt takes a whole line, since file names may hold blanks.
        const HostReply r = co_await promptLine(L"\nSave drawing as <" + name + L">: ");
        // Enter and an answer of nothing but blanks both end up as an empty string here, which
        // keeps the current name shown in the prompt.
        const std::wstring given = r.kind == HostReply::Kind::Value ? std::wstring(trimBlanks(r.text)) : std::wstring();
        // Saving under the drawing's own name needs no question about replacing it. The comparison
        // is exact, so "PLAN.dxf" against a current "plan.dxf" counts as another name and is
        // looked up on disk.
        if (!given.empty() && given != name) {
            // The typed path is turned into a native one only for this check; saveDrawing gets the
            // name as typed. When there is no native form the question is skipped and saveDrawing
            // decides.
            const auto native = win::paths::toNative(given);
            if (native && std::filesystem::exists(*native)) {
                const HostReply replace = co_await prompt(HostRequest::Kind::Keyword,
                                                          L"\nA drawing with this name already exists.\nDo you want to replace it? <N> ",
                                                          L"Yes No _ Yes No");
                // Anything but a clear Yes leaves the file on disk alone and ends the command
                // without saving.
                if (!isYes(replace, false)) co_return Step::Done;
            }
            name = given;
        }
        // The result is not needed: save has already told the user about a failure, and the
        // command ends as Done either way.
        save(doc, name);
        co_return Step::Done;
    }
    bool quick_;
};

class OpenCommand : public FlowCommand {
    Flow<Step> body() override {
        const HostReply r = co_await promptLine(L"\nEnter name of drawing to open: ");
        // Enter opens nothing and is not an error.
        if (r.kind != HostReply::Kind::Value || r.text.empty()) co_return Step::Done;
        // openDrawing demands a place for the new document, but nothing more is done with it here.
        AcApDocument* doc = nullptr;
        std::wstring message;
        if (aced::documents::openDrawing(r.text, doc, &message) != Acad::eOk)
            output::write(L"\n\"" + r.text + L"\": the drawing cannot be opened" + (message.empty() ? L"." : L": " + message));
        co_return Step::Done;
    }
};

class NewCommand : public FlowCommand {
    Flow<Step> body() override {
        const HostReply r = co_await promptLine(L"\nEnter template file name or [. (for none)] <.>: ");
        // Enter and "." both mean no template: Enter is first turned into ".", and the next line
        // turns "." into the empty name that newDrawing gets.
        std::wstring name = r.kind == HostReply::Kind::Value ? r.text : L".";
        if (name == L".") name.clear();
        AcApDocument* doc = nullptr;
        std::wstring message;
        if (aced::documents::newDrawing(doc, name, &message) != Acad::eOk)
            output::write(L"\nThe new drawing cannot be made" + (message.empty() ? L"." : L": " + message));
        co_return Step::Done;
    }
};

class CloseCommand : public FlowCommand {
    Flow<Step> body() override {
        AcApDocument* doc = acDocManager->curDocument();
        if (doc == nullptr) co_return Step::Done;
        // The question about changes comes only when DBMOD can be read and is not 0; otherwise the
        // document goes straight onto the closing list.
        resbuf dbmod{};
        if (acedGetVar(L"DBMOD", &dbmod) == RTNORM && dbmod.resval.rint != 0) {
            const HostReply r = co_await prompt(HostRequest::Kind::Keyword,
                                                L"\nSave changes to " + std::wstring(doc->docTitle()) + L"? [Yes/No/Cancel] <Yes>: ",
                                                L"Yes No Cancel _ Yes No Cancel");
            // Cancel must be told apart before isYes, which would treat it like No and let the
            // drawing be closed with its changes lost.
            if (r.kind == HostReply::Kind::Keyword && r.text == L"Cancel") co_return Step::Cancelled;
            if (isYes(r, true)) {
                if (doc->isUntitled()) {
                    output::write(L"\nThe drawing has no name yet: save it with SAVEAS first.");
                    // An untitled drawing or a failed save ends the command before the document is
                    // put on the list, so the drawing stays open with its changes.
                    co_return Step::Cancelled;
                }
                if (!save(doc, currentName(doc))) co_return Step::Cancelled;
            }
        }
        // The document is only noted here and is still open when the command ends;
        // closeDocumentsAfterCommands does the closing.
        closing().push_back(doc);
        co_return Step::Done;
    }
};

// -PLOT as the command line asks it; a plot to a file writes the drawing as DXF.
class PlotCommand : public FlowCommand {
    Flow<Step> body() override {
        using K = HostRequest::Kind;
        // Kept until the end, because this answer picks the set of questions below and also
        // decides whether the page setup question is asked.
        const HostReply detailed = co_await prompt(K::Keyword, L"\nDetailed plot configuration? [Yes/No] <No>: ", L"Yes No _ Yes No");
        const HostReply layout = co_await promptWord(L"\nEnter a layout name or [?] <Model>: ");
        // Enter counts as Model, as does "model" in any case. It only chooses between the paper
        // space questions and the shade plot question.
        const bool model = layout.kind != HostReply::Kind::Value || win::equalNoCase(layout.text, L"Model");
        if (isYes(detailed, false)) {
            // The answers in this block are read and dropped. The questions still have to be asked
            // in this order, or a script's answers would be taken by the wrong prompts.
            co_await promptWord(L"\nEnter an output device name or [?] <None>: ");
            co_await promptWord(L"\nEnter paper size or [?] <ISO A4 (210.00 x 297.00 MM)>: ");
            co_await prompt(K::Keyword, L"\nEnter paper units [Inches/Millimeters] <Millimeters>: ", L"Inches Millimeters _ Inches Millimeters");
            co_await prompt(K::Keyword, L"\nEnter drawing orientation [Portrait/Landscape] <Landscape>: ", L"Portrait Landscape _ Portrait Landscape");
            co_await prompt(K::Keyword, L"\nPlot upside down? [Yes/No] <No>: ", L"Yes No _ Yes No");
            co_await prompt(K::Keyword, L"\nEnter plot area [Display/Extents/Layout/View/Window] <Layout>: ",
                            L"Display Extents Layout View Window _ Display Extents Layout View Window");
            co_await promptWord(L"\nEnter plot scale (Plotted Millimeters=Drawing Units) or [Fit] <1:1>: ");
            co_await promptWord(L"\nEnter plot offset (x,y) <0.00,0.00>: ");
            co_await prompt(K::Keyword, L"\nPlot with plot styles? [Yes/No] <Yes>: ", L"Yes No _ Yes No");
            co_await promptWord(L"\nEnter plot style table name or [?] (enter . for none) <>: ");
            co_await prompt(K::Keyword, L"\nPlot with lineweights? [Yes/No] <Yes>: ", L"Yes No _ Yes No");
            if (!model) {
                co_await prompt(K::Keyword, L"\nScale lineweights with plot scale? [Yes/No] <No>: ", L"Yes No _ Yes No");
                co_await prompt(K::Keyword, L"\nPlot paper space first? [Yes/No] <No>: ", L"Yes No _ Yes No");
                co_await prompt(K::Keyword, L"\nHide paperspace objects? [Yes/No] <No>: ", L"Yes No _ Yes No");
            } else {
                co_await prompt(K::Keyword, L"\nShade plot setting [As displayed/Wireframe/Hidden] <As displayed>: ",
                                L"As Wireframe Hidden _ As Wireframe Hidden");
            }
        } else {
            co_await promptWord(L"\nEnter a page setup name <>: ");
            co_await promptWord(L"\nEnter an output device name or [?] <None>: ");
        }
        const HostReply toFile = co_await prompt(K::Keyword, L"\nWrite the plot to a file [Yes/No] <N>: ", L"Yes No _ Yes No");
        // Stays empty unless a plot to a file was asked for; the end of the command tells the two
        // cases apart by that.
        std::wstring file;
        if (isYes(toFile, false)) {
            const HostReply f = co_await promptWord(L"\nEnter file name for plot <" + std::wstring(acDocManager->curDocument()->docTitle()) + L"-Model.plt>: ");
            // Enter takes the name the prompt showed: for a title of "Plan" that is
            // "Plan-Model.plt".
            file = f.kind == HostReply::Kind::Value ? f.text : std::wstring(acDocManager->curDocument()->docTitle()) + L"-Model.plt";
        }
        if (isYes(detailed, false)) co_await prompt(K::Keyword, L"\nSave changes to page setup [Yes/No]? <N> ", L"Yes No _ Yes No");
        const HostReply proceed = co_await prompt(K::Keyword, L"\nProceed with plot [Yes/No] <Y>: ", L"Yes No _ Yes No");
        if (!isYes(proceed, true)) co_return Step::Done;
        // Reached only after the user agreed to proceed. Without a file the command still ends as
        // Done, with a message.
        if (file.empty()) {
            output::write(L"\nThere is no plotter here: nothing is plotted.");
        } else if (const auto native = win::paths::toNative(file);
                   native && edit::drawing()->dxfOut(win::fromUtf8(*native).c_str()) == Acad::eOk) {
            output::write(L"\nThe plot was written to \"" + file + L"\" as a DXF drawing.");
        } else {
            // Covers both failures of the condition above: a name with no native path, and a
            // drawing that dxfOut could not write.
            co_return fail(L"the plot file \"" + file + L"\" cannot be written");
        }
        co_return Step::Done;
    }
};

}  // namespace

void closeDocumentsAfterCommands() {
    std::vector<AcApDocument*> docs;
    // The shared list is emptied before the first document is closed. Should closing one lead to
    // another call or another entry, the loop runs on its own copy and is not disturbed.
    docs.swap(closing());
    for (AcApDocument* doc : docs) acDocManager->closeDocument(doc);
}

// Names are compared exactly, so this expects the upper-case global names of the table in
// command_exec_edit.cpp.
std::unique_ptr<HostCommand> makeFileCommand(const std::wstring& name) {
    if (name == L"QSAVE") return std::make_unique<SaveCommand>(true);
    if (name == L"SAVE" || name == L"SAVEAS") return std::make_unique<SaveCommand>(false);
    if (name == L"OPEN") return std::make_unique<OpenCommand>();
    if (name == L"NEW") return std::make_unique<NewCommand>();
    if (name == L"CLOSE") return std::make_unique<CloseCommand>();
    if (name == L"-PLOT" || name == L"PLOT") return std::make_unique<PlotCommand>();
    return nullptr;
}

}  // namespace aced::detail
