#include "acrx/format.h"

#include <cwchar>
#include <vector>

namespace acrx {

std::wstring formatV(const ACHAR* format, va_list args) {
    if (!format) return {};
    constexpr std::size_t kLimit = std::size_t{1} << 20;
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        int n = std::vswprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        // vswprintf gives -1 both for a short buffer and for a bad format; grow up to the limit.
        if (n >= 0) return std::wstring(buffer.data(), static_cast<std::size_t>(n));
        if (buffer.size() >= kLimit) return {};
        buffer.resize(buffer.size() * 4);
    }
}

std::wstring format(const ACHAR* format, ...) {
    va_list args;
    va_start(args, format);
    std::wstring text = formatV(format, args);
    va_end(args);
    return text;
}

}  // namespace acrx
