// Wall lines with their faces: made, linked and moved, on small drawings.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "EedTestDrawing.h"
#include "GmtVector.h"
#include "MyEntityData.h"
#include "MydWalls.h"
#include "PbNeu3d.h"

namespace {

using eedtest::Items;
using eedtest::Name;

class MydWallTest : public eedtest::ElementDrawing {
protected:
    // The buffer starts zeroed, so when get_Layer fails and leaves it untouched the result is an
    // empty string, which fails the comparison with an expected layer name.
    static std::wstring layerOf(const ads_name ent) {
        ACHAR layer[kMyNameBufferSize] = {};
        get_Layer(ent, layer);
        return layer;
    }
    // The first group 0 of the list is the entity's type. An empty string means that the list
    // could not be read or has no such group.
    static std::wstring typeOf(const ads_name ent) {
        zub::detail::ScopedChain data(My_entgetx(ent));
        for (const resbuf* at = data.get(); at != nullptr; at = at->rbnext)
            if (at->restype == 0) return at->resval.rstring;
        return L"";
    }
    // The exact extended data expected for a single link: no group-1070 item between the kind and
    // the handle. The tests compare the whole item list, so a leftover handle or a second entry
    // fails them too.
    static Items link(const wchar_t* kind, const std::wstring& handle) {
        return {{1002, L"{"}, {1000, kind}, {1005, handle}, {1002, L"}"}};
    }
    // A wall line with a face of the heights at its start and end, linked both ways.
    std::pair<Name, Name> wallWithFace(const ads_point start, const ads_point end, double hStart, double hEnd) {
        // hStart and hEnd become absolute z values. They equal the wall's heights only because the
        // tests put start and end at z = 0.
        ads_point topStart = {start[0], start[1], hStart}, topEnd = {end[0], end[1], hEnd};
        Name line, face;
        // The face takes its corners around the outline: bottom start, bottom end, top end, top
        // start. EXPECT is used because gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns one.
        EXPECT_EQ(cr_line2d3d(start, end, topEnd, topStart, L"MW2A", line.n, 1), RTNORM);
        EXPECT_EQ(get_3dobj(line, face.n), RTNORM);
        return {line, face};
    }
    // Corners are listed as bottom start, bottom end, top end, top start, and at most four fit the
    // array. A failing ASSERT leaves only this helper, so the calling test runs on.
    void expectCorners(const ads_name face, std::initializer_list<std::array<double, 3>> corners) {
        ads_point c[4];
        ASSERT_EQ(get_points_of_face(face, c[0], c[1], c[2], c[3]), RTNORM);
        int i = 0;
        for (const auto& expected : corners) {
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(c[i][k], expected[k], 1e-9) << "corner " << i << " axis " << k;
            ++i;
        }
    }
};

TEST_F(MydWallTest, WallLineGetsItsLinkedFaceOnTheThreeDLayer) {
    const ads_point start = {0, 0, 0}, end = {10, 0, 0};
    Name line;
    ASSERT_EQ(cr_wline(start, end, 2.5, L"MW2A", line.n, 1), RTNORM);
    EXPECT_EQ(typeOf(line), L"LINE");
    EXPECT_EQ(layerOf(line), L"MW2A");
    Name face;
    ASSERT_EQ(get_3dobj(line, face.n), RTNORM);
    // The face's layer is the line's with the third character changed from 2 to 3.
    EXPECT_EQ(layerOf(face), L"MW3A");
    expectCorners(face, {{0, 0, 0}, {10, 0, 0}, {10, 0, 2.5}, {0, 0, 2.5}});
    EXPECT_EQ(items(line), link(L"3D", handleOf(face)));
    EXPECT_EQ(items(face), link(L"3D_REF", handleOf(line)));
}

TEST_F(MydWallTest, NoFaceWithoutHeightAndShortLayersStayAsTheyAre) {
    const ads_point start = {0, 0, 0}, end = {10, 0, 0};
    Name flat, last;
    ASSERT_EQ(cr_wline(start, end, 0.0, L"MW2A", flat.n, 1), RTNORM);
    // The last entity of the drawing is still the line, so no face was added after it.
    ASSERT_EQ(acdbEntLast(last.n), RTNORM);
    EXPECT_EQ(handleOf(last), handleOf(flat));
    EXPECT_TRUE(items(flat).empty());

    Name shortNamed, face;
    ASSERT_EQ(cr_wline(start, end, 1.0, L"MW2", shortNamed.n, 1), RTNORM);
    ASSERT_EQ(get_3dobj(shortNamed, face.n), RTNORM);
    // The three-character name ends in 2 as well, yet it is carried over to the face unchanged.
    EXPECT_EQ(layerOf(face), L"MW2");
}

TEST_F(MydWallTest, TwoLineWalls) {
    const ads_point p1 = {0, 0, 0}, p2 = {10, 0, 0}, p3 = {10, 1, 0}, p4 = {0, 1, 0};
    // Zeroed beforehand, so the check below does not read an uninitialized name if the call leaves
    // it alone.
    Name first, second = {};
    ASSERT_EQ(cr_wall(p1, p2, p3, p4, 2.5, L"MW2A", first.n, second.n, 1), RTNORM);
    EXPECT_EQ(second.n[0], 0);  // opposite directions: only the first line

    const ads_point q1 = {0, 0, 0}, q2 = {5, 0, 0}, q3 = {5, 0, 0}, q4 = {10, 0, 0};
    const ads_point r3 = {0, 1, 0}, r4 = {5, 1, 0}, s3 = {5, 1, 0}, s4 = {10, 1, 0};
    // In and out: the height at the start of the next wall piece. Each call uses it for the start,
    // takes the end height as an argument and stores that back, so the pieces join: 2 to 3 over x
    // 0 to 5, then 3 to 4 over x 5 to 10.
    double height = 2.0;
    Name a1, a2, b1, b2, face;
    ASSERT_EQ(cr_3D_wall(q1, q2, r3, r4, &height, 3.0, L"MW2A", a1.n, a2.n, 1), RTNORM);
    EXPECT_EQ(height, 3.0);
    ASSERT_EQ(cr_3D_wall(q3, q4, s3, s4, &height, 4.0, L"MW2A", b1.n, b2.n, 1), RTNORM);
    ASSERT_EQ(get_3dobj(a1, face.n), RTNORM);
    expectCorners(face, {{0, 0, 0}, {5, 0, 0}, {5, 0, 3}, {0, 0, 2}});
    ASSERT_EQ(get_3dobj(b2, face.n), RTNORM);
    expectCorners(face, {{5, 1, 0}, {10, 1, 0}, {10, 1, 4}, {5, 1, 3}});
}

TEST_F(MydWallTest, MovingAWallLineEndOffItsDirectionOrAtNeitherEndChangesNothing) {
    const ads_point start = {0, 0, 0}, end = {10, 0, 0};
    auto [line, face] = wallWithFace(start, end, 2.0, 3.0);
    const ads_point offDirection = {20, 1, 0}, along = {20, 0, 0}, middle = {5, 0, 0};
    zubtest::clearRecorded();
    // The first target leaves the line's direction by 1 in y. The second lies on it, but the point
    // to be moved, (5,0), is neither end of the line.
    EXPECT_EQ(mod_wline(line, end, offDirection), RTERROR);
    EXPECT_EQ(mod_wline(line, middle, along), RTERROR);
    EXPECT_EQ(zubtest::recordedReports().size(), 2u);
    ads_point a, b;
    ASSERT_EQ(get_ApEp(line, a, b), RTNORM);
    EXPECT_EQ(b[0], 10.0);
    expectCorners(face, {{0, 0, 0}, {10, 0, 0}, {10, 0, 3}, {0, 0, 2}});
}

TEST_F(MydWallTest, LengtheningExtrapolatesTheTopAlongTheFace) {
    const ads_point start = {0, 0, 0}, end = {10, 0, 0}, far = {20, 0, 0};
    auto [line, face] = wallWithFace(start, end, 2.0, 3.0);
    // The top rises from 2 to 3 over a length of 10, so 0.1 per unit. At x = 20 it reaches 2 + 20
    // * 0.1 = 4, while the start keeps its 2.
    ASSERT_EQ(mod_wline(line, end, far), RTNORM);
    ads_point a, b;
    ASSERT_EQ(get_ApEp(line, a, b), RTNORM);
    EXPECT_EQ(b[0], 20.0);
    expectCorners(face, {{0, 0, 0}, {20, 0, 0}, {20, 0, 4}, {0, 0, 2}});

    // Moving the start: the face keeps the far end and takes the top over the new start.
    const ads_point newStart = {-10, 0, 0};
    // The slope is now (4 - 2) / 20 = 0.1 again, so 10 units before the old start the top is at 2
    // - 1 = 1.
    ASSERT_EQ(mod_wline(line, start, newStart), RTNORM);
    expectCorners(face, {{-10, 0, 0}, {20, 0, 0}, {20, 0, 4}, {-10, 0, 1}});
}

TEST_F(MydWallTest, ALineWhoseFaceIsGoneGetsADefaultFace) {
    const ads_point start = {0, 0, 0}, end = {10, 0, 0}, far = {12, 0, 0};
    auto [line, face] = wallWithFace(start, end, 2.0, 3.0);
    // The line still carries the handle of the erased face, and get_3dobj passes over handles
    // whose entity is erased.
    erase(face);
    ASSERT_EQ(mod_wline(line, end, far), RTNORM);
    Name replacement;
    ASSERT_EQ(get_3dobj(line, replacement.n), RTNORM);
    EXPECT_NE(handleOf(replacement), handleOf(face));
    EXPECT_EQ(layerOf(replacement), L"M_A39");
    // The replacement does not inherit the old tops of 2 and 3: it is level at 2.5 and spans the
    // line's new length.
    expectCorners(replacement, {{0, 0, 0}, {12, 0, 0}, {12, 0, 2.5}, {0, 0, 2.5}});
    EXPECT_EQ(items(line), link(L"3D", handleOf(replacement)));
    EXPECT_EQ(items(replacement), link(L"3D_REF", handleOf(line)));
}

TEST_F(MydWallTest, ElementEndsAndFaceCornersMoved) {
    const ads_point start = {0, 0, 0}, end = {10, 0, 0};
    auto [line, face] = wallWithFace(start, end, 3.0, 2.0);
    // The top edge of a face falling from 3 to 2, over points on, before and beyond it.
    struct Case {
        double x, z;
    };
    for (const Case& k : {Case{5, 2.5}, Case{-10, 4}, Case{20, 1}}) {
        const ads_point at = {k.x, 0, 0};
        ads_point top;
        // The top falls by 0.1 per unit: 3 - 0.5 = 2.5 at x = 5, 3 + 1 = 4 at x = -10 and 3 - 2 =
        // 1 at x = 20.
        ASSERT_EQ(get_Pans_ob(line, at, top), RTNORM);
        EXPECT_NEAR(top[2], k.z, 1e-9) << k.x;
    }

    const ads_point nowhere = {5, 5, 0}, moved = {12, 0, 0};
    zubtest::clearRecorded();
    EXPECT_EQ(modify_element(line, nowhere, moved), RTERROR);
    EXPECT_EQ(zubtest::recordedReports().size(), 1u);
    // Unlike mod_wline, this call is checked on the line only. The face is moved by its own call
    // below, which still names the old end at x = 10.
    EXPECT_EQ(modify_element(line, end, moved), RTNORM);
    ads_point a, b;
    ASSERT_EQ(get_ApEp(line, a, b), RTNORM);
    EXPECT_EQ(b[0], 12.0);

    // The face's own corners: the end pair follows with its top's z kept.
    EXPECT_EQ(move_face_corner_keep_top(face, end, moved), RTNORM);
    expectCorners(face, {{0, 0, 0}, {12, 0, 0}, {12, 0, 2}, {0, 0, 3}});
    ads_point top;
    const ads_point newStart = {-10, 0, 0};
    // After the move above, the top falls from 3 to 2 over 12 units. Ten units before the start it
    // is therefore 10/12 higher than 3, about 3.833.
    EXPECT_EQ(move_face_corner_interpolated(face, start, newStart, top), RTNORM);
    EXPECT_NEAR(top[2], 3.0 + 10.0 / 12.0, 1e-9);
}

TEST_F(MydWallTest, ArcWallLineWithItsTwin) {
    const ads_point start = {0, 0, 0}, end = {4, 0, 0}, unused = {0, 0, 0};
    Name arc, twin;
    ASSERT_EQ(cr_round_wl(start, end, 1.0, unused, L"M_2A", 2.5, arc.n, 1), RTNORM);
    ASSERT_EQ(get_3dobj(arc, twin.n), RTNORM);
    EXPECT_EQ(layerOf(arc), L"M_2A");
    EXPECT_EQ(layerOf(twin), L"M_3A");
    double hStart = 0, hEnd = 0;
    // The height comes from the twin, reached through the arc's link. For an element of type arc
    // get_Hoehe answers 0, so 2.5 also shows that the twin is not read as one.
    ASSERT_EQ(get_Hoehe(arc, &hStart, &hEnd), RTNORM);
    EXPECT_EQ(hStart, 2.5);
    EXPECT_EQ(items(twin), link(L"3D_REF", handleOf(arc)));
}

TEST(MydGeometry, GradientAndInterpolation) {
    const ads_point p = {0, 0, 1}, q = {3, 4, 0};
    // The z values differ by 1 over a plan distance of 5 (sides 3 and 4), which gives 0.2,
    // positive although z falls from p to q.
    EXPECT_NEAR(get_gradient(p, q), 0.2, 1e-12);
    // Coinciding points have no plan distance to divide by; the result is 0.
    EXPECT_EQ(get_gradient(p, p), 0.0);
    // A face from (0,0) 3 high to (10,0) 2 high; one face length beyond its start.
    const ads_point a = {0, 0, 0}, b = {0, 0, 3}, c = {10, 0, 0}, d = {10, 0, 2};
    struct Case {
        double x, top;
    };
    for (const Case& k : {Case{-10, 4}, Case{5, 2.5}, Case{20, 1}, Case{0, 3}}) {
        const ads_point at = {k.x, 0, 0};
        ads_point top;
        // The corners go in as bottom and top of the start, then bottom and top of the end. The
        // top changes by -0.1 per unit of x, before and beyond the face as well.
        ASSERT_EQ(face_interpolation(a, b, c, d, at, top), RTNORM);
        EXPECT_NEAR(top[2], k.top, 1e-9) << k.x;
        EXPECT_NEAR(top[0], k.x, 1e-9);
    }
    const ads_point off = {5, 5, 0};
    ads_point top;
    EXPECT_EQ(face_interpolation(a, b, c, d, off, top), RTERROR);
}

TEST(PbThreeDEntry, CutsTheEntryOut) {
    // Twelve items: four up to the end of the LL entry, five for the 3D entry with its braces and
    // two handles, three for the X entry.
    resbuf* chain = acutBuildList(1001, L"PLAVEX-ARCH", 1002, L"{", 1000, L"LL", 1002, L"}", 1002, L"{", 1000, L"3D",
                                  1005, L"1A", 1005, L"1B", 1002, L"}", 1002, L"{", 1000, L"X", 1002, L"}", RTNONE);
    ASSERT_EQ(pb_remove_3d_entry(chain), RTNORM);
    int count = 0;
    for (const resbuf* at = chain; at != nullptr; at = at->rbnext) ++count;
    // 12 - 5 = 7: the braces around the 3D entry go with it, and the neighbouring entries stay.
    EXPECT_EQ(count, 7);
    // The entry is gone by now, so a second removal finds nothing.
    EXPECT_EQ(pb_remove_3d_entry(chain), RTERROR);
    EXPECT_EQ(pb_remove_3d_entry(nullptr), RTERROR);
    // The head item 1001 lies outside the removed entry, so the pointer still leads the whole
    // remaining chain.
    acutRelRb(chain);
}

}  // namespace
