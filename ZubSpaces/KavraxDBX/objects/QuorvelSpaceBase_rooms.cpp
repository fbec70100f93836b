// What the base answers for rooms only: the room of the drawing under a point, and the smallest
// rectangle around a room's spaces.
#include "QuorvelSpaceBase.h"

#include <algorithm>
#include <cmath>

#include "AcDbExtents.h"
#include "AcDbObjectPointer.h"
#include "PDB_Error.h"
#include "QuorvelSpace.h"
#include "ZUB_CAecGeometry.h"
#include "ZubLayerRecords.h"
#include "ZubSpacesApp.h"
#include "detail/ZubCheck.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// Answers 1 both when no room was listed and after a search, so the return value does not tell a
// hit from a miss. `room` is written only on a hit; a caller has to clear it beforehand and look
// at it afterwards.
int QuorvelSpaceBase::FindRoomByPoint(const AcGePoint2d& point, AcDbObjectId& room, AcDbDatabase* pDb) {
    AcDbObjectIdArray rooms;
    if (GetAppFromDbx().getArrayOfAllObjects(L"ZUB_RAUM", rooms, pDb) == 0) return 1;
    return FindRoomByPoint(point, room, rooms);
}

// The first room in array order with a space containing the point wins. Null ids, objects that do
// not open and objects that are no QuorvelSpace are passed over.
int QuorvelSpaceBase::FindRoomByPoint(const AcGePoint2d& point, AcDbObjectId& room, const AcDbObjectIdArray& rooms) {
    for (int i = 0; i < rooms.length(); ++i) {
        AcDbObjectPointer<AcDbObject> obj;
        if (rooms[i].isNull() || obj.open(rooms[i], AcDb::kForRead) != Acad::eOk) continue;
        auto* candidate = QuorvelSpace::cast(obj);
        AcDb::Visibility visibility = AcDb::kVisible;
        bool hit = false;
        // The layer is asked before the spaces, so a room on a layer that is not visible is never
        // hit.
        if (candidate != nullptr && getlayerVisibility(candidate->layerId(), visibility) != 0 &&
            visibility == AcDb::kVisible) {
            const AcDbObjectIdArray spaces = candidate->getObjectIdArrayMember(kIdsSpaces);
            for (int s = 0; s < spaces.length(); ++s)
                if (ZUB_CAecGeometry(spaces[s]).isPointInSpace(point) != 0) hit = true;
        }
        if (hit) {
            room = rooms[i];
            break;
        }
    }
    return 1;
}

// Searches the turning angle at which the box around all spaces has the least area, first in steps
// of 4.5° from 0° to 90°, then by halving the interval around the best step. Anything but a room,
// and a room with no measurable space, gets 0 for both sides.
void QuorvelSpaceBase::calcMinimumRectangle(double& shortSide, double& longSide) const {
    shortSide = 0.0;
    longSide = 0.0;
    if (QuorvelSpace::cast(this) == nullptr) return;
    const AcDbObjectIdArray spaces = getObjectIdArrayMember(kIdsSpaces);
    double width = 0.0, height = 0.0;
    bool any = false;
    const auto areaAt = [&](double angle) {
        AcDbExtents running;
        // Set afresh by each call, as are width and height: after the search they describe the
        // angle measured last, and the results are taken from there.
        any = false;
        const AcGeMatrix3d turn = AcGeMatrix3d::rotation(angle, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin);
        for (int i = 0; i < spaces.length(); ++i) {
            AcDbObjectPointer<AcDbEntity> space(spaces[i], AcDb::kForRead);
            if (space.openStatus() != Acad::eOk) continue;
            AcDbEntity* copy = nullptr;
            if (space->getTransformedCopy(turn, copy) == Acad::eOk && copy != nullptr) {
                AcDbExtents extents;
                if (copy->getGeomExtents(extents) == Acad::eOk) {
                    running.addExt(extents);
                    any = true;
                }
                // The transformed copy is in no database and belongs to this loop, so it is
                // deleted whether or not its extents could be read.
                delete copy;
                continue;
            }
            // Closed before its outline opens it again.
            space.close();
            // A partial space makes no transformed copy: its outline (world coordinates) turns.
            ZUB_CAecGeometry geometry(spaces[i]);
            if (geometry.getbInitIsOk() == 0 || geometry.getpProfile() == nullptr || geometry.getpProfile()->isEmpty())
                continue;
            // The outline is copied so that turning it leaves the geometry's own profile as it
            // was.
            AecGeProfile outline = *geometry.getpProfile();
            outline.transformBy(AcGeMatrix2d::rotation(angle));
            AcGePoint2d a, b;
            outline.getExtents(a, b);
            running.addPoint(AcGePoint3d(a.x, b.y, 0.0));
            running.addPoint(AcGePoint3d(b.x, a.y, 0.0));
            any = true;
        }
        // No extents: no rectangle rather than the corner difference of empty extents.
        width = any ? running.maxPoint().x - running.minPoint().x : 0.0;
        height = any ? running.maxPoint().y - running.minPoint().y : 0.0;
        return width * height;
    };
    constexpr double kEpsilon = 1e-6;
    const double step = kPi / 40.0;
    double best = 1e18, bestAngle = 0.0;
    // The epsilon keeps the last step, 90°, in the loop despite rounding in the sum. At equal
    // areas the later angle is kept.
    for (double angle = 0.0; angle <= kPi / 2.0 + kEpsilon; angle += step) {
        const double a = areaAt(angle);
        if (a <= best) {
            best = a;
            bestAngle = angle;
        }
    }
    double hi = bestAngle + step, lo = bestAngle - step;
    double areaHi = areaAt(hi), areaLo = areaAt(lo), previous = 1e18;
    // The end with the larger area moves to the middle. A 4 by 3 rectangle lying at 30° fits best
    // when turned by 60°: the steps find 58.5°, the ends are 54° (14.60) and 63° (13.31), the
    // middle gives 12.65. The lower end moves to 58.5°, the next middle is 60.75°, and the
    // interval closes in on 60°.
    while (any) {
        const double mid = (hi + lo) / 2.0;
        const double a = areaAt(mid);
        if (std::fabs(a - previous) < kEpsilon) break;
        if (!ZUB_CHECK(!(a > areaHi && a > areaLo))) break;
        previous = a;
        if (areaHi - a > areaLo - a) {
            hi = mid;
            areaHi = a;
        } else {
            lo = mid;
            areaLo = a;
        }
    }
    if (!any) return;
    shortSide = std::min(width, height);
    longSide = std::max(width, height);
}
