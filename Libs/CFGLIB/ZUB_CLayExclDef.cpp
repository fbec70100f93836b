#include "ZUB_CLayExclDef.h"

#include <cwchar>
#include <new>
#include <string>
#include <vector>

#include "CfgDefFile.h"
#include "PDB_Error.h"
#include "ZubEnv.h"
#include "wincrt.h"

namespace {

constexpr wchar_t kLayExclFile[] = L"LAY_EXKL.DEF";
constexpr std::size_t kMinLineLength = 7;
constexpr std::size_t kNameSize = 32;  // at most 31 characters and the terminator

bool fitsName(const std::wstring& name) { return !name.empty() && name.size() < kNameSize; }

}  // namespace

// ---- ZUB_CObjLayExclDef --------------------------------------------------------------------------

ZUB_CObjLayExclDef::ZUB_CObjLayExclDef() = default;

ZUB_CObjLayExclDef::ZUB_CObjLayExclDef(const ZUB_CObjLayExclDef& other) : CObject() {
    if (other.m_kind != kValid) return;
    wcscpy_s(m_firstName, other.m_firstName);
    wcscpy_s(m_secondName, other.m_secondName);
    m_number = other.m_number;
    m_kind = kValid;
}

ZUB_CObjLayExclDef::~ZUB_CObjLayExclDef() = default;

int ZUB_CObjLayExclDef::SetName(LPCWSTR name, NameField nameField) {
    if (!name || std::wcslen(name) >= kNameSize) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    wcscpy_s(nameField == kFirstName ? m_firstName : m_secondName, kNameSize, name);
    return 1;
}

int ZUB_CObjLayExclDef::SetFromLine(LPCWSTR line) {
    m_lineBuffer.Empty();
    if (!line || std::wcslen(line) < kMinLineLength) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    const std::wstring text = line;
    m_lineBuffer = line;

    const std::size_t firstBlank = text.find(L' ');
    if (firstBlank == std::wstring::npos) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    const std::wstring first = text.substr(0, firstBlank);
    if (!fitsName(first)) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    wcscpy_s(m_firstName, first.c_str());

    const std::size_t secondBlank = text.find(L' ', firstBlank + 1);
    if (secondBlank == std::wstring::npos || secondBlank == firstBlank + 1) {  // none, or "  "
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    m_number = _wtoi(text.substr(firstBlank + 1, secondBlank - firstBlank - 1).c_str());

    std::wstring second = text.substr(secondBlank + 1);
    if (second.find(L'\n') != std::wstring::npos) second.pop_back();
    if (!fitsName(second)) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    wcscpy_s(m_secondName, second.c_str());
    m_kind = kValid;
    return 1;
}

CString ZUB_CObjLayExclDef::GetLine() {
    m_lineBuffer.Empty();
    if (m_kind != kValid) return m_lineBuffer;
    m_lineBuffer.Format(L"%s %d %s", m_firstName, m_number, m_secondName);
    if (static_cast<std::size_t>(m_lineBuffer.GetLength()) < kMinLineLength) {
        ZubInternalError(0, __FILE__, __LINE__);
        m_lineBuffer.Empty();
    }
    return m_lineBuffer;
}

int ZUB_CObjLayExclDef::IsEqual(const ZUB_CObjLayExclDef* other) const {
    if (!other || m_kind != kValid || other->m_kind != kValid) return 0;
    return _wcsicmp(m_firstName, other->m_firstName) == 0 &&
           _wcsicmp(m_secondName, other->m_secondName) == 0;
}

// ---- ZUB_CListLayExclDef -------------------------------------------------------------------------

ZUB_CListLayExclDef::ZUB_CListLayExclDef() = default;

ZUB_CListLayExclDef::~ZUB_CListLayExclDef() { RemoveAllValues(); }

ZUB_CObjLayExclDef* ZUB_CListLayExclDef::GetFirstRecord() {
    return static_cast<ZUB_CObjLayExclDef*>(m_walk.first(*this));
}

ZUB_CObjLayExclDef* ZUB_CListLayExclDef::GetNextRecord() {
    return static_cast<ZUB_CObjLayExclDef*>(m_walk.next(*this));
}

ZUB_CObjLayExclDef* ZUB_CListLayExclDef::GetLastRecord() {
    return static_cast<ZUB_CObjLayExclDef*>(m_walk.last(*this));
}

ZUB_CObjLayExclDef* ZUB_CListLayExclDef::GetPrevRecord() {
    return static_cast<ZUB_CObjLayExclDef*>(m_walk.prev(*this));
}

ZUB_CObjLayExclDef* ZUB_CListLayExclDef::FindRecord(const ZUB_CObjLayExclDef* record) {
    ZUB_CObjLayExclDef* found = nullptr;
    for (POSITION pos = GetHeadPosition(); pos && !found;) {
        auto* candidate = static_cast<ZUB_CObjLayExclDef*>(GetNext(pos));
        if (candidate->IsEqual(record)) found = candidate;
    }
    m_walk.end(found);
    return found;
}

int ZUB_CListLayExclDef::AddValue(ZUB_CObjLayExclDef* record) {
    if (!record) return 0;
    if (ZUB_CObjLayExclDef* present = FindRecord(record)) {
        // The last line for a pair decides the number; the pair keeps the place of its first.
        if (present->GetNumber() != record->GetNumber()) present->SetNumber(record->GetNumber());
        delete record;
        return 1;
    }
    AddTail(record);
    m_hasRecords = 1;
    return 1;
}

void ZUB_CListLayExclDef::RemoveAllValues() {
    m_walk.end(nullptr);
    while (!IsEmpty()) delete RemoveHead();
    m_hasRecords = 0;
}

// ---- ZUB_CLayExclDef -----------------------------------------------------------------------------

ZUB_CLayExclDef::ZUB_CLayExclDef() = default;

ZUB_CLayExclDef::ZUB_CLayExclDef(int projectFlag) { InitFileName(projectFlag); }

ZUB_CLayExclDef::ZUB_CLayExclDef(LPCWSTR fileName) { InitFileName(fileName); }

ZUB_CLayExclDef::~ZUB_CLayExclDef() = default;

int ZUB_CLayExclDef::InitFileName(int projectFlag) {
    // A file chosen before is forgotten, so that a failed choice never reads the old one.
    m_path.Empty();
    m_nameSet = 0;
    m_fileExists = 0;
    bool folderSet = false;
    const std::wstring path = cfglib::defFilePath(projectFlag, kLayExclFile, folderSet);
    if (!folderSet) return m_fileExists;
    if (!cfglib::defFileExists(path)) {
        ZubInternalError(0, __FILE__, __LINE__);
        return m_fileExists;
    }
    m_path = path.c_str();
    m_nameSet = 1;
    m_fileExists = 1;
    return m_fileExists;
}

int ZUB_CLayExclDef::InitFileName(LPCWSTR fileName) {
    if (!fileName) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    const std::wstring name = cfglib::withDefExtension(fileName);
    if (name.size() > 1 && name[1] == L':' && cfglib::defFileExists(name)) {
        m_path = name.c_str();
        m_nameSet = 1;
        m_fileExists = 1;
        return 1;
    }
    const int projectFlag = name.find(kLayExclFile) == std::wstring::npos ? 1 : 0;
    if (!InitFileName(projectFlag)) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    return 1;
}

int ZUB_CLayExclDef::ReadAllValues() {
    if (!m_nameSet || !m_fileExists) return 0;
    std::vector<std::wstring> pieces;
    if (!cfglib::readDefLines(m_path.GetString(), pieces)) {
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    for (auto& line : pieces) {
        if (line.size() < 2 || line[0] == L';' || line[0] == L'\n') continue;
        if (line.back() == L'\n' || line.back() == L'\r') line.pop_back();
        ZUB_ChangePlatformSymbols(line.data());
        if (!m_workRecord.SetFromLine(line.c_str())) {
            ZubInternalError(0, __FILE__, __LINE__);
            return 0;
        }
        auto* record = new (std::nothrow) ZUB_CObjLayExclDef(m_workRecord);
        if (!record) {
            ZubInternalError(0, __FILE__, __LINE__);
            return 0;
        }
        if (!AddValue(record)) {
            ZubInternalError(0, __FILE__, __LINE__);
            return 0;
        }
    }
    return 1;
}

int ZUB_CLayExclDef::SaveValuesInFile() {
    if (!m_nameSet || IsEmpty()) return 0;
    std::vector<std::wstring> lines;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CString line = static_cast<ZUB_CObjLayExclDef*>(GetNext(pos))->GetLine();
        if (line.IsEmpty()) {
            ZubInternalError(0, __FILE__, __LINE__);
            return 0;
        }
        lines.emplace_back(line.GetString());
    }
    return cfglib::writeDefLines(m_path.GetString(), lines) ? 1 : 0;
}
