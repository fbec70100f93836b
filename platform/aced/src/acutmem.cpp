/*
 * Copies and frees strings on the C heap, so new and delete must not be mixed with them.
 */
#include "acutmem.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

Acad::ErrorStatus acutNewString(const ACHAR* input, ACHAR*& output) {
    // Cleared first so that a failure leaves null; a string output held before is not freed.
    output = nullptr;
    if (input == nullptr) return Acad::eOk;
    const std::size_t bytes = (std::wcslen(input) + 1) * sizeof(ACHAR);
    // malloc: the heap acutRelRb frees result-buffer texts from.
    auto* copy = static_cast<ACHAR*>(std::malloc(bytes));
    if (copy == nullptr) return Acad::eOutOfMemory;
    std::memcpy(copy, input, bytes);
    output = copy;
    return Acad::eOk;
}

void acutDelString(ACHAR*& text) {
    std::free(text);
    text = nullptr;
}
