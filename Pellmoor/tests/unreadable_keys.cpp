/*
 * Puts a RegOpenKeyExW in front of the registry's own, which refuses chosen paths and passes other
 * calls on with their arguments unchanged. The chosen name is shared by the whole process, so a
 * test that sets it must set it back to empty.
 */
#include "unreadable_keys.h"

#include <dlfcn.h>

#include <string_view>

#include "winerror.h"
#include "winreg.h"

namespace {

using OpenFn = LSTATUS (*)(HKEY, LPCWSTR, DWORD, REGSAM, PHKEY);

std::wstring& unreadable() {
    static std::wstring name;
    return name;
}

// The registry's own function: the next definition after this program's, found by this one's name.
OpenFn registryOpen() {
    static const OpenFn real = [] {
        Dl_info info{};
        OpenFn self = &RegOpenKeyExW;
        // dladdr gives the name as the symbol table holds it, mangled or not, which is the form
        // dlsym needs.
        if (!dladdr(reinterpret_cast<void*>(self), &info) || !info.dli_sname) return OpenFn{};
        return reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, info.dli_sname));
    }();
    return real;
}

}  // namespace

void setUnreadableKey(std::wstring name) { unreadable() = std::move(name); }

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result) {
    // The empty test is needed because every path ends with an empty text. The comparison minds
    // case and ignores key borders: "Sub" also matches "X\\MySub".
    if (!unreadable().empty() && subKey && std::wstring_view(subKey).ends_with(unreadable())) return ERROR_ACCESS_DENIED;
    const OpenFn real = registryOpen();
    return real ? real(key, subKey, options, access, result) : ERROR_INVALID_FUNCTION;
}
