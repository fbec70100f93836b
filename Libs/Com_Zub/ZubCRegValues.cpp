/*
 * Selects, creates, reads and deletes sections of the product's registry key, per user or per
 * machine. SetSection or AddSection first makes sure that a key exists and only then moves the
 * cursor, which the other methods use as a path prefix. Lookups try the running product's part
 * first and the default part second, while creation goes to the running part alone. Keys are
 * opened within each call and not kept, so only the path text lasts from one call to the next.
 */
#include "ZubCRegValues.h"

#include <string>
#include <vector>

#include "PDB_Error.h"
#include "ZubProductKey.h"
#include "ZubReg.h"
#include "ZubRegKey.h"

namespace {

constexpr const wchar_t* kNoCreateSection = L"_NO_CREATE_SECTION";

HKEY rootOf(int perUser) { return perUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

bool productNameSet() {
    const wchar_t* name = GetPlavexOtherProduct();
    return name && *name;
}

std::wstring below(const std::wstring& key, const std::wstring& path) {
    // An empty path stands for the product key itself, and adding a separator then would leave a
    // trailing backslash.
    return path.empty() ? key : key + L"\\" + path;
}

// The product key (running or default part) under which the section's key exists; "" when none.
std::wstring productKeyHolding(int perUser, const std::wstring& section) {
    ZubRegKey key;
    const std::wstring running = zub::productKeyPath();
    // The running part wins when both parts hold the section. The default part is tried only when
    // a product name is set.
    if (key.Open(rootOf(perUser), below(running, section))) return running;
    if (!productNameSet()) return {};
    const std::wstring fallback = zub::productKeyPath(true);
    if (key.Open(rootOf(perUser), below(fallback, section))) return fallback;
    return {};
}

// Creates the section under the running product's key with its default value.
bool createSection(int perUser, const std::wstring& section, LPCWSTR defaultValue) {
    ZubRegKey key;
    if (!key.Create(rootOf(perUser), below(zub::productKeyPath(), section))) return false;
    // The empty value name addresses the key's default value.
    return key.WriteString(L"", defaultValue ? defaultValue : L"");
}

bool listSubkeys(HKEY root, const std::wstring& path, std::vector<std::wstring>& names) {
    ZubRegKey key;
    return key.Open(root, path) && key.EnumSubkeys(names);
}

// Deletes `parent\leaf` below the product key `base` with all its subkeys, depth first. Only
// keys that exist are opened; nothing is created.
bool deleteTree(HKEY root, const std::wstring& base, const std::wstring& parent, const std::wstring& leaf) {
    const std::wstring path = parent + L"\\" + leaf;
    std::vector<std::wstring> children;
    // All names are collected before the first deletion, as deleting while enumerating would shift
    // the entries. If the key cannot be listed there are no children to visit, and the
    // DeleteSubkey below settles the result.
    listSubkeys(root, below(base, path), children);
    bool ok = true;
    for (const auto& child : children) {
        // Children go first because Windows does not delete a key that still has subkeys.
        if (deleteTree(root, base, path, child)) continue;
        // A failure is reported on every level on its way up: if C in A\B\C cannot be deleted, C
        // reports 2248, then B reports 2241 for the path and 2248 for itself. Siblings deleted
        // before stay deleted.
        ZubInternalErrorText(0, L"ZubReg", 2241, (path + L"\\" + child).c_str());
        ok = false;
        break;
    }
    if (ok) {
        ZubRegKey parentKey;
        ok = parentKey.OpenForChange(root, below(base, parent)) && parentKey.DeleteSubkey(leaf);
    }
    if (!ok) ZubInternalErrorText(0, L"ZubReg", 2248, leaf.c_str());
    return ok;
}

}  // namespace

ZubCRegValues::ZubCRegValues(int perUser) : m_perUser(perUser) {}

ZubCRegValues::~ZubCRegValues() = default;

int ZubCRegValues::SetSection(LPCWSTR section, LPCWSTR defaultValue) {
    if (!section) return 0;
    const std::wstring path = section;
    // The cursor moves only after this check, so a failed call leaves the earlier selection in
    // place.
    if (productKeyHolding(m_perUser, path).empty() && !createSection(m_perUser, path, defaultValue))
        return 0;
    m_section = section;
    return 1;
}

int ZubCRegValues::AddSection(LPCWSTR name, LPCWSTR defaultValue) {
    if (m_section.IsEmpty() || !name) return 0;
    const std::wstring path = std::wstring(m_section.GetString()) + L"\\" + name;
    if (productKeyHolding(m_perUser, path).empty()) {
        // Looked at only when the subkey is missing. An existing one is selected whatever the
        // default value says.
        if (defaultValue && std::wstring(defaultValue) == kNoCreateSection) return 0;
        if (!createSection(m_perUser, path, defaultValue)) return 0;
    }
    m_section = path.c_str();
    return 1;
}

int ZubCRegValues::RemoveLastSection() {
    const int cut = m_section.ReverseFind(L'\\');
    // ReverseFind gives -1 without a backslash and 0 for a leading one; neither leaves a parent.
    // For "A\B" it gives 1, and "A" is selected.
    if (m_section.IsEmpty() || cut <= 0) return 0;
    const CString parent = m_section.Left(cut);
    if (productKeyHolding(m_perUser, parent.GetString()).empty()) return 0;
    m_section = parent;
    return 1;
}

int ZubCRegValues::GetPlvxRegVarString(LPCWSTR name, CString& text) {
    text.Empty();
    if (!name) return 0;
    // With no section selected the value belongs to the product key itself.
    const CString path = m_section.IsEmpty() ? CString(name) : m_section + L"\\" + name;
    return m_perUser ? GetPlavex14VarFromUser(path, text) : GetPlavex14VarFromLocal(path, text);
}

int ZubCRegValues::SetPlvxRegVarString(LPCWSTR name, LPCWSTR text) {
    if (!name) return 0;
    const CString path = m_section.IsEmpty() ? CString(name) : m_section + L"\\" + name;
    return m_perUser ? SetPlavex14VarToUser(path, text) : SetPlavex14VarToLocal(path, text);
}

int ZubCRegValues::GetPlvxRegVarInt(LPCWSTR name, int& value) {
    CString text;
    if (!GetPlvxRegVarString(name, text)) return 0;
    // _wtoi stops at the first character that is no digit, so "12abc" gives 12.
    value = _wtoi(text);
    return 1;
}

int ZubCRegValues::SetPlvxRegVarInt(LPCWSTR name, int value) {
    CString text;
    text.Format(L"%d", value);
    return SetPlvxRegVarString(name, text);
}

int ZubCRegValues::GetPlvxRegList(LPCWSTR name, CStringArray& list) {
    list.RemoveAll();
    if (!name) return 0;
    std::wstring path = m_section.GetString();
    // An empty name lists the subkeys of the current section itself.
    if (*name) path = below(path, name);
    std::vector<std::wstring> names;
    if (m_perUser) {
        if (!listSubkeys(HKEY_CURRENT_USER, below(zub::productKeyPath(), path), names))
            listSubkeys(HKEY_CURRENT_USER, below(zub::productKeyPath(true), path), names);
    } else {
        listSubkeys(HKEY_LOCAL_MACHINE, below(zub::productKeyPath(true), path), names);
    }
    for (const auto& n : names) list.Add(CString(n.c_str()));
    return names.empty() ? 0 : 1;
}

int ZubCRegValues::DeleteCurrentSection() {
    if (m_section.IsEmpty()) {
        ZubInternalError(0, L"ZubCRegValues", 300);
        return 0;
    }
    const int cut = m_section.ReverseFind(L'\\');
    // A section without a parent is refused, because deleteTree needs a parent key to delete the
    // leaf from.
    if (cut <= 0) {
        ZubInternalError(0, L"ZubReg", m_perUser ? 2294 : 2319);
        return 0;
    }
    const std::wstring parent = m_section.Left(cut).GetString();
    const std::wstring leaf = m_section.Mid(cut + 1).GetString();
    // Delete where the section lives: under the running product's part or the default part.
    const std::wstring base = productKeyHolding(m_perUser, m_section.GetString());
    // The leaf is empty when the section ends in a backslash. Stopping here keeps deleteTree from
    // running with a path that names the parent itself.
    if (base.empty() || leaf.empty()) {
        ZubInternalErrorText(0, L"ZubReg", 2248, leaf.c_str());
        return 0;
    }
    return deleteTree(rootOf(m_perUser), base, parent, leaf) ? 1 : 0;
}
