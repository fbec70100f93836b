/*
 * Turns fixed-column text lines into layer records and back, keeps the records in an owning list
 * and ties that list to one file. Reading and saving are passed to m_file together with the list,
 * once InitFileName has chosen the file. Records with an empty layer name, comments above all, are
 * exempt from the duplicate check and mark the place where InsertValue puts a record. One walk
 * object holds the current place, so lookup, deletion and clearing each have to inform it.
 */
#include "ZUB_CLayerDef.h"

#include <cwchar>
#include <string>

#include "CfgDefFile.h"
#include "PDB_Error.h"
#include "ZubBindUI.h"
#include "wincrt.h"
#include "detail/ZubCheck.h"

namespace {

constexpr wchar_t kLayerDefFile[] = L"LAYER.DEF";

// Columns of a definition line (0-based start, width).
constexpr int kTextStart = 0, kTextWidth = 24;
// 31 and 20 characters are what the record's arrays of 32 and 21 hold beside their terminating
// zero; a wider column here needs a larger array there, or the wcscpy_s calls in SetFromLine fail.
constexpr int kNameStart = 24, kNameWidth = 31;
constexpr int kLineTypeStart = 55, kLineTypeWidth = 20;
constexpr int kColorStart = 75;
// One character past the colour start, so an accepted line has at least one colour character and
// each field's start lies inside it.
constexpr int kMinDefinitionLength = kColorStart + 1;

// The field of `line` at the columns, without trailing blanks (only code 32, only at the end).
std::wstring field(const std::wstring& line, int start, int width) {
    // substr throws when start is past the end, so the caller checks kMinDefinitionLength first.
    std::wstring text = line.substr(start, width);
    const std::size_t last = text.find_last_not_of(L' ');
    text.resize(last == std::wstring::npos ? 0 : last + 1);
    return text;
}

bool isComment(const wchar_t* line) { return line[0] == L';' || line[0] == L'\n'; }

}  // namespace

// ---- ZUB_CObjLayerDef ----------------------------------------------------------------------------

ZUB_CObjLayerDef::ZUB_CObjLayerDef() = default;

ZUB_CObjLayerDef::ZUB_CObjLayerDef(const ZUB_CObjLayerDef& other) : CObject() {
    // Names set on a record of kind 0 are not copied either, since the kind decides before the
    // fields are looked at.
    if (other.m_kind == kEmpty) return;
    m_text = other.m_text;
    wcscpy_s(m_layerName, other.m_layerName);
    wcscpy_s(m_lineType, other.m_lineType);
    m_color = other.m_color;
    m_kind = other.m_kind;
}

ZUB_CObjLayerDef::~ZUB_CObjLayerDef() = default;

void ZUB_CObjLayerDef::Reset() {
    m_kind = kEmpty;
    m_text.Empty();
    m_layerName[0] = 0;
    m_lineType[0] = 0;
    m_color = -1;
}

int ZUB_CObjLayerDef::SetComment(LPCWSTR text) {
    if (!ZUB_CHECK(text)) return 0;
    m_text = text;
    m_kind = kComment;
    return 1;
}

int ZUB_CObjLayerDef::SetLayerName(LPCWSTR name) { return cfglib::setNameField(m_layerName, name); }

int ZUB_CObjLayerDef::SetLineType(LPCWSTR name) { return cfglib::setNameField(m_lineType, name); }

int ZUB_CObjLayerDef::SetFromLine(LPCWSTR line) {
    m_lineBuffer.Empty();
    if (!ZUB_CHECK(line)) return 0;
    m_lineBuffer = line;
    if (isComment(line)) {
        // A record used for several lines must lose the name of its last definition here; a
        // comment that kept it would count as a duplicate in AddValue.
        Reset();
        m_text = line;
        m_kind = kComment;
        return 1;
    }
    std::wstring text = line;
    if (!text.empty() && text.back() == L'\n') text.pop_back();  // not part of the colour field
    // Nothing but m_lineBuffer has changed up to here, which keeps a refused record as it was. 75
    // characters are refused, 76 leave one for the colour.
    if (!ZUB_CHECK(static_cast<int>(text.size()) >= kMinDefinitionLength)) return 0;
    m_text = field(text, kTextStart, kTextWidth).c_str();
    wcscpy_s(m_layerName, field(text, kNameStart, kNameWidth).c_str());
    wcscpy_s(m_lineType, field(text, kLineTypeStart, kLineTypeWidth).c_str());
    m_color = _wtoi(text.c_str() + kColorStart);
    m_kind = kDefinition;
    return 1;
}

CString ZUB_CObjLayerDef::GetLine() {
    m_lineBuffer.Empty();
    if (m_kind == kComment) m_lineBuffer = m_text;
    if (m_kind != kDefinition) return m_lineBuffer;

    // Each field starts at its column; one longer than its columns would shift the next.
    const std::wstring text = m_text.GetString();
    const std::wstring name = m_layerName;
    const std::wstring lineType = m_lineType;
    if (!ZUB_CHECK(text.size() <= kTextWidth && name.size() <= kNameWidth && lineType.size() <= kLineTypeWidth))
        return m_lineBuffer;
    // With 75 blanks to start from and replacements of equal length, the colour lands at index 75:
    // the name "WALL" fills 24 to 27 and blanks remain up to 54.
    std::wstring line(kColorStart, L' ');
    line.replace(kTextStart, text.size(), text);
    line.replace(kNameStart, name.size(), name);
    line.replace(kLineTypeStart, lineType.size(), lineType);
    line += std::to_wstring(m_color);
    if (!ZUB_CHECK(static_cast<int>(line.size()) >= kMinDefinitionLength)) return m_lineBuffer;
    m_lineBuffer = line.c_str();
    return m_lineBuffer;
}

// ---- ZUB_CListLayerDef ---------------------------------------------------------------------------

ZUB_CListLayerDef::ZUB_CListLayerDef() = default;

ZUB_CListLayerDef::~ZUB_CListLayerDef() { RemoveAllValues(); }

POSITION ZUB_CListLayerDef::FindName(LPCWSTR layerName) const {
    if (!layerName || !*layerName) return nullptr;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const auto* record = static_cast<const ZUB_CObjLayerDef*>(GetNext(pos));
        if (_wcsicmp(record->GetLayerName(), layerName) == 0) return here;
    }
    return nullptr;
}

ZUB_CObjLayerDef* ZUB_CListLayerDef::GetRecordFromLayerName(LPCWSTR layerName) {
    const POSITION pos = FindName(layerName);
    auto* record = pos ? static_cast<ZUB_CObjLayerDef*>(GetAt(pos)) : nullptr;
    // Runs on a miss too, so each lookup ends the walk.
    m_walk.end(record);
    return record;
}

ZUB_CObjLayerDef* ZUB_CListLayerDef::GetFirstRecord() {
    return static_cast<ZUB_CObjLayerDef*>(m_walk.first(*this));
}

ZUB_CObjLayerDef* ZUB_CListLayerDef::GetNextRecord() {
    return static_cast<ZUB_CObjLayerDef*>(m_walk.next(*this));
}

ZUB_CObjLayerDef* ZUB_CListLayerDef::GetLastRecord() {
    return static_cast<ZUB_CObjLayerDef*>(m_walk.last(*this));
}

ZUB_CObjLayerDef* ZUB_CListLayerDef::GetPrevRecord() {
    return static_cast<ZUB_CObjLayerDef*>(m_walk.prev(*this));
}

// A result of 1 does not tell whether the record was kept, so the caller must not use the pointer
// afterwards.
int ZUB_CListLayerDef::AddValue(ZUB_CObjLayerDef* record) {
    if (!record) return 0;
    if (FindName(record->GetLayerName())) {  // the first definition of a name wins
        delete record;
        return 1;
    }
    AddTail(record);
    m_hasRecords = 1;
    return 1;
}

int ZUB_CListLayerDef::DeleteValue(ZUB_CObjLayerDef* record) {
    const POSITION pos = record ? Find(record) : nullptr;
    if (!pos) return 0;
    // The walk has to hear of the position while the node still exists; after RemoveAt pos is no
    // longer valid.
    m_walk.forget(*this, pos);
    RemoveAt(pos);
    delete record;
    return 1;
}

int ZUB_CListLayerDef::InsertValue(ZUB_CObjLayerDef* record) {
    if (!record) return 0;
    if (FindName(record->GetLayerName())) {
        delete record;
        return 1;
    }
    if (std::wcspbrk(record->GetLayerName(), L"?*")) {
        AddTail(record);
        m_hasRecords = 1;
        return 1;
    }
    // Before the first nameless record that follows the first run of named records.
    bool inRun = false;
    POSITION place = nullptr;
    // For comment, A, B, comment, C the new record goes between B and the second comment; the
    // leading comment is passed over because inRun is still false.
    for (POSITION pos = GetHeadPosition(); pos && !place;) {
        const POSITION here = pos;
        const bool named = *static_cast<ZUB_CObjLayerDef*>(GetNext(pos))->GetLayerName() != 0;
        if (named)
            inRun = true;
        else if (inRun)
            place = here;
    }
    if (!place) return 0;
    if (!ZUB_CHECK(InsertBefore(place, record))) return 0;
    m_hasRecords = 1;
    return 1;
}

void ZUB_CListLayerDef::RemoveAllValues() {
    // The walk ends before the first record is deleted, so it keeps no place in a list being
    // emptied.
    m_walk.end(nullptr);
    while (!IsEmpty()) delete RemoveHead();
    m_hasRecords = 0;
}

// ---- ZUB_CLayerDef -------------------------------------------------------------------------------

namespace {

// A project without its own LAYER.DEF is normal outside the full product; a missing common file
// is always reported.
bool reportMissingLayerDef(int projectFlag) { return !projectFlag || IsPlavexProduct(); }

}  // namespace

ZUB_CLayerDef::ZUB_CLayerDef() : m_file(kLayerDefFile, reportMissingLayerDef) {}

// The result of InitFileName is dropped here; FileExists tells whether a file was found.
ZUB_CLayerDef::ZUB_CLayerDef(int projectFlag) : ZUB_CLayerDef() { InitFileName(projectFlag); }

ZUB_CLayerDef::ZUB_CLayerDef(LPCWSTR fileName) : ZUB_CLayerDef() { InitFileName(fileName); }

ZUB_CLayerDef::~ZUB_CLayerDef() = default;

int ZUB_CLayerDef::InitFileName(int projectFlag) { return m_file.choose(projectFlag); }

int ZUB_CLayerDef::InitFileName(LPCWSTR fileName) { return m_file.chooseByName(fileName); }

int ZUB_CLayerDef::ReadAllValues() {
    return m_file.readRecords(/*skipComments=*/false, m_workRecord, *this);  // comments are kept
}

int ZUB_CLayerDef::SaveValuesInFile() { return m_file.saveRecords<ZUB_CObjLayerDef>(*this); }
