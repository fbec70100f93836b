// Model space of a test drawing: entities appended to it, and the tokens that select them.
#pragma once

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHandle.h"

#include <string>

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

// The token that selects the object at a "Select objects:" prompt.
inline std::wstring handleOf(const AcDbObjectId& id) {
    ACHAR text[17] = {};
    id.handle().getIntoAsciiBuffer(text);
    return L"#" + std::wstring(text);
}
