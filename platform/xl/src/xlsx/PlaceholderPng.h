#pragma once

#include <cstdint>
#include <vector>

namespace xl {

// A valid 1x1 PNG whose bytes differ for every index (a text chunk carries it).
std::vector<std::uint8_t> placeholderPng(std::size_t index);

}  // namespace xl
