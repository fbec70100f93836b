// Hierarchy nodes over their children: the area sums with the deductions, child nodes and
// external children, the gross area of the boundary, the centroid, the extents, the walls state
// and the walks through a damaged tree whose nodes form a cycle.
#include <gtest/gtest.h>

#include <vector>

#include "QuorvelSpaceGroup.h"
#include "room_fixture.h"

namespace {

using B = QuorvelSpaceBase;
using G = QuorvelSpaceGroup;
using kavraxtest::idsOf;
using kavraxtest::newNode;
using kavraxtest::rectangle;

// Copies the elements into a standard vector, so that EXPECT_EQ can compare whole lists at once
// and print both on a mismatch.
std::vector<double> toVector(const AcGeDoubleArray& values) {
    return std::vector<double>(values.asArrayPtr(), values.asArrayPtr() + values.length());
}

AcGeDoubleArray doubles(std::initializer_list<double> values) {
    AcGeDoubleArray out;
    for (double v : values) out.append(v);
    return out;
}

class HierarchySums : public kavraxtest::RoomDrawing {
protected:
    // The last two values default to 0, so a test about areas alone can write a room as {7, 1, 1}.
    struct RoomValues {
        double net, deduction1, deduction2, perimeter = 0.0, volume = 0.0;
    };
    // Writes the stored values straight into the room, so the sums a test expects follow from
    // these numbers and not from a drawn boundary.
    AcDbObjectId roomWith(const RoomValues& v) {
        const AcDbObjectId id = newRoom();
        withRoom(id, [&](QuorvelSpace* r) {
            // The net area is a list member, here with a single entry. The deductions use
            // QuorvelSpace's own indices, the other values the base's indices together with the
            // explicitly named base setter.
            r->QuorvelSpaceBase::setDoubleArrayMember(B::kFlaecheNetto, doubles({v.net}));
            r->setDoubleMember(QuorvelSpace::kAbzug1, v.deduction1);
            r->setDoubleMember(QuorvelSpace::kAbzug2, v.deduction2);
            r->QuorvelSpaceBase::setDoubleMember(B::kUmfang, v.perimeter);
            r->QuorvelSpaceBase::setDoubleMember(B::kVolumen, v.volume);
        });
        return id;
    }
    AcDbObjectId nodeOver(const AcDbObjectIdArray& children) {
        const AcDbObjectId id = newNode();
        withNode(id, [&](G* n) { n->HinzuObjekte(children); });
        return id;
    }
    // The node's sums as the update engine's area step computes and stores them.
    std::vector<double> sumsOf(AcDbObjectId node, double* volume = nullptr, double* perimeter = nullptr) {
        // Starting at -1 makes an output that calculateArea leaves untouched show up, since 0 is a
        // valid sum in these tests.
        double v = -1.0, p = -1.0;
        withNode(node, [&](G* n) { EXPECT_EQ(n->calculateArea(v, p), 1); }, AcDb::kForRead);
        if (volume != nullptr) *volume = v;
        if (perimeter != nullptr) *perimeter = p;
        // calculateArea hands out volume and perimeter by reference, but the area list through the
        // application object. It is copied before another calculation can replace it.
        const AcGeDoubleArray parts = GetAppFromDbx().partAreas;
        // The node was open for read during the calculation, so storing takes a second opening for
        // write. Without this step a node above would find no sums to add: a test has to call
        // sumsOf for the lower node first.
        withNode(node, [&](G* n) {
            n->setDoubleArrayMember(B::kFlaecheNetto, parts);
            n->setDoubleMember(B::kVolumen, v);
            n->setDoubleMember(B::kUmfang, p);
        });
        return toVector(parts);
    }
    // Gives an id that is not null but whose object is erased. A normal open, which does not ask
    // for erased objects, fails on it, and this stands for the damaged references in the tests
    // below.
    AcDbObjectId erasedPolyline() {
        const AcDbObjectId id = polyline(rectangle(50, 50, 1, 1));
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
        entity->erase();
        entity->close();
        return id;
    }
};

// The three entries are the net sum, that sum less the first deductions, and that less the second
// ones as well: 20 + 30 = 50, 50 - 2 - 3 = 45, 45 - 1 - 0 = 44.
TEST_F(HierarchySums, NetAreaListsOfRoomsChildNodesAndExternalChildren) {
    const AcDbObjectId a = roomWith({20, 2, 1, 18, 50}), b = roomWith({30, 3, 0, 22, 75});
    const AcDbObjectId storey = nodeOver(idsOf({a, b}));
    double volume = 0.0, perimeter = 0.0;
    EXPECT_EQ(sumsOf(storey, &volume, &perimeter), (std::vector<double>{50, 45, 44}));
    EXPECT_EQ(volume, 125.0);
    EXPECT_EQ(perimeter, 40.0);

    // A building over the storey and one more room adds the storey's stored sums.
    const AcDbObjectId building = nodeOver(idsOf({storey, roomWith({10, 0, 0, 14, 25})}));
    // The room of 10 has no deductions and raises the three entries alike: 50 + 10, 45 + 10, 44 +
    // 10. The volume is 125 + 25 and the perimeter 40 + 14.
    EXPECT_EQ(sumsOf(building, &volume, &perimeter), (std::vector<double>{60, 55, 54}));
    EXPECT_EQ(volume, 150.0);
    EXPECT_EQ(perimeter, 54.0);

    // An external child of 12 adds to each entry.
    withNode(storey, [](G* n) { EXPECT_EQ(n->HinzuChildOfDB(4, 12.0, 16.0, 30.0), 1); });
    // The sums start again from the children and do not build on the stored result: 50 + 12 = 62,
    // 45 + 12 = 57, 44 + 12 = 56. The arguments after the number 4 are area, perimeter and volume,
    // hence 125 + 30 and 40 + 16.
    EXPECT_EQ(sumsOf(storey, &volume, &perimeter), (std::vector<double>{62, 57, 56}));
    EXPECT_EQ(volume, 155.0);
    EXPECT_EQ(perimeter, 56.0);

    // Only nodes below, whose lists hold one entry or none yet.
    EXPECT_EQ(sumsOf(nodeOver(idsOf({newNode(), newNode()})), &volume, &perimeter), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(volume, 0.0);
    EXPECT_EQ(perimeter, 0.0);

    // A child that cannot be opened is skipped.
    const AcDbObjectId withGone = nodeOver(idsOf({roomWith({7, 1, 1})}));
    // The dead id goes directly into the child list, past whatever HinzuObjekte checks when it
    // adds an object.
    withNode(withGone, [&](G* n) {
        AcDbObjectIdArray children = n->getObjectIdArrayMember(B::kIdsChildren);
        children.append(erasedPolyline());
        n->setObjectIdArrayMember(B::kIdsChildren, children);
    });
    EXPECT_EQ(sumsOf(withGone), (std::vector<double>{7, 6, 5}));
}

TEST_F(HierarchySums, GrossAreaOfTheBoundaryLessItsDeductions) {
    const AcDbObjectId node = newNode();
    double area = -1.0;
    withNode(node, [&](G* n) { area = n->getdFlaecheBrutto(); }, AcDb::kForRead);
    EXPECT_EQ(area, 0.0) << "no boundary";

    const AcDbObjectId boundary = polyline(rectangle(0, 0, 10, 10));
    withNode(node, [&](G* n) {
        n->setIdPolyline(boundary);
        n->setIdArrayAbzugPolylinien(idsOf({polyline(rectangle(1, 1, 2, 5)), polyline(rectangle(5, 5, 1, 5)),
                                            erasedPolyline()}));
        area = n->getdFlaecheBrutto();
    });
    // The boundary has 10 x 10 = 100; the two readable deductions take off 2 x 5 = 10 and 1 x 5 =
    // 5.
    EXPECT_DOUBLE_EQ(area, 85.0) << "a deduction that cannot be opened counts nothing";

    // The deductions of 15 in total are still set, so subtracting them from a missing boundary
    // would give -15 instead of 0.
    withNode(node, [&](G* n) {
        n->setIdPolyline(erasedPolyline());
        area = n->getdFlaecheBrutto();
    });
    EXPECT_EQ(area, 0.0) << "a boundary that cannot be opened gives 0, without deductions";
}

TEST_F(HierarchySums, CentroidExtentsAndWallsOverTheTree) {
    const AcDbObjectId empty = newNode();
    // A node without children answers with neutral values: the origin as its centroid and 1 for
    // the walls.
    withNode(empty, [](G* n) {
        EXPECT_TRUE(n->getSchwerpunkt().isEqualTo(AcGePoint3d::kOrigin));
        EXPECT_EQ(n->getbWallsAreOk(), 1);
    }, AcDb::kForRead);

    // The rooms span (0,0) to (4,2) and (6,4) to (8,6). Their areas of 8 and 4 differ, so an
    // average weighted by area would not pass the centroid check below.
    const AcDbObjectId a = newRoom({space(rectangle(0, 0, 4, 2))}), b = newRoom({space(rectangle(6, 4, 2, 2))});
    withRoom(a, [](QuorvelSpace* r) { r->setPoint3dMember(QuorvelSpace::kSchwerpunkt, AcGePoint3d(2, 1, 0)); });
    withRoom(b, [](QuorvelSpace* r) { r->setPoint3dMember(QuorvelSpace::kSchwerpunkt, AcGePoint3d(7, 5, 0)); });
    const AcDbObjectId storey = nodeOver(idsOf({a}));
    // The building: the storey, a room, an empty node and a child that cannot be opened.
    const AcDbObjectId building = nodeOver(idsOf({storey, b, empty}));
    withNode(building, [&](G* n) {
        AcDbObjectIdArray children = n->getObjectIdArrayMember(B::kIdsChildren);
        children.append(erasedPolyline());
        n->setObjectIdArrayMember(B::kIdsChildren, children);
    });
    withNode(building, [](G* n) {
        // The storey passes on (2,1) from its one room and the second room gives (7,5); the plain
        // mean is (9/2, 6/2). Counting the empty node's origin as a third point would pull it to
        // (3,2).
        EXPECT_TRUE(n->getSchwerpunkt().isEqualTo(AcGePoint3d(4.5, 3, 0)))
            << "only the children that give a centroid count";
        const AcDbExtents all = n->calculateExtents();
        EXPECT_TRUE(all.minPoint().isEqualTo(AcGePoint3d(0, 0, 0)));
        EXPECT_EQ(all.maxPoint().x, 8.0);
        EXPECT_EQ(all.maxPoint().y, 6.0);
        AcDbExtents through;
        // The result 0 reports the unreadable child, yet the extents are still filled from the
        // children that could be read. A caller has to look at both.
        EXPECT_EQ(n->getExtents(through), 0) << "the child that cannot be opened";
        EXPECT_TRUE(through.maxPoint().isEqualTo(all.maxPoint()));
        EXPECT_EQ(n->getbWallsAreOk(), 1);
    }, AcDb::kForRead);

    // The flag changes on the room alone. The test writes to neither the storey nor the building,
    // and the building must still answer 0.
    withRoom(a, [](QuorvelSpace* r) { r->setbWallsAreOk(0); });
    withNode(building, [](G* n) { EXPECT_EQ(n->getbWallsAreOk(), 0) << "a room two levels below"; }, AcDb::kForRead);
}

TEST_F(HierarchySums, ACycleOfADamagedDrawingEndsEveryWalk) {
    const AcDbObjectId room = newRoom({space(rectangle(0, 0, 4, 2))});
    withRoom(room, [](QuorvelSpace* r) { r->setPoint3dMember(QuorvelSpace::kSchwerpunkt, AcGePoint3d(2, 1, 0)); });
    const AcDbObjectId top = nodeOver(idsOf({room})), below = nodeOver(AcDbObjectIdArray());
    // The child lists are written directly, with top listing below and below listing top, because
    // HinzuObjekte refuses to add an ancestor. A walk that did not remember its way would go round
    // between the two until the stack ran out.
    withNode(top, [&](G* n) { n->setObjectIdArrayMember(B::kIdsChildren, idsOf({room, below})); });
    withNode(below, [&](G* n) { n->setObjectIdArrayMember(B::kIdsChildren, idsOf({top})); });
    withNode(top, [](G* n) {
        // The expected values are those of the single room, so the way back to top adds nothing to
        // the result.
        EXPECT_TRUE(n->getSchwerpunkt().isEqualTo(AcGePoint3d(2, 1, 0)));
        EXPECT_EQ(n->calculateExtents().maxPoint().x, 4.0);
        AcDbExtents extents;
        // Meeting the cycle is no failure for getExtents, unlike a child that cannot be opened:
        // the result stays 1.
        EXPECT_EQ(n->getExtents(extents), 1);
        EXPECT_EQ(n->getbWallsAreOk(), 1);
    }, AcDb::kForRead);
}

}  // namespace
