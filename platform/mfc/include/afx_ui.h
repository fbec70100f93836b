// The window library's side of the UI driver, for the host and for tests.
//
// "@dialog <target> <verb> ..." events reach the open windows through the driver's event handler
// (win/ui_driver.h), registered when this library loads. Targets: a template id ("200"), a
// caption in double quotes, "top" (the newest open dialog), "sheet" (the newest property sheet).
// Verbs: click <ctl>, check <ctl> on|off|mixed, type <ctl> "text", select <ctl> "text"|#n ...,
// at <ctl> x,y [dbl] (the mouse at a client point), key <chord>, ok, cancel, apply, close,
// page <id|"caption"|#n>, sysmenu <id>. A control <ctl> is its id (or IDOK, IDCANCEL, ...) or its caption in double quotes; in a sheet the active
// page's controls come first, and controls inside a control (a list's in-cell editor, id 0)
// are found by id after the dialog's own.
#pragma once

#include <functional>
#include <string>

#include "wintypes.h"

namespace afx::ui {

// Destroys the top-level windows still open (the end of a script): each is logged as "left".
// Returns how many there were.
int destroyRemainingWindows();

// Records the messages dispatched to windows (tests of message order); empty: off.
void setMessageSpy(std::function<void(HWND, UINT message, WPARAM, LPARAM)> spy);

// The newest open top-level window made from template `id` (null when none).
HWND findDialog(UINT id);
// The number of windows alive (tests check that none is left behind).
int windowCount();

}  // namespace afx::ui
