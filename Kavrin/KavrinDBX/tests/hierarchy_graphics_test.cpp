// The info graphics of hierarchy nodes as the drawing recorder sees them (connection lines and
// their colours, the cross of an empty node, the preview of a grip edit), their extents, grips
// and snaps, and the grip edit of the tree that the editor reactor applies at the command's end.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ArchCRaumEditorReact.h"
#include "ArchDbDispRepMvRef.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "aced/draw_recorder.h"
#include "aced/grips.h"
#include "room_fixture.h"

namespace {

using B = QuorvelSpaceBase;
using G = QuorvelSpaceGroup;
using P = QuorvelSpacePrefs;
using aced::DrawPrimitive;
using kavraxtest::idsOf;
using kavraxtest::newNode;

// The colour of each selection marker's first primitive, in marker order.
std::vector<int> colours(const aced::DrawRecorder& recorder) {
    // The size of out is also the marker looked for next, so the first primitive of a marker is
    // taken and its others are passed over: markers 0, 0, 1, 1 give two colours. A gap ends the
    // collection, since markers 0 and 2 would leave it waiting for 1.
    std::vector<int> out;
    for (const DrawPrimitive& p : recorder.primitives())
        if (p.traits.marker == static_cast<Adesk::LongPtr>(out.size())) out.push_back(p.traits.color);
    return out;
}

// Sets up a drawing in which nodes draw their info graphics, and helpers that build rooms and
// nodes with known circles so that points and radii can be worked out by hand. What is drawn also
// depends on state outside the drawing, namely the application's flags and the static pending edit
// (an id to append and an index to remove), so SetUp and TearDown bring both to a known state.
class NodeGraphics : public kavraxtest::RoomDrawing {
protected:
    void SetUp() override {
        RoomDrawing::SetUp();
        kavraxtest::showStamps(db.get(), ArchDbDispRepMvRef100::desc());
        P::setIntMember(P::kInfoGraphics, 1, db.get());
        // With this setting off the cross of a child with unconfirmed walls stays away; the test
        // about that cross turns it on.
        P::setIntMember(P::kShowPrimitives, 0, db.get());
        CZubAecSpacesApp& app = GetAppFromDbx();
        // The application object outlives the test, so its flags are saved before being
        // overwritten and put back in TearDown.
        ran_ = app.bUpdateHasRun;
        attached_ = app.bKavraxAttached;
        // A node draws nothing until the update engine has run, and without the attached flag it
        // offers just the base's grips.
        app.bUpdateHasRun = 1;
        app.bKavraxAttached = 1;
        G::setIdToAppend(AcDbObjectId::kNull);
        // -1 means that no child is to be removed; 0 would name the first child.
        G::setiIndexToRemove(-1);
    }
    void TearDown() override {
        CZubAecSpacesApp& app = GetAppFromDbx();
        app.bUpdateHasRun = ran_;
        app.bKavraxAttached = attached_;
        // A grip edit uses this switch and the base object, so both go back to their idle values
        // even if a test stopped halfway.
        app.setbDoEditorReactorNotification(1);
        app.setIdBasisObjekt(AcDbObjectId::kNull);
        G::setIdToAppend(AcDbObjectId::kNull);
        G::setiIndexToRemove(-1);
        RoomDrawing::TearDown();
    }

    // A room without parent whose stamp circle has the centre and radius.
    AcDbObjectId roomAt(const AcGePoint3d& centre, double radius) {
        const AcDbObjectId id = newRoom();
        withRoom(id, [&](QuorvelSpace* r) { r->setCenterAndRadius(centre, radius); });
        return id;
    }
    // A node shown at every scale with its stamp circle, over the children, with its connection
    // lists computed.
    AcDbObjectId nodeAt(const AcGePoint3d& centre, double radius, const AcDbObjectIdArray& children = AcDbObjectIdArray()) {
        // The order counts: setzePositonArray() derives the connection points from the node's
        // circle and its children, so it comes last, and the children need their own circles
        // before they are passed in.
        const AcDbObjectId id = newNode();
        withNode(id, [&](G* n) {
            AcDbIntArray take;
            for (int i = 0; i < 3; ++i) take.append(1);
            n->setIntArrayMember(B::kTakeBlock, take);
            n->setCenterAndRadius(centre, radius);
            n->HinzuObjekte(children);
            n->setzePositonArray();
        });
        return id;
    }
    void draw(AcDbObjectId id, aced::DrawRecorder& recorder) {
        recorder.setRegenType(kAcGiStandardDisplay);
        withNode(id, [&](G* n) { recorder.drawEntity(n); }, AcDb::kForRead);
    }
    AcGePoint3dArray grips(AcDbObjectId id) { return aced::grips::gripPoints(id); }
    AcDbObjectIdArray childrenOf(AcDbObjectId id) {
        AcDbObjectIdArray children;
        // The list is copied out while the node is open, so tests can compare it after the node is
        // closed.
        withNode(id, [&](G* n) { children = n->getObjectIdArrayMember(B::kIdsChildren); }, AcDb::kForRead);
        return children;
    }

    int ran_ = 0, attached_ = 0;
};

TEST_F(NodeGraphics, AnEmptyNodeShowsARedCrossAtItsHeight) {
    aced::DrawRecorder recorder(db.get());
    draw(nodeAt(AcGePoint3d(10, 5, 3), 2.0), recorder);
    EXPECT_EQ(colours(recorder), (std::vector<int>{1, 1, 1})) << "the base's circle, then the two arms";
    const auto lines = recorder.primitives(DrawPrimitive::Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    // The factor gives the reach of an arm along x and y. With radius 2 it is 1.41484, so the arm
    // ends lie about 2.001 from the centre, practically on the circle.
    const double d = 0.70742 * 2.0;
    EXPECT_NEAR(d, 1.41484, 1e-12);
    // Both arms keep the node's z of 3, so a cross drawn at height 0 would fail here.
    const AcGePoint3d ends[2][2] = {{{10 - d, 5 - d, 3}, {10 + d, 5 + d, 3}}, {{10 - d, 5 + d, 3}, {10 + d, 5 - d, 3}}};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(lines[i].points.size(), 2u);
        EXPECT_TRUE(lines[i].points[0].isEqualTo(ends[i][0])) << i;
        EXPECT_TRUE(lines[i].points[1].isEqualTo(ends[i][1])) << i;
    }
}

TEST_F(NodeGraphics, NothingIsDrawnWithoutRadiusInfoGraphicsOrAnEngineRun) {
    // Each row switches off one of the three conditions and leaves the other two fulfilled, so an
    // empty recording can be put down to that one.
    const struct {
        const char* what;
        double radius;
        int infoGraphics, engineRan;
    } cases[] = {{"radius 0", 0.0, 1, 1}, {"info graphics off", 2.0, 0, 1}, {"before the engine ran", 2.0, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        P::setIntMember(P::kInfoGraphics, c.infoGraphics, db.get());
        GetAppFromDbx().bUpdateHasRun = c.engineRan;
        const AcDbObjectId node = nodeAt(AcGePoint3d(0, 10, 0), c.radius);
        aced::DrawRecorder recorder(db.get());
        draw(node, recorder);
        EXPECT_TRUE(recorder.primitives().empty());
    }
}

TEST_F(NodeGraphics, ConnectionsRunBetweenTheCirclesInTheColourOfTheNumberingState) {
    AcDbObjectIdArray rooms;
    // The rooms lie at z = 1 and the node at z = 0, which makes it visible whose height a
    // connection point takes.
    for (double x : {0.0, 10.0, 20.0, 30.0}) rooms.append(roomAt(AcGePoint3d(x, 0, 1), 1.0));
    const AcDbObjectId node = nodeAt(AcGePoint3d(15, 10, 0), 2.0, rooms);
    withNode(node, [](G* n) {
        // The first child straight below: the line leaves the node's circle at (15, 8).
        ASSERT_EQ(n->getEndPoints().length(), 4);
        EXPECT_TRUE(n->getChildCentres()[0].isEqualTo(AcGePoint3d(0, 0, 1)));
        // The direction is taken in plan, without the height difference. Its length is about
        // 18.03, so the line starts at about (13.34, 8.89, 0), 2 away from the node's centre, and
        // ends at about (0.83, 0.55, 1), 1 away from the room's.
        const AcGeVector3d towards = AcGeVector3d(-15, -10, 0).normal();
        EXPECT_TRUE(n->getStartPoints()[0].isEqualTo(AcGePoint3d(15, 10, 0) + 2.0 * towards));
        EXPECT_TRUE(n->getEndPoints()[0].isEqualTo(AcGePoint3d(0, 0, 1) - towards)) << "at the child's height";
    }, AcDb::kForRead);

    // An empty state list draws the connections in red, colour 1. Otherwise state 0 gives 1, state
    // 1 gives 3, state 2 gives 6, and the 5 in the last place falls through to 7. Four children
    // with a line and an end circle give eight entries.
    const struct {
        const char* what;
        std::vector<int> info;
        std::vector<int> colours;  // after the base's circle: line and end circle per child
    } cases[] = {
        {"not checked yet", {}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"duplicate, unique, state 2, other", {0, 1, 2, 5}, {1, 1, 3, 3, 6, 6, 7, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbIntArray info;
        for (int v : c.info) info.append(v);
        withNode(node, [&](G* n) { n->setArrayNumberInfo(info); });
        aced::DrawRecorder recorder(db.get());
        draw(node, recorder);
        // The leading 1 belongs to the circle that the base draws before the connections.
        std::vector<int> expected{1};
        expected.insert(expected.end(), c.colours.begin(), c.colours.end());
        EXPECT_EQ(colours(recorder), expected);
        const auto circles = recorder.primitives(DrawPrimitive::Kind::Circle);
        // One circle comes from the base and four from the connection ends, so index 1 is the
        // first end circle, with radius 2 / 20 = 0.1.
        ASSERT_EQ(circles.size(), 5u);
        EXPECT_DOUBLE_EQ(circles[1].radius, 0.1) << "the end circle: a twentieth of the node's radius";
    }

    // While dragging the lines run from centre to centre; a removed child's line is left out and
    // the object to append is previewed in green.
    G::setiIndexToRemove(1);
    // The preview uses the centre and radius given here and not those of the room itself, which
    // lies at (0, 0, 1).
    G::append(rooms[0], AcGePoint3d(40, 10, 0), 2.0);
    aced::DrawRecorder recorder(db.get());
    recorder.setDragging(true);
    draw(node, recorder);
    const auto lines = recorder.primitives(DrawPrimitive::Kind::Polyline);
    // Four children less the removed one leave three lines, and the preview adds the fourth.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].points[0].isEqualTo(AcGePoint3d(15, 10, 0)));
    // Index 1 now leads to the third room at x = 20, which shows that the line to x = 10 was
    // dropped.
    EXPECT_TRUE(lines[1].points[1].isEqualTo(AcGePoint3d(20, 0, 1))) << "the second child is skipped";
    EXPECT_TRUE(lines[3].points[1].isEqualTo(AcGePoint3d(40, 10, 0)));
    EXPECT_EQ(lines[3].traits.color, 3);
    const auto circles = recorder.primitives(DrawPrimitive::Kind::Circle);
    // The base's circle and three end circles come first, then the two rings of the preview at 2 x
    // 1.05 = 2.1 and 2 / 1.05, about 1.905.
    ASSERT_EQ(circles.size(), 6u);
    EXPECT_DOUBLE_EQ(circles[4].radius, 2.1);
    EXPECT_DOUBLE_EQ(circles[5].radius, 2.0 / 1.05);
}

TEST_F(NodeGraphics, ExternalChildrenAndTheDirtyCross) {
    const AcDbObjectId room = roomAt(AcGePoint3d(0, 0, 0), 1.0);
    const AcDbObjectId node = nodeAt(AcGePoint3d(0, 10, 0), 2.0, idsOf({room}));
    withNode(node, [](G* n) { n->HinzuChildOfDB(7, 12, 0, 0); });
    // The flag is cleared on the room, but the cross appears on the node above it, so the node
    // looks at its children's state when it draws.
    withRoom(room, [](QuorvelSpace* r) { r->setbWallsAreOk(0); });
    P::setIntMember(P::kShowPrimitives, 1, db.get());
    aced::DrawRecorder recorder(db.get());
    draw(node, recorder);
    // Cross, circle, the connection and its end, the external child's box, leader, dot and text.
    EXPECT_EQ(colours(recorder), (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2}));
    const auto texts = recorder.primitives(DrawPrimitive::Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, L"db");
}

// The child's circle has radius 1 at the origin, straight below the node, so the connection ends
// at y = 1 and pulls the extents down to it. With the info graphics off, the lowest point is the
// node's centre at y = 10, not the edge of its circle at 8.
TEST_F(NodeGraphics, ExtentsTakeTheConnectionEndsWhileInfoGraphicsShow) {
    const AcDbObjectId node = nodeAt(AcGePoint3d(0, 10, 0), 2.0, idsOf({roomAt(AcGePoint3d(0, 0, 0), 1.0)}));
    for (int on : {1, 0}) {
        P::setIntMember(P::kInfoGraphics, on, db.get());
        AcDbExtents extents;
        withNode(node, [&](G* n) { EXPECT_EQ(n->getGeomExtents(extents), Acad::eOk); }, AcDb::kForRead);
        EXPECT_EQ(extents.minPoint().y, on != 0 ? 1.0 : 10.0) << on;
    }
}

TEST_F(NodeGraphics, GripsAndSnapsByAttachmentAndExternalParent) {
    const AcDbObjectIdArray rooms = idsOf({roomAt(AcGePoint3d(0, 0, 0), 1.0), roomAt(AcGePoint3d(20, 10, 0), 1.0)});
    const AcDbObjectId node = nodeAt(AcGePoint3d(0, 10, 0), 2.0, rooms);
    withNode(node, [](G* n) { n->HinzuChildOfDB(7, 12, 0, 0); });
    AcGePoint3d external;
    withNode(node, [&](G* n) { external = n->getPtArrayChildOfDB()[0]; }, AcDb::kForRead);
    // The order of the grips is a contract, because an edit names a grip by index: the centre, the
    // quadrants left, right, bottom and top, then one connection end per child, and external
    // children last.
    const std::vector<AcGePoint3d> expected = {{0, 10, 0}, {-2, 10, 0}, {2, 10, 0}, {0, 8, 0}, {0, 12, 0},
                                               {0, 1, 0},  {19, 10, 0}, external};
    AcGePoint3dArray found = grips(node);
    ASSERT_EQ(found.length(), static_cast<int>(expected.size()));
    for (int i = 0; i < found.length(); ++i) EXPECT_TRUE(found[i].isEqualTo(expected[i])) << i;

    // The external child's symbol can be snapped to as an end point, while the centre snap yields
    // nothing.
    AcGePoint3dArray snaps = aced::grips::snapPoints(node, AcDb::kOsModeEnd, AcGePoint3d(0, 10, 0));
    EXPECT_TRUE(snaps.contains(external));
    EXPECT_TRUE(aced::grips::snapPoints(node, AcDb::kOsModeCen, AcGePoint3d(0, 10, 0)).isEmpty());

    // An external parent puts its grip at index 1, directly after the centre, and moves the later
    // ones up by one. Code that turns a grip index into a child has to allow for this shift.
    withNode(node, [](G* n) { n->setzeParentInDB(3, L"1-3"); });
    found = grips(node);
    ASSERT_EQ(found.length(), static_cast<int>(expected.size()) + 1) << "the external parent's symbol";
    for (std::size_t i = 1; i < expected.size(); ++i) EXPECT_TRUE(found[i + 1].isEqualTo(expected[i])) << i;

    GetAppFromDbx().bKavraxAttached = 0;
    EXPECT_EQ(grips(node).length(), 2) << "only the base's grips";
}

// A grip edit: the grip moves, then the editor reactor applies the recorded change, at the end
// of the grip command (which runs the update engine as well) or by itself.
class NodeGripEdit : public NodeGraphics {
protected:
    // Moving the grip merely records the wish; the children change when the reactor runs. The base
    // object tells the reactor which node was edited.
    void gripEdit(AcDbObjectId node, int index, const AcGeVector3d& offset, bool endCommand = false) {
        ASSERT_EQ(aced::grips::moveGrip(node, index, offset), Acad::eOk);
        EXPECT_EQ(GetAppFromDbx().getbDoEditorReactorNotification(), 1) << "switched on again";
        EXPECT_EQ(GetAppFromDbx().getIdBasisObjekt(), node);
        if (endCommand) reactor_.commandEnded(L"GRIP_STRETCH");
        else reactor_.updateHirarchieZuordnungen();
        // The pending edit must be used up here, or the next command would apply it again.
        EXPECT_TRUE(G::getIdToAppend().isNull());
        EXPECT_EQ(G::getiIndexToRemove(), -1);
        EXPECT_TRUE(GetAppFromDbx().getIdBasisObjekt().isNull());
    }

    ArchCRaumEditorReact reactor_;
};

TEST_F(NodeGripEdit, AConnectionEndDroppedOnEmptySpaceRemovesThatChildOnly) {
    for (int externalParent : {0, 1}) {
        SCOPED_TRACE(externalParent);
        AcDbObjectIdArray rooms;
        for (double x : {0.0, 10.0, 20.0}) rooms.append(roomAt(AcGePoint3d(x, 0, 0), 1.0));
        // The second room lies straight below the node, so its connection ends at (10, 1), and
        // moving that grip by -30 drops it at (10, -29), away from the other circles.
        const AcDbObjectId node = nodeAt(AcGePoint3d(10, 10, 0), 2.0, rooms);
        // The external parent's grip shifts the connection ends by one, so the second child's end
        // is grip 7 and no longer 6. Without that correction the edit would remove the first
        // child.
        if (externalParent != 0) withNode(node, [](G* n) { n->setzeParentInDB(3, L"1-3"); });
        // Grip 0 the centre (and 1 the external parent), then four quadrants, then the ends.
        gripEdit(node, 6 + externalParent, AcGeVector3d(0, -30, 0), true);
        EXPECT_EQ(childrenOf(node), idsOf({rooms[0], rooms[2]}));
        // The link is undone on both sides: the room has left the node's list and no longer
        // reports a parent.
        EXPECT_EQ(CZubAecSpacesApp::hasParent(rooms[1]), 0);
    }
}

TEST_F(NodeGripEdit, AConnectionEndDroppedOnAFreeRoomMovesTheConnection) {
    const AcDbObjectIdArray rooms = idsOf({roomAt(AcGePoint3d(0, 0, 0), 1.0), roomAt(AcGePoint3d(20, 0, 0), 1.0)});
    const AcDbObjectId free = roomAt(AcGePoint3d(40, 0, 0), 1.0);
    const AcDbObjectId node = nodeAt(AcGePoint3d(10, 10, 0), 2.0, rooms);
    AcGePoint3d end;
    withNode(node, [&](G* n) { end = n->getEndPoints()[1]; }, AcDb::kForRead);
    // The offset is the target less the current end. The target (40.2, 0.3) is about 0.36 from the
    // free room's centre, well inside its circle of radius 1, so a hit need not be exact.
    gripEdit(node, 6, AcGePoint3d(40.2, 0.3, 0) - end, true);
    // A moved connection is a removal followed by an append, so the new room stands at the end of
    // the list.
    EXPECT_EQ(childrenOf(node), idsOf({rooms[0], free}));
}

TEST_F(NodeGripEdit, AQuadrantDroppedOnARoomAddsItUnlessItHasAParentOrIsAnAncestor) {
    const AcDbObjectId free = roomAt(AcGePoint3d(40, 0, 0), 1.0), taken = roomAt(AcGePoint3d(-40, 0, 0), 1.0);
    const AcDbObjectId node = nodeAt(AcGePoint3d(0, 10, 0), 2.0);
    const AcDbObjectId other = nodeAt(AcGePoint3d(-40, 20, 0), 2.0, idsOf({taken}));
    // Here top is the parent of node. Adding it below node would close a loop in the tree, so that
    // drop has to be refused.
    const AcDbObjectId top = nodeAt(AcGePoint3d(0, 40, 0), 2.0, idsOf({node}));
    // The right quadrant (grip 2) sits at (2, 10, 0).
    gripEdit(node, 2, AcGePoint3d(-40, 0.5, 0) - AcGePoint3d(2, 10, 0));
    EXPECT_TRUE(childrenOf(node).isEmpty()) << "the room has a parent";
    EXPECT_EQ(childrenOf(other), idsOf({taken}));
    // The point (0, 40.5) lies within top's circle of radius 2, so the drop does find an object
    // and is turned down because of the ancestry.
    gripEdit(node, 2, AcGePoint3d(0, 40.5, 0) - AcGePoint3d(2, 10, 0));
    EXPECT_TRUE(childrenOf(node).isEmpty()) << "the node's own parent";
    EXPECT_TRUE(childrenOf(top).contains(node));
    // The same grip now succeeds on a room without parent, which shows that the two earlier drops
    // failed for their targets and not for the way the grip was moved.
    gripEdit(node, 2, AcGePoint3d(40, 0.5, 0) - AcGePoint3d(2, 10, 0));
    EXPECT_EQ(childrenOf(node), idsOf({free}));
}

}  // namespace
