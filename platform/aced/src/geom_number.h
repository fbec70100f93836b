// Numbers in texts the way the command line reads and writes them: "." as the decimal point
// whatever the C locale says, no "inf", "nan" or hexadecimal forms.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace aced::detail {

// Reads a number at pos: [+-] digits [. digits] [e [+-] digits], or [+-] . digits [e ...].
// On success pos moves behind it; otherwise pos is left alone.
[[nodiscard]] std::optional<double> scanNumber(std::wstring_view text, std::size_t& pos);

// The whole text (blanks around it allowed) as one number.
[[nodiscard]] std::optional<double> parseNumber(std::wstring_view text);

// Fixed and scientific forms with prec digits after the point ("1.5000", "1.5000E+01"). A value
// that rounds to zero has no minus sign.
std::wstring formatFixed(double value, int prec);
std::wstring formatScientific(double value, int prec);

// Blanks (space, tab) off both ends.
std::wstring_view trimBlanks(std::wstring_view text);

}  // namespace aced::detail
