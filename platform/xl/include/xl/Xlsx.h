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

// Reads an .xlsx (or .xltx-style template) file: sheets and the active sheet; shared and inline
// strings, numbers, booleans; formulas with cached values; fonts, solid fills, borders, number
// formats and locks; column widths; row heights and outline levels; pictures with their
// two-cell anchors. Anything else is dropped. A file that is no such package (a legacy binary
// workbook among them) gives the reason instead. Every index, range, size and relationship of
// the package is checked against it; a damaged one gives "the <kind> <file> is damaged: ...".
Parsed<Workbook> readXlsx(const std::filesystem::path& file, std::wstring_view kind = L"workbook");

// Pixels of a column of `width` characters and of a row of `height` points.
int columnPixels(double width);
int rowPixels(double height);

}  // namespace xl
