/*
 * Converts handles between a 64-bit value and hexadecimal text, where text without a usable number
 * gives the same value as the text "0".
 */
#include "AcDbHandle.h"

namespace {

// Hex text to a value: at most 16 digits, stops at the first non-hex character; no digits
// (or too many) give 0.
Adesk::UInt64 parseHex(const ACHAR* text) {
    if (text == nullptr) return 0;
    Adesk::UInt64 value = 0;
    int digits = 0;
    for (const ACHAR* p = text; *p != 0; ++p) {
        int d = -1;
        if (*p >= L'0' && *p <= L'9') d = *p - L'0';
        else if (*p >= L'a' && *p <= L'f') d = *p - L'a' + 10;
        else if (*p >= L'A' && *p <= L'F') d = *p - L'A' + 10;
        if (d < 0) break;
        // Leading zeros count towards the 16 too. A seventeenth digit would push the first one out
        // of the 64 bits.
        if (++digits > 16) return 0;
        // "1F" gives 1 first, then 1 * 16 + 15 = 31.
        value = (value << 4) | static_cast<Adesk::UInt64>(d);
    }
    return value;
}

}  // namespace

AcDbHandle::AcDbHandle(const ACHAR* hexText) : value_(parseHex(hexText)) {}

AcDbHandle& AcDbHandle::operator=(const ACHAR* hexText) {
    value_ = parseHex(hexText);
    return *this;
}

bool AcDbHandle::getIntoAsciiBuffer(ACHAR* buffer, std::size_t nBufLen) const {
    if (buffer == nullptr || nBufLen == 0) return false;
    ACHAR digits[17];
    int n = 0;
    Adesk::UInt64 v = value_;
    // Digits come out lowest first: 0x2A gives A, then 2, and the copy below turns them round.
    // Testing after the step makes 0 come out as one digit.
    do {
        const int d = static_cast<int>(v & 0xF);
        digits[n++] = static_cast<ACHAR>(d < 10 ? L'0' + d : L'A' + d - 10);
        v >>= 4;
    } while (v != 0);
    // n digits need n + 1 places. A short buffer gets an empty string, not a cut number.
    if (static_cast<std::size_t>(n) + 1 > nBufLen) {
        buffer[0] = 0;
        return false;
    }
    for (int i = 0; i < n; ++i) buffer[i] = digits[n - 1 - i];
    buffer[n] = 0;
    return true;
}
