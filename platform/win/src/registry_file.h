// The text form of a hive: the registry editor's "Windows Registry Editor Version 5.00" files.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Holdrak]
//   @="default value"
//   "Name"="text with \\ and \" escaped"
//   "Count"=dword:0000000a
//   "Blob"=hex:01,02,ff
//   "Big"=hex(b):0a,00,00,00,00,00,00,00
//   "Path"=hex(2):25,00,54,00,00,00
//
// hex(1), hex(2) and hex(7) hold text in UTF-16LE as the registry editor writes it; in memory it
// is wchar_t. Other hex(N) forms hold the value's bytes as they are. Long hex data continue on
// the next line after a trailing backslash. Lines starting with ";" are comments.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "registry_tree.h"

namespace win::registry {

struct ParseError {
    int line = 0;  // 1-based; 1 for a bad header
    std::string reason;
};

// Reads the file's bytes into `root`, the key named `rootName` (e.g. "HKEY_CURRENT_USER"). On
// failure `root` may hold what was read before the error.
std::optional<ParseError> parseRegFile(std::string_view bytes, std::wstring_view rootName, Key& root);

// The file's text (UTF-8, CR LF) for the tree below `root`.
std::string formatRegFile(const Key& root, std::wstring_view rootName);

}  // namespace win::registry
