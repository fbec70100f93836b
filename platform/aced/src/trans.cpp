/*
 * Converts points and displacements between coordinate systems, and reads and sets the UCS of the
 * working database. acedTrans has systemToWorld turn each resbuf into a matrix to world
 * coordinates and joins the two through the world system. The UCS is rebuilt from the database on
 * every request, so a change made by acedSetCurrentUCS counts from the next call.
 */
#include "acedtrans.h"

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectId.h"

namespace {

enum CoordinateSystemCode : int { kWcs = 0, kUcs = 1, kDcs = 2, kPaperDcs = 3 };

// The matrix that takes coordinates of the system `cs` to world coordinates; false when the
// resbuf names no system.
bool systemToWorld(const resbuf* cs, AcGeMatrix3d& toWorld) {
    if (cs == nullptr) return false;
    switch (cs->restype) {
    case RTSHORT:
    case RTLONG: {
        // restype tells which member of the union is filled, so the code must be read from that
        // one.
        const int code = cs->restype == RTSHORT ? cs->resval.rint : cs->resval.rlong;
        if (code == kWcs) {
            toWorld = AcGeMatrix3d::kIdentity;
            return true;
        }
        if (code == kUcs || code == kDcs || code == kPaperDcs) {
            toWorld = aced::currentUcs();
            return true;
        }
        return false;
    }
    case RT3DPOINT: {
        const AcGeVector3d normal(cs->resval.rpoint[0], cs->resval.rpoint[1], cs->resval.rpoint[2]);
        // A zero vector defines no plane, so it is refused.
        if (normal.isZeroLength()) return false;
        toWorld = AcGeMatrix3d::planeToWorld(normal);
        return true;
    }
    case RTENAME: {
        AcDbObjectId id;
        if (acdbGetObjectId(id, cs->resval.rlname) != Acad::eOk || id.isNull()) return false;
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return false;
        AcGeMatrix3d ecs;
        entity->getEcs(ecs);
        entity->close();
        // The entity's OCS is that of its extrusion direction: the z axis of its ECS.
        const AcGeVector3d normal = ecs.getCsZAxis();
        toWorld = normal.isZeroLength() ? AcGeMatrix3d::kIdentity : AcGeMatrix3d::planeToWorld(normal);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace

namespace aced {

AcGeMatrix3d currentUcs() {
    AcGeMatrix3d ucs;
    const AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    // Without a drawing the result is the identity, so the UCS then equals the world system.
    if (db == nullptr) return ucs;
    const AcGeVector3d xAxis = db->ucsxdir();
    const AcGeVector3d yAxis = db->ucsydir();
    ucs.setCoordSystem(db->ucsorg(), xAxis, yAxis, xAxis.crossProduct(yAxis));
    return ucs;
}

}  // namespace aced

Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& mat) {
    mat = aced::currentUcs();
    return Acad::eOk;
}

Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& mat) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Acad::eNoDatabase;
    AcGePoint3d origin;
    AcGeVector3d xAxis, yAxis, zAxis;
    mat.getCoordSystem(origin, xAxis, yAxis, zAxis);
    // Checked before normal(), since a zero axis has no direction. Lengths are dropped: an x axis
    // of (2,0,0) is stored as (1,0,0).
    if (xAxis.isZeroLength() || yAxis.isZeroLength()) return Acad::eInvalidInput;
    return db->setUcs(origin, xAxis.normal(), yAxis.normal());
}

int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp,
              ads_point result) {
    if (pt == nullptr || result == nullptr) return RTERROR;
    AcGeMatrix3d fromWorld, toWorld;
    if (!systemToWorld(from, fromWorld) || !systemToWorld(to, toWorld)) return RTERROR;
    // Read from right to left: source to world, then world to target. From a UCS at (10,0,0) to
    // world, the point (1,2,0) becomes (11,2,0).
    const AcGeMatrix3d xform = toWorld.inverse() * fromWorld;
    AcGePoint3d p(pt[0], pt[1], pt[2]);
    if (disp != 0) {
        // A vector ignores the translation, so the displacement (1,2,0) stays (1,2,0) in that
        // example.
        AcGeVector3d v(pt[0], pt[1], pt[2]);
        v.transformBy(xform);
        p.set(v.x, v.y, v.z);
    } else {
        p.transformBy(xform);
    }
    result[0] = p.x;
    result[1] = p.y;
    result[2] = p.z;
    return RTNORM;
}
