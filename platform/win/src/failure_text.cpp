/*
 * Turns a caught exception into a text: fixed wording for failed allocations and for range or
 * length errors, otherwise the exception's own message read as UTF-8.
 */
#include "win/failure_text.h"

#include <new>
#include <stdexcept>

#include "win/text.h"

namespace win {

std::wstring failureText(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return L"out of memory";
    if (dynamic_cast<const std::out_of_range*>(&e) != nullptr || dynamic_cast<const std::length_error*>(&e) != nullptr)
        return L"a size or position out of range";
    return fromUtf8(e.what());
}

}  // namespace win
