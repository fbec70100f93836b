#include "CResourceManager.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ZubModuleFolders.h"
#include "afxres_chain.h"
#include "ZubEnv.h"
#include "ZubReg.h"
#include "libloaderapi.h"
#include "win/paths.h"
#include "win/text.h"
#include "winerror.h"
#include "winreg.h"

namespace fs = std::filesystem;

namespace {

// The host's registry root for object enablers, below HKEY_LOCAL_MACHINE.
constexpr wchar_t kObjectDbxRegistryRoot[] = L"Software\\Autodesk\\ObjectDBX\\R18.0";

// The resource state of this module, from mapping to unmapping.
struct ResourceState {
    HINSTANCE instance = nullptr;
    std::wstring moduleName;
    std::vector<std::pair<WORD, std::wstring>> table;
    HMODULE loaded = nullptr;
    std::wstring overrideName;
    std::wstring lastOverrideFolder;
    bool firstLoad = true;
    bool overrideInProgress = false;
};

ResourceState& state() {
    static ResourceState s;
    return s;
}

// The product language of PLVXLANG as a primary language id; 0 for an empty or unknown value.
WORD productLanguageId() {
    const LPCWSTR plvxlang = CM_Getenv(L"PLVXLANG", 0);
    const std::wstring value = plvxlang != nullptr ? plvxlang : L"";
    static constexpr WORD kIds[] = {7, 9, 25, 5, 12};
    if (value.size() != 1 || value[0] < L'0' || value[0] > L'4') return 0;
    return kIds[value[0] - L'0'];
}

// Applies a registry override once per change of its language folder.
void readOverride() {
    ResourceState& s = state();
    s.overrideName.clear();
    if (s.moduleName.empty()) return;
    CString folder;
    const std::wstring library = GetResDllFromRegistry(s.moduleName.c_str(), folder);
    if (library.empty() || folder.IsEmpty()) return;
    if (folder.CompareNoCase(s.lastOverrideFolder.c_str()) == 0) return;
    s.lastOverrideFolder = static_cast<LPCWSTR>(folder);
    s.overrideName = library;
}

std::wstring withLibraryExtension(std::wstring name) {
    const auto lastDot = name.rfind(L'.');
    if (name.find(L'.', 1) == std::wstring::npos || lastDot == std::wstring::npos ||
        name.size() - lastDot - 1 > 3)
        name += L".Dll";
    return name;
}

std::string folderOfModule(HMODULE module) {
    wchar_t path[1024] = {};
    if (module == nullptr || GetModuleFileNameW(module, path, 1024) == 0) return {};
    auto native = win::paths::toNative(path);
    return native ? fs::path(*native).parent_path().string() : std::string();
}

std::string productSupportFolder() {
    const LPCWSTR plavex = CM_Getenv(L"PLAVEX", 1);
    const std::wstring product = plavex != nullptr ? plavex : L"";
    if (product.empty()) return {};
    auto native = win::paths::toNative(product + L"\\Support");
    return native ? *native : std::string();
}

// The path the library is loaded from: next to the library loaded now, else beside the module
// or in a "Support" folder. Only the module folders are ever used (ZubModuleFolders.h).
std::wstring libraryPath(const std::wstring& name) {
    const ResourceState& s = state();
    if (name.size() >= 2 && (name[1] == L':' || (name[0] == L'\\' && name[1] == L'\\'))) return name;
    std::string folder;
    if (s.loaded != nullptr) {
        folder = folderOfModule(s.loaded);
        if (folder.empty()) folder = productSupportFolder();
    } else {
        const std::string own = folderOfModule(s.instance);
        if (!own.empty()) {
            const std::wstring beside = win::fromUtf8(own) + L"/" + name;
            folder = zub::findInModuleFolders(beside.c_str()) ? own : (fs::path(own) / "Support").string();
        } else {
            folder = productSupportFolder();
        }
    }
    if (folder.empty()) return name;
    return win::fromUtf8(folder) + L"/" + name;
}

}  // namespace

CResLangRecord::CResLangRecord(WORD languageId, const CString& fileName)
    : m_wLangId(languageId), m_cStrFileName(fileName) {}
CResLangRecord::~CResLangRecord() = default;

CResLangArray::~CResLangArray() { DeleteAll(); }

void CResLangArray::AddRecord(WORD languageId, const CString& fileName) {
    Add(new CResLangRecord(languageId, fileName));
}

CResLangRecord* CResLangArray::GetRecord(INT_PTR index) const {
    if (index < 0 || index >= GetSize()) return nullptr;
    return static_cast<CResLangRecord*>(GetAt(index));
}

void CResLangArray::DeleteAll() {
    for (INT_PTR i = 0; i < GetSize(); ++i) delete static_cast<CResLangRecord*>(GetAt(i));
    RemoveAll();
}

CResourceManager::CResourceManager(int switchToLanguage) : m_hPrevious(AfxGetResourceHandle()) {
    ResourceState& s = state();
    if (switchToLanguage != 0) {
        const WORD language = productLanguageId();
        readOverride();
        s.overrideInProgress = !s.overrideName.empty();
        ZubResLoadForLanguage(language);
        s.overrideInProgress = false;
    }
    HINSTANCE target = switchToLanguage != 0 && s.loaded != nullptr ? s.loaded : s.instance;
    if (target != nullptr && target != m_hPrevious) {
        AfxSetResourceHandle(target);
        m_switched = true;
    }
}

CResourceManager::~CResourceManager() {
    if (m_switched) AfxSetResourceHandle(m_hPrevious);
}

const wchar_t* GetResDllFromRegistry(const wchar_t* moduleName, CString& languageFolder) {
    static std::wstring result;
    result.clear();
    languageFolder.Empty();
    if (moduleName == nullptr || *moduleName == 0) return result.c_str();
    const std::wstring module(moduleName);

    CString folder;
    if (GetPlavex14VarFromLocal((module + L"\\Language\\CurrentLanguage").c_str(), folder) &&
        !folder.IsEmpty()) {
        languageFolder = folder;
        CString library;
        if (GetPlavex14VarFromLocal(
                (module + L"\\Language\\" + static_cast<LPCWSTR>(folder) + L"\\" + module).c_str(), library))
            result = static_cast<LPCWSTR>(library);
        return result.c_str();
    }

    const std::wstring keyPath = std::wstring(kObjectDbxRegistryRoot) + L"\\Applications\\" + module + L"\\Language";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return result.c_str();
    auto readValue = [](HKEY k, const wchar_t* name) {
        wchar_t buffer[260] = {};
        DWORD size = sizeof(buffer) - sizeof(wchar_t);
        DWORD type = 0;
        if (RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) != ERROR_SUCCESS ||
            type != REG_SZ)
            return std::wstring();
        return std::wstring(buffer);
    };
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
    return result.c_str();
}

unsigned GetLangLCID(int productLanguage) {
    switch (productLanguage) {
        case 1: return 9;
        case 2: return 25;
        case 3: return 5;
        case 4: return 12;
        default: return 7;
    }
}

void ZubResSetModule(HINSTANCE instance, const wchar_t* moduleName) {
    state().instance = instance;
    if (moduleName != nullptr && *moduleName != 0) state().moduleName = moduleName;
}

void ZubResSetLanguageTable(const CResLangArray& table) {
    auto& copy = state().table;
    copy.clear();
    for (INT_PTR i = 0; i < table.GetSize(); ++i)
        if (const CResLangRecord* record = table.GetRecord(i))
            copy.emplace_back(record->m_wLangId, static_cast<LPCWSTR>(record->m_cStrFileName));
}

void ZubResRelease() {
    ResourceState& s = state();
    if (s.loaded != nullptr) FreeLibrary(s.loaded);
    s.loaded = nullptr;
    s.table.clear();
}

int ZubResLoadForLanguage(unsigned languageId) {
    ResourceState& s = state();
    const WORD primary = static_cast<WORD>(languageId & 0x3FF);
    if (s.firstLoad) {
        s.firstLoad = false;
        if (!s.overrideInProgress) readOverride();
    }
    std::wstring name = s.overrideName;
    if (name.empty()) {
        for (const auto& [id, file] : s.table)
            if (id == primary) {
                name = file;
                break;
            }
    }
    if (name.empty()) return 0;
    name = withLibraryExtension(name);
    HMODULE library = ZubLoadLibraryFromModuleFolders(libraryPath(name).c_str());
    if (library == nullptr) return 0;
    if (s.loaded != nullptr) FreeLibrary(s.loaded);
    s.loaded = library;
    return 1;
}

HINSTANCE ZubResLoadedLibrary() { return state().loaded; }
