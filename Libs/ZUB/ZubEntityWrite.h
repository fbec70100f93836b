// What the library's entity creators and the block writer share: the layer and colour rule, the
// append to model space, and the conversions of the points they are given.
#pragma once

#include "AcGePoint3d.h"
#include "adsdef.h"

class AcDbDatabase;
class AcDbEntity;
class ZUB_CPoint3D;

namespace zub::detail {

// Puts the entity on the layer: test_layer makes sure it exists (not made current, with the
// colour and line type of the layer-definition file when it is new) and the layer is set by
// name. 1 when the layer was set.
[[nodiscard]] int setEntityLayer(AcDbEntity* entity, const ACHAR* layer);

// The colour index an entity receives: -1 becomes 256 (by layer); other values are taken as
// 16-bit colour indices.
[[nodiscard]] int entityColor(int color);

// Appends the entity (not yet in a database) to model space ("*Model_Space", opened for write
// through the block table) of the database and closes it: 1. 0 when the block table or model
// space cannot be opened or the append is refused; the entity is then still the caller's.
[[nodiscard]] int appendToModelSpace(AcDbDatabase* db, AcDbEntity* entity);

// The host's point transforms (acedTrans): user coordinates to the world, and the world to the
// object coordinate system of an extrusion direction. 1 done; 0 when the host refuses (a zero
// direction, for instance). `out` may be `in`.
[[nodiscard]] int transUcsToWcs(const ads_point in, ads_point out);
[[nodiscard]] int transWcsToOcs(const ads_point in, const ads_real* direction, ads_point out);

// An ADS point as a host point.
inline AcGePoint3d hostPoint(const ads_point p) { return AcGePoint3d(p[0], p[1], p[2]); }

// The four corners of a 2D solid, given as world points, as host points in the object coordinate
// system of the extrusion direction; without a direction (null) they stay world points.
// `corners` receives four points. 1 done; 0 when the host refuses a conversion (the caller
// reports).
[[nodiscard]] int solidCorners(const ads_point p1, const ads_point p2, const ads_point p3, const ads_point p4,
                               const ads_real* extrusion, AcGePoint3d* corners);

// The corners and the normal of a 2D solid given as geometry-library points, as the ADS points the
// solid creators on ADS points take.
struct SolidAdsPoints {
    SolidAdsPoints(const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2, const ZUB_CPoint3D& p3, const ZUB_CPoint3D& p4,
                   const ZUB_CPoint3D& normalPoint);

    ads_point corner[4];
    ads_point normal;
};

}  // namespace zub::detail
