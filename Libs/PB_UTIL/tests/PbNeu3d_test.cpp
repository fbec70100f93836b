// 2D elements and their 3D faces: edge flags, sets filtered for conversion, a line end moved with
// its faces, the wall line at a point and the "3D" entry cut out, on small drawings.
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDbFace.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "MyEntityAccess.h"
#include "MyEntityData.h"
#include "MyEntityFixture.h"
#include "PbNeu3d.h"
#include "ZubTestLayer.h"
#include "aced/output.h"
#include "acedss.h"
#include "detail/ZubScopedChain.h"

namespace {

// Builds small drawings of plan lines and polylines with their 3D faces and checks the functions
// that create, filter, shorten and convert them. A plan element and its faces are tied by element
// data: the plan element holds a "3D" list with the handles of its faces, and a face holds a
// "3D_REF" list with the handle of its line. The fixture's helpers write either side of that tie
// and read it back through listed(), so tests compare handles, not entity names. Selection sets
// made by a test belong to the fixture, which frees them at the end.
struct Name {
    // Both halves zero is the empty name, which one test passes on purpose as an entity that does
    // not exist. Wrapping the array in a struct lets names be returned by value and kept in a
    // vector.
    ads_name n = {0, 0};
};

class PbNeu3dTest : public mytest::DrawingTest {
protected:
    // The helpers set layers by name and do not check the status of setLayer, so a failure there
    // shows up only later, as a wrong layer in an expectation.
    void SetUp() override {
        mytest::DrawingTest::SetUp();
        for (const ACHAR* layer : {L"MW2A", L"MW3A", L"O1", L"M_W", L"M1"}) addLayer(layer);
    }
    void TearDown() override {
        // The sets are freed before the base fixture takes the drawing down.
        for (auto& s : sets_) acedSSFree(s.n);
        mytest::DrawingTest::TearDown();
    }

    Name line(double x1, double y1, double x2, double y2, const ACHAR* layer) {
        auto* l = new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0));
        // The layer is set before append(), while the new entity is still held by its pointer;
        // afterwards it is reached only through its name.
        l->setLayer(layer);
        Name name;
        append(l, name.n);
        return name;
    }
    // A vertical face over (x1,0)-(x2,0), 2.5 high, linked both ways with the line.
    Name faceOf(const Name& wall, double x1, double x2) {
        // Corner order is start bottom, end bottom, end top, start top. Edge i runs from corner i
        // to the next one, so edge 0 is the bottom, 1 the end, 2 the top and 3 the start.
        auto* f = new AcDbFace(AcGePoint3d(x1, 0, 0), AcGePoint3d(x2, 0, 0), AcGePoint3d(x2, 0, 2.5),
                               AcGePoint3d(x1, 0, 2.5));
        f->setLayer(L"MW3A");
        Name name;
        append(f, name.n);
        // This stores only the reference from the face to the line. The line's own list of faces
        // is written by link().
        setElementData(name.n, acutBuildList(1002, L"{", 1000, L"3D_REF", 1005, handleOf(wall.n).c_str(), 1002,
                                             L"}", RTNONE));
        return name;
    }
    void link(const Name& wall, std::initializer_list<Name> faces) {
        resbuf* items = acutBuildList(1002, L"{", 1000, L"3D", RTNONE);
        // The first call makes two nodes, the brace and the list name, so the node after the head
        // is the tail. Each handle and then the closing brace are hung on behind it, in the order
        // of the faces.
        resbuf* tail = items->rbnext;
        for (const Name& f : faces) {
            tail->rbnext = acutBuildList(1005, handleOf(f.n).c_str(), RTNONE);
            tail = tail->rbnext;
        }
        tail->rbnext = acutBuildList(1002, L"}", RTNONE);
        setElementData(wall.n, items);
    }
    // The returned reference points into sets_. A second call in the same test can move the
    // vector's storage, so do not keep using an earlier reference after it.
    ads_name& set(std::initializer_list<Name> members) {
        sets_.emplace_back();
        ads_name& s = sets_.back().n;
        // With both inputs null, acedSSAdd creates an empty set, which the loop then fills in the
        // order of the members.
        acedSSAdd(nullptr, nullptr, s);
        for (const Name& m : members) {
            ads_name result;
            acedSSAdd(m.n, s, result);
        }
        return s;
    }
    static std::vector<std::wstring> handlesIn(const ads_name s) {
        std::vector<std::wstring> out;
        Adesk::Int32 length = 0;
        acedSSLength(s, &length);
        for (Adesk::Int32 i = 0; i < length; ++i) {
            ads_name member;
            acedSSName(s, i, member);
            out.push_back(handleOf(member));
        }
        return out;
    }
    // The handles of the entity's lists of that name, in order.
    static std::vector<std::wstring> listed(const Name& ent, const std::wstring& list) {
        zub::detail::ScopedChain data(My_entgetx(ent.n));
        std::vector<std::wstring> out;
        bool in = false;
        for (const resbuf* at = data.get(); at != nullptr; at = at->rbnext) {
            // A string switches collecting on or off by its name, and a closing brace ends it,
            // while an opening brace leaves the state alone. For {, "3D", h1, h2, } the flag turns
            // on at "3D", both handles are taken and the brace turns it off. Other groups, such as
            // 1070, are passed over.
            if (at->restype == 1000) in = std::wstring(at->resval.rstring) == list;
            else if (in && at->restype == 1005) out.push_back(at->resval.rstring);
            else if (at->restype == 1002) in = in && std::wstring(at->resval.rstring) == L"{";
        }
        return out;
    }
    static std::wstring layerOf(const ads_name ent) {
        ACHAR layer[kMyNameBufferSize] = {};
        get_Layer(ent, layer);
        return layer;
    }
    // The face's hidden-edge bits (group 70) and its corners.
    static int hiddenEdges(const ads_name face, AcGePoint3d corners[4]) {
        AcDbObjectId id;
        acdbGetObjectId(id, face);
        AcDbObjectPointer<AcDbFace> f(id, AcDb::kForRead);
        // ASSERT_EQ cannot be used in a function that returns a value, so a failed open is
        // recorded here and then reported to the caller as -1, which no set of edge bits can
        // equal.
        EXPECT_EQ(f.openStatus(), Acad::eOk);
        if (f.openStatus() != Acad::eOk) return -1;
        int bits = 0;
        for (Adesk::UInt16 i = 0; i < 4; ++i) {
            Adesk::Boolean visible = true;
            f->isEdgeVisibleAt(i, visible);
            // Bit i stands for edge i: 1 bottom, 2 end, 4 top, 8 start, for corners in the order
            // that faceOf() uses.
            if (!visible) bits |= 1 << i;
            f->getVertexAt(i, corners[i]);
        }
        return bits;
    }

    std::vector<Name> sets_;
};

TEST_F(PbNeu3dTest, EdgeFlagsFromCollinearOpeningLinesAtTheEnds) {
    Name wall = line(0, 0, 10, 0, L"MW2A");
    line(10, 0, 10, 5, L"O1");  // touches the end, but across
    int flags = -1;
    ASSERT_EQ(pb_get_face_edge_flags(wall.n, &flags), RTNORM);
    EXPECT_EQ(flags, 0);
    // Collinear with the wall and touching its start, so the start edge's bit 8 is expected. The
    // line added at the other end below contributes bit 2, which gives 10.
    line(-5, 0, 0, 0, L"O1");
    ASSERT_EQ(pb_get_face_edge_flags(wall.n, &flags), RTNORM);
    EXPECT_EQ(flags, 8);
    line(10, 0, 15, 0, L"O1");
    ASSERT_EQ(pb_get_face_edge_flags(wall.n, &flags), RTNORM);
    EXPECT_EQ(flags, 10);
}

TEST_F(PbNeu3dTest, FilterForConversionKeepsTheWallLineOnce) {
    Name wall = line(0, 0, 10, 0, L"MW2A");
    Name face = faceOf(wall, 0, 10);
    link(wall, {face});
    Name onThreeDLayer = line(0, 5, 10, 5, L"MW3A");
    Name other = line(0, 7, 10, 7, L"A1");
    auto* poly = new AcDb2dPolyline;
    poly->setLayer(L"MW3A");
    Name polyline;
    append(poly, polyline.n);
    // The face and the wall it refers to are both members, yet the wall is expected once and the
    // face not at all. The polyline drops out although the line on the same layer stays, so the
    // layer alone does not decide.
    ads_name& s = set({face, wall, onThreeDLayer, other, polyline});
    aced::output::clearCaptured();
    ASSERT_EQ(pb_filter_set_for_3d(s, 1), RTNORM);
    EXPECT_EQ(handlesIn(s), (std::vector<std::wstring>{handleOf(wall.n), handleOf(onThreeDLayer.n)}));
}

TEST_F(PbNeu3dTest, ShorteningErasesAFaceBeyondTheNewEnd) {
    Name wall = line(0, 0, 10, 0, L"MW2A");
    Name near = faceOf(wall, 0, 5), far = faceOf(wall, 5, 10);
    link(wall, {near, far});
    aced::output::clearCaptured();
    // This point lies 3 off the wall's axis. The call must refuse it, print the message and leave
    // the end at x = 10.
    ads_point off = {4, 3, 0};
    EXPECT_EQ(pb_change_point_line_with_3d(wall.n, 0, off), RTERROR);
    EXPECT_NE(aced::output::captured().find(L"\nPunkte nicht kolinear!"), std::wstring::npos);
    ads_point start, end;
    ASSERT_EQ(get_ApEp(wall.n, start, end), RTNORM);
    EXPECT_EQ(end[0], 10.0);

    // The wall now ends at x = 4. The far face covers 5 to 10 and is erased and unlisted, while
    // the near one covers 0 to 5 and is cut back to 4.
    ads_point shorter = {4, 0, 0};
    ASSERT_EQ(pb_change_point_line_with_3d(wall.n, 0, shorter), RTNORM);
    ASSERT_EQ(get_ApEp(wall.n, start, end), RTNORM);
    EXPECT_EQ(end[0], 4.0);
    EXPECT_NE(existing_enti(far.n), RTNORM);
    EXPECT_EQ(listed(wall, L"3D"), std::vector<std::wstring>{handleOf(near.n)});
    // c11 and c12 are the lower and upper corners at the end. Both must move to x = 4, and the
    // upper one keeps its height of 2.5.
    ads_point c10, c11, c12, c13;
    ASSERT_EQ(get_points_of_face(near.n, c10, c11, c12, c13), RTNORM);
    EXPECT_EQ(c11[0], 4.0);
    EXPECT_EQ(c12[0], 4.0);
    EXPECT_NEAR(c12[2], 2.5, 1e-9);
}

TEST_F(PbNeu3dTest, AFaceWhoseTopEdgeHasNoPlanLengthKeepsItsHeights) {
    Name wall = line(0, 0, 10, 0, L"MW2A");
    // The two upper corners lie above the same plan point, at heights 3 and 2, so the top edge has
    // plan length 0 and gives no slope from which to work out a height at the new end.
    auto* f = new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(0, 0, 3), AcGePoint3d(0, 0, 2));
    Name face;
    append(f, face.n);
    link(wall, {face});
    zubtest::clearRecorded();
    ads_point shorter = {4, 0, 0};
    ASSERT_EQ(pb_change_point_line_with_3d(wall.n, 0, shorter), RTNORM);
    // The case is reported once, but the call still succeeds and the face stays in the wall's
    // list.
    EXPECT_EQ(zubtest::recordedReports().size(), 1u);
    ads_point c10, c11, c12, c13;
    ASSERT_EQ(get_points_of_face(face.n, c10, c11, c12, c13), RTNORM);
    EXPECT_EQ(c12[2], 3.0);
    EXPECT_EQ(c13[2], 2.0);
    EXPECT_EQ(listed(wall, L"3D"), std::vector<std::wstring>{handleOf(face.n)});
}

TEST_F(PbNeu3dTest, PolylineTwinOfTheFirstSegment) {
    auto* pl = new AcDbPolyline;
    // The bulge belongs to the segment that leaves this vertex, here from (0,0) to (3,4). The twin
    // must take over that segment with its bulge and nothing of the second one.
    pl->addVertexAt(0, AcGePoint2d(0, 0), 0.5);
    pl->addVertexAt(1, AcGePoint2d(3, 4));
    pl->addVertexAt(2, AcGePoint2d(6, 4));
    pl->setLayer(L"MW2A");
    pl->setThickness(1.0);
    Name poly;
    append(pl, poly.n);
    ASSERT_EQ(pb_make_3d_of_poly(poly.n, 2.5), RTNORM);
    Name twin;
    // The function hands back no name, so the twin is found as the newest entity. The comparison
    // of handles that follows makes sure it is not the source polyline itself.
    ASSERT_EQ(acdbEntLast(twin.n), RTNORM);
    ASSERT_NE(handleOf(twin.n), handleOf(poly.n));
    AcDbObjectId twinId, polyId;
    acdbGetObjectId(twinId, twin.n);
    acdbGetObjectId(polyId, poly.n);
    AcDbObjectPointer<AcDbPolyline> made(twinId, AcDb::kForRead), old(polyId, AcDb::kForRead);
    ASSERT_EQ(made.openStatus(), Acad::eOk);
    ASSERT_EQ(old.openStatus(), Acad::eOk);
    EXPECT_EQ(made->numVerts(), 2u);
    double bulge = 0;
    made->getBulgeAt(0, bulge);
    EXPECT_EQ(bulge, 0.5);
    EXPECT_EQ(made->thickness(), 2.5);
    // layer() hands out a copy for the caller to free.
    const auto layerName = [](const AcDbEntity& entity) {
        ACHAR* name = entity.layer();
        const std::wstring text = name != nullptr ? name : L"";
        // The text is copied out before the buffer is released, and a null name has already become
        // an empty string.
        free(name);
        return text;
    };
    EXPECT_EQ(layerName(*made), L"MW3A");
    // The source loses its thickness of 1.0, and the height of 2.5 is carried by the twin alone.
    EXPECT_EQ(old->thickness(), 0.0);
    EXPECT_EQ(layerName(*old), L"MW2A");
}

TEST_F(PbNeu3dTest, ConnectionWallLineAtAPoint) {
    Name wall = line(0, 0, 10, 0, L"M_W");
    ads_point end = {10, 0, 0};
    ads_name found = {0, 0};
    // The wall itself also ends at this point, but it must not be found as its own neighbour.
    EXPECT_EQ(pb_get_connection_wand_elem(wall.n, end, found), RTERROR);
    line(10, 0, 10, 5, L"MW2A");  // not a wall layer
    EXPECT_EQ(pb_get_connection_wand_elem(wall.n, end, found), RTERROR);
    Name next = line(10, 0, 10, 5, L"M_W");
    ASSERT_EQ(pb_get_connection_wand_elem(wall.n, end, found), RTNORM);
    EXPECT_EQ(handleOf(found), handleOf(next.n));
}

TEST_F(PbNeu3dTest, SetThreeDHandleKeepsAListWithoutHandles) {
    Name wall = line(0, 0, 10, 0, L"MW2A");
    // The list exists but holds an integer and no handle. The call succeeds, yet no handle may be
    // added to it.
    setElementData(wall.n, acutBuildList(1002, L"{", 1000, L"3D", 1070, 1, 1002, L"}", RTNONE));
    EXPECT_EQ(pb_set_3d_handle(wall.n, L"AB"), RTNORM);
    EXPECT_TRUE(listed(wall, L"3D").empty());
    Name a = faceOf(wall, 0, 5), b = faceOf(wall, 5, 10);
    link(wall, {a, b});
    ASSERT_EQ(pb_set_3d_handle(wall.n, handleOf(b.n).c_str()), RTNORM);
    EXPECT_EQ(listed(wall, L"3D"), std::vector<std::wstring>{handleOf(b.n)});
    // This line has no element data at all, so there is no list to change and the call fails.
    Name bare = line(0, 9, 1, 9, L"MW2A");
    EXPECT_EQ(pb_set_3d_handle(bare.n, L"AB"), RTERROR);
}

TEST_F(PbNeu3dTest, FaceOfALineOnItsThreeDLayerLinkedBothWays) {
    struct Case {
        const ACHAR* layer;
        bool openingAtStart, openingAtEnd;
        const ACHAR* faceLayer;
        int hidden;
    };
    const Case cases[] = {
        {L"MW2A", false, false, L"MW3A", 0},
        {L"M1", false, false, L"M1", 0},
        {L"MW2A", true, false, L"MW3A", 8},
        {L"MW2A", true, true, L"MW3A", 10},
    };
    double y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.layer) + (c.openingAtStart ? L" start" : L"") + (c.openingAtEnd ? L" end" : L""));
        // Each case lies 10 higher than the one before, so its wall does not touch the opening
        // lines of earlier cases.
        y += 10;
        Name wall = line(0, y, 10, y, c.layer);
        if (c.openingAtStart) line(-5, y, 0, y, L"O1");
        if (c.openingAtEnd) line(10, y, 15, y, L"O1");
        Name face;
        ASSERT_EQ(pb_make_3d_face_of_line(wall.n, face.n, 2.5), RTNORM);
        EXPECT_EQ(layerOf(face.n), c.faceLayer);
        AcGePoint3d corners[4];
        // The mask 10 keeps the start bit 8 and the end bit 2; the bottom and top edges are not
        // compared here.
        EXPECT_EQ(hiddenEdges(face.n, corners) & 10, c.hidden);
        EXPECT_EQ(corners[0], AcGePoint3d(0, y, 0));
        EXPECT_EQ(corners[2], AcGePoint3d(10, y, 2.5));
        EXPECT_EQ(listed(wall, L"3D"), std::vector<std::wstring>{handleOf(face.n)});
        EXPECT_EQ(listed(face, L"3D_REF"), std::vector<std::wstring>{handleOf(wall.n)});
    }
    Name face;
    EXPECT_EQ(pb_make_3d_face_of_line(face.n, face.n, 1.0), RTERROR) << "an empty name is no line";
}

TEST_F(PbNeu3dTest, FaceOfASegmentReplacesTheHandlesOfAnExistingList) {
    Name wall = line(0, 0, 10, 0, L"MW2A");
    Name old = faceOf(wall, 0, 10);
    link(wall, {old});
    ASSERT_EQ(test_layer(L"MW3A", 1), RTNORM);
    // The segment covers only 2 to 6 of the wall's 10, and the new face must span exactly that
    // part.
    const ads_point p1 = {2, 0, 0}, p2 = {6, 0, 0};
    Name face;
    ASSERT_EQ(pb_make_3d_face_of_segment(wall.n, p1, p2, face.n, 3.0), RTNORM);
    AcGePoint3d corners[4];
    // 11 is 1 + 2 + 8, that is bottom, end and start hidden, which leaves only bit 4, the top.
    EXPECT_EQ(hiddenEdges(face.n, corners), 11) << "only the top edge shows";
    EXPECT_EQ(corners[1], AcGePoint3d(6, 0, 0));
    EXPECT_EQ(corners[2], AcGePoint3d(6, 0, 3));
    EXPECT_EQ(corners[3], AcGePoint3d(2, 0, 3));
    EXPECT_EQ(layerOf(face.n), L"MW3A");
    EXPECT_EQ(listed(wall, L"3D"), std::vector<std::wstring>{handleOf(face.n)});
    EXPECT_EQ(listed(face, L"3D_REF"), std::vector<std::wstring>{handleOf(wall.n)});
}

TEST_F(PbNeu3dTest, OldFaceBecomesALineAndANewFaceLinkedBothWays) {
    auto* f = new AcDbFace(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 0, 1),
                           AcGePoint3d(0, 0, 1));
    Name old;
    append(f, old.n);
    setElementData(old.n, acutBuildList(1002, L"{", 1000, L"WA1", 1002, L"}", RTNONE));
    const std::wstring oldHandle = handleOf(old.n);
    line(10, 0, 15, 0, L"O1");
    ASSERT_EQ(test_layer(L"MW3A", 1), RTNORM);
    // The call overwrites the name it is given with that of the new line, so a copy is passed and
    // old still names the erased face.
    Name converted = old;
    ASSERT_EQ(pb_convert_old_face(converted.n, 2.75), RTNORM);
    EXPECT_NE(existing_enti(old.n), RTNORM) << "the old face is gone";
    ASSERT_NE(handleOf(converted.n), oldHandle);
    ads_point start, end;
    ASSERT_EQ(get_ApEp(converted.n, start, end), RTNORM);
    EXPECT_EQ(start[0], 0.0);
    EXPECT_EQ(end[0], 10.0);
    EXPECT_EQ(layerOf(converted.n), L"MW2A");
    {
        zub::detail::ScopedChain data(My_entgetx(converted.n));
        bool kept = false;
        for (const resbuf* at = data.get(); at != nullptr; at = at->rbnext)
            kept = kept || (at->restype == 1000 && std::wstring(at->resval.rstring) == L"WA1");
        EXPECT_TRUE(kept) << "the old element data moves to the line";
    }
    const std::vector<std::wstring> faces = listed(converted, L"3D");
    // Asserted because the next step reads faces[0], which an empty list does not have.
    ASSERT_EQ(faces.size(), 1u);
    Name face;
    ASSERT_EQ(acdbHandEnt(faces[0].c_str(), face.n), RTNORM);
    EXPECT_EQ(layerOf(face.n), L"MW3A");
    AcGePoint3d corners[4];
    EXPECT_EQ(hiddenEdges(face.n, corners), 2) << "the opening at the end hides the end edge";
    // The new face takes the height passed in, 2.75, and not the old face's 1.
    EXPECT_EQ(corners[2], AcGePoint3d(10, 0, 2.75));
    EXPECT_EQ(corners[3], AcGePoint3d(0, 0, 2.75));
    EXPECT_EQ(listed(face, L"3D_REF"), std::vector<std::wstring>{handleOf(converted.n)});
}

}  // namespace
