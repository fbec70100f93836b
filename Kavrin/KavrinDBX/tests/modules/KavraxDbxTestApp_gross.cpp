// The area-group exports of the stand-in spaces application and its gross-area command.
//   ZUB_GetAllAreaGroups   every AEC zone of the drawing's model space, in drawing order.
//   ZUB_GetBlockTableIter  a forward iterator over a block that skips erased entities.
//   KXGROSS                asks for a zone name (the gross floor area group), a boundary (a
//                          pick; Enter: none) and the in-force flag <1>; makes the zone the
//                          drawing's gross floor area group, stores the boundary with it and
//                          recomputes the gross and construction areas: "gross: NGF <a> KGF <b>"
//                          (the areas of the root's NGF and KGF groups), or "gross: no KGF/NGF".
#include "AcDbBlockTable.h"
#include "AcDbHostApplicationServices.h"
#include "AecDbZone.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecAreaGroup.h"
#include "ZUB_CAecGrossArea.h"
#include "accmd.h"
#include "acedentsel.h"
#include "acedinput.h"
#include "acedprint.h"
#include "adscodes.h"

#ifndef KAVRAXDBXTESTAPP_EXPORT
#define KAVRAXDBXTESTAPP_EXPORT
#endif

namespace {

// The zones of model space in drawing order.
AcDbObjectIdArray zonesOf(AcDbDatabase* db) {
    AcDbObjectIdArray zones;
    AcDbBlockTableRecord* model = nullptr;
    if (db == nullptr || acdbOpenObject(model, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return zones;
    const std::vector<AcDbObjectId> ids = model->entityIds();
    model->close();
    for (const AcDbObjectId& id : ids) {
        AecDbZone* zone = nullptr;
        if (aecOpenObject(zone, id, AcDb::kForRead) != Acad::eOk) continue;
        zone->close();
        zones.append(id);
    }
    return zones;
}

AcDbDatabase* drawingOr(AcDbDatabase* db) {
    return db != nullptr ? db : acdbHostApplicationServices()->workingDatabase();
}

void gross() {
    AcDbDatabase* db = drawingOr(nullptr);
    ACHAR name[256] = {};
    if (acedGetString(1, L"\nGross floor area group: ", name, 256) != RTNORM) return;
    AcDbObjectId bgf;
    const AcDbObjectIdArray zones = zonesOf(db);
    for (int i = 0; i < zones.length() && bgf.isNull(); ++i)
        if (ZUB_CAecAreaGroup(zones[i], 0).getName() == name) bgf = zones[i];
    if (bgf.isNull()) {
        acutPrintf(L"\nNo zone named \"%s\".", name);
        return;
    }
    AcDbObjectId boundary;
    ads_name picked = {0, 0};
    ads_point at = {0, 0, 0};
    if (acedEntSel(L"\nBoundary <none>: ", picked, at) == RTNORM) acdbGetObjectId(boundary, picked);
    int flag = 1;
    if (acedGetInt(L"\nIn force <1>: ", &flag) == RTCAN) return;
    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, bgf, db);
    ZUB_CAecGrossArea::setIdBgfGeometry(bgf, boundary, flag);
    updateGrossAndConstructionArea();
    AcDbObjectId kgf, ngf;
    double net = 0.0, construction = 0.0;
    if (ZUB_CAecAreaGroup::getKgfNgfFromRoot(bgf, kgf, ngf) == 0 ||
        ZUB_CAecAreaGroup(ngf, 0).getArea(net, 0, nullptr) == 0 ||
        ZUB_CAecAreaGroup(kgf, 0).getArea(construction, 0, nullptr) == 0) {
        acutPrintf(L"\ngross: no KGF/NGF");
        return;
    }
    acutPrintf(L"\ngross: NGF %.4f KGF %.4f", net, construction);
}

}  // namespace

namespace kavraxtest {

void addGrossCommands(const ACHAR* group) {
    acedRegCmds->addCommand(group, L"KXGROSS", L"KXGROSS", ACRX_CMD_MODAL, gross);
}

}  // namespace kavraxtest

extern "C" {
KAVRAXDBXTESTAPP_EXPORT AcDbObjectIdArray* ZUB_GetAllAreaGroups(AcDbDatabase* db) {
    return new AcDbObjectIdArray(zonesOf(drawingOr(db)));
}
KAVRAXDBXTESTAPP_EXPORT AcDbBlockTableRecordIterator* ZUB_GetBlockTableIter(AcDbBlockTableRecord* record) {
    AcDbBlockTableRecordIterator* iterator = nullptr;
    if (record == nullptr || record->newIterator(iterator, true, true) != Acad::eOk) return nullptr;
    return iterator;
}
}
