// Numbers to and from text as the original runtime read and wrote them, whatever the locale.
#include "wincrt.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <locale.h>
#include <stdlib.h>
#include <string>

namespace {

// Created once, on the first call, and kept for the life of the process. Passing it to strtod_l
// keeps the decimal point a dot whatever setlocale has chosen.
locale_t cLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

template <class Ch>
bool isBlank(Ch c) {
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <class Ch>
bool isDigit(Ch c) {
    return c >= '0' && c <= '9';
}

// [blanks][sign][digits][.digits][{e|E|d|D}[sign]digits]; the exponent only counts with a digit.
template <class Ch>
double parseDouble(const Ch* text, const Ch** end) {
    // Set first so that each early return reports that nothing was consumed.
    if (end) *end = text;
    if (!text) return 0.0;
    const Ch* p = text;
    while (isBlank(*p)) ++p;
    std::string number;
    if (*p == '+' || *p == '-') number += static_cast<char>(*p++);
    bool anyDigit = false;
    while (isDigit(*p)) {
        number += static_cast<char>(*p++);
        anyDigit = true;
    }
    if (*p == '.') {
        number += '.';
        ++p;
        while (isDigit(*p)) {
            number += static_cast<char>(*p++);
            anyDigit = true;
        }
    }
    // A lone sign or dot is no number; end then still points at the very start, before any blanks.
    if (!anyDigit) return 0.0;
    // Reads ahead with q and moves p only once an exponent digit is found. So "12e+" gives 12 with
    // end at the e, while "1d3" is handed on as "1e3" and gives 1000, since strtod_l does not know
    // the letter d.
    if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D') {
        const Ch* q = p + 1;
        std::string exponent = "e";
        if (*q == '+' || *q == '-') exponent += static_cast<char>(*q++);
        if (isDigit(*q)) {
            while (isDigit(*q)) exponent += static_cast<char>(*q++);
            number += exponent;
            p = q;
        }
    }
    if (end) *end = p;
    // errno changes only when the value is out of range.
    int saved = errno;
    errno = 0;
    double value = strtod_l(number.c_str(), nullptr, cLocale());
    if (errno != ERANGE) errno = saved;
    return value;
}

// Leading blanks, an optional sign and decimal digits, clamped to [lo, hi].
template <class Ch>
long long parseInteger(const Ch* text, long long lo, long long hi) {
    if (!text) return 0;
    const Ch* p = text;
    while (isBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // The magnitude grows up to cap = |lo| (= hi + 1); beyond that the text is out of range.
    unsigned long long magnitude = 0;
    // Converted before the addition, because hi + 1 would overflow a signed long long when hi is
    // LLONG_MAX.
    const unsigned long long cap = static_cast<unsigned long long>(hi) + 1;
    bool overflow = false;
    while (isDigit(*p)) {
        unsigned digit = static_cast<unsigned>(*p++ - '0');
        if (overflow) continue;
        // Tests before multiplying, so magnitude never passes cap. With cap 2147483648 and
        // magnitude 214748364, the digit 8 gives a limit of 214748364 and is accepted; the digit 9
        // gives 214748363 and sets overflow.
        if (magnitude > (cap - digit) / 10) overflow = true;
        else magnitude = magnitude * 10 + digit;
    }
    if (negative) {
        if (overflow) {
            errno = ERANGE;
            return lo;
        }
        // The magnitude of lo has no positive signed counterpart, so it is not negated but
        // answered with lo directly, and errno stays as it was.
        return magnitude == cap ? lo : -static_cast<long long>(magnitude);
    }
    // A magnitude equal to cap is valid only with a minus sign; "2147483648" gets here without
    // overflow and is clamped to 2147483647.
    if (overflow || magnitude > static_cast<unsigned long long>(hi)) {
        errno = ERANGE;
        return hi;
    }
    return static_cast<long long>(magnitude);
}

// Collects the digits from the lowest up and then copies them out reversed. The caller must
// provide enough room: 64 digits and a terminator for a full 64-bit value in radix 2. A radix
// outside 2 to 36 yields an empty string.
template <class Ch>
Ch* writeUnsigned(unsigned long long value, bool negative, Ch* buffer, int radix) {
    if (!buffer) return buffer;
    if (radix < 2 || radix > 36) {
        buffer[0] = 0;
        return buffer;
    }
    Ch digits[72];
    int n = 0;
    // The loop body runs before the test so that zero still produces one digit.
    do {
        unsigned d = static_cast<unsigned>(value % static_cast<unsigned>(radix));
        digits[n++] = static_cast<Ch>(d < 10 ? '0' + d : 'a' + d - 10);
        value /= static_cast<unsigned>(radix);
    } while (value != 0);
    Ch* out = buffer;
    if (negative) *out++ = '-';
    while (n > 0) *out++ = digits[--n];
    *out = 0;
    return buffer;
}

// Only radix 10 shows a sign; other radices print the 32-bit pattern, so -1 in radix 16 is
// ffffffff. Negating in unsigned arithmetic keeps INT32_MIN well defined.
template <class Ch>
Ch* write32(std::int32_t value, Ch* buffer, int radix) {
    if (radix == 10 && value < 0)
        return writeUnsigned(0ull - static_cast<unsigned long long>(static_cast<long long>(value)), true,
                             buffer, radix);
    return writeUnsigned(static_cast<std::uint32_t>(value), false, buffer, radix);
}

template <class Ch>
Ch* write64(long long value, Ch* buffer, int radix) {
    if (radix == 10 && value < 0)
        return writeUnsigned(0ull - static_cast<unsigned long long>(value), true, buffer, radix);
    return writeUnsigned(static_cast<unsigned long long>(value), false, buffer, radix);
}

}  // namespace

double win_wcstod(const wchar_t* text, wchar_t** end) {
    const wchar_t* stop = text;
    double value = parseDouble(text, &stop);
    if (end) *end = const_cast<wchar_t*>(stop);
    return value;
}

double win_strtod(const char* text, char** end) {
    const char* stop = text;
    double value = parseDouble(text, &stop);
    if (end) *end = const_cast<char*>(stop);
    return value;
}

double win_atof(const char* text) { return parseDouble<char>(text, nullptr); }
double _wtof(const wchar_t* text) { return parseDouble<wchar_t>(text, nullptr); }

int _wtoi(const wchar_t* text) { return static_cast<int>(parseInteger(text, INT32_MIN, INT32_MAX)); }
// Clamps to the 32-bit range even where long has 64 bits.
long _wtol(const wchar_t* text) { return static_cast<long>(parseInteger(text, INT32_MIN, INT32_MAX)); }
long long _wtoi64(const wchar_t* text) { return parseInteger(text, LLONG_MIN, LLONG_MAX); }

wchar_t* _itow(int value, wchar_t* buffer, int radix) { return write32(value, buffer, radix); }
wchar_t* _ltow(long value, wchar_t* buffer, int radix) {
    return write32(static_cast<std::int32_t>(value), buffer, radix);
}
wchar_t* _ultow(unsigned long value, wchar_t* buffer, int radix) {
    return writeUnsigned(static_cast<std::uint32_t>(value), false, buffer, radix);
}
wchar_t* _i64tow(long long value, wchar_t* buffer, int radix) { return write64(value, buffer, radix); }
wchar_t* _ui64tow(unsigned long long value, wchar_t* buffer, int radix) {
    return writeUnsigned(value, false, buffer, radix);
}
char* _itoa(int value, char* buffer, int radix) { return write32(value, buffer, radix); }
char* _ltoa(long value, char* buffer, int radix) {
    return write32(static_cast<std::int32_t>(value), buffer, radix);
}
char* _i64toa(long long value, char* buffer, int radix) { return write64(value, buffer, radix); }
