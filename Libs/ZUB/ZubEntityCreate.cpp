#include "ZubEntityCreate.h"

#include <memory>

#include "AcDbPolyFaceMesh.h"
#include "AcDbSolid.h"
#include "PDB_Error.h"
#include "ZUB_CArray3D.h"
#include "ZUB_CPoint3D.h"
#include "ZUB_CPoly3D.h"
#include "ZubEntityWrite.h"
#include "adscodes.h"
#include "ZubDocGuards.h"
#include "detail/ZubCheck.h"

using zub::detail::appendToModelSpace;
using zub::detail::entityColor;
using zub::detail::hostPoint;
using zub::detail::setEntityLayer;

namespace {

constexpr const wchar_t* kSource = L"ZubEntityCreate";

// A 2D solid from three or four corners (given in the coordinate system of `normal`, or the
// world without one) on the layer with the colour, appended to model space: 1, or 0 after a
// report. The solid takes the normal, so its corners land at the world points they stand for.
int makeSolid(const AcGePoint3d* corners, int threeCorners, const ACHAR* layer, int color,
              const AcGeVector3d* normal) {
    AcDbDatabase* db = GetCurrentDataBase();
    if (!ZUB_CHECK_AS(kSource, db != nullptr)) return 0;
    auto solid = std::make_unique<AcDbSolid>();
    AcGeMatrix3d toWorld;  // identity: corners in the world
    if (normal != nullptr) {
        solid->setNormal(*normal);
        solid->getEcs(toWorld);
    }
    // A triangle repeats its third corner as the fourth.
    for (int i = 0; i < 4; ++i)
        solid->setPointAt(static_cast<Adesk::UInt16>(i), toWorld * corners[threeCorners && i == 3 ? 2 : i]);
    ZUB_CHECK_AS(kSource, setEntityLayer(solid.get(), layer));
    solid->setColorIndex(static_cast<Adesk::UInt16>(color));
    if (!ZUB_CHECK_AS(kSource, appendToModelSpace(db, solid.get()))) return 0;
    solid.release();
    return 1;
}

// The solid maker on ADS points: the corners are world points, converted into the object
// coordinate system of the extrusion direction when one is given. 5100 or -5001.
int makeSolidAds(const ACHAR* layer, int color, const ads_point p1, const ads_point p2, const ads_point p3,
                 const ads_point p4, const ads_real* extrusion) {
    if (!ZUB_CHECK_AS(kSource, layer != nullptr && *layer != 0)) return RTERROR;
    if (color < 0) color = 256;
    AcGePoint3d corners[4];
    if (!ZUB_CHECK_AS(kSource, zub::detail::solidCorners(p1, p2, p3, p4, extrusion, corners))) return RTERROR;
    AcGeVector3d normal;
    if (extrusion != nullptr) normal.set(extrusion[0], extrusion[1], extrusion[2]);
    return makeSolid(corners, 0, layer, color, extrusion != nullptr ? &normal : nullptr) ? RTNORM : RTERROR;
}

}  // namespace

int RxPMeshCreate(const ACHAR* layer, int color, int faceCount, const C3D_FaceRecord* faces, ZUB_CArray3D& points,
                  int fromUcs, int hideEdges) {
    color = entityColor(color);
    AcDbDatabase* db = GetCurrentDataBase();
    if (!ZUB_CHECK_AS(kSource, db != nullptr)) return 0;
    auto mesh = std::make_unique<AcDbPolyFaceMesh>();
    const int pointCount = points.GetCount();
    for (int i = 0; i < pointCount; ++i) {
        ZUB_CPoint3D point;
        if (!points.ReadPoint(point, static_cast<unsigned>(i))) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        ads_point p;
        point.GetAdsPoint(p);
        if (!ZUB_CHECK_AS(kSource, !fromUcs || zub::detail::transUcsToWcs(p, p))) return 0;
        auto vertex = std::make_unique<AcDbPolyFaceMeshVertex>(hostPoint(p));
        if (!ZUB_CHECK_AS(kSource, mesh->appendVertex(vertex.get()) == Acad::eOk)) return 0;
        vertex.release();  // the mesh owns it now
    }
    ZUB_CHECK_AS(kSource, faceCount <= 0 || faces != nullptr);
    for (int f = 0; faces != nullptr && f < faceCount; ++f) {
        const C3D_FaceRecord& rec = faces[f];
        auto face = std::make_unique<AcDbFaceRecord>(rec.vertex[0], rec.vertex[1], rec.vertex[2], rec.vertex[3]);
        if (hideEdges)
            for (Adesk::UInt16 c = 0; c < 4; ++c) face->makeEdgeInvisibleAt(c);
        if (!ZUB_CHECK_AS(kSource, mesh->appendFaceRecord(face.get()) == Acad::eOk)) {
            // The mesh keeps the faces appended so far.
            break;
        }
        face.release();
    }
    mesh->setColorIndex(static_cast<Adesk::UInt16>(color));
    ZUB_CHECK_AS(kSource, setEntityLayer(mesh.get(), layer));
    // A mesh the drawing refuses is deleted here, never left half in the drawing, and the caller
    // learns that nothing was made.
    if (!ZUB_CHECK_AS(kSource, appendToModelSpace(db, mesh.get()))) return 0;
    mesh.release();
    return 1;
}

int RxSolidCreate(const ACHAR* layer, int color, const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2,
                  const ZUB_CPoint3D& p3, const ZUB_CPoint3D& p4, const ZUB_CPoint3D& normal) {
    const zub::detail::SolidAdsPoints ads(p1, p2, p3, p4, normal);
    const int status =
        makeSolidAds(layer, color, ads.corner[0], ads.corner[1], ads.corner[2], ads.corner[3], ads.normal);
    return status == RTNORM ? 1 : 0;
}

void ZUB_PrintDxfNamesFromIdArray(CString, const AcDbObjectIdArray&) {}
void ZUB_PrintDxfNameFromId(CString, AcDbObjectId) {}
void ZUB_PrintClassNamesFromIdArray(CString, const AcDbObjectIdArray&) {}
void ZUB_PrintClassNameFromId(CString, AcDbObjectId) {}
