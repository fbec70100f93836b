// The project files: project.pvx of a project folder and a user's current.pvx.
#include <cwchar>
#include <string>
#include <vector>

#include "DorvanUI.h"
#include "PDB_Error.h"
#include "ZUB_CPrctsCurrFile.h"
#include "ZUB_CProjectFile.h"
#include "ZubEnv.h"
#include "ZubFileUtils.h"
#include "detail/ZubTextLines.h"

namespace {

constexpr const wchar_t* kSource = L"PvxManager";
constexpr const wchar_t* kProjectSection = L"PLAVEX Project";
constexpr const wchar_t* kDesignationKey = L"Projektbezeichnung";
constexpr const wchar_t* kTemplateKey = L"Vorgabezeichnung";
constexpr const wchar_t* kCurrentSection = L"PLAVEX Current";
// Passed as the default of the profile read and compared afterwards. A key whose text is this very
// word therefore counts as missing.
constexpr const wchar_t* kMissing = L"StringIsEmpty";
constexpr const wchar_t* kDefaultTemplate = L"Arch.Dwt";
constexpr UINT kFolderMissing = 20236;
constexpr UINT kFileUnreadable = 20006;
constexpr DWORD kLineSize = 260;
constexpr std::size_t kLinePiece = kLineSize - 1;

// A key of project.pvx: its text, or "" when it is missing (read as "StringIsEmpty") or empty.
CString projectKey(const CString& path, const wchar_t* key) {
    wchar_t buffer[kLineSize] = {};
    ZUB_GetPrivateProfileString(kProjectSection, key, kMissing, buffer, kLineSize, path);
    return std::wcscmp(buffer, kMissing) == 0 ? CString() : CString(buffer);
}

// A line "key=value" with at least one character after the "=".
bool isEntry(const std::wstring& line) {
    const auto equals = line.find(L'=');
    // "a=b" passes, "a=" does not. The text before the "=" is not tested, so "=b" passes too.
    return equals != std::wstring::npos && equals + 1 < line.size();
}

// Searching backwards from position 0 tests the start of the line only, without scanning the rest.
// Case matters.
bool beginsWith(const std::wstring& line, const wchar_t* start) { return line.rfind(start, 0) == 0; }

// Notes whether the product's INI access is active and starts it when it is not.
int startIni() {
    // The returned state has to be kept and handed to endIni, which restores it.
    const int wasActive = ZUB_IsIniActiv();
    if (!wasActive) ZUB_InitIni();
    return wasActive;
}

void endIni(int wasActive) {
    // Closes the access in either case and starts it again only when it was active before
    // startIni, so an outer user finds it as it was.
    ZUB_CloseIni();
    if (wasActive) ZUB_InitIni();
}

// Without a user name the product's USER setting is taken, so reading and writing choose the same
// key.
CString userOrProductUser(const CString& user) { return user.IsEmpty() ? CString(CM_Getenv(L"USER", 0)) : user; }

}  // namespace

// ---- project.pvx ------------------------------------------------------------------------------

ZUB_CProjectFile::ZUB_CProjectFile() = default;

// The result of Open is dropped here; the other methods test m_valid before they work on the file.
ZUB_CProjectFile::ZUB_CProjectFile(const wchar_t* folder) { Open(folder); }

ZUB_CProjectFile::~ZUB_CProjectFile() {
    if (!m_valid) return;
    // Pending changes are written before endIni, while the INI access started by Open is still up.
    if (m_modified) WriteFile();
    endIni(m_iniWasActive);
}

int ZUB_CProjectFile::Open(const wchar_t* folder) {
    if (folder == nullptr) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    if (folder[0] == L'\0') return 0;
    m_iniWasActive = startIni();
    m_path = folder;
    m_path.MakeLower();
    if (!ZUB_ExistDirectory(folder)) {
        ZubInternalErrorText(0, kSource, __LINE__, folder);
        PDB_Error(1, ZUB_GetMessage(kFolderMissing), folder);
        return 0;
    }
    // Has to be set before CheckFile, because ReadKeyLines and WriteFile give up at once without
    // it.
    m_valid = 1;
    m_path += L"\\project.pvx";
    // Emptied before CheckFile: with both texts left from an earlier project, ReadKeyLines would
    // return early and WriteFile would store the old values in the new file.
    m_designation.Empty();
    m_template.Empty();
    CheckFile();
    return 1;
}

// Leaves a file alone when its designation can be read through the profile call. Otherwise
// ReadKeyLines collects the values from the raw lines and WriteFile stores them under the section;
// if no designation turns up, the file is deleted.
void ZUB_CProjectFile::CheckFile() {
    if (!dorvanui::detail::IsFile(m_path)) return;
    if (!projectKey(m_path, kDesignationKey).IsEmpty()) return;
    // The key is missing: the key lines may still be there, without their section.
    if (ReadKeyLines()) WriteFile();
    else ZUB_DeleteFile(m_path);
}

int ZUB_CProjectFile::ReadKeyLines() {
    if (!m_valid || !dorvanui::detail::IsFile(m_path)) return 0;
    // Both texts are already known, so the file is not read again.
    if (!m_designation.IsEmpty() && !m_template.IsEmpty()) return 1;
    std::vector<std::wstring> lines;
    if (!dorvanui::detail::ReadTextLines(m_path, kLinePiece, lines, kSource)) {
        PDB_Error(0, ZUB_GetMessage(kFileUnreadable), static_cast<LPCWSTR>(m_path));
        return 0;
    }
    // Marks the values as not yet stored; WriteFile clears the mark, and otherwise the destructor
    // writes them.
    m_modified = 1;
    for (const std::wstring& line : lines) {
        if (!isEntry(line)) continue;
        // The first "=" splits the line, so the value may hold more of them:
        // "Vorgabezeichnung=a=b" gives "a=b". When a key occurs twice, the later line wins.
        const CString value(line.substr(line.find(L'=') + 1).c_str());
        if (beginsWith(line, kDesignationKey)) m_designation = value;
        else if (beginsWith(line, kTemplateKey)) m_template = value;
    }
    // The designation alone decides; a template without it counts as nothing found.
    return m_designation.IsEmpty() ? 0 : 1;
}

int ZUB_CProjectFile::ReadFile() {
    if (!m_valid) return 1;
    if (dorvanui::detail::IsFile(m_path)) {
        const CString designation = projectKey(m_path, kDesignationKey);
        const CString drawing = projectKey(m_path, kTemplateKey);
        // Empty or missing keys do not overwrite what the object already holds.
        if (!designation.IsEmpty()) m_designation = designation;
        if (!drawing.IsEmpty()) m_template = drawing;
        m_read = 1;
        return 1;
    }
    // Without a file the object counts as changed, so the destructor creates project.pvx, with the
    // default template if none was set.
    m_modified = 1;
    if (m_template.IsEmpty()) m_template = kDefaultTemplate;
    return 1;
}

int ZUB_CProjectFile::WriteFile() {
    if (!m_valid) return 0;
    if (m_template.IsEmpty()) m_template = kDefaultTemplate;
    // Cleared before the writes, so a failed write is reported once and not repeated by the
    // destructor.
    m_modified = 0;
    // Both results are stored before they are tested, so the template is written even when the
    // designation fails.
    const BOOL designation = ZUB_WritePrivateProfileString(kProjectSection, kDesignationKey, m_designation, m_path);
    const BOOL drawing = ZUB_WritePrivateProfileString(kProjectSection, kTemplateKey, m_template, m_path);
    if (designation && drawing) return 1;
    ZubInternalErrorText(0, kSource, __LINE__, m_path);
    return 0;
}

// ---- current.pvx ------------------------------------------------------------------------------

ZUB_CPrctsCurrFile::ZUB_CPrctsCurrFile(const wchar_t* userName) : m_userName(userName ? userName : L"") {}

ZUB_CPrctsCurrFile::ZUB_CPrctsCurrFile(const wchar_t* userName, const wchar_t* folder) { Open(userName, folder); }

ZUB_CPrctsCurrFile::~ZUB_CPrctsCurrFile() {
    if (!m_valid) return;
    // As with the project file, writing comes before the INI access is given back.
    if (m_modified) WriteFile();
    endIni(m_iniWasActive);
}

int ZUB_CPrctsCurrFile::Open(const wchar_t* userName, const wchar_t* folder) {
    if (folder == nullptr) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    // A null user name keeps the one set earlier, for example by the constructor.
    if (userName != nullptr) m_userName = userName;
    m_iniWasActive = startIni();
    if (ZUB_ExistDirectory(folder)) {
        m_path = folder;
        m_path.MakeLower();
        m_path += L"\\current.pvx";
        // RepairFile refuses to work without this flag, so it is set first.
        m_valid = 1;
        if (!RepairFile()) {
            ZubInternalErrorText(0, kSource, __LINE__, m_path);
            return 0;
        }
    }
    return 1;
}

// Makes sure that the entries stand below a section header, without which the profile calls cannot
// find them. A missing file is no failure: it is marked as changed so that it gets written later.
int ZUB_CPrctsCurrFile::RepairFile() {
    if (!m_valid) return 0;
    if (!dorvanui::detail::IsFile(m_path)) {
        m_modified = 1;
        return 1;
    }
    std::vector<std::wstring> read;
    if (!dorvanui::detail::ReadTextLines(m_path, kLinePiece, read, kSource)) return 0;
    // The closing bracket is left off on purpose of the comparison: a header line with a damaged
    // end is also recognised, and is replaced by a proper one when the file is rewritten.
    const std::wstring header = std::wstring(L"[") + kCurrentSection;
    bool headerFound = false;
    int entries = 0;
    std::vector<std::wstring> kept;
    for (const std::wstring& line : read) {
        // Only the first header is taken out; a further one stays among the kept lines like
        // ordinary text.
        if (!headerFound && beginsWith(line, header.c_str())) {
            headerFound = true;
            continue;
        }
        kept.push_back(line);
        if (isEntry(line)) ++entries;
    }
    if (headerFound && entries > 0) return 1;
    // Written anew: the leading comments, the header, then everything from the first other line.
    std::vector<std::wstring> lines;
    // The lines "; note" and "user1=c:\p" without a header become "; note", "[PLAVEX Current]",
    // "user1=c:\p". Empty lines are dropped on the way.
    std::size_t at = 0;
    for (; at < kept.size() && (kept[at].empty() || kept[at][0] == L';'); ++at)
        if (!kept[at].empty()) lines.push_back(kept[at]);
    lines.push_back(std::wstring(L"[") + kCurrentSection + L"]");
    for (; at < kept.size(); ++at)
        if (!kept[at].empty()) lines.push_back(kept[at]);
    return dorvanui::detail::WriteTextLines(m_path, lines, kSource) ? 1 : 0;
}

int ZUB_CPrctsCurrFile::ReadFile() {
    if (!m_valid) return 0;
    if (!dorvanui::detail::IsFile(m_path)) {
        // No file yet: counts as success and leaves the project folder as it is, to be written by
        // the destructor.
        m_modified = 1;
        return 1;
    }
    m_projectFolder.Empty();
    wchar_t buffer[kLineSize] = {};
    // The user name is the key and the project folder its value, so one file can serve several
    // users.
    ZUB_GetPrivateProfileString(kCurrentSection, userOrProductUser(m_userName), L"", buffer, kLineSize, m_path);
    if (buffer[0] != L'\0') m_projectFolder = buffer;
    if (!m_projectFolder.IsEmpty() && ZUB_ExistDirectory(m_projectFolder)) {
        // Keeps the name that was really used, so that WriteFile stores under the same key.
        m_userName = userOrProductUser(m_userName);
        return 1;
    }
    // A folder that no longer exists is forgotten, so it cannot be taken for the current project.
    m_projectFolder.Empty();
    return 0;
}

int ZUB_CPrctsCurrFile::WriteFile() {
    if (!m_valid) return 0;
    // Cleared first, as in the project file: the destructor does not repeat a failed write.
    m_modified = 0;
    m_userName = userOrProductUser(m_userName);
    if (ZUB_WritePrivateProfileString(kCurrentSection, m_userName, m_projectFolder, m_path)) return 1;
    ZubInternalErrorText(0, kSource, __LINE__, m_path);
    return 0;
}
