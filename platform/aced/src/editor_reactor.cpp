// The editor object, the editor reactors' default notifications and their registration.
#include "AcEditorReactor.h"

#include <algorithm>

#include "AcDbIdMapping.h"
#include "AcEditor.h"
#include "aced/output.h"
#include "editor_notify.h"
#include "rxclass.h"
#include "win/text.h"

// These macros supply the runtime class data behind isA, cast and rxInit. The NO_CONS form
// registers no way to create an object from its class name.
ACRX_NO_CONS_DEFINE_MEMBERS(AcEditorReactor, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcEditor, AcRxObject)

AcEditorReactor::~AcEditorReactor() = default;

// The defaults from here on do nothing, so a reactor overrides just the events it cares about and
// the notifying code can call any of them without asking which are handled.
void AcEditorReactor::dwgFileOpened(AcDbDatabase*, ACHAR*) {}
void AcEditorReactor::initialDwgFileOpenComplete(AcDbDatabase*) {}
void AcEditorReactor::databaseConstructed(AcDbDatabase*) {}
void AcEditorReactor::databaseToBeDestroyed(AcDbDatabase*) {}
void AcEditorReactor::beginSave(AcDbDatabase*, const ACHAR*) {}
void AcEditorReactor::saveComplete(AcDbDatabase*, const ACHAR*) {}
void AcEditorReactor::abortSave(AcDbDatabase*) {}
void AcEditorReactor::beginDxfIn(AcDbDatabase*) {}
void AcEditorReactor::abortDxfIn(AcDbDatabase*) {}
void AcEditorReactor::dxfInComplete(AcDbDatabase*) {}
void AcEditorReactor::beginDxfOut(AcDbDatabase*) {}
void AcEditorReactor::abortDxfOut(AcDbDatabase*) {}
void AcEditorReactor::dxfOutComplete(AcDbDatabase*) {}
void AcEditorReactor::beginDeepClone(AcDbDatabase*, AcDbIdMapping&) {}
// Leaves the status untouched, so a reactor that does not override this cannot change the outcome
// of the clone.
void AcEditorReactor::beginDeepCloneXlation(AcDbIdMapping&, Acad::ErrorStatus*) {}
void AcEditorReactor::abortDeepClone(AcDbIdMapping&) {}
void AcEditorReactor::endDeepClone(AcDbIdMapping&) {}
void AcEditorReactor::beginWblock(AcDbDatabase*, AcDbDatabase*) {}
void AcEditorReactor::abortWblock(AcDbDatabase*) {}
void AcEditorReactor::endWblock(AcDbDatabase*) {}
void AcEditorReactor::beginInsert(AcDbDatabase*, const ACHAR*, AcDbDatabase*) {}
void AcEditorReactor::abortInsert(AcDbDatabase*) {}
void AcEditorReactor::endInsert(AcDbDatabase*) {}
void AcEditorReactor::unknownCommand(const ACHAR*, AcDbVoidPtrArray*) {}
void AcEditorReactor::commandWillStart(const ACHAR*) {}
void AcEditorReactor::commandEnded(const ACHAR*) {}
void AcEditorReactor::commandCancelled(const ACHAR*) {}
void AcEditorReactor::commandFailed(const ACHAR*) {}
void AcEditorReactor::lispWillStart(const ACHAR*) {}
void AcEditorReactor::lispEnded() {}
void AcEditorReactor::lispCancelled() {}
void AcEditorReactor::beginClose(AcDbDatabase*) {}
void AcEditorReactor::beginDwgOpen(ACHAR*) {}
void AcEditorReactor::endDwgOpen(const ACHAR*, AcDbDatabase*) {}
void AcEditorReactor::beginQuit() {}
void AcEditorReactor::quitAborted() {}
void AcEditorReactor::quitWillStart() {}
void AcEditorReactor::modelessOperationWillStart(const ACHAR*) {}
void AcEditorReactor::modelessOperationEnded(const ACHAR*) {}
void AcEditorReactor::sysVarChanged(const ACHAR*, Adesk::Boolean) {}
void AcEditorReactor::sysVarWillChange(const ACHAR*) {}
void AcEditorReactor::pickfirstModified() {}

AcEditor::AcEditor() = default;
AcEditor::~AcEditor() = default;

void AcEditor::addReactor(AcEditorReactor* pReactor) {
    if (pReactor == nullptr) return;
    // A reactor added twice is stored once and so hears each event once; one removeReactor call is
    // then enough to silence it.
    if (std::find(reactors_.begin(), reactors_.end(), pReactor) != reactors_.end()) return;
    // Appending fixes the order of notification. A reactor added during a round is not in the copy
    // that round works from, so it first hears the next event.
    reactors_.push_back(pReactor);
}

void AcEditor::removeReactor(AcEditorReactor* pReactor) {
    // Only the pointer is dropped; the reactor itself is not deleted and stays with whoever
    // created it. A pointer that is not in the list changes nothing.
    reactors_.erase(std::remove(reactors_.begin(), reactors_.end(), pReactor), reactors_.end());
}

// Refers to the live list. notifyEditorReactors copies it before a round, because adding or
// removing a reactor would invalidate iterators into it, and reads it afresh before each call to
// see who is still registered.
const std::vector<AcEditorReactor*>& AcEditor::reactors() const { return reactors_; }

namespace aced::detail {

// Called from inside the catch blocks of a round. The message is written and not thrown again, so
// the remaining reactors still get the event.
void reportReactorException(const char* what) {
    output::write(L"\n; error: an editor reactor failed: " + win::fromUtf8(what));
}

}  // namespace aced::detail

namespace {

using aced::detail::notifyEditorReactors;

// Passes the databases' clone operations on to the editor reactors.
class CloneRelay : public AcDbCloneListener {
public:
    void beginDeepClone(AcDbDatabase* pTo, AcDbIdMapping& idMap) override {
        // Capturing by reference is enough because the round finishes before this function
        // returns. All reactors receive the same mapping object, not copies of it.
        notifyEditorReactors([&](AcEditorReactor* r) { r->beginDeepClone(pTo, idMap); });
    }
    void beginDeepCloneXlation(AcDbIdMapping& idMap, Acad::ErrorStatus* pRetStatus) override {
        // One status is shared by the whole round: a reactor sees what an earlier one wrote, and a
        // later write replaces it.
        notifyEditorReactors([&](AcEditorReactor* r) { r->beginDeepCloneXlation(idMap, pRetStatus); });
    }
    void abortDeepClone(AcDbIdMapping& idMap) override {
        notifyEditorReactors([&](AcEditorReactor* r) { r->abortDeepClone(idMap); });
    }
    void endDeepClone(AcDbIdMapping& idMap) override {
        notifyEditorReactors([&](AcEditorReactor* r) { r->endDeepClone(idMap); });
    }
    void beginWblock(AcDbDatabase* pTo, AcDbDatabase* pFrom) override {
        notifyEditorReactors([&](AcEditorReactor* r) { r->beginWblock(pTo, pFrom); });
    }
    void abortWblock(AcDbDatabase* pTo) override {
        notifyEditorReactors([&](AcEditorReactor* r) { r->abortWblock(pTo); });
    }
    void endWblock(AcDbDatabase* pTo) override {
        notifyEditorReactors([&](AcEditorReactor* r) { r->endWblock(pTo); });
    }
    void beginInsert(AcDbDatabase* pTo, const ACHAR* pBlockName, AcDbDatabase* pFrom) override {
        notifyEditorReactors([&](AcEditorReactor* r) { r->beginInsert(pTo, pBlockName, pFrom); });
    }
    void abortInsert(AcDbDatabase* pTo) override {
        notifyEditorReactors([&](AcEditorReactor* r) { r->abortInsert(pTo); });
    }
    void endInsert(AcDbDatabase* pTo) override {
        notifyEditorReactors([&](AcEditorReactor* r) { r->endInsert(pTo); });
    }
};

// Registers the editor's classes, puts the editor into the system registry and lets it hear the
// databases' clone operations while the library is loaded.
struct EditorObject {
    EditorObject() {
        // The classes must be registered before an object of theirs is put into the registry and
        // looked up by others.
        AcEditorReactor::rxInit();
        AcEditor::rxInit();
        // An editor already registered is kept, because replacing it would lose the reactors added
        // to it.
        if (!acrxSysRegistry()->has(ACED_EDITOR_OBJ)) acrxSysRegistry()->atPut(ACED_EDITOR_OBJ, new AcEditor);
        acdbAddCloneListener(&cloneRelay);
    }
    // The destructor body runs before the members are destroyed, so the databases let go of the
    // relay while it still exists.
    ~EditorObject() { acdbRemoveCloneListener(&cloneRelay); }
    // The listener is registered by the address of the member below; a copy would hold a relay at
    // another address that was never added, and would try to remove that one.
    EditorObject(const EditorObject&) = delete;
    EditorObject& operator=(const EditorObject&) = delete;

    // As a member it is constructed before the constructor body passes its address on.
    CloneRelay cloneRelay;
};

// Being at namespace scope, it is constructed when the library loads and destroyed when it
// unloads, which brackets the time the relay listens.
EditorObject editorObject;

}  // namespace
