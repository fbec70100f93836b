// Who watches the message boxes of a run: the host reports each box on its error output and
// counts the errors and warnings among them.
#pragma once

#include <functional>
#include <string>

#include "win/ui_driver.h"

namespace win::ui {

// A message box once it has been answered (or has taken its default).
struct MessageBoxSeen {
    const MessageBoxInfo& box;
    int pressed = 0;      // the id of the button that closed it
    bool answered = false;  // an "@answer" event or the reactive handler chose the button
    int line = 0;         // the script line of the answer, else of the input item taken last
};

// Called after every message box; an empty function removes the watcher.
void setMessageBoxWatcher(std::function<void(const MessageBoxSeen&)> watcher);

// The kind of a box from its icon: "error", "warning", "question", "information", or "message"
// for a box without an icon.
std::wstring messageBoxKind(unsigned style);

// The script line of the item taken last from any input queue; 0 before the first.
int lastTakenLine();

}  // namespace win::ui
