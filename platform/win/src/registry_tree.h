// The in-memory tree of one registry hive.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "wintypes.h"

namespace win::registry {

struct Value {
    std::wstring name;  // empty for the default value
    DWORD type = 0;
    std::vector<BYTE> data;
};

// A key owns its subkeys and values, each in the order of creation (or of reading).
struct Key {
    std::wstring name;
    std::vector<std::unique_ptr<Key>> subkeys;
    std::vector<Value> values;

    // Lookups ignore letter case.
    Key* findSubkey(std::wstring_view subkeyName) const;
    Value* findValue(std::wstring_view valueName);
    // The existing subkey of that name, or a new one with this spelling at the end.
    Key& subkeyOrNew(std::wstring_view subkeyName, bool* created = nullptr);
    void setValue(Value value);
    bool removeValue(std::wstring_view valueName);
    bool removeSubkey(std::wstring_view subkeyName);
};

// A path of key names below the hive root, without empty names.
using KeyPath = std::vector<std::wstring>;

// Splits a subkey text at its backslashes and skips empty components.
KeyPath splitKeyPath(std::wstring_view text);

}  // namespace win::registry
