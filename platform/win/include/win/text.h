// Conversions between the wide texts of the Windows API and the UTF-8 of the Linux file system.
#pragma once

#include <string>
#include <string_view>

namespace win {

// Wide text to UTF-8. Code points that are not valid (surrogates, above 0x10FFFF) become U+FFFD.
std::string toUtf8(std::wstring_view text);

// UTF-8 to wide text. Bytes that do not form valid UTF-8 are taken one by one as Latin-1 (which
// is also how 8-bit code page 1252 texts read in practice), so no input is lost.
std::wstring fromUtf8(std::string_view text);

// Case-insensitive comparison of wide texts as the Windows file system and lstrcmpi do for the
// Latin scripts: both sides upper-cased with towupper in the "C.UTF-8" sense, locale-independent.
int compareNoCase(std::wstring_view a, std::wstring_view b);
bool equalNoCase(std::wstring_view a, std::wstring_view b);
wchar_t upperChar(wchar_t c);
wchar_t lowerChar(wchar_t c);

}  // namespace win
