// Document locks (exact nesting), the automatic lock of a running command, work from modeless
// windows, and document activation.
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "aced/command_exec.h"
#include "editor_test_support.h"
#include "win/text.h"

namespace {

// Checks how document locks nest, what a running command's own lock adds, and when activation of
// another document is allowed. Commands that run inside a test can't return values, so they leave
// what they saw in these globals for the test to compare. The remaining checks read the lock count
// and mode directly, and the log of notifications for their order. Locks taken inside a command
// and outside one are tested apart, because only the latter count as modeless operations.
int locksSeenInCommand = -1;
AcAp::DocLockMode modeSeenInCommand = AcAp::kNone;
Acad::ErrorStatus secondUnlock = Acad::eOk;

// The command already holds one lock, so the explicit one makes the count 2. The first unlock
// gives the explicit lock back; the second finds just the command's own lock and is refused with
// eNotApplicable.
void locksInside() {
    AcApDocument* d = curDoc();
    acDocManager->lockDocument(d, AcAp::kWrite, nullptr, nullptr, true);
    locksSeenInCommand = aced::documents::lockCount(d);
    modeSeenInCommand = d->myLockMode();
    acDocManager->unlockDocument(d);
    secondUnlock = acDocManager->unlockDocument(d);  // the command's own lock stays
}

// Takes a lock and never gives it back, to show that the end of the command clears it.
void leavesALock() { acDocManager->lockDocument(curDoc()); }

using DocumentLocks = EditorTest;

TEST_F(DocumentLocks, LocksNestAndAreCountedExactly) {
    EXPECT_EQ(doc()->myLockMode(), AcAp::kNotLocked);
    ASSERT_EQ(acDocManager->lockDocument(doc(), AcAp::kWrite), Acad::eOk);
    ASSERT_EQ(acDocManager->lockDocument(doc(), AcAp::kRead, L"ARCH_LIST"), Acad::eOk);
    EXPECT_EQ(aced::documents::lockCount(doc()), 2);
    // The reported mode is that of the newest lock, here kRead, and falls back to kWrite when that
    // lock is released.
    EXPECT_EQ(doc()->myLockMode(), AcAp::kRead);
    EXPECT_EQ(acDocManager->unlockDocument(doc()), Acad::eOk);
    EXPECT_EQ(doc()->myLockMode(), AcAp::kWrite);
    EXPECT_EQ(acDocManager->unlockDocument(doc()), Acad::eOk);
    EXPECT_EQ(aced::documents::lockCount(doc()), 0);
    EXPECT_EQ(doc()->myLockMode(), AcAp::kNotLocked);
    EXPECT_EQ(acDocManager->unlockDocument(doc()), Acad::eNotApplicable);
    // The numbers are lock modes: 2 not locked, 4 write, 16 read. Each change carries the name
    // given with the lock being taken or released, so ARCH_LIST appears on the way in and on the
    // way out.
    EXPECT_EQ(log_.only({"documentLockModeChanged"}),
              (std::vector<std::string>{"documentLockModeChanged 2>4 ", "documentLockModeChanged 4>16 ARCH_LIST",
                                        "documentLockModeChanged 16>4 ARCH_LIST", "documentLockModeChanged 4>2 "}));
}

TEST_F(DocumentLocks, BadLockRequestsAreRefused) {
    EXPECT_EQ(acDocManager->lockDocument(nullptr), Acad::eInvalidInput);
    // kNone and kNotLocked describe states and can't be requested as locks.
    EXPECT_EQ(acDocManager->lockDocument(doc(), AcAp::kNone), Acad::eInvalidInput);
    EXPECT_EQ(acDocManager->lockDocument(doc(), AcAp::kNotLocked), Acad::eInvalidInput);
    EXPECT_EQ(acDocManager->unlockDocument(nullptr), Acad::eInvalidInput);
    EXPECT_EQ(aced::documents::lockCount(doc()), 0);
}

TEST_F(DocumentLocks, RunningCommandHoldsItsOwnLock) {
    addCommand(L"LOCKSINSIDE", locksInside);
    addCommand(L"LEAVESALOCK", leavesALock);
    aced::runTypedCommand(L"LOCKSINSIDE");
    EXPECT_EQ(locksSeenInCommand, 2);
    EXPECT_EQ(modeSeenInCommand, AcAp::kWrite);
    EXPECT_EQ(secondUnlock, Acad::eNotApplicable);
    EXPECT_EQ(aced::documents::lockCount(doc()), 0);
    EXPECT_TRUE(doc()->isQuiescent());
    // A lock the command forgot goes with the command.
    aced::runTypedCommand(L"LEAVESALOCK");
    EXPECT_EQ(aced::documents::lockCount(doc()), 0);
}

TEST_F(DocumentLocks, LockFromAModelessWindowIsAModelessOperation) {
    // The outermost lock opens the modeless operation and its release closes it; both notices
    // carry the name given here.
    acDocManager->lockDocument(doc(), AcAp::kWrite, L"ARCH_DLG");
    acDocManager->lockDocument(doc(), AcAp::kWrite);  // nested: no second operation
    acDocManager->unlockDocument(doc());
    acDocManager->unlockDocument(doc());
    EXPECT_EQ(log_.only({"modeless"}),
              (std::vector<std::string>{"modelessOperationWillStart ARCH_DLG", "modelessOperationEnded ARCH_DLG"}));
    // Cleared so that the next check sees just the command, whose locks must not be announced as
    // modeless work.
    log_.lines.clear();
    addCommand(L"LOCKSINSIDE", locksInside);
    aced::runTypedCommand(L"LOCKSINSIDE");
    EXPECT_TRUE(log_.only({"modeless"}).empty());
}

TEST_F(DocumentLocks, DocumentOfADatabase) {
    EXPECT_EQ(acDocManager->document(db()), doc());
    // This database is made without a document, so the lookup gives null. Passing that null
    // straight on to lockDocument, as the last line does, is refused and takes no lock.
    AcDbDatabase side(false, true);
    EXPECT_EQ(acDocManager->document(&side), nullptr);
    EXPECT_EQ(acDocManager->document(nullptr), nullptr);
    EXPECT_EQ(acDocManager->lockDocument(acDocManager->document(&side)), Acad::eInvalidInput);
}

TEST_F(DocumentLocks, ActivationCanBeSwitchedOff) {
    AcApDocument* second = nullptr;
    ASSERT_EQ(aced::documents::newDrawing(second), Acad::eOk);
    EXPECT_EQ(curDoc(), second);
    log_.lines.clear();
    ASSERT_TRUE(acDocManager->isDocumentActivationEnabled());
    EXPECT_EQ(acDocManager->disableDocumentActivation(), Acad::eOk);
    // Succeeds again but changes nothing, so the log below holds a single "off".
    EXPECT_EQ(acDocManager->disableDocumentActivation(), Acad::eOk);  // no second notice
    EXPECT_FALSE(acDocManager->isDocumentActivationEnabled());
    // While activation is off, switching to another document is refused, but naming the one that
    // is already active still succeeds.
    EXPECT_EQ(acDocManager->activateDocument(doc()), Acad::eNotApplicable);
    EXPECT_EQ(acDocManager->mdiActiveDocument(), second);
    EXPECT_EQ(acDocManager->activateDocument(second), Acad::eOk);  // active already
    EXPECT_EQ(acDocManager->enableDocumentActivation(), Acad::eOk);
    EXPECT_EQ(acDocManager->activateDocument(doc()), Acad::eOk);
    EXPECT_EQ(curDoc(), doc());
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), db());
    // One activation is logged: the refused call and the call for the active document leave no
    // entry.
    EXPECT_EQ(log_.only({"documentActivationModified", "documentActivated"}),
              (std::vector<std::string>{"documentActivationModified off", "documentActivationModified on",
                                        "documentActivated " + std::string(win::toUtf8(doc()->docTitle()))}));
}

}  // namespace
