// The language resource switch that every module with language libraries carries for itself:
// its module instance and name, its language table, the library loaded now and the registry
// override. Dorvan18's CResourceManager and the user-interface library's own one each keep one
// instance of ResourceSwitch.
//
// Everything here is inline, so that each module compiles its own copy: the state of one module
// never leaks into another's.
//
// The product language (the environment value PLVXLANG: 0 German, 1 English, 2 Russian, 3 Czech,
// 4 French) chooses a record of the table; its library is loaded and, for the life of a scope,
// made the current resource module. A registry override may name another library; it is applied
// once per change of its language folder. Libraries are loaded only from the module folders
// (ZubModuleFolders.h): a name with a folder elsewhere, a UNC path or a library in the current
// folder is not loaded.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "CString.h"
#include "ZubEnv.h"
#include "ZubModuleFolders.h"
#include "ZubReg.h"
#include "afxres_chain.h"
#include "libloaderapi.h"
#include "win/paths.h"
#include "win/text.h"
#include "winerror.h"
#include "winreg.h"

namespace zub::detail {

// The host's registry root for object enablers, below HKEY_LOCAL_MACHINE.
inline constexpr wchar_t kObjectDbxRegistryRoot[] = L"Software\\Autodesk\\ObjectDBX\\R18.0";

// The library file registered for the module (the product's "<module>\Language" values, else the
// host's object-enabler entry), with its language folder; empty when none.
inline std::wstring registeredLanguageLibrary(const wchar_t* moduleName, CString& languageFolder) {
    languageFolder.Empty();
    if (moduleName == nullptr || *moduleName == 0) return {};
    const std::wstring module(moduleName);

    CString folder;
    if (GetPlavex14VarFromLocal((module + L"\\Language\\CurrentLanguage").c_str(), folder) && !folder.IsEmpty()) {
        languageFolder = folder;
        CString library;
        if (GetPlavex14VarFromLocal(
                (module + L"\\Language\\" + static_cast<LPCWSTR>(folder) + L"\\" + module).c_str(), library))
            return static_cast<LPCWSTR>(library);
        return {};
    }

    const std::wstring keyPath = std::wstring(kObjectDbxRegistryRoot) + L"\\Applications\\" + module + L"\\Language";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    auto readValue = [](HKEY k, const wchar_t* name) {
        wchar_t buffer[260] = {};
        DWORD size = sizeof(buffer) - sizeof(wchar_t);
        DWORD type = 0;
        if (RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) != ERROR_SUCCESS ||
            type != REG_SZ)
            return std::wstring();
        return std::wstring(buffer);
    };
    std::wstring result;
    const std::wstring current = readValue(key, L"CurrentLanguage");
    if (!current.empty()) {
        languageFolder = current.c_str();
        HKEY sub = nullptr;
        if (RegOpenKeyExW(key, current.c_str(), 0, KEY_READ, &sub) == ERROR_SUCCESS) {
            result = readValue(sub, module.c_str());
            RegCloseKey(sub);
        }
    }
    RegCloseKey(key);
    return result;
}

class ResourceSwitch {
public:
    // Remembers the module's instance and name (an empty or null name is ignored).
    void setModule(HINSTANCE instance, const wchar_t* moduleName) {
        instance_ = instance;
        if (moduleName != nullptr && *moduleName != 0) moduleName_ = moduleName;
    }
    void setLanguageTable(std::vector<std::pair<WORD, std::wstring>> table) { table_ = std::move(table); }
    // Frees the loaded language library and forgets the table (when the module is unmapped).
    void release() {
        if (loaded_ != nullptr) FreeLibrary(loaded_);
        loaded_ = nullptr;
        table_.clear();
    }
    HINSTANCE instance() const { return instance_; }
    HINSTANCE loadedLibrary() const { return loaded_; }

    // Loads the library for a Windows language id (its low ten bits are the primary language):
    // 1 when a library of the table or the override was loaded, 0 when none fits or it cannot be
    // loaded (the library loaded before then stays).
    int loadForLanguage(unsigned languageId) {
        const WORD primary = static_cast<WORD>(languageId & 0x3FF);
        if (firstLoad_) {
            firstLoad_ = false;
            if (!overrideInProgress_) readOverride();
        }
        std::wstring name = overrideName_;
        if (name.empty()) {
            for (const auto& [id, file] : table_)
                if (id == primary) {
                    name = file;
                    break;
                }
        }
        if (name.empty()) return 0;
        name = withLibraryExtension(name);
        HMODULE library = ZubLoadLibraryFromModuleFolders(libraryPath(name).c_str());
        if (library == nullptr) return 0;
        if (loaded_ != nullptr) FreeLibrary(loaded_);
        loaded_ = library;
        return 1;
    }

    // The start of a scope: with the switch flag the library of the product language is loaded
    // again first. Makes the language library (with the flag) or the module itself current and
    // gives the handle that was current before; `switched` tells whether it changed.
    HINSTANCE beginScope(int switchToLanguage, bool& switched) {
        const HINSTANCE previous = AfxGetResourceHandle();
        if (switchToLanguage != 0) {
            const WORD language = productLanguageId();
            readOverride();
            overrideInProgress_ = !overrideName_.empty();
            loadForLanguage(language);
            overrideInProgress_ = false;
        }
        const HINSTANCE target = switchToLanguage != 0 && loaded_ != nullptr ? loaded_ : instance_;
        switched = target != nullptr && target != previous;
        if (switched) AfxSetResourceHandle(target);
        return previous;
    }

private:
    // The product language of PLVXLANG as a primary language id; 0 for an empty or unknown value.
    static WORD productLanguageId() {
        const LPCWSTR plvxlang = CM_Getenv(L"PLVXLANG", 0);
        const std::wstring value = plvxlang != nullptr ? plvxlang : L"";
        static constexpr WORD kIds[] = {7, 9, 25, 5, 12};
        if (value.size() != 1 || value[0] < L'0' || value[0] > L'4') return 0;
        return kIds[value[0] - L'0'];
    }

    // Applies a registry override once per change of its language folder.
    void readOverride() {
        overrideName_.clear();
        if (moduleName_.empty()) return;
        CString folder;
        const std::wstring library = registeredLanguageLibrary(moduleName_.c_str(), folder);
        if (library.empty() || folder.IsEmpty()) return;
        if (folder.CompareNoCase(lastOverrideFolder_.c_str()) == 0) return;
        lastOverrideFolder_ = static_cast<LPCWSTR>(folder);
        overrideName_ = library;
    }

    static std::wstring withLibraryExtension(std::wstring name) {
        const auto lastDot = name.rfind(L'.');
        if (name.find(L'.', 1) == std::wstring::npos || lastDot == std::wstring::npos || name.size() - lastDot - 1 > 3)
            name += L".Dll";
        return name;
    }

    static std::string folderOfModule(HMODULE module) {
        wchar_t path[1024] = {};
        if (module == nullptr || GetModuleFileNameW(module, path, 1024) == 0) return {};
        auto native = win::paths::toNative(path);
        return native ? std::filesystem::path(*native).parent_path().string() : std::string();
    }

    static std::string productSupportFolder() {
        const LPCWSTR plavex = CM_Getenv(L"PLAVEX", 1);
        const std::wstring product = plavex != nullptr ? plavex : L"";
        if (product.empty()) return {};
        auto native = win::paths::toNative(product + L"\\Support");
        return native ? *native : std::string();
    }

    // The path the library is loaded from: next to the library loaded now, else beside the
    // module or in its "Support" folder. Only the module folders are ever used.
    std::wstring libraryPath(const std::wstring& name) const {
        if (name.size() >= 2 && (name[1] == L':' || (name[0] == L'\\' && name[1] == L'\\'))) return name;
        std::string folder;
        if (loaded_ != nullptr) {
            folder = folderOfModule(loaded_);
            if (folder.empty()) folder = productSupportFolder();
        } else {
            const std::string own = folderOfModule(instance_);
            if (!own.empty()) {
                const std::wstring beside = win::fromUtf8(own) + L"/" + name;
                folder = zub::findInModuleFolders(beside.c_str()) ? own : (std::filesystem::path(own) / "Support").string();
            } else {
                folder = productSupportFolder();
            }
        }
        if (folder.empty()) return name;
        return win::fromUtf8(folder) + L"/" + name;
    }

    HINSTANCE instance_ = nullptr;
    std::wstring moduleName_;
    std::vector<std::pair<WORD, std::wstring>> table_;
    HMODULE loaded_ = nullptr;
    std::wstring overrideName_;
    std::wstring lastOverrideFolder_;
    bool firstLoad_ = true;
    bool overrideInProgress_ = false;
};

}  // namespace zub::detail
