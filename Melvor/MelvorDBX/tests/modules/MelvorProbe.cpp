// A test module standing in for the room module and the partial-area application.
//
// PSCREATE  an AEC space from each closed polyline on the layer "SPACE", with its partial space
//           linked as the room module links them.
// PSDIVIDE  divides the root leaf of the first partial space by the curves on "DIVIDE" and
//           gives the new leaves area objects.
// PSMOVE    moves every space by (10,5,0).
// PSAREACHECK prints "AC types=<names,...> got=<0|1> <type> <on> <null|layer> set=<0|1>": the market
//           types, the drawing's area-check setting (made when missing), then the result of
//           setting market type 1 with the check shown and no layer.
// The others print "PS leaves=<n> areas=<a>,... min=<x>,<y>" for the first partial space (leaf areas
// in leaf order, lower left of its outline).
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbPolyline.h"
#include "AecDbSpace.h"
#include "AreaCheck.h"
#include "accmd.h"
#include "acedprint.h"
#include "archPartialSpace.h"
#include "rxdlinker.h"

#ifndef MELVORPROBE_EXPORT
#define MELVORPROBE_EXPORT
#endif

namespace {

constexpr const wchar_t* kGroup = L"MELVOR_PROBE";

AcDbDatabase* drawing() { return acdbHostApplicationServices()->workingDatabase(); }

// The ids of the model-space entities (of the class, when given), on the layer when given.
std::vector<AcDbObjectId> entities(AcRxClass* cls, const wchar_t* layer) {
    std::vector<AcDbObjectId> found;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, drawing()->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return found;
    for (AcDbObjectId id : space->entityIds()) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) continue;
        ACHAR* name = entity->layer();
        if ((cls == nullptr || entity->isKindOf(cls)) &&
            (layer == nullptr || (name != nullptr && ::wcscasecmp(name, layer) == 0)))
            found.push_back(id);
        free(name);
        entity->close();
    }
    space->close();
    return found;
}

void report() {
    const std::vector<AcDbObjectId> partials = entities(archPartialSpace::desc(), nullptr);
    archPartialSpace* ps = nullptr;
    if (partials.empty() || aecOpenObject(ps, partials[0], AcDb::kForRead) != Acad::eOk || ps->root() == nullptr) {
        if (ps != nullptr) ps->close();
        acutPrintf(L"\nPS none");
        return;
    }
    AcDbVoidPtrArray leaves;
    ps->root()->findAllTerminalContainedPsImp(leaves);
    std::wstring areas;
    for (int i = 0; i < leaves.length(); ++i) {
        double a = 0.0;
        static_cast<archPartialSpaceImp*>(leaves[i])->area(a);
        wchar_t text[32];
        std::swprintf(text, 32, L"%s%.2f", i > 0 ? L"," : L"", a);
        areas += text;
    }
    AcGePoint2d a, b;
    ps->root()->outermostRing()->getExtents(a, b);
    acutPrintf(L"\nPS leaves=%d areas=%ls min=%.2f,%.2f", leaves.length(), areas.c_str(), a.x, b.y);
    ps->close();
}

void create() {
    for (AcDbObjectId id : entities(AcDbPolyline::desc(), L"SPACE")) {
        AcDbPolyline* polyline = nullptr;
        if (acdbOpenObject(polyline, id, AcDb::kForRead) != Acad::eOk) continue;
        AecGeRing ring;
        const bool closed = polyline->isClosed();
        ring.fromPolyline(*polyline);
        polyline->close();
        if (!closed) continue;
        AcDbObjectId spaceId;
        if (aecAddSpace(drawing(), AecGeProfile(ring), L"", 2.5, false, spaceId) != Acad::eOk) continue;
        AecDbSpace* space = nullptr;
        if (aecOpenObject(space, spaceId, AcDb::kForWrite) != Acad::eOk) continue;
        AecGeProfile world;
        space->getWorldProfile(world);
        AcGeMatrix3d ecs;
        space->getEcs(ecs);
        AcDbObjectId partialId;
        if (aecPostToDatabase(new archPartialSpace(world, spaceId, ecs), drawing(), partialId) == Acad::eOk) {
            space->addReactor(new subSpReactor(partialId));
            archPartialSpace* ps = nullptr;
            if (aecOpenObject(ps, partialId, AcDb::kForWrite) == Acad::eOk) {
                ps->setSubSpaceEntPtr(partialId);
                ps->root()->setAreaPointer(spaceId);
                ps->root()->setHasAreaAssignment(1);
                ps->close();
            }
        }
        space->close();
    }
    report();
}

void divide() {
    const std::vector<AcDbObjectId> partials = entities(archPartialSpace::desc(), nullptr);
    AcDbObjectIdArray curves;
    for (AcDbObjectId id : entities(AcDbCurve::desc(), L"DIVIDE")) curves.append(id);
    archPartialSpace* ps = nullptr;
    if (!partials.empty() && aecOpenObject(ps, partials[0], AcDb::kForWrite) == Acad::eOk) {
        AcDbObjectIdArray areas;
        ps->subdivideSpaceAndCreateArea(curves, ps->root(), areas);
        ps->close();
    }
    report();
}

void move() {
    for (AcDbObjectId id : entities(AecDbSpace::desc(), nullptr)) {
        AecDbSpace* space = nullptr;
        if (aecOpenObject(space, id, AcDb::kForWrite) != Acad::eOk) continue;
        if (AecDbArea::cast(space) == nullptr) space->transformBy(AcGeMatrix3d::translation(AcGeVector3d(10, 5, 0)));
        space->close();
    }
    report();
}

void areaCheck() {
    CStringArray names;
    std::wstring types;
    if (getMarketTypeNames(names))
        for (INT_PTR i = 0; i < names.GetSize(); ++i) types += (i > 0 ? L"," : L"") + std::wstring(names[i].GetString());
    int type = 0;
    bool on = true;
    AcDbObjectId layer;
    const bool got = getAreaCheckSettings(type, on, layer);
    const bool set = setAreaCheckSettings(1, true, AcDbObjectId::kNull);
    acutPrintf(L"\nAC types=%ls got=%d %d %d %ls set=%d", types.c_str(), got ? 1 : 0, type, on ? 1 : 0,
               layer.isNull() ? L"null" : L"layer", set ? 1 : 0);
}

}  // namespace

extern "C" MELVORPROBE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        acedRegCmds->addCommand(kGroup, L"PSCREATE", L"PSCREATE", ACRX_CMD_MODAL, create);
        acedRegCmds->addCommand(kGroup, L"PSDIVIDE", L"PSDIVIDE", ACRX_CMD_MODAL, divide);
        acedRegCmds->addCommand(kGroup, L"PSMOVE", L"PSMOVE", ACRX_CMD_MODAL, move);
        acedRegCmds->addCommand(kGroup, L"PSAREACHECK", L"PSAREACHECK", ACRX_CMD_MODAL, areaCheck);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}
