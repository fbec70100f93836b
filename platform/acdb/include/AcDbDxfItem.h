// AcDbDxfItem: one group of a DXF item stream, extended data or an xrecord, as a plain value.
//
// The group code decides which member carries the value (AcDbDxf::valueTypeOf): text (also
// handle texts), real, point (x, y, z; 2D groups keep z 0), integer (16/32/64 bits and
// booleans), bytes, or an object id. Conversions to and from result buffers allocate texts and
// binary chunks with malloc, as acutRelRb expects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "AcDbObjectId.h"
#include "adsdef.h"
#include "dxfcodes.h"

struct AcDbDxfItem {
    int code = 0;
    std::wstring text;
    double point[3] = {0.0, 0.0, 0.0};   // point[0] is the real of real groups
    Adesk::Int64 integer = 0;
    std::vector<unsigned char> bytes;
    AcDbObjectId id;

    AcDbDxf::ValueType type() const { return AcDbDxf::valueTypeOf(code); }
    double real() const { return point[0]; }

    static AcDbDxfItem ofText(int code, std::wstring value);
    static AcDbDxfItem ofReal(int code, double value);
    static AcDbDxfItem ofPoint(int code, double x, double y, double z = 0.0);
    static AcDbDxfItem ofInt(int code, Adesk::Int64 value);
    static AcDbDxfItem ofBytes(int code, std::vector<unsigned char> value);
    static AcDbDxfItem ofId(int code, AcDbObjectId value);

    // One resbuf node (rbnext null) with this value; null when out of memory.
    resbuf* toResbuf() const;
    // The value of one node (its rbnext is not followed). Entity names that name no object
    // give the null id. False for a restype that is no group code nor RT code.
    static bool fromResbuf(const resbuf& rb, AcDbDxfItem& item);

    bool operator==(const AcDbDxfItem& other) const;
};

using AcDbDxfItemList = std::vector<AcDbDxfItem>;

// The strings of the texts of cleared item lists, given to the texts of the next ones: a filer
// or reader that fills list after list then allocates no string per text.
class AcDbDxfTextSpares {
public:
    // Keeps the strings of the list's texts (up to a few dozen), then clears the list.
    void clear(AcDbDxfItemList& items);
    // Appends a text item, its string one kept before when there is any.
    AcDbDxfItem& appendText(AcDbDxfItemList& items, int code, std::wstring_view text);

private:
    std::vector<std::wstring> m_strings;
};

// A chain of nodes (null for an empty list) and back.
resbuf* acdbItemsToResbufChain(const AcDbDxfItemList& items);
bool acdbResbufChainToItems(const resbuf* chain, AcDbDxfItemList& items);
