// One configuration value: setting, changing and reading it, its line in a values file and its
// check against the key's definition.
#include "ZUB_CObjCfgRecord.h"

#include <cwchar>
#include <cwctype>
#include <string>

#include "DorvanUI.h"
#include "PDB_Error.h"
#include "ZUB_CObjPlavexCfg.h"
#include "ZubAtof.h"
#include "wincrt.h"

namespace {

constexpr const wchar_t* kSource = L"Cfglibex";
// These codes are the second field of a saved line, so files already written depend on them.
constexpr int kTypeReal = 5001;
constexpr int kTypeShort = 5003;
constexpr int kTypeText = 5005;
constexpr int kTypeUnset = -5001;
constexpr UINT kAskShortDefault = 39901;
constexpr UINT kAskTextDefault = 39905;

// A text names a path when it begins with two backslashes or its first ":" is its second
// character ("C:\Proj", and also "1:50").
bool isPathText(const wchar_t* text) {
    // The second character is read only when the first is a backslash, so an empty text is fine
    // here.
    if (text[0] == L'\\' && text[1] == L'\\') return true;
    const wchar_t* colon = std::wcschr(text, L':');
    return colon != nullptr && colon - text == 1;
}

// The text must not be null. The caller owns the copy, which includes the closing zero, and frees
// it with delete[].
wchar_t* copyText(const wchar_t* text) {
    const std::size_t length = std::wcslen(text);
    auto* copy = new wchar_t[length + 1];
    std::wmemcpy(copy, text, length + 1);
    return copy;
}

// Reads leading digits only: "12 mm" gives 12, and a text without a number gives 0.
short toShort(const wchar_t* text) { return static_cast<short>(std::wcstol(text, nullptr, 10)); }

}  // namespace

ZUB_CObjCfgRecord::ZUB_CObjCfgRecord() = default;
ZUB_CObjCfgRecord::ZUB_CObjCfgRecord(const wchar_t* name, short value) { SetShort(name, value); }
ZUB_CObjCfgRecord::ZUB_CObjCfgRecord(const wchar_t* name, double value) { SetDouble(name, value); }
ZUB_CObjCfgRecord::ZUB_CObjCfgRecord(const wchar_t* name, const wchar_t* value) { SetString(name, value); }
// The changed mark is not copied; a copy starts as unchanged.
ZUB_CObjCfgRecord::ZUB_CObjCfgRecord(const ZUB_CObjCfgRecord& other) : CObject() { CopyFrom(other); }
ZUB_CObjCfgRecord::~ZUB_CObjCfgRecord() { freeText(); }

void ZUB_CObjCfgRecord::freeText() {
    delete[] m_text;
    m_text = nullptr;
}

int ZUB_CObjCfgRecord::SetName(const wchar_t* name) {
    if (name == nullptr || std::wcslen(name) > static_cast<std::size_t>(kMaxName)) {
        ZubInternalErrorText(0, kSource, __LINE__, name ? name : L"");
        return 0;
    }
    // A name that differs only in case keeps the spelling already stored: "WDA" stays when "Wda"
    // is set. SetNameSpelling is the way to replace it.
    if (_wcsicmp(m_name, name) != 0) std::wcscpy(m_name, name);
    return 1;
}

// SetName checks null and length first; the second copy then forces the new spelling even where
// only the case differs.
int ZUB_CObjCfgRecord::SetNameSpelling(const wchar_t* name) {
    if (!SetName(name)) return 0;
    std::wcscpy(m_name, name);
    return 1;
}

// Once set, a type stays until Reset. C and D accept each other, since both hold a text.
int ZUB_CObjCfgRecord::acceptType(wchar_t wanted) {
    if (m_type == L'X') return 1;
    const bool text = wanted == L'C' || wanted == L'D';
    if (m_type == wanted || (text && (m_type == L'C' || m_type == L'D'))) return 1;
    ZubInternalErrorText(0, kSource, __LINE__, m_name);
    return 0;
}

int ZUB_CObjCfgRecord::SetShort(const wchar_t* name, short value) {
    if (!SetName(name) || !acceptType(L'I')) return 0;
    m_type = L'I';
    m_short = value;
    m_hasValue = 1;
    return 1;
}

int ZUB_CObjCfgRecord::SetDouble(const wchar_t* name, double value) {
    if (!SetName(name) || !acceptType(L'R')) return 0;
    m_type = L'R';
    m_double = value;
    m_hasValue = 1;
    return 1;
}

int ZUB_CObjCfgRecord::SetString(const wchar_t* name, const wchar_t* value) {
    if (!SetName(name) || !acceptType(L'C')) return 0;
    if (value == nullptr) value = L"";
    // Only a fresh record judges the text: "C:\Proj" makes it D, and it stays D when "abc" is set
    // later.
    if (m_type == L'X') m_type = isPathText(value) ? L'D' : L'C';
    // The copy is made before the old text is freed, because the new value may point into this
    // record's own text.
    wchar_t* copy = copyText(value);
    freeText();
    m_text = copy;
    m_hasValue = 1;
    return 1;
}

// A record that has no type yet is refused here, so a Set method must come before the first
// change. The changed mark is set only when the value really differs.
int ZUB_CObjCfgRecord::ChangeVar(const wchar_t* name, short value) {
    if (!IsName(name) || m_type != L'I') {
        ZubInternalErrorText(0, kSource, __LINE__, name ? name : L"");
        return 0;
    }
    if (!m_hasValue || m_short != value) {
        m_short = value;
        m_hasValue = m_changed = 1;
    }
    return 1;
}

int ZUB_CObjCfgRecord::ChangeVar(const wchar_t* name, double value) {
    if (!IsName(name) || m_type != L'R') {
        ZubInternalErrorText(0, kSource, __LINE__, name ? name : L"");
        return 0;
    }
    if (!m_hasValue || m_double != value) {
        m_double = value;
        m_hasValue = m_changed = 1;
    }
    return 1;
}

int ZUB_CObjCfgRecord::ChangeVar(const wchar_t* name, const wchar_t* value) {
    if (!IsName(name) || (m_type != L'C' && m_type != L'D')) {
        ZubInternalErrorText(0, kSource, __LINE__, name ? name : L"");
        return 0;
    }
    if (value == nullptr) value = L"";
    // Texts are compared without case: changing "abc" to "ABC" keeps "abc" and sets no changed
    // mark.
    if (!m_hasValue || m_text == nullptr || _wcsicmp(m_text, value) != 0) {
        wchar_t* copy = copyText(value);
        freeText();
        m_text = copy;
        m_hasValue = m_changed = 1;
    }
    return 1;
}

// The 0 of a failed read looks like a stored 0; callers that must tell them apart ask HasValue and
// GetIntType first.
short ZUB_CObjCfgRecord::GetShort(const wchar_t* name) const {
    if (m_hasValue && m_type == L'I' && IsName(name)) return m_short;
    ZubInternalErrorText(0, kSource, __LINE__, name ? name : L"");
    return 0;
}

double ZUB_CObjCfgRecord::GetDouble(const wchar_t* name) const {
    if (m_hasValue && m_type == L'R' && IsName(name)) return m_double;
    ZubInternalErrorText(0, kSource, __LINE__, name ? name : L"");
    return 0.0;
}

// The pointer is to the record's own text and ends with the next text change, Reset or deletion.
const wchar_t* ZUB_CObjCfgRecord::GetString(const wchar_t* name) const {
    if (m_hasValue && (m_type == L'C' || m_type == L'D') && IsName(name)) return m_text;
    ZubInternalErrorText(0, kSource, __LINE__, name ? name : L"");
    // Null is given only when the record holds a number; a missing value or a wrong name gives an
    // empty text.
    if (m_hasValue && m_type != L'C' && m_type != L'D') return nullptr;
    return L"";
}

// C and D share one code, so a file does not say which it was; reading the line judges the text
// anew.
int ZUB_CObjCfgRecord::GetIntType() const {
    switch (m_type) {
        case L'R': return kTypeReal;
        case L'I': return kTypeShort;
        case L'C':
        case L'D': return kTypeText;
        default: return kTypeUnset;
    }
}

// A null name is simply no match, while one that is too long is reported as well.
int ZUB_CObjCfgRecord::IsName(const wchar_t* name) const {
    if (name == nullptr) return 0;
    if (std::wcslen(name) > static_cast<std::size_t>(kMaxName)) {
        ZubInternalErrorText(0, kSource, __LINE__, name);
        return 0;
    }
    return _wcsicmp(m_name, name) == 0 ? 1 : 0;
}

void ZUB_CObjCfgRecord::Reset() {
    freeText();
    m_type = L'X';
    m_hasValue = 0;
    m_name[0] = L'\0';
    m_changed = 0;
    m_short = 0;
    m_double = 0.0;
}

int ZUB_CObjCfgRecord::CopyFrom(const ZUB_CObjCfgRecord& other) {
    // Without this test Reset would wipe the source before it is read.
    if (&other == this) return m_hasValue;
    // A source without a value leaves this record as it was.
    if (!other.m_hasValue) return 0;
    // Reset frees the type; otherwise acceptType would refuse a source of another type. A text is
    // then judged again as C or D by its content.
    Reset();
    switch (other.m_type) {
        case L'I': return SetShort(other.m_name, other.m_short);
        case L'R': return SetDouble(other.m_name, other.m_double);
        case L'C':
        case L'D': return SetString(other.m_name, other.m_text);
        default: ZubInternalErrorText(0, kSource, __LINE__, other.m_name); return 0;
    }
}

// Unlike CopyFrom this keeps the record's identity: name and type must already match, and a
// different value sets the changed mark.
int ZUB_CObjCfgRecord::ChangeFrom(const ZUB_CObjCfgRecord& other) {
    if (!other.m_hasValue) return 0;
    switch (other.m_type) {
        case L'I': return ChangeVar(other.m_name, other.m_short);
        case L'R': return ChangeVar(other.m_name, other.m_double);
        case L'C':
        case L'D': return ChangeVar(other.m_name, other.m_text);
        default: ZubInternalErrorText(0, kSource, __LINE__, other.m_name); return 0;
    }
}

// The result 1 only means that the line was not malformed. A line with fewer than three fields
// gives 1 and no value, so callers must ask HasValue before using the record.
int ZUB_CObjCfgRecord::SetFromLine(const wchar_t* line) {
    Reset();
    if (line == nullptr) return 1;
    // Name and type code: two blank-separated fields, else the line gives nothing.
    const wchar_t* at = line;
    while (std::iswspace(*at)) ++at;
    const wchar_t* nameStart = at;
    while (*at != L'\0' && !std::iswspace(*at)) ++at;
    std::wstring name(nameStart, at);
    while (std::iswspace(*at)) ++at;
    wchar_t* codeEnd = nullptr;
    const long code = std::wcstol(at, &codeEnd, 10);
    if (name.empty() || codeEnd == at) return 1;
    at = codeEnd;
    while (*at == L' ' || *at == L'\t') ++at;
    const wchar_t* third = at;
    if (*third == L'\0' || *third == L'\n' || *third == L'\r') return 1;  // no value field
    // Only the first slash of a name is replaced: "A/B" becomes "A_B".
    if (const auto slash = name.find(L'/'); slash != std::wstring::npos) name[slash] = L'_';
    if (name.size() > static_cast<std::size_t>(kMaxName)) {
        ZubInternalErrorText(0, kSource, __LINE__, line);
        return 0;
    }
    switch (code) {
        case kTypeReal: return SetDouble(name.c_str(), ZUB_atof(third));
        case kTypeShort: return SetShort(name.c_str(), toShort(third));
        case kTypeText: {
            // The third field of a text line is its length; 0 stands for an empty text, which then
            // needs no third blank behind it.
            if (std::wcstol(third, nullptr, 10) == 0) return SetString(name.c_str(), L"");
            // The text follows the third blank of the line; its length field is not used to cut it.
            const wchar_t* text = line;
            // In "MODE 5005 1 L" the third blank is the one after "1", so the text starts at "L"
            // and may hold blanks of its own. The count starts at the line's beginning and sees
            // blanks, not tabs, so it relies on the single blanks that FormatLine writes.
            for (int blanks = 0; blanks < 3; ++text) {
                if (*text == L'\0') {
                    ZubInternalErrorText(0, kSource, __LINE__, line);
                    return 0;
                }
                if (*text == L' ') ++blanks;
            }
            std::wstring value(text);
            // A line end still attached to the line must not become part of the value.
            if (const auto end = value.find_first_of(L"\r\n"); end != std::wstring::npos) value.resize(end);
            return SetString(name.c_str(), value.c_str());
        }
        default: ZubInternalErrorText(0, kSource, __LINE__, line); return 0;
    }
}

int ZUB_CObjCfgRecord::FormatLine(CString& line) const {
    line.Empty();
    if (!m_hasValue) return 0;
    switch (m_type) {
        // %f keeps six decimals: 0.3 is written as 0.300000, and finer digits are lost when the
        // file is read back.
        case L'R': line.Format(L"%s %d %f", m_name, kTypeReal, m_double); return 1;
        case L'I': line.Format(L"%s %d %d", m_name, kTypeShort, static_cast<int>(m_short)); return 1;
        case L'C':
        case L'D':
            line.Format(L"%s %d %d %s", m_name, kTypeText, static_cast<int>(std::wcslen(m_text)), m_text);
            return 1;
        default: return 0;
    }
}

// The result is 0 only when the value or definition is unusable or the types do not fit. A value
// outside the possible ones is put to the user and gives 1 whatever the answer.
int ZUB_CObjCfgRecord::CheckWithDefinition(const ZUB_CObjPlavexCfg& definition) {
    if (!m_hasValue || m_type == L'X' || !definition.IsValid()) {
        ZubInternalErrorText(0, kSource, __LINE__, m_name);
        return 0;
    }
    const wchar_t wanted = definition.GetType();
    if (m_type != wanted) {
        // The one mismatch allowed is a plain text where a path is wanted: a text such as "Plans"
        // does not look like a path when read, so it is turned into D here. A path where plain
        // text is wanted fails.
        if (m_type != L'C' || wanted != L'D') {
            ZubInternalErrorText(0, kSource, __LINE__, m_name);
            return 0;
        }
        m_type = L'D';
    }
    const int count = definition.GetCount();
    // Possible values are compared for plain texts and shorts only; reals and paths pass once
    // their type fits. Letter case counts here, unlike in ChangeVar.
    if (m_type == L'C' && count > 0) {
        for (int i = 0; i < count; ++i)
            if (std::wcscmp(m_text, definition.GetPossibVal(i)) == 0) return 1;
        const std::wstring present(m_text);
        int answer = 0;
        PDB_Alter(&answer, ZUB_GetMessage(kAskTextDefault), definition.GetName(), present.c_str(),
                  definition.GetPossibVal(0));
        // The first possible value serves as the default. If the user declines, the present value
        // stays and is reported.
        if (answer) {
            wchar_t* copy = copyText(definition.GetPossibVal(0));
            freeText();
            m_text = copy;
        } else {
            ZubInternalErrorText(0, kSource, __LINE__, m_name);
        }
        return 1;
    }
    if (m_type == L'I' && count > 0) {
        // Possible values are stored as texts and compared as numbers, so "02" matches a stored 2.
        for (int i = 0; i < count; ++i)
            if (toShort(definition.GetPossibVal(i)) == m_short) return 1;
        int answer = 0;
        const short standard = toShort(definition.GetPossibVal(0));
        PDB_Alter(&answer, ZUB_GetMessage(kAskShortDefault), definition.GetName(), static_cast<int>(m_short),
                  static_cast<int>(standard));
        if (answer) m_short = standard;
        else ZubInternalErrorText(0, kSource, __LINE__, m_name);
        return 1;
    }
    return 1;
}
