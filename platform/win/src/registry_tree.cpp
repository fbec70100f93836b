#include "registry_tree.h"

#include <algorithm>

#include "win/text.h"

namespace win::registry {

Key* Key::findSubkey(std::wstring_view subkeyName) const {
    for (const auto& k : subkeys)
        if (equalNoCase(k->name, subkeyName)) return k.get();
    return nullptr;
}

Value* Key::findValue(std::wstring_view valueName) {
    for (auto& v : values)
        if (equalNoCase(v.name, valueName)) return &v;
    return nullptr;
}

Key& Key::subkeyOrNew(std::wstring_view subkeyName, bool* created) {
    if (created) *created = false;
    if (Key* k = findSubkey(subkeyName)) return *k;
    auto k = std::make_unique<Key>();
    k->name = std::wstring(subkeyName);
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
    values.push_back(std::move(value));
}

bool Key::removeValue(std::wstring_view valueName) {
    auto it = std::find_if(values.begin(), values.end(),
                           [&](const Value& v) { return equalNoCase(v.name, valueName); });
    if (it == values.end()) return false;
    values.erase(it);
    return true;
}

bool Key::removeSubkey(std::wstring_view subkeyName) {
    auto it = std::find_if(subkeys.begin(), subkeys.end(),
                           [&](const auto& k) { return equalNoCase(k->name, subkeyName); });
    if (it == subkeys.end()) return false;
    subkeys.erase(it);
    return true;
}

KeyPath splitKeyPath(std::wstring_view text) {
    KeyPath path;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t next = text.find(L'\\', pos);
        if (next == std::wstring_view::npos) next = text.size();
        if (next > pos) path.emplace_back(text.substr(pos, next - pos));
        pos = next + 1;
    }
    return path;
}

}  // namespace win::registry
