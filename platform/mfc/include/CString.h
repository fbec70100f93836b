// The wide string class of the class library (CString = CStringW), with the original's members
// and their behaviour at the edges: positions out of range are clamped where the original clamps
// them (Left, Mid, Right, Insert, Delete) and answered with -1 where it searches (Find);
// GetAt, SetAt and operator[] throw CInvalidArgException* for an index out of range.
//
// Narrow (char) texts are taken as code page 1252. Format uses the original's wide printf
// (wincrt.h): %s is a wide string, and a CString argument may be passed as it is.
#pragma once

#include <compare>
#include <string>

#include "wincrt.h"
#include "winresource.h"  // LoadString is the wide API's name, in every file alike
#include "wintypes.h"

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    ~CString() = default;

    // A null text gives an empty string; a MAKEINTRESOURCE value loads that string resource.
    CString(LPCWSTR text);
    CString(LPCSTR text);
    CString(LPCWSTR text, int length);
    CString(LPCSTR text, int length);
    CString(wchar_t ch, int repeat = 1);
    CString(char ch, int repeat = 1);
    explicit CString(std::wstring text) noexcept : m_str(std::move(text)) {}

    CString& operator=(LPCWSTR text);
    CString& operator=(LPCSTR text);
    CString& operator=(wchar_t ch);
    CString& operator=(char ch);

    CString& operator+=(const CString& text);
    CString& operator+=(LPCWSTR text);
    CString& operator+=(LPCSTR text);
    CString& operator+=(wchar_t ch);
    CString& operator+=(char ch);

    // ---- Access -------------------------------------------------------------------------------
    int GetLength() const noexcept { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const noexcept { return m_str.empty(); }
    void Empty() noexcept { m_str.clear(); }
    LPCWSTR GetString() const noexcept { return m_str.c_str(); }
    operator LPCWSTR() const noexcept { return m_str.c_str(); }
    // Index 0..GetLength() (the terminator may be read); throws outside.
    wchar_t GetAt(int index) const;
    wchar_t operator[](int index) const { return GetAt(index); }
    // Index 0..GetLength()-1; throws outside.
    void SetAt(int index, wchar_t ch);
    void SetString(LPCWSTR text);
    void SetString(LPCWSTR text, int length);
    void Append(const CString& text) { m_str += text.m_str; }
    void Append(LPCWSTR text);
    void Append(LPCWSTR text, int length);
    void AppendChar(wchar_t ch) { m_str += ch; }
    // Keeps the first newLength characters (newLength <= GetLength()).
    void Truncate(int newLength);

    // ---- Parts -------------------------------------------------------------------------------
    // Counts below 0 count as 0; counts beyond the end stop at the end.
    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    // The leading characters that are (not) in `set`.
    CString SpanIncluding(LPCWSTR set) const;
    CString SpanExcluding(LPCWSTR set) const;
    // The next token after `start` that is delimited by characters of `tokens`. `start` moves past
    // the token's delimiter; after the last token the result is empty and `start` is -1. With no
    // delimiters the rest from `start` is returned and `start` stays (as in the original).
    CString Tokenize(LPCWSTR tokens, int& start) const;

    // ---- Searching ----------------------------------------------------------------------------
    // -1 when not found or when start is outside the string (for a substring, start may equal
    // the length; an empty substring is found at start).
    int Find(wchar_t ch, int start = 0) const;
    int Find(LPCWSTR sub, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(LPCWSTR set) const;

    // ---- Changing -----------------------------------------------------------------------------
    // Return the number of replacements or removals.
    int Replace(wchar_t oldCh, wchar_t newCh);
    int Replace(LPCWSTR oldText, LPCWSTR newText);
    int Remove(wchar_t ch);
    // Positions are clamped to 0..GetLength(); return the new length.
    int Insert(int index, wchar_t ch);
    int Insert(int index, LPCWSTR text);
    int Delete(int index, int count = 1);
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    // Without an argument: blanks (space, tab, CR, LF, VT, FF).
    CString& Trim();
    CString& Trim(wchar_t target);
    CString& Trim(LPCWSTR targets);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t target);
    CString& TrimLeft(LPCWSTR targets);
    CString& TrimRight();
    CString& TrimRight(wchar_t target);
    CString& TrimRight(LPCWSTR targets);

    // ---- Comparing ----------------------------------------------------------------------------
    // <0, 0, >0. Compare is ordinal; CompareNoCase lowers both sides (_wcsicmp); the Collate
    // forms use the process's collation.
    int Compare(LPCWSTR other) const;
    int CompareNoCase(LPCWSTR other) const;
    int Collate(LPCWSTR other) const;
    int CollateNoCase(LPCWSTR other) const;

    // ---- Formatting and resources ---------------------------------------------------------------
    template <class... A>
    void Format(LPCWSTR format, const A&... args) {
        m_str = win::format(format, args...);
    }
    // The format is string resource `formatId` (empty when the resource chain has none).
    template <class... A>
    void Format(UINT formatId, const A&... args) {
        CString format;
        format.LoadString(formatId);
        m_str = win::format(format.GetString(), args...);
    }
    template <class... A>
    void AppendFormat(LPCWSTR format, const A&... args) {
        m_str += win::format(format, args...);
    }
    void FormatV(LPCWSTR format, va_list args);
    void AppendFormatV(LPCWSTR format, va_list args);
    // String `id` from the application's resource chain (AfxLoadString); FALSE, and the string
    // left as it was, when no module has it.
    BOOL LoadString(UINT id);

    // ---- Buffer -------------------------------------------------------------------------------
    // A writable buffer of at least minLength characters plus the terminator; the contents are
    // kept. ReleaseBuffer ends the writing: with -1 the string ends at the first terminator.
    LPWSTR GetBuffer();
    LPWSTR GetBuffer(int minLength);
    LPWSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void ReleaseBufferSetLength(int newLength);
    void Preallocate(int length);
    void FreeExtra();
    int GetAllocLength() const noexcept { return static_cast<int>(m_str.capacity()); }
    void LockBuffer() {}
    void UnlockBuffer() {}

    // ---- Operators ----------------------------------------------------------------------------
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCWSTR b);
    friend CString operator+(LPCWSTR a, const CString& b);
    friend CString operator+(const CString& a, wchar_t b);
    friend CString operator+(wchar_t a, const CString& b);

    friend bool operator==(const CString& a, const CString& b) noexcept { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, LPCWSTR b) noexcept { return a.Compare(b) == 0; }
    friend bool operator==(const CString& a, wchar_t b) noexcept { return a.m_str.size() == 1 && a.m_str[0] == b; }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) noexcept {
        return a.Compare(b.GetString()) <=> 0;
    }
    friend std::strong_ordering operator<=>(const CString& a, LPCWSTR b) noexcept {
        return a.Compare(b) <=> 0;
    }

private:
    std::wstring m_str;
};

using CStringW = CString;
