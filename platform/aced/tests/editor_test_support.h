// A fresh editor for each test of documents, editor reactors, system variables and command
// execution: one new document (the default drawing) made current, a clean input queue and
// command line, and reactors that write what they are told into one list, in order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcApDocManager.h"
#include "AcEditor.h"
#include "aced/documents.h"
#include "aced/input.h"
#include "aced/output.h"
#include "win/ui_driver.h"

// Writes "<event> <text>" lines, e.g. "commandWillStart LAYER", "documentCreated Drawing3.dwg".
class EventLog {
public:
    // Grows until a test clears it. Tests clear it directly before the step they want to look at,
    // or compare it whole.
    std::vector<std::string> lines;
    void add(const std::string& event, const std::wstring& text = {});
    // The lines that start with one of the prefixes, in order.
    std::vector<std::string> only(const std::vector<std::string>& prefixes) const;
};

// Each callback appends one line and does nothing else, so the order of lines is the order of the
// notifications. The database callbacks log the event name alone: a line does not tell which
// drawing it was about.
class RecordingEditorReactor : public AcEditorReactor {
public:
    // Keeps a reference, so the log must outlive the reactor.
    explicit RecordingEditorReactor(EventLog& log) : log_(log) {}
    void commandWillStart(const ACHAR* cmd) override { log_.add("commandWillStart", cmd); }
    void commandEnded(const ACHAR* cmd) override { log_.add("commandEnded", cmd); }
    void commandCancelled(const ACHAR* cmd) override { log_.add("commandCancelled", cmd); }
    void commandFailed(const ACHAR* cmd) override { log_.add("commandFailed", cmd); }
    void unknownCommand(const ACHAR* cmd, AcDbVoidPtrArray*) override { log_.add("unknownCommand", cmd); }
    void sysVarWillChange(const ACHAR* name) override { log_.add("sysVarWillChange", name); }
    // The flag is written as a word after the name: a change of CLAYER that is turned down reads
    // "sysVarChanged CLAYER refused".
    void sysVarChanged(const ACHAR* name, Adesk::Boolean ok) override {
        log_.add("sysVarChanged", std::wstring(name) + (ok ? L" ok" : L" refused"));
    }
    void modelessOperationWillStart(const ACHAR* context) override { log_.add("modelessOperationWillStart", context); }
    void modelessOperationEnded(const ACHAR* context) override { log_.add("modelessOperationEnded", context); }
    void databaseConstructed(AcDbDatabase*) override { log_.add("databaseConstructed"); }
    void databaseToBeDestroyed(AcDbDatabase*) override { log_.add("databaseToBeDestroyed"); }
    void beginDwgOpen(ACHAR*) override { log_.add("beginDwgOpen"); }
    void endDwgOpen(const ACHAR*, AcDbDatabase*) override { log_.add("endDwgOpen"); }
    void dwgFileOpened(AcDbDatabase*, ACHAR*) override { log_.add("dwgFileOpened"); }
    void initialDwgFileOpenComplete(AcDbDatabase*) override { log_.add("initialDwgFileOpenComplete"); }
    void beginDxfIn(AcDbDatabase*) override { log_.add("beginDxfIn"); }
    void abortDxfIn(AcDbDatabase*) override { log_.add("abortDxfIn"); }
    void dxfInComplete(AcDbDatabase*) override { log_.add("dxfInComplete"); }
    void beginSave(AcDbDatabase*, const ACHAR*) override { log_.add("beginSave"); }
    void saveComplete(AcDbDatabase*, const ACHAR*) override { log_.add("saveComplete"); }
    void abortSave(AcDbDatabase*) override { log_.add("abortSave"); }
    void beginDxfOut(AcDbDatabase*) override { log_.add("beginDxfOut"); }
    void dxfOutComplete(AcDbDatabase*) override { log_.add("dxfOutComplete"); }
    void beginClose(AcDbDatabase*) override { log_.add("beginClose"); }
    // This name is also the start of the next one, so EventLog::only with "beginDeepClone" returns
    // the lines of both.
    void beginDeepClone(AcDbDatabase*, AcDbIdMapping&) override { log_.add("beginDeepClone"); }
    void beginDeepCloneXlation(AcDbIdMapping&, Acad::ErrorStatus*) override { log_.add("beginDeepCloneXlation"); }
    void endDeepClone(AcDbIdMapping&) override { log_.add("endDeepClone"); }
    void abortDeepClone(AcDbIdMapping&) override { log_.add("abortDeepClone"); }

private:
    EventLog& log_;
};

// Writes into the same log as the editor reactor, so document and command events appear in their
// true order among each other. Documents are logged by title, not by pointer, which lets a test
// compare plain text.
class RecordingDocReactor : public AcApDocManagerReactor {
public:
    explicit RecordingDocReactor(EventLog& log) : log_(log) {}
    void documentCreateStarted(AcApDocument* d) override { log_.add("documentCreateStarted", d->docTitle()); }
    void documentCreated(AcApDocument* d) override { log_.add("documentCreated", d->docTitle()); }
    // Does not read the document, so the line is the event name alone.
    void documentCreateCanceled(AcApDocument*) override { log_.add("documentCreateCanceled"); }
    void documentToBeDestroyed(AcApDocument* d) override { log_.add("documentToBeDestroyed", d->docTitle()); }
    // Gets a name instead of a document, so the text is what the manager passes and not docTitle()
    // as in the neighbouring lines.
    void documentDestroyed(const ACHAR* name) override { log_.add("documentDestroyed", name); }
    void documentBecameCurrent(AcApDocument* d) override { log_.add("documentBecameCurrent", d->docTitle()); }
    void documentToBeActivated(AcApDocument* d) override { log_.add("documentToBeActivated", d->docTitle()); }
    void documentToBeDeactivated(AcApDocument* d) override { log_.add("documentToBeDeactivated", d->docTitle()); }
    void documentActivated(AcApDocument* d) override { log_.add("documentActivated", d->docTitle()); }
    void documentActivationModified(bool on) override { log_.add("documentActivationModified", on ? L"on" : L"off"); }
    void documentLockModeWillChange(AcApDocument*, AcAp::DocLockMode mine, AcAp::DocLockMode next,
                                    AcAp::DocLockMode, const ACHAR* cmd) override {
        // Lock modes are written as the numbers of their enum, old before new: modes 2 and 1 with
        // command OK give "documentLockModeWillChange 2>1 OK". The last mode and the document are
        // left out. With an empty command name the line ends in a space.
        log_.add("documentLockModeWillChange", std::to_wstring(mine) + L">" + std::to_wstring(next) + L" " + cmd);
    }
    void documentLockModeChanged(AcApDocument*, AcAp::DocLockMode before, AcAp::DocLockMode now,
                                 AcAp::DocLockMode, const ACHAR* cmd) override {
        // Same layout as the line for the coming change, so the two lines of one change differ
        // only in the event name.
        log_.add("documentLockModeChanged", std::to_wstring(before) + L">" + std::to_wstring(now) + L" " + cmd);
    }

private:
    EventLog& log_;
};

// Base for tests that need a document and a recorded editor. A fixture that overrides SetUp must
// call this one first, because it closes all documents, resets the input and only then makes the
// drawing that doc() returns.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Script text for the input queue, lines numbered from 1.
    static void script(const std::wstring& text) { win::ui::inputQueue().loadScript(text); }
    // The tokens left in the input queue, taken out.
    static std::vector<std::wstring> drainInput();

    AcApDocument* doc() const { return doc_; }
    // Valid only after SetUp: until then doc_ is null and is dereferenced here.
    AcDbDatabase* db() const { return doc_->database(); }

    // A registered command of the test group (removed after the test).
    static void addCommand(const ACHAR* name, void (*function)());

    // Must stay above the two reactors. They hold references to it, and members are destroyed in
    // reverse order, so the log goes last.
    EventLog log_;
    RecordingEditorReactor editorReactor_{log_};
    RecordingDocReactor docReactor_{log_};
    // Filled by the sink that SetUp installs, one entry for each answer the input reports as bad.
    std::vector<aced::input::BadAnswer> badAnswers_;

private:
    // Not owned through this pointer: newDrawing sets it and closeAll in TearDown ends the
    // document.
    AcApDocument* doc_ = nullptr;
};
