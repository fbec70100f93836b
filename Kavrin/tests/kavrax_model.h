// Model space of a test drawing: entities appended to it.
#pragma once

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"

// Appends the entity to model space of the drawing and closes it; its id.
inline AcDbObjectId appendToModel(AcDbDatabase* db, AcDbEntity* entity) {
    AcDbBlockTable* table = nullptr;
    db->getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* model = nullptr;
    table->getAt(L"*Model_Space", model, AcDb::kForWrite);
    table->close();
    AcDbObjectId id;
    model->appendAcDbEntity(id, entity);
    entity->close();
    model->close();
    return id;
}
