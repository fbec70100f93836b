// Editor reactors around commands: the order for a command that ends, is cancelled or fails,
// reactors that go away while they are told, and reactors that throw.
#include <stdexcept>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbIdMapping.h"
#include "AcDbLine.h"
#include "aced/command_exec.h"
#include "acedinput.h"
#include "editor_test_support.h"

namespace {

using Status = aced::CommandResult::Status;

// Leaves everything to the host: whatever is logged or returned as status for OK comes from the
// command machinery, not from the function.
void returns() {}

// Drops the return code of acedGetPoint and returns normally even after Esc, so the Cancelled
// status in the table has to come from the host's own record of the prompt.
void takesAPoint() {
    ads_point p;
    acedGetPoint(nullptr, L"\nPoint: ", p);
}

void throws() { throw std::runtime_error("wall not found"); }

// Reports an error and then returns normally. With strict mode on, that report alone has to turn
// the command into a failed one.
void failsTheRun() { win::ui::reportError(L"no dialog is open"); }

class EditorReactors : public EditorTest {
protected:
    // The base goes first, as it resets the editor and makes the document. No TearDown is needed
    // here: the commands join the test group, which EditorTest::TearDown removes.
    void SetUp() override {
        EditorTest::SetUp();
        addCommand(L"OK", returns);
        addCommand(L"TAKEPOINT", takesAPoint);
        addCommand(L"THROWS", throws);
        addCommand(L"FAILSRUN", failsTheRun);
    }
};

TEST_F(EditorReactors, CommandNotificationsInTheHostsOrder) {
    struct Case {
        const char* desc;
        const wchar_t* typed;
        const wchar_t* input;
        Status status;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"returns", L"OK", L"", Status::Ended, {"commandWillStart OK", "commandEnded OK"}},
        {"global name in lower case", L"_ok", L"", Status::Ended, {"commandWillStart OK", "commandEnded OK"}},
        {"answered prompt", L"TAKEPOINT", L"1,2", Status::Ended, {"commandWillStart TAKEPOINT", "commandEnded TAKEPOINT"}},
        {"Esc at a prompt", L"TAKEPOINT", L"<Esc>", Status::Cancelled,
         {"commandWillStart TAKEPOINT", "commandCancelled TAKEPOINT"}},
        {"input ends at a prompt", L"TAKEPOINT", L"", Status::Cancelled,
         {"commandWillStart TAKEPOINT", "commandCancelled TAKEPOINT"}},
        {"throws", L"THROWS", L"", Status::Failed, {"commandWillStart THROWS", "commandFailed THROWS"}},
        {"host command", L"-layer", L"<Enter>", Status::Ended, {"commandWillStart -LAYER", "commandEnded -LAYER"}},
        {"host command cancelled", L"._LAYER", L"<Esc>", Status::Cancelled,
         {"commandWillStart LAYER", "commandCancelled LAYER"}},
        {"unknown", L"NOSUCH", L"", Status::Unknown, {"unknownCommand NOSUCH"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // The rows share one fixture, so log and queue are emptied for each. Otherwise a token
        // left unread by one row could answer the prompt of the next.
        log_.lines.clear();
        win::ui::inputQueue().clear();
        script(c.input);
        aced::CommandResult result = aced::runTypedCommand(c.typed);
        EXPECT_EQ(result.status, c.status);
        // Keeps the lock mode lines out of the comparison. "unknownCommand" needs its own prefix,
        // because only() matches at the start of a line and "command" does not match there.
        EXPECT_EQ(log_.only({"command", "unknownCommand"}), c.events);
    }
}

// Strict mode is switched on here because EditorTest::SetUp turns it off for each test, and
// TearDown clears the recorded failure again.
TEST_F(EditorReactors, StrictRunFailureFailsTheCommand) {
    win::ui::setStrict(true);
    aced::CommandResult result = aced::runTypedCommand(L"FAILSRUN");
    EXPECT_EQ(result.status, Status::Failed);
    EXPECT_NE(result.message.find(L"no dialog is open"), std::wstring::npos);
    EXPECT_EQ(log_.only({"command"}), (std::vector<std::string>{"commandWillStart FAILSRUN", "commandFailed FAILSRUN"}));
    // A run that failed before a command does not fail every later command.
    EXPECT_EQ(aced::runTypedCommand(L"OK").status, Status::Ended);
}

// Compares the whole log, unfiltered. This works because SetUp adds the reactors after the new
// drawing is made, so no creation events come first. The lock changes 2>1 before commandWillStart
// and goes back 1>2 only after commandEnded.
TEST_F(EditorReactors, CommandHoldsTheDocumentLockWhileItRuns) {
    aced::runTypedCommand(L"OK");
    EXPECT_EQ(log_.lines, (std::vector<std::string>{"documentLockModeWillChange 2>1 OK", "documentLockModeChanged 2>1 OK",
                                                    "commandWillStart OK", "commandEnded OK",
                                                    "documentLockModeWillChange 1>2 OK", "documentLockModeChanged 1>2 OK"}));
}

// Goes away while it is told, as a reactor that waits for one command does.
class OneShotReactor : public AcEditorReactor {
public:
    // The count lives in the test, so it can still be read once the reactor has deleted itself.
    explicit OneShotReactor(int& told) : told_(told) {}
    void commandEnded(const ACHAR*) override {
        ++told_;
        // Taken off the editor before the delete, so that the editor keeps no pointer to freed
        // memory.
        acedEditor->removeReactor(this);
        // Has to stay the last statement: no member may be touched after it, and the object must
        // come from new.
        delete this;
    }

private:
    int& told_;
};

class ThrowingReactor : public AcEditorReactor {
public:
    void commandWillStart(const ACHAR*) override { throw std::runtime_error("reactor broke"); }
};

TEST_F(EditorReactors, ReactorMayRemoveAndDeleteItselfWhileTold) {
    // Taken off and added again below, so that it stands behind the one-shot reactor. If removal
    // during the notification made the host skip the next reactor, the first "commandEnded OK"
    // would be lacking.
    acedEditor->removeReactor(&editorReactor_);
    int told = 0;
    // Not deleted by the test: the reactor frees itself in its first commandEnded.
    acedEditor->addReactor(new OneShotReactor(told));
    acedEditor->addReactor(&editorReactor_);  // after the one that goes away
    aced::runTypedCommand(L"OK");
    aced::runTypedCommand(L"OK");
    // Two commands ran but the count is 1, so the second did not reach the deleted reactor.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(log_.only({"commandEnded"}), (std::vector<std::string>{"commandEnded OK", "commandEnded OK"}));
}

TEST_F(EditorReactors, ThrowingReactorIsReportedAndTheCommandRuns) {
    ThrowingReactor throwing;
    acedEditor->addReactor(&throwing);
    // A repeated add must not register it twice, since the single removeReactor below has to be
    // enough before this local object goes out of scope.
    acedEditor->addReactor(&throwing);  // once only
    EXPECT_EQ(aced::runTypedCommand(L"OK").status, Status::Ended);
    acedEditor->removeReactor(&throwing);
    EXPECT_NE(aced::output::captured().find(L"reactor broke"), std::wstring::npos);
    EXPECT_EQ(log_.only({"command"}), (std::vector<std::string>{"commandWillStart OK", "commandEnded OK"}));
}

TEST_F(EditorReactors, CloneOperationsOfTheDatabaseAreTold) {
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId lineId;
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    ASSERT_EQ(ms->appendAcDbEntity(lineId, line), Acad::eOk);
    // Line and model space are closed before the clone, which has to open both itself: the line as
    // source, model space as owner of the copy.
    line->close();
    ms->close();
    AcDbObjectIdArray ids;
    ids.append(lineId);
    AcDbObjectId owner = db()->modelSpaceId();
    AcDbIdMapping mapping;
    log_.lines.clear();
    ASSERT_EQ(db()->deepCloneObjects(ids, owner, mapping), Acad::eOk);
    // Two of the prefixes give the three lines: "beginDeepClone" also matches
    // "beginDeepCloneXlation". "abortDeepClone" is asked for so that an abort would show up as an
    // extra line.
    EXPECT_EQ(log_.only({"beginDeepClone", "endDeepClone", "abortDeepClone"}),
              (std::vector<std::string>{"beginDeepClone", "beginDeepCloneXlation", "endDeepClone"}));
}

}  // namespace
