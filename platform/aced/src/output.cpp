#include "aced/output.h"

#include <cstdio>

#include "win/text.h"

namespace aced::output {

namespace {

constexpr std::size_t kCaptureLimit = std::size_t{4} << 20;

struct State {
    std::wstring captured;
    bool echo = true;
};

// Never destroyed: modules may still print while the process ends.
State& state() {
    static auto* s = new State;
    return *s;
}

}  // namespace

void write(std::wstring_view text) {
    State& s = state();
    s.captured.append(text);
    if (s.captured.size() > kCaptureLimit) s.captured.erase(0, s.captured.size() - kCaptureLimit / 2);
    if (!s.echo) return;
    std::string bytes = win::toUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    // Flushed at once so that the command line and the host's error lines on stderr keep order.
    std::fflush(stdout);
}

const std::wstring& captured() { return state().captured; }
void clearCaptured() { state().captured.clear(); }
void setEcho(bool echo) { state().echo = echo; }
bool echo() { return state().echo; }

}  // namespace aced::output
