// What the command-running sources share: the stack of running commands and the lookup of a
// typed name.
#pragma once

#include <optional>
#include <utility>
#include <string>
#include <string_view>

#include "accmd.h"
#include "aced/command_exec.h"
#include "command_exec_host.h"

namespace aced::detail {

// A command found by its typed name.
struct ResolvedCommand {
    enum class Kind { Registered, Host, Function };
    Kind kind = Kind::Registered;
    std::wstring globalName;              // upper case
    AcRxFunctionPtr function = nullptr;   // Registered
    HostCommandInfo host;                 // Host
    std::wstring functionName;            // Function: "C:NAME"
};

// Nothing when no command has that name. upperTyped receives the typed name without its
// prefixes, in upper case.
std::optional<ResolvedCommand> resolveCommand(std::wstring_view typed, std::wstring& upperTyped);

// Tells unknownCommand and prints the host's message; the result to hand back.
CommandResult reportUnknown(const std::wstring& upperTyped);

// Opens a command's frame: the lock, commandWillStart, the undo group (see
// aced/command_exec.h). Returns the frame's index for endCommand.
std::size_t beginCommand(const std::wstring& globalName, bool undoGroup);
// Closes the frame with what its body gave (Ended, Cancelled or Failed); host commands that
// acedCommand left waiting above it are cancelled first. A body that
// ended while the input's cancel count rose counts as cancelled, and one during which a strict
// run failed as failed. Tells the editor, closes the undo group, takes the lock off, and when it
// was the outermost frame hands the input sent meanwhile to the input queue.
CommandResult endCommand(std::size_t frame, CommandResult::Status status, std::wstring message = {});
// The number of open frames.
std::size_t commandDepth();
// The number of open frames that hold an undo group of the document's database.
std::size_t openUndoGroups(const AcApDocument* doc);

// Whether a function of that name is defined (acedDefun), any case.
bool functionDefined(std::wstring_view name);

// Runs a registered command's function, or a "C:" function (by invoking it), guarded: Ended, or
// Failed with what went wrong.
std::pair<CommandResult::Status, std::wstring> callRegistered(AcRxFunctionPtr function);
std::pair<CommandResult::Status, std::wstring> callFunctionCommand(const std::wstring& functionName);

// Cancels the host commands that acedCommand left waiting in frames above the given frame
// (command_exec_acedcmd.cpp).
void cancelWaitingCommandsAbove(std::size_t frame);

// Runs a resolved command whose prompts take their answers from the input queue.
CommandResult runResolved(const ResolvedCommand& command);

}  // namespace aced::detail
