/*
 * Copies texts to the heap and parses unsigned numbers after checking their characters; print_dot
 * just writes a dot to the command line.
 */
#include "MyText.h"

#include <cstdlib>
#include <cwchar>

#include "ZubAtof.h"
#include "acedprint.h"

namespace {

bool isDigit(ACHAR c) { return c >= L'0' && c <= L'9'; }

}  // namespace

ACHAR* Mystrsave(const ACHAR* text) {
    if (text == nullptr) return nullptr;
    // The size includes the terminator; the caller owns the copy and releases it with std::free.
    const std::size_t size = std::wcslen(text) + 1;
    auto* copy = static_cast<ACHAR*>(std::malloc(size * sizeof(ACHAR)));
    if (copy != nullptr) std::wmemcpy(copy, text, size);
    return copy;
}

int text_to_real(const ACHAR* text, double* value) {
    *value = 0.0;
    if (text == nullptr) return -1;
    int points = 0;
    // Signs, blanks and exponents are refused: L"12.5" passes, while L"-5" and L"1e5" give the
    // result -1.
    for (const ACHAR* c = text; *c != 0; ++c) {
        if (*c == L'.') ++points;
        else if (!isDigit(*c)) return -1;
        if (points > 1) return -1;
    }
    *value = ZUB_atof(text);
    return 0;
}

int text_to_int(const ACHAR* text, int* value) {
    *value = 0;
    if (text == nullptr) return -1;
    // An empty text passes this loop and yields the value 0.
    for (const ACHAR* c = text; *c != 0; ++c)
        if (!isDigit(*c)) return -1;
    *value = static_cast<int>(std::wcstol(text, nullptr, 10));
    return 0;
}

void print_dot() { acutPrintf(L"."); }
