// Model space of a test drawing: entities appended to it, the tokens that select them and the view
// onto it.
#pragma once

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHandle.h"
#include "AcDbViewportTable.h"
#include "AcGePoint2d.h"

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

// Centres the active view on the point with the height (what the room finding by point searches).
inline void zoomTo(AcDbDatabase* db, const AcGePoint2d& centre, double height) {
    AcDbViewportTable* table = nullptr;
    if (db->getViewportTable(table, AcDb::kForRead) != Acad::eOk) return;
    AcDbViewportTableRecord* active = nullptr;
    const Acad::ErrorStatus es = table->getAt(L"*Active", active, AcDb::kForWrite);
    table->close();
    if (es != Acad::eOk) return;
    active->setCenterPoint(centre);
    active->setHeight(height);
    active->close();
}
