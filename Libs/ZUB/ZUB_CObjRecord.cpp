#include "ZUB_CObjRecord.h"

ZUB_CObjRecord::~ZUB_CObjRecord() = default;

void ZUB_CObjRecord::SetLayerAndColor(const ACHAR* layerName, int colorIndex) {
    layer = layerName != nullptr ? layerName : L"";
    color = colorIndex < 0 ? 256 : colorIndex;
}

ZUB_CPMeshRecord::ZUB_CPMeshRecord(const ACHAR* layerName, int colorIndex, int count, const C3D_FaceRecord* records,
                                   const ZUB_CArray3D& pointArray, int ucs)
    : ZUB_CObjRecord(ZUB_RECORD_PMESH), points(pointArray), ucsFlag(ucs) {
    // Without faces the record stays unnamed and by layer; the writer then makes a mesh of
    // vertices only.
    if (records == nullptr || count <= 0) return;
    faces.assign(records, records + count);
    faceCount = count;
    SetLayerAndColor(layerName, colorIndex);
}

ZUB_CPMeshRecord::~ZUB_CPMeshRecord() = default;

ZUB_CSolidRecord::ZUB_CSolidRecord(const ACHAR* layerName, const AcGePoint3d& p1, const AcGePoint3d& p2,
                                   const AcGePoint3d& p3, const AcGePoint3d& p4, int colorIndex)
    : ZUB_CObjRecord(ZUB_RECORD_SOLID), corner{p1, p2, p3, p4} {
    SetLayerAndColor(layerName, colorIndex);
}

ZUB_CSolidRecord::~ZUB_CSolidRecord() = default;
