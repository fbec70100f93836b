// What the library's entity creators and the block writer share: the layer and colour rule, the
// append to model space, and the conversions of the points they are given.
#pragma once

#include "AcGePoint3d.h"
#include "adsdef.h"

#include "AcDbObjectId.h"
#include "AcGeArrays.h"

class AcDbDatabase;
class AcDbEntity;
class AcDbFace;

class ZUB_CPoint3D;
class ZUB_CPoly2D;
class ZUB_CPoly3D;

namespace zub::detail {

// Puts the entity on the layer: test_layer makes sure it exists (not made current, with the
// colour and line type of the layer-definition file when it is new) and the layer is set by
// name. 1 when the layer was set.
[[nodiscard]] int setEntityLayer(AcDbEntity* entity, const ACHAR* layer);

// setEntityLayer, and the colour index by entityColor; the result of setEntityLayer.
[[nodiscard]] int placeEntity(AcDbEntity* entity, const ACHAR* layer, int color);

// Sets the line type by its id (ZUB_GetLinetypeId, with its fall-backs) when the name is not
// empty: 1; 0 when no id could be found (the entity keeps its line type).
[[nodiscard]] int setLinetypeById(AcDbEntity* entity, const ACHAR* linetype);

// The id of the block `name` in the database's block table: 1 found, 0 the table lacks it, -1
// the table cannot be read or the id fetched (nothing reported).
[[nodiscard]] int findBlock(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& id);

// The end points of a line as its creators take them: a layer is required, ucsFlag exactly 1
// makes both user coordinates (converted to the world), and the two must differ (the host's
// point equality). 1, or 0 when any of these fails.
[[nodiscard]] int linePoints(const ads_point start, const ads_point end, const ACHAR* layer, int ucsFlag,
                             AcGePoint3d& from, AcGePoint3d& to);

// Whether the corners of a face differ pairwise (the host's point equality): corners 1 to 3,
// and for a face of four corners also corner 4 against the first three.
[[nodiscard]] int faceCornersDistinct(const AcGePoint3d* corners, int triangle);

// Appends a vertex at the point with the bulge to the polyline: 1, or 0 when it cannot be made.
[[nodiscard]] int addPolyVertex(ZUB_CPoly2D& poly, const ads_point point, double bulge);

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

// A new 3D face (not in a database): with `triangle` set from corners 1 to 3 with the
// visibilities 1 to 3 and the fourth edge visible, else from corners 1 to 4 with visibilities 1
// to 4 (non-zero: visible). The caller owns it.
[[nodiscard]] AcDbFace* newFace(const AcGePoint3d* corners, const int* visible, int triangle);

// The vertices of the 3D polyline in order (ReadPoint); 0 when one cannot be read.
[[nodiscard]] int poly3dPoints(ZUB_CPoly3D& poly, AcGePoint3dArray& points);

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
