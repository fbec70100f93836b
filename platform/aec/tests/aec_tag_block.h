// A block "TAGBLK" holding a line and the attribute definition "SPACES:NAME" (default "-",
// height 0.25), as space tags use it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "AcDbAttributeDefinition.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbLine.h"

namespace aectest {

// Builds the block that space tags insert and returns its id, appending each entity while the
// block record is still open.
inline AcDbObjectId addTagBlock(AcDbDatabase& db) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto record = std::make_unique<AcDbBlockTableRecord>();
    record->setName(L"TAGBLK");
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, record.get()), Acad::eOk);
    table->close();
    // The table owns the record after add, so the smart pointer lets go of it; the record stays
    // open for the appends.
    AcDbBlockTableRecord* block = record.release();
    auto attdef = std::make_unique<AcDbAttributeDefinition>(AcGePoint3d(0, 0, 0), L"-", L"SPACES:NAME", L"Name");
    attdef->setHeight(0.25);
    EXPECT_EQ(block->appendAcDbEntity(attdef.get()), Acad::eOk);
    // The block owns the entity now: release() prevents a second delete, and close() ends its open
    // state.
    attdef.release()->close();
    auto line = std::make_unique<AcDbLine>(AcGePoint3d(-0.5, -0.2, 0), AcGePoint3d(0.5, -0.2, 0));
    EXPECT_EQ(block->appendAcDbEntity(line.get()), Acad::eOk);
    line.release()->close();
    block->close();
    return id;
}

}  // namespace aectest
