// Input texts of the converter's tests: UTF-16 little-endian bytes as a translation table
// saved from an editor has them.
#pragma once

#include <string>
#include <string_view>

// The bytes of `text`, after a byte-order mark unless `withBom` is false.
inline std::string utf16le(std::u16string_view text, bool withBom = true) {
    std::string bytes;
    if (withBom) bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}
