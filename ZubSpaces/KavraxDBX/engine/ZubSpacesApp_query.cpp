// Hatching by data and the legend of a graphical query. Every entity made here is appended to
// model space on the current layer in the current colour and marked as a query result (the
// application "KAV_RIN" with the single string "Query"), so that the query's delete finds it.
//
// The legend unit u is five millimetres on paper at the drawing scale (5 / 1000 x the scale
// factor). A legend line at the legend point P, along the axes x and y of the current UCS:
//
//   sample box   P, P + 3u x, P + 3u x + u y, P + u y, hatched with the pattern, angle and scale
//   text         at P + 3.65u x, height 0.7u, turned by the angle of x, colour by layer
//   next point   P - 1.5u y
#include "ZubSpacesApp.h"

#include <cmath>
#include <memory>

#include "AcDbExtents.h"
#include "AcDbHatch.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AcDbText.h"
#include "AecDbSpace.h"
#include "QuorvelSpaceBase.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CScale.h"
#include "ZubDbHelpers.h"
#include "ZubSpacesUtil.h"
#include "acedads.h"
#include "archPartialSpace.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"ZubSpaces";
// Five millimetres on paper, in metres.
constexpr double kLegendUnit = 5.0 / 1000.0;
constexpr Adesk::UInt16 kByLayer = 256;

AcDbDatabase* orWorking(AcDbDatabase* pDb) {
    if (pDb != nullptr) return pDb;
    AcDbHostApplicationServices* services = acdbHostApplicationServices();
    return services != nullptr ? services->workingDatabase() : nullptr;
}

// Marks the new entity as a query result and appends it to the model space of `db`; a failed
// append is reported and the entity is gone then. Closed on success.
bool appendQueryResult(AcDbEntity* entity, AcDbDatabase* db) {
    acdbRegApp(L"KAV_RIN");
    addXdataForQuery(entity);
    AcDbObjectId id;
    if (InDenModelSpace(id, entity, db) == 0) return false;
    entity->close();
    return true;
}

// A closed lightweight polyline through the corners in the plane z = 0.
std::unique_ptr<AcDbPolyline> closedBox(const AcGePoint2dArray& corners, AcDbDatabase* db) {
    auto box = std::make_unique<AcDbPolyline>();
    box->setDatabaseDefaults(db);
    for (int i = 0; i < corners.length(); ++i) box->addVertexAt(static_cast<unsigned int>(i), corners[i]);
    box->setClosed(Adesk::kTrue);
    box->setNormal(AcGeVector3d::kZAxis);
    box->setElevation(0.0);
    return box;
}

// A new hatch of the predefined pattern in the plane z = 0, not associative, in the normal
// style, with the angle and the scale (0 keeps the pattern's own); null (reported) when the
// host does not know the pattern.
std::unique_ptr<AcDbHatch> newHatch(const CString& pattern, double scale, double angle, AcDbDatabase* db) {
    auto hatch = std::make_unique<AcDbHatch>();
    hatch->setDatabaseDefaults(db);
    hatch->setNormal(AcGeVector3d::kZAxis);
    hatch->setElevation(0.0);
    hatch->setAssociative(false);
    if (!ZUB_CHECK_AS(kSource, hatch->setPattern(AcDbHatch::kPreDefined, pattern.GetString()) == Acad::eOk))
        return nullptr;
    hatch->setHatchStyle(AcDbHatch::kNormal);
    hatch->setPatternAngle(angle);
    if (scale != 0.0) hatch->setPatternScale(scale);
    // Set once more, so that angle and scale take effect.
    hatch->setPattern(AcDbHatch::kPreDefined, pattern.GetString());
    return hatch;
}

AcGeDoubleArray noBulges(int count) {
    AcGeDoubleArray bulges;
    for (int i = 0; i < count; ++i) bulges.append(0.0);
    return bulges;
}

// The outline rings of an AEC space or partial space as loops, holes included; false when the
// outline cannot be read.
bool appendRings(AcDbHatch& hatch, const AcDbObjectId& id) {
    ZUB_CAecGeometry geometry(id);
    if (!geometry.getbInitIsOk()) return false;
    for (int r = 0; r < geometry.getRingCount(); ++r) {
        const ZUB_CAecRing* ring = geometry.getRingAt(r);
        AcGePoint2dArray points;
        if (ring != nullptr) ring->intoPointArray(points, 0.0);
        if (points.length() < 3) continue;
        hatch.appendLoop(ring->getbIsNegative() ? AcDbHatch::kDefault : AcDbHatch::kExternal, points,
                         noBulges(points.length()));
    }
    return hatch.numLoops() > 0;
}

}  // namespace

int CZubAecSpacesApp::hatchArray(const AcDbObjectIdArray& ids, const CString& pattern, double scale, double angle,
                                 AcDbDatabase* pDb) {
    int result = 1;
    for (int i = 0; i < ids.length(); ++i) {
        AcDbObjectPointer<AcDbObject> object;
        if (!ZUB_CHECK_AS(kSource, !ids[i].isNull() && object.open(ids[i], AcDb::kForRead, true) == Acad::eOk)) {
            result = 0;
            continue;
        }
        if (auto* base = QuorvelSpaceBase::cast(object)) result = base->hatchIt(pattern, scale, angle);
        else result = hatchDataObject(object, pattern, scale, angle, pDb);
    }
    return result;
}

int CZubAecSpacesApp::hatchDataObject(AcDbObject* object, const CString& pattern, double scale, double angle,
                                      AcDbDatabase* pDb) {
    auto* entity = AcDbEntity::cast(object);
    AcDbExtents extents;
    if (entity == nullptr || entity->getGeomExtents(extents) != Acad::eOk) return 0;
    AcDbDatabase* db = pDb != nullptr ? pDb : object->database() != nullptr ? object->database() : orWorking(nullptr);
    std::unique_ptr<AcDbHatch> hatch = newHatch(pattern, scale, angle, db);
    if (hatch == nullptr) return 0;
    if (AecDbSpace::cast(object) != nullptr || archPartialSpace::cast(object) != nullptr) {
        // By the outline: the extents box of a space that is no rectangle covers its neighbours.
        if (!ZUB_CHECK_AS(kSource, appendRings(*hatch, object->objectId()))) return 0;
    } else {
        const AcGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
        AcGePoint2dArray corners;
        corners.append(AcGePoint2d(lo.x, lo.y));
        corners.append(AcGePoint2d(hi.x, lo.y));
        corners.append(AcGePoint2d(hi.x, hi.y));
        corners.append(AcGePoint2d(lo.x, hi.y));
        // The box stays in the drawing as the hatch's boundary.
        if (!appendQueryResult(closedBox(corners, db).release(), db)) return 0;
        hatch->appendLoop(AcDbHatch::kExternal, corners, noBulges(corners.length()));
    }
    hatch->evaluateHatch();
    return appendQueryResult(hatch.release(), db) ? 1 : 0;
}

int CZubAecSpacesApp::drawLegend(const CString& pattern, double scale, double angle, const CString& text,
                                 AcDbDatabase* pDb) {
    AcDbDatabase* db = orWorking(pDb);
    if (!ZUB_CHECK_AS(kSource, db != nullptr)) return 0;
    const double u = kLegendUnit * ZUB_CScale::getScaleFactor();
    const AcGeVector3d x = db->ucsxdir(), y = db->ucsydir();
    const AcGeVector2d x2(x.x, x.y), y2(y.x, y.y);
    const double rotation = std::atan2(x.y, x.x);
    const AcGePoint3d p = QuorvelSpacePrefs::getPtLegende(db);
    const AcGePoint2d p2(p.x, p.y);

    AcGePoint2dArray corners;
    corners.append(p2);
    corners.append(p2 + 3.0 * u * x2);
    corners.append(p2 + 3.0 * u * x2 + u * y2);
    corners.append(p2 + u * y2);
    if (!appendQueryResult(closedBox(corners, db).release(), db)) return 0;

    std::unique_ptr<AcDbHatch> hatch = newHatch(pattern, scale, angle, db);
    if (hatch == nullptr) return 0;
    hatch->appendLoop(AcDbHatch::kExternal, corners, noBulges(corners.length()));
    hatch->evaluateHatch();
    if (!appendQueryResult(hatch.release(), db)) return 0;

    auto label = std::make_unique<AcDbText>(p + 3.65 * u * x, text.GetString());
    label->setDatabaseDefaults(db);
    label->setNormal(AcGeVector3d::kZAxis);
    label->setHeight(0.7 * u);
    label->setColorIndex(kByLayer);
    label->setRotation(rotation);
    if (!appendQueryResult(label.release(), db)) return 0;

    return QuorvelSpacePrefs::setPtLegende(p - 1.5 * u * y, db);
}
