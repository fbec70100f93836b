// The host's command line: takes the items of the input queue one by one until "QUIT" or the end
// and runs each token as a command.
#pragma once

#include <string>

namespace archhost {

// Runs the queue. Items that a command does not take are the next commands, as in a script of
// the original host. Each command name is echoed after "Command: ". Script errors are reported on
// stderr as "SCRIPT:LINE: error: ..." and the run goes on: an unknown command, a command that
// fails, a UI event that fails, and an answer that a prompt refuses (a bad point: the prompt
// asks again). A cancelled command is no error. A strict run stops at its first UI failure
// (win::ui::runFailed). Returns the number of errors.
int runCommandLoop(const std::string& scriptName);

}  // namespace archhost
