/*
 * Supplies what the entity classes have in common: text copies, angle conversion, changes between
 * entity and world coordinates, and lookups for DXF groups and names. In the coordinate functions
 * a normal along positive z means both systems coincide, so values pass unchanged; other normals
 * go through unitNormal before a plane matrix is made. ecsDirection and ecsAngle build on these
 * conversions and are each other's inverse.
 */
#include "entities/detail/ent_util.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "core/Lookup.h"

namespace acdbents {

namespace {
constexpr double kDegPerRad = 180.0 / kPi;
}

// The copy comes from malloc, so it must be released with free; it is null when the allocation
// fails.
ACHAR* mallocCopy(const std::wstring& text) {
    auto* copy = static_cast<ACHAR*>(std::malloc((text.size() + 1) * sizeof(ACHAR)));
    if (copy != nullptr) std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

Acad::ErrorStatus beginWrite(AcDbObject* obj) {
    if (!obj->isWriteEnabled()) return Acad::eNotOpenForWrite;
    obj->assertWriteEnabled();
    return Acad::eOk;
}

std::wstring textOrEmpty(const ACHAR* text) { return text != nullptr ? std::wstring(text) : std::wstring(); }

// The result lies in [0, 2 pi), and infinite or NaN input gives 0. fmod keeps the sign, so -pi/2
// needs the added turn to become 3 pi/2.
double normalizeAngle(double angle) {
    if (!std::isfinite(angle)) return 0.0;
    double r = std::fmod(angle, kTwoPi);
    if (r < 0.0) r += kTwoPi;
    // Adding the turn to a tiny negative such as -1e-20 rounds to exactly 2 pi, which is outside
    // the range.
    if (r >= kTwoPi) r = 0.0;
    return r;
}

double degreesFromRadians(double rad) { return rad * kDegPerRad; }

// Looks for the radian value that degreesFromRadians turns back into exactly deg. When plain
// division misses, up to eight neighbouring doubles on each side are tried; if none fits, the
// quotient is kept.
double radiansFromDegrees(double deg) {
    const double guess = deg / kDegPerRad;
    if (!std::isfinite(guess) || guess * kDegPerRad == deg) return guess;
    double lo = guess, hi = guess;
    for (int i = 0; i < 8; ++i) {
        lo = std::nextafter(lo, -HUGE_VAL);
        hi = std::nextafter(hi, HUGE_VAL);
        if (lo * kDegPerRad == deg) return lo;
        if (hi * kDegPerRad == deg) return hi;
    }
    return guess;
}

AcGeVector3d unitNormal(const AcGeVector3d& normal) {
    const double len = normal.length();
    // The negated comparison also catches NaN.
    if (!(len > 1e-300) || !std::isfinite(len)) return AcGeVector3d::kZAxis;
    if (normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0) return AcGeVector3d::kZAxis;
    // Unit vectors stay as they are, so that normals survive filing bit for bit.
    if (std::abs(len - 1.0) <= 1e-14) return normal;
    return normal / len;
}

namespace {
// Exact in direction but not in length: (0, 0, 5) counts, (0, 0, -1) does not.
bool isZAxis(const AcGeVector3d& n) { return n.x == 0.0 && n.y == 0.0 && n.z > 0.0; }
}  // namespace

AcGeMatrix3d ecsMatrix(const AcGeVector3d& normal) {
    if (isZAxis(normal)) return AcGeMatrix3d();
    return AcGeMatrix3d::planeToWorld(unitNormal(normal));
}

AcGePoint3d ocsToWcs(const AcGePoint3d& p, const AcGeVector3d& normal) {
    if (isZAxis(normal)) return p;
    return AcGeMatrix3d::planeToWorld(unitNormal(normal)) * p;
}

AcGePoint3d wcsToOcs(const AcGePoint3d& p, const AcGeVector3d& normal) {
    if (isZAxis(normal)) return p;
    return AcGeMatrix3d::worldToPlane(unitNormal(normal)) * p;
}

AcGeVector3d ocsToWcs(const AcGeVector3d& v, const AcGeVector3d& normal) {
    if (isZAxis(normal)) return v;
    return AcGeMatrix3d::planeToWorld(unitNormal(normal)) * v;
}

AcGeVector3d wcsToOcs(const AcGeVector3d& v, const AcGeVector3d& normal) {
    if (isZAxis(normal)) return v;
    return AcGeMatrix3d::worldToPlane(unitNormal(normal)) * v;
}

AcGeVector3d ecsDirection(double angle, const AcGeVector3d& normal) {
    return ocsToWcs(AcGeVector3d(std::cos(angle), std::sin(angle), 0.0), normal);
}

// The part of worldDir along the normal is dropped; a direction parallel to the normal gives 0.
double ecsAngle(const AcGeVector3d& worldDir, const AcGeVector3d& normal) {
    const AcGeVector3d v = wcsToOcs(worldDir, normal);
    if (std::abs(v.x) < 1e-300 && std::abs(v.y) < 1e-300) return 0.0;
    return normalizeAngle(std::atan2(v.y, v.x));
}

// The columns are the images of the axes: they must be equally long and perpendicular within 1e-9
// relative, and the last row exactly 0 0 0 1. A diagonal of -2, 2, 2 gives scale 2 and mirrored;
// 1, 1, 2 is refused. The outputs are set only on true.
bool isSimilarity(const AcGeMatrix3d& m, double& scale, bool& mirrored) {
    AcGeVector3d x(m(0, 0), m(1, 0), m(2, 0)), y(m(0, 1), m(1, 1), m(2, 1)), z(m(0, 2), m(1, 2), m(2, 2));
    if (m(3, 0) != 0.0 || m(3, 1) != 0.0 || m(3, 2) != 0.0 || m(3, 3) != 1.0) return false;
    const double lx = x.length(), ly = y.length(), lz = z.length();
    if (!(lx > 1e-300)) return false;
    const double tol = 1e-9;
    if (std::abs(ly - lx) > tol * lx || std::abs(lz - lx) > tol * lx) return false;
    if (std::abs(x.dotProduct(y)) > tol * lx * lx || std::abs(y.dotProduct(z)) > tol * lx * lx ||
        std::abs(z.dotProduct(x)) > tol * lx * lx)
        return false;
    scale = lx;
    mirrored = x.crossProduct(y).dotProduct(z) < 0.0;
    return true;
}

std::wstring itemText(const resbuf& rb) { return textOrEmpty(rb.resval.rstring); }

AcDbObjectId itemId(const resbuf& rb) {
    AcDbObjectId id;
    if (acdbGetObjectId(id, rb.resval.rlname) != Acad::eOk) id.setNull();
    return id;
}

// True means that the group code was recognised, not that its value was accepted: the setters'
// statuses are dropped.
bool applyLateEntityGroup(AcDbEntity* ent, const resbuf& rb) {
    switch (rb.restype) {
    case AcDb::kDxfLayerName: {
        AcDbDatabase* db = ent->database() != nullptr ? ent->database() : acdbCurDwg();
        const AcDbObjectId id = acdbcore::ensureLayer(db, itemText(rb));
        if (!id.isNull()) ent->setLayer(id, false);
        return true;
    }
    case AcDb::kDxfLinetypeName:
        ent->setLinetype(rb.resval.rstring, false);
        return true;
    case AcDb::kDxfColor: {
        // The sign is dropped, so -7 sets color 7; an index above 256 is consumed without effect.
        const int index = std::abs(static_cast<int>(rb.resval.rint));
        if (index <= 256) ent->setColorIndex(static_cast<Adesk::UInt16>(index), false);
        return true;
    }
    case AcDb::kDxfLinetypeScale:
        ent->setLinetypeScale(rb.resval.rreal, false);
        return true;
    case AcDb::kDxfVisibility:
        ent->setVisibility(rb.resval.rint != 0 ? AcDb::kInvisible : AcDb::kVisible, false);
        return true;
    case AcDb::kDxfLineWeight:
        ent->setLineWeight(static_cast<AcDb::LineWeight>(rb.resval.rint), false);
        return true;
    default:
        return false;
    }
}

AcDbObjectId textStyleId(AcDbDatabase* db, const std::wstring& name) {
    if (db == nullptr || name.empty()) return {};
    return acdbcore::findRecordId(db->textStyleTableId(), name);
}

AcDbObjectId blockId(AcDbDatabase* db, const std::wstring& name) {
    if (db == nullptr || name.empty()) return {};
    return acdbcore::findRecordId(db->blockTableId(), name);
}

// The filer's database wins over the object's, and the current drawing is the last resort.
AcDbDatabase* databaseFor(AcDbDxfFiler* filer, const AcDbObject* obj) {
    if (filer != nullptr && filer->database() != nullptr) return filer->database();
    if (obj != nullptr && obj->database() != nullptr) return obj->database();
    return acdbCurDwg();
}

bool plausibleCount(Adesk::Int32 count) { return count >= 0 && count <= kMaxPlausibleCount; }

}  // namespace acdbents
