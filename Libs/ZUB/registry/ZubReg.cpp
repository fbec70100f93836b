/*
 * Reads and writes product settings and looks up AutoCAD host settings in the Windows registry.
 * Paths are put together from one shared RegistryState: product name and release give the product
 * key, while hostRoot and the host's CurVer value give the host key. refreshRelease takes the
 * release from ACADVER as soon as it is available, so it runs before release or hostRoot is used.
 * Reading the current host product also settles the standalone and architecture flags, on which
 * later calls rely.
 */
#include "ZubReg.h"

#include <cwchar>
#include <string>
#include <vector>

#include "ZubProductKey.h"
#include "ZubRegKey.h"
#include "acedsysvar.h"


namespace {

constexpr std::size_t kProductNameMax = 259;

// In standalone and architecture, -1 means not yet decided; SetToAcadProduct replaces both with 0
// or 1 on its first call. The release and hostRoot defaults serve until refreshRelease has a host
// version.
struct RegistryState {
    std::wstring productName;             // with its leading backslash, or empty
    int priority = 1;
    std::wstring release = L"R16.0";
    std::wstring hostRoot = L"Software\\Autodesk\\AutoCAD\\R16.0";
    bool releaseSet = false;
    std::wstring versionCache;            // first four characters of ACADVER
    bool versionCached = false;
    int standalone = -1;
    int architecture = -1;
    int (*isFullProduct)() = nullptr;     // told by the frame
};

// Built on first use, so the state is ready even for a caller that runs during static
// initialisation.
RegistryState& state() {
    static RegistryState s;
    return s;
}

bool runsFullProduct() { return state().isFullProduct != nullptr && state().isFullProduct() != 0; }

// Fixes the release part once ACADVER answers; until then every call tries again.
void refreshRelease() {
    auto& s = state();
    if (s.releaseSet) return;
    CString version;
    GetAcadVerShort(version);
    // Without a host version the release stays "R16.0": a key ending in a bare "R" would name
    // no release at all.
    if (version.IsEmpty()) return;
    // From here on the release is not derived again. Version "16.2" gives "R16.2", and the host
    // root ends in the same part.
    s.releaseSet = true;
    s.release = L"R" + std::wstring(version.GetString());
    s.hostRoot = L"Software\\Autodesk\\AutoCAD\\" + s.release;
}

// A directory counts as existing too; an empty path is refused before the system is asked.
bool fileExists(const std::wstring& path) {
    return !path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int readProductValue(HKEY root, LPCWSTR valuePath, CString& text) {
    if (!valuePath) return 0;
    std::wstring subkey, name;
    zub::splitValuePath(valuePath, subkey, name);
    std::wstring path = zub::productKeyPath();
    if (!subkey.empty()) path += L"\\" + subkey;
    ZubRegKey key;
    if (!key.Open(root, path)) return 0;
    std::wstring value;
    if (key.ReadString(name, value)) {
        text = value.c_str();
        return 1;
    }
    // An empty name stands for the key's default value. The key has been opened by now, so an
    // unset default reads as empty text and succeeds: "Sub\" answers 1 when Sub can be opened,
    // whereas "Sub\Name" without that value answers 0 and leaves the text as it was.
    if (name.empty()) {
        text.Empty();
        return 1;
    }
    return 0;
}

int writeProductValue(HKEY root, LPCWSTR valuePath, LPCWSTR text) {
    // An empty text is a valid value to write; a null one is refused.
    if (!valuePath || !text) return 0;
    std::wstring subkey, name;
    zub::splitValuePath(valuePath, subkey, name);
    std::wstring path = zub::productKeyPath();
    if (!subkey.empty()) path += L"\\" + subkey;
    ZubRegKey key;
    if (!key.Create(root, path)) return 0;
    return key.WriteString(name, text) ? 1 : 0;
}

int readString(HKEY root, const std::wstring& path, const std::wstring& name, std::wstring& text) {
    ZubRegKey key;
    if (!key.Open(root, path)) return 0;
    return key.ReadString(name, text) ? 1 : 0;
}

// The host root plus "\" + the current product key when that can be read.
std::wstring hostProductPath() {
    // This must come before hostRoot is copied, or the path could still carry the default release.
    refreshRelease();
    std::wstring path = state().hostRoot;
    CString current;
    if (GetAcadCurrentVersion(current)) path += L"\\" + std::wstring(current.GetString());
    return path;
}

}  // namespace

namespace zub {

std::wstring productKeyPath(bool defaultPart) {
    refreshRelease();
    const auto& s = state();
    // The conditional yields a temporary copy, which the const reference keeps alive to the end of
    // the function. Either part begins with a backslash, so it can be joined directly to the key
    // before it.
    const std::wstring& part =
        (defaultPart || s.productName.empty()) ? std::wstring(kDefaultProductPart) : s.productName;
    return L"Software\\Holdrak" + part + L"\\" + s.release;
}

void splitValuePath(const std::wstring& valuePath, std::wstring& subkey, std::wstring& valueName) {
    // "A\B\C" splits into "A\B" and "C", and "A\" into "A" and an empty name. "\C" stays whole,
    // backslash included, as the value name.
    const auto cut = valuePath.rfind(L'\\');
    if (cut == std::wstring::npos || cut == 0) {
        subkey.clear();
        valueName = valuePath;
        return;
    }
    subkey = valuePath.substr(0, cut);
    valueName = valuePath.substr(cut + 1);
}

}  // namespace zub

// ---- Product name, priority and release ------------------------------------------------------

void SetFullProductQuery(int (*isFullProduct)()) { state().isFullProduct = isFullProduct; }

void SetPlavexOtherProduct(LPCWSTR name) {
    auto& s = state();
    // While the full product runs, even a proper name clears the stored one, so productKeyPath
    // falls back to the default part.
    if (!name || !*name || runsFullProduct()) {
        s.productName.clear();
        return;
    }
    std::wstring stored = name;
    if (stored.front() != L'\\') stored.insert(stored.begin(), L'\\');
    // The length includes the added backslash. A name that is too long leaves the previous one in
    // force.
    if (stored.size() > kProductNameMax) return;
    s.productName = std::move(stored);
}

// The pointer leads into the shared state and holds only until the product name is next changed.
LPCWSTR GetPlavexOtherProduct() { return state().productName.c_str(); }

void SetPriority(int priority) { state().priority = priority; }

int GetPriority() { return state().priority; }

LPCWSTR GetPlavexCurrentVersion() {
    refreshRelease();
    // Points into the shared state; copy the text if it must outlast a later change of the
    // release.
    return state().release.c_str();
}

int GetAcadVerShort(CString& version) {
    auto& s = state();
    if (!s.versionCached) {
        resbuf rb{};
        // A failed query is not cached, so the next call asks the host again.
        if (acedGetVar(L"ACADVER", &rb) != RTNORM) return 0;
        std::wstring value;
        if (rb.restype == RTSTR && rb.resval.rstring) {
            value = rb.resval.rstring;
            // acedGetVar allocates the string and leaves freeing it to the caller.
            free(rb.resval.rstring);
        }
        // Of "16.2s (LMS Tech)" this keeps "16.2".
        s.versionCache = value.substr(0, 4);
        s.versionCached = true;
    }
    version = s.versionCache.c_str();
    return 1;
}

CZubSetRegistry::CZubSetRegistry() : m_productSet(0) {}

CZubSetRegistry::~CZubSetRegistry() = default;

void CZubSetRegistry::SetProductName(LPCWSTR name) {
    SetPlavexOtherProduct(name);
    m_productSet = (name && *name) ? 1 : 0;
}

// The :: is needed: without it the member would call itself without end.
void CZubSetRegistry::SetPriority(int priority) { ::SetPriority(priority); }

// ---- Product values --------------------------------------------------------------------------

int GetPlavex14VarFromUser(LPCWSTR valuePath, CString& text) {
    return readProductValue(HKEY_CURRENT_USER, valuePath, text);
}

int SetPlavex14VarToUser(LPCWSTR valuePath, LPCWSTR text) {
    return writeProductValue(HKEY_CURRENT_USER, valuePath, text);
}

int GetPlavex14VarFromLocal(LPCWSTR valuePath, CString& text) {
    return readProductValue(HKEY_LOCAL_MACHINE, valuePath, text);
}

int SetPlavex14VarToLocal(LPCWSTR valuePath, LPCWSTR text) {
    return writeProductValue(HKEY_LOCAL_MACHINE, valuePath, text);
}

// Finds the product whose registered directory is the one that holds the given program file. Each
// product subkey is tried under the current release first and then under R15.0, comparing
// directories without regard to case; the subkey's name is the answer.
int GetProductNameFromFullAppName(LPCWSTR fullAppName, CString& product) {
    product.Empty();
    if (!fullAppName) return 0;
    const std::wstring full = fullAppName;
    const auto slash = full.rfind(L'\\');
    if (slash == std::wstring::npos) return 0;
    const std::wstring directory = full.substr(0, slash);
    // The search starts at the last backslash, so a dot in a directory name does not count as the
    // file's extension.
    if (full.find(L'.', slash) == std::wstring::npos) return 0;

    ZubRegKey maker;
    std::vector<std::wstring> products;
    if (!maker.Open(HKEY_LOCAL_MACHINE, L"Software\\Holdrak") || !maker.EnumSubkeys(products))
        return 0;

    refreshRelease();
    const std::wstring releases[] = {state().release, L"R15.0"};
    for (const auto& release : releases) {
        for (const auto& name : products) {
            std::wstring installed;
            if (!readString(HKEY_LOCAL_MACHINE, L"Software\\Holdrak\\" + name + L"\\" + release,
                            L"PLAVEX", installed))
                continue;
            if (CString(installed.c_str()).CompareNoCase(directory.c_str()) != 0) continue;
            // A match under R15.0 changes the shared release, so product paths built afterwards
            // use it. hostRoot is not changed.
            if (release == L"R15.0") state().release = release;
            product = name.c_str();
            return 1;
        }
        // When the current release is itself R15.0, both entries are equal and a second pass would
        // repeat the first.
        if (release == L"R15.0") break;
    }
    return 0;
}

int ZubGetMyFullFileName(LPCWSTR name, CString& fileName) {
    fileName.Empty();
    if (!name) return 0;
    wchar_t buffer[MAX_PATH] = {};
    // The path comes from the module that holds the current resources; `name` is merely tested for
    // null.
    const DWORD length = GetModuleFileNameW(AfxGetResourceHandle(), buffer, MAX_PATH);
    // A result of MAX_PATH means the path was cut off, so it is refused like a failure.
    if (length == 0 || length >= MAX_PATH) return 0;
    fileName = buffer;
    return fileExists(buffer) ? 1 : 0;
}

// ---- Host integration ------------------------------------------------------------------------

int GetAcadCurrentVersion(CString& productKey) {
    refreshRelease();
    std::wstring value;
    if (!readString(HKEY_CURRENT_USER, state().hostRoot, L"CurVer", value) || value.empty()) return 0;
    productKey = value.c_str();
    // Passing the key on here is what settles the flags that ArchIsStandaloneAutoCAD and
    // ArchIsADT_AutoCAD answer.
    SetToAcadProduct(productKey);
    return 1;
}

void SetToAcadProduct(LPCWSTR productKey) {
    auto& s = state();
    // The first call decides for the rest of the run, even with a null key, which leaves both
    // flags 0.
    if (s.standalone >= 0) return;
    const std::wstring key = productKey ? productKey : L"";
    const auto dash = key.find(L'-');
    s.standalone = 0;
    s.architecture = 0;
    if (dash == std::wstring::npos || dash < 1) return;
    const wchar_t next = dash + 1 < key.size() ? key[dash + 1] : L'\0';
    const wchar_t after = dash + 2 < key.size() ? key[dash + 2] : L'\0';
    // The characters after the first dash decide. "ACAD-4:407" and "ACAD-12:407" set architecture;
    // "ACAD-1:407" has no 2 after the 1 and sets standalone. The two-character test must come
    // first, or "12" would count as standalone.
    if (next == L'4' || (next == L'1' && after == L'2')) {
        s.architecture = 1;
    } else if (next == L'1') {
        s.standalone = 1;
    }
}

// An undecided flag (-1) answers 0, as it does in ArchIsADT_AutoCAD, so the host product should
// have been read before.
int ArchIsStandaloneAutoCAD() { return state().standalone > 0 ? 1 : 0; }

int ArchIsADT_AutoCAD() { return state().architecture > 0 ? 1 : 0; }

int GetAcadCurrentProfil(CString& profile) {
    std::wstring value;
    // The empty name reads the default value of the Profiles key, which holds the current
    // profile's name.
    if (!readString(HKEY_CURRENT_USER, hostProductPath() + L"\\Profiles", L"", value)) return 0;
    profile = value.c_str();
    return profile.IsEmpty() ? 0 : 1;
}

int GetStringFromProfile(LPCWSTR profile, LPCWSTR subkey, LPCWSTR valueName, CString& text) {
    if (!profile || !*profile) return 0;
    std::wstring path = hostProductPath() + L"\\Profiles\\" + profile;
    if (subkey && *subkey) path += std::wstring(L"\\") + subkey;
    std::wstring value;
    // A null value name reads the default value of the key. The caller's text changes only on
    // success.
    if (!readString(HKEY_CURRENT_USER, path, valueName ? valueName : L"", value)) return 0;
    text = value.c_str();
    return 1;
}

int GetTemplatePath(LPCWSTR profile, CString& path) {
    return GetStringFromProfile(profile, L"General", L"TemplatePath", path);
}

int GetLastTemplate(LPCWSTR profile, CString& path) {
    return GetStringFromProfile(profile, L"General", L"LastTemplate", path);
}

void GetProfileName(LPCWSTR, CString& profile) { profile = L"Holdrak_BD"; }

void RemoveToolBarsForUser(LPCWSTR profileSuffix) {
    // hostProductPath must run before the next line: it reads the current product and so settles
    // the flag that ArchIsADT_AutoCAD answers.
    std::wstring path = hostProductPath() + L"\\Profiles\\";
    path += ArchIsADT_AutoCAD() == 1 ? L"PlavexADT-" : L"PLAVEX-";
    if (profileSuffix) path += profileSuffix;
    ZubRegKey key;
    if (!key.Create(HKEY_CURRENT_USER, path)) return;
    (void)key.DeleteSubkey(L"Toolbars");
}

int GetAcadCurrentLanguage(CString& language) {
    // The low ten bits of a Windows language id are the primary language. 1033 gives 9, English,
    // which falls to the default case and serves when LocaleId cannot be read.
    int primary = 1033 & 0x3FF;
    std::wstring value;
    if (readString(HKEY_LOCAL_MACHINE, hostProductPath(), L"LocaleId", value) && !value.empty())
        primary = static_cast<int>(std::wcstol(value.c_str(), nullptr, 16) & 0x3FF);
    // LocaleId is parsed as hexadecimal: "407" is 0x407, whose low ten bits are 7, German; "40C"
    // gives 12, French. Regional variants of a language thus share one case.
    switch (primary) {
        case 5: language = L"CZech"; break;
        case 7: language = L"German"; break;
        case 10: language = L"Spanish"; break;
        case 12: language = L"French"; break;
        case 16: language = L"Italian"; break;
        case 25: language = L"Russian"; break;
        default: language = L"English"; break;
    }
    return 1;
}

int GetAcadFullNameFromLocal(LPCWSTR productKey, CString& fullName) {
    fullName.Empty();
    refreshRelease();
    std::wstring path = state().hostRoot;
    // Without a product key the value is looked up directly under the host root.
    if (productKey && *productKey) path += std::wstring(L"\\") + productKey;
    std::wstring value;
    if (!readString(HKEY_LOCAL_MACHINE, path, L"ProductName", value)) return 0;
    fullName = value.c_str();
    return fullName.IsEmpty() ? 0 : 1;
}

int GetAcadFullPathFromLocal(LPCWSTR productKey, CString& path) {
    refreshRelease();
    std::wstring keyPath = state().hostRoot;
    if (productKey && *productKey) keyPath += std::wstring(L"\\") + productKey;
    std::wstring candidate;
    if (readString(HKEY_LOCAL_MACHINE, keyPath, L"AcadLocation", candidate) && !candidate.empty())
        candidate += L"\\Acad.Exe";
    // Covers a missing location value as well as a location without the program, since an empty
    // candidate does not exist either. The uninstall entry's icon is then tried.
    if (!fileExists(candidate)) {
        std::wstring icon;
        candidate.clear();
        if (readString(HKEY_LOCAL_MACHINE,
                       L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                       L"{5783F2D7-0001-0407-0002-0060B0CE6BBA}",
                       L"DisplayIcon", icon)) {
            // An icon entry has the form "path,index", so the part before the last comma is the
            // file. Without a comma the candidate stays empty and the lookup fails below.
            const auto comma = icon.rfind(L',');
            if (comma != std::wstring::npos && comma >= 1) candidate = icon.substr(0, comma);
        }
    }
    // Both sources pass through this test, so a path is returned only if it exists at this moment;
    // otherwise the caller's path is emptied.
    if (!fileExists(candidate)) {
        path.Empty();
        return 0;
    }
    path = candidate.c_str();
    return 1;
}
