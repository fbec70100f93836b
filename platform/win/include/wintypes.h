// Basic Windows types, handles and macros as the system's code spells them.
// Text is wide: WCHAR and TCHAR are wchar_t (32 bits here), so one WCHAR holds one code point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>

using BOOL = int;
using BOOLEAN = unsigned char;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using INT = int;
using UINT = unsigned int;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using LCID = DWORD;
using LANGID = WORD;
using ATOM = WORD;
using COLORREF = DWORD;

using CHAR = char;
using WCHAR = wchar_t;
using TCHAR = wchar_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using LPTSTR = wchar_t*;
using LPCTSTR = const wchar_t*;
using PWSTR = wchar_t*;
using PCWSTR = const wchar_t*;
using LPVOID = void*;
using LPCVOID = const void*;
using PVOID = void*;
using LPBYTE = BYTE*;
using PBYTE = BYTE*;
using LPDWORD = DWORD*;
using PDWORD = DWORD*;
using LPLONG = LONG*;
using PLONG = LONG*;
using LPBOOL = BOOL*;

// Each handle is a pointer to a struct of its own that is only declared here, so the compiler
// rejects an HWND where an HMENU is expected, unlike the plain void* of HANDLE. The expansion
// leaves off its last semicolon, which the line using it supplies.
#define DECLARE_ARCH_HANDLE(name) \
    struct name##__;              \
    using name = name##__*
DECLARE_ARCH_HANDLE(HWND);
DECLARE_ARCH_HANDLE(HINSTANCE);
DECLARE_ARCH_HANDLE(HKEY);
DECLARE_ARCH_HANDLE(HMENU);
DECLARE_ARCH_HANDLE(HICON);
DECLARE_ARCH_HANDLE(HDC);
DECLARE_ARCH_HANDLE(HFONT);
DECLARE_ARCH_HANDLE(HBITMAP);
DECLARE_ARCH_HANDLE(HBRUSH);
DECLARE_ARCH_HANDLE(HPEN);
DECLARE_ARCH_HANDLE(HRSRC);
#undef DECLARE_ARCH_HANDLE
using HMODULE = HINSTANCE;
using HGLOBAL = void*;
using HANDLE = void*;
using PHKEY = HKEY*;
using HCURSOR = HICON;

// All bits set, so this is not null: code that gets this value for failure must compare with it,
// as a null test does not notice it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define WINAPI
#define APIENTRY
#define CALLBACK
#define PASCAL
#define STDAPI extern "C" HRESULT
#define __stdcall
#define __cdecl

// The ## pastes L onto the argument before macros in it are expanded, so the argument must be a
// literal: a macro name X would become the name LX.
#define _T(x) L##x
#define _TEXT(x) L##x
#define TEXT(x) L##x

#define MAX_PATH 260
#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

using HRESULT = LONG;
#define S_OK ((HRESULT)0L)
#define S_FALSE ((HRESULT)1L)
#define E_FAIL ((HRESULT)0x80004005L)
// Only the sign decides. S_FALSE is 1 and counts as success, while E_FAIL has the top bit set and
// is negative as a 32-bit HRESULT.
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

// Bits above the low 32 are dropped by both halves: 0x12345678 gives LOWORD 0x5678 and HIWORD
// 0x1234.
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
// The high half is widened to DWORD before the shift, so its top bit does not run into the sign of
// an int. MAKELONG(0x5678, 0x1234) gives 0x12345678.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
// The primary language takes the low ten bits and the sublanguage the six above: MAKELANGID(9, 1)
// is 0x0409, which the next two macros split into 9 and 1 again.
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
#define PRIMARYLANGID(lgid) ((WORD)(lgid) & 0x3ff)
#define SUBLANGID(lgid) ((WORD)(lgid) >> 10)
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
// True when the pointer value fits in 16 bits, which includes null, so callers that treat null
// separately must test it first. Such a value is an id and must not be dereferenced.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

struct POINT { LONG x; LONG y; };
struct SIZE { LONG cx; LONG cy; };
struct RECT { LONG left; LONG top; LONG right; LONG bottom; };
using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct FILETIME { DWORD dwLowDateTime; DWORD dwHighDateTime; };
struct SYSTEMTIME {
    WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};
