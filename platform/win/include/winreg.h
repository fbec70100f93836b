// The registry: HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT, each kept as a text
// file in the format of the Windows registry editor ("Windows Registry Editor Version 5.00"),
// named after its root ("HKEY_CURRENT_USER.reg", ...) in the registry folder (see
// win::setRegistryFolder). The files are UTF-8 (a UTF-16 file with byte-order mark, as the
// Windows registry editor exports it, is read as well) and written with CR LF line ends.
//
// Semantics as on Windows where the system relies on them:
// - Key names are compared without regard to case and keep the spelling they were created with.
//   Empty components of a subkey path (a leading, doubled or trailing backslash) are skipped.
//   A key name component has at most 255 characters.
// - Keys and values enumerate in the order they were created (or read from the file).
// - Value data are kept as the bytes given. Text values are seen in units of WCHAR, which is
//   wchar_t of 4 bytes here: a REG_SZ of n characters with its terminating zero is (n + 1) * 4
//   bytes, and every byte size of text data counts wchar_t units of 4 bytes. On disk texts are
//   written as "..." strings, or as the registry editor's UTF-16 hex(1)/hex(2)/hex(7) forms;
//   bytes of a text value beyond its last whole wchar_t are not kept on disk.
// - RegDeleteKeyW refuses a key that has subkeys with ERROR_ACCESS_DENIED.
// - A handle grants what its access mask asks for: reading values needs KEY_QUERY_VALUE, writing
//   them KEY_SET_VALUE, listing subkeys KEY_ENUMERATE_SUB_KEYS, creating a new subkey below it
//   KEY_CREATE_SUB_KEY (else ERROR_ACCESS_DENIED). The predefined keys grant everything.
// - A handle names its key by path: once the key is deleted, calls on it give ERROR_KEY_DELETED.
// - HKEY_CLASSES_ROOT is a hive of its own, not a merged view of the classes of the two others.
// - REG_OPTION_VOLATILE is accepted; such keys are kept on disk like all others.
//
// Persistence: changes reach the file when a key is closed (RegCloseKey), on RegFlushKey, when
// the folder is switched and when the process ends. Before each call the hive file is checked:
// when another process (the set-up program, say) changed it, it is read again and this process's
// unsaved changes are applied on top, so neither side loses the other's values.
// A file that cannot be read (a wrong header, a line that is not registry syntax) is reported
// once on stderr with its line and left untouched: its hive then reads as empty and refuses every
// change with ERROR_REGISTRY_CORRUPT, so nothing on disk is lost.
#pragma once

#include <string>

#include "wintypes.h"
#include "fileapi.h"

using LSTATUS = LONG;
using REGSAM = DWORD;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_RESOURCE_LIST 8
#define REG_QWORD 11
#define REG_QWORD_LITTLE_ENDIAN 11

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_EXECUTE 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_NON_VOLATILE 0x0000
#define REG_OPTION_VOLATILE 0x0001

#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

// Creates the key and every missing key on its path, or opens it when it exists. `disposition`
// (may be null) tells which. An empty subkey opens a new handle to `key`.
LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR className, DWORD options,
                        REGSAM access, const SECURITY_ATTRIBUTES* security, PHKEY result,
                        LPDWORD disposition);
// Opens an existing key; a null or empty subkey opens a new handle to `key`.
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS RegCloseKey(HKEY key);
LSTATUS RegFlushKey(HKEY key);

// A null or empty name is the key's default value. With `data` null and `size` given, only the
// size (and type) is returned; with a buffer too small, ERROR_MORE_DATA and the size needed.
// Text data are returned as stored: a terminating zero is there when the writer counted it.
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD size);
// Stores `size` bytes of `data` under the type; a REG_SZ should count its terminating zero.
LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size);
LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName);
// Deletes the last key of the subkey path; fails while that key has subkeys.
LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey);

// `nameLength` holds the buffer's size in characters (terminating zero included) and receives
// the name's length without it; a name that does not fit gives ERROR_MORE_DATA. Past the last
// item: ERROR_NO_MORE_ITEMS. The class is always empty and the time zero.
LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
                      LPWSTR className, LPDWORD classLength, FILETIME* lastWriteTime);
// The default value, when set, is listed with the empty name.
LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameLength,
                      LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
// Counts and longest lengths: names in characters without the terminating zero, data in bytes.
LSTATUS RegQueryInfoKeyW(HKEY key, LPWSTR className, LPDWORD classLength, LPDWORD reserved,
                         LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                         LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                         LPDWORD securityDescriptorSize, FILETIME* lastWriteTime);

#define RegCreateKeyEx RegCreateKeyExW
#define RegOpenKeyEx RegOpenKeyExW
#define RegQueryValueEx RegQueryValueExW
#define RegSetValueEx RegSetValueExW
#define RegDeleteValue RegDeleteValueW
#define RegDeleteKey RegDeleteKeyW
#define RegEnumKeyEx RegEnumKeyExW
#define RegEnumValue RegEnumValueW
#define RegQueryInfoKey RegQueryInfoKeyW

namespace win {

// The folder that holds the hive files (Linux form). Unsaved changes go to the files of the
// folder in use first; then the hives are read afresh from the new folder when next used. An
// empty folder returns to the default: $ARCH_REGISTRY_DIR when set, else
// $XDG_CONFIG_HOME/archrooms/registry, else ~/.config/archrooms/registry.
void setRegistryFolder(const std::string& folder);
std::string registryFolder();

// Writes every hive with unsaved changes; false when one could not be written.
bool flushRegistry();

}  // namespace win
