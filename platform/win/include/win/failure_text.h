// What an exception that ends a command or a script event means to the user.
#pragma once

#include <exception>
#include <string>

namespace win {

// "out of memory" for std::bad_alloc, "a size or position out of range" for std::out_of_range
// and std::length_error (whose texts name library functions, not the user's input), else the
// exception's own text. The caller adds the command or event and its input.
std::wstring failureText(const std::exception& e);

}  // namespace win
