/*
 * Implements the string class on one std::wstring, m_str, with narrow text converted through code
 * page 1252. Positions and lengths are int at the interface: the extracting and editing methods
 * mostly clamp them, while single-character access, Truncate and Tokenize throw on a bad one. Null
 * text generally counts as empty. Changing methods work in place and return the string for
 * chaining, a count or the new length. The buffer methods hand out the storage of m_str itself, so
 * ReleaseBuffer has to settle the length after outside code has written there.
 */
#include "CString.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "CException.h"
#include "afxres_chain.h"
#include "win/codepage.h"
#include "win/text.h"

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool isBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

// wcschr also finds the terminator of the set, so without the zero test a null character would
// belong to every set.
bool inSet(LPCWSTR set, wchar_t c) { return c != 0 && std::wcschr(set, c) != nullptr; }

std::wstring fromNarrow(LPCSTR text, std::size_t length) {
    return win::fromCp1252(std::string_view(text, length));
}

int clampToLength(int index, int length) { return std::clamp(index, 0, length); }

}  // namespace

CString::CString(LPCWSTR text) {
    // A pointer value small enough to be a resource number is an id, not an address, and must be
    // tested before it is read: MAKEINTRESOURCEW(101) loads string 101. If loading fails, the
    // string stays empty.
    if (text && IS_INTRESOURCE(text)) LoadString(LOWORD(reinterpret_cast<ULONG_PTR>(text)));
    else if (text) m_str = text;
}

CString::CString(LPCSTR text) {
    if (text && IS_INTRESOURCE(text)) LoadString(LOWORD(reinterpret_cast<ULONG_PTR>(text)));
    else if (text) m_str = fromNarrow(text, std::strlen(text));
}

// With an explicit length the text needs no terminator, and null characters inside it are kept.
CString::CString(LPCWSTR text, int length) {
    if (text && length > 0) m_str.assign(text, static_cast<std::size_t>(length));
}

CString::CString(LPCSTR text, int length) {
    if (text && length > 0) m_str = fromNarrow(text, static_cast<std::size_t>(length));
}

CString::CString(wchar_t ch, int repeat) {
    if (repeat > 0) m_str.assign(static_cast<std::size_t>(repeat), ch);
}

CString::CString(char ch, int repeat) {
    // The cast matters where char is signed: byte 0x80, the euro sign in code page 1252, would
    // otherwise be passed as -128.
    if (repeat > 0) m_str.assign(static_cast<std::size_t>(repeat), win::fromCp1252(static_cast<unsigned char>(ch)));
}

CString& CString::operator=(LPCWSTR text) {
    SetString(text);
    return *this;
}

// Goes through a temporary, so null gives an empty string and resource ids are accepted as in the
// constructor.
CString& CString::operator=(LPCSTR text) {
    *this = CString(text);
    return *this;
}

CString& CString::operator=(wchar_t ch) {
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator=(char ch) {
    m_str.assign(1, win::fromCp1252(static_cast<unsigned char>(ch)));
    return *this;
}

CString& CString::operator+=(const CString& text) {
    m_str += text.m_str;
    return *this;
}

CString& CString::operator+=(LPCWSTR text) {
    Append(text);
    return *this;
}

CString& CString::operator+=(LPCSTR text) {
    if (text) m_str += fromNarrow(text, std::strlen(text));
    return *this;
}

CString& CString::operator+=(wchar_t ch) {
    m_str += ch;
    return *this;
}

CString& CString::operator+=(char ch) {
    m_str += win::fromCp1252(static_cast<unsigned char>(ch));
    return *this;
}

wchar_t CString::GetAt(int index) const {
    // An index equal to the length is allowed and yields the terminating null; SetAt refuses it,
    // since the terminator must not be overwritten.
    if (index < 0 || index > GetLength()) AfxThrowInvalidArgException();
    return m_str.c_str()[index];
}

void CString::SetAt(int index, wchar_t ch) {
    if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
    m_str[static_cast<std::size_t>(index)] = ch;
}

void CString::SetString(LPCWSTR text) {
    if (text) m_str = text;  // assign copes with a text inside this string
    else m_str.clear();
}

void CString::SetString(LPCWSTR text, int length) {
    if (text && length > 0) m_str.assign(text, static_cast<std::size_t>(length));
    else m_str.clear();
}

void CString::Append(LPCWSTR text) {
    if (text) m_str.append(text);
}

void CString::Append(LPCWSTR text, int length) {
    if (text && length > 0) m_str.append(text, static_cast<std::size_t>(length));
}

void CString::Truncate(int newLength) {
    // A greater length throws, so this can only shorten and never pads with nulls.
    if (newLength < 0 || newLength > GetLength()) AfxThrowInvalidArgException();
    m_str.resize(static_cast<std::size_t>(newLength));
}

// ---- Parts -------------------------------------------------------------------------------------

CString CString::Left(int count) const {
    // Clamping makes any count valid: for "abc", Left(10) gives the whole text and Left(-1) an
    // empty one.
    count = clampToLength(count, GetLength());
    return CString(m_str.substr(0, static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
    count = clampToLength(count, GetLength());
    return CString(m_str.substr(m_str.size() - static_cast<std::size_t>(count)));
}

// The inner max keeps a negative first from enlarging the count: for 5 characters, Mid(-2) asks
// for 5, not 7.
CString CString::Mid(int first) const { return Mid(first, GetLength() - std::max(first, 0)); }

CString CString::Mid(int first, int count) const {
    // A negative first moves to 0 without shortening the count, so Mid(-2, 3) of "hello" is "hel".
    first = std::max(first, 0);
    count = std::max(count, 0);
    if (first >= GetLength() || count == 0) return CString();
    // Limited by subtraction, because first + count could overflow for a large count.
    count = std::min(count, GetLength() - first);
    return CString(m_str.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::SpanIncluding(LPCWSTR set) const {
    if (!set) return CString();
    // wcsspn measures the leading run of set characters: "12ab" with the set "0123456789" gives
    // "12".
    return Left(static_cast<int>(std::wcsspn(m_str.c_str(), set)));
}

CString CString::SpanExcluding(LPCWSTR set) const {
    // No set means nothing stops the span, so the whole string is returned; SpanIncluding gives an
    // empty one for the same input.
    if (!set) return *this;
    return Left(static_cast<int>(std::wcscspn(m_str.c_str(), set)));
}

// The caller keeps start between calls and stops when it becomes -1. For "a,,b" with ",", start 0
// gives "a" and moves to 2; the next call skips the second comma, gives "b" and moves to 5; the
// third finds nothing and sets -1.
CString CString::Tokenize(LPCWSTR tokens, int& start) const {
    if (start < 0) AfxThrowInvalidArgException();
    const int length = GetLength();
    if (!tokens || !*tokens) {
        if (start < length) return Mid(start);
    } else if (start < length) {
        const wchar_t* place = m_str.c_str() + start;
        int including = static_cast<int>(std::wcsspn(place, tokens));
        // False when only separators remain, so trailing separators produce no empty token.
        if (start + including < length) {
            int from = start + including;
            int until = static_cast<int>(std::wcscspn(place + including, tokens));
            // Steps over the separator that ended the token. After the last token this lies beyond
            // the length, which the next call recognises as the end.
            start = from + until + 1;
            return Mid(from, until);
        }
    }
    start = -1;
    return CString();
}

// ---- Searching ---------------------------------------------------------------------------------

int CString::Find(wchar_t ch, int start) const {
    // A start at the length is refused here, though the substring form accepts it.
    if (start < 0 || start >= GetLength()) return -1;
    const wchar_t* hit = std::wcschr(m_str.c_str() + start, ch);
    // Positions count from the beginning of the string, not from start.
    return hit ? static_cast<int>(hit - m_str.c_str()) : -1;
}

int CString::Find(LPCWSTR sub, int start) const {
    // A start equal to the length is valid, so an empty text is found there: Find(L"", 3) in "abc"
    // gives 3.
    if (!sub || start < 0 || start > GetLength()) return -1;
    const wchar_t* hit = std::wcsstr(m_str.c_str() + start, sub);
    return hit ? static_cast<int>(hit - m_str.c_str()) : -1;
}

int CString::ReverseFind(wchar_t ch) const {
    const wchar_t* hit = std::wcsrchr(m_str.c_str(), ch);
    return hit ? static_cast<int>(hit - m_str.c_str()) : -1;
}

int CString::FindOneOf(LPCWSTR set) const {
    if (!set) return -1;
    const wchar_t* hit = std::wcspbrk(m_str.c_str(), set);
    return hit ? static_cast<int>(hit - m_str.c_str()) : -1;
}

// ---- Changing ----------------------------------------------------------------------------------

int CString::Replace(wchar_t oldCh, wchar_t newCh) {
    // Nothing would change, so 0 is returned even if the character occurs.
    if (oldCh == newCh) return 0;
    int count = 0;
    for (auto& c : m_str)
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    return count;
}

int CString::Replace(LPCWSTR oldText, LPCWSTR newText) {
    // An empty search text would match at each position without moving forward, so it replaces
    // nothing.
    if (!oldText || !*oldText) return 0;
    const std::wstring from(oldText), to(newText ? newText : L"");
    std::wstring out;
    int count = 0;
    std::size_t pos = 0;
    // The search runs over the old text while the result grows separately, so inserted text is not
    // searched again: replacing "a" by "aa" in "aba" gives "aabaa" and a count of 2.
    for (std::size_t hit; (hit = m_str.find(from, pos)) != std::wstring::npos; pos = hit + from.size()) {
        out.append(m_str, pos, hit - pos);
        out += to;
        ++count;
    }
    if (count == 0) return 0;
    // Adds what follows the last match.
    out.append(m_str, pos, std::wstring::npos);
    m_str = std::move(out);
    return count;
}

int CString::Remove(wchar_t ch) {
    auto end = std::remove(m_str.begin(), m_str.end(), ch);
    // remove only moves the kept characters forward, so the count has to be taken before the
    // leftover tail is erased. Removing 'a' from "banana" gives 3.
    int count = static_cast<int>(m_str.end() - end);
    m_str.erase(end, m_str.end());
    return count;
}

int CString::Insert(int index, wchar_t ch) {
    // An index out of range is clamped: -1 inserts at the front, a too large one appends.
    m_str.insert(static_cast<std::size_t>(clampToLength(index, GetLength())), 1, ch);
    return GetLength();
}

int CString::Insert(int index, LPCWSTR text) {
    if (text) {
        std::wstring copy(text);  // the text may point into this string
        m_str.insert(static_cast<std::size_t>(clampToLength(index, GetLength())), copy);
    }
    return GetLength();
}

// Removes at most what is there: Delete(3, 100) on "hello" takes two characters and returns the
// new length 3.
int CString::Delete(int index, int count) {
    index = std::max(index, 0);
    count = std::max(count, 0);
    if (index < GetLength() && count > 0)
        m_str.erase(static_cast<std::size_t>(index),
                    static_cast<std::size_t>(std::min(count, GetLength() - index)));
    return GetLength();
}

CString& CString::MakeUpper() {
    // Converts one character to one, so length and positions stay the same.
    for (auto& c : m_str) c = win::upperChar(c);
    return *this;
}

CString& CString::MakeLower() {
    for (auto& c : m_str) c = win::lowerChar(c);
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

CString& CString::TrimRight() {
    while (!m_str.empty() && isBlank(m_str.back())) m_str.pop_back();
    return *this;
}

CString& CString::TrimRight(wchar_t target) {
    while (!m_str.empty() && m_str.back() == target) m_str.pop_back();
    return *this;
}

CString& CString::TrimRight(LPCWSTR targets) {
    if (!targets || !*targets) return *this;
    while (!m_str.empty() && inSet(targets, m_str.back())) m_str.pop_back();
    return *this;
}

CString& CString::TrimLeft() {
    // If all characters are blank, first is the end and the erase empties the string. A single
    // erase also moves the remaining text just once.
    auto first = std::find_if(m_str.begin(), m_str.end(), [](wchar_t c) { return !isBlank(c); });
    m_str.erase(m_str.begin(), first);
    return *this;
}

CString& CString::TrimLeft(wchar_t target) {
    auto first = std::find_if(m_str.begin(), m_str.end(), [target](wchar_t c) { return c != target; });
    m_str.erase(m_str.begin(), first);
    return *this;
}

CString& CString::TrimLeft(LPCWSTR targets) {
    if (!targets || !*targets) return *this;
    auto first = std::find_if(m_str.begin(), m_str.end(), [targets](wchar_t c) { return !inSet(targets, c); });
    m_str.erase(m_str.begin(), first);
    return *this;
}

// Trimming the right side first leaves fewer characters to move when the left side is cut.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(wchar_t target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(LPCWSTR targets) { return TrimRight(targets).TrimLeft(targets); }

// ---- Comparing ---------------------------------------------------------------------------------

int CString::Compare(LPCWSTR other) const {
    int r = std::wcscmp(m_str.c_str(), other ? other : L"");
    // wcscmp promises only a sign, so its result is reduced to -1, 0 or 1.
    return (r > 0) - (r < 0);
}

int CString::CompareNoCase(LPCWSTR other) const { return _wcsicmp(m_str.c_str(), other ? other : L""); }

int CString::Collate(LPCWSTR other) const {
    // The order follows the collation rules of the current C locale, so it can differ from
    // Compare.
    int r = std::wcscoll(m_str.c_str(), other ? other : L"");
    return (r > 0) - (r < 0);
}

int CString::CollateNoCase(LPCWSTR other) const {
    // Lower-casing happens on copies, leaving this string and the argument unchanged.
    CString a(*this), b(other);
    return a.MakeLower().Collate(b.MakeLower());
}

// ---- Formatting and resources ------------------------------------------------------------------

void CString::FormatV(LPCWSTR format, va_list args) { m_str = win::formatV(format, args); }

// The text is formatted completely before the append, so arguments may point into this string.
void CString::AppendFormatV(LPCWSTR format, va_list args) { m_str += win::formatV(format, args); }

BOOL CString::LoadString(UINT id) {
    // A string resource has at most 65535 characters; grow until the text is not cut.
    std::vector<wchar_t> buffer(256);
    for (;;) {
        int n = AfxLoadString(id, buffer.data(), static_cast<UINT>(buffer.size()));
        // Loading uses a separate buffer, so a failure leaves the old text in place.
        if (n <= 0) return FALSE;
        // A cut text fills the buffer up to its terminator, so only a result with room to spare is
        // surely complete. A text of 255 characters in 256 places is therefore loaded again with
        // 512. The size limit ends the doubling.
        if (static_cast<std::size_t>(n) + 1 < buffer.size() || buffer.size() > 65536) {
            m_str.assign(buffer.data(), static_cast<std::size_t>(n));
            return TRUE;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// ---- Buffer ------------------------------------------------------------------------------------

LPWSTR CString::GetBuffer() { return m_str.data(); }

LPWSTR CString::GetBuffer(int minLength) {
    // Only grows, filling with nulls, so ReleaseBuffer(-1) can find where shorter text ends: after
    // GetBuffer(100) and writing "abc", the length returns to 3. The pointer holds only until the
    // string is next changed.
    if (minLength > GetLength()) m_str.resize(static_cast<std::size_t>(minLength));
    return m_str.data();
}

LPWSTR CString::GetBufferSetLength(int length) {
    // Sets exactly this length, so it also shortens, unlike GetBuffer(int).
    m_str.resize(static_cast<std::size_t>(std::max(length, 0)));
    return m_str.data();
}

void CString::ReleaseBuffer(int newLength) {
    // A negative length means "up to the first null". The search is bounded by the current size,
    // so text without a null keeps its full length.
    if (newLength < 0) newLength = static_cast<int>(wcsnlen(m_str.c_str(), m_str.size()));
    m_str.resize(static_cast<std::size_t>(std::min(newLength, GetLength())));
}

void CString::ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }

void CString::Preallocate(int length) {
    // Changes only the capacity; length and content stay.
    if (length > 0) m_str.reserve(static_cast<std::size_t>(length));
}

void CString::FreeExtra() { m_str.shrink_to_fit(); }

// ---- Operators ---------------------------------------------------------------------------------

CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
CString operator+(const CString& a, LPCWSTR b) { return CString(a.m_str + (b ? b : L"")); }
CString operator+(LPCWSTR a, const CString& b) { return CString((a ? a : L"") + b.m_str); }
CString operator+(const CString& a, wchar_t b) { return CString(a.m_str + b); }
CString operator+(wchar_t a, const CString& b) { return CString(a + b.m_str); }
