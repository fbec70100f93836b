// The 8-bit Windows code page 1252 (Western European), used for texts that the system keeps on
// disk in the "ANSI" code page: INI files and other text files that name it.
//
// All 256 bytes convert to wide text and back without loss: the five bytes that the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same
// number, as Windows converts them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win {

// The character of one byte.
wchar_t fromCp1252(unsigned char byte);

// The byte of one character; std::nullopt when the code page has no such character.
std::optional<unsigned char> toCp1252(wchar_t c);

// Whole texts. Characters outside the code page become `replacement`.
std::wstring fromCp1252(std::string_view bytes);
std::string toCp1252(std::wstring_view text, char replacement = '?');

}  // namespace win
