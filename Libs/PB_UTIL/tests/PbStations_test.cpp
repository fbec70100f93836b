// Stations of polylines: segment records, points at stations and stations of points, the bulge
// over a new chord, powers, and chains of elements turned to run one way.
#include <cmath>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "MyEntityFixture.h"
#include "PbElementGeometry.h"
#include "PbPolyline.h"
#include "PbPolylineEdit.h"
#include "PbPolylineStations.h"
#include "PbEedLists.h"
#include "PbEntityKinds.h"
#include "acedads.h"
#include "acedss.h"

namespace {

// The bulge belongs to the segment that starts at this vertex: 0 is straight, 1 a half circle, and
// a positive one runs counterclockwise. On an open polyline the last vertex's bulge shapes
// nothing.
struct V {
    double x, y, bulge;
};

// Fixture whose helpers draw polylines and read them back as vertices. Those from wallPoly carry a
// layer, an elevation and element data, so that a test can tell whether a replacement took them
// over.
class PbStationsTest : public mytest::DrawingTest {
protected:
    // A lightweight polyline on "M_2B" at elevation 2 with the record { WINF }.
    void wallPoly(const std::vector<V>& vertices, ads_name name) {
        // One test can call wallPoly several times; the flag keeps the layer from being added
        // twice.
        if (!layered_) addLayer(L"M_2B");
        layered_ = true;
        auto* pl = new AcDbPolyline;
        unsigned i = 0;
        for (const V& v : vertices) pl->addVertexAt(i++, AcGePoint2d(v.x, v.y), v.bulge);
        pl->setLayer(L"M_2B");
        pl->setElevation(2.0);
        append(pl, name);
        setElementData(name, acutBuildList(1002, L"{", 1000, L"WINF", 1002, L"}", RTNONE));
    }
    bool layered_ = false;
    static void expectCarried(const ads_name ent) {
        ACHAR layer[256] = {};
        resbuf* list = acdbEntGet(ent);
        for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext)
            if (rb->restype == 8) std::wcscpy(layer, rb->resval.rstring);
        // The strings belong to the list, which is why the layer name is copied out before the
        // list is released.
        acutRelRb(list);
        EXPECT_EQ(std::wstring(layer), L"M_2B");
        EXPECT_EQ(pb_list_name_exist(ent, L"WINF"), RTNORM) << "the element data came along";
    }
    void poly(const std::vector<V>& vertices, ads_name name) {
        auto* pl = new AcDbPolyline;
        unsigned i = 0;
        for (const V& v : vertices) pl->addVertexAt(i++, AcGePoint2d(v.x, v.y), v.bulge);
        append(pl, name);
    }
    void line(double x1, double y1, double x2, double y2, ads_name name) {
        append(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)), name);
    }
    // Rebuilds the vertices from the segment records: the start of each segment, then the end of
    // the last one. Two segments thus give three vertices, and the final bulge is 0 whatever the
    // entity stores there. The result is empty when the segments can't be read.
    static std::vector<V> vertices(const ads_name ent) {
        std::vector<V> out;
        pb::Segments s;
        if (!s.read(ent)) return out;
        const struct_poly* last = nullptr;
        for (const struct_poly* p = s.head; p != nullptr; p = p->next) {
            out.push_back({p->start[0], p->start[1], p->bulge});
            last = p;
        }
        out.push_back({last->end[0], last->end[1], 0.0});
        return out;
    }
};

}  // namespace

TEST_F(PbStationsTest, SegmentRecordsWithLengthsStationsAndMiddles) {
    ads_name corner, half, longOne;
    poly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, corner);
    poly({{0, 0, 1}, {10, 0, 0}}, half);
    std::vector<V> many;
    // 250 vertices one unit apart make 249 segments, so the last record has its middle at 248.5
    // and its end at 249.
    for (int i = 0; i < 250; ++i) many.push_back({static_cast<double>(i), 0, 0});
    poly(many, longOne);

    const struct {
        const ads_name* ent;
        int number;
        // Middle and end are stations counted from the start of the polyline, not of the segment:
        // the corner's second segment begins at 10, so its middle is at 15 and its end at 20. The
        // half circle has a chord of 10, so radius 5 and length 5 pi; running counterclockwise
        // from (0,0), it passes below the chord at (5,-5).
        double length, middle, end, mx, my;
    } cases[] = {
        {&corner, 1, 10, 5, 10, 5, 0},
        {&corner, 2, 10, 15, 20, 10, 5},
        {&half, 1, 5 * M_PI, 2.5 * M_PI, 5 * M_PI, 5, -5},
        {&longOne, 249, 1, 248.5, 249, 248.5, 0},
    };
    for (const auto& c : cases) {
        LISTE_PLINE* head = nullptr;
        ASSERT_EQ(pb_get_data_pline(*c.ent, &head), RTNORM);
        const LISTE_PLINE* p = head;
        while (p != nullptr && p->number != c.number) p = p->next;
        ASSERT_NE(p, nullptr) << c.number;
        EXPECT_NEAR(p->length, c.length, 1e-9);
        EXPECT_NEAR(p->middleStation, c.middle, 1e-9);
        EXPECT_NEAR(p->endStation, c.end, 1e-9);
        EXPECT_NEAR(p->middlePoint[0], c.mx, 1e-9);
        EXPECT_NEAR(p->middlePoint[1], c.my, 1e-9);
        // Only the corner's first record has a successor; in the other cases the number asked for
        // is the last one.
        EXPECT_EQ(p->next == nullptr, c.ent != &corner || c.number == 2) << "the last record ends the list";
        pb_release_liste_pline(&head);
        EXPECT_EQ(head, nullptr);
    }

    // Starting values of 7 show whether a call wrote to its output. For a missing number the kind
    // and the end station become 0, while the point keeps its 7.
    int kind = 7;
    double station = 7;
    ads_point point = {7, 7, 7};
    EXPECT_EQ(pb_get_typ_segment_pline(half, 1, &kind), RTNORM);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(pb_get_typ_segment_pline(corner, 3, &kind), RTNORM);
    EXPECT_EQ(kind, 0) << "a missing number";
    EXPECT_EQ(pb_get_endlg_segment_pline(corner, 3, &station), RTNORM);
    EXPECT_EQ(station, 0.0);
    EXPECT_EQ(pb_get_mitlg_segment_pline(corner, 2, &station), RTNORM);
    EXPECT_EQ(station, 15.0);
    EXPECT_EQ(pb_get_endpkt_segment_pline(corner, 3, point), RTNORM);
    EXPECT_EQ(point[0], 7.0) << "unchanged for a missing number";
    EXPECT_EQ(pb_get_stapkt_segment_pline(corner, 2, point), RTNORM);
    EXPECT_EQ(point[0], 10.0);
    ads_name lineOnly;
    line(0, 0, 1, 0, lineOnly);
    LISTE_PLINE* none = nullptr;
    EXPECT_EQ(pb_get_data_pline(lineOnly, &none), RTERROR);
}

TEST_F(PbStationsTest, PointsAtStationsAndStationsOfPoints) {
    ads_name corner, half;
    poly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, corner);
    poly({{0, 0, 1}, {10, 0, 0}}, half);
    // On straight segments the second point is 0.2 to the right of the running direction: (10.2,2)
    // where the corner runs up, (3,-0.2) where it runs along x. On the half circle it is the
    // centre, (5,0).
    const struct {
        const ads_name* ent;
        double station;
        int result, number;
        double px, py, qx, qy;
    } cases[] = {
        {&corner, 12, RTNORM, 2, 10, 2, 10.2, 2},
        {&corner, 3, RTNORM, 1, 3, 0, 3, -0.2},
        {&corner, 20, RTNORM, 2, 10, 10, 10.2, 10},
        {&corner, 25, RTERROR, 2, 0, 0, 0, 0},
        {&half, 2.5 * M_PI, RTNORM, 1, 5, -5, 5, 0},
    };
    for (const auto& c : cases) {
        ads_point p = {0, 0, 0}, q = {0, 0, 0};
        int number = -1;
        EXPECT_EQ(pb_get_point_on_poli(*c.ent, p, q, c.station, &number), c.result) << c.station;
        EXPECT_EQ(number, c.number) << c.station;
        // Station 25 is past the corner's length of 20. The call fails but still reports the last
        // segment, 2, which is checked above; its points are not.
        if (c.result != RTNORM) continue;
        EXPECT_NEAR(p[0], c.px, 1e-9) << c.station;
        EXPECT_NEAR(p[1], c.py, 1e-9) << c.station;
        EXPECT_NEAR(q[0], c.qx, 1e-9) << c.station;
        EXPECT_NEAR(q[1], c.qy, 1e-9) << c.station;
    }
    // The way back from point to station. (5,5) lies on neither leg of the corner, yet the call
    // succeeds and gives the total length, 20, with the last segment, so RTNORM doesn't prove that
    // the point is on the polyline.
    const struct {
        const ads_name* ent;
        double x, y, station;
        int number;
    } back[] = {{&corner, 10, 4, 14, 2}, {&corner, 4, 0, 4, 1}, {&corner, 5, 5, 20, 2}, {&half, 5, -5, 2.5 * M_PI, 1}};
    for (const auto& c : back) {
        const ads_point at = {c.x, c.y, 0};
        double station = -1;
        int number = -1;
        EXPECT_EQ(pb_get_dist_from_point_poly(*c.ent, at, &station, &number), RTNORM);
        EXPECT_NEAR(station, c.station, 1e-9) << c.x << "," << c.y;
        EXPECT_EQ(number, c.number) << c.x << "," << c.y;
    }
}

TEST(PbStationsMath, BulgeOverANewChordAndPowers) {
    // a and b are the ends of the chord, c is the centre, and the point passed last picks which of
    // the two arcs is meant.
    const ads_point a = {0, 0, 0}, b = {10, 0, 0}, c = {5, 0, 0}, below = {5, -5, 0};
    double bulge = 0;
    EXPECT_EQ(pb_get_bulge_of_arc_new(a, b, c, 5.0, &bulge, below), RTNORM);
    EXPECT_NEAR(bulge, 1.0, 1e-9) << "a half circle";
    // The circle about (5,-5) of radius 5 sqrt 2 through both ends: the minor arc above the
    // chord, the major one below it.
    const ads_point c2 = {5, -5, 0}, above = {5, 5 * std::sqrt(2.0) - 5, 0}, far = {5, -5 - 5 * std::sqrt(2.0), 0};
    // Seen from (5,-5) the ends are 90 degrees apart. The bulge is the tangent of a quarter of the
    // arc's angle: about 0.414 for the minor arc and about 2.414 for the major one of 270 degrees.
    // Both come out positive although the arcs lie on opposite sides of the chord.
    EXPECT_EQ(pb_get_bulge_of_arc_new(a, b, c2, 5 * std::sqrt(2.0), &bulge, above), RTNORM);
    EXPECT_NEAR(bulge, std::tan(M_PI / 8), 1e-9);
    EXPECT_EQ(pb_get_bulge_of_arc_new(a, b, c2, 5 * std::sqrt(2.0), &bulge, far), RTNORM);
    EXPECT_NEAR(bulge, std::tan(3 * M_PI / 8), 1e-9);

    const struct {
        double x;
        int n;
        double value;
    } powers[] = {{2, -2, 0.25}, {2, 0, 1}, {3, 3, 27}, {2, 10, 1024}, {-2, 3, -8}, {0.5, -3, 8}};
    for (const auto& p : powers) EXPECT_DOUBLE_EQ(pb_pow(p.x, p.n), p.value) << p.x << "^" << p.n;
}

TEST_F(PbStationsTest, ChainsTurnedToRunOneWayAndPolylinesReversed) {
    ads_name a, b, c;
    line(0, 0, 4, 0, a);
    line(4, 3, 4, 0, b);  // against the chain
    line(4, 3, 0, 3, c);
    // The set holds only the elements that follow; a starts the chain and is handed over as a copy
    // of its name, because the call overwrites that name.
    ads_name set;
    acedSSAdd(nullptr, nullptr, set);
    acedSSAdd(b, set, set);
    acedSSAdd(c, set, set);
    ads_name first = {a[0], a[1]};
    EXPECT_EQ(pb_check_dir_elems(first, set), RTNORM);
    EXPECT_EQ(first[1], c[1]) << "the entity ends as the last member";
    ads_point s, e;
    ASSERT_EQ(pb_get_points_elem(b, s, e), RTNORM);
    // a ends at (4,0), which was b's end point, so b has to be reversed to start there.
    EXPECT_EQ(s[0], 4.0);
    EXPECT_EQ(s[1], 0.0) << "turned";
    ASSERT_EQ(pb_get_points_elem(c, s, e), RTNORM);
    EXPECT_EQ(s[1], 3.0) << "already running on";
    // Run again: nothing is turned.
    first[0] = a[0], first[1] = a[1];
    EXPECT_EQ(pb_check_dir_elems(first, set), RTNORM);
    ASSERT_EQ(pb_get_points_elem(b, s, e), RTNORM);
    EXPECT_EQ(s[1], 0.0);
    acedSSFree(set);

    // Whole polylines: the vertices in the other order, each bulge negated on its segment.
    ads_name lw;
    poly({{0, 0, 0.5}, {4, 0, 0}, {4, 3, -0.25}}, lw);
    ASSERT_EQ(pb_reverse_poly(lw), RTNORM);
    const std::vector<V> turned = vertices(lw);
    ASSERT_EQ(turned.size(), 3u);
    // The first segment's 0.5 turns up negated on the second segment, from (4,0) to (0,0). The
    // -0.25 was on the last vertex, shapes no segment and doesn't appear.
    const V want[] = {{4, 3, 0}, {4, 0, -0.5}, {0, 0, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(turned[i].x, want[i].x) << i;
        EXPECT_EQ(turned[i].y, want[i].y) << i;
        EXPECT_EQ(turned[i].bulge, want[i].bulge) << i;
    }
    auto* old = new AcDb2dPolyline;
    old->appendVertex(new AcDb2dVertex(AcGePoint3d(0, 0, 0), 0.0));
    old->appendVertex(new AcDb2dVertex(AcGePoint3d(2, 0, 0), 1.0));
    old->appendVertex(new AcDb2dVertex(AcGePoint3d(4, 0, 0), 0.0));
    ads_name oldStyle;
    append(old, oldStyle);
    ASSERT_EQ(pb_reverse_poly(oldStyle), RTNORM);
    const std::vector<V> back = vertices(oldStyle);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].x, 4.0);
    EXPECT_EQ(back[0].bulge, -1.0);
    EXPECT_EQ(back[1].bulge, 0.0);
    EXPECT_EQ(back[2].x, 0.0);
}

TEST_F(PbStationsTest, ReplacementsAreMadeBeforeTheOldPolylineGoes) {
    // A straight segment, then a half circle below (10,0)-(20,0) about (15,0).
    ads_name ent;
    wallPoly({{0, 0, 0}, {10, 0, 1}, {20, 0, 0}}, ent);
    // The old name is kept because the call puts the new polyline's name into ent.
    const ads_name old = {ent[0], ent[1]};
    const std::wstring oldHandle = handleOf(old);
    // (18,-4) is 3 across and 4 down from the centre (15,0), so it lies on the circle of radius 5.
    const ads_point onCircle = {18, -4, 0};
    ASSERT_EQ(pb_change_start_end_poly_new(ent, onCircle, 0), RTNORM);
    EXPECT_NE(handleOf(ent), oldHandle) << "the name names the new polyline";
    EXPECT_EQ(pb_existing_enti(old), RTERROR) << "the old one is erased";
    const std::vector<V> moved = vertices(ent);
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_NEAR(moved[2].x, 18, 1e-9);
    // Counterclockwise from (10,0) to (18,-4) the arc covers about 126.87 degrees; the tangent of
    // a quarter of that is about 0.618, which is (sqrt 5 - 1) / 2.
    EXPECT_NEAR(moved[1].bulge, (std::sqrt(5.0) - 1) / 2, 1e-9) << "the shorter arc on the same circle";
    expectCarried(ent);
    double elevation = 0;
    EXPECT_EQ(pb_get_zKor_polyline(ent, &elevation), RTNORM);
    EXPECT_EQ(elevation, 2.0);
    const ads_point start = {-5, 0, 0};
    // With 1 as the last argument the start is moved instead of the end.
    ASSERT_EQ(pb_change_start_end_poly_new(ent, start, 1), RTNORM);
    EXPECT_EQ(vertices(ent)[0].x, -5.0);
    EXPECT_EQ(vertices(ent)[0].bulge, 0.0);

    // The mode decides only what the arc segment turns into: a lightweight polyline for 0, an arc
    // for 1. The straight segment becomes a line either way.
    const struct {
        int mode;
        int arcKind;
    } modes[] = {{0, PB_LWPOLYLINE}, {1, PB_ARC}};
    for (const auto& m : modes) {
        ads_name whole, set;
        wallPoly({{0, 0, 0}, {10, 0, 1}, {20, 0, 0}}, whole);
        acedSSAdd(nullptr, nullptr, set);
        ASSERT_EQ(pb_explode_poly(whole, set, m.mode), RTNORM);
        EXPECT_EQ(pb_existing_enti(whole), RTERROR);
        Adesk::Int32 n = 0;
        acedSSLength(set, &n);
        ASSERT_EQ(n, 2);
        ads_name first, second;
        acedSSName(set, 0, first);
        acedSSName(set, 1, second);
        EXPECT_EQ(pb_get_el_of_enti(first), PB_LINE);
        EXPECT_EQ(pb_get_el_of_enti(second), m.arcKind) << m.mode;
        expectCarried(first);
        expectCarried(second);
        if (m.arcKind == PB_ARC) {
            AcDbObjectId id;
            ASSERT_EQ(acdbGetObjectId(id, second), Acad::eOk);
            AcDbObjectPointer<AcDbArc> arc(id, AcDb::kForRead);
            ASSERT_EQ(arc.openStatus(), Acad::eOk);
            EXPECT_NEAR(arc->radius(), 5.0, 1e-9);
        }
        acedSSFree(set);
    }
}

TEST_F(PbStationsTest, LineMeetsThePolylinesSegments) {
    ads_name corner;
    poly({{0, 0, 0}, {10, 0, 0}, {10, 10, 1}, {0, 10, 0}}, corner);  // the top bulges up
    const struct {
        double x1, y1, x2, y2;
        // The line counts as unbounded: given from y -1 to 1 at x 5, it still meets the top arc,
        // of centre (5,10) and radius 5, at (5,15). The polyline is open, so the line at y 5 meets
        // nothing on the left side. No meeting at all is an empty list with RTNORM.
        std::vector<std::pair<double, double>> points;
    } cases[] = {
        {5, -1, 5, 1, {{5, 0}, {5, 15}}},
        {-1, 5, 1, 5, {{10, 5}}},
        {20, -1, 20, 1, {}},
    };
    for (const auto& c : cases) {
        const ads_point a = {c.x1, c.y1, 0}, b = {c.x2, c.y2, 0};
        LISTE_POINT* list = nullptr;
        EXPECT_EQ(pb_intersect_line_poly(corner, a, b, &list), RTNORM);
        std::size_t i = 0;
        for (const LISTE_POINT* p = list; p != nullptr; p = p->next, ++i) {
            // Stops before an extra point would index past the wanted ones; the count after the
            // loop catches missing ones.
            ASSERT_LT(i, c.points.size());
            EXPECT_NEAR(p->x, c.points[i].first, 1e-6);
            EXPECT_NEAR(p->y, c.points[i].second, 1e-6);
        }
        EXPECT_EQ(i, c.points.size());
        pb_release_liste_intersect(&list);
        EXPECT_EQ(list, nullptr);
    }
}
