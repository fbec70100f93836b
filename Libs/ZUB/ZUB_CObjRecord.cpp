/*
 * Turns constructor arguments into self-contained entity records for a later writer. Each
 * constructor passes its type code to the base class, copies its values into members, then sends
 * layer and colour through SetLayerAndColor, so null names and negative colours are settled in one
 * place; a mesh without faces skips that step. Block, line, arc and circle records also take a
 * normal from the caller, while the others keep the base default.
 */
#include "ZUB_CObjRecord.h"

ZUB_CObjRecord::~ZUB_CObjRecord() = default;

void ZUB_CObjRecord::SetLayerAndColor(const ACHAR* layerName, int colorIndex) {
    // CString copies the characters, so layerName only has to stay valid during the call.
    layer = layerName != nullptr ? layerName : L"";
    // Only negative values are replaced: -1 becomes 256, while 0 and 7 are stored as they are.
    color = colorIndex < 0 ? 256 : colorIndex;
}

ZUB_CPMeshRecord::ZUB_CPMeshRecord(const ACHAR* layerName, int colorIndex, int count, const C3D_FaceRecord* records,
                                   const ZUB_CArray3D& pointArray, int ucs)
    : ZUB_CObjRecord(ZUB_RECORD_PMESH), points(pointArray), ucsFlag(ucs) {
    // Without faces the record stays unnamed and by layer; the writer then makes a mesh of
    // vertices only.
    if (records == nullptr || count <= 0) return;
    // The array must hold at least count records; they are copied, so the caller may release its
    // own array afterwards.
    faces.assign(records, records + count);
    // Set together with faces so that faceCount equals faces.size(); without faces both stay at
    // zero.
    faceCount = count;
    SetLayerAndColor(layerName, colorIndex);
}

ZUB_CPMeshRecord::~ZUB_CPMeshRecord() = default;

// The corners are stored in the order given, with no sorting or planarity test.
ZUB_CSolidRecord::ZUB_CSolidRecord(const ACHAR* layerName, const AcGePoint3d& p1, const AcGePoint3d& p2,
                                   const AcGePoint3d& p3, const AcGePoint3d& p4, int colorIndex)
    : ZUB_CObjRecord(ZUB_RECORD_SOLID), corner{p1, p2, p3, p4} {
    SetLayerAndColor(layerName, colorIndex);
}

ZUB_CSolidRecord::~ZUB_CSolidRecord() = default;

ZUB_CBlockRecord::ZUB_CBlockRecord(const ACHAR* name, const ACHAR* layerName, int colorIndex, const AcGePoint3d& at,
                                   const AcGeScale3d& factors, double angle, int flagValue,
                                   const AcGeVector3d& normalVector)
    : ZUB_CObjRecord(ZUB_RECORD_BLOCK),
      blockName(name != nullptr ? name : L""),
      position(at),
      scale(factors),
      rotation(angle),
      flag(flagValue) {
    SetLayerAndColor(layerName, colorIndex);
    // The normal belongs to the base class, so it cannot appear in this constructor's initializer
    // list and is assigned in the body.
    normal = normalVector;
}

ZUB_CBlockRecord::~ZUB_CBlockRecord() = default;

ZUB_CLineRecord::ZUB_CLineRecord(const ACHAR* layerName, const ACHAR* linetypeName, int colorIndex,
                                 const AcGePoint3d& from, const AcGePoint3d& to, double lineThickness,
                                 const AcGeVector3d& normalVector, int trailingValue)
    : ZUB_CObjRecord(ZUB_RECORD_LINE), start(from), end(to), thickness(lineThickness), trailing(trailingValue) {
    SetLayerAndColor(layerName, colorIndex);
    // A null or empty name leaves linetype at its default "", so both mean that no line type was
    // given.
    if (linetypeName != nullptr && *linetypeName != 0) linetype = linetypeName;
    normal = normalVector;
}

ZUB_CLineRecord::~ZUB_CLineRecord() = default;

// The polyline is deep-copied, so later changes to the caller's object do not reach the record.
// The copy still carries its own layer, line type and width; the arguments are stored beside it
// and do not alter it.
ZUB_CPoly2dRecord::ZUB_CPoly2dRecord(const ACHAR* layerName, const ACHAR* linetypeName, double elevationValue,
                                     double thicknessValue, double widthValue, int colorIndex,
                                     const ZUB_CPoly2D& polyline, int flagValue)
    : ZUB_CObjRecord(ZUB_RECORD_POLY2D),
      poly(polyline),
      linetype(linetypeName != nullptr ? linetypeName : L""),
      elevation(elevationValue),
      thickness(thicknessValue),
      width(widthValue),
      flag(flagValue) {
    SetLayerAndColor(layerName, colorIndex);
}

ZUB_CPoly2dRecord::~ZUB_CPoly2dRecord() = default;

// The three doubles go into value[0] to value[2] in argument order.
ZUB_CPoly3dRecord::ZUB_CPoly3dRecord(const ACHAR* layerName, const ACHAR* linetypeName, double first, double second,
                                     double third, int colorIndex, const ZUB_CPoly3D& polyline, int flagValue)
    : ZUB_CObjRecord(ZUB_RECORD_POLY3D),
      poly(polyline),
      linetype(linetypeName != nullptr ? linetypeName : L""),
      value{first, second, third},
      flag(flagValue) {
    SetLayerAndColor(layerName, colorIndex);
}

ZUB_CPoly3dRecord::~ZUB_CPoly3dRecord() = default;

// The visibility values and the triangle flag are stored side by side without being combined; p4
// and visible4 are kept even when the flag is set.
ZUB_CFaceRecord::ZUB_CFaceRecord(const ACHAR* layerName, const AcGePoint3d& p1, const AcGePoint3d& p2,
                                 const AcGePoint3d& p3, const AcGePoint3d& p4, int visible1, int visible2,
                                 int visible3, int visible4, int triangleFlag, int colorIndex)
    : ZUB_CObjRecord(ZUB_RECORD_FACE),
      corner{p1, p2, p3, p4},
      visible{visible1, visible2, visible3, visible4},
      triangle(triangleFlag) {
    SetLayerAndColor(layerName, colorIndex);
}

ZUB_CFaceRecord::~ZUB_CFaceRecord() = default;

// Angles are neither normalised nor ordered: a start of 6.0 with an end of 0.5 is kept just so.
ZUB_CArcRecord::ZUB_CArcRecord(const ACHAR* layerName, int colorIndex, const AcGePoint3d& centrePoint,
                               double radiusValue, double startAngleValue, double endAngleValue,
                               const AcGeVector3d& normalVector)
    : ZUB_CObjRecord(ZUB_RECORD_ARC),
      centre(centrePoint),
      radius(radiusValue),
      startAngle(startAngleValue),
      endAngle(endAngleValue) {
    SetLayerAndColor(layerName, colorIndex);
    normal = normalVector;
}

ZUB_CArcRecord::~ZUB_CArcRecord() = default;

ZUB_CCircleRecord::ZUB_CCircleRecord(const ACHAR* layerName, int colorIndex, const AcGePoint3d& centrePoint,
                                     double radiusValue, const AcGeVector3d& normalVector)
    : ZUB_CObjRecord(ZUB_RECORD_CIRCLE), centre(centrePoint), radius(radiusValue) {
    SetLayerAndColor(layerName, colorIndex);
    normal = normalVector;
}

ZUB_CCircleRecord::~ZUB_CCircleRecord() = default;
