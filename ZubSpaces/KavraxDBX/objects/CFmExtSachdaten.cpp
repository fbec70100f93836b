/*
 * Shows a length or a coordinate measured on a drawing object attached to the current room or
 * hierarchy. The object is looked up and opened afresh on each read, so the text follows changes
 * in the drawing.
 */
#include <algorithm>

#include "AcDbBlockReference.h"
#include "AcDbExtents.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "CFmExtData.h"
#include "CFmExtensionElement.h"
#include "QuorvelSpaceBase.h"
#include "ZubFmOutline.h"

namespace {

// The number the field's code measures of the object; 0 when it does not open as that kind.
double measure(const AcDbObjectId& id, int type) {
    const AcDbObjectPointer<AcDbObject> obj(id, AcDb::kForRead);
    if (obj.openStatus() != Acad::eOk) return 0.0;
    double number = 0.0;
    const AcDbPolyline* polyline = AcDbPolyline::cast(obj);
    AcGePoint3d point;
    if (type == 208) {
        double end = 0.0;
        // The distance along the curve at its end parameter is its whole length.
        if (polyline != nullptr && polyline->getEndParam(end) == Acad::eOk) polyline->getDistAtParam(end, number);
    } else if (type == 209 || type == 210) {
        bool found = false;
        if (const AcDbBlockReference* reference = AcDbBlockReference::cast(obj)) {
            point = reference->position();
            found = true;
        } else if (polyline != nullptr) {
            AcDbExtents extents;
            if (polyline->isClosed() && polyline->getGeomExtents(extents) == Acad::eOk) {
                // A closed polyline has no telling start point, so the middle of its extents
                // stands for it: corners (0,0) and (10,4) give (5,2).
                point = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) / 2.0;
                found = true;
            } else if (!polyline->isClosed()) {
                found = polyline->getStartPoint(point) == Acad::eOk;
            }
        }
        if (found) number = type == 209 ? point.x : point.y;
    } else if (polyline != nullptr && polyline->getEndPoint(point) == Acad::eOk) {
        number = type == 211 ? point.x : point.y;
    }
    return number;
}

}  // namespace

CString CFmExtSachdaten::getcStrValue(const int& mode) const {
    if (m_pElement == nullptr || m_pElement->getpList() == nullptr) return CString();
    QuorvelSpaceBase* space = m_pElement->getCurSpace();
    if (space == nullptr) return CString();
    const CString min = getMin();
    // MIN counts objects from 1, while getDataAt takes an index from 0: "3" reads index 2. An
    // empty, zero or negative MIN means the first object.
    const int index = std::max(1, min.IsEmpty() ? 1 : ZubFmAtoi(min));
    const int type = m_pElement->m_type;
    AcDbObjectId id = space->getDataAt(index - 1, AcDbObjectId::kNull);
    if (id.isNull()) {
        // A length needs an attached object and stays empty without one; the coordinate codes fall
        // back to the polyline that ZubFmOutlinePolyline returns for the space.
        if (type == 208) return CString();
        id = ZubFmOutlinePolyline(space);
        if (id.isNull()) return CString();
    }
    if (!id.isValid()) return CString();
    return finalize(ZubFmLf(measure(id, type)), mode);
}
