// The key-state table, timers on the virtual clock and the recorded help viewer.
#include <algorithm>
#include <array>
#include <vector>

#include "win/ui_driver.h"
#include "winhelp.h"
#include "winkeys.h"
#include "wintimers.h"

namespace {

// Built on first use with all 256 keys up, then shared by the win::keys functions and GetKeyState.
std::array<bool, 256>& keyTable() {
    static std::array<bool, 256> down{};
    return down;
}

struct Timer {
    HWND window;
    UINT_PTR id;
    UINT interval;
    TIMERPROC proc;
    // A moment on the virtual clock in milliseconds, not a remaining delay.
    std::uint64_t due;
};

struct TimerState {
    std::vector<Timer> timers;
    // Numbers timers that have no window. It starts at 1 because SetTimer returns 0 for failure.
    UINT_PTR nextId = 1;
    std::function<void(HWND, UINT_PTR)> deliver;
};

TimerState& timerState() {
    static TimerState s;
    return s;
}

struct HelpState {
    std::vector<win::help::Call> calls;
    BOOL result = TRUE;
};

HelpState& helpState() {
    static HelpState s;
    return s;
}

}  // namespace

namespace win::keys {

void setDown(int vk, bool down) {
    // Codes outside 1 to 255 are ignored, which keeps the index inside the table.
    if (vk > 0 && vk < 256) keyTable()[static_cast<std::size_t>(vk)] = down;
}

bool isDown(int vk) {
    // The general Shift code is down if either side or its own entry is. The reverse does not
    // hold: setting VK_SHIFT leaves VK_LSHIFT up.
    if (vk == VK_SHIFT) return isDown(VK_LSHIFT) || isDown(VK_RSHIFT) || keyTable()[VK_SHIFT];
    if (vk == VK_CONTROL) return isDown(VK_LCONTROL) || isDown(VK_RCONTROL) || keyTable()[VK_CONTROL];
    return vk > 0 && vk < 256 && keyTable()[static_cast<std::size_t>(vk)];
}

void releaseAll() { keyTable().fill(false); }

}  // namespace win::keys

// Sets only the high "down" bit; the low toggle bit stays 0.
SHORT GetKeyState(int nVirtKey) { return win::keys::isDown(nVirtKey) ? static_cast<SHORT>(0x8000) : 0; }

SHORT GetAsyncKeyState(int vKey) { return GetKeyState(vKey); }

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    // An interval of 0 would leave a timer due at the same moment after firing, and the loop in
    // fireDue would not end.
    if (uElapse == 0) return 0;
    auto& s = timerState();
    // A window's timer keeps the caller's id; without a window nIDEvent is ignored and a new id is
    // given out.
    UINT_PTR id = hWnd ? nIDEvent : s.nextId++;
    std::uint64_t due = win::ui::clockMilliseconds() + uElapse;
    for (auto& t : s.timers) {
        // Setting the same window and id again restarts that timer instead of adding a second one.
        if (t.window == hWnd && t.id == id) {
            t = {hWnd, id, uElapse, lpTimerFunc, due};
            return id;
        }
    }
    s.timers.push_back({hWnd, id, uElapse, lpTimerFunc, due});
    return id;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    auto& list = timerState().timers;
    auto it = std::find_if(list.begin(), list.end(), [&](const Timer& t) { return t.window == hWnd && t.id == uIDEvent; });
    if (it == list.end()) return FALSE;
    list.erase(it);
    return TRUE;
}

namespace win::timers {

std::optional<std::uint64_t> nextDue() {
    std::optional<std::uint64_t> next;
    for (const auto& t : timerState().timers)
        if (!next || t.due < *next) next = t.due;
    return next;
}

int fireDue() {
    int fired = 0;
    // One round: each timer due now fires once; a procedure may set or kill timers meanwhile.
    const std::uint64_t now = win::ui::clockMilliseconds();
    for (;;) {
        // Searched afresh on every pass, since a procedure may have changed the vector and left
        // old iterators invalid.
        auto& list = timerState().timers;
        auto it = std::min_element(list.begin(), list.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
        if (it == list.end() || it->due > now) break;
        // A copy, because the procedure may kill this very timer while its fields are still
        // needed.
        Timer t = *it;
        // Moved on before the call and counted from now: a timer of 100 ms due at 250 and fired at
        // 600 is next due at 700, so missed ticks are dropped.
        it->due = now + t.interval;
        ++fired;
        win::ui::record({0, "timer", {}, L"id " + std::to_wstring(t.id) + L" at " + std::to_wstring(now) + L" ms"});
        if (t.proc) t.proc(t.window, 0x0113 /* WM_TIMER */, t.id, static_cast<DWORD>(now));
        else if (timerState().deliver) timerState().deliver(t.window, t.id);
    }
    return fired;
}

void setDeliverer(std::function<void(HWND, UINT_PTR)> deliver) { timerState().deliver = std::move(deliver); }

void killAll(HWND hWnd) {
    auto& list = timerState().timers;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Timer& t) { return t.window == hWnd; }), list.end());
}

// The deliverer stays installed.
void reset() {
    timerState().timers.clear();
    timerState().nextId = 1;
}

}  // namespace win::timers

BOOL WinHelpW(HWND, LPCWSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
    win::help::Call call{lpszHelp ? lpszHelp : L"", uCommand, dwData};
    // Must come before the move below, which may empty call.file.
    win::ui::record({0, "help", call.file, L"command " + std::to_wstring(uCommand) + L" data " + std::to_wstring(dwData)});
    helpState().calls.push_back(std::move(call));
    return helpState().result;
}

namespace win::help {

const std::vector<Call>& calls() { return helpState().calls; }
void clearCalls() { helpState().calls.clear(); }
// Holds for later WinHelpW calls until set again; clearCalls leaves it alone.
void setResult(BOOL result) { helpState().result = result; }

}  // namespace win::help
