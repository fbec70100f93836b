// Running registered commands by the name typed on the command line. The host program's script
// loop and, later, commands that start other commands go through here.
#pragma once

#include <string>
#include <string_view>

namespace aced {

struct CommandOutcome {
    enum class Status {
        Done,     // the command ran and returned
        Unknown,  // no registered command has that name
        Failed,   // the command ended with an exception
    };
    Status status = Status::Done;
    std::wstring name;     // the command's global name (the name as typed when it is unknown)
    std::wstring message;  // what went wrong (Unknown, Failed)
};

// Looks the typed name up as the host does and runs the command. Case does not matter. Leading
// "_" asks for the global (untranslated) name; otherwise the local name is tried first and then
// the global one. A leading "." (the built-in command even when redefined) is accepted and
// changes nothing here; "_" and "." may come in either order. An unknown name prints
// "Unknown command "NAME".  Press F1 for help." on the command line. The command runs inside a
// catch-all: an exception is reported on the command line and gives Failed. The command may remove
// itself (or its group) while it runs.
CommandOutcome runCommand(std::wstring_view typed);

}  // namespace aced
