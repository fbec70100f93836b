// AcDbHandle: the 64-bit number that names an object within its database for good.
//
// Handles are written as upper-case hexadecimal text without leading zeros ("1F", "2A0"); the
// null handle is "0". Parsing accepts either case and stops at the first non-hex character;
// a text without hex digits (or longer than 16 digits) gives the null handle.
#pragma once

#include <cstddef>

#include "adesk.h"

class AcDbHandle {
public:
    AcDbHandle() = default;
    AcDbHandle(Adesk::UInt64 value) : value_(value) {}
    AcDbHandle(int lo, int hi)
        : value_((static_cast<Adesk::UInt64>(static_cast<Adesk::UInt32>(hi)) << 32) |
                 static_cast<Adesk::UInt32>(lo)) {}
    explicit AcDbHandle(const ACHAR* hexText);

    AcDbHandle& operator=(Adesk::UInt64 value) { value_ = value; return *this; }
    AcDbHandle& operator=(const ACHAR* hexText);

    bool isNull() const { return value_ == 0; }
    void setNull() { value_ = 0; }
    Adesk::UInt32 low() const { return static_cast<Adesk::UInt32>(value_); }
    Adesk::UInt32 high() const { return static_cast<Adesk::UInt32>(value_ >> 32); }
    operator Adesk::UInt64() const { return value_; }
    Adesk::UInt64 value() const { return value_; }

    AcDbHandle& operator++() { ++value_; return *this; }
    AcDbHandle operator++(int) { AcDbHandle old = *this; ++value_; return old; }
    void increment() { ++value_; }

    bool operator==(const AcDbHandle& other) const { return value_ == other.value_; }
    bool operator!=(const AcDbHandle& other) const { return value_ != other.value_; }
    bool operator<(const AcDbHandle& other) const { return value_ < other.value_; }
    bool operator>(const AcDbHandle& other) const { return value_ > other.value_; }
    bool operator<=(const AcDbHandle& other) const { return value_ <= other.value_; }
    bool operator>=(const AcDbHandle& other) const { return value_ >= other.value_; }

    // Writes the hexadecimal text into buffer (nBufLen characters with the terminator; 17 is
    // always enough). False, with an empty buffer when it has room, when the text does not fit.
    bool getIntoAsciiBuffer(ACHAR* buffer, std::size_t nBufLen = 17) const;

private:
    Adesk::UInt64 value_ = 0;
};
