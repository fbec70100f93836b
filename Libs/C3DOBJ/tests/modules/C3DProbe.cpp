// A probe for the end-to-end runs of the 3D objects in the host.
//   C3DRECT   asks for a layer, an insertion, a direction and a slope point, a width and a depth,
//             and cuts that rectangle out of the polyface mesh on the layer.
//   C3DDRAPE  asks for a mesh layer and a polygon layer and cuts the closed lightweight polyline
//             on the polygon layer, draped straight down, out of the polyface mesh on the first.
// Both replace the mesh in the drawing and print "<COMMAND> <result> <found> <outline points>".
#include <cstdlib>
#include <cwchar>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbPolyFaceMesh.h"
#include "AcDbPolyline.h"
#include "ZUB_C3DObjects.h"
#include "accmd.h"
#include "acedinput.h"
#include "acedprint.h"
#include "adscodes.h"
#include "rxdlinker.h"

namespace {

constexpr const ACHAR* kGroup = L"C3D_PROBE";
constexpr int kArcSegments = 8;

// The id of the first entity in model space on the layer that `matches` accepts; null when none.
template <class Matches>
AcDbObjectId firstOnLayer(const ACHAR* layer, Matches matches) {
    AcDbObjectId found;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* ms = nullptr;
    if (db == nullptr || acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return found;
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    for (; found.isNull() && !it->done(); it->step()) {
        AcDbEntity* ent = nullptr;
        if (it->getEntity(ent, AcDb::kForRead) != Acad::eOk) continue;
        ACHAR* entLayer = ent->layer();
        if (entLayer != nullptr && std::wcscmp(entLayer, layer) == 0 && matches(ent)) found = ent->objectId();
        std::free(entLayer);
        ent->close();
    }
    delete it;
    ms->close();
    return found;
}

// The polyface mesh on the layer read into the body.
bool readMesh(const ACHAR* layer, ZUB_C3DObjects& body) {
    const AcDbObjectId id = firstOnLayer(layer, [](AcDbEntity* e) { return AcDbPolyFaceMesh::cast(e) != nullptr; });
    ads_name name;
    return !id.isNull() && acdbGetAdsName(name, id) == Acad::eOk && body.ReadObject(name) == 1 &&
           body.EntityToGeometry(kArcSegments) == 1;
}

// The vertices of the closed lightweight polyline on the layer, at its elevation.
bool readPolygon(const ACHAR* layer, ZUB_CPoly3D& polygon) {
    const AcDbObjectId id = firstOnLayer(layer, [](AcDbEntity* e) {
        auto* pl = AcDbPolyline::cast(e);
        return pl != nullptr && pl->isClosed();
    });
    AcDbPolyline* pl = nullptr;
    if (id.isNull() || acdbOpenObject(pl, id, AcDb::kForRead) != Acad::eOk) return false;
    bool ok = true;
    for (unsigned i = 0; ok && i < pl->numVerts(); ++i) {
        AcGePoint2d p;
        ok = pl->getPointAt(i, p) == Acad::eOk && polygon.AddPoint(ZUB_CPoint3D(p.x, p.y, pl->elevation(), 1e-12)) >= 0;
    }
    pl->close();
    polygon.SetPolyFlags(1);
    return ok && polygon.GetCount() >= 3;
}

void rectangle() {
    ACHAR layer[256] = {};
    ads_point at, direction, slope;
    ads_real width = 0.0, depth = 0.0;
    int result = 0, found = 0, points = 0;
    if (acedGetString(0, L"\nMesh layer: ", layer, 256) == RTNORM &&
        acedGetPoint(nullptr, L"\nInsertion point: ", at) == RTNORM &&
        acedGetPoint(nullptr, L"\nDirection point: ", direction) == RTNORM &&
        acedGetPoint(nullptr, L"\nSlope point: ", slope) == RTNORM &&
        acedGetReal(L"\nWidth: ", &width) == RTNORM && acedGetReal(L"\nDepth: ", &depth) == RTNORM) {
        ZUB_C3DObjects body;
        if (readMesh(layer, body)) {
            ZUB_CPoly3D outline(200);
            ZUB_CPoint3D a(at, 1e-12), b(direction, 1e-12), c(slope, 1e-12);
            result = body.IntersPolyfacemesh(outline, a, b, c, width, depth, 0, 1, 0);
            found = body.GetIntersectionFound();
            points = outline.GetCount();
        }
    }
    acutPrintf(L"\nC3DRECT %d %d %d", result, found, points);
}

void drape() {
    ACHAR meshLayer[256] = {}, polygonLayer[256] = {};
    int result = 0, found = 0, points = 0;
    if (acedGetString(0, L"\nMesh layer: ", meshLayer, 256) == RTNORM &&
        acedGetString(0, L"\nPolygon layer: ", polygonLayer, 256) == RTNORM) {
        ZUB_C3DObjects body;
        ZUB_CPoly3D polygon(200);
        if (readMesh(meshLayer, body) && readPolygon(polygonLayer, polygon)) {
            ZUB_CPoint3D down(0.0, 0.0, -1.0, 1e-12);
            result = body.IntersPolyfacemesh(polygon, down, 0, 1, 0);
            found = body.GetIntersectionFound();
            points = polygon.GetCount();
        }
    }
    acutPrintf(L"\nC3DDRAPE %d %d %d", result, found, points);
}

}  // namespace

extern "C" C3DPROBE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        acedRegCmds->addCommand(kGroup, L"C3DRECT", L"C3DRECT", ACRX_CMD_MODAL, rectangle);
        acedRegCmds->addCommand(kGroup, L"C3DDRAPE", L"C3DDRAPE", ACRX_CMD_MODAL, drape);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}
