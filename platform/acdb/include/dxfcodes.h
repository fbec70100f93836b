// DXF group codes: which value a group (or an ADS RT type code) carries.
//
// One table for everybody who reads or writes result buffers, DXF items or DXF files, so that a
// group code always selects the same resbuf member. The ranges are those of the DXF format.
#pragma once

namespace AcDbDxf {

// The resbuf member (adsdef.h) that carries the value of a group.
enum class ValueType {
    kNone,       // no value (RTLB, RTLE, RTNONE, ...)
    kText,       // rstring
    kPoint3d,    // rpoint (x, y, z)
    kPoint2d,    // rpoint (x, y; z is 0)
    kReal,       // rreal
    kInt16,      // rint
    kInt32,      // rlong
    kInt64,      // mnInt64
    kBool,       // rint, 0 or 1
    kBinary,     // rbinary
    kHandle,     // rstring holding a handle in hexadecimal text (groups 5, 105, 1005)
    kObjectId,   // rlname, an entity name (ads_name) of the referenced object
    kUnknown     // not a group code of the format
};

ValueType valueTypeOf(int groupCode);

}  // namespace AcDbDxf

namespace AcDb {

// Well-known group codes.
enum DxfCode : int {
    kDxfStart = 0,            // entity or object type
    kDxfText = 1,
    kDxfName = 2,
    kDxfHandle = 5,
    kDxfLinetypeName = 6,
    kDxfTextStyleName = 7,
    kDxfLayerName = 8,
    kDxfXCoord = 10,
    kDxfReal = 40,
    kDxfLinetypeScale = 48,
    kDxfVisibility = 60,
    kDxfColor = 62,
    kDxfInt16 = 70,
    kDxfInt32 = 90,
    kDxfSubclass = 100,
    kDxfControlString = 102,
    kDxfSoftPointerId = 330,
    kDxfHardPointerId = 340,
    kDxfSoftOwnershipId = 350,
    kDxfHardOwnershipId = 360,
    kDxfLineWeight = 370,
    kDxfComment = 999,
    kDxfXdAsciiString = 1000,
    kDxfRegAppName = 1001,
    kDxfXdControlString = 1002,
    kDxfXdLayerName = 1003,
    kDxfXdBinaryChunk = 1004,
    kDxfXdHandle = 1005,
    kDxfXdXCoord = 1010,
    kDxfXdWorldXCoord = 1011,
    kDxfXdWorldXDisp = 1012,
    kDxfXdWorldXDir = 1013,
    kDxfXdReal = 1040,
    kDxfXdDist = 1041,
    kDxfXdScale = 1042,
    kDxfXdInteger16 = 1070,
    kDxfXdInteger32 = 1071,
    kDxfEntityName = -1,       // the entity's own name in an entity data list
    kDxfXDataStart = -3        // extended data follows
};

}  // namespace AcDb
