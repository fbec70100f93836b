#include "libloaderapi.h"

#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "errhandlingapi.h"
#include "win/paths.h"
#include "win/text.h"

// One record per module the process knows. Modules mapped by LoadLibrary own their dlopen handle;
// modules that were mapped some other way (the program, platform libraries, modules found by
// address) are registered "pinned": they are never unmapped here.
struct HINSTANCE__ {
    void* native = nullptr;
    std::string path;             // real Linux path
    int refs = 0;
    bool owned = false;           // dlopen'ed by us: dlclose when the last reference goes
    bool attached = false;        // DllMain got DLL_PROCESS_ATTACH
    std::vector<HINSTANCE__*> implicit;  // siblings this module brought in when it was mapped
};

namespace {

std::vector<std::unique_ptr<HINSTANCE__>>& registry() {
    static std::vector<std::unique_ptr<HINSTANCE__>> r;
    return r;
}

// Modules this process released. The C library may keep such an object mapped (it never unloads
// objects with unique C++ symbols), but for the program it is gone.
std::set<std::string>& releasedPaths() {
    static std::set<std::string> r;
    return r;
}

std::string& folderSetting() {
    static std::string f;
    return f;
}

std::string realPath(const std::string& p) {
    char buf[PATH_MAX];
    return ::realpath(p.c_str(), buf) ? std::string(buf) : p;
}

// The program's own file: resolved once, since it cannot change while the program runs, and
// asked on every lookup of a text or an export.
const std::string& programPath() {
    static const std::string path = realPath("/proc/self/exe");
    return path;
}

// The resolved path of a mapped object by the name it was mapped under. Resolving walks the file
// system, and every text lookup asks which module holds its table, so each name is resolved once.
const std::string& mappedRealPath(const char* name) {
    static std::unordered_map<std::string, std::string> resolved;
    auto it = resolved.find(name);
    if (it == resolved.end()) it = resolved.emplace(name, realPath(name)).first;
    return it->second;
}

std::string baseName(const std::string& p) {
    auto slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

bool hasExtension(const std::wstring& name) {
    auto slash = name.find_last_of(L"\\/");
    auto dot = name.find_last_of(L'.');
    return dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
}

HINSTANCE__* findByPath(const std::string& path) {
    for (auto& m : registry())
        if (m->path == path) return m.get();
    return nullptr;
}

std::vector<std::string> mappedObjects() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* out = static_cast<std::vector<std::string>*>(data);
            if (info->dlpi_name && *info->dlpi_name) out->push_back(realPath(info->dlpi_name));
            return 0;
        },
        &names);
    return names;
}

// The symbol `name` when the module itself defines it (dlsym alone also searches what it links).
void* ownSymbol(void* native, const char* name) {
    if (!native || !name) return nullptr;
    void* sym = ::dlsym(native, name);
    if (!sym) return nullptr;
    link_map* own = nullptr;
    if (::dlinfo(native, RTLD_DI_LINKMAP, &own) != 0 || !own) return nullptr;
    Dl_info info{};
    link_map* where = nullptr;
    if (!::dladdr1(sym, &info, reinterpret_cast<void**>(&where), RTLD_DL_LINKMAP) || !where) return nullptr;
    return where == own ? sym : nullptr;
}

HINSTANCE__* registerPinned(const std::string& path, void* native) {
    auto rec = std::make_unique<HINSTANCE__>();
    rec->native = native;
    rec->path = path;
    rec->refs = 1;
    auto* raw = rec.get();
    registry().push_back(std::move(rec));
    return raw;
}

void sendDetach(HINSTANCE__* m) {
    if (!m->attached) return;
    m->attached = false;
    if (auto entry = reinterpret_cast<DllMainProc>(ownSymbol(m->native, "DllMain")))
        entry(m, DLL_PROCESS_DETACH, nullptr);
}

// When the process ends, the modules still attached get DLL_PROCESS_DETACH, newest first, as the
// system does for a process's loaded modules, so that their DllMain releases what it set up.
// Each attach registers one call; it runs before the static objects of the modules mapped until
// then are destroyed. Calls left over by modules unloaded meanwhile find nothing to do.
void detachNewestAtExit() {
    auto& r = registry();
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if ((*it)->attached) {
            sendDetach(it->get());
            return;
        }
}

bool sendAttach(HINSTANCE__* m) {
    auto entry = reinterpret_cast<DllMainProc>(ownSymbol(m->native, "DllMain"));
    if (!entry) return true;
    m->attached = true;
    if (entry(m, DLL_PROCESS_ATTACH, nullptr) == FALSE) return false;
    std::atexit(detachNewestAtExit);
    return true;
}

void unmap(HINSTANCE__* m) {
    sendDetach(m);
    auto deps = m->implicit;
    if (m->owned) {
        ::dlclose(m->native);
        releasedPaths().insert(m->path);
    }
    auto& r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [m](auto& p) { return p.get() == m; }), r.end());
    // Siblings are released after the module that linked them, in reverse order of attaching.
    for (auto it = deps.rbegin(); it != deps.rend(); ++it)
        if (--(*it)->refs == 0) unmap(*it);
}

// Finds the file for a module name: a path is mapped through the drive table; a bare name is
// looked for in the module folder without regard to case, with ".dll" added when it has no
// extension and is not found as given.
std::optional<std::string> locate(const std::wstring& name) {
    if (name.find_first_of(L"\\/:") != std::wstring::npos) {
        auto native = win::paths::toNative(name);
        if (native && ::access(native->c_str(), F_OK) == 0) return realPath(*native);
        if (!hasExtension(name)) {
            native = win::paths::toNative(name + L".dll");
            if (native && ::access(native->c_str(), F_OK) == 0) return realPath(*native);
        }
        return std::nullopt;
    }
    std::string folder = win::moduleFolder();
    std::vector<std::wstring> candidates{name};
    if (!hasExtension(name)) candidates.push_back(name + L".dll");
    DIR* d = ::opendir(folder.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> found;
    std::vector<std::string> entries;
    while (dirent* e = ::readdir(d)) entries.emplace_back(e->d_name);
    ::closedir(d);
    for (const auto& cand : candidates) {
        for (const auto& e : entries)
            if (e == win::toUtf8(cand)) return realPath(folder + "/" + e);
        for (const auto& e : entries)
            if (win::equalNoCase(win::fromUtf8(e), cand)) return realPath(folder + "/" + e);
    }
    return found;
}

}  // namespace

namespace win {

void setModuleFolder(const std::string& folder) { folderSetting() = folder; }

std::string moduleFolder() {
    if (!folderSetting().empty()) return folderSetting();
    const std::string& exe = programPath();
    auto slash = exe.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

void* nativeModuleHandle(HMODULE module) { return module ? module->native : nullptr; }

HMODULE moduleOfAddress(const void* address) {
    Dl_info info{};
    if (!address || !::dladdr(address, &info) || !info.dli_fname) return nullptr;
    const std::string& path = mappedRealPath(info.dli_fname);
    if (auto* m = findByPath(path)) return m;
    void* native = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!native) return nullptr;
    ::dlclose(native);  // the object stays mapped by whoever mapped it; keep the handle value
    return registerPinned(path, native);
}

int moduleReferenceCount(HMODULE module) {
    for (auto& m : registry())
        if (m.get() == module) return m->refs;
    return 0;
}

}  // namespace win

HMODULE LoadLibraryW(LPCWSTR fileName) {
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto path = locate(fileName);
    if (!path) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (auto* known = findByPath(*path)) {
        // A module mapped with the program and known so far only by an address in it is loaded
        // by name for the first time: its DllMain gets the attach it has not had yet.
        if (!known->attached && !sendAttach(known)) {
            SetLastError(ERROR_DLL_INIT_FAILED);
            return nullptr;
        }
        ++known->refs;
        return known;
    }
    releasedPaths().erase(*path);
    auto before = mappedObjects();
    void* native = ::dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!native) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    auto rec = std::make_unique<HINSTANCE__>();
    rec->native = native;
    rec->path = *path;
    rec->refs = 1;
    rec->owned = true;
    HINSTANCE__* module = rec.get();

    // Siblings mapped along with the module (its links) get their own records and attach first,
    // deepest first, as the loader initialises import dependencies before the importer.
    std::set<std::string> old(before.begin(), before.end());
    auto after = mappedObjects();
    std::vector<HINSTANCE__*> siblings;
    for (auto it = after.rbegin(); it != after.rend(); ++it) {
        if ((old.count(*it) && !releasedPaths().count(*it)) || *it == *path || findByPath(*it)) continue;
        releasedPaths().erase(*it);
        void* h = ::dlopen(it->c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!h) continue;
        auto sib = std::make_unique<HINSTANCE__>();
        sib->native = h;
        sib->path = *it;
        sib->refs = 1;
        sib->owned = true;
        siblings.push_back(sib.get());
        registry().push_back(std::move(sib));
    }
    registry().push_back(std::move(rec));
    module->implicit = siblings;
    for (auto* s : siblings) sendAttach(s);
    if (!sendAttach(module)) {
        unmap(module);
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    return module;
}

HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE, DWORD) { return LoadLibraryW(fileName); }

BOOL FreeLibrary(HMODULE module) {
    auto& r = registry();
    if (!module || std::none_of(r.begin(), r.end(), [module](auto& p) { return p.get() == module; })) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (module->refs > 0 && --module->refs == 0) {
        if (module->owned) unmap(module);
        else module->refs = 1;  // pinned modules stay mapped
    }
    return TRUE;
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    if (!moduleName) {
        const std::string& exe = programPath();
        if (auto* m = findByPath(exe)) return m;
        return registerPinned(exe, ::dlopen(nullptr, RTLD_NOW));
    }
    std::wstring wanted = moduleName;
    auto slash = wanted.find_last_of(L"\\/");
    if (slash != std::wstring::npos) wanted = wanted.substr(slash + 1);
    std::vector<std::wstring> names{wanted};
    if (!hasExtension(wanted)) names.push_back(wanted + L".dll");
    // A module mapped with the program has had no attach yet (the system gives it one at start):
    // it gets it when it is first asked for by name, before its exports are used, and so also
    // its detach at exit.
    auto attached = [](HINSTANCE__* m) {
        if (!m->attached) sendAttach(m);
        return m;
    };
    for (const auto& n : names)
        for (auto& m : registry())
            if (win::equalNoCase(win::fromUtf8(baseName(m->path)), n)) return attached(m.get());
    // A module mapped without LoadLibrary (a platform library, a link of the program).
    for (const auto& mapped : mappedObjects())
        if (!releasedPaths().count(mapped))
            for (const auto& n : names)
            if (win::equalNoCase(win::fromUtf8(baseName(mapped)), n)) {
                void* h = ::dlopen(mapped.c_str(), RTLD_NOW | RTLD_NOLOAD);
                if (!h) continue;
                ::dlclose(h);
                return attached(registerPinned(mapped, h));
            }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    if (!module || !procName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (IS_INTRESOURCE(procName)) {
        auto ordinal = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(procName));
        auto* table = reinterpret_cast<const ArchExportOrdinal*>(ownSymbol(module->native, "ArchExportOrdinals"));
        for (; table && table->name; ++table)
            if (table->ordinal == ordinal) return GetProcAddress(module, table->name);
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* sym = nullptr;
    if (module->path == programPath()) sym = ::dlsym(module->native, procName);
    else sym = ownSymbol(module->native, procName);
    if (!sym) SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(sym);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    if (!module) module = GetModuleHandleW(nullptr);
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wstring path = win::paths::fromNative(module->path);
    if (path.size() >= size) {
        std::wmemcpy(fileName, path.c_str(), size - 1);
        fileName[size - 1] = L'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::wmemcpy(fileName, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}
