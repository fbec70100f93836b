#include "RegistryCopy.h"

#include <string_view>

namespace {

// Characters of a name with its terminating zero; longer names end a listing.
constexpr DWORD kNameBufferLength = 260;
// What a copied key's default value becomes, whatever it was.
constexpr wchar_t kDefaultValueText[] = L"Plvx";

const BYTE* bytesOf(const void* data) { return static_cast<const BYTE*>(data); }

bool namesAKey(const CString& path) {
    for (int i = 0; i < path.GetLength(); ++i)
        if (path[i] != L'\\') return true;
    return false;
}

// Each open key is closed when its step is done.
class OpenKey {
public:
    OpenKey(HKEY root, const CString& path, REGSAM access) {
        if (RegOpenKeyExW(root, path, 0, access, &key_) != ERROR_SUCCESS) key_ = nullptr;
    }
    ~OpenKey() { close(); }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    bool ok() const { return key_ != nullptr; }
    HKEY get() const { return key_; }
    void close() {
        if (key_) RegCloseKey(key_);
        key_ = nullptr;
    }

private:
    HKEY key_ = nullptr;
};

// The value walk into the open destination key; false when a step failed, which ends it.
bool copyValues(HKEY sourceRoot, const CString& source, HKEY destination, const std::vector<CString>& names) {
    for (const CString& name : names) {
        if (name.IsEmpty()) {
            if (RegSetValueExW(destination, nullptr, 0, REG_SZ, bytesOf(kDefaultValueText), sizeof kDefaultValueText) !=
                ERROR_SUCCESS)
                return false;
            continue;
        }
        DWORD type = REG_NONE;
        {
            OpenKey key(sourceRoot, source, KEY_QUERY_VALUE);
            if (!key.ok() || RegQueryValueExW(key.get(), name, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS)
                return false;
        }
        OpenKey key(sourceRoot, source, KEY_READ);
        if (!key.ok()) return false;
        if (type == REG_SZ) {
            CString text;
            if (!ReadStringValue(key.get(), name, text)) return false;
            // The text with its terminating zero.
            const DWORD written = static_cast<DWORD>((text.GetLength() + 1) * sizeof(WCHAR));
            if (RegSetValueExW(destination, name, 0, REG_SZ, bytesOf(text.GetString()), written) != ERROR_SUCCESS)
                return false;
        } else if (type == REG_DWORD) {
            DWORD number = 0;
            if (!ReadDwordValue(key.get(), name, number)) return false;
            if (RegSetValueExW(destination, name, 0, REG_DWORD, bytesOf(&number), sizeof number) != ERROR_SUCCESS)
                return false;
        }
    }
    return true;
}

}  // namespace

bool EnumValueNames(HKEY key, std::vector<CString>& names) {
    names.clear();
    for (DWORD index = 0;; ++index) {
        wchar_t name[kNameBufferLength];
        DWORD length = kNameBufferLength;
        if (RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, static_cast<int>(length));
    }
    return !names.empty();
}

bool EnumSubKeyNames(HKEY key, std::vector<CString>& names) {
    names.clear();
    for (DWORD index = 0;; ++index) {
        wchar_t name[kNameBufferLength];
        DWORD length = kNameBufferLength;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (length > 0) names.emplace_back(name, static_cast<int>(length));
    }
    return !names.empty();
}

bool ReadStringValue(HKEY key, const CString& name, CString& text) {
    text.Empty();
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return false;
    std::vector<WCHAR> buffer(size / sizeof(WCHAR) + 1, L'\0');
    DWORD read = static_cast<DWORD>(buffer.size() * sizeof(WCHAR));
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &read) != ERROR_SUCCESS)
        return false;
    std::wstring_view data(buffer.data(), read / sizeof(WCHAR));
    data = data.substr(0, data.find(L'\0'));
    text = CString(data.data(), static_cast<int>(data.size()));
    return true;
}

bool ReadDwordValue(HKEY key, const CString& name, DWORD& number) {
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return false;
    DWORD read = sizeof number;
    return RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &read) == ERROR_SUCCESS;
}

bool CopyRegistryTree(const CString& source, const CString& destination, bool fromMachine) {
    if (!namesAKey(source) || !namesAKey(destination)) return false;
    const HKEY sourceRoot = fromMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;

    // Values.
    std::vector<CString> names;
    bool listed = false;
    {
        OpenKey key(sourceRoot, source, KEY_QUERY_VALUE);
        if (key.ok()) listed = EnumValueNames(key.get(), names);
    }
    bool valuesCopied = listed;
    if (listed) {
        HKEY target = nullptr;
        // A destination that cannot be made leaves the values uncopied, which does not count as a
        // failure to read.
        if (RegCreateKeyExW(HKEY_CURRENT_USER, destination, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            &target, nullptr) == ERROR_SUCCESS) {
            valuesCopied = copyValues(sourceRoot, source, target, names);
            RegCloseKey(target);
        }
    }

    // Subkeys.
    std::vector<CString> subkeys;
    {
        OpenKey key(sourceRoot, source, KEY_READ);
        if (!key.ok()) return valuesCopied;
        if (!EnumSubKeyNames(key.get(), subkeys)) return true;
    }
    // A subtree that cannot be read does not keep its later siblings from the copy: the user gets
    // all that can be had, and the caller hears of the gap.
    bool whole = true;
    for (const CString& name : subkeys)
        if (!CopyRegistryTree(source + L"\\" + name, destination + L"\\" + name, fromMachine)) whole = false;
    return whole;
}
