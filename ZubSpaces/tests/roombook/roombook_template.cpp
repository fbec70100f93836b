/*
 * Writes a workbook with one empty sheet; the negation turns the writer's error result into
 * success.
 */
#include "roombook_drawing.h"

#include "xl/Workbook.h"
#include "xl/Xlsx.h"

namespace roombook {

bool writeTemplate(const std::filesystem::path& file) {
    xl::Workbook book(L"");
    book.addSheet(L"Sheet1");
    return !xl::writeXlsx(book, file);
}

}  // namespace roombook
