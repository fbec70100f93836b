/*
 * Keeps the list of open documents and moves each through creation, activation, locking and
 * closing, telling the reactors at each stage. beginCreate puts a document on the list, and either
 * finishCreate or cancelCreate must follow. The AcApDocManager methods check their arguments and
 * then work on one shared ManagerState through the helpers. A DocumentWatcher on each database
 * records changes for DBMOD. Since callbacks may open or close documents, stored pointers are
 * checked with isOpen before use.
 */
#include "AcApDocManager.h"

#include <algorithm>
#include <exception>

#include "AcDbDatabase.h"
#include "AcDbDatabaseReactor.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "aced/output.h"
#include "acrx/linker.h"
#include "doc_state.h"
#include "editor_notify.h"
#include "rxclass.h"
#include "win/text.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcApDocManagerReactor, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcApDocumentIterator, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcApDocManager, AcRxObject)

AcApDocManagerReactor::~AcApDocManagerReactor() = default;
// The default handlers do nothing, so a reactor overrides just the events it wants.
void AcApDocManagerReactor::documentCreateStarted(AcApDocument*) {}
void AcApDocManagerReactor::documentCreated(AcApDocument*) {}
void AcApDocManagerReactor::documentToBeDestroyed(AcApDocument*) {}
void AcApDocManagerReactor::documentDestroyed(const ACHAR*) {}
void AcApDocManagerReactor::documentCreateCanceled(AcApDocument*) {}
void AcApDocManagerReactor::documentLockModeWillChange(AcApDocument*, AcAp::DocLockMode,
                                                       AcAp::DocLockMode, AcAp::DocLockMode,
                                                       const ACHAR*) {}
void AcApDocManagerReactor::documentLockModeChangeVetoed(AcApDocument*, const ACHAR*) {}
void AcApDocManagerReactor::documentLockModeChanged(AcApDocument*, AcAp::DocLockMode,
                                                    AcAp::DocLockMode, AcAp::DocLockMode,
                                                    const ACHAR*) {}
void AcApDocManagerReactor::documentBecameCurrent(AcApDocument*) {}
void AcApDocManagerReactor::documentToBeActivated(AcApDocument*) {}
void AcApDocManagerReactor::documentToBeDeactivated(AcApDocument*) {}
void AcApDocManagerReactor::documentActivationModified(bool) {}
void AcApDocManagerReactor::documentActivated(AcApDocument*) {}

namespace aced::detail {

namespace {

// The list owns the documents, while current and active merely point into it and are null when
// there is none. The two can differ: setCurDocument without activation moves current alone.
struct ManagerState {
    std::vector<std::unique_ptr<AcApDocument>> documents;  // in the order they were made
    AcApDocument* current = nullptr;
    AcApDocument* active = nullptr;
    bool activationEnabled = true;
    std::vector<AcApDocManagerReactor*> reactors;  // not owned
    int untitledCount = 0;
};

// Never destroyed: modules may still ask for documents while the process ends.
ManagerState& state() {
    static auto* s = new ManagerState;
    return *s;
}

// Calls notify for each reactor, as the editor does (editor_notify.h).
template <class Notify>
void notifyReactors(Notify&& notify) {
    // A copy, because a reactor may add or remove reactors while it is called. One removed during
    // the round is skipped by the check below, and one added waits for the next event.
    const std::vector<AcApDocManagerReactor*> round = state().reactors;
    for (AcApDocManagerReactor* reactor : round) {
        const auto& now = state().reactors;
        if (std::find(now.begin(), now.end(), reactor) == now.end()) continue;
        // An exception is reported and goes no further, so the remaining reactors are still called
        // and the caller finishes its state change.
        try {
            notify(reactor);
        } catch (const std::exception& e) {
            output::write(L"\n; error: a document reactor failed: " + win::fromUtf8(e.what()));
        } catch (...) {
            output::write(L"\n; error: a document reactor failed");
        }
    }
}

// Keeps DBMOD of a document and passes the database's header changes on to the editor reactors
// as system-variable changes.
class DocumentWatcher : public AcDbDatabaseReactor {
public:
    // Holds a reference into the document's data, so it must be detached before that data goes.
    explicit DocumentWatcher(DocumentData& data) : data_(data) {}

    void objectAppended(const AcDbDatabase* db, const AcDbObject* obj) override { changed(db, obj); }
    // Removal and erasure set DBMOD but add nothing to grownBy, which collects entities that may
    // enlarge the extents.
    void objectUnAppended(const AcDbDatabase*, const AcDbObject*) override { data_.dbmod |= 1; }
    void objectReAppended(const AcDbDatabase* db, const AcDbObject* obj) override { changed(db, obj); }
    void objectModified(const AcDbDatabase* db, const AcDbObject* obj) override { changed(db, obj); }
    void objectErased(const AcDbDatabase*, const AcDbObject*, Adesk::Boolean) override {
        data_.dbmod |= 1;
    }
    void headerSysVarWillChange(const AcDbDatabase*, const ACHAR* name) override {
        notifyEditorReactors([&](AcEditorReactor* r) { r->sysVarWillChange(name); });
    }
    void headerSysVarChanged(const AcDbDatabase*, const ACHAR* name, Adesk::Boolean ok) override {
        // DBMOD gathers bits: 1 for objects, 4 for header variables. An object change followed by
        // a variable change gives 5. A change that did not succeed sets nothing but is still
        // passed on.
        if (ok) data_.dbmod |= 4;
        notifyEditorReactors([&](AcEditorReactor* r) { r->sysVarChanged(name, ok); });
    }

private:
    // An object changed; a model-space entity is kept for the extents to grow by at the command's end.
    void changed(const AcDbDatabase* db, const AcDbObject* obj) {
        data_.dbmod |= 1;
        const auto* entity = AcDbEntity::cast(obj);
        // Entities owned by another block are left out; the owner must be model space itself.
        if (entity == nullptr || db == nullptr || entity->ownerId() != db->modelSpaceId()) return;
        const AcDbObjectId id = entity->objectId();
        // Only the last entry is compared, which is enough to fold a run of changes to one entity.
        // The changes A, A, B, A are kept as A, B, A.
        if (data_.grownBy.empty() || data_.grownBy.back() != id) data_.grownBy.push_back(id);
    }

    DocumentData& data_;
};

// Makes the document current without telling anyone (the dynamic linker's drawing messages).
void setCurrentQuietly(AcApDocument* doc) {
    state().current = doc;
    acdbHostApplicationServices()->setWorkingDatabase(doc ? doc->database() : nullptr);
}

void makeCurrent(AcApDocument* doc) {
    if (state().current == doc) {
        setCurrentQuietly(doc);  // the working database may have been switched meanwhile
        return;
    }
    setCurrentQuietly(doc);
    if (doc != nullptr) notifyReactors([&](AcApDocManagerReactor* r) { r->documentBecameCurrent(doc); });
}

// Moves the activation from one document to another. While the old one is told, the new one
// announced and made current, mdiActiveDocument() still gives the old one; active changes just
// before documentActivated. If the document is already active, it only becomes current again and
// no activation event is sent.
void makeActive(AcApDocument* doc) {
    ManagerState& s = state();
    if (s.active == doc) {
        makeCurrent(doc);
        return;
    }
    if (AcApDocument* old = s.active)
        notifyReactors([&](AcApDocManagerReactor* r) { r->documentToBeDeactivated(old); });
    notifyReactors([&](AcApDocManagerReactor* r) { r->documentToBeActivated(doc); });
    makeCurrent(doc);
    s.active = doc;
    notifyReactors([&](AcApDocManagerReactor* r) { r->documentActivated(doc); });
}

// The dynamic linker sends kLoadDwgMsg and kUnloadDwgMsg once for each open document, with that
// document current. Without documents it keeps its default of one drawing.
void updateOpenDrawings() {
    if (state().documents.empty()) {
        acrx::setOpenDrawings({});
        return;
    }
    acrx::setOpenDrawings([](const std::function<void()>& visit) {
        // Visits work on a copy of the list, because a message handler may open or close
        // documents. isOpen drops those closed meanwhile before they are touched.
        std::vector<AcApDocument*> round;
        for (auto& d : state().documents) round.push_back(d.get());
        AcApDocument* before = state().current;
        for (AcApDocument* doc : round) {
            if (!isOpen(doc)) continue;
            setCurrentQuietly(doc);
            visit();
        }
        // A document closed during the visits cannot be restored, so whatever is current by then
        // stays.
        setCurrentQuietly(isOpen(before) ? before : state().current);
    });
}

// The third mode passed is the one in force at the time of the call: before for the warning, after
// for the report.
void tellLockChange(AcApDocument* doc, AcAp::DocLockMode before, AcAp::DocLockMode after,
                    const std::wstring& name, bool willChange) {
    notifyReactors([&](AcApDocManagerReactor* r) {
        if (willChange)
            r->documentLockModeWillChange(doc, before, after, before, name.c_str());
        else
            r->documentLockModeChanged(doc, before, after, after, name.c_str());
    });
}

void pushLock(AcApDocument* doc, DocumentData::Lock lock) {
    AcAp::DocLockMode before = doc->myLockMode();
    tellLockChange(doc, before, lock.mode, lock.globalName, true);
    // Name and mode are copied out because the lock is moved into the list before the second
    // notice needs them.
    std::wstring name = lock.globalName;
    AcAp::DocLockMode after = lock.mode;
    dataOf(doc).locks.push_back(std::move(lock));
    tellLockChange(doc, before, after, name, false);
}

// The list must not be empty; the callers check that. With modes A and B stacked, popping reports
// a change from B to A, and popping A as the last one reports a change to kNotLocked.
void popLock(AcApDocument* doc) {
    auto& locks = dataOf(doc).locks;
    // A copy, since the entry is gone by the time of the later notices.
    DocumentData::Lock lock = locks.back();
    AcAp::DocLockMode before = lock.mode;
    AcAp::DocLockMode after = locks.size() > 1 ? locks[locks.size() - 2].mode : AcAp::kNotLocked;
    tellLockChange(doc, before, after, lock.globalName, true);
    locks.pop_back();
    tellLockChange(doc, before, after, lock.globalName, false);
    // Matches the modelessOperationWillStart that lockDocument sent when it set this mark.
    if (lock.modeless)
        notifyEditorReactors([&](AcEditorReactor* r) { r->modelessOperationEnded(lock.globalName.c_str()); });
}

// Looks at every open document, not just the current one.
bool anyCommandRunning() {
    for (auto& d : state().documents)
        if (dataOf(d.get()).runningCommands > 0) return true;
    return false;
}

}  // namespace

// Compares addresses without dereferencing the argument, so it can be asked about a pointer whose
// document has already been deleted.
bool isOpen(const AcApDocument* doc) {
    if (doc == nullptr) return false;
    for (auto& d : state().documents)
        if (d.get() == doc) return true;
    return false;
}

// Counts up before use, so the first name is Drawing1.dwg. The count never goes back, so numbers
// of closed or cancelled documents are not handed out again.
std::wstring nextUntitledName() { return L"Drawing" + std::to_wstring(++state().untitledCount) + L".dwg"; }

// Takes over the database, which must not be null, and puts the document on the list. It is
// neither current nor active yet.
AcApDocument* beginCreate(std::unique_ptr<AcDbDatabase> db, std::wstring fileName, bool untitled) {
    std::unique_ptr<AcApDocument> owned = DocumentAccess::make();
    AcApDocument* doc = owned.get();
    DocumentData& data = dataOf(doc);
    data.database = std::move(db);
    data.fileName = std::move(fileName);
    data.untitled = untitled;
    // The watcher is attached before the document is listed and before the drawing is read, so
    // changes made by the reading reach it too.
    data.watcher = std::make_unique<DocumentWatcher>(data);
    data.database->addReactor(data.watcher.get());
    // Listed before the notice, so that isOpen already holds for a reactor that uses the document.
    state().documents.push_back(std::move(owned));
    notifyReactors([&](AcApDocManagerReactor* r) { r->documentCreateStarted(doc); });
    return doc;
}

// Completes a document from beginCreate. The linker's list is refreshed first, then creation is
// announced and the document activated, so that the load message goes out with the new drawing as
// the working one.
void finishCreate(AcApDocument* doc) {
    if (!isOpen(doc)) return;
    updateOpenDrawings();
    notifyReactors([&](AcApDocManagerReactor* r) { r->documentCreated(doc); });
    makeActive(doc);
    // Applications loaded before the drawing opened hear of it now.
    acrx::sendDrawingMessage(AcRx::kLoadDwgMsg);
}

// Undoes beginCreate and gives the database back to the caller, who decides when it dies. Returns
// null if the document is not open.
std::unique_ptr<AcDbDatabase> cancelCreate(AcApDocument* doc) {
    if (!isOpen(doc)) return nullptr;
    notifyReactors([&](AcApDocManagerReactor* r) { r->documentCreateCanceled(doc); });
    auto& docs = state().documents;
    auto it = std::find_if(docs.begin(), docs.end(), [doc](auto& d) { return d.get() == doc; });
    std::unique_ptr<AcApDocument> owned = std::move(*it);
    docs.erase(it);
    DocumentData& data = dataOf(doc);
    // The watcher goes before the database leaves, as it refers to data that is deleted with the
    // document on return.
    data.database->removeReactor(data.watcher.get());
    data.watcher.reset();
    return std::move(data.database);
}

// Closes a document and deletes its database. It is refused while the document has a running
// command. With tellReactors false the same state changes happen without these notices, and the
// next document takes over silently.
Acad::ErrorStatus closeDocument(AcApDocument* doc, bool tellReactors) {
    ManagerState& s = state();
    if (!isOpen(doc)) return Acad::eInvalidInput;
    DocumentData& data = dataOf(doc);
    if (data.runningCommands > 0) return Acad::eNotApplicable;
    AcDbDatabase* db = data.database.get();
    if (tellReactors) {
        notifyReactors([&](AcApDocManagerReactor* r) { r->documentToBeDestroyed(doc); });
        notifyEditorReactors([&](AcEditorReactor* r) { r->beginClose(db); });
        // Still the working database while it is told that it goes.
        acdbHostApplicationServices()->setWorkingDatabase(db);
        acrx::sendDrawingMessage(AcRx::kUnloadDwgMsg);
        notifyEditorReactors([&](AcEditorReactor* r) { r->databaseToBeDestroyed(db); });
    }
    // Copied because documentDestroyed is sent after the document and its data are gone.
    std::wstring fileName = data.fileName;
    auto it = std::find_if(s.documents.begin(), s.documents.end(), [doc](auto& d) { return d.get() == doc; });
    std::unique_ptr<AcApDocument> owned = std::move(*it);
    s.documents.erase(it);
    data.database->removeReactor(data.watcher.get());
    data.watcher.reset();
    // Noted before the pointer is cleared, because the choice of a successor below depends on it.
    bool wasActive = s.active == doc;
    if (s.active == doc) s.active = nullptr;
    if (s.current == doc) s.current = nullptr;
    // The host must not be left with a working database that is about to be deleted.
    if (acdbHostApplicationServices()->workingDatabase() == db)
        acdbHostApplicationServices()->setWorkingDatabase(s.current ? s.current->database() : nullptr);
    owned.reset();  // deletes the database
    updateOpenDrawings();
    // The newest document still open. With 1, 2 and 3 made in that order, closing an active 3
    // activates 2, and closing an active 1 activates 3.
    AcApDocument* next = s.documents.empty() ? nullptr : s.documents.back().get();
    if (tellReactors) {
        // Closing an inactive document leaves the active one alone; if the closed one was current,
        // the active one becomes current.
        if (wasActive && next != nullptr) makeActive(next);
        else if (s.current == nullptr) makeCurrent(s.active);
        notifyReactors([&](AcApDocManagerReactor* r) { r->documentDestroyed(fileName.c_str()); });
    } else {
        s.active = s.active ? s.active : next;
        setCurrentQuietly(s.current ? s.current : s.active);
    }
    return Acad::eOk;
}

// Puts the lock of a running command on the document. The automatic mark keeps unlockDocument from
// removing it and tells popCommandLock where to stop.
void pushCommandLock(AcApDocument* doc, const std::wstring& globalName) {
    if (!isOpen(doc)) return;
    DocumentData::Lock lock;
    lock.mode = AcAp::kAutoWrite;
    lock.automatic = true;
    lock.globalName = globalName;
    pushLock(doc, std::move(lock));
}

void popCommandLock(AcApDocument* doc, const std::wstring&) {
    if (!isOpen(doc)) return;
    auto& locks = dataOf(doc).locks;
    // Locks that the command's code left behind go with the command's own lock.
    while (!locks.empty() && !locks.back().automatic) popLock(doc);
    // The lock reached here is the command's own. From automatic, manual, automatic, manual the
    // call removes the last two, so an outer command keeps its locks.
    if (!locks.empty()) popLock(doc);
}

}  // namespace aced::detail

using aced::detail::dataOf;
using aced::detail::isOpen;
using aced::detail::state;

// Takes a snapshot of the open documents; those opened later are not visited.
AcApDocumentIterator::AcApDocumentIterator() {
    for (auto& d : state().documents) docs_.push_back(d.get());
}
AcApDocumentIterator::~AcApDocumentIterator() = default;

// Also moves the position past documents closed since the snapshot, which is why document() asks
// it before reading an entry.
bool AcApDocumentIterator::done() {
    while (pos_ < docs_.size() && !isOpen(docs_[pos_])) ++pos_;
    return pos_ >= docs_.size();
}

void AcApDocumentIterator::step() {
    if (!done()) ++pos_;
}

AcApDocument* AcApDocumentIterator::document() { return done() ? nullptr : docs_[pos_]; }

AcApDocManager::AcApDocManager() = default;
AcApDocManager::~AcApDocManager() = default;

AcApDocument* AcApDocManager::curDocument() const { return state().current; }
AcApDocument* AcApDocManager::mdiActiveDocument() const { return state().active; }

// Null if the database belongs to no open document, for example one that an application made for
// itself.
AcApDocument* AcApDocManager::document(const AcDbDatabase* pDb) const {
    if (pDb == nullptr) return nullptr;
    for (auto& d : state().documents)
        if (d->database() == pDb) return d.get();
    return nullptr;
}

int AcApDocManager::documentCount() const { return static_cast<int>(state().documents.size()); }

// The caller owns the iterator and has to delete it.
AcApDocumentIterator* AcApDocManager::newAcApDocumentIterator() { return new AcApDocumentIterator(); }

Acad::ErrorStatus AcApDocManager::lockDocument(AcApDocument* pDoc, AcAp::DocLockMode lockMode,
                                               const ACHAR* pGlobalCmdName, const ACHAR*, bool) {
    if (pDoc == nullptr || lockMode == AcAp::kNone || lockMode == AcAp::kNotLocked)
        return Acad::eInvalidInput;
    if (!isOpen(pDoc)) return Acad::eNotApplicable;
    aced::detail::DocumentData::Lock lock;
    lock.mode = lockMode;
    lock.globalName = pGlobalCmdName ? pGlobalCmdName : L"";
    // A first lock taken while no command runs in any document marks a modeless operation. Further
    // locks on top are not marked, so the start and end notices are sent once for the whole nest.
    lock.modeless = dataOf(pDoc).locks.empty() && !aced::detail::anyCommandRunning();
    if (lock.modeless) {
        // Refers into lock, so the notice has to come before lock is moved away below.
        const std::wstring& name = lock.globalName;
        aced::detail::notifyEditorReactors([&](AcEditorReactor* r) { r->modelessOperationWillStart(name.c_str()); });
    }
    aced::detail::pushLock(pDoc, std::move(lock));
    return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::unlockDocument(AcApDocument* pDoc) {
    if (pDoc == nullptr) return Acad::eInvalidInput;
    if (!isOpen(pDoc)) return Acad::eNotApplicable;
    auto& locks = dataOf(pDoc).locks;
    // A command's lock can be removed only by popCommandLock. A lock set on top of it through
    // lockDocument can be released here.
    if (locks.empty() || locks.back().automatic) return Acad::eNotApplicable;
    aced::detail::popLock(pDoc);
    return Acad::eOk;
}

// Makes the document current, and active as well if asked. If activation is refused, no lock is
// taken. kNone and kNotLocked mean that no lock is wanted; lockDocument would reject them as
// invalid.
Acad::ErrorStatus AcApDocManager::setCurDocument(AcApDocument* pDoc, AcAp::DocLockMode lockMode,
                                                 bool activate) {
    if (!isOpen(pDoc)) return Acad::eInvalidInput;
    if (activate) {
        Acad::ErrorStatus es = activateDocument(pDoc);
        if (es != Acad::eOk) return es;
    } else {
        aced::detail::makeCurrent(pDoc);
    }
    if (lockMode != AcAp::kNone && lockMode != AcAp::kNotLocked) return lockDocument(pDoc, lockMode);
    return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::activateDocument(AcApDocument* pAcTargetDocument, bool) {
    if (!isOpen(pAcTargetDocument)) return Acad::eInvalidInput;
    // Activating the document that is already active is allowed even while activation is disabled,
    // as it only makes it current again.
    if (state().active != pAcTargetDocument && !state().activationEnabled) return Acad::eNotApplicable;
    aced::detail::makeActive(pAcTargetDocument);
    return Acad::eOk;
}

bool AcApDocManager::isDocumentActivationEnabled() const { return state().activationEnabled; }

Acad::ErrorStatus AcApDocManager::disableDocumentActivation() {
    // Repeating the call changes nothing and sends no notice, so reactors hear of real changes
    // only. Calls are not counted: one enable ends several disables.
    if (!state().activationEnabled) return Acad::eOk;
    state().activationEnabled = false;
    aced::detail::notifyReactors([](AcApDocManagerReactor* r) { r->documentActivationModified(false); });
    return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::enableDocumentActivation() {
    if (state().activationEnabled) return Acad::eOk;
    state().activationEnabled = true;
    aced::detail::notifyReactors([](AcApDocManagerReactor* r) { r->documentActivationModified(true); });
    return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::closeDocument(AcApDocument* pAcTargetDocument) {
    return aced::detail::closeDocument(pAcTargetDocument, true);
}

Acad::ErrorStatus AcApDocManager::appContextCloseDocument(AcApDocument* pDoc) {
    return aced::detail::closeDocument(pDoc, true);
}

namespace {
// How deep the procedures run by executeInApplicationContext are nested.
int gApplicationContextDepth = 0;
}  // namespace

// Calls the procedure at once, on the caller's stack. A depth is kept instead of a flag, so that
// when a nested call returns the outer procedure still counts as running in the application
// context.
void AcApDocManager::executeInApplicationContext(void (*procAddr)(void*), void* pData) const {
    if (procAddr == nullptr) return;
    ++gApplicationContextDepth;
    procAddr(pData);
    --gApplicationContextDepth;
}

// True inside such a procedure, and also whenever no open document has a command running.
bool AcApDocManager::isApplicationContext() const {
    return gApplicationContextDepth > 0 || !aced::detail::anyCommandRunning();
}

// Null and repeated additions are ignored, so a reactor is called once for each event and a single
// removal is enough.
void AcApDocManager::addReactor(AcApDocManagerReactor* pReactor) {
    auto& reactors = state().reactors;
    if (pReactor == nullptr || std::find(reactors.begin(), reactors.end(), pReactor) != reactors.end()) return;
    reactors.push_back(pReactor);
}

// Takes effect even within a running round, as notifyReactors looks each reactor up again before
// calling it. The list does not own reactors, so one must be removed before it is deleted.
void AcApDocManager::removeReactor(AcApDocManagerReactor* pReactor) {
    auto& reactors = state().reactors;
    reactors.erase(std::remove(reactors.begin(), reactors.end(), pReactor), reactors.end());
}

// Made on the first call and never deleted, so it can still be used while the process ends.
AcApDocManager* acDocManagerPtr() {
    static auto* manager = new AcApDocManager;
    return manager;
}

namespace {

// Its one instance below registers the runtime classes during static initialisation, without a
// call from elsewhere.
struct DocumentClasses {
    DocumentClasses() {
        AcApDocument::rxInit();
        AcApDocumentIterator::rxInit();
        AcApDocManager::rxInit();
        AcApDocManagerReactor::rxInit();
    }
};

const DocumentClasses documentClasses;

}  // namespace
