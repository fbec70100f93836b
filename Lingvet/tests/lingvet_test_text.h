// Input texts of the converter's tests (UTF-16 little-endian bytes as a translation table
// saved from an editor has them) and the files that hold them.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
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

// A file's bytes, written and read whole (its folders made first); empty when there is none.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
