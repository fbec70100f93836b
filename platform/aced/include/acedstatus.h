// The host's status-bar progress meter. The host has no status bar: the meter's state is kept for
// the host program and tests to read.
#pragma once

#include <string>

// Starts the meter with a label and a range; RTNORM.
int acedSetStatusBarProgressMeter(const wchar_t* label, int minimum, int maximum);
// Moves the meter; RTNORM, or RTERROR when no meter runs.
int acedSetStatusBarProgressMeterPos(int position);
// Ends the meter and shows the status bar as it was.
void acedRestoreStatusBar();

namespace aced::statusbar {

struct Meter {
    bool shown = false;
    std::wstring label;
    int minimum = 0, maximum = 0, position = 0;
};
const Meter& meter();

}  // namespace aced::statusbar
