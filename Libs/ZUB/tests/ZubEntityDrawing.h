// A fresh drawing for the entity-creation tests, and what they read back from it. The layers
// they make look for a layer-definition file through the product's settings: each test gets its
// own registry folder, so none is found and nothing of the user's is read.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbPolyFaceMesh.h"
#include "ZubDrawingFixture.h"
#include "ZubRegTestFolder.h"
#include "ZubReportRecorder.h"
#include "aced/documents.h"
#include "acedtrans.h"

namespace zubtest {

class EntityDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        recordedReportCount() = 0;
        registry_ = std::make_unique<ZubRegTestFolder>();
        ASSERT_EQ(NewCurrentDrawing(doc_), Acad::eOk);
    }
    void TearDown() override {
        aced::documents::closeAll(false);
        registry_.reset();
    }

    AcDbDatabase* db() const { return doc_->database(); }

    // The live entities of a block (model space by default), in order.
    std::vector<AcDbObjectId> entitiesOf(const ACHAR* block = L"*Model_Space") const {
        return BlockEntities(db(), block);
    }

    bool hasBlock(const ACHAR* name) const {
        AcDbBlockTable* table = nullptr;
        if (db()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
        const bool found = table->has(name);
        table->close();
        return found;
    }

    // Vertices and face records of a polyface mesh, in the order of the mesh.
    struct MeshParts {
        std::vector<AcGePoint3d> vertices;
        std::vector<std::vector<int>> faces;  // signed numbers: negative for an invisible edge
        int color = -1;
    };
    static MeshParts meshParts(AcDbObjectId id) {
        MeshParts parts;
        AcDbPolyFaceMesh* mesh = nullptr;
        if (acdbOpenObject(mesh, id, AcDb::kForRead) != Acad::eOk) return parts;
        parts.color = mesh->colorIndex();
        AcDbObjectIterator* it = mesh->vertexIterator();
        for (it->start(); !it->done(); it->step()) {
            AcDbEntity* part = nullptr;
            if (acdbOpenAcDbEntity(part, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
            if (auto* v = AcDbPolyFaceMeshVertex::cast(part)) parts.vertices.push_back(v->position());
            if (auto* f = AcDbFaceRecord::cast(part)) {
                std::vector<int> numbers;
                for (Adesk::UInt16 c = 0; c < 4; ++c) {
                    Adesk::Int16 n = 0;
                    Adesk::Boolean visible = Adesk::kTrue;
                    f->getVertexAt(c, n);
                    f->isEdgeVisibleAt(c, visible);
                    numbers.push_back(visible ? n : -n);
                }
                parts.faces.push_back(numbers);
            }
            part->close();
        }
        delete it;
        mesh->close();
        return parts;
    }

    // Makes the current UCS a quarter turn about z with its origin at (10, 20, 0).
    static void rotateUcs() {
        AcGeMatrix3d ucs;
        ucs.setCoordSystem(AcGePoint3d(10, 20, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0),
                           AcGeVector3d(0, 0, 1));
        ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
    }

    std::unique_ptr<ZubRegTestFolder> registry_;
    AcApDocument* doc_ = nullptr;
};

}  // namespace zubtest
