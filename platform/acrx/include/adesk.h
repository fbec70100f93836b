// The host's basic integer, boolean and character types.
#pragma once

#include <cstdint>

#include "wintypes.h"

// Serves as a scope for the aliases. The pointer-named ones follow the platform's pointer width,
// so they can hold a converted pointer.
struct Adesk {
    using Int8 = std::int8_t;
    using Int16 = std::int16_t;
    using Int32 = std::int32_t;
    using Int64 = std::int64_t;
    using UInt8 = std::uint8_t;
    using UInt16 = std::uint16_t;
    using UInt32 = std::uint32_t;
    using UInt64 = std::uint64_t;
    using IntPtr = std::intptr_t;
    using UIntPtr = std::uintptr_t;
    using LongPtr = std::intptr_t;
    using ULongPtr = std::uintptr_t;
    using GsMarker = std::intptr_t;
    using Boolean = bool;
    using Int = int;
    static constexpr Boolean kFalse = false;
    static constexpr Boolean kTrue = true;
};

using ACHAR = wchar_t;
// Pastes L onto a literal: ACRX_T("a") gives L"a". A macro passed as x is not expanded first.
#define ACRX_T(x) L##x
#define ACHAR_T(x) L##x
