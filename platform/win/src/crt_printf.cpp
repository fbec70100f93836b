// Wide printf with the original runtime's semantics (see wincrt.h): %s wide and %S narrow,
// the original's size prefixes, three-digit exponents, 17 exact significant digits with half-up
// rounding, and its texts for infinity and NaN. Nothing here depends on the process locale.
#include "wincrt.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "win/codepage.h"

namespace {

// Taking an unsigned char keeps bytes from 0x80 up from turning negative before the code page
// lookup.
wchar_t fromNarrow(unsigned char c) { return win::fromCp1252(c); }

// The size prefix of a conversion. It decides which type is read from the argument list and, for
// text, whether the argument is narrow or wide. Wide matters to the text conversions only;
// integers treat it like None.
enum class Size { None, Short, Long32, Int32, Int64, Wide };

// One parsed conversion, filled by formatV from left to right and then read by the format
// functions. A precision of 0 differs from a missing one: it can make a zero integer print
// nothing.
struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    std::size_t width = 0;
    int precision = -1;  // -1: not given
    Size size = Size::None;
    wchar_t conv = 0;
};

// Writes prefix (sign, "0x") and body into `out`, padded to the field width. Zero padding goes
// between prefix and body.
void emit(std::wstring& out, const Spec& s, std::wstring_view prefix, std::wstring_view body,
          bool zeroPadAllowed) {
    // A width smaller than the text never cuts it. For -42 with %06d the prefix is "-", the body
    // "42" and pad 3, which gives "-00042".
    std::size_t len = prefix.size() + body.size();
    std::size_t pad = s.width > len ? s.width - len : 0;
    // Tested before the zero flag, so a left-aligned field is filled with blanks even when both
    // flags are given.
    if (s.left) {
        out += prefix;
        out += body;
        out.append(pad, L' ');
    } else if (s.zero && zeroPadAllowed) {
        out += prefix;
        out.append(pad, L'0');
        out += body;
    } else {
        out.append(pad, L' ');
        out += prefix;
        out += body;
    }
}

// Builds the digits first, then a sign or base prefix, and leaves the field width to emit. The
// magnitude comes without its sign, so the lowest 64-bit value needs no special case.
void formatInteger(std::wstring& out, const Spec& s, unsigned long long magnitude, bool negative,
                   bool isSigned) {
    unsigned base = 10;
    const char* letters = "0123456789abcdef";
    if (s.conv == L'o') base = 8;
    if (s.conv == L'x') base = 16;
    if (s.conv == L'X' || s.conv == L'p') {
        base = 16;
        letters = "0123456789ABCDEF";
    }
    std::wstring digits;
    for (unsigned long long v = magnitude; v != 0; v /= base) digits.insert(digits.begin(), letters[v % base]);
    // The loop above yields no digits for zero. They stay empty only with an explicit precision of
    // 0, so %.0d prints nothing for 0.
    if (magnitude == 0 && s.precision != 0) digits = L"0";
    if (s.precision > 0 && digits.size() < static_cast<std::size_t>(s.precision))
        digits.insert(0, static_cast<std::size_t>(s.precision) - digits.size(), L'0');

    std::wstring prefix;
    if (isSigned) {
        if (negative) prefix = L"-";
        else if (s.plus) prefix = L"+";
        else if (s.space) prefix = L" ";
    }
    // The octal mark is a digit, not a prefix, and is added only if no zero leads already: 8
    // becomes "010", and an empty zero becomes "0".
    if (s.alt && base == 8 && (digits.empty() || digits[0] != L'0')) digits.insert(0, 1, L'0');
    if (s.alt && base == 16 && magnitude != 0 && s.conv != L'p') prefix = s.conv == L'X' ? L"0X" : L"0x";
    // A given precision switches zero padding off: 5 with %08.3d is "005" after five blanks.
    emit(out, s, prefix, digits, s.precision < 0);
}

// A non-negative double as decimal digits: value = 0.d1d2d3... x 10^decpt. Finite values carry
// 17 significant digits (the original printed no more); infinity and NaN carry the original's
// texts, which then go through the same rounding as digits do.
struct Digits {
    std::string d;
    // For example, 1500 has digits starting with 15 and decpt 4, while 0.05 has digits starting
    // with 5 and decpt -1.
    int decpt = 1;
};

// The sign is dropped here; formatDouble reads it from the value again.
Digits decompose(double v) {
    if (std::isinf(v)) return {"1#INF", 1};
    if (std::isnan(v)) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        // A double keeps its mantissa in the low 52 bits, and the highest of these tells a quiet
        // NaN from a signaling one.
        const std::uint64_t mantissa = bits & ((1ull << 52) - 1);
        const std::uint64_t quietBit = 1ull << 51;
        if (!(mantissa & quietBit)) return {"1#SNAN", 1};
        if (std::signbit(v) && mantissa == quietBit) return {"1#IND", 1};  // the default NaN
        return {"1#QNAN", 1};
    }
    v = std::fabs(v);
    // A single digit is enough because digitAt supplies the other zeros, and decpt 1 makes the
    // printed exponent 0.
    if (v == 0) return {"0", 1};
    char buf[48];
    // Precision 16 means one digit before the point and 16 after it, 17 in all. to_chars ignores
    // the locale, and its longest result here, 23 characters, fits the buffer.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 16);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));  // d.dddddddddddddddde+XX
    std::size_t e = text.find('e');
    Digits out;
    out.d += text[0];
    // Starts at index 2 to leave out the point.
    out.d.append(text.substr(2, e - 2));
    std::string_view exponent = text.substr(e + 1);
    // from_chars accepts a leading minus but not a plus.
    if (!exponent.empty() && exponent[0] == '+') exponent.remove_prefix(1);
    int x = 0;
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), x);
    // Moving the point in front of the first digit raises the exponent by one: 1.5 x 10^3 is 0.15
    // x 10^4.
    out.decpt = x + 1;
    return out;
}

// Positions outside the stored digits read as 0. Negative ones are the zeros between the point and
// the first digit of a small value, large ones the zeros after the last digit.
char digitAt(const Digits& x, int k) {
    return (k >= 0 && static_cast<std::size_t>(k) < x.d.size()) ? x.d[static_cast<std::size_t>(k)] : '0';
}

// Keeps the first `keep` digits, rounding half up on the next one. Characters other than digits
// (the "#INF" texts) are incremented as they are, as the original did.
void roundTo(Digits& x, int keep) {
    if (keep < 0) {
        x.d.clear();  // everything is below the last printed place: the value shows as 0
        return;
    }
    if (static_cast<std::size_t>(keep) >= x.d.size()) return;
    bool up = x.d[static_cast<std::size_t>(keep)] >= '5';
    x.d.resize(static_cast<std::size_t>(keep));
    if (!up) return;
    int i = keep - 1;
    while (i >= 0 && x.d[static_cast<std::size_t>(i)] == '9') x.d[static_cast<std::size_t>(i--)] = '0';
    // If i is still a valid index, the carry stopped at a character that can be raised. Otherwise
    // all kept digits were 9, or none was kept: 9.96 cut to two digits becomes "100" with decpt 2,
    // and 0.6 cut to none becomes "1" with decpt 1.
    if (i >= 0) {
        ++x.d[static_cast<std::size_t>(i)];
    } else {
        x.d.insert(x.d.begin(), '1');
        ++x.decpt;
    }
}

// The digits before the point number decpt, so decpt + precision are kept: 3.14159 with precision
// 2 keeps "314". The argument is a copy because rounding changes it.
std::wstring fixedBody(Digits x, int precision, bool alt) {
    roundTo(x, x.decpt + precision);
    std::wstring body;
    // decpt must be read after the rounding, which can raise it: 0.96 with precision 1 goes from 0
    // to 1 and prints 1.0.
    if (x.decpt <= 0) body = L"0";
    for (int k = 0; k < x.decpt; ++k) body += static_cast<wchar_t>(digitAt(x, k));
    if (precision > 0 || alt) body += L'.';
    // Index decpt - 1 is the last digit before the point, so j counts the places after it.
    for (int j = 1; j <= precision; ++j) body += static_cast<wchar_t>(digitAt(x, x.decpt - 1 + j));
    return body;
}

std::wstring exponentBody(Digits x, int precision, bool alt, bool upper) {
    roundTo(x, precision + 1);
    std::wstring body(1, static_cast<wchar_t>(digitAt(x, 0)));
    if (precision > 0 || alt) body += L'.';
    for (int k = 1; k <= precision; ++k) body += static_cast<wchar_t>(digitAt(x, k));
    // Taken after the rounding too: 9.96 with precision 1 carries over, so it prints 1.0e+001 and
    // not an exponent of 0.
    int exponent = x.decpt - 1;
    body += upper ? L'E' : L'e';
    body += exponent < 0 ? L'-' : L'+';
    std::wstring digits = std::to_wstring(exponent < 0 ? -exponent : exponent);
    // The exponent has at least three digits, so 5 is written as 005.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), L'0');
    return body + digits;
}

// Sets the exponent aside, trims the mantissa and joins them again, so 1.500e+010 becomes
// 1.5e+010. Without the split, the zero that ends the exponent would be removed.
void stripTrailingZeros(std::wstring& body) {
    std::size_t e = body.find_first_of(L"eE");
    std::wstring tail = e == std::wstring::npos ? L"" : body.substr(e);
    std::wstring mantissa = body.substr(0, e);
    // Without a point the zeros are part of the value: 100 must not become 1.
    if (mantissa.find(L'.') == std::wstring::npos) return;
    while (!mantissa.empty() && mantissa.back() == L'0') mantissa.pop_back();
    if (!mantissa.empty() && mantissa.back() == L'.') mantissa.pop_back();
    body = mantissa + tail;
}

void formatDouble(std::wstring& out, const Spec& s, double v) {
    Digits x = decompose(v);
    int precision = s.precision < 0 ? 6 : s.precision;
    bool upper = s.conv == L'E' || s.conv == L'G';
    std::wstring body;
    switch (s.conv) {
        case L'f':
        case L'F':
            body = fixedBody(x, precision, s.alt);
            break;
        case L'e':
        case L'E':
            body = exponentBody(x, precision, s.alt, upper);
            break;
        default: {  // g, G
            int p = precision == 0 ? 1 : precision;
            // The rounded exponent decides the style, so rounding comes first. With six digits,
            // 999999.5 carries to 1000000, its exponent 6 is no longer below 6, and it prints as
            // 1e+006.
            roundTo(x, p);
            int exponent = x.decpt - 1;
            // For %g the precision counts significant digits, not decimals. 1234.5 has exponent 3,
            // so p = 6 leaves 6 - 1 - 3 = 2 decimals, and "1234.50" is then stripped to 1234.5.
            body = (exponent < -4 || exponent >= p) ? exponentBody(x, p - 1, s.alt, upper)
                                                     : fixedBody(x, p - 1 - exponent, s.alt);
            if (!s.alt) stripTrailingZeros(body);
        }
    }
    std::wstring prefix;
    // signbit also sees the sign of negative zero and of a NaN, which a comparison with 0 would
    // miss.
    if (std::signbit(v)) prefix = L"-";
    else if (s.plus) prefix = L"+";
    else if (s.space) prefix = L" ";
    // Unlike for integers, a given precision does not stop zero padding here.
    emit(out, s, prefix, body, true);
}

// The precision is an upper limit on the characters printed. The zero flag applies to text as
// well: "ab" with %05s is 000ab.
void formatText(std::wstring& out, const Spec& s, std::wstring_view text) {
    if (s.precision >= 0 && text.size() > static_cast<std::size_t>(s.precision))
        text = text.substr(0, static_cast<std::size_t>(s.precision));
    emit(out, s, {}, text, true);
}

// With a precision the search for the terminator stops at that many characters, so an unterminated
// array can be printed if it is at least that long. The text for a null pointer is cut later, by
// formatText.
std::wstring wideText(const wchar_t* p, int precision) {
    if (!p) return L"(null)";
    std::size_t n = precision < 0 ? std::wcslen(p) : wcsnlen(p, static_cast<std::size_t>(precision));
    return std::wstring(p, n);
}

// Applies the same limit in bytes; each byte becomes one wide character, so both counts agree.
std::wstring narrowText(const char* p, int precision) {
    if (!p) return L"(null)";
    std::size_t n = precision < 0 ? std::strlen(p) : strnlen(p, static_cast<std::size_t>(precision));
    std::wstring out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out += fromNarrow(static_cast<unsigned char>(p[i]));
    return out;
}

}  // namespace

namespace win {

// Copies plain characters and, at each %, reads flags, width, precision, size and conversion in
// that order, then takes the matching argument. It works on a copy of the list, so the caller's
// args can be used again. A null format gives an empty string.
std::wstring formatV(const wchar_t* format, va_list args) {
    std::wstring out;
    if (!format) return out;
    va_list ap;
    va_copy(ap, args);
    const wchar_t* p = format;
    while (*p) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        ++p;
        Spec s;
        // Flags may come in any order and repeat. A 0 is taken as a flag here, so a width can only
        // begin with another digit.
        for (;; ++p) {
            if (*p == L'-') s.left = true;
            else if (*p == L'+') s.plus = true;
            else if (*p == L' ') s.space = true;
            else if (*p == L'#') s.alt = true;
            else if (*p == L'0') s.zero = true;
            else break;
        }
        if (*p == L'*') {
            int w = va_arg(ap, int);
            // A negative width from the argument list means left alignment in a field of its
            // absolute size.
            if (w < 0) {
                s.left = true;
                w = -w;
            }
            s.width = static_cast<std::size_t>(w);
            ++p;
        } else {
            while (*p >= L'0' && *p <= L'9') s.width = s.width * 10 + static_cast<std::size_t>(*p++ - L'0');
        }
        if (*p == L'.') {
            ++p;
            // A dot without digits means precision 0, not a missing one.
            s.precision = 0;
            if (*p == L'*') {
                int pr = va_arg(ap, int);
                // A negative precision from the argument list counts as not given.
                s.precision = pr < 0 ? -1 : pr;
                ++p;
            } else {
                while (*p >= L'0' && *p <= L'9') s.precision = s.precision * 10 + (*p++ - L'0');
            }
        }
        switch (*p) {
            case L'h':
                s.size = Size::Short;
                ++p;
                if (*p == L'h') ++p;
                break;
            case L'l':
                ++p;
                if (*p == L'l') {
                    s.size = Size::Int64;
                    ++p;
                } else {
                    s.size = Size::Long32;
                }
                break;
            case L'w':
                s.size = Size::Wide;
                ++p;
                break;
            case L'L':
                ++p;  // long double is double on the original platform
                break;
            case L'j':
            case L'z':
            case L't':
                s.size = Size::Int64;
                ++p;
                break;
            case L'I':
                ++p;
                // The second character is read only when the first one matches, so the check
                // cannot run past the end of the format.
                if (p[0] == L'6' && p[1] == L'4') {
                    s.size = Size::Int64;
                    p += 2;
                } else if (p[0] == L'3' && p[1] == L'2') {
                    s.size = Size::Int32;
                    p += 2;
                } else {
                    s.size = Size::Int64;  // pointer-sized
                }
                break;
            default:
                break;
        }
        s.conv = *p;
        // The format ended inside a conversion: the unfinished part prints nothing, so "50%" gives
        // 50.
        if (!s.conv) break;
        ++p;
        switch (s.conv) {
            case L'd':
            case L'i': {
                long long v;
                // Each argument must be read with the type it was passed as and only then
                // narrowed, or later arguments would be misread. A short arrives as int; 70000
                // with %hd keeps 16 bits and prints 4464.
                if (s.size == Size::Short) v = static_cast<short>(va_arg(ap, int));
                else if (s.size == Size::Long32) v = static_cast<std::int32_t>(va_arg(ap, long));
                else if (s.size == Size::Int64) v = va_arg(ap, long long);
                else v = va_arg(ap, int);
                // Negating as unsigned is defined even for the lowest long long, whose magnitude
                // has no signed form.
                unsigned long long magnitude =
                    v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
                formatInteger(out, s, magnitude, v < 0, true);
                break;
            }
            case L'u':
            case L'o':
            case L'x':
            case L'X': {
                unsigned long long v;
                if (s.size == Size::Short) v = static_cast<unsigned short>(va_arg(ap, int));
                else if (s.size == Size::Long32) v = static_cast<std::uint32_t>(va_arg(ap, unsigned long));
                else if (s.size == Size::Int64) v = va_arg(ap, unsigned long long);
                else v = va_arg(ap, unsigned int);
                formatInteger(out, s, v, false, false);
                break;
            }
            case L'p': {
                Spec ps = s;
                // Two digits per byte, so a pointer of 8 bytes shows 16 digits, leading zeros
                // included.
                ps.precision = static_cast<int>(2 * sizeof(void*));
                ps.alt = false;
                formatInteger(out, ps, reinterpret_cast<std::uintptr_t>(va_arg(ap, void*)), false, false);
                break;
            }
            case L'e':
            case L'E':
            case L'f':
            case L'F':
            case L'g':
            case L'G':
                formatDouble(out, s, va_arg(ap, double));
                break;
            case L'c':
            case L'C': {
                int c = va_arg(ap, int);
                // The two letters have opposite defaults: %c is wide unless h is given, %C is
                // narrow unless l or w is given. The string conversions below follow the same
                // rule.
                bool narrow = s.conv == L'c' ? s.size == Size::Short
                                             : !(s.size == Size::Long32 || s.size == Size::Wide);
                wchar_t ch = narrow ? fromNarrow(static_cast<unsigned char>(c)) : static_cast<wchar_t>(c);
                Spec cs = s;
                // A precision does not apply to a single character; left in place, %.0c would
                // print nothing.
                cs.precision = -1;
                // The view has an explicit length of 1, so a zero character is written too.
                formatText(out, cs, std::wstring_view(&ch, 1));
                break;
            }
            case L's':
            case L'S': {
                bool narrow = s.conv == L's' ? s.size == Size::Short
                                             : !(s.size == Size::Long32 || s.size == Size::Wide);
                std::wstring text = narrow ? narrowText(va_arg(ap, const char*), s.precision)
                                           : wideText(va_arg(ap, const wchar_t*), s.precision);
                formatText(out, s, text);
                break;
            }
            // The pointer is still taken from the list so that the conversions after it get their
            // own arguments.
            case L'n':
                (void)va_arg(ap, void*);  // writing the count is disabled, as in the original
                break;
            default:
                out += s.conv;  // %% and unknown conversions print the character
                break;
        }
    }
    va_end(ap);
    return out;
}

namespace detail {

std::wstring formatArgs(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring out = formatV(format, args);
    va_end(args);
    return out;
}

// Writes a terminator only if there is room left. "abc" with count 4 is terminated, with count 3
// it fills the buffer without one and still returns 3, and with count 2 it leaves "ab" and returns
// -1.
int storeCounted(const std::wstring& text, wchar_t* buffer, std::size_t count) {
    if (!buffer) return -1;
    std::size_t n = text.size();
    if (n <= count) {
        std::wmemcpy(buffer, text.data(), n);
        if (n < count) buffer[n] = 0;
        return static_cast<int>(n);
    }
    std::wmemcpy(buffer, text.data(), count);
    return -1;
}

// Ends the buffer with a terminator even when it cuts the text: "abc" with count 3 leaves "ab" and
// returns -1.
int storeTerminated(const std::wstring& text, wchar_t* buffer, std::size_t count) {
    if (!buffer || count == 0) return -1;
    std::size_t n = text.size();
    if (n < count) {
        std::wmemcpy(buffer, text.c_str(), n + 1);
        return static_cast<int>(n);
    }
    std::wmemcpy(buffer, text.data(), count - 1);
    buffer[count - 1] = 0;
    return -1;
}

// Has no size to check against; the caller must provide room for the whole text and its
// terminator.
int storeUnbounded(const std::wstring& text, wchar_t* buffer) {
    if (!buffer) return -1;
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

// Text that does not fit is not cut: the buffer becomes an empty string, errno ERANGE and the
// result -1. The size includes the terminator, so a text of exactly that length is refused.
int storeSecure(const std::wstring& text, wchar_t* buffer, std::size_t size) {
    if (!buffer || size == 0) {
        errno = EINVAL;
        return -1;
    }
    if (text.size() >= size) {
        buffer[0] = 0;
        errno = ERANGE;
        return -1;
    }
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

// Here size is the room in the buffer and count the most characters wanted. _TRUNCATE as count
// asks for as much as fits, and leaves errno alone when it cuts.
int storeSecureCount(const std::wstring& text, wchar_t* buffer, std::size_t size, std::size_t count) {
    if (!buffer || size == 0) {
        errno = EINVAL;
        return -1;
    }
    std::size_t n = text.size();
    if (count == _TRUNCATE) {
        if (n < size) {
            std::wmemcpy(buffer, text.c_str(), n + 1);
            return static_cast<int>(n);
        }
        std::wmemcpy(buffer, text.data(), size - 1);
        buffer[size - 1] = 0;
        return -1;
    }
    std::size_t m = n < count ? n : count;
    // For "hello" and size 4, count 3 stores "hel" and returns -1 because text was left out; count
    // 4 leaves no room for the terminator, so the buffer is emptied and errno set.
    if (m >= size) {
        buffer[0] = 0;
        errno = ERANGE;
        return -1;
    }
    std::wmemcpy(buffer, text.data(), m);
    buffer[m] = 0;
    return n > count ? -1 : static_cast<int>(n);
}

}  // namespace detail

}  // namespace win

int win_vsnwprintf(wchar_t* buffer, std::size_t count, const wchar_t* format, va_list args) {
    return win::detail::storeCounted(win::formatV(format, args), buffer, count);
}

int _vsnwprintf(wchar_t* buffer, std::size_t count, const wchar_t* format, va_list args) {
    return win_vsnwprintf(buffer, count, format, args);
}

// Formats the whole text just to measure it. The result leaves out the terminator, so a buffer
// needs one character more.
int _vscwprintf(const wchar_t* format, va_list args) {
    return format ? static_cast<int>(win::formatV(format, args).size()) : -1;
}

int win_vswprintf(wchar_t* buffer, std::size_t count, const wchar_t* format, va_list args) {
    return win::detail::storeTerminated(win::formatV(format, args), buffer, count);
}

// The overload without a count, which trusts the caller's buffer to be large enough.
int win_vswprintf(wchar_t* buffer, const wchar_t* format, va_list args) {
    return win::detail::storeUnbounded(win::formatV(format, args), buffer);
}

int vswprintf_s(wchar_t* buffer, std::size_t size, const wchar_t* format, va_list args) {
    return win::detail::storeSecure(win::formatV(format, args), buffer, size);
}

int _vsnwprintf_s(wchar_t* buffer, std::size_t size, std::size_t count, const wchar_t* format,
                  va_list args) {
    return win::detail::storeSecureCount(win::formatV(format, args), buffer, size, count);
}
