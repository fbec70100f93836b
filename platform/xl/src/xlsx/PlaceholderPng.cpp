/*
 * Builds a one-pixel PNG in memory: the signature, then the IHDR, tEXt, IDAT and IEND chunks, each
 * framed by the same helper with its length and checksum. The index goes into the text chunk
 * alone, so the picture looks the same for every index while the bytes differ.
 */
#include "PlaceholderPng.h"

#include <zlib.h>

#include <string>

namespace xl {

namespace {

// PNG integers are big-endian, so the highest byte goes first: 1 becomes 00 00 00 01.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// The length counts the data alone but the CRC covers the type letters too, so `start` is taken
// between the two.
void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, std::uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

}  // namespace

std::vector<std::uint8_t> placeholderPng(std::size_t index) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, 1);                      // width
    put32(header, 1);                      // height
    header.insert(header.end(), {8, 0, 0, 0, 0});  // 8-bit grey, no interlace
    chunk(png, "IHDR", header);
    std::string text = "placeholder";
    text.push_back('\0');
    text += std::to_string(index);
    chunk(png, "tEXt", std::vector<std::uint8_t>(text.begin(), text.end()));
    const std::uint8_t row[2] = {0, 0xFF};  // filter byte, one white pixel
    std::vector<std::uint8_t> packed(compressBound(sizeof row));
    // Goes in as the room in `packed` and comes back as the bytes used, to which `packed` is then
    // cut.
    uLongf size = packed.size();
    compress(packed.data(), &size, row, sizeof row);
    packed.resize(size);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

}  // namespace xl
