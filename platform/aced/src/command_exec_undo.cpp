// The host's UNDO and U commands on the working drawing's undo groups (AcDbDatabase.h): a number
// takes back that many groups (every command runs in a group of its own), BEgin and End make one
// group of everything between them, Mark and Back take back everything since the last mark.
// Auto and Control take their answer and change nothing.
#include "AcApDocManager.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "aced/output.h"
#include "acedinput.h"
#include "command_exec.h"
#include "command_exec_host.h"
#include "doc_state.h"

namespace aced::detail {

namespace {

constexpr const wchar_t* kKeywords = L"Auto Control BEgin End Mark Back _ Auto Control BEgin End Mark Back";

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

// Mark and Back given by a command that runs others through acedCommand (UNDO Mark, changes,
// UNDO Back) sit inside the undo groups of the running commands: the changes made so far are
// closed into a group of their own and the running commands' groups are opened again, so that
// the mark falls between groups and Back can take back what came after it.
void closeRunningGroups(AcDbDatabase& db) {
    const std::size_t open = openUndoGroups(acDocManager->document(&db));
    for (std::size_t i = 0; i < open; ++i) db.endUndoGroup();
    for (std::size_t i = 0; i < open; ++i) db.startUndoGroup();
}

// Takes back up to n groups; tells when there was less to take back.
void undoGroups(AcDbDatabase& db, int n) {
    const int available = db.numberOfUndoGroups();
    if (available <= 0) {
        output::write(L"\nNothing to undo.");
        return;
    }
    db.undo(n < available ? n : available);
    if (n >= available) output::write(L"\nEverything has been undone.");
}

class UndoCommand : public HostCommand {
public:
    explicit UndoCommand(bool justOne) : justOne_(justOne) {}

    Step start() override {
        if (drawing() == nullptr) return fail(L"there is no drawing");
        if (justOne_) {
            undoGroups(*drawing(), 1);
            return Step::Done;
        }
        return ask(HostRequest::Kind::Integer,
                   L"\nEnter the number of operations to undo or [Auto/Control/BEgin/End/Mark/Back] <1>: ",
                   kKeywords, RSG_NOZERO | RSG_NONEG);
    }

    Step reply(const HostReply& r) override {
        AcDbDatabase& db = *drawing();
        if (answeringMode_) return Step::Done;
        if (r.kind == HostReply::Kind::Empty) {
            undoGroups(db, 1);
            return Step::Done;
        }
        if (r.kind == HostReply::Kind::Value) {
            undoGroups(db, r.integer);
            return Step::Done;
        }
        const std::wstring& k = r.text;
        if (k == L"BEgin") {
            db.startUndoGroup();
        } else if (k == L"End") {
            db.endUndoGroup();
        } else if (k == L"Mark") {
            closeRunningGroups(db);
            if (AcApDocument* doc = acDocManager->document(&db)) dataOf(doc).undoMarks.push_back(db.numberOfUndoGroups());
        } else if (k == L"Back") {
            back(db);
        } else if (k == L"Auto") {
            answeringMode_ = true;
            return ask(HostRequest::Kind::Keyword, L"\nEnter UNDO Auto mode [ON/OFF] <On>: ", L"ON OFF _ ON OFF");
        } else if (k == L"Control") {
            answeringMode_ = true;
            return ask(HostRequest::Kind::Keyword, L"\nEnter an UNDO control option [All/None/One/Combine/Layer] <All>: ",
                       L"All None One Combine Layer _ All None One Combine Layer");
        }
        return Step::Done;
    }

private:
    static void back(AcDbDatabase& db) {
        closeRunningGroups(db);
        AcApDocument* doc = acDocManager->document(&db);
        std::vector<int>* marks = doc ? &dataOf(doc).undoMarks : nullptr;
        if (marks == nullptr || marks->empty()) {
            undoGroups(db, db.numberOfUndoGroups());
            return;
        }
        const int n = db.numberOfUndoGroups() - marks->back();
        marks->pop_back();
        if (n > 0) db.undo(n);
        output::write(L"\nMark encountered");
    }

    bool justOne_;
    bool answeringMode_ = false;
};

}  // namespace

std::unique_ptr<HostCommand> makeUndoCommand(bool justOne) { return std::make_unique<UndoCommand>(justOne); }

}  // namespace aced::detail
