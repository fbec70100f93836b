// Wide printf formatting for the runtime and the command line.
//
// Until the C runtime stand-in offers its wide printf (with the original platform's meaning of
// %s as a wide string), this formats with the C library's vswprintf: write %ls for wide strings
// and %hs for 8-bit ones, which both conventions read the same way.
#pragma once

#include <cstdarg>
#include <string>

#include "adesk.h"

namespace acrx {

// The formatted text; an invalid format (or one whose output exceeds 1 MiB) gives what the C
// library could produce, possibly an empty text.
std::wstring formatV(const ACHAR* format, va_list args);
std::wstring format(const ACHAR* format, ...);

}  // namespace acrx
