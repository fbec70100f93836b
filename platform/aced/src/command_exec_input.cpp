#include "command_exec_input.h"

#include "win/text.h"

namespace aced::detail {

namespace {

int& movedCancels() {
    static int n = 0;
    return n;
}

}  // namespace

std::vector<win::ui::ScriptItem> takeAllInput() {
    auto& queue = win::ui::inputQueue();
    std::vector<win::ui::ScriptItem> items;
    while (!queue.empty()) {
        win::ui::ScriptItem item = *queue.take();
        if (item.kind == win::ui::ScriptItem::Kind::Token && !item.quoted && win::equalNoCase(item.text, L"<Esc>"))
            ++movedCancels();
        items.push_back(std::move(item));
    }
    queue.clear();
    return items;
}

namespace {

void append(const std::vector<win::ui::ScriptItem>& items) {
    auto& queue = win::ui::inputQueue();
    for (const auto& item : items) {
        if (item.kind == win::ui::ScriptItem::Kind::Event)
            queue.pushEvent(item.text, item.line);
        else
            queue.pushToken(item.text, item.line);
    }
}

}  // namespace

int cancelCount() { return win::ui::inputQueue().cancelCount() - movedCancels(); }

void putInFront(const std::vector<win::ui::ScriptItem>& items) {
    if (items.empty()) return;
    std::vector<win::ui::ScriptItem> rest = takeAllInput();
    append(items);
    append(rest);
}

win::ui::ScriptItem tokenItem(std::wstring text) {
    win::ui::ScriptItem item;
    item.text = std::move(text);
    return item;
}

InputAside::InputAside() : aside_(takeAllInput()) {}

InputAside::~InputAside() { append(aside_); }

std::optional<win::ui::ScriptItem> InputAside::takeAsideFront() {
    if (aside_.empty()) return std::nullopt;
    win::ui::ScriptItem item = std::move(aside_.front());
    aside_.erase(aside_.begin());
    return item;
}

}  // namespace aced::detail
