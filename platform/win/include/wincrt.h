// The C runtime of the original platform, as far as the system relies on its particular results.
//
// Names the C library of Linux also has, with other results, are replaced by macros here, so every
// file that includes this header (windows.h does) gets the original's behaviour:
//
//   rand, srand      the original generator: state = state * 214013 + 2531011 (mod 2^32), output
//                    (state >> 16) & 0x7FFF; RAND_MAX is 0x7FFF. The state belongs to the calling
//                    thread and starts at 1, as in the original's multithreaded runtime.
//   swprintf,        wide printf with the original's semantics (below). swprintf takes both the
//   vswprintf        standard form (buffer, count, format, ...) and the original's two-argument
//                    form (buffer, format, ...), which writes without a limit.
//   atof, wcstod     the original's number grammar, "." as decimal point whatever the process
//                    locale is: [blanks][sign][digits][.digits][{e|E|d|D}[sign]digits]; reading
//                    stops at the first character that does not fit. No "inf", "nan" or hex forms.
//
// The macros expand to win_rand, win_srand, win_swprintf, win_vswprintf, win_atof and win_wcstod,
// which are also declared in namespace std, so std::rand and friends in later code keep compiling
// (and get the original's behaviour too). Standard headers included before the macros are
// untouched.
//
// Wide printf semantics (all wide formatting functions here, CString::Format, win::format):
//   %s  wide string (a narrow one with h: %hs), "(null)" for a null pointer
//   %S  narrow string (code page 1252; a wide one with l or w: %lS, %wS)
//   %c  wide character (narrow with h); %C narrow character (wide with l or w)
//   %d %i %u %o %x %X  int; h short, l 32-bit long (the original's long), ll and I64 64-bit,
//       I32 32-bit, I pointer-sized
//   %e %E %f %g %G  double (l and L accepted); exponents have at least three digits
//       (1.000000e+003); at most 17 significant digits are exact, later ones print as 0, and
//       rounding to the precision is half-up on those decimal digits (%.2f of 0.125 is 0.13);
//       infinity and NaN print as 1.#INF00, -1.#IND00, 1.#QNAN0 (with the original's rounding of
//       those texts: %.1f of infinity is 1.$)
//   %p  pointer as 16 upper-case hex digits; %n consumes its pointer and writes nothing; %%;
//   flags - + space # 0; width and precision as numbers or *. An unknown conversion prints its
//   letter. Output never depends on the process locale.
// Arguments of class type with a GetString() member (CString) are passed as that wide string, as
// the original's string class allowed; other arguments must be trivially copyable.
#pragma once

#include <cerrno>
#include <concepts>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <type_traits>
#include <wchar.h>

#include "wintypes.h"

using errno_t = int;
#ifndef _TRUNCATE
#define _TRUNCATE (static_cast<std::size_t>(-1))
#endif
#ifndef STRUNCATE
#define STRUNCATE 80
#endif
// Result of the case-insensitive comparisons for invalid (null) arguments.
#ifndef _NLSCMPERROR
#define _NLSCMPERROR 2147483647
#endif
#ifndef _countof
#define _countof(array) (sizeof(array) / sizeof((array)[0]))
#endif

// ---- Pseudo-random numbers ---------------------------------------------------------------------
int win_rand();
void win_srand(unsigned int seed);

// ---- Numbers from text ------------------------------------------------------------------------
// Locale-independent, with the original's grammar (see the top). `end` (may be null) receives the
// character after the number, or `text` itself when no number was found (the result is then 0).
// Out of range: +-HUGE_VAL or 0 with errno ERANGE.
double win_wcstod(const wchar_t* text, wchar_t** end);
double win_strtod(const char* text, char** end);
double win_atof(const char* text);
double _wtof(const wchar_t* text);
// Decimal integers after leading blanks and an optional sign. Values out of range are clamped to
// the type's limits (the original's long is 32 bits: _wtol clamps to that range).
int _wtoi(const wchar_t* text);
long _wtol(const wchar_t* text);
long long _wtoi64(const wchar_t* text);

// Integers to text in radix 2 to 36 (lower-case letters). Only radix 10 writes a minus sign;
// other radices show the bits of the (32-bit for int and long) value. Returns `buffer`.
wchar_t* _itow(int value, wchar_t* buffer, int radix);
wchar_t* _ltow(long value, wchar_t* buffer, int radix);
wchar_t* _ultow(unsigned long value, wchar_t* buffer, int radix);
wchar_t* _i64tow(long long value, wchar_t* buffer, int radix);
wchar_t* _ui64tow(unsigned long long value, wchar_t* buffer, int radix);
char* _itoa(int value, char* buffer, int radix);
char* _ltoa(long value, char* buffer, int radix);
char* _i64toa(long long value, char* buffer, int radix);

// ---- Strings ----------------------------------------------------------------------------------
// Case-insensitive comparison: both sides lower-cased (so "_" sorts after letters, as in the
// original), letters beyond ASCII too. _NLSCMPERROR for a null argument.
int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, std::size_t count);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, std::size_t count);
// In place; return the text (null stays null).
wchar_t* _wcsupr(wchar_t* text);
wchar_t* _wcslwr(wchar_t* text);
wchar_t* _wcsrev(wchar_t* text);
errno_t _wcsupr_s(wchar_t* text, std::size_t size);
errno_t _wcslwr_s(wchar_t* text, std::size_t size);
// A copy on the C heap (free with free).
wchar_t* _wcsdup(const wchar_t* text);

// Splits "X:\dir\name.ext" into "X:", "\dir\", "name", ".ext"; any output may be null. Parts are
// cut to _MAX_DRIVE, _MAX_DIR, _MAX_FNAME, _MAX_EXT characters including the terminator. Both "\"
// and "/" separate folders.
void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext);
// The reverse: the drive letter gets a colon, the folder a trailing "\" and the extension a
// leading "." when missing. `path` must hold _MAX_PATH characters (the original did not check).
void _wmakepath(wchar_t* path, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname,
                const wchar_t* ext);
errno_t _wmakepath_s(wchar_t* path, std::size_t size, const wchar_t* drive, const wchar_t* dir,
                     const wchar_t* fname, const wchar_t* ext);

// Bounded copies: EINVAL for a null or zero-sized destination; ERANGE (destination emptied) when
// the result does not fit; wcsncpy_s with _TRUNCATE copies what fits and returns STRUNCATE.
errno_t wcscpy_s(wchar_t* dest, std::size_t size, const wchar_t* src);
errno_t wcsncpy_s(wchar_t* dest, std::size_t size, const wchar_t* src, std::size_t count);
errno_t wcscat_s(wchar_t* dest, std::size_t size, const wchar_t* src);
errno_t wcsncat_s(wchar_t* dest, std::size_t size, const wchar_t* src, std::size_t count);
template <std::size_t N>
errno_t wcscpy_s(wchar_t (&dest)[N], const wchar_t* src) { return wcscpy_s(dest, N, src); }
template <std::size_t N>
errno_t wcsncpy_s(wchar_t (&dest)[N], const wchar_t* src, std::size_t count) {
    return wcsncpy_s(dest, N, src, count);
}
template <std::size_t N>
errno_t wcscat_s(wchar_t (&dest)[N], const wchar_t* src) { return wcscat_s(dest, N, src); }

// ---- Wide printf --------------------------------------------------------------------------------
namespace win {

// The formatted text, of any length.
std::wstring formatV(const wchar_t* format, va_list args);

namespace detail {

std::wstring formatArgs(const wchar_t* format, ...);

// What a variadic argument turns into on its way to the C variadic core.
template <class T>
auto printfArg(const T& value) {
    if constexpr (std::is_array_v<T>) {
        return static_cast<const std::remove_extent_t<T>*>(value);
    } else if constexpr (requires { { value.GetString() } -> std::convertible_to<const wchar_t*>; }) {
        return static_cast<const wchar_t*>(value.GetString());
    } else if constexpr (std::is_same_v<T, long double>) {
        return static_cast<double>(value);  // the original's long double is a double
    } else {
        static_assert(std::is_trivially_copyable_v<T>,
                      "printf arguments must be numbers, pointers or strings with GetString()");
        return value;
    }
}

// Copy a formatted text into a caller's buffer with the semantics of each function family.
int storeCounted(const std::wstring& text, wchar_t* buffer, std::size_t count);      // _snwprintf
int storeTerminated(const std::wstring& text, wchar_t* buffer, std::size_t count);   // swprintf
int storeUnbounded(const std::wstring& text, wchar_t* buffer);                       // legacy swprintf
int storeSecure(const std::wstring& text, wchar_t* buffer, std::size_t size);        // swprintf_s
int storeSecureCount(const std::wstring& text, wchar_t* buffer, std::size_t size,
                     std::size_t count);                                             // _snwprintf_s

}  // namespace detail

template <class... A>
std::wstring format(const wchar_t* format, const A&... args) {
    return detail::formatArgs(format, detail::printfArg(args)...);
}

}  // namespace win

// The original's _vsnwprintf: at most `count` characters; the terminator only when there is room
// for it. Returns the length, or -1 when the text was cut.
int win_vsnwprintf(wchar_t* buffer, std::size_t count, const wchar_t* format, va_list args);
int _vsnwprintf(wchar_t* buffer, std::size_t count, const wchar_t* format, va_list args);
// The length the text would have, without the terminator.
int _vscwprintf(const wchar_t* format, va_list args);
// Standard form: at most count - 1 characters and a terminator; -1 when the text was cut.
int win_vswprintf(wchar_t* buffer, std::size_t count, const wchar_t* format, va_list args);
// The original's unbounded form.
int win_vswprintf(wchar_t* buffer, const wchar_t* format, va_list args);
// Secure forms: -1 and an empty buffer when the text does not fit (with _TRUNCATE as count: what
// fits, and -1).
int vswprintf_s(wchar_t* buffer, std::size_t size, const wchar_t* format, va_list args);
int _vsnwprintf_s(wchar_t* buffer, std::size_t size, std::size_t count, const wchar_t* format,
                  va_list args);

template <class... A>
int _snwprintf(wchar_t* buffer, std::size_t count, const wchar_t* format, const A&... args) {
    return win::detail::storeCounted(win::format(format, args...), buffer, count);
}
template <class... A>
int win_swprintf(wchar_t* buffer, std::size_t count, const wchar_t* format, const A&... args) {
    return win::detail::storeTerminated(win::format(format, args...), buffer, count);
}
template <class... A>
int win_swprintf(wchar_t* buffer, const wchar_t* format, const A&... args) {
    return win::detail::storeUnbounded(win::format(format, args...), buffer);
}
template <class... A>
int swprintf_s(wchar_t* buffer, std::size_t size, const wchar_t* format, const A&... args) {
    return win::detail::storeSecure(win::format(format, args...), buffer, size);
}
template <std::size_t N, class... A>
int swprintf_s(wchar_t (&buffer)[N], const wchar_t* format, const A&... args) {
    return win::detail::storeSecure(win::format(format, args...), buffer, N);
}
template <class... A>
int _snwprintf_s(wchar_t* buffer, std::size_t size, std::size_t count, const wchar_t* format,
                 const A&... args) {
    return win::detail::storeSecureCount(win::format(format, args...), buffer, size, count);
}
template <std::size_t N, class... A>
int _snwprintf_s(wchar_t (&buffer)[N], std::size_t count, const wchar_t* format, const A&... args) {
    return win::detail::storeSecureCount(win::format(format, args...), buffer, N, count);
}

namespace std {
using ::win_atof;
using ::win_rand;
using ::win_srand;
using ::win_swprintf;
using ::win_vswprintf;
using ::win_wcstod;
}  // namespace std

#undef RAND_MAX
#define RAND_MAX 0x7fff
#define rand win_rand
#define srand win_srand
#define swprintf win_swprintf
#define vswprintf win_vswprintf
#define atof win_atof
#define wcstod win_wcstod

// The generic-text names of the functions above (TCHAR is wide).
#define _tstof _wtof
#define _ttof _wtof
#define _tstoi _wtoi
#define _ttoi _wtoi
#define _ttol _wtol
#define _tstoi64 _wtoi64
#define _ttoi64 _wtoi64
#define _tcstod win_wcstod
#define _itot _itow
#define _ltot _ltow
#define _i64tot _i64tow
#define _tcsicmp _wcsicmp
#define _tcsnicmp _wcsnicmp
#define _tcsupr _wcsupr
#define _tcslwr _wcslwr
#define _tcsrev _wcsrev
#define _tcsdup _wcsdup
#define _tsplitpath _wsplitpath
#define _tmakepath _wmakepath
#define _tcscpy_s wcscpy_s
#define _tcsncpy_s wcsncpy_s
#define _tcscat_s wcscat_s
#define _stprintf win_swprintf
#define _stprintf_s swprintf_s
#define _sntprintf _snwprintf
#define _sntprintf_s _snwprintf_s
#define _vsntprintf _vsnwprintf
#define _vstprintf win_vswprintf
#define _vsctprintf _vscwprintf
