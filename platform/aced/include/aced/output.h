// The command line's output as the host program and tests see it: every text printed on the
// command line (acutPrintf, acedPrompt, the runtime's messages) passes through write(), is echoed
// to stdout (UTF-8) unless switched off, and is kept in a capture buffer that tests read.
#pragma once

#include <string>
#include <string_view>

namespace aced::output {

void write(std::wstring_view text);

// Everything written since the last clear. The buffer keeps at most the last 4 Mi characters
// (older text is dropped in large pieces).
const std::wstring& captured();
void clearCaptured();

// Echo to stdout; on by default.
void setEcho(bool echo);
bool echo();

}  // namespace aced::output
