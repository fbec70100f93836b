// Polyline data and bulge arcs, the closed POLYLINE maker, and the editing of polyline elements,
// on small drawings.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "MyEntityFixture.h"
#include "PbAllgem.h"
#include "PbEntityKinds.h"
#include "PbPolyline.h"
#include "PbPolylineEdit.h"
#include "ZUB_CPoly2D.h"
#include "acedads.h"
#include "detail/ZubScopedChain.h"

namespace {

// Checks polylines through their segment records, the geometry of bulge arcs, and the functions
// that create, reverse, extend, convert and split them. Most tests append entities to an empty
// drawing, call one function and read the result back with verticesOf(), which yields x, y and
// bulge per vertex. Several editing functions replace the entity and overwrite the name passed in,
// so tests copy the old name first to see what became of it. Expected values are worked out by
// hand from simple shapes, above all the half circle from (0,0) to (2,0).
constexpr double kPi = std::numbers::pi;
// A bulge is the tangent of a quarter of the arc's included angle, so a quarter circle of pi/2 has
// tan(pi/8), about 0.4142, and a half circle has tan(pi/4) = 1.
const double kTanPi8 = std::tan(kPi / 8.0);

// The bulge describes the segment that leaves the vertex. On the last vertex it matters only if
// the polyline is closed.
struct Vertex {
    double x, y, bulge;
};

class PbPolylineTest : public mytest::DrawingTest {
protected:
    void lwpoly(const std::vector<Vertex>& vertices, bool closed, ads_name name) {
        auto* pl = new AcDbPolyline;
        for (unsigned i = 0; i < vertices.size(); ++i)
            pl->addVertexAt(i, AcGePoint2d(vertices[i].x, vertices[i].y), vertices[i].bulge);
        pl->setClosed(closed);
        append(pl, name);
    }

    // The vertices of a 2D or lightweight polyline as the polyline record reads them.
    static std::vector<Vertex> verticesOf(const ads_name name) {
        ZUB_CPoly2D poly;
        std::vector<Vertex> out;
        // An entity that cannot be read gives an empty list, so expectVertices() fails on the
        // count and does not index anything.
        if (!poly.ReadPoly2d(name)) return out;
        for (int i = 0; i < poly.GetCount(); ++i) {
            AcGePoint3d p;
            double bulge = 0.0;
            poly.GetPointAt(i, p);
            poly.GetBulgeAt(i, bulge);
            out.push_back({p.x, p.y, bulge});
        }
        return out;
    }

    static void expectVertices(const ads_name name, const std::vector<Vertex>& expected) {
        const std::vector<Vertex> got = verticesOf(name);
        // The sizes are asserted before the loop indexes both lists. A failure leaves only this
        // helper, and the calling test goes on.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(got[i].x, expected[i].x, 1e-9);
            EXPECT_NEAR(got[i].y, expected[i].y, 1e-9);
            EXPECT_NEAR(got[i].bulge, expected[i].bulge, 1e-9);
        }
    }

    static int entityCount() {
        int n = 0;
        ads_name ent;
        // acdbEntNext also steps into the vertices and the end record of old-style polylines,
        // whereas a lightweight polyline counts as one. The tests that use this count make
        // lightweight ones only.
        for (int s = acdbEntNext(nullptr, ent); s == RTNORM; s = acdbEntNext(ent, ent)) ++n;
        return n;
    }
};

}  // namespace

TEST_F(PbPolylineTest, SegmentRecordsOfOpenAndClosedPolylines) {
    // Four vertices give four segments when closed and three when open, because the side of 3 from
    // (0,3) back to (0,0) exists only through closing.
    const std::vector<Vertex> rectangle = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    const struct Case {
        const char* desc;
        std::vector<Vertex> vertices;
        bool closed;
        std::vector<double> lengths;
    } cases[] = {
        {"closed rectangle", rectangle, true, {4, 3, 4, 3}},
        {"open rectangle", rectangle, false, {4, 3, 4}},
        {"closing arc over a chord of 2", {{0, 0, 0}, {2, 0, 1}}, true, {2, kPi}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ads_name pl;
        lwpoly(c.vertices, c.closed, pl);
        struct_poly* head = nullptr;
        int count = -1;
        ASSERT_EQ(pb_get_data_polyline(pl, &head, &count), RTNORM);
        EXPECT_EQ(count, static_cast<int>(c.lengths.size()));
        int i = 0;
        for (const struct_poly* rec = head; rec != nullptr; rec = rec->next, ++i) {
            // Stops a list longer than the reported count before lengths and vertices are indexed
            // past their end.
            ASSERT_LT(i, count);
            EXPECT_EQ(rec->index, i);
            EXPECT_NEAR(rec->length, c.lengths[i], 1e-9);
            EXPECT_DOUBLE_EQ(rec->start[0], c.vertices[i].x);
            // The index wraps for the closing segment: in the closed rectangle, record 3 ends at
            // vertex (3 + 1) % 4 = 0.
            const Vertex& to = c.vertices[(i + 1) % c.vertices.size()];
            EXPECT_DOUBLE_EQ(rec->end[0], to.x);
            EXPECT_DOUBLE_EQ(rec->end[1], to.y);
            EXPECT_DOUBLE_EQ(rec->bulge, c.vertices[i].bulge);
        }
        // The list must also not end early; together with the check inside the loop this ties its
        // length to the count.
        EXPECT_EQ(i, count);
        pb_free_struct_poly(&head);
        EXPECT_EQ(head, nullptr);
    }

    // No segment: a closed polyline of one vertex, and an entity that is no polyline.
    ads_name single, line;
    lwpoly({{1, 1, 0}}, true, single);
    append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), line);
    for (const auto* name : {single, line}) {
        struct_poly* head = nullptr;
        // Preset to a value no count can have, so the test sees that a failed call leaves it
        // alone.
        int count = -1;
        EXPECT_EQ(pb_get_data_polyline(name, &head, &count), RTERROR);
        EXPECT_EQ(head, nullptr);
        EXPECT_EQ(count, -1);
    }
}

TEST_F(PbPolylineTest, CentreRadiusAndBulgeOfArcs) {
    const ads_point start = {0, 0, 0}, end = {2, 0, 0};
    // With chord 2 and bulge 0.5 the radius is 2 * (1 + 0.25) / (4 * 0.5) = 1.25, and the centre
    // lies 2 * (1 - 0.25) / (4 * 0.5) = 0.75 off the chord. A negative bulge puts it on the other
    // side. A length of 0 means that the length is not checked for that row.
    const struct Case {
        double bulge, cx, cy, radius, length;
    } cases[] = {
        {1, 1, 0, 1, kPi}, {-1, 1, 0, 1, kPi}, {0.5, 1, 0.75, 1.25, 0}, {-0.5, 1, -0.75, 1.25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bulge);
        ads_point centre;
        double radius = 0.0;
        ASSERT_EQ(pb_get_mp_rad_of_polyarc_p(start, end, c.bulge, centre, &radius), RTNORM);
        EXPECT_NEAR(centre[0], c.cx, 1e-9);
        EXPECT_NEAR(centre[1], c.cy, 1e-9);
        EXPECT_NEAR(radius, c.radius, 1e-9);
        if (c.length > 0) {
            double length = 0.0;
            pb_get_length_polyseg(start, end, c.bulge, &length);
            EXPECT_NEAR(length, c.length, 1e-9);
        }
        double bulge = 0.0;
        // Feeds the centre and radius just computed back in. For a half circle the centre lies on
        // the chord, so both sides share the same centre and radius and the sign cannot be
        // recovered.
        ASSERT_EQ(pb_get_bulge_of_arc(start, end, centre, radius, &bulge), RTNORM);
        // A half circle is +1 whichever side it was meant to lie on.
        EXPECT_NEAR(bulge, std::fabs(c.bulge) == 1 ? 1.0 : c.bulge, 1e-9);
    }

    // A bulge of 1e-6 is straight.
    ads_point centre = {9, 9, 9};
    // The radius is preset to 9 to show that the refused call does not write it. The length
    // function still answers for the same bulge, with the chord of 2.
    double radius = 9.0, length = 0.0;
    EXPECT_EQ(pb_get_mp_rad_of_polyarc_p(start, end, 1e-6, centre, &radius), RTERROR);
    EXPECT_EQ(radius, 9.0);
    pb_get_length_polyseg(start, end, 1e-6, &length);
    EXPECT_DOUBLE_EQ(length, 2.0);
}

TEST_F(PbPolylineTest, PointsOnAnArcAndAtDistancesAlongIt) {
    // The arc from (0,0) to (2,0) with bulge 1 runs through (1,-1).
    const ads_point start = {0, 0, 7}, end = {2, 0, 8}, centre = {1, 0, 0};
    // (1,1) is on the circle but on the half that the arc does not cover. The last two rows probe
    // the tolerance: 1e-6 off the arc still counts as on it, 2e-5 no longer does.
    const struct Case {
        double x, y;
        bool on;
        double length;
    } cases[] = {
        {1, -1, true, kPi / 2}, {1, 1, false, 0}, {2, 0, true, kPi},
        {1, -1 - 1e-6, true, kPi / 2}, {1, -1 - 2e-5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        const ads_point p = {c.x, c.y, 0};
        EXPECT_EQ(pb_point_lies_on_polyarc(start, end, 1.0, centre, 1.0, p), c.on ? RTNORM : RTERROR);
        double length = -1.0;
        EXPECT_EQ(pb_get_dist_point_arcstart(start, end, 1.0, centre, 1.0, p, &length), c.on ? RTNORM : RTERROR);
        if (c.on) {
            // Looser than elsewhere, because one accepted point lies slightly off the arc itself.
            EXPECT_NEAR(length, c.length, 1e-5);
        }
    }

    // At the ends the stored points come back with their own heights 7 and 8, while a point
    // between them has z = 0. A distance 5e-6 past the arc length of pi still yields the end
    // point, but 1 past it is refused.
    const struct Along {
        double distance;
        int status;
        double x, y, z;
    } along[] = {
        {0, RTNORM, 0, 0, 7}, {kPi / 2, RTNORM, 1, -1, 0}, {kPi + 5e-6, RTNORM, 2, 0, 8}, {kPi + 1, RTERROR, 0, 0, 0},
    };
    for (const Along& a : along) {
        SCOPED_TRACE(a.distance);
        ads_point p;
        EXPECT_EQ(pb_get_point_arc_through_dist_arcstart(start, end, 1.0, centre, 1.0, p, a.distance), a.status);
        // After a refusal the point is not read, as the call need not have set it.
        if (a.status != RTNORM) continue;
        EXPECT_NEAR(p[0], a.x, 1e-9);
        EXPECT_NEAR(p[1], a.y, 1e-9);
        EXPECT_NEAR(p[2], a.z, 1e-9);
    }
}

TEST_F(PbPolylineTest, PointsAlongAPolylineAndItsElevation) {
    ads_name pl;
    lwpoly({{0, 0, 0}, {4, 0, 0}, {10, 0, 0}}, false, pl);
    // 2 falls in the first segment and 7 lies 3 into the second. 12 is beyond the total length of
    // 10 and is expected on the extension of the last segment, at x = 12, not as an error.
    const struct Case {
        double distance, x;
    } cases[] = {{2, 2}, {7, 7}, {12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        ads_point p;
        double angle = 0.0;
        ASSERT_EQ(pb_get_point_arc_through_dist_Polystart(pl, p, c.distance, &angle), RTNORM);
        EXPECT_NEAR(p[0], c.x, 1e-9);
        EXPECT_NEAR(p[1], 0, 1e-9);
        // The segments run along +x, so the angle returned is that of the perpendicular, not of
        // the segment.
        EXPECT_NEAR(angle, kPi / 2, 1e-9);
    }

    double elevation = -1.0;
    ASSERT_EQ(pb_set_zKor_polyline(pl, 2.5), RTNORM);
    ASSERT_EQ(pb_get_zKor_polyline(pl, &elevation), RTNORM);
    EXPECT_DOUBLE_EQ(elevation, 2.5);
    ads_name line;
    append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), line);
    EXPECT_EQ(pb_get_zKor_polyline(line, &elevation), RTERROR);
    EXPECT_EQ(pb_set_zKor_polyline(line, 1.0), RTERROR);
}

TEST_F(PbPolylineTest, ClosedPolylinesWithAndWithoutColour) {
    const ads_point points[] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    const double bulges[] = {0, 0.5, 0, 0};
    for (const int color : {1234, 1}) {
        SCOPED_TRACE(color);
        // The 3 is the index of the last point, not the number of points; four vertices are
        // expected below.
        ASSERT_EQ(pb_make_poli_cl(points, bulges, 3, 0.0, color), RTNORM);
        ads_name header;
        ASSERT_EQ(acdbEntLast(header), RTNORM);
        int vertices = 0;
        // The walk starts from a copy, since acdbEntNext overwrites the name as it moves from the
        // header through the vertices to the end record.
        ads_name ent = {header[0], header[1]};
        for (bool more = true; more;) {
            zub::detail::ScopedChain list(acdbEntGet(ent));
            ASSERT_TRUE(list);
            std::wstring type;
            // Presets for groups that may be absent. Colour 1234 must leave out group 62, so 0 is
            // then expected, while colour 1 must appear as it is on each record.
            int group62 = 0, group70 = -1;
            const resbuf* normal = nullptr;
            const resbuf* point = nullptr;
            double bulge = 0.0;
            for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext) {
                if (rb->restype == 0) type = rb->resval.rstring;
                if (rb->restype == 62) group62 = rb->resval.rint;
                if (rb->restype == 70) group70 = rb->resval.rint;
                if (rb->restype == 210) normal = rb;
                if (rb->restype == 10) point = rb;
                if (rb->restype == 42) bulge = rb->resval.rreal;
            }
            SCOPED_TRACE(type);
            EXPECT_EQ(group62, color == 1234 ? 0 : color) << "no colour group means by layer";
            if (type == L"POLYLINE") {
                // Bit 1 of group 70 on the header marks the polyline as closed.
                EXPECT_EQ(group70 & 1, 1);
                ASSERT_NE(normal, nullptr);
                EXPECT_DOUBLE_EQ(normal->resval.rpoint[2], 1.0);
            } else if (type == L"VERTEX") {
                ASSERT_NE(point, nullptr);
                EXPECT_DOUBLE_EQ(point->resval.rpoint[0], points[vertices][0]);
                EXPECT_DOUBLE_EQ(point->resval.rpoint[1], points[vertices][1]);
                EXPECT_DOUBLE_EQ(bulge, bulges[vertices]);
                ++vertices;
            }
            // Ends at the polyline's own end record, so the walk does not run on into entities
            // that follow it.
            more = type != L"SEQEND" && acdbEntNext(ent, ent) == RTNORM;
        }
        EXPECT_EQ(vertices, 4);
    }
}

TEST_F(PbPolylineTest, ReversingTwoVertexElements) {
    ads_name lw, three;
    lwpoly({{0, 0, 0.5}, {3, 4, 0}}, false, lw);
    lwpoly({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false, three);
    ASSERT_EQ(pb_change_direction_poli(lw), RTNORM);
    // Running the same arc backwards turns its direction of rotation round, so the sign of the
    // bulge flips. It sits on the new first vertex, which now starts the segment.
    expectVertices(lw, {{3, 4, -0.5}, {0, 0, 0}});
    // Only two-vertex polylines are reversed; with three vertices the call fails and the points
    // stay as they were.
    EXPECT_EQ(pb_change_direction_poli(three), RTERROR);
    expectVertices(three, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});

    // A 2D POLYLINE whose vertices carry data of the element model.
    auto* old = new AcDb2dPolyline;
    ads_name pl;
    append(old, pl);
    {
        AcDbObjectId id;
        acdbGetObjectId(id, pl);
        // The block closes the polyline again before its vertices are reached by name below. The
        // vertices are closed one by one, since appendVertex leaves them open.
        AcDbObjectPointer<AcDb2dPolyline> open(id, AcDb::kForWrite);
        ASSERT_EQ(open.openStatus(), Acad::eOk);
        auto* v1 = new AcDb2dVertex(AcGePoint3d(0, 0, 0), 0.25);
        auto* v2 = new AcDb2dVertex(AcGePoint3d(5, 0, 0), 0.0);
        ASSERT_EQ(open->appendVertex(v1), Acad::eOk);
        ASSERT_EQ(open->appendVertex(v2), Acad::eOk);
        v1->close();
        v2->close();
    }
    // From the header, the first step of acdbEntNext reaches the first vertex and the second step
    // the other one, so A goes to (0,0) and B to (5,0).
    ads_name vertex = {pl[0], pl[1]};
    for (const ACHAR* tag : {L"A", L"B"}) {
        ASSERT_EQ(acdbEntNext(vertex, vertex), RTNORM);
        setElementData(vertex, acutBuildList(1002, L"{", 1000, tag, 1002, L"}", RTNONE));
    }
    ASSERT_EQ(pb_change_direction_poli(pl), RTNORM);
    expectVertices(pl, {{5, 0, -0.25}, {0, 0, 0}});
    vertex[0] = pl[0];
    vertex[1] = pl[1];
    resbuf* apps = acutBuildList(RTSTR, L"PLAVEX-ARCH", RTNONE);
    // The tags are expected in the same order as before, although the points have changed places.
    // The data thus stays with the vertex's position: A is now found at (5,0).
    for (const ACHAR* tag : {L"A", L"B"}) {
        ASSERT_EQ(acdbEntNext(vertex, vertex), RTNORM);
        zub::detail::ScopedChain list(acdbEntGetX(vertex, apps));
        bool found = false;
        for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext)
            found = found || (rb->restype == 1000 && std::wstring(rb->resval.rstring) == tag);
        EXPECT_TRUE(found) << "vertex data " << std::string(tag, tag + 1);
    }
    acutRelRb(apps);
}

TEST_F(PbPolylineTest, MovingAnEndReplacesThePolyline) {
    ads_name arc, straight;
    lwpoly({{0, 0, 1}, {2, 0, 0}}, false, arc);
    lwpoly({{0, 0, 0}, {3, 0, 0}}, false, straight);
    // The call writes the new polyline's name into arc, so the old name is kept to show that the
    // old entity is gone.
    ads_name old = {arc[0], arc[1]};
    const ads_point below = {1, -1, 0};
    ASSERT_EQ(pb_change_start_end_poli(arc, below, 2), RTNORM);
    EXPECT_NE(pb_compare_entity_p(old, arc), 0) << "a new polyline";
    EXPECT_EQ(pb_get_el_of_enti(old), RTERROR) << "the old one is erased";
    // The new end is halfway round the half circle, so the segment becomes a quarter arc with
    // tan(pi/8). The 1 left on the last vertex draws nothing, as the polyline is open.
    expectVertices(arc, {{0, 0, kTanPi8}, {1, -1, 1}});

    // Here 1 selects the start, where 2 above selected the end. A straight segment may be moved to
    // any point, even one off its old line.
    const ads_point elsewhere = {-1, 2, 0};
    ASSERT_EQ(pb_change_start_end_poli(straight, elsewhere, 1), RTNORM);
    expectVertices(straight, {{-1, 2, 0}, {3, 0, 0}});

    ads_name line;
    append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), line);
    EXPECT_EQ(pb_change_start_end_poli(line, elsewhere, 1), RTERROR);
    EXPECT_EQ(pb_get_el_of_enti(line), PB_LINE) << "nothing is erased";
}

TEST_F(PbPolylineTest, LinesAndArcsBecomePolylines) {
    addLayer(L"MW2A");
    // Both ends are at z = 5. The vertices of a lightweight polyline are flat, so this height has
    // to come back as its elevation.
    auto* lineEnt = new AcDbLine(AcGePoint3d(0, 0, 5), AcGePoint3d(10, 0, 5));
    lineEnt->setLayer(L"MW2A");
    ads_name line, arc, circle;
    append(lineEnt, line);
    append(new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, kPi / 2), arc);
    append(new AcDbArc(AcGePoint3d(0, 0, 0), 1, 0, kPi / 2), circle);
    ASSERT_EQ(acdbEntDel(circle), RTNORM);  // an entity that cannot be read

    ads_name oldLine = {line[0], line[1]};
    ASSERT_EQ(pb_elem_to_poli(line, 1234), RTNORM);
    EXPECT_EQ(pb_get_el_of_enti(oldLine), RTERROR);
    ASSERT_EQ(pb_get_el_of_enti(line), PB_LWPOLYLINE);
    expectVertices(line, {{0, 0, 0}, {10, 0, 0}});
    double elevation = 0.0;
    pb_get_zKor_polyline(line, &elevation);
    EXPECT_DOUBLE_EQ(elevation, 5.0);
    {
        AcDbObjectId id;
        acdbGetObjectId(id, line);
        AcDbObjectPointer<AcDbEntity> open(id, AcDb::kForRead);
        ACHAR* layer = open->layer();
        EXPECT_EQ(std::wstring(layer), L"MW2A");
        std::free(layer);
    }

    ASSERT_EQ(pb_elem_to_poli(arc, 1234), RTNORM);
    // The arc runs counterclockwise from angle 0 to pi/2, hence from (1,0) to (0,1) with a
    // positive bulge. The last vertex is expected to carry the same bulge.
    expectVertices(arc, {{1, 0, kTanPi8}, {0, 1, kTanPi8}});

    // A polyline passed in again is refused and its name is left alone, so the copy must still
    // match.
    ads_name polyline = {line[0], line[1]};
    EXPECT_EQ(pb_elem_to_poli(polyline, 1234), RTERROR);
    EXPECT_EQ(pb_compare_entity_p(polyline, line), 0) << "another kind stays as it is";
}

TEST_F(PbPolylineTest, SplittingAtAPoint) {
    ads_name pl, arc;
    lwpoly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false, pl);
    lwpoly({{0, 0, 1}, {2, 0, 0}}, false, arc);
    // Counted after both source polylines exist. A split adds two polylines and keeps its source,
    // so two splits give 4 more.
    const int before = entityCount();
    ads_name first, second;
    // The point lies on the second segment. The first part keeps the corner (10,0) and ends at the
    // point, and the second part starts there.
    const ads_point at = {10, 4, 0};
    ASSERT_EQ(pb_break_poli_at_point(pl, first, second, at), RTNORM);
    expectVertices(first, {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}});
    expectVertices(second, {{10, 4, 0}, {10, 10, 0}});
    EXPECT_EQ(pb_get_el_of_enti(pl), PB_LWPOLYLINE) << "the polyline stays";

    // The middle of the half circle: two quarter arcs.
    const ads_point middle = {1, -1, 0};
    ASSERT_EQ(pb_break_poli_at_point(arc, first, second, middle), RTNORM);
    expectVertices(first, {{0, 0, kTanPi8}, {1, -1, 0}});
    // Each half of the split arc spans a quarter circle, so its bulge is recomputed from 1 to
    // tan(pi/8). Keeping the old value would turn each part into a half circle of its own.
    expectVertices(second, {{1, -1, kTanPi8}, {2, 0, 0}});
    EXPECT_EQ(entityCount(), before + 4);

    // A point on no segment makes nothing.
    const ads_point off = {5, 5, 0};
    // Stays zero if the refused call writes no name, and the unchanged count shows that nothing
    // was left behind in the drawing.
    ads_name untouched = {0, 0};
    EXPECT_EQ(pb_break_poli_at_point(pl, untouched, untouched, off), RTERROR);
    EXPECT_EQ(untouched[0], 0);
    EXPECT_EQ(entityCount(), before + 4);
}
