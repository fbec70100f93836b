// Polyline data lists read from a drawing, and the arc data of their first segment.
#include "BogPolyData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbLayerTable.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcGeMatrix3d.h"
#include "ZubDrawingFixture.h"
#include "ZubReportRecorder.h"
#include "acedads.h"
#include "acedtrans.h"
#include "adscodes.h"

namespace {

// A vertex in plan; its bulge belongs to the segment that starts there.
struct Vtx {
    double x, y, bulge;
};

class PolyDataBase : public ::testing::Test {
protected:
    void SetUp() override { zubtest::recordedReportCount() = 0; }
};

class PolyDataTest : public zubtest::WithNewDrawing<PolyDataBase> {
protected:
    void addLayer(const ACHAR* name) {
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db_->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        auto* rec = new AcDbLayerTableRecord;
        rec->setName(name);
        ASSERT_EQ(table->add(rec), Acad::eOk);
        rec->close();
        table->close();
    }
    // Appends the entity to model space and gives its name.
    void append(AcDbEntity* ent, ads_name& name) {
        // The ASSERT macros need a function returning void, so the name goes out through the
        // parameter.
        ASSERT_EQ(acdbGetAdsName(name, zubtest::AppendToModelSpace(db_, ent)), Acad::eOk);
    }
    void lwPolyline(const std::vector<Vtx>& vertices, bool closed, const ACHAR* layer, double thickness,
                    ads_name& name) {
        auto* pl = new AcDbPolyline;
        for (unsigned i = 0; i < vertices.size(); ++i)
            pl->addVertexAt(i, AcGePoint2d(vertices[i].x, vertices[i].y), vertices[i].bulge);
        pl->setClosed(closed);
        pl->setThickness(thickness);
        // A null layer leaves the polyline on its default layer, which the second test reads back
        // as "0".
        if (layer != nullptr) pl->setLayer(layer);
        append(pl, name);
    }
    // Flattens the linked list in order so that it can be compared as a whole. On the way it
    // checks that each vertex has an empty entity name and handle, as the vertices of a
    // lightweight polyline are no entities of their own.
    static std::vector<Vtx> vertices(const PLDATA* record) {
        std::vector<Vtx> out;
        for (const PLDATA_VERTEX* v = record->vertices; v != nullptr; v = v->next) {
            out.push_back({v->point[0], v->point[1], v->bulge});
            EXPECT_EQ(v->entity[0], 0);
            EXPECT_EQ(v->handle[0], L'\0');
        }
        return out;
    }
};

// Lets EXPECT_EQ compare whole vertex vectors. Coordinates pass through a transformation and get a
// wider tolerance than the bulge.
bool operator==(const Vtx& a, const Vtx& b) {
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.bulge - b.bulge) < 1e-12;
}

}  // namespace

TEST_F(PolyDataTest, ClosedPolylineInTheUserCoordinateSystem) {
    const std::wstring longLayer = L"A-LAYER-NAME-OF-FORTY-CHARACTERS-LONG-X";
    addLayer(longLayer.c_str());
    ads_name name;
    lwPolyline({{0, 0, 0.5}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}, true, longLayer.c_str(), 2.5, name);
    // The user coordinate system has its origin at (10, 20): the vertices come in its coordinates.
    AcGeMatrix3d ucs;
    // The polyline was made in world coordinates, so reading subtracts the origin: (0,0) becomes
    // (-10,-20) and (4,3) becomes (-6,-17). The bulges stay as they are, since a shift does not
    // change the shape.
    ucs.setToTranslation(AcGeVector3d(10, 20, 0));
    ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);

    PLDATA* record = nullptr;
    ASSERT_EQ(get_pldata(name, &record), RTNORM);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(vertices(record), (std::vector<Vtx>{{-10, -20, 0.5}, {-6, -20, 0}, {-6, -17, 0}, {-10, -17, 0}}));
    EXPECT_EQ(record->entity[0], name[0]);
    EXPECT_EQ(record->entity[1], name[1]);
    ACHAR handle[20] = {};
    AcDbObjectId id;
    ASSERT_EQ(acdbGetObjectId(id, name), Acad::eOk);
    id.handle().getIntoAsciiBuffer(handle);
    EXPECT_EQ(std::wstring(record->handle), std::wstring(handle));
    // The name has 39 characters and the record keeps the first 33, so a long layer name comes
    // back cut short.
    EXPECT_EQ(std::wstring(record->layer), longLayer.substr(0, 33));
    EXPECT_EQ(record->thickness, 2.5);
    EXPECT_EQ(record->normal[0], 0.0);
    EXPECT_EQ(record->normal[2], 1.0);

    // The first segment is an arc: its end points, middle and centre.
    ads_point p0, p1, m, c;
    double bulge = 0.0, thickness = 0.0;
    ASSERT_EQ(math_dat_polyarc(record, p0, p1, m, c, &bulge, &thickness), RTNORM);
    EXPECT_EQ(bulge, 0.5);
    EXPECT_EQ(thickness, 2.5);
    EXPECT_NEAR(p1[0], -6, 1e-9);
    // Bulge 0.5 on a chord of 4: sagitta 1 below the chord (counter-clockwise from left to right).
    EXPECT_NEAR(m[0], -8, 1e-9);
    EXPECT_NEAR(m[1], -21, 1e-9);
    EXPECT_NEAR(c[0], -8, 1e-9);
    // The radius is chord * (1 + b * b) / (4 * b) = 4 * 1.25 / 2 = 2.5. The arc's lowest point is
    // at -21, so the centre is at -21 + 2.5 = -18.5.
    EXPECT_NEAR(c[1], -20 + 1.5, 1e-9);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);

    // The vertices can be freed ahead of the record. free_PLDATA must then cope with the empty
    // list, and it takes the pointer's address so that it can set it to null.
    free_PLDATA_vertices(record);
    EXPECT_EQ(record->vertices, nullptr);
    free_PLDATA(&record);
    EXPECT_EQ(record, nullptr);
    free_PLDATA(&record);  // a pointer to null is left alone
    EXPECT_EQ(record, nullptr);
}

TEST_F(PolyDataTest, StraightFirstSegmentAndUnreadableEntities) {
    ads_name name;
    // The second segment is an arc and the first is straight. Only the first counts, so asking for
    // arc data must fail.
    lwPolyline({{0, 0, 0}, {4, 0, 1}, {4, 3, 0}}, false, nullptr, 0.0, name);
    PLDATA* record = nullptr;
    ASSERT_EQ(get_pldata(name, &record), RTNORM);
    ads_point p0, p1, m, c;
    double bulge = 9, thickness = 9;
    EXPECT_EQ(math_dat_polyarc(record, p0, p1, m, c, &bulge, &thickness), RTERROR);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
    // The same question asked by entity name instead of by record: it fails the same way and adds
    // one report.
    EXPECT_EQ(get_polyarc(name, p0, p1, m, c, &bulge, &thickness), RTERROR);
    EXPECT_EQ(zubtest::recordedReportCount(), 2);
    EXPECT_EQ(std::wstring(record->layer), L"0");
    free_PLDATA(&record);

    // A null record has no first segment.
    EXPECT_EQ(math_dat_polyarc(nullptr, p0, p1, m, c, &bulge, &thickness), RTERROR);
    EXPECT_EQ(zubtest::recordedReportCount(), 3);

    // A line is no polyline: 0, the output untouched.
    ads_name line;
    append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), line);
    // An address that is never followed, only compared: it shows that a refused entity leaves the
    // caller's pointer alone.
    PLDATA* untouched = reinterpret_cast<PLDATA*>(0x1);
    EXPECT_EQ(get_pldata(line, &untouched), 0);
    EXPECT_EQ(untouched, reinterpret_cast<PLDATA*>(0x1));
    EXPECT_EQ(zubtest::recordedReportCount(), 4);
    // The 0 of get_pldata comes through, so a caller can tell an entity that is no polyline (0)
    // from a polyline whose first segment is straight (RTERROR).
    EXPECT_EQ(get_polyarc(line, p0, p1, m, c, &bulge, &thickness), 0);
}
