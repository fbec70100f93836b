// The in-memory tree of one registry hive.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "wintypes.h"

namespace win::registry {

struct Value {
    std::wstring name;  // empty for the default value
    DWORD type = 0;
    std::vector<BYTE> data;
};

// A key owns its subkeys and values, each in the order of creation (or of reading). Both are
// also indexed by their names' upper-case form, so that lookups stay fast in wide keys; change
// them only through the functions below.
struct Key {
    std::wstring name;
    std::vector<std::unique_ptr<Key>> subkeys;
    std::vector<Value> values;

    void clear();

    // Lookups ignore letter case.
    Key* findSubkey(std::wstring_view subkeyName) const;
    Value* findValue(std::wstring_view valueName);
    // The existing subkey of that name, or a new one with this spelling at the end.
    Key& subkeyOrNew(std::wstring_view subkeyName, bool* created = nullptr);
    void setValue(Value value);
    bool removeValue(std::wstring_view valueName);
    bool removeSubkey(std::wstring_view subkeyName);

private:
    std::unordered_map<std::wstring, Key*> subkeyIndex_;
    std::unordered_map<std::wstring, std::size_t> valueIndex_;  // position in `values`
};

// The deepest key path and the most keys a hive may hold: Windows' own depth limit, and far more
// keys than the product's settings need. Files beyond them are refused.
inline constexpr std::size_t kMaxKeyDepth = 512;
inline constexpr std::size_t kMaxKeyCount = 100000;

// A path of key names below the hive root, without empty names.
using KeyPath = std::vector<std::wstring>;

// Splits a subkey text at its backslashes and skips empty components.
KeyPath splitKeyPath(std::wstring_view text);

}  // namespace win::registry
