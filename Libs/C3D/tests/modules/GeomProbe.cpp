// A probe for the end-to-end runs of the geometry library in the host.
//   GEOSWEEP   sweeps the vertices of the first 3D polyline on "PROFILE" (each visible) along
//              those of the first 3D polyline on "PATH" into a polyface mesh on "SWEEP".
//   GEOOFFSET  asks for a distance and writes the parallel outline of the closed lightweight
//              polyline on "OUTLINE" as a closed lightweight polyline on "OFFSET".
// Each prints "<COMMAND> <result>" with the library's result.
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <vector>

#include "AcDb3dPolyline.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbPolyline.h"
#include "AcDbVertex.h"
#include "ZUB_CPoly3D.h"
#include "ZUB_CSweep.h"
#include "ZubTestLayer.h"
#include "accmd.h"
#include "acedinput.h"
#include "acedprint.h"
#include "adscodes.h"
#include "rxdlinker.h"

namespace {

constexpr const ACHAR* kGroup = L"GEOM_PROBE";
// Every kind of polyline the reader knows.
constexpr unsigned kAnyPolyline = 0xFF;

// The name of the first entity in model space on the layer that `matches` accepts; false when
// there is none.
template <class Matches>
bool firstOnLayer(const ACHAR* layer, Matches matches, ads_name& name) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* ms = nullptr;
    if (db == nullptr || acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return false;
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it);
    bool found = false;
    for (; !found && !it->done(); it->step()) {
        AcDbEntity* ent = nullptr;
        if (it->getEntity(ent, AcDb::kForRead) != Acad::eOk) continue;
        ACHAR* entLayer = ent->layer();
        if (entLayer != nullptr && std::wcscmp(entLayer, layer) == 0 && matches(ent))
            found = acdbGetAdsName(name, ent->objectId()) == Acad::eOk;
        std::free(entLayer);
        ent->close();
    }
    delete it;
    ms->close();
    return found;
}

// The first lightweight polyline on the layer read into `poly` (sized for its vertices).
bool readFirstOutline(const ACHAR* layer, ZUB_CPoly3D& poly) {
    ads_name name;
    if (!firstOnLayer(layer, [](AcDbEntity* e) { return AcDbPolyline::cast(e) != nullptr; }, name)) return false;
    return poly.ReadPolyFromEntity(name, kAnyPolyline) == 1 && poly.ReadPolyline() == 1;
}

// The vertices of the first 3D polyline on the layer, in world coordinates (the polyline reader
// of the library reads 3D polylines as plan outlines).
std::vector<ZUB_CPoint3D> verticesOfFirst3d(const ACHAR* layer) {
    std::vector<ZUB_CPoint3D> out;
    ads_name name;
    AcDbObjectId id;
    if (!firstOnLayer(layer, [](AcDbEntity* e) { return AcDb3dPolyline::cast(e) != nullptr; }, name) ||
        acdbGetObjectId(id, name) != Acad::eOk)
        return out;
    AcDb3dPolyline* pl = nullptr;
    if (acdbOpenObject(pl, id, AcDb::kForRead) != Acad::eOk) return out;
    std::unique_ptr<AcDbObjectIterator> it(pl->vertexIterator());
    for (it->start(); !it->done(); it->step()) {
        AcDb3dPolylineVertex* v = nullptr;
        if (acdbOpenObject(v, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
        const AcGePoint3d p = v->position();
        out.emplace_back(p.x, p.y, p.z, 1e-9);
        v->close();
    }
    pl->close();
    return out;
}

void sweep() {
    std::vector<ZUB_CPoint3D> path = verticesOfFirst3d(L"PATH"), profile = verticesOfFirst3d(L"PROFILE");
    int result = 0;
    if (!path.empty() && !profile.empty()) {
        ZUB_CSweep sweep(static_cast<int>(path.size()), static_cast<int>(profile.size()));
        result = 1;
        for (ZUB_CPoint3D& p : path) result = result && sweep.AddPointToSweepLine(p, 1);
        for (ZUB_CPoint3D& p : profile) result = result && sweep.AddPointToProfile(p, 1);
        if (result) result = sweep.DrawProfileFaces(L"SWEEP", -1, 0.0);
    }
    acutPrintf(L"\nGEOSWEEP %d", result);
}

// The outline's corners as a closed lightweight polyline on "OFFSET".
bool writeOutline(ZUB_CPoly3D& outline) {
    if (test_layer(L"OFFSET", 0) != RTNORM) return false;
    auto pl = std::make_unique<AcDbPolyline>();
    for (int i = 0; i < outline.GetCount(); ++i) {
        ZUB_CPoint3D p;
        if (!outline.ReadPoint(p, static_cast<unsigned>(i))) return false;
        pl->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(p.GetX(), p.GetY()), outline.GetBulge(i));
    }
    pl->setClosed(Adesk::kTrue);
    if (pl->setLayer(L"OFFSET") != Acad::eOk) return false;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* ms = nullptr;
    if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return false;
    AcDbObjectId id;
    const bool appended = ms->appendAcDbEntity(id, pl.get()) == Acad::eOk;
    ms->close();
    if (!appended) return false;
    pl.release()->close();
    return true;
}

void offset() {
    ads_real distance = 0.0;
    int result = 0;
    ZUB_CPoly3D outline(100), moved;
    if (acedGetReal(L"\nOffset distance: ", &distance) == RTNORM && readFirstOutline(L"OUTLINE", outline) &&
        outline.TransformStart(0, 1)) {
        result = outline.OffSet(moved, distance);
        if (result && !writeOutline(moved)) result = 0;
        moved.TransformRemove();
        outline.TransformRemove();
    }
    acutPrintf(L"\nGEOOFFSET %d", result);
}

}  // namespace

extern "C" GEOMPROBE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        acedRegCmds->addCommand(kGroup, L"GEOSWEEP", L"GEOSWEEP", ACRX_CMD_MODAL, sweep);
        acedRegCmds->addCommand(kGroup, L"GEOOFFSET", L"GEOOFFSET", ACRX_CMD_MODAL, offset);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}
