// Grip editing of the room tree. A node offers, after the base's grips, the four quadrants of
// its stamp circle, the end of each connection and each external child's symbol. With an
// external parent the base has two grips (b = 1), else one (b = 0); with n connection ends the
// indices are:
//
//   0 .. b                 the base's grips
//   b + 1 .. b + 4         the quadrants: left, right, bottom, top of the stamp circle
//   b + 5 .. b + 4 + n     the connection ends, in children order
//   b + 5 + n ..           the external children, in list order
//
// Moving a connection end or a quadrant only records the wish (the child to remove, the object
// to append) in the class-wide values and the node as the run-time object's base object; the
// editor reactor applies it when the grip command ends. The external symbols move at once.
#include "QuorvelSpaceGroup.h"

#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "QuorvelSpacePrefs.h"
#include "ZubDocGuards.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "ZubUpdateReasons.h"
#include "detail/ZubCheck.h"

namespace {

constexpr int kQuadrants = 4;

// The quadrant k (0 left, 1 right, 2 bottom, 3 top) of the circle, relative to its centre.
AcGeVector3d quadrant(int k, double radius) {
    switch (k) {
        case 0: return {-radius, 0.0, 0.0};
        case 1: return {radius, 0.0, 0.0};
        case 2: return {0.0, -radius, 0.0};
        default: return {0.0, radius, 0.0};
    }
}

// Switches the editor reactor's notification off for as long as it lives.
class EditorNotificationOff {
public:
    explicit EditorNotificationOff(const AcDbObjectId& node) {
        GetAppFromDbx().setbDoEditorReactorNotification(0);
        GetAppFromDbx().setIdBasisObjekt(node);
    }
    ~EditorNotificationOff() { GetAppFromDbx().setbDoEditorReactorNotification(1); }
    EditorNotificationOff(const EditorNotificationOff&) = delete;
    EditorNotificationOff& operator=(const EditorNotificationOff&) = delete;
};

}  // namespace

Acad::ErrorStatus QuorvelSpaceGroup::subGetGripPoints(AcGePoint3dArray& gripPoints, AcDbIntArray& osnapModes,
                                                      AcDbIntArray& geomIds) const {
    AcDbHostApplicationServices* services = acdbHostApplicationServices();
    if (services == nullptr || services->workingDatabase() == nullptr) return Acad::eOk;
    const Acad::ErrorStatus es = QuorvelSpaceBase::subGetGripPoints(gripPoints, osnapModes, geomIds);
    if (es != Acad::eOk) return es;
    if (GetAppFromDbx().bKavraxAttached == 0) return Acad::eOk;
    AcGePoint3d c;
    double r = 0.0;
    // The centre and radius as the drawing takes them (the centroid and 0 without a stamp).
    const_cast<QuorvelSpaceGroup*>(this)->getCenterAndRadius(c, r);
    for (int k = 0; k < kQuadrants; ++k) gripPoints.append(c + quadrant(k, r));
    gripPoints.append(m_endPoints);
    gripPoints.append(getPtArrayChildOfDB());
    return Acad::eOk;
}

Acad::ErrorStatus QuorvelSpaceGroup::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    ZubNoSwitchingDocs noSwitching;
    const Acad::ErrorStatus es = QuorvelSpaceBase::subMoveGripPointsAt(indices, offset);
    if (es != Acad::eOk) return es;
    QuorvelSpacePrefs::appendIdRoomToUpdate(objectId(), zubreason::kGraphics, drawing());
    if (indices.length() == 1 && indices[0] == 0)
        setPoint3dMember(kPtPosition, m_group.getPoint3dMember(kPtPosition) + offset);
    const int b = getbHasParentInDB() != 0 ? 1 : 0;
    const int n = m_endPoints.length();
    const int i = indices[0];
    if (i <= b) return Acad::eOk;

    setiIndexToRemove(-1);
    setIdToAppend(AcDbObjectId::kNull);
    EditorNotificationOff off(objectId());
    AcDbObjectId found;
    AcGePoint3d position;
    double radius = 0.0;
    if (i >= b + 5 + n) {
        const int k = i - (b + 5 + n);
        AcGePoint3dArray positions = getPtArrayChildOfDB();
        if (k < positions.length()) {
            positions[k] += offset;
            setPtArrayChildOfDB(positions);
        }
    } else if (i >= b + 5) {
        const int c = i - (b + 5);
        AcGePoint3d drop = m_endPoints[c] + offset;
        if (findObjectWithoutParent(found, drop, position, radius) == 0) return Acad::eOk;
        append(found, position, radius);
        setiIndexToRemove(c);
    } else {
        AcGePoint3d centre;
        double own = 0.0;
        getCenterAndRadius(centre, own);
        AcGePoint3d drop = centre + quadrant(i - (b + 1), own) + offset;
        if (findObjectWithoutParent(found, drop, position, radius) != 0 && !found.isNull())
            append(found, position, radius);
    }
    return Acad::eOk;
}

int QuorvelSpaceGroup::findObjectWithoutParent(AcDbObjectId& id, AcGePoint3d& point, AcGePoint3d& position,
                                              double& radius) const {
    if (CZubAecSpacesApp::getObjectAtPoint(id, point, position, radius, nullptr) == 0) return 0;
    if (id.isNull()) return 1;
    int ancestor = 0;
    checkRecursiveHierarchie(id, ancestor);
    if (id == objectId() || id == m_transientOwnId || ancestor != 0) {
        id = AcDbObjectId::kNull;
        return 1;
    }
    AcDbObjectPointer<AcDbObject> object(id, AcDb::kForRead);
    if (!ZUB_CHECK(object.openStatus() == Acad::eOk)) {
        id = AcDbObjectId::kNull;
        return 1;
    }
    int inModelSpace = 0;
    const auto* found = QuorvelSpaceBase::cast(object.object());
    if (ZUB_IsInModelSpace(object.object(), inModelSpace) == 0 || inModelSpace == 0) id = AcDbObjectId::kNull;
    else if (!ZUB_CHECK(found != nullptr) || found->getbHasParent() != 0) id = AcDbObjectId::kNull;
    return 1;
}

Acad::ErrorStatus QuorvelSpaceGroup::subGetOsnapPoints(AcDb::OsnapMode osnapMode, Adesk::IntPtr gsSelectionMark,
                                                       const AcGePoint3d& pickPoint, const AcGePoint3d& lastPoint,
                                                       const AcGeMatrix3d& viewXform, AcGePoint3dArray& snapPoints,
                                                       AcDbIntArray& geomIds) const {
    const Acad::ErrorStatus es = QuorvelSpaceBase::subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                                                    viewXform, snapPoints, geomIds);
    if (es != Acad::eOk) return es;
    if (osnapMode == AcDb::kOsModeEnd) snapPoints.append(getPtArrayChildOfDB());
    return Acad::eOk;
}
