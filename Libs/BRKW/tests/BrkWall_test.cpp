// Wall lines broken between two points, with their faces and list places, on small drawings.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "BrkWall.h"
#include "EedEntityHelpers.h"
#include "EedTestDrawing.h"
#include "MyEntityData.h"
#include "MydWalls.h"

namespace {

using eedtest::Items;
using eedtest::Name;

// Filled by faceSpans() with `from` at the smaller x whichever way the face is stored, so a face
// running against the wall compares equal to one running with it.
struct Span {
    double from, to, topFrom, topTo;  // plan x of the bottom ends along the wall, their tops' z
};

// Faces handed back, in list order: their plan x along the wall and the element they name.
struct Handed {
    double from, to;
    std::wstring owner;
};

// Each test draws a wall and its faces, breaks it with breakAt() and reads the drawing back. The
// results of the last break stay in faces_, endCase_ and deleted_. brkw appends to faces_ and does
// not replace it, so a test that breaks in a loop has to free the list between rounds.
class BrkwTest : public eedtest::ElementDrawing {
protected:
    void TearDown() override {
        free_FDATALIST(&faces_);
        eedtest::ElementDrawing::TearDown();
    }

    // A wall line on "MW2A" from x0 to x1 on the x axis.
    Name wall(double x0, double x1) {
        const ads_point a = {x0, 0, 0}, b = {x1, 0, 0};
        Name made;
        // EXPECT and not ASSERT, because gtest's fatal assertions need a function returning void
        // and this helper returns the name.
        EXPECT_EQ(cr_line(a, b, L"MW2A", made.n), RTNORM);
        return made;
    }
    // A face on "MW3A" from x0 (top z0) to x1 (top z1), linked to the wall.
    Name face(const Name& line, double x0, double z0, double x1, double z1) {
        // The corners go round the face: bottom at x0, bottom at x1, top at x1, top at x0. Passing
        // x0 greater than x1 therefore gives a face stored against a wall that runs towards
        // positive x.
        const ads_point a = {x0, 0, 0}, b = {x1, 0, 0}, c = {x1, 0, z1}, d = {x0, 0, z0};
        Name made;
        EXPECT_EQ(cr_3dface(a, b, c, d, L"MW3A", made.n), RTNORM);
        // The break finds its faces through the wall's "3D" entry. Without this link readFaces()
        // would find nothing and the wall would be broken in plan only, its faces untouched.
        EXPECT_EQ(ref_2d3d(line, made), RTNORM);
        return made;
    }

    int breakAt(const Name& line, double x1, double x2, double y = 0.0) {
        // `y` shifts both points sideways off the wall's axis; the tests of the tolerance use it.
        const ads_point p1 = {x1, y, 0}, p2 = {x2, y, 0};
        return brkw(line, p1, p2, &faces_, &endCase_, &deleted_);
    }

    static std::array<double, 2> ends(const ads_name line) {
        ads_point a, b;
        EXPECT_EQ(get_ApEp(line, a, b), RTNORM);
        return {a[0], b[0]};
    }

    // The model space's lines (start and end x) and faces (turned to run the x axis' way), in
    // drawing order.
    std::vector<std::array<double, 2>> lines() const {
        // A new line follows the older ones in the drawing, so after a break inside the wall the
        // shortened wall comes first and the new piece second.
        std::vector<std::array<double, 2>> out;
        forEach(L"LINE", [&](const ads_name e) { out.push_back(ends(e)); });
        return out;
    }
    std::vector<Span> faceSpans() const {
        std::vector<Span> out;
        // The top over corner 10 is corner 13 and the top over 11 is 12, so a reversed face needs
        // both pairs swapped. A face drawn from x 10 (top 3) to x 0 (top 2) gives the span 0, 10,
        // 2, 3.
        forEach(L"3DFACE", [&](const ads_name e) {
            ads_point c10, c11, c12, c13;
            EXPECT_EQ(get_points_of_face(e, c10, c11, c12, c13), RTNORM);
            if (c10[0] <= c11[0])
                out.push_back({c10[0], c11[0], c13[2], c12[2]});
            else
                out.push_back({c11[0], c10[0], c12[2], c13[2]});
        });
        // A far piece is a new entity at the end of the drawing; sorting by start x lets the tests
        // list the expected faces along the wall.
        std::sort(out.begin(), out.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
        return out;
    }
    void expectSpans(std::initializer_list<Span> expected, const std::string& label) const {
        const auto spans = faceSpans();
        // A failed ASSERT leaves only this helper, not the calling test; it keeps the loop below
        // from indexing past the faces found.
        ASSERT_EQ(spans.size(), expected.size()) << label;
        std::size_t i = 0;
        for (const Span& e : expected) {
            EXPECT_NEAR(spans[i].from, e.from, 1e-9) << label << " face " << i;
            EXPECT_NEAR(spans[i].to, e.to, 1e-9) << label << " face " << i;
            EXPECT_NEAR(spans[i].topFrom, e.topFrom, 1e-9) << label << " face " << i;
            EXPECT_NEAR(spans[i].topTo, e.topTo, 1e-9) << label << " face " << i;
            ++i;
        }
    }
    std::vector<Handed> handed() const {
        std::vector<Handed> out;
        // get_fdata() stores the bottom start as corner1 and the bottom end as corner2, in the
        // wall's turn, so these two x values run along the wall for reversed faces too.
        for (const FDATA* f = faces_; f != nullptr; f = f->next) out.push_back({f->corner1[0], f->corner2[0], f->handle2d});
        return out;
    }

    template <class F>
    static void forEach(const wchar_t* type, F f) {
        ads_name ent;
        // acdbEntNext passes over erased entities, so whatever the break deleted is missing from
        // lines() and faceSpans().
        for (int s = acdbEntNext(nullptr, ent); s == RTNORM; s = acdbEntNext(ent, ent)) {
            zub::detail::ScopedChain data(acdbEntGet(ent));
            for (const resbuf* rb = data.get(); rb != nullptr; rb = rb->rbnext)
                if (rb->restype == 0 && std::wstring(rb->resval.rstring) == type) f(ent);
        }
    }
    // The group 70 value of a 3DFACE is a bit mask of its invisible edges: 1, 2, 4 and 8 for the
    // first to the fourth edge. -1 means the face's data holds no such group.
    static short flagsOf(const ads_name face) {
        zub::detail::ScopedChain data(acdbEntGet(face));
        for (const resbuf* rb = data.get(); rb != nullptr; rb = rb->rbnext)
            if (rb->restype == 70) return rb->resval.rint;
        return -1;
    }
    // The last line of the drawing: the new piece of a break.
    static Name lastLine() {
        Name last;
        // Each line overwrites the name before it, so the last one visited remains. Call this
        // before drawing further lines, or the result is no longer the new piece.
        forEach(L"LINE", [&](const ads_name e) { copy_entity(e, last.n); });
        return last;
    }
    static Name lastFace() {
        Name last;
        forEach(L"3DFACE", [&](const ads_name e) { copy_entity(e, last.n); });
        return last;
    }
    static Items ref(const wchar_t* kind, std::initializer_list<std::wstring> handles) {
        // Builds an entry without the 1070 count. An entry that carries a count has to be spelled
        // out in the test.
        Items out = {{1002, L"{"}, {1000, kind}};
        for (const auto& h : handles) out.emplace_back(1005, h);
        out.emplace_back(1002, L"}");
        return out;
    }

    // Has to start as null: handBackFaces() follows the list to its end before appending.
    FDATA* faces_ = nullptr;
    // -1 is no result of brkw, so an output left unwritten cannot pass for end case 0 or for "not
    // deleted".
    int endCase_ = -1, deleted_ = -1;
};

TEST_F(BrkwTest, EndCasesInEitherOrderOfThePoints) {
    // The face's top climbs from 2 to 3 over a length of 10, so a cut at x 3 has its top at 2.3
    // and one at x 5 at 2.5. Pairs given in reverse expect the same result because brkw sorts the
    // points by distance from the wall's start; 10 and 0 become 0 and 10, which meet both ends and
    // delete the wall.
    const struct {
        double p1, p2;
        int endCase, deleted;
        std::vector<std::array<double, 2>> lines;
        std::vector<Span> faces;
    } cases[] = {
        {3, 5, 0, 0, {{0, 3}, {5, 10}}, {{0, 3, 2, 2.3}, {5, 10, 2.5, 3}}},
        {5, 3, 0, 0, {{0, 3}, {5, 10}}, {{0, 3, 2, 2.3}, {5, 10, 2.5, 3}}},
        {0, 4, 1, 0, {{4, 10}}, {{4, 10, 2.4, 3}}},
        {4, 0, 1, 0, {{4, 10}}, {{4, 10, 2.4, 3}}},
        {6, 10, 2, 0, {{0, 6}}, {{0, 6, 2, 2.6}}},
        {10, 0, 3, 1, {}, {}},
    };
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.p1) + " " + std::to_string(c.p2);
        // A fresh drawing for each case, since lines() and faceSpans() walk the whole drawing and
        // would also count what earlier cases left.
        aced::documents::closeAll(false);
        ASSERT_EQ(aced::documents::newDrawing(doc_), Acad::eOk);
        Name line = wall(0, 10);
        face(line, 0, 2, 10, 3);
        EXPECT_EQ(breakAt(line, c.p1, c.p2), RTNORM) << label;
        EXPECT_EQ(endCase_, c.endCase) << label;
        EXPECT_EQ(deleted_, c.deleted) << label;
        // Compared exactly: the cut ends take their x unchanged from the picked points, while the
        // tops are interpolated and need a tolerance.
        EXPECT_EQ(lines(), c.lines) << label;
        ASSERT_EQ(faceSpans().size(), c.faces.size()) << label;
        for (std::size_t i = 0; i < c.faces.size(); ++i) {
            EXPECT_NEAR(faceSpans()[i].from, c.faces[i].from, 1e-9) << label;
            EXPECT_NEAR(faceSpans()[i].to, c.faces[i].to, 1e-9) << label;
            EXPECT_NEAR(faceSpans()[i].topFrom, c.faces[i].topFrom, 1e-9) << label;
            EXPECT_NEAR(faceSpans()[i].topTo, c.faces[i].topTo, 1e-9) << label;
        }
        // Emptied here so that the next case does not append to the records of this one.
        free_FDATALIST(&faces_);
    }
}

TEST_F(BrkwTest, PointsOffTheWallChangeNothing) {
    Name line = wall(0, 10);
    face(line, 0, 2.5, 10, 2.5);
    const Items before = items(line);
    // The first case lies 2e-5 beside the axis, beyond the tolerance of 1e-5. The sum of distances
    // grows by less than 1e-9 there, so only the separate distance from the line rejects it. The
    // others overshoot an end: 3 + 9 + 2 is 4 more than the wall's length of 10, and 1 + 6 + 5 is
    // 2 more.
    const struct {
        double p1, p2, y;
    } cases[] = {{3, 5, 2e-5}, {3, 12, 0}, {-1, 5, 0}};
    for (const auto& c : cases) {
        // Cleared for each case, so that the report expected below comes from this call and not
        // from the one before.
        zubtest::clearRecorded();
        EXPECT_EQ(breakAt(line, c.p1, c.p2, c.y), RTERROR) << c.p1 << " " << c.p2 << " " << c.y;
        EXPECT_FALSE(zubtest::recordedReports().empty());
        EXPECT_EQ(lines(), (std::vector<std::array<double, 2>>{{0, 10}}));
        expectSpans({{0, 10, 2.5, 2.5}}, "unchanged");
        EXPECT_EQ(items(line), before);
        EXPECT_EQ(faces_, nullptr);
    }
}

TEST_F(BrkwTest, AFaceSpanningTheGapBecomesTwoTheFarOneNamingTheNewPiece) {
    Name line = wall(0, 10);
    Name spanning = face(line, 0, 2, 10, 3);
    ASSERT_EQ(breakAt(line, 4, 6), RTNORM);
    // The kept piece is the old face entity shortened and the far piece is a new one, which is why
    // the last face of the drawing is the far one.
    const Name piece = lastLine(), far = lastFace();
    EXPECT_EQ(items(line), ref(L"3D", {handleOf(spanning)}));
    EXPECT_EQ(items(piece), ref(L"3D", {handleOf(far)}));
    EXPECT_EQ(items(far), ref(L"3D_REF", {handleOf(piece)}));
    expectSpans({{0, 4, 2, 2.4}, {6, 10, 2.6, 3}}, "cut");
    // The cut edges are hidden: the kept piece's end edge, the far piece's start edge.
    EXPECT_EQ(flagsOf(spanning), 2);
    // 8 is the fourth edge, from corner 13 back to corner 10, at the start; the 2 above is the
    // second edge, from corner 11 to 12, at the end.
    EXPECT_EQ(flagsOf(far), 8);
    const auto back = handed();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].owner, handleOf(line));
    EXPECT_EQ(back[1].owner, handleOf(piece));
    EXPECT_NEAR(back[1].from, 6, 1e-9);
}

TEST_F(BrkwTest, AFaceStoredAgainstTheWallIsCutAsIfItRanWithIt) {
    Name line = wall(0, 10);
    Name against = face(line, 10, 3, 0, 2);
    ASSERT_EQ(breakAt(line, 4, 6), RTNORM);
    expectSpans({{0, 4, 2, 2.4}, {6, 10, 2.6, 3}}, "against");
    // The kept piece keeps its own turn: its cut at x 4 is now its start, edge 4 hidden.
    ads_point c10, c11, c12, c13;
    // Corner 10 stood at x 10 and moves to the cut at 4, while corner 11 stays at 0. The edge at
    // the cut is thus the fourth, flag 8, where a face running with the wall would have flag 2.
    ASSERT_EQ(get_points_of_face(against, c10, c11, c12, c13), RTNORM);
    EXPECT_NEAR(c10[0], 4, 1e-9);
    EXPECT_NEAR(c11[0], 0, 1e-9);
    EXPECT_EQ(flagsOf(against), 8);
    // Also 8, though this cut is on the other side of the gap: the far piece runs the wall's way,
    // so its cut at x 6 is its start edge.
    EXPECT_EQ(flagsOf(lastFace()), 8);
}

TEST_F(BrkwTest, FacesMeetingTheGapAtTheirEndsAreKeptErasedOrHandedOn) {
    // Faces 0-3, 3-5 (stored against the wall) and 5-10 under a "3D" entry with its count.
    Name line = wall(0, 10);
    const ads_point a = {0, 0, 0}, b = {3, 0, 0}, c = {5, 0, 0}, d = {10, 0, 0};
    Name before, inside, beyond;
    for (auto [p, q, made] : {std::tuple{a, b, &before}, std::tuple{c, b, &inside}, std::tuple{c, d, &beyond}}) {
        const ads_point tp = {p[0], 0, 2.5}, tq = {q[0], 0, 2.5};
        ASSERT_EQ(cr_3dface(p, q, tq, tp, L"MW3A", made->n), RTNORM);
        // The references are written by hand because ref_2d3d makes a "3D" entry without a count,
        // and this test is about an entry that has one.
        setElementData(*made, acutBuildList(1002, L"{", 1000, L"3D_REF", 1005, handleOf(line).c_str(), 1002, L"}",
                                            RTNONE));
    }
    setElementData(line, acutBuildList(1002, L"{", 1000, L"3D", 1070, 3, 1005, handleOf(before).c_str(), 1005,
                                       handleOf(inside).c_str(), 1005, handleOf(beyond).c_str(), 1002, L"}", RTNONE));
    // The gap runs exactly from face end to face start, so no face is cut: the middle one is
    // erased, and the outer two are handed back because they end at a break point.
    ASSERT_EQ(breakAt(line, 3, 5), RTNORM);
    const Name piece = lastLine();
    EXPECT_EQ(items(line), (Items{{1002, L"{"}, {1000, L"3D"}, {1070, L"?"}, {1005, handleOf(before)}, {1002, L"}"}}));
    // The item list shows the count only as "?", so its value is read from the raw data. It falls
    // from 3 to 1: one face passes to the new piece and one is erased.
    zub::detail::ScopedChain data(My_entgetx(line));
    for (const resbuf* rb = data.get(); rb != nullptr; rb = rb->rbnext)
        if (rb->restype == 1070) {
            EXPECT_EQ(rb->resval.rint, 1);
        }
    // The new piece had no "3D" entry before, so addFaceHandle() makes one without a count even
    // though the wall's own entry has one.
    EXPECT_EQ(items(piece), ref(L"3D", {handleOf(beyond)}));
    EXPECT_EQ(items(beyond), ref(L"3D_REF", {handleOf(piece)}));
    EXPECT_EQ(existing_enti(inside), RTERROR);
    expectSpans({{0, 3, 2.5, 2.5}, {5, 10, 2.5, 2.5}}, "kept");
    const auto back = handed();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_NEAR(back[0].to, 3, 1e-9);
    EXPECT_EQ(back[0].owner, handleOf(line));
    EXPECT_NEAR(back[1].from, 5, 1e-9);
    EXPECT_EQ(back[1].owner, handleOf(piece));
}

TEST_F(BrkwTest, AWallWithoutFacesIsBrokenInPlanAtItsHeight) {
    // A wall at height 3, broken between points picked at 0.
    Name line;
    const ads_point a = {0, 0, 3}, b = {10, 0, 3};
    ASSERT_EQ(cr_line(a, b, L"MW2A", line.n), RTNORM);
    ASSERT_EQ(breakAt(line, 2, 7), RTNORM);
    EXPECT_EQ(endCase_, 0);
    EXPECT_EQ(lines(), (std::vector<std::array<double, 2>>{{0, 2}, {7, 10}}));
    ads_point start, end;
    ASSERT_EQ(get_ApEp(lastLine(), start, end), RTNORM);
    // Exact equality holds because both ends have the same height: the interpolation adds a
    // multiple of zero to 3.
    EXPECT_EQ(start[2], 3.0);
    EXPECT_EQ(end[2], 3.0);
    // With no faces to read, breakFaces() returns success before it hands anything back.
    EXPECT_EQ(faces_, nullptr);
}

TEST_F(BrkwTest, TheNewPieceJoinsTheWallListAfterTheWallAndTheRoomListOnItsSide) {
    // A wall list x, wall, y; a room list whose wall runs with it (its predecessor ends at the
    // wall's start) or against it (its predecessor ends at the wall's end).
    const struct {
        bool against;
        const char* order;  // of the room list: p predecessor, w wall, n new piece, s successor
    } cases[] = {{false, "pwns"}, {true, "pnws"}};
    for (const auto& c : cases) {
        aced::documents::closeAll(false);
        ASSERT_EQ(aced::documents::newDrawing(doc_), Acad::eOk);
        // The wall list order is the same in both cases; only the room list depends on which way
        // the wall runs in it.
        Name x = line(-5, 0, 0, 0), w = wall(0, 10), y = line(10, 0, 15, 0);
        // Against the wall, the room is walked from x 15 down to -5, so the new piece from 6 to 10
        // is met before the wall's remaining 0 to 4. It must then stand in front of the wall,
        // which linkPiece() decides by switch_before().
        Name p = c.against ? line(15, 0, 10, 0) : line(-5, 1, 0, 0);
        Name s = c.against ? line(0, 0, -5, 1) : line(10, 0, 15, 1);
        ASSERT_EQ(make_ll(L"WA1", set({x, w, y})), RTNORM);
        ASSERT_EQ(make_ll(L"R7", set({p, w, s})), RTNORM);
        ASSERT_EQ(breakAt(w, 4, 6), RTNORM);
        const Name n = lastLine();
        const auto wallList = bothWays(L"WA1", w);
        EXPECT_EQ(wallList.first, handles({x, w, n, y})) << c.order;
        // The list read through its backward links has to give the same order, so an insertion
        // that mended only one direction fails here.
        EXPECT_EQ(wallList.second, wallList.first) << c.order;
        std::vector<std::wstring> expected;
        for (const char* k = c.order; *k != '\0'; ++k)
            expected.push_back(handleOf(*k == 'p' ? p.n : *k == 'w' ? w.n : *k == 'n' ? n.n : s.n));
        const auto roomList = bothWays(L"R7", w);
        EXPECT_EQ(roomList.first, expected) << c.order;
        EXPECT_EQ(roomList.second, expected) << c.order;
    }
}

TEST_F(BrkwTest, AWallBrokenWholeLeavesAllItsListsAndHandsOnItsCrossReference) {
    // The wall is the first of its wall list and so carries the list's cross-reference place.
    Name w = wall(0, 10), y = line(10, 0, 15, 0), q = line(0, 5, 0, 8);
    Name f = face(w, 0, 2.5, 10, 2.5);
    Name p = line(-5, 1, 0, 0), s = line(10, 0, 15, 1);
    ASSERT_EQ(make_ll(L"WA1", set({w, y})), RTNORM);
    ASSERT_EQ(make_ll(L"R7", set({p, w, s})), RTNORM);
    ASSERT_EQ(make_ll(L"Q1", set({q, w})), RTNORM);
    ASSERT_EQ(breakAt(w, 0, 10), RTNORM);
    EXPECT_EQ(endCase_, 3);
    EXPECT_EQ(deleted_, 1);
    EXPECT_EQ(existing_enti(w), RTERROR);
    // The face goes with the wall, and brkw returns before breakFaces(), which would need the
    // deleted line's data.
    EXPECT_EQ(existing_enti(f), RTERROR);
    EXPECT_EQ(bothWays(L"WA1", y).first, handles({y}));
    EXPECT_EQ(bothWays(L"R7", p).first, handles({p, s}));
    // The wall's place in the cross-reference passes to y, the next element of its wall list; in
    // the room list above it simply drops out.
    EXPECT_EQ(bothWays(L"Q1", q).first, handles({q, y}));
}

TEST_F(BrkwTest, MutualReferenceOfAnElementAndAFace) {
    // The base class has to be named because the fixture's own face() hides the overload without
    // arguments.
    Name l = line(0, 0, 1, 0), f = eedtest::ElementDrawing::face();
    EXPECT_EQ(referenziere_gegenseitig(l, f), RTNORM);
    EXPECT_EQ(items(l), ref(L"3D", {handleOf(f)}));
    EXPECT_EQ(items(f), ref(L"3D_REF", {handleOf(l)}));
}

}  // namespace
