/*
 * Answers whether a spreadsheet version is registered and where its program file lies, using only
 * the registry and the file system. The IsOffice questions each set one combination of switches
 * for FindExcelProgramPath, which goes from program id to class id to server command, cuts the
 * file path out of that text and checks that the file exists. ExpandLongPath then replaces short
 * names by long ones. ZubCRegKey owns the key handle during these reads and also offers writing,
 * listing and deleting.
 */
#include "ZubExcelDetect.h"

#include <vector>

#include "collArray.h"
#include "fileapi.h"
#include "winerror.h"

namespace {

const wchar_t kProgId[] = L"Excel.Application";
const wchar_t kSuffix9[] = L".9";
const wchar_t kSuffix8[] = L".8";
const wchar_t kClsidPart[] = L"\\CLSID";
const wchar_t kClsidPrefix[] = L"CLSID\\";
const wchar_t kWowFormat[] = L"Wow6432Node\\CLSID\\%s";
const wchar_t kLocalServer[] = L"LocalServer32";
const wchar_t kDefaultIcon[] = L"DefaultIcon";
const wchar_t kOldestClass[] = L"{00020811-0000-0000-C000-000000000046}";
const wchar_t kFallbackClass[] = L"{00030000-0000-0000-C000-000000000046}";
const wchar_t kFallbackPrefix[] = L"\\CLSID\\";

// True for a directory as well, since only the presence of attributes is tested.
bool fileExists(const CString& path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// Reads the default value of a key below HKEY_CLASSES_ROOT: 0 when the key does not open,
// -1 when it opens but has no readable default value.
int readDefault(const CString& key, CString& value) {
    ZubCRegKey reg;
    if (!reg.Open(HKEY_CLASSES_ROOT, key)) return 0;
    return reg.Read(nullptr, value) ? 1 : -1;
}

}  // namespace

// ---- registry key holder --------------------------------------------------------------------

int ZubCRegKey::OpenWith(HKEY root, const wchar_t* subKey, REGSAM access) {
    Close();
    // The handle is put back to null on failure, so Close and the null tests of the other methods
    // see no key.
    return RegOpenKeyExW(root, subKey, 0, access, &m_hKey) == ERROR_SUCCESS ? 1 : (m_hKey = nullptr, 0);
}

int ZubCRegKey::Open(HKEY root, const wchar_t* subKey) { return OpenWith(root, subKey, KEY_READ); }
int ZubCRegKey::OpenQuery(HKEY root, const wchar_t* subKey) { return OpenWith(root, subKey, KEY_QUERY_VALUE); }

int ZubCRegKey::Create(HKEY root, const wchar_t* subKey) {
    Close();
    // Opens the key when it already exists, so existing values are kept.
    return RegCreateKeyExW(root, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_hKey, nullptr) == ERROR_SUCCESS
               ? 1
               : (m_hKey = nullptr, 0);
}

void ZubCRegKey::Close() {
    if (!m_hKey) return;
    RegCloseKey(m_hKey);
    m_hKey = nullptr;
}

int ZubCRegKey::Read(const wchar_t* name, CString& value) {
    value.Empty();
    if (!m_hKey) return 0;
    DWORD type = 0, bytes = 0;
    // The first query fetches only type and size; a value that is no text is refused before memory
    // is taken for it.
    if (RegQueryValueExW(m_hKey, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return 0;
    // Stored text need not end in a zero, so one more character is kept at zero: 10 bytes give 5
    // characters and a buffer of 6.
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(m_hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) != ERROR_SUCCESS)
        return 0;
    value = text.data();
    return 1;
}

int ZubCRegKey::Write(const wchar_t* name, const wchar_t* value) {
    if (!m_hKey || !value) return 0;
    CString text(value);
    // The size is in bytes and includes the closing zero: "abc" is written as 8 bytes.
    return RegSetValueExW(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<const wchar_t*>(text)),
                          DWORD((text.GetLength() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

int ZubCRegKey::Read(const wchar_t* name, DWORD& value) {
    DWORD type = 0, bytes = sizeof value;
    // Gives 0 when the value has a type other than REG_DWORD.
    return m_hKey && RegQueryValueExW(m_hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) == ERROR_SUCCESS &&
           type == REG_DWORD;
}

int ZubCRegKey::Write(const wchar_t* name, DWORD value) {
    return m_hKey && RegSetValueExW(m_hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) == ERROR_SUCCESS;
}

int ZubCRegKey::Exists(const wchar_t* name) {
    return m_hKey && RegQueryValueExW(m_hKey, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

int ZubCRegKey::SubKeys(CStringArray& names) {
    names.RemoveAll();
    wchar_t name[261];
    for (DWORD i = 0; m_hKey; ++i) {
        // The call overwrites the size with the length of the name found, so it is set anew for
        // every key.
        DWORD size = 261;
        if (RegEnumKeyExW(m_hKey, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (*name) names.Add(name);
    }
    return names.GetSize() > 0;
}

int ZubCRegKey::Values(CStringArray& names) {
    names.RemoveAll();
    wchar_t name[261];
    for (DWORD i = 0; m_hKey; ++i) {
        DWORD size = 261;
        if (RegEnumValueW(m_hKey, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        // Unlike the sub-keys, an empty name is kept here: it stands for the key's default value.
        names.Add(name);
    }
    return names.GetSize() > 0;
}

int ZubCRegKey::DeleteSubKey(const wchar_t* subKey) {
    // RegDeleteKeyW removes only a key that has no sub-keys of its own.
    return m_hKey && subKey && RegDeleteKeyW(m_hKey, subKey) == ERROR_SUCCESS;
}

// ---- search ----------------------------------------------------------------------------------

void ExpandLongPath(const CString& shortPath, CString& result, int fileLevel) {
    // Works from the last component back to the root, putting each long name in front of the
    // result. For C:\PROGRA~1\EXCEL.EXE the first call gives EXCEL.EXE, the second, on
    // C:\PROGRA~1, gives Program Files\EXCEL.EXE, and there the remaining C: is too short to count
    // as rooted and is joined on unchanged.
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(shortPath, &data);
    if (find == INVALID_HANDLE_VALUE) return;
    bool found = false;
    do {
        bool directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (fileLevel ? !directory : directory) {
            result = fileLevel ? CString(data.cFileName) : CString(data.cFileName) + L"\\" + result;
            found = true;
        }
    } while (!found && FindNextFileW(find, &data));
    FindClose(find);
    // Stopping here leaves the result as far as it was built, so the caller has to check it before
    // use.
    if (!found) return;
    int cut = shortPath.ReverseFind(L'\\');
    if (cut < 1) return;
    CString directory = shortPath.Left(cut);
    bool rooted = directory.GetLength() > 2 &&
                  (directory[1] == L':' || (directory[0] == L'\\' && directory.Find(L'\\', 2) > 1));
    if (rooted) ExpandLongPath(directory, result, 0);
    else result = directory + L"\\" + result;
}

int FindExcelProgramPath(CString& path, int version8, int version9, int versionIndependent) {
    path.Empty();
    bool fallback = false;
    CString serverKey;
    if (version8 || version9 || versionIndependent) {
        CString idKey = kProgId;
        // Version 9 wins if both switches are set. The key asked for is then
        // Excel.Application.9\CLSID, whose default value is the class id.
        if (version9) idKey += kSuffix9;
        else if (version8) idKey += kSuffix8;
        idKey += kClsidPart;
        CString clsid;
        if (readDefault(idKey, clsid) != 1) return 0;
        serverKey.Format(kWowFormat, static_cast<const wchar_t*>(clsid));
        serverKey += CString(L"\\") + kLocalServer;
    } else {
        serverKey = CString(kClsidPrefix) + kOldestClass + L"\\" + kDefaultIcon;
    }
    CString value;
    int read = readDefault(serverKey, value);
    if (read == 0) return 0;
    if (read < 0) {
        // A server key without a default value: only the newer questions try the fall-back.
        if (version8 || !(version9 || versionIndependent)) return 0;
        if (readDefault(CString(kFallbackPrefix) + kFallbackClass + L"\\" + kDefaultIcon, value) != 1) return 0;
        fallback = true;
    }
    if (value.IsEmpty()) return 0;
    // An icon entry ends in a comma and an index, a server command in a space and a switch. So
    // C:\X\EXCEL.EXE,1 is cut at its last comma and C:\X\EXCEL.EXE /automation at its last space.
    bool icon = fallback || !(version8 || version9 || versionIndependent);
    int separator = value.ReverseFind(icon ? L',' : L' ');
    if (separator <= 0) return 0;
    path = value.Left(separator);
    if (!fileExists(path)) {
        path.Empty();
        return 0;
    }
    CString expanded;
    ExpandLongPath(path, expanded, 1);
    // The long form is taken only if it names something that exists; otherwise the path as
    // registered stands.
    if (!expanded.IsEmpty() && fileExists(expanded)) path = expanded;
    return 1;
}

// Asks for the identifier without a version number, so whichever version has registered it
// answers.
int IsOfficeXP(CString& path) { return FindExcelProgramPath(path, 0, 0, 1); }
int IsOffice2000(CString& path) { return FindExcelProgramPath(path, 0, 1, 0); }
int IsOffice97(CString& path) { return FindExcelProgramPath(path, 1, 0, 0); }
int IsOffice95(CString& path) { return FindExcelProgramPath(path, 0, 0, 0); }
