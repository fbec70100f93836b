// A working drawing with the room settings and standard entries, and helpers that make
// polylines, AEC spaces and rooms and open a room for one change.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "AcDbLayerTable.h"
#include "AcDbPolyline.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecDisplay.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "ZubDbHelpers.h"
#include "ZubSpacesApp.h"
#include "kavrax_fixture.h"

namespace kavraxtest {

using Points = std::vector<AcGePoint2d>;

inline Points rectangle(double x, double y, double w, double h) {
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

inline AcDbObjectIdArray idsOf(std::initializer_list<AcDbObjectId> ids) {
    AcDbObjectIdArray out;
    for (const AcDbObjectId& id : ids) out.append(id);
    return out;
}

// Adds the stamp representation of the class to the drawing's current view set (made with the
// standard content when missing), so that stamps show at its scale.
inline void showStamps(AcDbDatabase* db, AcRxClass* rep) {
    ASSERT_EQ(aecEnsureStandardContent(db), Acad::eOk);
    AcDbObjectId setId, repId;
    ASSERT_EQ(aecCurrentTopViewSet(db, setId), Acad::eOk);
    ASSERT_EQ(aecRepOfClass(db, rep, repId, true), Acad::eOk);
    AecDbDispSet* set = nullptr;
    ASSERT_EQ(aecOpenObject(set, setId, AcDb::kForWrite), Acad::eOk);
    set->addRep(repId);
    set->close();
}

class RoomDrawing : public WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        ASSERT_EQ(CZubAecSpacesApp::initStandardDictEntries(db.get()), 1);
    }

    // A lightweight polyline through the points in model space; its id.
    AcDbObjectId polyline(const Points& points, bool closed = true) {
        auto* pline = new AcDbPolyline();
        for (unsigned i = 0; i < points.size(); ++i) pline->addVertexAt(i, points[i]);
        pline->setClosed(closed);
        AcDbObjectId id;
        EXPECT_EQ(InDenModelSpace(id, pline, db.get()), 1);
        pline->close();
        return id;
    }
    // An AEC space over the outline (world coordinates); its id.
    AcDbObjectId space(const Points& outline) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddSpace(db.get(), AecGeProfile(AecGeRing(outline)), L"S", 2.5, false, id), Acad::eOk);
        return id;
    }
    // A zone (area group) of the name at the origin; its id.
    AcDbObjectId zone(const wchar_t* name) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddZone(db.get(), name, AcDbObjectId::kNull, AcGePoint3d::kOrigin, id), Acad::eOk);
        return id;
    }
    // Puts the entity on a new layer "LOCKED" and locks it; the layer's id.
    AcDbObjectId lockedLayerFor(AcDbObjectId entityId) {
        AcDbLayerTable* table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        if (table == nullptr) return AcDbObjectId::kNull;
        auto* layer = new AcDbLayerTableRecord();
        layer->setName(L"LOCKED");
        AcDbObjectId layerId;
        table->add(layerId, layer);
        table->close();
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenObject(entity, entityId, AcDb::kForWrite), Acad::eOk);
        if (entity != nullptr) {
            entity->setLayer(layerId);
            entity->close();
        }
        layer->setIsLocked(true);
        layer->close();
        return layerId;
    }
    // A new room, initialised, with the spaces; its id.
    AcDbObjectId newRoom(const std::vector<AcDbObjectId>& spaces = {}) {
        auto* room = new QuorvelSpace();
        EXPECT_EQ(room->Initialisierung(L"ZUB_RAUM"), 1);
        for (const AcDbObjectId& s : spaces) EXPECT_EQ(room->addAecSpace(s), 1);
        const AcDbObjectId id = room->objectId();
        room->close();
        return id;
    }
    // Opens the hierarchy node in the mode, hands it to `work` and closes it.
    template <class Work>
    void withNode(AcDbObjectId id, Work work, AcDb::OpenMode mode = AcDb::kForWrite) {
        QuorvelSpaceGroup* node = nullptr;
        ASSERT_EQ(acdbOpenObject(node, id, mode), Acad::eOk);
        work(node);
        node->close();
    }
    // Opens the room, hands it to `changeIt` and closes it; the update queue after the change
    // (emptied before).
    template <class Change>
    Entries withRoom(AcDbObjectId id, Change changeIt, AcDb::OpenMode mode = AcDb::kForWrite) {
        emptyQueue(db.get());
        QuorvelSpace* room = nullptr;
        EXPECT_EQ(acdbOpenObject(room, id, mode), Acad::eOk);
        if (room == nullptr) return {};
        changeIt(room);
        room->close();
        return queueOf(db.get());
    }
};

}  // namespace kavraxtest
