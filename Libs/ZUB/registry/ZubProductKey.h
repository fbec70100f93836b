// The product key paths, for the settings code of this library (not exported).
#pragma once

#include <string>

namespace zub {

inline constexpr const wchar_t* kDefaultProductPart = L"\\Holdrak BD";

// "Software\Holdrak" + product part + "\" + release part. With `defaultPart` the default product
// part is used whatever product name is set.
std::wstring productKeyPath(bool defaultPart = false);

// Splits a value path at its last backslash unless that is its first character: the subkey path
// before it, the value name after it. Otherwise the whole path is the value name.
void splitValuePath(const std::wstring& valuePath, std::wstring& subkey, std::wstring& valueName);

}  // namespace zub
