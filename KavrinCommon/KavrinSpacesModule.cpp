// The outside spaces module: which file each slot names, which slot is in use, and the lookups
// through it. Every step falls back silently (KavrinCommon18.h).
#include "KavrinSpacesModule.h"

#include <array>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "KavrinCommon18.h"
#include "ZubEnv.h"
#include "acedfindfile.h"
#include "adscodes.h"
#include "fileapi.h"
#include "libloaderapi.h"
#include "rxregsvc.h"
#include "win/text.h"
#include "winerror.h"
#include "winreg.h"

namespace {

constexpr int kPathBufferSize = 512;

struct Slot {
    bool loaded = false;
    KavrinGetRaumartIdFromNameProc raumartIdFromName = nullptr;
    KavrinGetIdStandardRaumartProc idStandardRaumart = nullptr;
    KavrinGetcStrVorgabeRaumartProc cStrVorgabeRaumart = nullptr;
};

struct SpacesModules {
    std::array<Slot, 2> slots;
    int inUse = 0;
    int spacesVersion = 1;
};

SpacesModules& modules() {
    static SpacesModules state;
    return state;
}

const Slot& slotInUse() { return modules().slots[static_cast<std::size_t>(modules().inUse)]; }

// The host release from the host's product key: the five characters after "AutoCAD" and one
// separator ("R18.0").
std::wstring hostRelease() {
    const std::wstring key = acrxProductKey();
    const auto at = key.find(L"AutoCAD");
    if (at == std::wstring::npos || at + 8 > key.size()) return {};
    return key.substr(at + 8, 5);
}

// The settings file: "DorvanUi.ini" beside the user-interface module when the host finds it.
std::wstring settingsFile() {
    wchar_t found[kPathBufferSize] = {};
    if (acedFindFile(L"DorvanUi.arx", found, kPathBufferSize) == RTNORM) {
        std::wstring path = found;
        const auto slash = path.find_last_of(L"\\/");
        if (slash != std::wstring::npos) return path.substr(0, slash + 1) + L"DorvanUi.ini";
    }
    return L"DorvanUi.ini";
}

// The value "SpacesVersion" of the product key as a number; 1 when it cannot be read.
int readSpacesVersion(const std::wstring& product, const std::wstring& version) {
    const std::wstring keyPath = L"Software\\Holdrak\\" + product + L"\\" + version;
    std::wstring text = L"1";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        wchar_t value[kPathBufferSize] = {};
        DWORD size = (kPathBufferSize - 1) * sizeof(wchar_t);
        DWORD type = 0;
        if (RegQueryValueExW(key, L"SpacesVersion", nullptr, &type, reinterpret_cast<LPBYTE>(value), &size) ==
                ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ))
            text = value;
        RegCloseKey(key);
    }
    return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

// The room module that serves a host release in slot 1; empty for an unknown release.
std::wstring roomModuleFile(const std::wstring& version) {
    if (version == L"R16.0") return L"KavraxDBX40.dbx";
    if (version == L"R16.1") return L"KavraxDBX45.dbx";
    if (version == L"R16.2") return L"KavraxDBX47.dbx";
    if (version == L"R17.0") return L"KavraxDBX50.dbx";
    if (version == L"R17.1" || version == L"R18.0") return L"KavraxDBX.dbx";
    return {};
}

// Where the module file is: the host's file search, else the shared folder of the common
// program files; empty when neither has it.
std::wstring locateModule(const std::wstring& file) {
    if (file.empty()) return {};
    wchar_t found[kPathBufferSize] = {};
    if (acedFindFile(file.c_str(), found, kPathBufferSize) == RTNORM) return found;
    const char* common = std::getenv("CommonProgramFiles");
    if (common == nullptr || *common == 0) return {};
    const std::wstring shared = win::fromUtf8(common) + L"\\Autodesk Shared\\" + file;
    const DWORD attributes = GetFileAttributesW(shared.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {};
    return shared;
}

void bindSlot(Slot& slot, const std::wstring& file) {
    slot = Slot{};
    const std::wstring path = locateModule(file);
    if (path.empty()) return;
    HMODULE module = LoadLibraryW(path.c_str());
    if (module == nullptr) return;
    // The module stays loaded for the life of the process.
    slot.raumartIdFromName =
        reinterpret_cast<KavrinGetRaumartIdFromNameProc>(GetProcAddress(module, "Exp_getRaumartIdFromName"));
    slot.idStandardRaumart =
        reinterpret_cast<KavrinGetIdStandardRaumartProc>(GetProcAddress(module, "Exp_getIdStandardRaumart"));
    slot.cStrVorgabeRaumart =
        reinterpret_cast<KavrinGetcStrVorgabeRaumartProc>(GetProcAddress(module, "Exp_getcStrVorgabeRaumart"));
    slot.loaded = true;
}

}  // namespace

namespace kavrin {

void bindSpacesModules() {
    const std::wstring release = hostRelease();
    const std::wstring iniFile = settingsFile();
    std::wstring product = L"Holdrak BD";
    std::wstring version = L"R16.1";
    if (ZUB_InitIni()) {
        wchar_t text[kPathBufferSize] = {};
        if (ZUB_GetPrivateProfileString(L"Settings", L"Product", L"vT", text, kPathBufferSize, iniFile.c_str()) > 0)
            product = text;
        if (ZUB_GetPrivateProfileString(L"Settings", L"Version", L"R16.1", text, kPathBufferSize, iniFile.c_str()) > 0)
            version = text;
        ZUB_CloseIni();
    }
    // The files and the key follow the running host, whatever release the settings name.
    if (version != release) version = release;

    SpacesModules& state = modules();
    state.spacesVersion = readSpacesVersion(product, version);
    state.inUse = state.spacesVersion == 2 || state.spacesVersion == 3 ? 1 : 0;
    const std::array<std::wstring, 2> files = {L"Kavrin18.dbx", roomModuleFile(version)};
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!state.slots[i].loaded) bindSlot(state.slots[i], files[i]);
}

bool allSpacesModulesLoaded() { return modules().slots[0].loaded && modules().slots[1].loaded; }

}  // namespace kavrin

int KavrinGetRaumartIdFromName(const CString& name, AcDbObjectId& id, AcDbDatabase* pDb) {
    const auto lookup = slotInUse().raumartIdFromName;
    if (lookup == nullptr) return 0;
    CString asked = name;
    return lookup(asked, id, pDb);
}

int KavrinGetIdStandardRaumart(AcDbObjectId& id, AcDbDatabase* pDb) {
    const auto lookup = slotInUse().idStandardRaumart;
    return lookup != nullptr ? lookup(id, pDb) : 0;
}

int KavrinGetcStrVorgabeRaumart(const AcDbObjectId& id, CString& name) {
    const auto lookup = slotInUse().cStrVorgabeRaumart;
    if (lookup == nullptr) return 0;
    AcDbObjectId asked = id;
    return lookup(asked, name);
}

int KavrinGetSpacesModuleIndex() { return modules().inUse; }

void KavrinSetSpacesModuleIndex(int index) {
    if (index == 0 || index == 1) modules().inUse = index;
}
