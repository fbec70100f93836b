// Running commands as the host's command line does, for the host program and tests: lookup by
// the typed name, the command notifications, the automatic document lock and undo group of each
// command, and what counts as ended, cancelled or failed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace aced {

struct CommandResult {
    enum class Status {
        Ended,      // the command returned normally
        Cancelled,  // one of its prompts was cancelled (Esc, or the input ended)
        Failed,     // it threw, or the run failed on a UI error while it ran
        Unknown,    // no command has that name
    };
    Status status = Status::Ended;
    std::wstring name;     // the global name in upper case (the typed name when unknown)
    std::wstring message;  // what went wrong (Failed, Unknown)
};

// Looks the typed name up and runs the command; its prompts take their answers from the input
// queue. The name may start with "_" (global name), "." (the host's own command even when a
// module registered one of that name) and "'" (transparent), in any order, and is matched
// without regard to case. Lookup order: commands registered by modules (local name, then
// global name; only the global name after "_"), the host's own commands (acedcmd.h), functions
// defined as "C:NAME", system variables by name (the command asks for the new value); after "."
// the host's commands come first.
//
// A running command: the current document locked with kAutoWrite and the command's global
// name; commandWillStart; an undo group around it in the document's database (not for UNDO and
// U); then commandEnded, commandCancelled or commandFailed (AcEditorReactor.h), the undo group
// closed and the lock taken off. A command counts as cancelled when the input's cancel count
// rose while it ran (cancels inside commands it started through acedCommand count for those).
// When the outermost command has ended, the input sent meanwhile with sendStringToExecute
// becomes the next input. An unknown name tells the editor reactors unknownCommand and prints
// "Unknown command "NAME".  Press F1 for help.".
CommandResult runTypedCommand(std::wstring_view typed);

// A host command that acedCommand left waiting for more answers while no command of the caller
// runs any more (acedCommand called outside a command) takes its answers from the input queue,
// as typed answers would reach it, until it ends. True when there was one. The host's command
// loop calls this before it takes the next command.
bool continueWaitingCommand();

// The global names of the commands running now, outermost first (CMDNAMES).
std::vector<std::wstring> activeCommands();

// While one lives, a prompt is waiting for input: input sent with sendStringToExecute (by a
// modeless window whose event the prompt is serving) becomes the next input at once instead of
// waiting for the command to end. The prompts are to hold one while they read the input queue.
class InputWaitScope {
public:
    InputWaitScope();
    ~InputWaitScope();
    InputWaitScope(const InputWaitScope&) = delete;
    InputWaitScope& operator=(const InputWaitScope&) = delete;
};
bool isWaitingForInput();

// The input queue's count of cancelled input, which tells a cancelled command from one that ended.
int inputCancelCount();

}  // namespace aced
