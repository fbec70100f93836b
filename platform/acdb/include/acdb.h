// AcDb: the object database's enumerations (open modes, visibility, filer types, ...).
#pragma once

namespace AcDb {

// How an object is opened by id. kForNotify is the state of an object while it sends
// notifications; callers may open for notify at any time but cannot change the object.
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };

enum Visibility { kVisible = 0, kInvisible = 1 };

// The purpose of a filer; objects file differently for some of them (deep clone and wblock
// clone collect references, undo and copy carry transient data).
enum FilerType {
    kFileFiler = 0,
    kCopyFiler = 1,
    kUndoFiler = 2,
    kBagFiler = 3,
    kIdXlateFiler = 4,
    kPageFiler = 5,
    kDeepCloneFiler = 6,
    kIdFiler = 7,
    kPurgeFiler = 8,
    kWblockCloneFiler = 9
};

// The four reference kinds of an object id in a filer.
enum ReferenceType {
    kSoftPointerRef = 0,
    kHardPointerRef = 1,
    kSoftOwnershipRef = 2,
    kHardOwnershipRef = 3
};

// Colour indexes with a meaning of their own.
constexpr unsigned short kColorByBlock = 0;
constexpr unsigned short kColorByLayer = 256;

enum LineWeight {
    kLnWt000 = 0, kLnWt005 = 5, kLnWt009 = 9, kLnWt013 = 13, kLnWt015 = 15, kLnWt018 = 18,
    kLnWt020 = 20, kLnWt025 = 25, kLnWt030 = 30, kLnWt035 = 35, kLnWt040 = 40, kLnWt050 = 50,
    kLnWt053 = 53, kLnWt060 = 60, kLnWt070 = 70, kLnWt080 = 80, kLnWt090 = 90, kLnWt100 = 100,
    kLnWt106 = 106, kLnWt120 = 120, kLnWt140 = 140, kLnWt158 = 158, kLnWt200 = 200,
    kLnWt211 = 211,
    kLnWtByLayer = -1, kLnWtByBlock = -2, kLnWtByLwDefault = -3
};

// Drawing units (INSUNITS).
enum UnitsValue {
    kUnitsUndefined = 0, kUnitsInches = 1, kUnitsFeet = 2, kUnitsMiles = 3,
    kUnitsMillimeters = 4, kUnitsCentimeters = 5, kUnitsMeters = 6, kUnitsKilometers = 7
};

// How intersectWith treats the two curves: as they are or extended.
enum Intersect { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };

// Object snap modes of getOsnapPoints.
enum OsnapMode {
    kOsModeEnd = 1, kOsModeMid = 2, kOsModeCen = 3, kOsModeNode = 4, kOsModeQuad = 5,
    kOsModeIns = 7, kOsModePerp = 8, kOsModeTan = 9, kOsModeNear = 10, kOsModeApint = 11,
    kOsModePar = 12, kOsModeStart = 13
};

// What a clone between databases does with symbol-table records of the same name.
enum DuplicateRecordCloning {
    kDrcNotApplicable = 0, kDrcIgnore = 1, kDrcReplace = 2, kDrcXrefMangleName = 3,
    kDrcMangleName = 4, kDrcUnmangleName = 5
};

enum MeasurementValue { kEnglish = 0, kMetric = 1 };

enum Planarity { kNonPlanar = 0, kPlanar = 1, kLinear = 2 };

// Drawing format versions; saves name the current one, 29.
enum AcDbDwgVersion { kDHL_CURRENT = 29, kDHL_1800 = 29, kDHL_1500 = 23 };

}  // namespace AcDb
