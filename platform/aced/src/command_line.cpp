#include "aced/command_line.h"

#include "aced/command_exec.h"

namespace aced {

// The command line's older entry: the full run of aced/command_exec.h, with a cancelled command
// counting as one that ran.
CommandOutcome runCommand(std::wstring_view typed) {
    CommandResult result = runTypedCommand(typed);
    CommandOutcome outcome;
    outcome.name = result.name;
    outcome.message = result.message;
    switch (result.status) {
    case CommandResult::Status::Unknown: outcome.status = CommandOutcome::Status::Unknown; break;
    case CommandResult::Status::Failed: outcome.status = CommandOutcome::Status::Failed; break;
    default: outcome.status = CommandOutcome::Status::Done; break;
    }
    return outcome;
}

}  // namespace aced
