// A small shell drawing for the market tests: the root "Gross Floor Area" with the zones
// "Zone Obst" (a space 0,0 to 10,10) and "Zone Gemüse" (a space 20,0 to 30,10), and helpers to
// put entities on layers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbLayerTable.h"
#include "AcDbObjectPointer.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecDisplay.h"
#include "AecGe.h"
#include "QuorvelSpacePrefs.h"

namespace shelltest {

struct ShellZones {
    AcDbObjectId root, obst, gemuese;
};

inline AcDbObjectId layer(AcDbDatabase& db, const wchar_t* name) {
    AcDbObjectPointer<AcDbLayerTable> table(db.layerTableId(), AcDb::kForWrite);
    AcDbObjectId id;
    if (table->getAt(name, id) == Acad::eOk) return id;
    auto* record = new AcDbLayerTableRecord;
    record->setName(name);
    table->add(id, record);
    record->close();
    return id;
}

// Appends the entity to the model space, on the layer when one is named.
inline AcDbObjectId append(AcDbDatabase& db, AcDbEntity* entity, const wchar_t* layerName = nullptr) {
    entity->setDatabaseDefaults(&db);
    if (layerName != nullptr) entity->setLayer(layer(db, layerName));
    AcDbObjectPointer<AcDbBlockTableRecord> model(db.modelSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    EXPECT_EQ(model->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
    return id;
}

inline std::wstring layerOf(AcDbObjectId id) {
    AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    if (entity.openStatus() != Acad::eOk) return L"";
    ACHAR* name = entity->layer();
    std::wstring text = name != nullptr ? name : L"";
    std::free(name);
    return text;
}

// The zones with their spaces; `rootName` names the root. The root is stored as the top area
// group when `store` is set.
inline ShellZones makeShellZones(AcDbDatabase& db, const wchar_t* rootName = L"Gross Floor Area", bool store = true) {
    QuorvelSpacePrefs::initStandard(&db);
    aecEnsureStandardContent(&db);
    aecEnsureZoneContent(&db);
    ShellZones zones;
    EXPECT_EQ(aecAddZone(&db, rootName, AcDbObjectId(), AcGePoint3d(0, -5, 0), zones.root), Acad::eOk);
    EXPECT_EQ(aecAddZone(&db, L"Zone Obst", AcDbObjectId(), AcGePoint3d(0, -6, 0), zones.obst), Acad::eOk);
    EXPECT_EQ(aecAddZone(&db, L"Zone Gemüse", AcDbObjectId(), AcGePoint3d(0, -7, 0), zones.gemuese), Acad::eOk);
    int added = 0;
    const struct {
        AcDbObjectId zone;
        double x;
    } members[] = {{zones.obst, 0.0}, {zones.gemuese, 20.0}};
    for (const auto& m : members) {
        EXPECT_EQ(aecAttachToZone(zones.root, m.zone, added), Acad::eOk);
        AcDbObjectId space;
        EXPECT_EQ(aecAddSpace(&db, AecGeProfile(AecGeRing::rectangle({m.x, 0}, {m.x + 10, 10})), L"Raum", 2.5, false,
                              space),
                  Acad::eOk);
        EXPECT_EQ(aecAttachToZone(m.zone, space, added), Acad::eOk);
    }
    if (store) QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, zones.root, &db);
    return zones;
}

}  // namespace shelltest
