// Running commands: lookup by the typed name, the frames of running commands and what they tell.
#include "aced/command_exec.h"

#include <exception>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbDatabase.h"
#include "aced/output.h"
#include "command_exec.h"
#include "command_exec_edit.h"
#include "command_exec_host.h"
#include "command_exec_input.h"
#include "doc_state.h"
#include "editor_notify.h"
#include "win/failure_text.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace aced::detail {

namespace {

// What a command needs remembered from its start, so that endCommand can compare the counters then
// with those at its end.
struct Frame {
    std::wstring name;
    bool undoGroup = false;
    AcApDocument* doc = nullptr;  // the document it runs in; null when none is open
    int cancelsAtStart = 0;
    int nestedCancels = 0;        // cancels inside commands it started
    // Keeps a failure that was already there before the command began from being counted against
    // it.
    bool runFailedAtStart = false;
};

// Index 0 is the outermost command and the back is the innermost. Starting a nested command can
// reallocate the vector, so no reference to a frame may be held across a command or a reactor
// call.
std::vector<Frame>& frames() {
    static std::vector<Frame> f;
    return f;
}

// A count and not a flag, so the end of an inner wait does not hide an outer one that is still
// open.
int& inputWaits() {
    static int n = 0;
    return n;
}

std::wstring upper(std::wstring_view s) {
    std::wstring u(s);
    for (auto& c : u) c = win::upperChar(c);
    return u;
}

std::pair<CommandResult::Status, std::wstring> failedWith(const std::exception& e) {
    return {CommandResult::Status::Failed, win::failureText(e)};
}

CommandResult::Status statusOf(HostCommand::Step step) {
    switch (step) {
    case HostCommand::Step::Cancelled: return CommandResult::Status::Cancelled;
    case HostCommand::Step::Failed: return CommandResult::Status::Failed;
    default: return CommandResult::Status::Ended;
    }
}

}  // namespace

// Strips the prefixes, then asks in a fixed order: registered commands, host commands, "C:"
// functions and last the host lookup with system variables. "_.line" sets both flags and looks up
// "line" by its global name, host commands first.
std::optional<ResolvedCommand> resolveCommand(std::wstring_view typed, std::wstring& upperTyped) {
    bool global = false;
    bool builtIn = false;
    std::wstring_view name = typed;
    // The prefixes may come in any order and number. The apostrophe is dropped without changing
    // the lookup.
    while (!name.empty() && (name.front() == L'_' || name.front() == L'.' || name.front() == L'\'')) {
        if (name.front() == L'_') global = true;
        if (name.front() == L'.') builtIn = true;
        name.remove_prefix(1);
    }
    upperTyped = upper(name);
    // upperTyped is already set at this point, so the caller can report the name even when nothing
    // but prefixes was typed.
    if (name.empty()) return std::nullopt;

    auto registered = [&]() -> std::optional<ResolvedCommand> {
        AcEdCommandStack* stack = acedRegCmds;
        if (stack == nullptr) return std::nullopt;
        // The lookups take a terminated string, which a view does not guarantee, hence the copy.
        const std::wstring key(name);
        AcEdCommand* command = global ? stack->lookupGlobalCmd(key.c_str()) : stack->lookupLocalCmd(key.c_str());
        // A local name wins over a global one. With the underscore the local lookup is skipped
        // altogether.
        if (command == nullptr && !global) command = stack->lookupGlobalCmd(key.c_str());
        if (command == nullptr) return std::nullopt;
        ResolvedCommand r;
        r.kind = ResolvedCommand::Kind::Registered;
        r.globalName = upper(command->globalName());
        r.function = command->functionAddr();
        return r;
    };
    auto host = [&](bool systemVariables) -> std::optional<ResolvedCommand> {
        auto info = findHostCommand(name, systemVariables);
        if (!info) return std::nullopt;
        ResolvedCommand r;
        r.kind = ResolvedCommand::Kind::Host;
        r.globalName = info->globalName;
        r.host = *info;
        return r;
    };
    // The dot only puts host commands ahead of registered ones. When no host command has the name,
    // the usual order still follows.
    if (builtIn) {
        if (auto r = host(false)) return r;
    }
    if (auto r = registered()) return r;
    if (auto r = host(false)) return r;
    if (functionDefined(L"C:" + std::wstring(name))) {
        ResolvedCommand r;
        r.kind = ResolvedCommand::Kind::Function;
        r.globalName = upperTyped;
        r.functionName = L"C:" + upperTyped;
        return r;
    }
    // System variables come last, so a command or function of the same name hides the variable.
    return host(true);
}

CommandResult reportUnknown(const std::wstring& upperTyped) {
    // No frame was opened for an unknown name, so there is nothing to end and the reactors get
    // only this one notice.
    notifyEditorReactors([&](AcEditorReactor* r) { r->unknownCommand(upperTyped.c_str(), nullptr); });
    CommandResult result;
    result.status = CommandResult::Status::Unknown;
    result.name = upperTyped;
    result.message = L"Unknown command \"" + upperTyped + L"\".  Press F1 for help.";
    output::write(L"\n" + result.message);
    return result;
}

// The frame is pushed before anything else, so reactors told of the start already see the command
// in the stack. The undo group opens after they were told, which keeps their changes outside this
// group.
std::size_t beginCommand(const std::wstring& globalName, bool undoGroup) {
    Frame frame;
    frame.name = globalName;
    frame.doc = acDocManager->curDocument();
    // Without a document there is no database to group changes in. Clearing the flag also keeps
    // endCommand from ending a group that was never started.
    frame.undoGroup = undoGroup && frame.doc != nullptr;
    frame.cancelsAtStart = cancelCount();
    frame.runFailedAtStart = win::ui::runFailed();
    frames().push_back(frame);
    const std::size_t index = frames().size() - 1;
    if (frame.doc != nullptr) {
        ++dataOf(frame.doc).runningCommands;
        pushCommandLock(frame.doc, globalName);
    }
    notifyEditorReactors([&](AcEditorReactor* r) { r->commandWillStart(globalName.c_str()); });
    if (frame.undoGroup) frame.doc->database()->startUndoGroup();
    return index;
}

// Undoes beginCommand and settles the final status, which can differ from the one passed in.
// Frames above this one are closed first, because their cancels have to be in nestedCancels before
// this frame is judged.
CommandResult endCommand(std::size_t index, CommandResult::Status status, std::wstring message) {
    cancelWaitingCommandsAbove(index);
    while (frames().size() > index + 1) endCommand(frames().size() - 1, CommandResult::Status::Cancelled);
    // A copy, because the reactors below may start commands and the frame is popped before its
    // name is used for the result.
    const Frame frame = frames()[index];
    // Only cancels of the command's own count. With 3 at the start, 5 now and 1 from nested
    // commands, 5 - 3 - 1 = 1 turns Ended into Cancelled.
    if (status == CommandResult::Status::Ended && cancelCount() - frame.cancelsAtStart - frame.nestedCancels > 0)
        status = CommandResult::Status::Cancelled;
    // A failed run overrides Cancelled as well as Ended, but a body that failed by itself keeps
    // its own message.
    if (status != CommandResult::Status::Failed && !frame.runFailedAtStart && win::ui::runFailed()) {
        status = CommandResult::Status::Failed;
        message = L"the run failed: " + win::ui::runFailure();
    }
    const ACHAR* name = frame.name.c_str();
    notifyEditorReactors([&](AcEditorReactor* r) {
        switch (status) {
        case CommandResult::Status::Cancelled: r->commandCancelled(name); break;
        case CommandResult::Status::Failed: r->commandFailed(name); break;
        default: r->commandEnded(name); break;
        }
    });
    // Asked only after the reactors ran, since the command or a reactor may have closed the
    // document. The database, the lock and the counter are touched only while it is open.
    const bool docOpen = isOpen(frame.doc);
    // Done once, for the outermost command, and before its undo group is closed.
    if (index == 0 && docOpen) growExtents(frame.doc);
    if (frame.undoGroup && docOpen) frame.doc->database()->endUndoGroup();
    if (docOpen) {
        popCommandLock(frame.doc, frame.name);
        --dataOf(frame.doc).runningCommands;
    }
    // Read again because the reactors may have raised the count. The full difference, nested
    // cancels included, goes to the frame below, so that one does not take them for its own.
    const int cancels = cancelCount() - frame.cancelsAtStart;
    frames().pop_back();
    if (!frames().empty()) {
        frames().back().nestedCancels += cancels;
    } else {
        // Both wait until the stack is empty, so neither a document is closed nor sent input
        // released under a running command. Documents go first.
        closeDocumentsAfterCommands();
        releaseSentInput();
    }
    CommandResult result;
    result.status = status;
    result.name = frame.name;
    result.message = std::move(message);
    return result;
}

std::size_t commandDepth() { return frames().size(); }

std::size_t openUndoGroups(const AcApDocument* doc) {
    std::size_t n = 0;
    for (const Frame& f : frames()) n += f.undoGroup && f.doc == doc ? 1 : 0;
    return n;
}

// Turns exceptions into a status, so that runResolved still reaches endCommand and the frame, lock
// and undo group are not left open.
std::pair<CommandResult::Status, std::wstring> callRegistered(AcRxFunctionPtr function) {
    try {
        function();
        return {CommandResult::Status::Ended, {}};
    } catch (const std::exception& e) {
        return failedWith(e);
    } catch (...) {
        return {CommandResult::Status::Failed, L"unknown exception"};
    }
}

CommandResult runResolved(const ResolvedCommand& command) {
    switch (command.kind) {
    case ResolvedCommand::Kind::Registered:
    case ResolvedCommand::Kind::Function: {
        // Registered commands and functions always ask for an undo group, while a host command
        // says in its info whether it wants one.
        const std::size_t frame = beginCommand(command.globalName, true);
        auto [status, message] = command.kind == ResolvedCommand::Kind::Registered
                                     ? callRegistered(command.function)
                                     : callFunctionCommand(command.functionName);
        if (status == CommandResult::Status::Failed)
            output::write(L"\n; error: " + command.globalName + L": " + message);
        return endCommand(frame, status, message);
    }
    case ResolvedCommand::Kind::Host: {
        const std::size_t frame = beginCommand(command.globalName, command.host.undoGroup);
        // Starts as Failed, so an exception while the command is made, started or driven is
        // reported as a failure without further handling.
        HostCommand::Step step = HostCommand::Step::Failed;
        std::wstring message;
        try {
            std::unique_ptr<HostCommand> host = makeHostCommand(command.host);
            step = driveFromInput(*host, host->start());
            // Read inside the block because the command object is destroyed at its end, before
            // endCommand runs.
            message = host->failure();
        } catch (const std::exception& e) {
            message = win::failureText(e);
        }
        if (step == HostCommand::Step::Failed)
            output::write(L"\n; error: " + command.globalName + L": " + message);
        return endCommand(frame, statusOf(step), message);
    }
    }
    return {};
}

}  // namespace aced::detail

namespace aced {

CommandResult runTypedCommand(std::wstring_view typed) {
    std::wstring upperTyped;
    auto command = detail::resolveCommand(typed, upperTyped);
    if (!command) return detail::reportUnknown(upperTyped);
    return detail::runResolved(*command);
}

// The names come outermost first, in the order the commands were started.
std::vector<std::wstring> activeCommands() {
    std::vector<std::wstring> names;
    for (const auto& f : detail::frames()) names.push_back(f.name);
    return names;
}

// Raises the count for its lifetime, so the wait also ends when the scope is left by an exception.
InputWaitScope::InputWaitScope() { ++detail::inputWaits(); }
InputWaitScope::~InputWaitScope() { --detail::inputWaits(); }
bool isWaitingForInput() { return detail::inputWaits() > 0; }

int inputCancelCount() { return detail::cancelCount(); }

}  // namespace aced
