/*
 * Prepares entities for the drawing and hands them over to it. Layer, colour and line type are set
 * on an entity that its creator still owns, and incoming points are turned into host points,
 * passing through acedTrans when they are not already in the wanted coordinate system.
 * appendToModelSpace comes last, because on success it closes the entity and the caller must then
 * give up its pointer without deleting it. Failures come back as return values; nothing is
 * reported here.
 */
#include "ZubEntityWrite.h"

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include <new>

#include "AcDbEntity.h"
#include "AcDbFace.h"
#include "ArchLayerConfig.h"
#include "ZUB_CPoint3D.h"
#include "ZUB_CPoly2D.h"
#include "ZUB_CPoly3D.h"
#include "ZubLayer.h"
#include "ZubEditionFlags.h"
#include "ZubTestLayer.h"
#include "acedtrans.h"
#include "adscodes.h"
#include "detail/ZubScopedObject.h"

namespace zub::detail {

using zub::detail::ScopedObject;

namespace {

constexpr const ACHAR* kModelSpace = L"*Model_Space";

}  // namespace

int setEntityLayer(AcDbEntity* entity, const ACHAR* layer) {
    if (entity == nullptr || layer == nullptr || *layer == 0) return 0;
    // The tool-set edition places entities through its layer configuration first, the layer name
    // taken as a key; the plain layer rule applies where that does not succeed.
    if (GetIsBDPinDBX() != 0 && ArchLayerConfig().SetLayerToEntityFromKey(layer, entity) != 0) return 1;
    // The name must exist in the layer table before setLayer can find it, so test_layer runs
    // first.
    if (test_layer(layer, 0) != RTNORM) return 0;
    return entity->setLayer(layer) == Acad::eOk ? 1 : 0;
}

int placeEntity(AcDbEntity* entity, const ACHAR* layer, int color) {
    const int placed = setEntityLayer(entity, layer);
    // The colour is set even when the layer could not be, so a result of 0 does not mean an
    // untouched entity.
    if (entity != nullptr) entity->setColorIndex(static_cast<Adesk::UInt16>(entityColor(color)));
    return placed;
}

int setLinetypeById(AcDbEntity* entity, const ACHAR* linetype) {
    // An empty name asks for no change and counts as success; the entity is not touched.
    if (linetype == nullptr || *linetype == 0) return 1;
    const AcDbObjectId id = ZUB_GetLinetypeId(linetype);
    if (id.isNull()) return 0;
    entity->setLinetype(id);
    return 1;
}

int findBlock(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& id) {
    AcDbBlockTable* raw = nullptr;
    if (db == nullptr || db->getBlockTable(raw, AcDb::kForRead) != Acad::eOk || raw == nullptr) return -1;
    const ScopedObject<AcDbBlockTable> table(raw);
    // A missing block leaves id as the caller passed it, so id is meaningful only after a result
    // of 1.
    if (!table->has(name)) return 0;
    return table->getAt(name, id) == Acad::eOk ? 1 : -1;
}

int linePoints(const ads_point start, const ads_point end, const ACHAR* layer, int ucsFlag, AcGePoint3d& from,
               AcGePoint3d& to) {
    if (layer == nullptr || *layer == 0) return 0;
    // Local copies allow the transform to work in place while the caller's points stay unchanged.
    // Any ucsFlag other than 1 takes them as world points.
    ads_point a = {start[0], start[1], start[2]}, b = {end[0], end[1], end[2]};
    if (ucsFlag == 1 && !(transUcsToWcs(a, a) && transUcsToWcs(b, b))) return 0;
    from = hostPoint(a);
    to = hostPoint(b);
    // Equality is tested after the conversion. from and to are already written even when the
    // result is 0.
    return from != to ? 1 : 0;
}

int faceCornersDistinct(const AcGePoint3d* c, int triangle) {
    if (c[0] == c[1] || c[0] == c[2] || c[1] == c[2]) return 0;
    // With triangle set the fourth corner is not read, so an array of three corners is enough.
    return triangle || (c[3] != c[0] && c[3] != c[1] && c[3] != c[2]) ? 1 : 0;
}

int addPolyVertex(ZUB_CPoly2D& poly, const ads_point point, double bulge) {
    auto* vertex = new (std::nothrow) ZUB_CPoly2dVertex;
    if (vertex == nullptr) return 0;
    vertex->SetPoint(hostPoint(point));
    vertex->SetBulge(bulge);
    if (poly.AddVertex(*vertex)) return 1;
    // A refused vertex is still owned here and must be deleted; after a successful AddVertex it
    // must not be.
    delete vertex;
    return 0;
}

AcDbFace* newFace(const AcGePoint3d* corners, const int* visible, int triangle) {
    auto vis = [&](int i) { return visible[i] ? Adesk::kTrue : Adesk::kFalse; };
    if (triangle) return new AcDbFace(corners[0], corners[1], corners[2], vis(0), vis(1), vis(2), Adesk::kTrue);
    return new AcDbFace(corners[0], corners[1], corners[2], corners[3], vis(0), vis(1), vis(2), vis(3));
}

int poly3dPoints(ZUB_CPoly3D& poly, AcGePoint3dArray& points) {
    const int count = poly.GetCount();
    for (int i = 0; i < count; ++i) {
        ZUB_CPoint3D point;
        if (!poly.ReadPoint(point, static_cast<unsigned>(i))) return 0;
        ads_point p;
        point.GetAdsPoint(p);
        // Points are added behind whatever the array already holds, and those read before a
        // failure stay in it.
        points.append(hostPoint(p));
    }
    return 1;
}

// The cast keeps the low 16 bits: 7 stays 7, while 65537 becomes 1.
int entityColor(int color) { return color == -1 ? 256 : static_cast<int>(static_cast<Adesk::UInt16>(color)); }

int appendToModelSpace(AcDbDatabase* db, AcDbEntity* entity) {
    if (db == nullptr || entity == nullptr) return 0;
    // Declared outside the block so that model space stays open while the block table is closed
    // before the append.
    AcDbBlockTableRecord* rawSpace = nullptr;
    {
        AcDbBlockTable* rawTable = nullptr;
        if (db->getBlockTable(rawTable, AcDb::kForRead) != Acad::eOk || rawTable == nullptr) return 0;
        const ScopedObject<AcDbBlockTable> table(rawTable);
        if (table->getAt(kModelSpace, rawSpace, AcDb::kForWrite) != Acad::eOk || rawSpace == nullptr) return 0;
    }
    {
        const ScopedObject<AcDbBlockTableRecord> space(rawSpace);
        if (space->appendAcDbEntity(entity) != Acad::eOk) return 0;
    }
    // The entity now belongs to the drawing: the caller's open new entity is closed here, after
    // model space.
    entity->close();
    return 1;
}

namespace {

resbuf systemCode(short code) {
    resbuf rb{};
    // The value-initialised buffer has a null rbnext, so acedTrans sees a single item.
    rb.restype = RTSHORT;
    rb.resval.rint = code;
    return rb;
}

}  // namespace

int transUcsToWcs(const ads_point in, ads_point out) {
    // For acedTrans code 0 is the world and code 1 the current user coordinate system.
    const resbuf from = systemCode(1), to = systemCode(0);
    return acedTrans(in, &from, &to, 0, out) == RTNORM ? 1 : 0;
}

int transWcsToOcs(const ads_point in, const ads_real* direction, ads_point out) {
    if (direction == nullptr) return 0;
    const resbuf from = systemCode(0);
    resbuf to{};
    // A 3D point in place of a code makes acedTrans take it as an extrusion direction. The 0
    // passed below marks the input as a point, not a displacement.
    to.restype = RT3DPOINT;
    for (int k = 0; k < 3; ++k) to.resval.rpoint[k] = direction[k];
    return acedTrans(in, &from, &to, 0, out) == RTNORM ? 1 : 0;
}

int solidCorners(const ads_point p1, const ads_point p2, const ads_point p3, const ads_point p4,
                 const ads_real* extrusion, AcGePoint3d* corners) {
    const ads_real* given[4] = {p1, p2, p3, p4};
    for (int i = 0; i < 4; ++i) {
        ads_point p = {given[i][0], given[i][1], given[i][2]};
        // A refused conversion stops here with the earlier corners already written, so the array
        // is usable only after a result of 1.
        if (extrusion != nullptr && !transWcsToOcs(p, extrusion, p)) return 0;
        corners[i] = hostPoint(p);
    }
    return 1;
}

SolidAdsPoints::SolidAdsPoints(const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2, const ZUB_CPoint3D& p3,
                               const ZUB_CPoint3D& p4, const ZUB_CPoint3D& normalPoint) {
    p1.GetAdsPoint(corner[0]);
    p2.GetAdsPoint(corner[1]);
    p3.GetAdsPoint(corner[2]);
    p4.GetAdsPoint(corner[3]);
    // The normal's coordinates are taken over as a direction, without being scaled to unit length.
    normalPoint.GetAdsPoint(normal);
}

}  // namespace zub::detail
