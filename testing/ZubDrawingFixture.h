// Drawing helpers shared by the tests that make or read entities: a fresh current drawing, the
// entities of a block and the counts of a polyface mesh, and a quiet command line for the tests
// that pick entities.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbPolyFaceMesh.h"
#include "aced/documents.h"
#include "aced/output.h"
#include "win/ui_driver.h"

namespace zubtest {

// Closes every open drawing and makes a new one current (doc receives it).
inline Acad::ErrorStatus NewCurrentDrawing(AcApDocument*& doc) {
    aced::documents::closeAll(false);
    doc = nullptr;
    return aced::documents::newDrawing(doc);
}

// The live entities of a block of the drawing (model space by default), in order; empty when
// the block cannot be opened.
inline std::vector<AcDbObjectId> BlockEntities(AcDbDatabase* db, const ACHAR* block = L"*Model_Space") {
    std::vector<AcDbObjectId> out;
    AcDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return out;
    AcDbBlockTableRecord* btr = nullptr;
    const Acad::ErrorStatus es = table->getAt(block, btr, AcDb::kForRead);
    table->close();
    if (es != Acad::eOk) return out;
    AcDbBlockTableRecordIterator* it = nullptr;
    btr->newIterator(it);
    for (; !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        out.push_back(id);
    }
    delete it;
    btr->close();
    return out;
}

// Appends the entity to the drawing's model space and closes it; its id (null, with a failed
// expectation, when it cannot be appended).
inline AcDbObjectId AppendToModelSpace(AcDbDatabase* db, AcDbEntity* ent) {
    AcDbBlockTableRecord* space = nullptr;
    AcDbObjectId id;
    EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    if (space == nullptr) return id;
    EXPECT_EQ(space->appendAcDbEntity(id, ent), Acad::eOk);
    space->close();
    ent->close();
    return id;
}

// A new empty block named `name` in the drawing's block table; null when it cannot be added.
inline AcDbObjectId AddEmptyBlock(AcDbDatabase* db, const ACHAR* name) {
    AcDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId::kNull;
    auto* block = new AcDbBlockTableRecord();
    block->setName(name);
    AcDbObjectId id;
    if (table->add(id, block) == Acad::eOk) block->close();
    else delete block;
    table->close();
    return id;
}

// Vertex and face-record counts of a polyface mesh; {-1, -1} when the entity is no mesh or
// cannot be opened.
inline std::pair<int, int> PolyFaceMeshCounts(AcDbObjectId id) {
    AcDbPolyFaceMesh* mesh = nullptr;
    if (acdbOpenObject(mesh, id, AcDb::kForRead) != Acad::eOk) return {-1, -1};
    int vertices = 0, faces = 0;
    AcDbObjectIterator* it = mesh->vertexIterator();
    for (it->start(); !it->done(); it->step()) {
        AcDbEntity* part = nullptr;
        if (acdbOpenAcDbEntity(part, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
        if (AcDbPolyFaceMeshVertex::cast(part) != nullptr) ++vertices;
        if (AcDbFaceRecord::cast(part) != nullptr) ++faces;
        part->close();
    }
    delete it;
    mesh->close();
    return {vertices, faces};
}

// Adds a fresh current drawing to the fixture `Base`: made after Base's set-up, closed at the
// tear-down; db_ is its database.
template <class Base>
class WithNewDrawing : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        AcApDocument* doc = nullptr;
        ASSERT_EQ(NewCurrentDrawing(doc), Acad::eOk);
        db_ = doc->database();
    }
    void TearDown() override {
        aced::documents::closeAll(false);
        Base::TearDown();
    }

    AcDbDatabase* db_ = nullptr;
};

// For the tests that pick entities: clears the command line (no queued input, no echo, nothing
// captured), then makes a new drawing current (doc receives it).
inline Acad::ErrorStatus NewQuietDrawing(AcApDocument*& doc) {
    win::ui::inputQueue().clear();
    aced::output::setEcho(false);
    aced::output::clearCaptured();
    return NewCurrentDrawing(doc);
}

// Ends what NewQuietDrawing began: the drawings closed, input cleared and the echo back on.
inline void CloseQuietDrawing() {
    aced::documents::closeAll(false);
    win::ui::inputQueue().clear();
    aced::output::setEcho(true);
}

}  // namespace zubtest
