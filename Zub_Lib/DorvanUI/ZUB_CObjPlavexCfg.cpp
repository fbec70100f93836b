// Parsing one configuration key definition.
#include "ZUB_CObjPlavexCfg.h"

#include <cwchar>
#include <cwctype>
#include <string>

#include "PDB_Error.h"

namespace {

constexpr const wchar_t* kSource = L"CFGLIB";
// One more than kMaxPairs: the pair arrays hold seven entries, so a count of 8 must be refused
// before the pair loop writes to them.
constexpr int kCountLimit = 8;

// Cuts the next field off `rest` up to its "#". Without a "#" the whole rest is the field when
// `restAllowed`, else the parse fails. A field too long for the definition fails too.
bool nextField(const wchar_t*& rest, wchar_t* field, bool restAllowed) {
    const wchar_t* hash = std::wcschr(rest, L'#');
    if (hash == nullptr && !restAllowed) return false;
    const std::size_t length = hash ? static_cast<std::size_t>(hash - rest) : std::wcslen(rest);
    // One place is kept for the terminator: 259 characters fit, 260 fail. On failure `rest` has
    // not moved, so the caller can report it.
    if (length >= static_cast<std::size_t>(ZUB_CObjPlavexCfg::kFieldSize)) return false;
    std::wmemcpy(field, rest, length);
    field[length] = L'\0';
    // Without a "#", `rest` ends on the terminator, so a further field that needs a "#" fails.
    rest = hash ? hash + 1 : rest + length;
    return true;
}

// A decimal number with an optional sign after leading blanks, read up to the first other
// character; no digits give 0.
int leadingInt(const wchar_t* text) {
    while (*text == L' ' || *text == L'\t') ++text;
    const bool negative = *text == L'-';
    if (*text == L'-' || *text == L'+') ++text;
    long value = 0;
    // The limit stops the value before it can overflow: "1234567" is read as 123456, which the
    // caller still refuses as too large.
    for (; std::iswdigit(*text) && value < 100000; ++text) value = value * 10 + (*text - L'0');
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

ZUB_CObjPlavexCfg::ZUB_CObjPlavexCfg() : m_key{}, m_label{}, m_group{}, m_type(L'\0'), m_valid(0), m_count(0),
                                         m_pairText{}, m_pairValue{} {}

ZUB_CObjPlavexCfg::ZUB_CObjPlavexCfg(const ZUB_CObjPlavexCfg& other) : ZUB_CObjPlavexCfg() {
    std::wmemcpy(m_key, other.m_key, kFieldSize);
    std::wmemcpy(m_label, other.m_label, kFieldSize);
    std::wmemcpy(m_group, other.m_group, kFieldSize);
    m_type = other.m_type;
    m_valid = other.m_valid;
    m_count = other.m_count;
    // A count parsed as negative copies no pairs; those not copied stay zeroed by the delegated
    // constructor.
    for (int i = 0; i < m_count && i < kMaxPairs; ++i) {
        std::wmemcpy(m_pairText[i], other.m_pairText[i], kFieldSize);
        std::wmemcpy(m_pairValue[i], other.m_pairValue[i], kFieldSize);
    }
}

ZUB_CObjPlavexCfg::~ZUB_CObjPlavexCfg() = default;

int ZUB_CObjPlavexCfg::SetFromString(const wchar_t* text) {
    // Cleared first, so a failed parse leaves the object invalid and without pairs, though label,
    // key, group and type may already hold new text.
    m_valid = 0;
    m_count = 0;
    if (text == nullptr) return 0;
    const wchar_t* rest = text;
    for (wchar_t* field : {m_label, m_key, m_group}) {
        if (!nextField(rest, field, false)) {
            ZubInternalErrorText(0, kSource, __LINE__, rest);
            return 0;
        }
    }
    wchar_t typeField[kFieldSize];
    if (!nextField(rest, typeField, false)) {
        ZubInternalErrorText(0, kSource, __LINE__, rest);
        return 0;
    }
    // The empty field needs its own test, since wcschr also finds the terminator when it is asked
    // for a null character.
    if (typeField[0] == L'\0' || std::wcschr(L"BCDIR", typeField[0]) == nullptr) {
        const wchar_t type[] = {typeField[0], L'\0'};
        ZubInternalErrorText(0, kSource, __LINE__, type);
        return 0;
    }
    m_type = typeField[0];
    wchar_t countField[kFieldSize];
    // The count may end the text: "L#K#G#I#" gives an empty field, thus 0 and a free value.
    if (!nextField(rest, countField, true)) {
        ZubInternalErrorText(0, kSource, __LINE__, rest);
        return 0;
    }
    const int count = leadingInt(countField);
    if (count >= kCountLimit) {
        ZubInternalError(0, kSource, __LINE__);
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        // Only the value may end the text. "L#K#G#I#2#a#1" fails in the second round, as no text
        // field is left.
        if (!nextField(rest, m_pairText[i], false) || !nextField(rest, m_pairValue[i], true)) {
            ZubInternalErrorText(0, kSource, __LINE__, rest);
            return 0;
        }
    }
    // Set only after the last pair was read, so the getters never hand out pairs of a failed
    // parse.
    m_count = count;
    m_valid = 1;
    return 1;
}

const wchar_t* ZUB_CObjPlavexCfg::GetPossibText(int i) const {
    return i >= 0 && i < m_count ? m_pairText[i] : nullptr;
}

const wchar_t* ZUB_CObjPlavexCfg::GetPossibVal(int i) const {
    return i >= 0 && i < m_count ? m_pairValue[i] : nullptr;
}
