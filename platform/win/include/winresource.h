// Resources of a module: string tables, dialog templates and menus.
//
// A module carries its resources as constant C++ tables that the resource compiler
// (platform/win/tools/rescomp, CMake function arch_add_resources) generates from a readable
// resource file. The module exports one function, ArchModuleResources, that returns its table;
// the functions below find it with GetProcAddress, so only a module's own table is ever used (a
// module does not see the resources of the modules it links). A module without that export has
// no resources. A null module handle means the running program.
//
// The tables live in the module's constant data: pointers into them stay valid while the module
// is loaded.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "wintypes.h"

namespace win::res {

// The exported function every module with resources defines (extern "C", default visibility):
//   const win::res::ResourceTable* ArchModuleResources();
inline constexpr const char kResourceTableSymbol[] = "ArchModuleResources";
// Tables of another layout are ignored, as if the module had no resources.
inline constexpr unsigned kResourceTableVersion = 2;

struct StringEntry {
    UINT id;
    const wchar_t* text;  // terminated; `length` counts characters without the terminator
    std::size_t length;
};

// One STRINGTABLE block: entries sorted by id, ids unique within the table.
struct StringTable {
    LANGID language;
    const StringEntry* entries;
    std::size_t count;
};

struct DialogControl {
    int id;                  // -1 for controls without an id (IDC_STATIC)
    const wchar_t* className;  // "Button", "Edit", "Static", "ComboBox", "ListBox", "SysListView32", ...
    const wchar_t* text;
    short x, y, cx, cy;      // dialog units
    DWORD style;             // includes WS_CHILD and WS_VISIBLE unless the file removed them
    DWORD exStyle;
};

struct DialogTemplate {
    UINT id;
    LANGID language;
    const wchar_t* caption;
    short x, y, cx, cy;      // dialog units
    DWORD style;
    DWORD exStyle;
    WORD pointSize;          // font
    const wchar_t* typeface;
    const DialogControl* controls;  // in tab order, as written in the file; null when none
    std::size_t controlCount;
};

struct MenuItem {
    UINT id;                 // 0 for popups and separators
    const wchar_t* text;     // empty for separators
    UINT flags;              // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, ...
    const MenuItem* items;   // a popup's items; null otherwise
    std::size_t itemCount;
};

struct MenuResource {
    UINT id;
    LANGID language;
    const MenuItem* items;   // the top-level items (usually popups)
    std::size_t itemCount;
};

// A resource kept as bytes: a bitmap (type 2, RT_BITMAP) beginning with its information header,
// or an icon file (type 3, RT_ICON).
struct DataResource {
    UINT id;
    UINT type;
    LANGID language;
    const unsigned char* bytes;
    std::size_t size;
};

struct ResourceTable {
    unsigned version;        // kResourceTableVersion
    const StringTable* stringTables;
    std::size_t stringTableCount;
    const DialogTemplate* dialogs;
    std::size_t dialogCount;
    const MenuResource* menus;
    std::size_t menuCount;
    const DataResource* data;
    std::size_t dataCount;
};

// The table of a module, or null when it has none (or is not loaded).
const ResourceTable* moduleResources(HMODULE module);

struct StringResource {
    std::wstring_view text;
    LANGID language;
};
// String `id` of the module. When several string tables hold the id (one per language), the first
// table written in the resource file wins. Empty strings count as missing, as LoadString sees them.
std::optional<StringResource> findString(HMODULE module, UINT id);
// Template or menu `id` of the module; null when missing.
const DialogTemplate* findDialog(HMODULE module, UINT id);
const MenuResource* findMenu(HMODULE module, UINT id);
// Bitmap or icon `id` (type 2 or 3) of the module; null when missing.
const DataResource* findData(HMODULE module, UINT id, UINT type);

}  // namespace win::res

// ---- Host-shaped access ---------------------------------------------------------------------
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)

// Copies string `uID` of the module into the buffer, truncated to cchBufferMax - 1 characters and
// terminated; returns the characters copied. With cchBufferMax 0 the buffer receives a read-only
// pointer to the text in the module instead (it is terminated here, unlike on the platform) and
// the result is its length. A missing (or empty) string returns 0 with
// ERROR_RESOURCE_NAME_NOT_FOUND and leaves an empty text in the buffer (with cchBufferMax 0 the
// buffer is not touched).
int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);
#define LoadString LoadStringW

// Dialog templates, menus, bitmaps and icons by id: lpName is MAKEINTRESOURCE(id) or "#<id>",
// lpType RT_DIALOG, RT_MENU, RT_BITMAP or RT_ICON (string tables are reached with LoadString).
// The handle leads through LoadResource and LockResource to the win::res::DialogTemplate or
// win::res::MenuResource record, or to the first byte of a bitmap (its BITMAPINFOHEADER) or icon;
// SizeofResource gives the bytes of those. Missing: null with ERROR_RESOURCE_TYPE_NOT_FOUND or
// ERROR_RESOURCE_NAME_NOT_FOUND.
HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
BOOL FreeResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);  // nothing to free: the records are the module's constants
#define FindResource FindResourceW
