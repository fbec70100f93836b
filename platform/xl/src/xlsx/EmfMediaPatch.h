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

// Rewrites the .xlsx package `file` in place: each media file that holds a placeholder becomes
// "imageN.<extension>" with the picture's bytes, the drawings' relationships follow the new
// names and the content types learn the extension. Gives the reason when it fails.
std::optional<std::wstring> patchMedia(const std::filesystem::path& file, const std::vector<EmfMedia>& media);

}  // namespace xl
