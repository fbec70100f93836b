#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace xl {

// A picture's bytes and the placeholder PNG that stands for them in the written package.
struct EmfMedia {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::string extension;
    std::vector<std::uint8_t> placeholder;
};

// What the library cannot say of a picture: the fill behind it (0x00BBGGRR) and its lock.
struct PictureLook {
    bool filled = false;
    std::uint32_t fillColour = 0xFFFFFF;
    bool locked = true;
};

// Rewrites the .xlsx package `file` in place: each media file that holds a placeholder becomes
// "imageN.<extension>" with the picture's bytes, the drawings' relationships follow the new
// names and the content types learn the extension; the pictures of drawing N (`looks[N - 1]`,
// in the order they were inserted) get their fill and lock. Gives the reason when it fails.
std::optional<std::wstring> patchMedia(const std::filesystem::path& file, const std::vector<EmfMedia>& media,
                                       const std::vector<std::vector<PictureLook>>& looks);

}  // namespace xl
