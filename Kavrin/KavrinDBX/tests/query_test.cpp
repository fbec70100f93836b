// Hatching by data and the legend of a graphical query: the legend line's geometry by drawing
// scale and UCS, pattern angle and scale, unknown patterns, what rooms, nodes and data objects
// hatch, and the query mark on everything made.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbHatch.h"
#include "AcDbPolyline.h"
#include "AcDbText.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CScale.h"
#include "room_fixture.h"

namespace {

using kavraxtest::idsOf;
using kavraxtest::newNode;
using kavraxtest::rectangle;

// Fixture with a legend point at (20, 30) and scale 100, the scale behind all expected sizes in
// this file. The tests let the application draw, then read back through made() only what came
// after the snapshot in before_. A test that adds entities of its own must take the snapshot again
// first.
class Query : public kavraxtest::RoomDrawing {
protected:
    // The base set-up comes first because it provides db. The snapshot comes last, so that nothing
    // from the set-up counts as made.
    void SetUp() override {
        RoomDrawing::SetUp();
        ZUB_CScale::setCurrentScale(100.0);
        QuorvelSpacePrefs::setPtLegende(AcGePoint3d(20, 30, 0), db.get());
        before_ = modelSpace();
    }
    // The model-space entities in order.
    std::vector<AcDbObjectId> modelSpace() {
        std::vector<AcDbObjectId> ids;
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead), Acad::eOk);
        if (space == nullptr) return ids;
        ids = space->entityIds();
        space->close();
        return ids;
    }
    // The entities made since the set-up, each checked for the query mark.
    std::vector<AcDbObjectId> made() {
        std::vector<AcDbObjectId> ids = modelSpace();
        // Cutting off the first before_.size() ids works because new entities come at the end of
        // the block. It needs every entity of the snapshot to be still in the list.
        ids.erase(ids.begin(), ids.begin() + static_cast<long>(before_.size()));
        for (const AcDbObjectId& id : ids) {
            AcDbEntity* entity = nullptr;
            EXPECT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
            // The list starts with the application name, so the marking string is the second link.
            // The caller owns the list and releases it with acutRelRb.
            resbuf* mark = entity->xData(L"KAV_RIN");
            EXPECT_TRUE(mark != nullptr && mark->rbnext != nullptr && mark->rbnext->restype == 1000 &&
                        CString(mark->rbnext->resval.rstring) == L"Query")
                << entity->isA()->name();
            acutRelRb(mark);
            entity->close();
        }
        return ids;
    }
    // Opens the entity as T for `read`.
    template <class T, class Read>
    void as(AcDbObjectId id, Read read) {
        // ASSERT_EQ can only return from a void function, so results leave through what `read`
        // captures. If the open fails, `read` is skipped and the calling test still goes on.
        T* entity = nullptr;
        ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForRead), Acad::eOk);
        read(entity);
        entity->close();
    }
    std::vector<AcGePoint2d> vertices(AcDbObjectId id) {
        // A polyline that can't be opened yields an empty list, which expectPoints then reports as
        // a wrong size.
        std::vector<AcGePoint2d> points;
        as<AcDbPolyline>(id, [&](AcDbPolyline* p) {
            for (unsigned i = 0; i < p->numVerts(); ++i) {
                AcGePoint2d v;
                p->getPointAt(i, v);
                points.push_back(v);
            }
        });
        return points;
    }
    static void expectPoints(const std::vector<AcGePoint2d>& found, const std::vector<AcGePoint2d>& expected) {
        // The sizes must agree before the loop, which indexes both lists by the length of the
        // first.
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_TRUE(found[i].isEqualTo(expected[i])) << i << ": " << found[i].x << ", " << found[i].y;
    }

    std::vector<AcDbObjectId> before_;
};

TEST_F(Query, LegendLinesAtTheDrawingScaleFollowTheUcs) {
    // The box is 1.5 by 0.5, the text starts 0.325 behind it and the next line lies 0.75 lower,
    // all along the UCS axes. In the turned case UCS x is world Y and UCS y is world -X: the box
    // runs up to 31.5 and left to 19.5, the text starts at 31.825, and "lower" means right, to
    // 20.75.
    const struct {
        const char* what;
        AcGeVector3d x, y;
        std::vector<AcGePoint2d> box;
        AcGePoint3d text, next;
        double rotation;
    } cases[] = {
        {"world", AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
         {{20, 30}, {21.5, 30}, {21.5, 30.5}, {20, 30.5}}, {21.825, 30, 0}, {20, 29.25, 0}, 0.0},
        {"UCS turned by 90 degrees", AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis,
         {{20, 30}, {20, 31.5}, {19.5, 31.5}, {19.5, 30}}, {20, 31.825, 0}, {20.75, 30, 0}, M_PI / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db->setUcs(AcGePoint3d::kOrigin, c.x, c.y), Acad::eOk);
        // Drawing a line moves the legend point on, so each case puts it back to (20, 30). The
        // snapshot is renewed for the same reason: the entities of the case before must not count.
        QuorvelSpacePrefs::setPtLegende(AcGePoint3d(20, 30, 0), db.get());
        before_ = modelSpace();
        EXPECT_EQ(GetAppFromDbx().drawLegend(L"ANSI31", 0.0, 0.5, L"Office", db.get()), 1);
        const std::vector<AcDbObjectId> ids = made();
        // The entities are read by position: box, hatch, text. A wrong count has to stop the test
        // before the indexing.
        ASSERT_EQ(ids.size(), 3u);
        expectPoints(vertices(ids[0]), c.box);
        as<AcDbHatch>(ids[1], [&](AcDbHatch* h) {
            EXPECT_EQ(h->patternScale(), 1.0) << "scale 0 keeps the pattern's own";
            EXPECT_EQ(h->patternAngle(), 0.5) << "the angle turns the pattern, not the box";
            EXPECT_FALSE(h->associative());
            EXPECT_EQ(h->hatchStyle(), AcDbHatch::kNormal);
            double area = 0.0;
            EXPECT_EQ(h->getArea(area), Acad::eOk);
            // 1.5 times 0.5, the area of the whole box.
            EXPECT_NEAR(area, 0.75, 1e-9);
        });
        as<AcDbText>(ids[2], [&](AcDbText* t) {
            EXPECT_TRUE(t->position().isEqualTo(c.text));
            EXPECT_DOUBLE_EQ(t->height(), 0.35);
            EXPECT_NEAR(t->rotation(), c.rotation, 1e-12);
            EXPECT_EQ(t->colorIndex(), 256);
            EXPECT_STREQ(t->textStringConst(), L"Office");
        });
        EXPECT_TRUE(QuorvelSpacePrefs::getPtLegende(db.get()).isEqualTo(c.next));
    }
}

// The box is drawn before the pattern fails, so it stays behind without hatch or text. The call
// returns 0 and the legend point does not advance, so the next line would start at the same place.
TEST_F(Query, AnUnknownPatternLeavesOnlyTheBox) {
    EXPECT_EQ(GetAppFromDbx().drawLegend(L"NO-SUCH-PATTERN", 1.0, 0.0, L"Office", db.get()), 0);
    const std::vector<AcDbObjectId> ids = made();
    ASSERT_EQ(ids.size(), 1u);
    as<AcDbPolyline>(ids[0], [](AcDbPolyline* p) { EXPECT_TRUE(p->isClosed()); });
    EXPECT_TRUE(QuorvelSpacePrefs::getPtLegende(db.get()).isEqualTo(AcGePoint3d(20, 30, 0)));
}

TEST_F(Query, RoomsHatchNothingNodesHatchTheirChildren) {
    CZubAecSpacesApp& app = GetAppFromDbx();
    const AcDbObjectIdArray rooms = idsOf({newRoom(), newRoom()});
    before_ = modelSpace();
    // Rooms count as handled: the call returns 1 although it draws nothing.
    EXPECT_EQ(app.hatchArray(rooms, L"SOLID", 1.0, 0.0, db.get()), 1);
    EXPECT_TRUE(made().empty());

    // A node whose children list holds a data object, as a damaged drawing may: it goes to the
    // data hatching.
    const AcDbObjectId node = newNode();
    AcDbObjectId circle;
    auto* entity = new AcDbCircle(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 1.0);
    ASSERT_EQ(InDenModelSpace(circle, entity, db.get()), 1);
    // InDenModelSpace leaves the new entity open, so it is closed here before the hatching has to
    // read it.
    entity->close();
    QuorvelSpaceGroup* n = nullptr;
    ASSERT_EQ(acdbOpenObject(n, node, AcDb::kForWrite), Acad::eOk);
    // The room among the children adds nothing, as above, so both entities expected below come
    // from the circle.
    n->setObjectIdArrayMember(QuorvelSpaceBase::kIdsChildren, idsOf({rooms[0], circle}));
    n->close();
    before_ = modelSpace();
    EXPECT_EQ(app.hatchArray(idsOf({node}), L"ANSI31", 2.0, 0.25, db.get()), 1);
    const std::vector<AcDbObjectId> ids = made();
    ASSERT_EQ(ids.size(), 2u) << "the boundary box and the hatch";
    // The circle around (5, 5) with radius 1 has extents from 4 to 6 in both directions, and the
    // box follows them.
    expectPoints(vertices(ids[0]), {{4, 4}, {6, 4}, {6, 6}, {4, 6}});
    as<AcDbHatch>(ids[1], [](AcDbHatch* h) {
        EXPECT_EQ(h->patternScale(), 2.0);
        EXPECT_EQ(h->patternAngle(), 0.25);
    });

    // A null id makes the call fail with 0, unlike the rooms, which give 1 without a hatch.
    EXPECT_EQ(app.hatchArray(idsOf({AcDbObjectId::kNull}), L"SOLID", 1.0, 0.0, db.get()), 0);
}

TEST_F(Query, SpacesAreHatchedByTheirOutlineWithHoles) {
    // The L-shape has 6 x 2 + 2 x 4 = 20, while its extents box would have 36. This is how the
    // area check tells the outline from the box.
    const kavraxtest::Points ell = {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}};
    AecGeProfile withHole(AecGeRing(rectangle(10, 0, 4, 4)));
    // The second ring is a hole of 1 x 1 in the 4 x 4 square, which leaves 16 - 1 = 15 and gives
    // the hatch a second loop.
    withHole.appendRing(AecGeRing(rectangle(11, 1, 1, 1)));
    AcDbObjectId holed;
    ASSERT_EQ(aecAddSpace(db.get(), withHole, L"S", 2.5, false, holed), Acad::eOk);
    const AcDbObjectIdArray spaces = idsOf({space(ell), holed});
    before_ = modelSpace();
    EXPECT_EQ(GetAppFromDbx().hatchArray(spaces, L"SOLID", 0.0, 0.0, db.get()), 1);
    const std::vector<AcDbObjectId> ids = made();
    // Unlike the circle of the test above, a space gets no boundary polyline, so there is one
    // entity for each space, in the order of the ids passed in.
    ASSERT_EQ(ids.size(), 2u) << "two hatches and no boxes";
    const double areas[] = {20.0, 15.0};
    const int loops[] = {1, 2};
    for (int i = 0; i < 2; ++i) {
        as<AcDbHatch>(ids[i], [&](AcDbHatch* h) {
            EXPECT_EQ(h->numLoops(), loops[i]);
            double area = 0.0;
            EXPECT_EQ(h->getArea(area), Acad::eOk);
            EXPECT_NEAR(area, areas[i], 1e-9) << "not the extents box";
        });
    }
}

}  // namespace
