/*
 * Implements the registry API calls on top of a shared Store whose hives hold trees of keys and
 * values. A typical call builds a KeyAccess, which locks the store, resolves the handle and syncs
 * its hive, then checks the status and the handle's rights before touching the tree. Reads copy
 * out of the tree while the lock is held, and writes go through Hive::apply as a Change. Flushing
 * happens on RegCloseKey, RegFlushKey and win::flushRegistry. The functions in namespace win take
 * the same lock directly, because they work on the store as a whole and have no handle.
 */
#include "winreg.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "registry_store.h"
#include "win/registry_check.h"
#include "winerror.h"

using win::registry::Change;
using win::registry::Hive;
using win::registry::Key;
using win::registry::KeyPath;
using win::registry::Store;
using win::registry::Value;

namespace {

constexpr DWORD kAllAccess = KEY_ALL_ACCESS;
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxValueNameLength = 16383;

// Generic rights and "maximum allowed" stand for the key rights they imply.
DWORD keyRights(REGSAM access) {
    // The bits asked for are kept and the implied ones added, so a request for 0x80000000 comes
    // back as 0x80000000 | KEY_READ and passes the later checks for reading.
    DWORD rights = access;
    if (access & 0x80000000u) rights |= KEY_READ;        // GENERIC_READ
    if (access & 0x40000000u) rights |= KEY_WRITE;       // GENERIC_WRITE
    if (access & 0x20000000u) rights |= KEY_EXECUTE;     // GENERIC_EXECUTE
    // The mask covers two bits, 0x10000000 and 0x02000000, and either one alone is enough.
    if (access & 0x12000000u) rights |= KEY_ALL_ACCESS;  // GENERIC_ALL, MAXIMUM_ALLOWED
    return rights;
}

// A line break would break the line structure of the hive file.
bool isStorableName(std::wstring_view name, std::size_t maxLength) {
    // The limit counts characters without the terminating zero, so a name of exactly maxLength
    // passes. An empty name passes too, which RegSetValueExW needs for the default value.
    return name.size() <= maxLength && name.find_first_of(L"\r\n") == std::wstring_view::npos;
}

bool isStorablePath(const KeyPath& path) {
    for (const auto& name : path)
        if (!isStorableName(name, kMaxKeyNameLength)) return false;
    return true;
}

// The key a handle stands for, with the hive brought up to date. Holds the store's lock.
class KeyAccess {
public:
    // The lock is held from here until the object is destroyed. The mutex is not recursive, so a
    // thread that holds a KeyAccess must not create a second one or call a function that locks the
    // store itself.
    explicit KeyAccess(HKEY key) : store_(Store::instance()), lock_(store_.mutex()) {
        int predefined = Store::predefinedHive(key);
        if (predefined >= 0) {
            hiveIndex_ = predefined;
            access_ = kAllAccess;
        } else if (key && store_.isOpen(key)) {
            // The fields are read only after isOpen has accepted the handle. They are copied, so
            // the object does not depend on the handle afterwards.
            hiveIndex_ = key->hive;
            path_ = key->path;
            access_ = key->access;
        } else {
            // hive_ and key_ stay null on this path, so callers have to look at status() before
            // using hive() or key().
            status_ = ERROR_INVALID_HANDLE;
            return;
        }
        hive_ = &store_.hive(hiveIndex_);
        hive_->sync();
        // The lookup comes after sync so that key_ points into the tree as it stands after the
        // update. A predefined handle has an empty path, which finds the hive's root.
        key_ = hive_->find(path_);
        // hive_ is already set here, so hive() remains usable for a deleted key; RegFlushKey
        // relies on that.
        if (!key_) status_ = ERROR_KEY_DELETED;
    }

    // ERROR_SUCCESS when the handle names an existing key.
    LSTATUS status() const { return status_; }
    // All bits of `right` must be held, so a mask that combines several rights fails if one of
    // them is missing.
    bool allows(DWORD right) const { return (access_ & right) == right; }
    Store& store() { return store_; }
    Hive& hive() { return *hive_; }
    int hiveIndex() const { return hiveIndex_; }
    // Valid only while status() is ERROR_SUCCESS.
    Key& key() { return *key_; }
    const KeyPath& path() const { return path_; }

    // Works on a copy, leaving path_ as it is: a handle at {A, B} with {C} gives {A, B, C}, and an
    // empty relative path gives the handle's own key.
    KeyPath below(const KeyPath& relative) const {
        KeyPath full = path_;
        full.insert(full.end(), relative.begin(), relative.end());
        return full;
    }

private:
    // Must be declared before lock_: members are initialised in declaration order, and lock_ takes
    // its mutex from store_.
    Store& store_;
    std::lock_guard<std::mutex> lock_;
    LSTATUS status_ = ERROR_SUCCESS;
    int hiveIndex_ = -1;
    KeyPath path_;
    DWORD access_ = 0;
    Hive* hive_ = nullptr;
    Key* key_ = nullptr;
};

// Copies `data` into a caller's buffer the way RegQueryValueEx does: the size alone when there
// is no buffer, ERROR_MORE_DATA with the size needed when it is too small.
LSTATUS copyData(const Value& v, LPDWORD type, LPBYTE data, LPDWORD size) {
    // A buffer without a size cannot be bounded, so it is refused before anything is written.
    if (data && !size) return ERROR_INVALID_PARAMETER;
    // Set before the size check, so the caller learns the type even when the data does not fit.
    if (type) *type = v.type;
    auto need = static_cast<DWORD>(v.data.size());
    if (data) {
        // With *size 4 and 10 bytes of data, *size becomes 10 and no byte is copied; the caller
        // can allocate that much and ask again.
        if (*size < need) {
            *size = need;
            return ERROR_MORE_DATA;
        }
        // An empty vector may return a null data pointer, which memcpy must not be given.
        if (need) std::memcpy(data, v.data.data(), need);
    }
    if (size) *size = need;
    return ERROR_SUCCESS;
}

// Copies a name with its terminating zero into a buffer of `*length` characters; the length
// without the zero comes back. ERROR_MORE_DATA when it does not fit.
LSTATUS copyName(const std::wstring& name, LPWSTR buffer, LPDWORD length) {
    if (!buffer || !length) return ERROR_INVALID_PARAMETER;
    // The zero needs room as well: "Run" needs *length to be at least 4 and comes back as 3. When
    // it does not fit, *length keeps the caller's value, unlike the size in copyData.
    if (name.size() + 1 > *length) return ERROR_MORE_DATA;
    std::wmemcpy(buffer, name.c_str(), name.size() + 1);
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

}  // namespace

// Opens the key if it exists and creates it otherwise. The arguments are checked before the lock
// is taken, and *result is written only on success.
LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access,
                        const SECURITY_ATTRIBUTES*, PHKEY result, LPDWORD disposition) {
    if (!subKey || !result) return ERROR_INVALID_PARAMETER;
    KeyPath relative = win::registry::splitKeyPath(subKey);
    if (!isStorablePath(relative)) return ERROR_INVALID_PARAMETER;
    KeyAccess k(key);
    if (k.status() != ERROR_SUCCESS) return k.status();
    KeyPath full = k.below(relative);
    bool exists = k.hive().find(full) != nullptr;
    if (!exists) {
        // These checks apply to creation alone: an existing key can still be opened in a damaged
        // hive or through a handle without KEY_CREATE_SUB_KEY.
        if (k.hive().damaged()) return ERROR_REGISTRY_CORRUPT;
        if (!k.allows(KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
        // The change takes a copy of `full`, because the path is still needed for the new handle.
        if (!k.hive().apply(Change{Change::Kind::CreateKey, full, {}})) return ERROR_REGISTRY_CORRUPT;
    }
    *result = k.store().open(k.hiveIndex(), std::move(full), keyRights(access));
    if (disposition) *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    // A null subKey gives an empty path, so the call opens another handle to the same key.
    KeyPath relative = subKey ? win::registry::splitKeyPath(subKey) : KeyPath{};
    KeyAccess k(key);
    if (k.status() != ERROR_SUCCESS) return k.status();
    KeyPath full = k.below(relative);
    // Means that the requested key is missing; if the handle's own key is gone, status() has
    // already returned ERROR_KEY_DELETED.
    if (!k.hive().find(full)) return ERROR_FILE_NOT_FOUND;
    *result = k.store().open(k.hiveIndex(), std::move(full), keyRights(access));
    return ERROR_SUCCESS;
}

// Does not use KeyAccess, since a handle must be closable even after its key was deleted. A
// predefined handle is never closed; its hive is just flushed.
LSTATUS RegCloseKey(HKEY key) {
    Store& store = Store::instance();
    std::lock_guard lock(store.mutex());
    int hive = Store::predefinedHive(key);
    if (hive < 0) {
        if (!key || !store.isOpen(key)) return ERROR_INVALID_HANDLE;
        // The hive index is saved first, because the handle must not be read after close.
        hive = key->hive;
        store.close(key);
    }
    store.hive(hive).flush();  // a failed write is reported there and tried again later
    return ERROR_SUCCESS;
}

LSTATUS RegFlushKey(HKEY key) {
    KeyAccess k(key);
    // Only an invalid handle stops the flush. With ERROR_KEY_DELETED the hive is known and may
    // still have changes to write, such as the deletion itself.
    if (k.status() == ERROR_INVALID_HANDLE) return k.status();
    return k.hive().flush() ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    KeyAccess k(key);
    if (k.status() != ERROR_SUCCESS) return k.status();
    if (!k.allows(KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    // A null name means the default value, stored under the empty name. The pointer leads into the
    // tree and is good only while `k` holds the lock.
    const Value* v = k.key().findValue(valueName ? valueName : L"");
    if (!v) return ERROR_FILE_NOT_FOUND;
    return copyData(*v, type, data, size);
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    // A null pointer is accepted when size is 0, which stores a value without data.
    if (!data && size) return ERROR_INVALID_PARAMETER;
    std::wstring name = valueName ? valueName : L"";
    if (!isStorableName(name, kMaxValueNameLength)) return ERROR_INVALID_PARAMETER;
    KeyAccess k(key);
    if (k.status() != ERROR_SUCCESS) return k.status();
    if (!k.allows(KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    Change change{Change::Kind::SetValue, k.path(), Value{std::move(name), type, {}}};
    // Skipped for size 0, where `data` may be null.
    if (size) change.value.data.assign(data, data + size);
    return k.hive().apply(change) ? ERROR_SUCCESS : ERROR_REGISTRY_CORRUPT;
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    KeyAccess k(key);
    if (k.status() != ERROR_SUCCESS) return k.status();
    if (!k.allows(KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    std::wstring name = valueName ? valueName : L"";
    // Has to run before the next statement, which moves `name` away.
    if (!k.key().findValue(name)) return ERROR_FILE_NOT_FOUND;
    Change change{Change::Kind::DeleteValue, k.path(), Value{std::move(name), REG_NONE, {}}};
    return k.hive().apply(change) ? ERROR_SUCCESS : ERROR_REGISTRY_CORRUPT;
}

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    if (!subKey) return ERROR_INVALID_PARAMETER;
    KeyAccess k(key);
    if (k.status() != ERROR_SUCCESS) return k.status();
    KeyPath full = k.below(win::registry::splitKeyPath(subKey));
    // Tested before the lookup, because an empty path would find the root.
    if (full.empty()) return ERROR_ACCESS_DENIED;  // a hive's root cannot go
    Key* target = k.hive().find(full);
    if (!target) return ERROR_FILE_NOT_FOUND;
    // Only a key without subkeys can be deleted, so a caller has to remove a tree from the leaves
    // up.
    if (!target->subkeys.empty()) return ERROR_ACCESS_DENIED;
    return k.hive().apply(Change{Change::Kind::DeleteKey, full, {}}) ? ERROR_SUCCESS : ERROR_REGISTRY_CORRUPT;
}

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPWSTR className,
                      LPDWORD classLength, FILETIME* lastWriteTime) {
    KeyAccess k(key);
    if (k.status() != ERROR_SUCCESS) return k.status();
    if (!k.allows(KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
    if (index >= k.key().subkeys.size()) return ERROR_NO_MORE_ITEMS;
    // Copied first, so that a name that does not fit leaves the class and time outputs untouched.
    LSTATUS status = copyName(k.key().subkeys[index]->name, name, nameLength);
    if (status != ERROR_SUCCESS) return status;
    // Keys have no class here, so an empty one is reported. *classLength must be tested before it
    // is zeroed below, as it tells whether there is room for the terminator.
    if (className && classLength && *classLength) className[0] = L'\0';
    if (classLength) *classLength = 0;
    if (lastWriteTime) *lastWriteTime = FILETIME{};
    return ERROR_SUCCESS;
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameLength, LPDWORD,
                      LPDWORD type, LPBYTE data, LPDWORD size) {
    KeyAccess k(key);
    if (k.status() != ERROR_SUCCESS) return k.status();
    if (!k.allows(KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    if (index >= k.key().values.size()) return ERROR_NO_MORE_ITEMS;
    // Refers into the tree, so both copies below must finish while `k` is alive.
    const Value& v = k.key().values[index];
    LSTATUS status = copyName(v.name, valueName, valueNameLength);
    if (status != ERROR_SUCCESS) return status;
    return copyData(v, type, data, size);
}

LSTATUS RegQueryInfoKeyW(HKEY key, LPWSTR className, LPDWORD classLength, LPDWORD, LPDWORD subKeys,
                         LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                         LPDWORD maxValueNameLength, LPDWORD maxValueLength, LPDWORD securityDescriptorSize,
                         FILETIME* lastWriteTime) {
    KeyAccess k(key);
    if (k.status() != ERROR_SUCCESS) return k.status();
    if (!k.allows(KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    const Key& node = k.key();
    // Names are measured in characters without the zero, data in bytes. Subkeys "Run" and "Policy"
    // give 6, so a buffer for RegEnumKeyExW needs 7. A key with no entries reports 0.
    std::size_t longestKey = 0, longestName = 0, longestData = 0;
    for (const auto& sub : node.subkeys) longestKey = std::max(longestKey, sub->name.size());
    for (const auto& v : node.values) {
        longestName = std::max(longestName, v.name.size());
        longestData = std::max(longestData, v.data.size());
    }
    if (className && classLength && *classLength) className[0] = L'\0';
    if (classLength) *classLength = 0;
    if (subKeys) *subKeys = static_cast<DWORD>(node.subkeys.size());
    if (maxSubKeyLength) *maxSubKeyLength = static_cast<DWORD>(longestKey);
    if (maxClassLength) *maxClassLength = 0;
    if (values) *values = static_cast<DWORD>(node.values.size());
    if (maxValueNameLength) *maxValueNameLength = static_cast<DWORD>(longestName);
    if (maxValueLength) *maxValueLength = static_cast<DWORD>(longestData);
    if (securityDescriptorSize) *securityDescriptorSize = 0;
    if (lastWriteTime) *lastWriteTime = FILETIME{};
    return ERROR_SUCCESS;
}

namespace win {

void setRegistryFolder(const std::string& folder) {
    Store& store = Store::instance();
    std::lock_guard lock(store.mutex());
    store.setFolder(folder);
}

std::string registryFolder() {
    Store& store = Store::instance();
    std::lock_guard lock(store.mutex());
    // Returned by value, so the caller's string does not depend on the lock.
    return store.folder();
}

std::vector<std::string> unreadableRegistryFiles() {
    Store& store = Store::instance();
    std::lock_guard lock(store.mutex());
    std::vector<std::string> out;
    for (int i = 0; i < Store::kHiveCount; ++i) {
        Hive& hive = store.hive(i);
        // Syncing first makes damaged() reflect the present state, even for a hive that no call
        // has used yet.
        hive.sync();
        if (hive.damaged()) out.push_back(hive.problem());
    }
    return out;
}

bool flushRegistry() {
    Store& store = Store::instance();
    std::lock_guard lock(store.mutex());
    return store.flushAll();
}

}  // namespace win
