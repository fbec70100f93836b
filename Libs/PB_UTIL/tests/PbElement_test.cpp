// Element geometry, the entity creators, the object readers and the object changes of the
// utility library, on small drawings.
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "AcDbArc.h"
#include "AcDbFace.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbText.h"
#include "MyEntityFixture.h"
#include "PbAllgem.h"
#include "PbElementGeometry.h"
#include "PbEntityCreate.h"
#include "PbObjectChange.h"
#include "PbObjectRead.h"
#include "acedads.h"
#include "detail/ZubScopedChain.h"
#include "acedss.h"

namespace {

// Checks element geometry, the functions that create entities, the readers and the functions that
// change objects. Entities are made either directly as database objects or by the creators under
// test. Creators return only a status, so their result is fetched as the last entity of the
// drawing and read from its group list. Several tests turn the UCS by 90 degrees about z, so that
// a missing conversion between UCS and world coordinates shows up as a wrong point or angle.
constexpr double kPi = std::numbers::pi;

// The helpers put one entity into the drawing and give back its name, or read single groups from
// an entity list.
class PbElementTest : public mytest::DrawingTest {
protected:
    void line(double x1, double y1, double z1, double x2, double y2, double z2, ads_name name,
              const ACHAR* layer = nullptr, double thickness = 0.0) {
        auto* l = new AcDbLine(AcGePoint3d(x1, y1, z1), AcGePoint3d(x2, y2, z2));
        if (layer != nullptr) {
            // The layer has to exist before an entity can be put on it.
            addLayer(layer);
            l->setLayer(layer);
        }
        if (thickness != 0.0) l->setThickness(thickness);
        append(l, name);
    }
    void face(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const AcGePoint3d& d,
              ads_name name) {
        append(new AcDbFace(a, b, c, d), name);
    }
    // Each triple is x, y and the bulge of the segment that starts at this vertex; a bulge of 1 is
    // a half circle.
    void lwpoly(std::initializer_list<std::array<double, 3>> vertices, ads_name name) {
        auto* pl = new AcDbPolyline;
        unsigned i = 0;
        for (const auto& v : vertices) pl->addVertexAt(i++, AcGePoint2d(v[0], v[1]), v[2]);
        append(pl, name);
    }

    // The value of the group in the entity's list; nullopt when it has none.
    static const resbuf* groupIn(const zub::detail::ScopedChain& list, int code) {
        // The result points into the list, so it is valid only as long as the caller keeps that
        // list.
        for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext)
            if (rb->restype == code) return rb;
        return nullptr;
    }
    static int colorOf(const ads_name name) {
        zub::detail::ScopedChain list(acdbEntGet(name));
        const resbuf* rb = groupIn(list, 62);
        // An entity list leaves group 62 out when the colour is by layer, which is colour number
        // 256.
        return rb == nullptr ? 256 : rb->resval.rint;
    }
    // Fills the caller's name with the last entity and returns a pointer to it, so the call can
    // stand inside an argument. An array cannot be returned by value.
    static ads_name* last(ads_name name) {
        acdbEntLast(name);
        return reinterpret_cast<ads_name*>(name);
    }
};

}  // namespace

TEST_F(PbElementTest, EndPointsOfElements) {
    // A polyline has end points only as a single arc segment, a face only when it stands upright.
    // Whatever else is given fails, even a single straight segment.
    ads_name straight, arc, twoArcs, flat, vertical, ln;
    lwpoly({{0, 0, 0}, {2, 0, 0}}, straight);
    lwpoly({{0, 0, 1}, {2, 0, 0}}, arc);
    lwpoly({{0, 0, 1}, {2, 0, 1}, {4, 0, 0}}, twoArcs);
    face({0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}, flat);
    face({0, 0, 0}, {4, 0, 0}, {4, 0, 2}, {0, 0, 2}, vertical);
    line(1, 2, 0, 5, 2, 0, ln);
    const struct Case {
        const char* desc;
        const ads_name* ent;
        int status;
        double x1, x2;
    } cases[] = {
        {"straight one-segment polyline", &straight, RTERROR, 0, 0},
        {"arc one-segment polyline", &arc, RTNORM, 0, 2},
        {"two arc segments", &twoArcs, RTERROR, 0, 0},
        {"flat face", &flat, RTERROR, 0, 0},
        {"vertical face", &vertical, RTNORM, 0, 4},
        {"line", &ln, RTNORM, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Set to 9, a value no case expects, so that end points which were not written are
        // noticed.
        ads_point a = {9, 9, 9}, b = {9, 9, 9};
        ASSERT_EQ(pb_get_points_elem(*c.ent, a, b), c.status);
        // After a failure the points have no meaning and are not compared.
        if (c.status != RTNORM) continue;
        EXPECT_NEAR(a[0], c.x1, 1e-9);
        EXPECT_NEAR(b[0], c.x2, 1e-9);
    }

    // The flat face has a length and an area all the same.
    double length = 0.0, area = 0.0;
    ASSERT_EQ(pb_get_length_elem(flat, &length), RTNORM);
    EXPECT_DOUBLE_EQ(length, 4.0);
    ASSERT_EQ(pb_get_area_elem(flat, &area), RTNORM);
    EXPECT_DOUBLE_EQ(area, 12.0);
    ASSERT_EQ(pb_get_area_elem(vertical, &area), RTNORM);
    EXPECT_DOUBLE_EQ(area, 8.0);
    ads_point up;
    ASSERT_EQ(pb_get_hight_dir_elem(vertical, up), RTNORM);
    // The height direction is not a unit vector: its length is the height of the face, here 2.
    EXPECT_DOUBLE_EQ(up[2], 2.0);
}

TEST_F(PbElementTest, HeightsAreasAndSetsOfLines) {
    ads_name plain, thick, a, b, c;
    // Both lines have length 5. The area of a line is its length times its thickness, so the plain
    // one has 0 and the thick one 5 * 2 = 10.
    line(0, 0, 0, 3, 4, 0, plain);
    line(0, 0, 0, 3, 4, 0, thick, nullptr, 2.0);
    double start = -1, end = -1, area = -1;
    ASSERT_EQ(pb_get_hights_elem(plain, &start, &end), RTNORM);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 0.0);
    ASSERT_EQ(pb_get_area_elem(plain, &area), RTNORM);
    EXPECT_EQ(area, 0.0);
    ASSERT_EQ(pb_get_area_elem(thick, &area), RTNORM);
    EXPECT_DOUBLE_EQ(area, 10.0);

    // Three lines of the same length 2, so the shortest and the longest are decided by the order
    // in the set alone.
    line(0, 1, 0, 2, 1, 0, a, L"Vwand");
    line(0, 2, 0, 2, 2, 0, b, L"vorne");
    line(0, 3, 0, 2, 3, 0, c, L"VX");
    // The name lines starts as null, and pb_get_lines_on_v_layers puts a set there that the caller
    // has to free.
    ads_name set = {0, 0}, lines = {0, 0}, shortest, longest;
    acedSSAdd(a, nullptr, set);
    acedSSAdd(b, set, set);
    acedSSAdd(c, set, set);
    ASSERT_EQ(pb_get_elem_short(set, shortest), RTNORM);
    ASSERT_EQ(pb_get_elem_long(set, longest), RTNORM);
    EXPECT_EQ(pb_compare_entity_p(shortest, a), 0) << "the first of equal lengths";
    EXPECT_EQ(pb_compare_entity_p(longest, a), 0);
    ASSERT_EQ(pb_get_lines_on_v_layers(set, lines), RTNORM);
    Adesk::Int32 count = 0;
    acedSSLength(lines, &count);
    ASSERT_EQ(count, 2) << "the lower-case v layer is not taken";
    EXPECT_EQ(acedSSMemb(b, lines), RTERROR);
    acedSSFree(set);
    acedSSFree(lines);
    // A null set name is answered with -5002, not with RTERROR.
    const ads_name none = {0, 0};
    EXPECT_EQ(pb_get_elem_short(none, shortest), -5002);
}

TEST_F(PbElementTest, CreatorsWriteTheirGroups) {
    const ads_point a = {0, 0, 0}, b = {1, 0, 0}, c = {1, 1, 0}, d = {0, 1, 0};
    ads_name made;
    // A colour number above 256 such as 1234 is stored as by layer, 256, while 0 (by block) and 5
    // are kept.
    const struct Case {
        int color, expected;
    } colors[] = {{1234, 256}, {0, 0}, {5, 5}};
    for (const Case& k : colors) {
        SCOPED_TRACE(k.color);
        ASSERT_EQ(pb_make_line(a, b, k.color), RTNORM);
        EXPECT_EQ(colorOf(*last(made)), k.expected);
    }
    // Negative flags must end as 0, and the group may then be absent; 5 is stored as given.
    for (const int flags : {-1, 5}) {
        SCOPED_TRACE(flags);
        ASSERT_EQ(pb_make_face(a, b, c, d, flags, 1234), RTNORM);
        zub::detail::ScopedChain list(acdbEntGet(*last(made)));
        const resbuf* rb = groupIn(list, 70);
        EXPECT_EQ(rb == nullptr ? 0 : rb->resval.rint, flags < 0 ? 0 : flags);
    }

    // The angle groups as written (radians, as the host's entity lists take them).
    const auto angleOf = [&](int code) {
        zub::detail::ScopedChain list(acdbEntGet(*last(made)));
        const resbuf* rb = groupIn(list, code);
        return rb == nullptr ? -99.0 : rb->resval.rreal;
    };
    // A text turned by 135 degrees would be read upside down, so it is turned by another half turn
    // to -45 degrees. At exactly 90 degrees it stays.
    const struct Text {
        double rotation, expected;
    } texts[] = {{3 * kPi / 4, -kPi / 4}, {kPi / 2, kPi / 2}};
    for (const Text& t : texts) {
        SCOPED_TRACE(t.rotation);
        ASSERT_EQ(pb_make_text(a, 1.0, L"A", t.rotation, 1234), RTNORM);
        // Compared modulo a full turn, because -45 degrees may be stored as 315.
        EXPECT_NEAR(std::remainder(angleOf(50) - t.expected, 2 * kPi), 0, 1e-9);
    }

    // In a UCS turned about z by 90 degrees an arc from angle 0 starts on the UCS x axis.
    ASSERT_EQ(db()->setUcs(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis), Acad::eOk);
    ASSERT_EQ(pb_make_arc(a, 0.0, kPi / 2, 1.0, 1234), RTNORM);
    EXPECT_NEAR(std::remainder(angleOf(50) - kPi / 2, 2 * kPi), 0, 1e-9);
    EXPECT_NEAR(std::remainder(angleOf(51) - kPi, 2 * kPi), 0, 1e-9);
    // The arc drawn is a quarter of the circle.
    {
        // An object opened this way has to be closed by hand, since an entity left open for
        // reading refuses later writes.
        AcDbObjectId arcId;
        ASSERT_EQ(acdbGetObjectId(arcId, *last(made)), Acad::eOk);
        AcDbArc* arc = nullptr;
        ASSERT_EQ(acdbOpenObject(arc, arcId, AcDb::kForRead), Acad::eOk);
        EXPECT_NEAR(std::remainder(arc->endAngle() - arc->startAngle() - kPi / 2, 2 * kPi), 0, 1e-9);
        arc->close();
    }

    ads_point foot;
    // The base line runs along the x axis, so the foot below (3, 4) is (3, 0). The height is taken
    // from the point, 2, and not from the base line.
    const ads_point p = {3, 4, 2}, q = {10, 0, 0};
    ASSERT_EQ(pb_punkt_normal(a, q, p, foot), RTNORM);
    EXPECT_NEAR(foot[0], 3, 1e-12);
    EXPECT_NEAR(foot[1], 0, 1e-12);
    EXPECT_EQ(foot[2], 2);
    // Two equal base points give no direction, so there is no perpendicular.
    EXPECT_EQ(pb_punkt_normal(a, a, p, foot), RTERROR);
}

TEST_F(PbElementTest, ReadersOfFacesArcsAndLines) {
    // Heights are measured from the lower corner of each upright edge and not from z = 0, so
    // lifting the face by 7 must change nothing. The start edge rises by 3, the end edge by 2.
    for (const double base : {0.0, 7.0}) {
        SCOPED_TRACE(base);
        ads_name f;
        face({0, 0, base}, {4, 0, base}, {4, 0, base + 2}, {0, 0, base + 3}, f);
        double start = 0, end = 0;
        ASSERT_EQ(pb_read_ah_eh_face(f, &start, &end), RTNORM);
        EXPECT_DOUBLE_EQ(start, 3);
        EXPECT_DOUBLE_EQ(end, 2);
    }
    // An arc from 350 to 10 degrees passes through 0 and covers 20 degrees, not -340. With radius
    // 2 its length is 2 * 20 * pi / 180, about 0.698.
    const struct Arc {
        double from, to, degrees;
    } arcs[] = {{350, 10, 20}, {10, 350, 340}};
    for (const Arc& a : arcs) {
        SCOPED_TRACE(a.from);
        ads_name arc;
        append(new AcDbArc(AcGePoint3d(0, 0, 0), 2.0, a.from * kPi / 180, a.to * kPi / 180), arc);
        double length = 0;
        ASSERT_EQ(pb_read_length_arc(arc, &length), RTNORM);
        EXPECT_NEAR(length, 2.0 * a.degrees * kPi / 180, 1e-9);
    }
    ads_name ln;
    // The end points differ by 5 in z as well, yet the length expected is 5: only the 3 and 4 in
    // the plane count.
    line(0, 0, 0, 3, 4, 5, ln);
    // The 42 shows that a line without thickness leaves the caller's value alone, so callers have
    // to set it beforehand.
    double length = 0, thickness = 42;
    ASSERT_EQ(pb_read_length_line(ln, &length), RTNORM);
    EXPECT_DOUBLE_EQ(length, 5);
    ASSERT_EQ(pb_read_objekt_hight_enti(ln, &thickness), RTNORM);
    EXPECT_EQ(thickness, 42) << "no thickness leaves the value";
    ads_point centre;
    double radius = 0;
    EXPECT_EQ(pb_read_mp_rad_arc(ln, centre, &radius), RTERROR);
}

TEST_F(PbElementTest, LayerColourThicknessAndLinetypeChanges) {
    ads_name ln;
    line(0, 0, 0, 1, 0, 0, ln);
    EXPECT_EQ(pb_change_layer_from_obj(ln, nullptr), RTERROR);
    // A layer name of 261 characters is refused by the host. The call still returns RTNORM, so the
    // failure can be seen only in the report and in the layer, which stays "0".
    const std::wstring longName(261, L'L');
    EXPECT_EQ(pb_change_layer_from_obj(ln, longName.c_str()), RTNORM);
    EXPECT_GT(zubtest::recordedReportCount(), 0) << "the refused layer is reported";
    ACHAR layer[kPbLayerBufferSize] = {};
    ASSERT_EQ(pb_read_layer_from_obj(ln, layer), RTNORM);
    EXPECT_EQ(std::wstring(layer), L"0");
    ASSERT_EQ(pb_change_layer_from_obj(ln, L"Z__29"), RTNORM);
    ASSERT_EQ(pb_read_layer_from_obj(ln, layer), RTNORM);
    EXPECT_EQ(std::wstring(layer), L"Z__29");

    // Colours are cut to the range 0 to 256: 1234 becomes 256 and -3 becomes 0.
    const struct Color {
        int given, set;
    } colors[] = {{1234, 256}, {-3, 0}, {7, 7}};
    for (const Color& c : colors) {
        ASSERT_EQ(pb_change_color_from_obj(ln, c.given), RTNORM);
        int color = -1;
        ASSERT_EQ(pb_read_color_from_obj(ln, &color), RTNORM);
        EXPECT_EQ(color, c.set) << c.given;
    }

    // The steps build on each other, because every request meets the thickness the step before it
    // left. A request only 0.000005 away from it leaves the value as it was, so 0.500005 after 0.5
    // reads back as 0.5.
    const struct Thickness {
        double request, expected;
    } steps[] = {{0.000005, 0}, {0.5, 0.5}, {0.500005, 0.5}, {1.5, 1.5}};
    for (const Thickness& t : steps) {
        SCOPED_TRACE(t.request);
        ASSERT_EQ(pb_change_ohight_from_obj(ln, t.request), RTNORM);
        // Starts at 0 in every step, since the reader does not write when the line has no
        // thickness.
        double thickness = 0;
        pb_read_objekt_hight_enti(ln, &thickness);
        EXPECT_DOUBLE_EQ(thickness, t.expected);
    }

    for (const ACHAR* linetype : {L"CONTINUOUS", L"BYBLOCK"}) {
        ASSERT_EQ(pb_change_ltype_from_obj(ln, linetype), RTNORM);
        zub::detail::ScopedChain list(acdbEntGet(ln));
        const resbuf* rb = groupIn(list, 6);
        // Group 6 is left out only for a linetype by layer, so it must be there for both of these
        // names.
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(pb_my_strcmp(rb->resval.rstring, linetype), 0);
    }

    // An empty set is nothing to change and counts as success.
    ads_name empty = {0, 0};
    ASSERT_EQ(acedSSAdd(nullptr, nullptr, empty), RTNORM);
    EXPECT_EQ(pb_change_layer_of_elements(empty, L"X"), RTNORM);
    acedSSFree(empty);
}

TEST_F(PbElementTest, FaceCornersInATurnedUcs) {
    ads_name f;
    face({0, 0, 0}, {4, 0, 0}, {4, 0, 2}, {0, 0, 3}, f);
    ASSERT_EQ(db()->setUcs(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis), Acad::eOk);
    const ads_point p = {1, 0, 99};  // the world point (0, 1)
    ASSERT_EQ(pb_change_point_ver_face_s(f, p), RTNORM);
    EXPECT_EQ(p[0], 1) << "the caller's point stays";
    AcDbObjectId id;
    acdbGetObjectId(id, f);
    AcDbObjectPointer<AcDbFace> open(id, AcDb::kForRead);
    // The start edge consists of corners 0 and 3. Both move to (0, 1) and keep their own heights 0
    // and 3, so the 99 in the given point is ignored; corners 1 and 2 stay where they were.
    const struct Corner {
        Adesk::UInt16 index;
        double x, y, z;
    } corners[] = {{0, 0, 1, 0}, {1, 4, 0, 0}, {2, 4, 0, 2}, {3, 0, 1, 3}};
    for (const Corner& c : corners) {
        AcGePoint3d v;
        open->getVertexAt(c.index, v);
        EXPECT_NEAR(v.x, c.x, 1e-9) << c.index;
        EXPECT_NEAR(v.y, c.y, 1e-9) << c.index;
        EXPECT_DOUBLE_EQ(v.z, c.z) << c.index;
    }
}

namespace {

// A block "B" and references of it with the attributes given as (tag, value) pairs.
void makeReference(double x, std::initializer_list<std::pair<const ACHAR*, const ACHAR*>> attributes,
                   ads_name made) {
    const ads_point at = {x, 0, 0};
    // Group 66 with value 1 announces that attributes follow. The host then completes the
    // reference only when SEQEND arrives, so the entities below must be made in this order.
    resbuf* head = acutBuildList(RTDXF0, L"INSERT", 2, L"B", 10, at, 66, attributes.size() > 0 ? 1 : 0, RTNONE);
    ASSERT_EQ(acdbEntMake(head), RTNORM);
    acutRelRb(head);
    if (attributes.size() == 0) {
        acdbEntLast(made);
        return;
    }
    for (const auto& [tag, value] : attributes) {
        resbuf* attrib = acutBuildList(RTDXF0, L"ATTRIB", 10, at, 40, 1.0, 1, value, 2, tag, 70, 0, RTNONE);
        ASSERT_EQ(acdbEntMake(attrib), RTNORM);
        acutRelRb(attrib);
    }
    resbuf* end = acutBuildList(RTDXF0, L"SEQEND", RTNONE);
    ASSERT_EQ(acdbEntMake(end), RTNORM);
    acutRelRb(end);
    // Gives the reference itself, because attributes and SEQEND are parts of it and do not count
    // as last entities.
    acdbEntLast(made);
}

std::wstring valuesAfter(const ads_name insert) {
    std::wstring out;
    ads_name ent = {insert[0], insert[1]};
    // Steps through the drawing from the reference onward. The first entity that is not an
    // attribute ends the loop, which keeps the values of a later reference out of the text.
    while (acdbEntNext(ent, ent) == RTNORM) {
        zub::detail::ScopedChain list(acdbEntGet(ent));
        std::wstring type, value;
        for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext) {
            if (rb->restype == 0) type = rb->resval.rstring;
            if (rb->restype == 1) value = rb->resval.rstring;
        }
        if (type != L"ATTRIB") break;
        out += value + L" ";
    }
    return out;
}

}  // namespace

TEST_F(PbElementTest, AttributeValuesByTag) {
    // The block definition has to be complete, from BLOCK to ENDBLK, before a reference can name
    // it.
    resbuf* block = acutBuildList(RTDXF0, L"BLOCK", 2, L"B", 70, 0, 10, std::array<double, 3>{0, 0, 0}.data(), RTNONE);
    ASSERT_EQ(acdbEntMake(block), RTNORM);
    acutRelRb(block);
    resbuf* inner = acutBuildList(RTDXF0, L"LINE", 10, std::array<double, 3>{0, 0, 0}.data(), 11,
                                  std::array<double, 3>{1, 0, 0}.data(), RTNONE);
    ASSERT_EQ(acdbEntMake(inner), RTNORM);
    acutRelRb(inner);
    resbuf* endblk = acutBuildList(RTDXF0, L"ENDBLK", RTNONE);
    ASSERT_EQ(acdbEntMake(endblk), RTNORM);
    acutRelRb(endblk);

    ads_name two, bare, other;
    // The order matters: bare comes directly before other, so a search that runs on past a
    // reference without attributes would reach those of other. The first reference carries the tag
    // T twice, and both values have to change.
    makeReference(0, {{L"T", L"a"}, {L"T", L"b"}, {L"U", L"c"}}, two);
    makeReference(5, {}, bare);
    makeReference(9, {{L"T", L"x"}}, other);

    ASSERT_EQ(pb_change_value_from_attrib(two, L"T", L"new"), RTNORM);
    EXPECT_EQ(valuesAfter(two), L"new new c ");
    // A tag that does not occur is no error: the call returns RTNORM and changes nothing.
    ASSERT_EQ(pb_change_value_from_attrib(two, L"u", L"lower"), RTNORM);
    EXPECT_EQ(valuesAfter(two), L"new new c ") << "the tag's case counts";

    // A reference without attributes changes nothing, not even the next reference's.
    ASSERT_EQ(pb_change_value_from_attrib(bare, L"T", L"stray"), RTNORM);
    ASSERT_EQ(pb_change_hight_from_attribs(bare, 9.0), RTNORM);
    EXPECT_EQ(valuesAfter(other), L"x ");
}
