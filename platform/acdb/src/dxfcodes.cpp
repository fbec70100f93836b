/*
 * Tells which kind of value a DXF group code or a result-buffer type carries. The rules stand in
 * one ladder of range tests. The public lookup runs that ladder once over the codes 0 to 1071 to
 * fill a table, answers from the table afterwards, and sends codes outside it through the ladder
 * each time.
 */
#include "dxfcodes.h"

#include <array>

#include "adsdef.h"

namespace AcDbDxf {

namespace {

// The DXF format's group-code ranges. Where a range holds the X of a point, the point is the
// value (10-18, 110-112, 210, 1010-1013); the Y and Z codes of those points are reals, as a
// coordinate alone is a real. 38 (elevation) and 39 (thickness) are reals.
ValueType typeByRange(int code) {
    // The result types of adsdef.h start at 5000, above the group codes, so one function can serve
    // both without a clash.
    if (code >= 5000) {
        switch (code) {
        case RTNONE: case RTVOID: case RTLB: case RTLE: case RTDOTE: case RTNIL: case RTT:
            return ValueType::kNone;
        case RTREAL: case RTANG: case RTORINT: return ValueType::kReal;
        case RTPOINT: return ValueType::kPoint2d;
        case RTSHORT: return ValueType::kInt16;
        case RTSTR: case RTDXF0: return ValueType::kText;
        case RTENAME: return ValueType::kObjectId;
        case RT3DPOINT: return ValueType::kPoint3d;
        case RTLONG: return ValueType::kInt32;
        default: return ValueType::kUnknown;
        }
    }
    // Negative codes are used in memory and not in files: entity names and reactors are ids, -4 is
    // the text of a filter operator, and -3 only starts extended data and has no value itself.
    if (code < 0) {
        switch (code) {
        case -1: case -2: case -5: return ValueType::kObjectId;
        case -3: return ValueType::kNone;
        case -4: return ValueType::kText;
        default: return ValueType::kUnknown;
        }
    }
    // The handle codes must be tested before the ranges: 5 and 1005 would otherwise come out as
    // text and 105 as unknown.
    if (code == 5 || code == 105 || code == 1005) return ValueType::kHandle;
    if (code <= 9) return ValueType::kText;
    // From here on each test gives only an upper bound and relies on the earlier ones having
    // returned, so the order matters. Code 62 fails the test for 59, passes the one for 79 and is
    // an Int16.
    if (code <= 19) return ValueType::kPoint3d;
    if (code <= 59) return ValueType::kReal;
    if (code <= 79) return ValueType::kInt16;
    if (code <= 89) return ValueType::kUnknown;
    if (code <= 99) return ValueType::kInt32;
    if (code <= 102) return ValueType::kText;
    if (code <= 109) return ValueType::kUnknown;
    if (code <= 119) return ValueType::kPoint3d;
    if (code <= 149) return ValueType::kReal;
    if (code <= 159) return ValueType::kUnknown;
    if (code <= 169) return ValueType::kInt64;
    if (code <= 179) return ValueType::kInt16;
    if (code <= 209) return ValueType::kUnknown;
    if (code <= 219) return ValueType::kPoint3d;
    if (code <= 239) return ValueType::kReal;
    if (code <= 269) return ValueType::kUnknown;
    if (code <= 289) return ValueType::kInt16;
    if (code <= 299) return ValueType::kBool;
    if (code <= 309) return ValueType::kText;
    if (code <= 319) return ValueType::kBinary;
    if (code <= 369) return ValueType::kObjectId;
    if (code <= 389) return ValueType::kInt16;
    if (code <= 399) return ValueType::kObjectId;
    if (code <= 409) return ValueType::kInt16;
    if (code <= 419) return ValueType::kText;
    if (code <= 429) return ValueType::kInt32;
    if (code <= 439) return ValueType::kText;
    if (code <= 459) return ValueType::kInt32;
    if (code <= 469) return ValueType::kReal;
    if (code <= 479) return ValueType::kText;
    if (code <= 481) return ValueType::kObjectId;
    // Comments (999) are the one known code between 482 and 999.
    if (code == 999) return ValueType::kText;
    if (code < 1000) return ValueType::kUnknown;
    // Binary extended data has to be picked out before the text range up to 1009 takes it.
    if (code == 1004) return ValueType::kBinary;
    if (code <= 1009) return ValueType::kText;
    if (code <= 1019) return ValueType::kPoint3d;
    if (code <= 1059) return ValueType::kReal;
    if (code <= 1070) return ValueType::kInt16;
    if (code == 1071) return ValueType::kInt32;
    return ValueType::kUnknown;
}

constexpr int kTableSize = 1072;   // the group codes 0-1071

}  // namespace

ValueType valueTypeOf(int code) {
    // Asked for every group read or written: the group codes come from a table.
    static const auto table = [] {
        // The language runs this initializer once, even when several threads make the first call
        // together.
        std::array<ValueType, kTableSize> types{};
        for (int c = 0; c < kTableSize; ++c) types[static_cast<std::size_t>(c)] = typeByRange(c);
        return types;
    }();
    // The lower bound must be tested before the cast, as a negative code would turn into a huge
    // index.
    if (code >= 0 && code < kTableSize) return table[static_cast<std::size_t>(code)];
    return typeByRange(code);
}

}  // namespace AcDbDxf
