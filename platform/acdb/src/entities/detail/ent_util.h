// Small helpers shared by the entity classes: group codes, texts, entity coordinate systems,
// angle conversions and the DXF group loop.
#pragma once

#include <string>
#include <utility>

#include "AcDbDxfFiler.h"
#include "AcDbEntity.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"
#include "AcGeVector3d.h"
#include "acadstrc.h"
#include "adsdef.h"

class AcDbDwgFiler;

namespace acdbents {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

constexpr AcDb::DxfCode dxf(int code) { return static_cast<AcDb::DxfCode>(code); }

// A malloc'ed copy (free or acutDelString), as the host's text getters hand out; null when out
// of memory.
ACHAR* mallocCopy(const std::wstring& text);
std::wstring textOrEmpty(const ACHAR* text);

// Write access for a setter: eNotOpenForWrite for an object of a database that is not open for
// write; otherwise the change is recorded (undo, modified) and eOk.
Acad::ErrorStatus beginWrite(AcDbObject* obj);

// The body of a plain setter: write access as beginWrite, then the field takes the value.
template <class Field, class Value>
Acad::ErrorStatus setField(AcDbObject* obj, Field& field, Value&& value) {
    if (Acad::ErrorStatus es = beginWrite(obj); es != Acad::eOk) return es;
    field = std::forward<Value>(value);
    return Acad::eOk;
}

// Angle in [0, 2pi); a value that rounds up to 2pi becomes 0.
double normalizeAngle(double angle);
// Degrees for DXF and back. radiansFromDegrees picks, among the doubles next to deg / (180/pi),
// one that degreesFromRadians takes back to deg exactly, so that angles survive DXF round trips
// bit for bit.
double degreesFromRadians(double rad);
double radiansFromDegrees(double deg);

// The unit normal, or the z axis for a zero vector.
AcGeVector3d unitNormal(const AcGeVector3d& normal);
// Entity coordinate system (arbitrary-axis rule) to world and back; identity (the point as it
// is, without rounding) for the z axis.
AcGePoint3d ocsToWcs(const AcGePoint3d& p, const AcGeVector3d& normal);
AcGePoint3d wcsToOcs(const AcGePoint3d& p, const AcGeVector3d& normal);
AcGeVector3d ocsToWcs(const AcGeVector3d& v, const AcGeVector3d& normal);
AcGeVector3d wcsToOcs(const AcGeVector3d& v, const AcGeVector3d& normal);
AcGeMatrix3d ecsMatrix(const AcGeVector3d& normal);
// The direction of angle a (radians) in the entity coordinate system, in world coordinates.
AcGeVector3d ecsDirection(double angle, const AcGeVector3d& normal);
// The angle of a world direction in the entity coordinate system.
double ecsAngle(const AcGeVector3d& worldDir, const AcGeVector3d& normal);

// Whether the matrix is a similarity (rotation, mirror, uniform scale, translation); scale is
// then its scale factor and mirrored tells a reflection.
bool isSimilarity(const AcGeMatrix3d& m, double& scale, bool& mirrored);

// The text of a text group and the id of an id group (null id for names of no object).
std::wstring itemText(const resbuf& rb);
AcDbObjectId itemId(const resbuf& rb);

// Applies an entity property group that turns up among a class's groups (old files and entity
// lists write colour, layer and line type anywhere): 8, 6, 62, 48, 60, 370. False for others.
bool applyLateEntityGroup(AcDbEntity* ent, const resbuf& rb);

// Reads the rest of an object's items. Each item goes to take(rb) first; an item it declines
// is tried as a late entity group, else skipped (unknown groups, subclass markers). Extended
// data (-3, 1001 and later) is left in the filer. eOk at the end of the items, else the
// filer's error.
template <class Take>
Acad::ErrorStatus readGroups(AcDbDxfFiler* filer, AcDbEntity* ent, Take&& take) {
    resbuf rb{};
    for (;;) {
        const Acad::ErrorStatus es = filer->readItem(&rb);
        if (es == Acad::eEndOfFile) return Acad::eOk;
        if (es != Acad::eOk) return es;
        if (rb.restype == AcDb::kDxfXDataStart || rb.restype >= AcDb::kDxfXdAsciiString) {
            filer->pushBackItem();
            return Acad::eOk;
        }
        if (take(rb)) continue;
        applyLateEntityGroup(ent, rb);
    }
}

// The id of the record named name in a table of db (null when missing); the text style and
// block lookups do not open anything (the tables may be open for write by the caller).
AcDbObjectId textStyleId(AcDbDatabase* db, const std::wstring& name);
AcDbObjectId blockId(AcDbDatabase* db, const std::wstring& name);
// The database a filer or an object belongs to, else the working database (may be null).
AcDbDatabase* databaseFor(AcDbDxfFiler* filer, const AcDbObject* obj);

// Whether a count read from DWG data can be right (not negative, not above
// kMaxPlausibleCount), so that a damaged stream is refused before anything is allocated.
inline constexpr Adesk::Int32 kMaxPlausibleCount = 50'000'000;
bool plausibleCount(Adesk::Int32 count);

}  // namespace acdbents
