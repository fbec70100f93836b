// Timers on the run's virtual clock (win/ui_driver.h).
//
// Nothing fires by itself: whoever waits for the user (a modal loop with no event for it, "@wait")
// asks for the due timers and fires them. A timer is due when the clock has reached its start
// time plus its interval; after firing it is due again one interval later.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "wintypes.h"

using TIMERPROC = void(CALLBACK*)(HWND, UINT, UINT_PTR, DWORD);

// A window's timer `nIDEvent` (set again: restarted with the new interval). Without a window the
// id is chosen here. Returns the id, 0 for a zero interval.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

namespace win::timers {

// The clock time of the next due timer; none when no timer runs.
std::optional<std::uint64_t> nextDue();
// Fires every timer due at the current clock time, in due order: its procedure, or else the
// window's WM_TIMER through the deliverer the window library set. Returns how many fired.
int fireDue();
// Delivers WM_TIMER(id) to a window; set by the window library.
void setDeliverer(std::function<void(HWND, UINT_PTR)> deliver);
// Removes the timers of a window (it is destroyed).
void killAll(HWND hWnd);
void reset();

}  // namespace win::timers
