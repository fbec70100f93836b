/*
 * Keeps one process-wide meter that the functions overwrite and meter() exposes by reference, so a
 * reader sees later changes.
 */
#include "acedstatus.h"

#include "adsdef.h"

namespace {

aced::statusbar::Meter& state() {
    static aced::statusbar::Meter m;
    return m;
}

}  // namespace

const aced::statusbar::Meter& aced::statusbar::meter() { return state(); }

int acedSetStatusBarProgressMeter(const wchar_t* label, int minimum, int maximum) {
    state() = {true, label != nullptr ? label : L"", minimum, maximum, minimum};
    return RTNORM;
}

int acedSetStatusBarProgressMeterPos(int position) {
    if (!state().shown) return RTERROR;
    // Stored as given, without clamping to the range.
    state().position = position;
    return RTNORM;
}

void acedRestoreStatusBar() { state() = {}; }
