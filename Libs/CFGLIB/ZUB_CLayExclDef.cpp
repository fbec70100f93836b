/*
 * Keeps pairs of names, each pair with a number, and converts them from and to lines of the form
 * "first number second". The list owns its records and holds a pair once, because AddValue looks
 * for an equal one before it appends. The file class is itself the list that m_file fills: each
 * line is parsed into m_workRecord, and a copy goes through AddValue. A file has to be chosen
 * through a constructor or InitFileName before reading or saving.
 */
#include "ZUB_CLayExclDef.h"

#include <cwchar>
#include <string>

#include "CfgDefFile.h"
#include "PDB_Error.h"
#include "wincrt.h"
#include "detail/ZubCheck.h"

namespace {

constexpr wchar_t kLayExclFile[] = L"LAY_EXKL.DEF";
// Applies to the whole line, in both directions: "A 1 B" has 5 characters, so SetFromLine refuses
// it and GetLine gives an empty string for it.
constexpr std::size_t kMinLineLength = 7;
constexpr std::size_t kNameSize = 32;  // at most 31 characters and the terminator

bool fitsName(const std::wstring& name) { return !name.empty() && name.size() < kNameSize; }

}  // namespace

// ---- ZUB_CObjLayExclDef --------------------------------------------------------------------------

ZUB_CObjLayExclDef::ZUB_CObjLayExclDef() = default;

// A source that is not kValid gives a default record. The line buffer is not copied, as GetLine
// rebuilds it.
ZUB_CObjLayExclDef::ZUB_CObjLayExclDef(const ZUB_CObjLayExclDef& other) : CObject() {
    if (other.m_kind != kValid) return;
    wcscpy_s(m_firstName, other.m_firstName);
    wcscpy_s(m_secondName, other.m_secondName);
    m_number = other.m_number;
    m_kind = kValid;
}

ZUB_CObjLayExclDef::~ZUB_CObjLayExclDef() = default;

// m_kind stays as it was, and GetLine and IsEqual go by it, so setting names does not by itself
// make a record count.
int ZUB_CObjLayExclDef::SetName(LPCWSTR name, NameField nameField) {
    return cfglib::setNameField(nameField == kFirstName ? m_firstName : m_secondName, name);
}

// "WALL 3 DOOR" has its blanks at 4 and 6, which gives "WALL", 3 and "DOOR". Fields are stored as
// they are parsed, so after a 0 the record may hold the new first name beside older values; use it
// only after a 1.
int ZUB_CObjLayExclDef::SetFromLine(LPCWSTR line) {
    m_lineBuffer.Empty();
    if (!ZUB_CHECK(line && std::wcslen(line) >= kMinLineLength)) return 0;
    const std::wstring text = line;
    m_lineBuffer = line;

    const std::size_t firstBlank = text.find(L' ');
    if (!ZUB_CHECK(firstBlank != std::wstring::npos)) return 0;
    const std::wstring first = text.substr(0, firstBlank);
    if (!ZUB_CHECK(fitsName(first))) return 0;
    wcscpy_s(m_firstName, first.c_str());

    const std::size_t secondBlank = text.find(L' ', firstBlank + 1);
    if (secondBlank == std::wstring::npos || secondBlank == firstBlank + 1) {  // none, or "  "
        ZubInternalError(0, __FILE__, __LINE__);
        return 0;
    }
    // _wtoi gives 0 for text that is not a number, so such a line is still accepted, with number
    // 0.
    m_number = _wtoi(text.substr(firstBlank + 1, secondBlank - firstBlank - 1).c_str());

    // Everything after the second blank belongs to the second name, further blanks included.
    std::wstring second = text.substr(secondBlank + 1);
    if (second.find(L'\n') != std::wstring::npos) second.pop_back();
    if (!ZUB_CHECK(fitsName(second))) return 0;
    wcscpy_s(m_secondName, second.c_str());
    m_kind = kValid;
    return 1;
}

CString ZUB_CObjLayExclDef::GetLine() {
    m_lineBuffer.Empty();
    if (m_kind != kValid) return m_lineBuffer;
    m_lineBuffer.Format(L"%s %d %s", m_firstName, m_number, m_secondName);
    // The empty string is the failure signal: saveRecords stops on it before anything is written.
    if (!ZUB_CHECK(static_cast<std::size_t>(m_lineBuffer.GetLength()) >= kMinLineLength)) {
        m_lineBuffer.Empty();
    }
    return m_lineBuffer;
}

// The number and upper or lower case do not count, but the order of the names does: "WALL 3 DOOR"
// equals "wall 5 door" and not "DOOR 3 WALL". A record that is not kValid equals nothing, not even
// itself.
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

// Ends any walk under way and makes the match current, or null when there is none. A loop over
// GetNextRecord therefore stops after a call to this or to AddValue.
ZUB_CObjLayExclDef* ZUB_CListLayExclDef::FindRecord(const ZUB_CObjLayExclDef* record) {
    ZUB_CObjLayExclDef* found = nullptr;
    for (POSITION pos = GetHeadPosition(); pos && !found;) {
        auto* candidate = static_cast<ZUB_CObjLayExclDef*>(GetNext(pos));
        if (candidate->IsEqual(record)) found = candidate;
    }
    m_walk.end(found);
    return found;
}

// Takes ownership when it returns 1, and a duplicate is deleted at once, so the caller must not
// use the pointer afterwards. The record must not be in the list already. "WALL 3 DOOR" followed
// by "wall 5 door" leaves one record, spelled as the first, with number 5.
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
    // The walk goes first, since its positions and current record would otherwise refer to deleted
    // elements.
    m_walk.end(nullptr);
    while (!IsEmpty()) delete RemoveHead();
    m_hasRecords = 0;
}

// ---- ZUB_CLayExclDef -----------------------------------------------------------------------------

ZUB_CLayExclDef::ZUB_CLayExclDef()
    : m_file(kLayExclFile, [](int) { return true; }) {}  // a missing file is always reported

// The result of the choice is dropped here; without a file, ReadAllValues later gives 0.
ZUB_CLayExclDef::ZUB_CLayExclDef(int projectFlag) : ZUB_CLayExclDef() { InitFileName(projectFlag); }

ZUB_CLayExclDef::ZUB_CLayExclDef(LPCWSTR fileName) : ZUB_CLayExclDef() { InitFileName(fileName); }

ZUB_CLayExclDef::~ZUB_CLayExclDef() = default;

int ZUB_CLayExclDef::InitFileName(int projectFlag) { return m_file.choose(projectFlag); }

int ZUB_CLayExclDef::InitFileName(LPCWSTR fileName) { return m_file.chooseByName(fileName); }

// The list is not cleared first: a second read merges into the records present, and AddValue
// updates the numbers of known pairs.
int ZUB_CLayExclDef::ReadAllValues() {
    return m_file.readRecords(/*skipComments=*/true, m_workRecord, *this);  // comments are not kept
}

// Lines are written in list order. An empty list gives 0 and leaves the file untouched, so
// removing all records does not empty the file.
int ZUB_CLayExclDef::SaveValuesInFile() { return m_file.saveRecords<ZUB_CObjLayExclDef>(*this); }
