// Grip edits (aced/grips.h) and the host command GRIPEDIT that runs them from the script.
#include "aced/grips.h"

#include "AcDbEntity.h"
#include "accmd.h"
#include "aced/picks.h"
#include "acedads.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedprint.h"
#include "acedtrans.h"
#include "acedsysvar.h"
#include "ads_detail.h"
#include "ss_detail.h"

namespace aced::grips {

AcGePoint3dArray gripPoints(AcDbObjectId entity) {
    AcGePoint3dArray points;
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, entity, AcDb::kForRead) != Acad::eOk) return points;
    AcDbIntArray modes, ids;
    if (ent->getGripPoints(points, modes, ids) != Acad::eOk) points.setLogicalLength(0);
    ent->close();
    return points;
}

std::optional<int> gripNear(AcDbObjectId entity, const AcGePoint3d& worldPoint, double maxDistance) {
    const AcGePoint3dArray points = gripPoints(entity);
    std::optional<int> best;
    double bestDistance = maxDistance;
    for (int i = 0; i < points.length(); ++i) {
        const double d = points[i].distanceTo(worldPoint);
        if (d <= bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

Acad::ErrorStatus moveGrip(AcDbObjectId entity, int index, const AcGeVector3d& offset) {
    AcDbEntity* ent = nullptr;
    if (Acad::ErrorStatus es = acdbOpenAcDbEntity(ent, entity, AcDb::kForWrite); es != Acad::eOk) return es;
    AcDbIntArray indices;
    indices.append(index);
    const Acad::ErrorStatus es = ent->moveGripPointsAt(indices, offset);
    ent->close();
    return es;
}

AcGePoint3dArray snapPoints(AcDbObjectId entity, AcDb::OsnapMode mode, const AcGePoint3d& pickPoint,
                            const AcGePoint3d& lastPoint) {
    AcGePoint3dArray points;
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, entity, AcDb::kForRead) != Acad::eOk) return points;
    AcDbIntArray ids;
    if (ent->getOsnapPoints(mode, 0, pickPoint, lastPoint, AcGeMatrix3d::kIdentity, points, ids) != Acad::eOk)
        points.setLogicalLength(0);
    ent->close();
    return points;
}

}  // namespace aced::grips

namespace {

// A grip must be typed within this many pick boxes of its place.
constexpr double kGripBoxes = 3.0;

AcGePoint3d toWorld(const ads_point p) { return aced::currentUcs() * AcGePoint3d(p[0], p[1], p[2]); }

// GRIPEDIT: pick an entity, one of its grips and the grip's new place. The gripped entity is the
// previous selection afterwards, as the host's grips leave it (the command's end may ask for it
// with "P").
void gripEdit() {
    ads_name picked;
    ads_point at;
    AcDbObjectId entity;
    for (;;) {
        const int rc = acedEntSel(L"\nSelect object to grip: ", picked, at);
        if (rc == RTCAN) return;
        if (rc == RTNORM) {
            if (auto id = aced::ads::idOf(picked)) {
                entity = *id;
                break;
            }
        }
        // Enter ends the command; a pick that found nothing asks again.
        resbuf value{};
        if (rc == RTERROR && acedGetVar(L"ERRNO", &value) == RTNORM && value.resval.rint == AdsErrno::kNullResponse)
            return;
    }
    if (aced::grips::gripPoints(entity).length() == 0) {
        acutPrintf(L"\nThe object has no grips.");
        return;
    }
    aced::ss::previous() = {aced::ss::memberOf(entity)};
    int index = -1;
    AcGePoint3d grip;
    for (;;) {
        ads_point p;
        const int rc = acedGetPoint(nullptr, L"\nSpecify grip point: ", p);
        if (rc == RTCAN || rc == RTNONE) return;
        if (rc != RTNORM) continue;
        grip = toWorld(p);
        if (auto near = aced::grips::gripNear(entity, grip, kGripBoxes * aced::picks::pickTolerance())) {
            index = *near;
            grip = aced::grips::gripPoints(entity)[index];
            break;
        }
        acutPrintf(L"\nNo grip at that point.");
    }
    const AcGePoint3d gripUcs = aced::currentUcs().inverse() * grip;
    const ads_point base = {gripUcs.x, gripUcs.y, gripUcs.z};
    ads_point target;
    if (acedGetPoint(base, L"\nSpecify stretch point: ", target) != RTNORM) return;
    if (aced::grips::moveGrip(entity, index, toWorld(target) - grip) != Acad::eOk)
        acutPrintf(L"\nThe grip cannot be moved.");
}

// Registers the host's grip command when the library loads.
struct GripCommands {
    GripCommands() {
        aced::ads::commandStack()->addCommand(L"ACAD_GRIPS", L"GRIP_STRETCH", L"GRIPEDIT", ACRX_CMD_MODAL, &gripEdit);
    }
};

const GripCommands gripCommands;

}  // namespace
