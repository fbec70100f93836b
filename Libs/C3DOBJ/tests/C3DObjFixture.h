// The fixture of the 3D object tests: a drawing with the unit grid G, a body of 9 vertices
// (x, y in {0, 1, 2}, z = 0) and four anticlockwise unit faces f0 = [0,1]^2, f1 = [1,2] x [0,1],
// f2 = [0,1] x [1,2], f3 = [1,2]^2, each from its lower left corner; laid as 3D faces or as one
// polyface mesh on a layer.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbFace.h"
#include "AcDbLayerTable.h"
#include "AcDbPolyFaceMesh.h"
#include "AcDbVertex.h"
#include "C3DObjGrid.h"
#include "C3DTestRecords.h"
#include "ZUB_C3DIntersPMesh.h"
#include "ZUB_C3DObjPolygon.h"
#include "ZUB_C3DObjects.h"
#include "ZubDrawingFixture.h"
#include "ZubEntityCreate.h"
#include "acedads.h"

// What the tests read of a body.
class ZUB_C3DObjectsTestAccess {
public:
    using Face = std::vector<int>;  // count, then the four signed vertex numbers

    static std::vector<Face> faces(const ZUB_C3DObjects& o) {
        std::vector<Face> out;
        for (int f = 0; f < o.faceCount; ++f) {
            const C3D_FaceRecord& r = o.faceRecords[static_cast<std::size_t>(f)];
            out.push_back({r.count, r.vertex[0], r.vertex[1], r.vertex[2], r.vertex[3]});
        }
        return out;
    }
    static int vertexCount(const ZUB_C3DObjects& o) { return o.vertexCount; }
    static int polyFlags(const ZUB_C3DObjects& o) { return o.polyFlags; }
    static double elevation(const ZUB_C3DObjects& o) { return o.elevation; }
    static int normalSet(const ZUB_C3DObjects& o) { return o.normalSet; }
    static int selectionOwned(const ZUB_C3DObjects& o) { return o.selectionOwned; }
    static void entityName(const ZUB_C3DObjects& o, ads_name out) { CopyAds_Name(out, o.entityName); }
    // G as a polyface mesh held in memory only (nothing read from the drawing).
    static void loadGrid(ZUB_C3DObjects& o) {
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) o.AddPoint(ZUB_CPoint3D(x, y, 0, 1e-12));
        o.faceRecords.assign(500, C3D_FaceRecord{0, {0, 0, 0, 0}});
        for (int k = 0; k < 4; ++k) {
            const short v = static_cast<short>((k / 2) * 3 + (k % 2) + 1);
            o.faceRecords[static_cast<std::size_t>(k)] =
                C3D_FaceRecord{4, {v, static_cast<short>(v + 1), static_cast<short>(v + 4), static_cast<short>(v + 3)}};
        }
        o.faceCount = 4;
        o.vertexCount = 9;
        o.hasFaces = 1;
        o.polyFlags = 64;
        o.facesLoaded = 1;
    }
    static void setWriteLock(ZUB_C3DObjects& o, int lock) { o.writeLock = lock; }
    // Face lists of the intersection records, in list order.
    static std::vector<std::vector<unsigned>> recordFaces(const ZUB_C3DObjects& o) {
        std::vector<std::vector<unsigned>> out;
        for (POSITION pos = o.intersections.GetHeadPosition(); pos != nullptr;) {
            auto* r = static_cast<ZUB_C3DIntersPMesh*>(o.intersections.GetNext(pos));
            std::vector<unsigned> faces;
            for (INT_PTR k = 0; k < r->faces.GetSize(); ++k) faces.push_back(r->faces[k]);
            out.push_back(faces);
        }
        return out;
    }
    // Each hole polygon as its points.
    static std::vector<std::vector<AcGePoint3d>> holePolygons(ZUB_C3DObjects& o) {
        std::vector<std::vector<AcGePoint3d>> out;
        for (POSITION pos = o.holePolygons.GetHeadPosition(); pos != nullptr;) {
            auto* h = static_cast<ZUB_C3DObjPolygon*>(o.holePolygons.GetNext(pos));
            std::vector<AcGePoint3d> points;
            for (short i = 0; i < h->polygon.GetPolygonCount(); ++i) {
                ZUB_CPoint3D p;
                o.workPoints.ReadPoint(p, static_cast<unsigned>(h->polygon.ReadNummer(i)));
                points.emplace_back(p.GetX(), p.GetY(), p.GetZ());
            }
            out.push_back(points);
        }
        return out;
    }
    // The summed area of the faces (each face as a planar polygon).
    static double area(ZUB_C3DObjects& o) {
        double total = 0.0;
        for (const Face& f : faces(o)) {
            std::vector<AcGePoint3d> corners;
            for (int c = 0; c < f[0]; ++c) {
                ZUB_CPoint3D p;
                o.ReadPoint(p, static_cast<unsigned>(std::abs(f[1 + c]) - 1));
                corners.emplace_back(p.GetX(), p.GetY(), p.GetZ());
            }
            total += polygonArea(corners);
        }
        return total;
    }
    static double polygonArea(const std::vector<AcGePoint3d>& p) {
        AcGeVector3d sum(0, 0, 0);
        for (std::size_t i = 0; i < p.size(); ++i) sum += p[i].asVector().crossProduct(p[(i + 1) % p.size()].asVector());
        return sum.length() / 2.0;
    }
};

namespace c3dobjtest {

using Access = ZUB_C3DObjectsTestAccess;

inline std::vector<AcGePoint3d> pointsOf(ZUB_CPoly3D& poly) {
    std::vector<AcGePoint3d> out;
    for (int i = 0; i < poly.GetCount(); ++i) {
        ZUB_CPoint3D p;
        poly.ReadPoint(p, static_cast<unsigned>(i));
        out.emplace_back(p.GetX(), p.GetY(), p.GetZ());
    }
    return out;
}

inline void expectPoints(const std::vector<AcGePoint3d>& got, const std::vector<AcGePoint3d>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_LT(got[i].distanceTo(expected[i]), 1e-9)
            << i << ": " << got[i].x << "," << got[i].y << "," << got[i].z;
}

// Corners of face k of G from its lower left corner, anticlockwise.
inline std::vector<AcGePoint3d> gridFace(int k, double dx = 0.0) {
    const double x = k % 2, y = k / 2;
    return {{x + dx, y, 0}, {x + 1 + dx, y, 0}, {x + 1 + dx, y + 1, 0}, {x + dx, y + 1, 0}};
}

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        c3dtest::reset({{39220, L"The object cannot be selected or read."}, {39221, L"Select a 3D object: "}});
        AcApDocument* doc = nullptr;
        ASSERT_EQ(zubtest::NewQuietDrawing(doc), Acad::eOk);
        db_ = doc->database();
    }
    void TearDown() override { zubtest::CloseQuietDrawing(); }

    AcDbObjectId append(AcDbEntity* ent, const ACHAR* layer) {
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db_->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, ent), Acad::eOk);
        space->close();
        if (layer != nullptr) test_layer_for(ent, layer);
        ent->close();
        return id;
    }
    static void test_layer_for(AcDbEntity* ent, const ACHAR* layer) {
        // The drawing's layer table gets the layer on first use.
        AcDbLayerTable* table = nullptr;
        AcDbDatabase* db = ent->database();
        if (db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk) return;
        if (!table->has(layer)) {
            auto* rec = new AcDbLayerTableRecord;
            rec->setName(layer);
            table->add(rec);
            rec->close();
        }
        table->close();
        ent->setLayer(layer);
    }
    // One 3D face; corners 3 and 4 may coincide; edge k invisible when bit k of `hidden` is set.
    AcDbObjectId face3d(const std::vector<AcGePoint3d>& c, const ACHAR* layer, int hidden = 0) {
        auto* face = new AcDbFace(c[0], c[1], c[2], c.size() > 3 ? c[3] : c[2]);
        for (Adesk::UInt16 k = 0; k < 4; ++k)
            if (hidden & (1 << k)) face->makeEdgeInvisibleAt(k);
        return append(face, layer);
    }
    // G as four 3D faces on the layer, in the order f0 .. f3.
    void gridFaces(const ACHAR* layer) {
        for (int k = 0; k < 4; ++k) face3d(gridFace(k), layer);
    }
    // G as one polyface mesh.
    AcDbObjectId gridMesh(const ACHAR* layer, double dx = 0.0) { return append(newGridMesh(dx), layer); }
    static void nameOf(AcDbObjectId id, ads_name& name) { acdbGetAdsName(name, id); }
    // A body read from the mesh (or the first of the faces) and turned into faces.
    static int readBody(ZUB_C3DObjects& body, AcDbObjectId id) {
        ads_name name;
        nameOf(id, name);
        return body.ReadObject(name) && body.EntityToGeometry(8);
    }
    // Entities of model space on the layer that pass `keep`.
    template <class Keep>
    std::vector<AcDbObjectId> onLayer(const ACHAR* layer, Keep keep) {
        std::vector<AcDbObjectId> out;
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db_->modelSpaceId(), AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        for (; !it->done(); it->step()) {
            AcDbEntity* ent = nullptr;
            if (it->getEntity(ent, AcDb::kForRead) != Acad::eOk) continue;
            ACHAR* name = ent->layer();
            if (name != nullptr && std::wstring(name) == layer && keep(ent)) out.push_back(ent->objectId());
            std::free(name);
            ent->close();
        }
        delete it;
        space->close();
        return out;
    }
    std::vector<AcDbObjectId> meshesOn(const ACHAR* layer) {
        return onLayer(layer, [](AcDbEntity* e) { return AcDbPolyFaceMesh::cast(e) != nullptr; });
    }
    std::vector<AcDbObjectId> facesOn(const ACHAR* layer) {
        return onLayer(layer, [](AcDbEntity* e) { return AcDbFace::cast(e) != nullptr; });
    }

    AcDbDatabase* db_ = nullptr;
};

}  // namespace c3dobjtest
