// Formulas in en-US syntax. A formula typed with ";" between arguments is taken with ","; a
// formula that does not parse (unbalanced parentheses, an unknown function, a bad reference) is
// refused. A small part is evaluated for the cached result saved with it: numbers, references,
// + - * / and SUM, MIN, MAX, AVERAGE, COUNT over numbers and ranges.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "xl/CellRef.h"

namespace xl {

class Worksheet;

// The formula as stored ("=" and "," separators), or why it is refused.
Parsed<std::wstring> normaliseFormula(std::wstring_view formula);

// The value of a stored formula on `sheet`, when it lies in the evaluated part.
std::optional<double> evaluateFormula(const Worksheet& sheet, std::wstring_view formula);

}  // namespace xl
