/*
 * Thin helpers over the one shared input queue, with a guard object that empties the queue when
 * made and gives the items back when destroyed.
 */
#include "command_exec_input.h"

namespace aced::detail {

std::vector<win::ui::ScriptItem> takeAllInput() { return win::ui::inputQueue().takeAll(); }

int cancelCount() { return win::ui::inputQueue().cancelCount(); }

void putInFront(const std::vector<win::ui::ScriptItem>& items) {
    if (!items.empty()) win::ui::inputQueue().pushFront(items);
}

win::ui::ScriptItem tokenItem(std::wstring text) {
    win::ui::ScriptItem item;
    item.text = std::move(text);
    return item;
}

InputAside::InputAside() : aside_(takeAllInput()) {}

InputAside::~InputAside() {
    auto& queue = win::ui::inputQueue();
    // Pushing to the back in the old order keeps unread answers of the inner command ahead of the
    // restored input.
    for (auto& item : aside_) queue.pushBack(std::move(item));
}

std::optional<win::ui::ScriptItem> InputAside::takeAsideFront() {
    if (aside_.empty()) return std::nullopt;
    win::ui::ScriptItem item = std::move(aside_.front());
    aside_.erase(aside_.begin());
    return item;
}

}  // namespace aced::detail
