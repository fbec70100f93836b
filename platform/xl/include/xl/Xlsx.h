// Saving a workbook as an .xlsx file and reading one back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "xl/Workbook.h"

namespace xl {

// Writes the workbook to `file` (replacing it). Pictures of kind "emf" are stored as EMF media.
// Gives the reason when the file could not be written.
std::optional<std::wstring> writeXlsx(const Workbook& book, const std::filesystem::path& file);

// Pixels of a column of `width` characters and of a row of `height` points.
int columnPixels(double width);
int rowPixels(double height);

}  // namespace xl
