// Test helper: an entity appended to a drawing's model space on a layer of its own.
#pragma once

#include <gtest/gtest.h>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbLayerTable.h"

namespace arch::testing {

// Appends the entity to model space on `layer`, made in the drawing when it is missing, and
// closes it.
inline void appendOnLayer(AcDbDatabase& db, AcDbEntity* ent, const ACHAR* layer) {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    if (!layers->has(layer)) {
        auto* rec = new AcDbLayerTableRecord;
        rec->setName(layer);
        ASSERT_EQ(layers->add(rec), Acad::eOk);
        rec->close();
    }
    layers->close();
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(ms->appendAcDbEntity(ent), Acad::eOk);
    ms->close();
    EXPECT_EQ(ent->setLayer(layer), Acad::eOk);  // a layer of the entity's own drawing
    ent->close();
}

}  // namespace arch::testing
