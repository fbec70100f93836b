// Rooms of the older element model as areas: rings of elements into point and bulge arrays,
// areas of bulge polygons and polylines, and the area and perimeter texts of room-info inserts.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDbArc.h"
#include "AcDbAttribute.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "MyEntityFixture.h"
#include "PbEedLists.h"
#include "PbRoomArea.h"
#include "ZubResStringDouble.h"
#include "aced/output.h"
#include "acedads.h"
#include "acedss.h"

namespace {

// An ads_name is an array, which can be neither returned from a function nor kept in a vector, so
// the struct carries it.
struct Name {
    ads_name n;
};

// The helpers draw entities and hand back their names. A test threads the walls of a room into a
// list, links one member to an info insert, runs the update and reads the insert's texts back from
// the drawing.
class PbRoomAreaTest : public mytest::DrawingTest {
protected:
    // The layers must exist before the helpers put walls on them by name. The captured output is
    // emptied because some tests search it for messages.
    void SetUp() override {
        DrawingTest::SetUp();
        aced::output::clearCaptured();
        addLayer(L"MW2A");
        addLayer(L"M_2B");
    }
    Name line(double x1, double y1, double x2, double y2) {
        Name out;
        auto* l = new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
        l->setLayer(L"MW2A");
        append(l, out.n);
        return out;
    }
    // The bulge sits on the first vertex and shapes the segment to the second. It is the tangent
    // of a quarter of the arc's angle: 1.0 is a half circle running counter-clockwise, which bows
    // to the right of the way from start to end.
    Name arcWall(double x1, double y1, double x2, double y2, double bulge) {
        Name out;
        auto* pl = new AcDb2dPolyline;
        pl->appendVertex(new AcDb2dVertex(AcGePoint3d(x1, y1, 0), bulge));
        pl->appendVertex(new AcDb2dVertex(AcGePoint3d(x2, y2, 0), 0.0));
        pl->setLayer(L"M_2B");
        append(pl, out.n);
        return out;
    }
    // The corners run counter-clockwise from the lower left. Only four vertices are stored, so the
    // fourth side exists through the closed flag alone.
    Name rectangle(double x, double y, double w, double h, bool closed = true) {
        Name out;
        auto* pl = new AcDbPolyline;
        const double c[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        for (unsigned i = 0; i < 4; ++i) pl->addVertexAt(i, AcGePoint2d(c[i][0], c[i][1]));
        pl->setClosed(closed);
        append(pl, out.n);
        return out;
    }
    // The set is filled in the order of the members, and that order is the order of the ring. The
    // function returns void because ASSERT_EQ leaves it with a plain return.
    static void thread(const ACHAR* list, const std::vector<Name>& members) {
        ads_name set;
        acedSSAdd(nullptr, nullptr, set);
        for (const Name& m : members) acedSSAdd(m.n, set, set);
        ASSERT_EQ(pb_make_ll(list, set), RTNORM);
        acedSSFree(set);
    }
    // Here last is the highest index in use, not a count: four walls give 3. The -1 it starts with
    // tells a value written by the reader from one left alone.
    struct Ring {
        std::vector<std::array<double, 3>> points;
        std::vector<double> bulges;
        int last = -1;
        int result = 0;
    };
    // Each point is three doubles in a row, the layout of an ads_point, which is what the cast
    // relies on.
    static Ring arrays(const std::vector<Name>& members) {
        ads_name set;
        acedSSAdd(nullptr, nullptr, set);
        for (const Name& m : members) acedSSAdd(m.n, set, set);
        Ring r;
        r.points.resize(members.size() + 2);
        // No wall has a bulge of 9.0, so an entry that the reader leaves unwritten shows up in the
        // comparisons.
        r.bulges.assign(members.size() + 2, 9.0);
        r.result = get_array_point_bulge(set, reinterpret_cast<ads_point*>(r.points.data()), r.bulges.data(), &r.last);
        acedSSFree(set);
        return r;
    }
    static double area(const Ring& r) {
        return get_bulge_polygon_area(reinterpret_cast<const ads_point*>(r.points.data()), r.bulges.data(), r.last);
    }
    // A reference to a block "RAUMINFO" with the attributes "M2" and "M1".
    Name infoInsert() {
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        AcDbObjectId block;
        // The definition is made once per drawing. A second insert finds it and shares it, while
        // the attributes below belong to each reference alone.
        if (table->getAt(L"RAUMINFO", block) != Acad::eOk) {
            auto* record = new AcDbBlockTableRecord;
            record->setName(L"RAUMINFO");
            EXPECT_EQ(table->add(block, record), Acad::eOk);
            record->close();
        }
        table->close();
        auto* ref = new AcDbBlockReference(AcGePoint3d(1, 1, 0), block);
        // Both texts begin as "?", so an attribute that no update reached cannot pass for a
        // measured one.
        for (const ACHAR* tag : {L"M2", L"M1"}) {
            auto* attribute = new AcDbAttribute(AcGePoint3d(1, 1, 0), L"?", tag);
            EXPECT_EQ(ref->appendAttribute(attribute), Acad::eOk);
            attribute->close();
        }
        Name out;
        append(ref, out.n);
        return out;
    }
    // The attributes follow their insert in the drawing, so the walk starts at the insert and
    // stops at the first entity that is not an ATTRIB. Without that stop, a missing tag could be
    // answered from a later insert.
    static std::wstring attribute(const Name& insert, const std::wstring& tag) {
        ads_name at = {insert.n[0], insert.n[1]}, next;
        while (acdbEntNext(at, next) == RTNORM) {
            resbuf* list = acdbEntGet(next);
            // Group 0 is the entity type, 2 the tag and 1 the text. They are copied into strings
            // because the list is released before they are compared.
            std::wstring kind, t, value;
            for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext) {
                if (rb->restype == 0) kind = rb->resval.rstring;
                if (rb->restype == 2) t = rb->resval.rstring;
                if (rb->restype == 1) value = rb->resval.rstring;
            }
            acutRelRb(list);
            if (kind != L"ATTRIB") break;
            if (t == tag) return value;
            at[0] = next[0];
            at[1] = next[1];
        }
        return L"<none>";
    }
    // The member carries "RINF" with the insert's handle; the insert "ABZUG" with the outlines.
    void link(const Name& member, const Name& insert, const std::vector<Name>& deductions) {
        resbuf* rinf = acutBuildList(1002, L"{", 1000, L"RINF", 1005, handleOf(insert.n).c_str(), 1002, L"}", RTNONE);
        resbuf* tail = rinf;
        while (tail->rbnext != nullptr) tail = tail->rbnext;
        // Keep the member's room record in front of the link.
        resbuf* old = My_entgetx_data(member);
        // What the member already has goes first and the link is hung on its end, so both are
        // written as one chain. A member without data gets the link alone.
        if (old != nullptr) {
            resbuf* end = old;
            while (end->rbnext != nullptr) end = end->rbnext;
            end->rbnext = rinf;
            rinf = old;
        }
        setElementData(member.n, rinf);
        if (deductions.empty()) return;
        resbuf* abzug = acutBuildList(1002, L"{", 1000, L"ABZUG", RTNONE);
        // Starts at the name item, behind the opening brace. Each handle is hung on the last item
        // and the closing brace comes after the loop, so two outlines give: brace, ABZUG, handle,
        // handle, brace.
        resbuf* t = abzug->rbnext;
        for (const Name& d : deductions) {
            t->rbnext = acutBuildList(1005, handleOf(d.n).c_str(), RTNONE);
            t = t->rbnext;
        }
        t->rbnext = acutBuildList(1002, L"}", RTNONE);
        setElementData(insert.n, abzug);
    }
    // The items of the entity's "PLAVEX-ARCH" data after the application name, a copy.
    static resbuf* My_entgetx_data(const Name& e) {
        // Extended data is returned only for the applications asked for, so the name has to be
        // passed along.
        resbuf app{};
        app.restype = RTSTR;
        app.resval.rstring = const_cast<ACHAR*>(L"PLAVEX-ARCH");
        resbuf* list = acdbEntGetX(e.n, &app);
        resbuf* rb = list;
        while (rb != nullptr && rb->restype != 1001) rb = rb->rbnext;
        resbuf* out = nullptr;
        // Cutting the chain behind the 1001 item lets the release below free the entity's own
        // groups and the application name, while the items after it survive and pass to the
        // caller. An entity without such data gives null.
        if (rb != nullptr) {
            out = rb->rbnext;
            rb->rbnext = nullptr;
        }
        acutRelRb(list);
        return out;
    }
};

}  // namespace

// Both rings are 4 x 3 and come out with the same corners, the second moved by 10. In the second,
// each line is stored against the ring: the first runs from (14,0) to (10,0), but the next one
// joins it at (14,0), so the ring has to start at (10,0).
TEST_F(PbRoomAreaTest, RingsIntoPointsAndBulges) {
    const std::vector<Name> headToTail = {line(0, 0, 4, 0), line(4, 0, 4, 3), line(4, 3, 0, 3), line(0, 3, 0, 0)};
    const std::vector<Name> reversed = {line(14, 0, 10, 0), line(14, 3, 14, 0), line(10, 3, 14, 3), line(10, 0, 10, 3)};
    for (const auto* ring : {&headToTail, &reversed}) {
        const double dx = ring == &reversed ? 10 : 0;
        const Ring r = arrays(*ring);
        ASSERT_EQ(r.result, RTNORM);
        EXPECT_EQ(r.last, 3);
        const double corners[4][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(r.points[i][0], corners[i][0] + dx, 1e-9) << i;
            EXPECT_NEAR(r.points[i][1], corners[i][1], 1e-9) << i;
            EXPECT_EQ(r.bulges[i], 0.0) << i;
        }
        EXPECT_NEAR(area(r), 12.0, 1e-9);
    }
    // A single element is refused. Since last started at -1, the 0 shows that it is written on
    // failure as well.
    const Ring one = arrays({headToTail[0]});
    EXPECT_EQ(one.result, RTERROR);
    EXPECT_EQ(one.last, 0);
}

TEST_F(PbRoomAreaTest, ArcWallsBulgeTheWayTheRingRunsThroughThem) {
    // A 2 x 2 square whose east side is an arc wall; the ring runs counter-clockwise.
    const Name south = line(0, 0, 2, 0), north = line(2, 2, 0, 2), west = line(0, 2, 0, 0);
    // The chord is 2 and the bulge 1, so the arc is a half circle of radius 1 and adds or takes
    // away pi/2 from the square's 4. A wall stored against the ring has its bulge turned round: -1
    // from (2,2) to (2,0) is +1 from (2,0) to (2,2), hence outward.
    const struct {
        const char* desc;
        double x1, y1, x2, y2, bulge;
        bool arcFirst;
        double area;
    } cases[] = {
        {"stored with the ring, outward", 2, 0, 2, 2, 1.0, false, 4 + M_PI / 2},
        {"stored against the ring, outward", 2, 2, 2, 0, -1.0, false, 4 + M_PI / 2},
        {"stored against the ring, inward", 2, 2, 2, 0, 1.0, false, 4 - M_PI / 2},
        {"first and against the ring, outward", 2, 2, 2, 0, -1.0, true, 4 + M_PI / 2},
        {"first and with the ring, inward", 2, 0, 2, 2, -1.0, true, 4 - M_PI / 2},
    };
    for (const auto& c : cases) {
        const Name east = arcWall(c.x1, c.y1, c.x2, c.y2, c.bulge);
        // With the arc in front there is no earlier element to tell which way it is run through,
        // so its direction has to come from the one after it. Both orders run counter-clockwise.
        const std::vector<Name> ring = c.arcFirst ? std::vector<Name>{east, north, west, south}
                                                  : std::vector<Name>{south, east, north, west};
        const Ring r = arrays(ring);
        ASSERT_EQ(r.result, RTNORM) << c.desc;
        EXPECT_NEAR(area(r), c.area, 1e-9) << c.desc;
        ads_name set;
        acedSSAdd(nullptr, nullptr, set);
        for (const Name& m : ring) acedSSAdd(m.n, set, set);
        double a = 0, perimeter = 0;
        EXPECT_EQ(get_room_area_perimeter(reinterpret_cast<const ads_point*>(r.points.data()), r.bulges.data(),
                                          r.last, &a, &perimeter, set),
                  RTNORM);
        // Three sides of 2 and a half circle of length pi. Inward or outward makes no difference
        // to the length, unlike the area.
        EXPECT_NEAR(perimeter, 6 + M_PI, 1e-9) << c.desc;
        acedSSFree(set);
        acdbEntDel(east.n);
    }
    // An ARC entity counts as its chord.
    auto* arc = new AcDbArc(AcGePoint3d(2, 1, 0), 1.0, -M_PI / 2, M_PI / 2);
    arc->setLayer(L"MW2A");
    Name east;
    append(arc, east.n);
    const Ring r = arrays({south, east, north, west});
    // Index 1 is the east wall. Its arc spans (2,0) to (2,2), so a counted bulge would give about
    // 5.57 instead of 4.
    EXPECT_EQ(r.bulges[1], 0.0);
    EXPECT_NEAR(area(r), 4.0, 1e-9);
}

// The ring reader closes whatever it is given; the check tells a chain that ends where it began,
// in either direction and with an arc wall, from one left open or broken in the middle.
TEST_F(PbRoomAreaTest, TheRingIsTheChainOnlyWhenTheChainIsClosed) {
    // The chains lie over one another in the drawing, and each reaches the functions only through
    // its own set. The broken ones miss by 0.5 at the start, or by 1 between (4,3) and (3,3).
    const struct {
        const char* desc;
        std::vector<Name> chain;
        int closed;
    } cases[] = {
        {"head to tail", {line(0, 0, 4, 0), line(4, 0, 4, 3), line(4, 3, 0, 3), line(0, 3, 0, 0)}, 1},
        {"each stored backwards", {line(4, 0, 0, 0), line(4, 3, 4, 0), line(0, 3, 4, 3), line(0, 0, 0, 3)}, 1},
        {"an arc wall", {line(0, 0, 2, 0), arcWall(2, 0, 2, 2, 1.0), line(2, 2, 0, 2), line(0, 2, 0, 0)}, 1},
        {"three lines, open", {line(0, 0, 4, 0), line(4, 0, 4, 3), line(4, 3, 0, 3)}, 0},
        {"last line short of the start", {line(0, 0, 4, 0), line(4, 0, 4, 3), line(4, 3, 0, 3), line(0, 3, 0, 0.5)}, 0},
        {"a gap in the middle", {line(0, 0, 4, 0), line(4, 0, 4, 3), line(3, 3, 0, 3), line(0, 3, 0, 0)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        const Ring r = arrays(c.chain);
        ASSERT_EQ(r.result, RTNORM) << "the reader makes a ring of any chain";
        ads_name set;
        acedSSAdd(nullptr, nullptr, set);
        for (const Name& m : c.chain) acedSSAdd(m.n, set, set);
        EXPECT_EQ(pb_ring_is_closed(set, reinterpret_cast<const ads_point*>(r.points.data()), r.last), c.closed);
        // Even a closed chain is answered with 0 here: four elements need a last index of 3, and 2
        // is turned down.
        EXPECT_EQ(pb_ring_is_closed(set, reinterpret_cast<const ads_point*>(r.points.data()), r.last - 1), 0)
            << "a last index that is not the set's";
        acedSSFree(set);
    }
}

// These functions work on numbers alone, so no drawing is set up. The angle is four times the arc
// tangent of the bulge, which makes tan(pi/8) a quarter circle, and it keeps the sign of the
// bulge.
TEST(PbBulgeTest, AnglesRadiiAndSegments) {
    const struct {
        double bulge, angle;
    } angles[] = {{1.0, M_PI}, {-1.0, -M_PI}, {0.0, 0.0}, {std::tan(M_PI / 8), M_PI / 2}};
    for (const auto& c : angles) EXPECT_NEAR(get_bulge_angle(c.bulge), c.angle, 1e-12) << c.bulge;
    const ads_point p = {0, 0, 0}, q = {2, 0, 0};
    // For a chord c and bulge b the radius is c(1 + b²) / 4b, here 2 · 2 / 4 = 1. A negative bulge
    // gives a negative radius, so a caller that needs a length must take the absolute value.
    EXPECT_NEAR(get_bulge_radius(p, q, 1.0), 1.0, 1e-12);
    EXPECT_NEAR(get_bulge_radius(p, q, -1.0), -1.0, 1e-12);
    // The area between chord and arc is signed too, which lets it be added to a polygon's area
    // whichever way the side bows.
    EXPECT_NEAR(get_bulge_segment_area(p, q, 1.0), M_PI / 2, 1e-12);
    EXPECT_NEAR(get_bulge_segment_area(p, q, -1.0), -M_PI / 2, 1e-12);
    const ads_point square[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    const double straight[] = {0.0, 0.0, 0.0, 0.0};
    EXPECT_NEAR(get_bulge_polygon_area(square, straight, 3), 4.0, 1e-12);
}

// A right triangle with sides 4, 3 and 5. The area is 6 whether or not the polyline is closed, but
// the length takes in the last side only when it is: 7 open, 12 closed.
TEST_F(PbRoomAreaTest, PolylineMeasuredByItsVertices) {
    const struct {
        bool closed;
        double area, length;
    } cases[] = {{false, 6.0, 7.0}, {true, 6.0, 12.0}};
    for (const auto& c : cases) {
        auto* pl = new AcDb2dPolyline;
        for (const auto& v : {AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(4, 3, 0)})
            pl->appendVertex(new AcDb2dVertex(v, 0.0));
        if (c.closed) pl->makeClosed();
        Name e;
        append(pl, e.n);
        double area = 0, length = 0;
        ASSERT_EQ(get_polyline_area_length(e.n, &area, &length), RTNORM);
        EXPECT_NEAR(area, c.area, 1e-9);
        EXPECT_NEAR(length, c.length, 1e-9);
    }
    const Name notOne = line(0, 0, 1, 1);
    double area = 0, length = 0;
    EXPECT_EQ(get_polyline_area_length(notOne.n, &area, &length), RTERROR);
}

TEST_F(PbRoomAreaTest, RoomTextsLessDeductions) {
    const std::vector<Name> walls = {line(0, 0, 4, 0), line(4, 0, 4, 3), line(4, 3, 0, 3), line(0, 3, 0, 0)};
    thread(L"R6", walls);
    const Name insert = infoInsert();
    // The room measures 12 with a perimeter of 14. The outlines have areas 1 and 2 and perimeters
    // 4 and 6, so the area falls to 9 while the perimeter grows to 24. They overlap, and each is
    // still deducted whole.
    const Name small = rectangle(1, 1, 1, 1), wide = rectangle(0.5, 0.5, 2, 1);
    // The link hangs on the third wall but the update starts from the first, so it has to be found
    // through the room's list. The list is threaded beforehand because linking keeps the data
    // already there.
    link(walls[2], insert, {small, wide});
    ads_name ent = {walls[0].n[0], walls[0].n[1]};
    EXPECT_EQ(update_room_area(ent), RTNORM);
    EXPECT_EQ(handleOf(ent), handleOf(walls[2].n)) << "the member that carries the link";
    EXPECT_EQ(attribute(insert, L"M2"), L"9.00m%%1902");
    EXPECT_EQ(attribute(insert, L"M1"), L"24.00m");

    // With a record of another name in place of ABZUG nothing is deducted, and the texts return to
    // the full 12 and 14.
    setElementData(insert.n, acutBuildList(1002, L"{", 1000, L"OTHER", 1002, L"}", RTNONE));
    ads_name set;
    acedSSAdd(nullptr, nullptr, set);
    // Two walls of one room, and an outline that belongs to no room list and must pass without a
    // message.
    for (const Name& w : {walls[0], walls[1], small}) acedSSAdd(w.n, set, set);
    aced::output::clearCaptured();
    EXPECT_EQ(RechneFlaechenDerBeruehrtenRaeumeNeu(set), 1);
    acedSSFree(set);
    EXPECT_EQ(attribute(insert, L"M2"), L"12.00m%%1902");
    EXPECT_EQ(attribute(insert, L"M1"), L"14.00m");
    EXPECT_EQ(aced::output::captured().find(L"cannot"), std::wstring::npos) << "nothing to say";
}

TEST_F(PbRoomAreaTest, RoomsThatCannotBeUpdated) {
    // A room list without "RINF", an open chain that cannot be traced, an element with no room.
    const std::vector<Name> walls = {line(0, 0, 4, 0), line(4, 0, 4, 3), line(4, 3, 0, 3), line(0, 3, 0, 0)};
    thread(L"R6", walls);
    const Name open = line(20, 0, 24, 0);
    const Name polyline = rectangle(30, 0, 1, 1);
    const struct {
        const Name* ent;
        int result;
    } cases[] = {{&walls[1], PB_ROOM_NO_RINF}, {&open, PB_ROOM_NO_LIST}, {&polyline, PB_ROOM_NO_LIST}};
    for (const auto& c : cases) {
        // The update may put another member's name into its argument, so it is given a copy.
        ads_name ent = {c.ent->n[0], c.ent->n[1]};
        EXPECT_EQ(update_room_area(ent), c.result);
    }
    // A room list broken beyond tracing cannot be gathered; a room of one element with its link
    // cannot be measured. Each is said once.
    zubtest::resourceTexts()[27013] = L"\n<gathered>";
    zubtest::resourceTexts()[27018] = L"\n<measured>";
    const Name a = line(40, 0, 44, 0), b = line(44, 0, 44, 3), lone = line(50, 0, 54, 0);
    thread(L"R9", {a, b});
    // The list is threaded while both lines exist. Erasing one afterwards leaves the other with a
    // list that can no longer be followed.
    acdbEntDel(b.n);
    // A list of one with a link gets past the gathering and the search for RINF, and fails only at
    // measuring, as one element makes no ring.
    thread(L"R4", {lone});
    link(lone, infoInsert(), {});
    ads_name set;
    acedSSAdd(nullptr, nullptr, set);
    for (const Name& m : {a, lone, a, lone}) acedSSAdd(m.n, set, set);
    acedSSAdd(lone.n, set, set);
    aced::output::clearCaptured();
    EXPECT_EQ(RechneFlaechenDerBeruehrtenRaeumeNeu(set), 1);
    acedSSFree(set);
    const std::wstring& said = aced::output::captured();
    EXPECT_NE(said.find(L"<gathered>"), std::wstring::npos);
    // The first and the last match are the same only if the text occurs once. The check above is
    // needed as well, because two failed searches would also be equal.
    EXPECT_EQ(said.find(L"<gathered>"), said.rfind(L"<gathered>"));
    EXPECT_NE(said.find(L"<measured>"), std::wstring::npos);
    ads_name ent = {lone.n[0], lone.n[1]};
    EXPECT_EQ(update_room_area(ent), PB_ROOM_NO_MEASURE);
}

TEST_F(PbRoomAreaTest, RoomPolylinesAreMeasuredThemselvesEachTimeTheyAreTouched) {
    addLayer(L"Z_RAUM");
    addLayer(L"ZRAUM");
    // Areas 12 and 4, perimeters 14 and 8: the rooms differ in both values, so a text written to
    // the wrong insert would show.
    Name room = rectangle(0, 0, 4, 3), other = rectangle(10, 0, 2, 2), plain = rectangle(20, 0, 1, 1);
    for (const Name* r : {&room, &other}) {
        AcDbObjectId id;
        ASSERT_EQ(acdbGetObjectId(id, r->n), Acad::eOk);
        // The layer is changed after the entity is in the drawing, so it is opened by its id. The
        // pointer closes it at the end of the block, before the calls below open it again.
        AcDbObjectPointer<AcDbEntity> e(id, AcDb::kForWrite);
        e->setLayer(L"Z_RAUM");
    }
    {
        AcDbObjectId id;
        ASSERT_EQ(acdbGetObjectId(id, plain.n), Acad::eOk);
        AcDbObjectPointer<AcDbEntity> e(id, AcDb::kForWrite);
        e->setLayer(L"ZRAUM");
    }
    EXPECT_EQ(is_room_polyline(room.n), 1);
    EXPECT_EQ(is_room_polyline(plain.n), 0) << "the layer must begin with Z_";
    const Name first = infoInsert();
    link(room, first, {});
    const Name second = infoInsert();
    link(other, second, {});
    ads_name set;
    acedSSAdd(nullptr, nullptr, set);
    for (const Name& m : {room, other}) acedSSAdd(m.n, set, set);
    // The 1 is no count of rooms: two are measured here, and the same value comes back where none
    // could be.
    EXPECT_EQ(RechneFlaechenDerBeruehrtenRaeumeNeu(set), 1);
    acedSSFree(set);
    EXPECT_EQ(attribute(first, L"M2"), L"12.00m%%1902");
    EXPECT_EQ(attribute(first, L"M1"), L"14.00m");
    EXPECT_EQ(attribute(second, L"M2"), L"4.00m%%1902");
    EXPECT_EQ(attribute(second, L"M1"), L"8.00m");
}
