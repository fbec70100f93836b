/*
 * Implements a key's ordered subkeys and values together with the upper-case indexes that find
 * them. Each change updates a vector and its index as a pair; if they drift apart, lookups return
 * wrong or dead entries. Subkeys are indexed by pointer and values by position, which is why the
 * two removals differ.
 */
#include "registry_tree.h"

#include <algorithm>

#include "win/text.h"

namespace win::registry {

namespace {

std::wstring folded(std::wstring_view name) {
    std::wstring out(name);
    for (wchar_t& c : out) c = upperChar(c);
    return out;
}

}  // namespace

void Key::clear() {
    subkeys.clear();
    values.clear();
    subkeyIndex_.clear();
    valueIndex_.clear();
}

Key* Key::findSubkey(std::wstring_view subkeyName) const {
    auto it = subkeyIndex_.find(folded(subkeyName));
    return it == subkeyIndex_.end() ? nullptr : it->second;
}

// The pointer leads into the values vector, so adding or removing a value can invalidate it.
Value* Key::findValue(std::wstring_view valueName) {
    auto it = valueIndex_.find(folded(valueName));
    return it == valueIndex_.end() ? nullptr : &values[it->second];
}

Key& Key::subkeyOrNew(std::wstring_view subkeyName, bool* created) {
    if (created) *created = false;
    if (Key* k = findSubkey(subkeyName)) return *k;
    auto k = std::make_unique<Key>();
    k->name = std::wstring(subkeyName);
    // The pointer stays good when the vector grows, because the Key itself lives on the heap.
    subkeyIndex_.emplace(folded(subkeyName), k.get());
    subkeys.push_back(std::move(k));
    if (created) *created = true;
    return *subkeys.back();
}

void Key::setValue(Value value) {
    // A value keeps its place and its name's spelling when it is written again.
    if (Value* v = findValue(value.name)) {
        v->type = value.type;
        v->data = std::move(value.data);
        return;
    }
    valueIndex_.emplace(folded(value.name), values.size());
    values.push_back(std::move(value));
}

bool Key::removeValue(std::wstring_view valueName) {
    auto it = valueIndex_.find(folded(valueName));
    if (it == valueIndex_.end()) return false;
    const std::size_t at = it->second;
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
    valueIndex_.erase(it);
    // Later values moved down by one: after removing position 1 of three, the entry holding 2 must
    // hold 1.
    for (auto& [name, index] : valueIndex_)
        if (index > at) --index;
    return true;
}

bool Key::removeSubkey(std::wstring_view subkeyName) {
    auto it = subkeyIndex_.find(folded(subkeyName));
    if (it == subkeyIndex_.end()) return false;
    // Kept aside because erasing the index entry invalidates the iterator.
    Key* key = it->second;
    subkeyIndex_.erase(it);
    subkeys.erase(std::find_if(subkeys.begin(), subkeys.end(), [key](const auto& k) { return k.get() == key; }));
    return true;
}

KeyPath splitKeyPath(std::wstring_view text) {
    KeyPath path;
    std::size_t pos = 0;
    // A trailing backslash gives one last empty component, which is skipped: "a\\b\" yields "a"
    // and "b".
    while (pos <= text.size()) {
        std::size_t next = text.find(L'\\', pos);
        if (next == std::wstring_view::npos) next = text.size();
        if (next > pos) path.emplace_back(text.substr(pos, next - pos));
        pos = next + 1;
    }
    return path;
}

}  // namespace win::registry
