/*
 * Serves strings, dialogs, menus, bitmaps and icons from a table that a module exports through a
 * function. moduleResources() finds and checks that table, the find functions search it, and the
 * Win32-style calls at the end turn the results into handles and error codes. A handle is the
 * address of a record in the table, so nothing is copied and the module must stay loaded while it
 * is used. FindResourceW has to come before LoadResource and SizeofResource, since it notes which
 * handles are bitmaps or icons.
 */
#include "winresource.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <map>

#include "errhandlingapi.h"
#include "libloaderapi.h"

namespace win::res {

namespace {

using TableFn = const ResourceTable* (*)();

}  // namespace

const ResourceTable* moduleResources(HMODULE module) {
    // A null module means the program itself.
    if (!module) module = GetModuleHandleW(nullptr);
    // A handle of a module that was freed must not be followed.
    if (!module || win::moduleReferenceCount(module) == 0) return nullptr;
    // Looking up the table is not a failure the caller should see in GetLastError.
    DWORD lastError = GetLastError();
    auto fn = reinterpret_cast<TableFn>(GetProcAddress(module, kResourceTableSymbol));
    // For the program the lookup runs through the global scope, which also holds the libraries it
    // links: only a table the program itself defines is the program's.
    if (fn && win::moduleOfAddress(reinterpret_cast<const void*>(fn)) != module) fn = nullptr;
    SetLastError(lastError);
    if (!fn) return nullptr;
    const ResourceTable* table = fn();
    // The fields are read with the layout of this version, so a table of another version counts as
    // none.
    return table && table->version == kResourceTableVersion ? table : nullptr;
}

std::optional<StringResource> findString(HMODULE module, UINT id) {
    const ResourceTable* table = moduleResources(module);
    if (!table) return std::nullopt;
    // Tables are tried in order and the first hit wins, so their order decides which language is
    // returned.
    for (std::size_t t = 0; t < table->stringTableCount; ++t) {
        const StringTable& st = table->stringTables[t];
        const StringEntry* end = st.entries + st.count;
        // The binary search needs the entries of a table sorted by ascending id.
        const StringEntry* it =
            std::lower_bound(st.entries, end, id, [](const StringEntry& e, UINT v) { return e.id < v; });
        // An empty entry counts as absent, so a later table can still supply the text.
        if (it != end && it->id == id && it->length > 0)
            return StringResource{std::wstring_view(it->text, it->length), st.language};
    }
    return std::nullopt;
}

const DialogTemplate* findDialog(HMODULE module, UINT id) {
    const ResourceTable* table = moduleResources(module);
    if (!table) return nullptr;
    for (std::size_t i = 0; i < table->dialogCount; ++i)
        if (table->dialogs[i].id == id) return &table->dialogs[i];
    return nullptr;
}

const MenuResource* findMenu(HMODULE module, UINT id) {
    const ResourceTable* table = moduleResources(module);
    if (!table) return nullptr;
    for (std::size_t i = 0; i < table->menuCount; ++i)
        if (table->menus[i].id == id) return &table->menus[i];
    return nullptr;
}

// The id alone is not enough here, because a bitmap and an icon may share one.
const DataResource* findData(HMODULE module, UINT id, UINT type) {
    const ResourceTable* table = moduleResources(module);
    if (!table) return nullptr;
    for (std::size_t i = 0; i < table->dataCount; ++i)
        if (table->data[i].id == id && table->data[i].type == type) return &table->data[i];
    return nullptr;
}

}  // namespace win::res

namespace {

// The bitmaps and icons handed out by FindResourceW, so that LoadResource can tell them from
// templates and menus.
std::map<HRSRC, const win::res::DataResource*>& dataHandles() {
    static std::map<HRSRC, const win::res::DataResource*> handles;
    return handles;
}

// The id of a resource name: MAKEINTRESOURCE(id) or "#<decimal id>"; 0 for other names (named
// resources are not supported).
UINT resourceId(LPCWSTR name) {
    if (!name) return 0;
    if (IS_INTRESOURCE(name)) return static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    if (name[0] != L'#' || !name[1]) return 0;
    unsigned long value = 0;
    for (const wchar_t* p = name + 1; *p; ++p) {
        if (!std::iswdigit(static_cast<wint_t>(*p))) return 0;
        // "#101" runs through 1, 10 and 101.
        value = value * 10 + static_cast<unsigned long>(*p - L'0');
        // Ids have 16 bits, so "#65536" is refused. Stopping inside the loop also keeps a long
        // digit run from overflowing.
        if (value > 0xFFFF) return 0;
    }
    return static_cast<UINT>(value);
}

}  // namespace

int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
    if (!lpBuffer || cchBufferMax < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto found = win::res::findString(hInstance, uID);
    if (!found) {
        if (cchBufferMax > 0) lpBuffer[0] = L'\0';
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // With a size of 0, lpBuffer is really the address of a pointer, which receives the text
    // inside the module's table. Nothing is copied, and the caller must go by the returned length.
    if (cchBufferMax == 0) {
        *reinterpret_cast<LPCWSTR*>(lpBuffer) = found->text.data();
        return static_cast<int>(found->text.size());
    }
    // One place is kept for the terminator: "Hello" in a buffer of 4 becomes "Hel" and returns 3.
    // A buffer of 1 gets only the terminator and returns 0.
    std::size_t n = std::min(found->text.size(), static_cast<std::size_t>(cchBufferMax - 1));
    std::wmemcpy(lpBuffer, found->text.data(), n);
    lpBuffer[n] = L'\0';
    return static_cast<int>(n);
}

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
    UINT id = resourceId(lpName);
    const void* record = nullptr;
    // Types are compared as pointer values, so a type given as text such as "#5" is not
    // recognised.
    if (lpType == RT_DIALOG) {
        // Id 0 stands for a name that could not be turned into an id; it skips the search and ends
        // as name not found.
        if (id) record = win::res::findDialog(hModule, id);
    } else if (lpType == RT_MENU) {
        if (id) record = win::res::findMenu(hModule, id);
    } else if (lpType == RT_BITMAP || lpType == RT_ICON) {
        // These numbers must agree with the type stored in the module's data records.
        const UINT type = lpType == RT_BITMAP ? 2u : 3u;
        const win::res::DataResource* data = id ? win::res::findData(hModule, id, type) : nullptr;
        if (data) {
            auto h = reinterpret_cast<HRSRC>(const_cast<win::res::DataResource*>(data));
            // Without this entry LoadResource would return the record and not its bytes, and
            // SizeofResource would fail.
            dataHandles()[h] = data;
            return h;
        }
    } else {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    if (!record) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<void*>(record));
}

// Bitmaps and icons give their raw bytes; a dialog or menu handle is passed on as it is, so the
// caller gets the record. A null handle sets the error and comes back as null.
HGLOBAL LoadResource(HMODULE, HRSRC hResInfo) {
    if (!hResInfo) SetLastError(ERROR_INVALID_HANDLE);
    if (auto it = dataHandles().find(hResInfo); it != dataHandles().end())
        return const_cast<unsigned char*>(it->second->bytes);
    return reinterpret_cast<HGLOBAL>(hResInfo);
}

// Sizes are known only for bitmaps and icons; a dialog or menu handle fails with
// ERROR_INVALID_HANDLE.
DWORD SizeofResource(HMODULE, HRSRC hResInfo) {
    auto it = dataHandles().find(hResInfo);
    if (it == dataHandles().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(it->second->size);
}

LPVOID LockResource(HGLOBAL hResData) { return hResData; }

// FALSE is this call's success result in Win32. The bytes belong to the module's table, so there
// is nothing to release.
BOOL FreeResource(HGLOBAL) { return FALSE; }
