// INI files (the private-profile functions), and through fileapi.h the file functions that
// Windows declares here too.
//
// A file name without a folder names a file in the Windows directory "C:\Windows", as on
// Windows; a null file name is "win.ini" there. Files are read with CR LF or LF line ends and
// written with CR LF, in the 8-bit code page 1252. Section and key names are compared without
// regard to case; of sections or keys with the same name the first counts. Blank space around
// names and values is ignored, a value in single or double quotes loses them, and lines starting
// with ";" are comments. Lines that are neither a section nor "key=value" are kept but ignored.
// Writing keeps every other line of the file as it is; a new key goes after the last line of its
// section that is not blank, a new section at the end of the file.
//
// Lists (the names of all sections or of all keys of a section, the lines of a section) come as
// texts each ended by a zero, with one more zero after the last. The return values are those of
// Windows: the number of characters copied without the final zero; a text cut to fit the buffer
// gives size - 1, a list cut to fit gives size - 2 (its last text cut and ended with two zeros).
#pragma once

#include "wintypes.h"
#include "fileapi.h"

// With a null section: the names of all sections; with a null key: the names of the keys of the
// section; else the key's value, or `defaultValue` (null counts as "") without its trailing
// blanks when the key (or the file) does not exist.
DWORD GetPrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR defaultValue, LPWSTR returnedString,
                               DWORD size, LPCWSTR fileName);
// The "key=value" lines of the section.
DWORD GetPrivateProfileSectionW(LPCWSTR appName, LPWSTR returnedString, DWORD size, LPCWSTR fileName);
DWORD GetPrivateProfileSectionNamesW(LPWSTR returnedBuffer, DWORD size, LPCWSTR fileName);
// The value's leading number (decimal, or hexadecimal after "0x"), 0 when it has none; the
// default when the key does not exist.
UINT GetPrivateProfileIntW(LPCWSTR appName, LPCWSTR keyName, INT defaultValue, LPCWSTR fileName);
// Sets the key, creating the section and the file when missing. A null key deletes the whole
// section, a null value deletes the key.
BOOL WritePrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR string, LPCWSTR fileName);
// Replaces the lines of the section by the "key=value" texts of the list (each ended by a zero,
// one more zero at the end); a null list deletes the section.
BOOL WritePrivateProfileSectionW(LPCWSTR appName, LPCWSTR string, LPCWSTR fileName);

#define GetPrivateProfileString GetPrivateProfileStringW
#define GetPrivateProfileSection GetPrivateProfileSectionW
#define GetPrivateProfileSectionNames GetPrivateProfileSectionNamesW
#define GetPrivateProfileInt GetPrivateProfileIntW
#define WritePrivateProfileString WritePrivateProfileStringW
#define WritePrivateProfileSection WritePrivateProfileSectionW
