// Changing the run's input queue behind the readers' backs: answers put in front of the input not
// read yet, and the input set aside while a command called from code runs on its own answers.
// Items moved keep their kind, line and quote mark, and moving them counts as no cancel.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win/ui_driver.h"

namespace aced::detail {

// The queue's count of cancelled input (see win::ui::InputQueue::cancelCount).
int cancelCount();

// Makes the answers the next input, in order, in front of the input not read yet.
void putInFront(const std::vector<win::ui::ScriptItem>& items);

// A token as if it came from the script without a line (answers sent or made by code).
win::ui::ScriptItem tokenItem(std::wstring text);

// Takes everything out of the queue.
std::vector<win::ui::ScriptItem> takeAllInput();

// While it lives the queue holds nothing but what the owner puts in; on destruction the input
// that was set aside comes back behind whatever is left.
class InputAside {
public:
    InputAside();
    ~InputAside();
    InputAside(const InputAside&) = delete;
    InputAside& operator=(const InputAside&) = delete;

    // Takes the first item of the input set aside (a command's pause for one answer).
    std::optional<win::ui::ScriptItem> takeAsideFront();

private:
    std::vector<win::ui::ScriptItem> aside_;
};

}  // namespace aced::detail
