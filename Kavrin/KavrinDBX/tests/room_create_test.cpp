// Room creation: a room for an AEC space wrapper with its bounding polylines, its completion
// from the room settings, and the check of objects that are to bound a room.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDbCircle.h"
#include "AcDbLayerTable.h"
#include "AcDbLine.h"
#include "AecDbZone.h"
#include "CBodenbelag_Common.h"
#include "CRaumbez_Common.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "archPartialSpace.h"
#include "room_fixture.h"

namespace {

using kavraxtest::rectangle;
using B = QuorvelSpaceBase;
using R = QuorvelSpace;
using P = QuorvelSpacePrefs;

// Helpers for tests that compare outlines before and after a room is made. Each one opens an
// object, closes it again before returning and hands out ids or copies, so no object stays open
// while the room code wants to open it.
class RoomCreate : public kavraxtest::RoomDrawing {
protected:
    // Partial spaces made from the closed polylines; the wrappers.
    std::vector<std::unique_ptr<ZUB_CAecGeometry>> geometriesOf(const AcDbObjectIdArray& plines) {
        // The raw pointers filled in here belong to the caller. Moving them into unique_ptrs at
        // once frees the wrappers even when an ASSERT ends the test; the partial spaces themselves
        // stay in the drawing.
        std::vector<ZUB_CAecGeometry*> made;
        ZUB_CAecGeometry::createFromPolyArray(made, plines, db.get());
        return {made.begin(), made.end()};
    }
    bool isClosed(AcDbObjectId id) {
        AcDbCurve* curve = nullptr;
        // An id that cannot be opened as a curve answers false. The null id in the outline test
        // relies on this.
        if (acdbOpenObject(curve, id, AcDb::kForRead) != Acad::eOk) return false;
        const bool closed = curve->isClosed();
        curve->close();
        return closed;
    }
    void setClosed(AcDbObjectId id, bool closed) {
        AcDbPolyline* pline = nullptr;
        // A failed ASSERT leaves this helper only, not the calling test, but it returns before the
        // null pointer would be used.
        ASSERT_EQ(acdbOpenObject(pline, id, AcDb::kForWrite), Acad::eOk);
        pline->setClosed(closed);
        pline->close();
    }
    AcDbObjectId post(AcDbEntity* entity) {
        AcDbObjectId id;
        // Once appended, the entity belongs to the drawing. It is closed here, so callers go on
        // with the id and do not touch the pointer again.
        EXPECT_EQ(InDenModelSpace(id, entity, db.get()), 1);
        entity->close();
        return id;
    }
};

// The first rectangle contains the other two, so the three polylines give one partial space with
// three rings. The room has to find all three polylines again and list them as its boundary.
TEST_F(RoomCreate, RoomForASpaceOfThreeRingsBoundsItByThreeClosedPolylines) {
    EXPECT_TRUE(R::createFromZUB_AecSpace(nullptr).isNull());
    // A default wrapper has read no space; like the null pointer it must give a null id and not a
    // room without a space.
    ZUB_CAecGeometry unread;
    EXPECT_TRUE(R::createFromZUB_AecSpace(&unread).isNull()) << "a wrapper without a space";

    AcDbObjectIdArray plines;
    for (const auto& outline : {rectangle(0, 0, 10, 8), rectangle(1, 1, 2, 2), rectangle(5, 1, 2, 2)})
        plines.append(polyline(outline));
    auto geometries = geometriesOf(plines);
    ASSERT_EQ(geometries.size(), 1u);
    ASSERT_EQ(geometries[0]->getRingCount(), 3);
    // The outlines are opened only after the partial space was made from them. Rings 0 and 2 then
    // need closing by the room creation, while ring 1 is closed already; the loop at the end
    // expects all three closed.
    setClosed(plines[0], false);
    setClosed(plines[2], false);
    // This height differs from the 2.5 used elsewhere in these tests, so the room can only have it
    // from the settings.
    P::setDoubleMember(P::kRoomHeight, 2.8, db.get());

    const AcDbObjectId id = R::createFromZUB_AecSpace(geometries[0].get());
    ASSERT_FALSE(id.isNull());
    withRoom(id, [&](R* r) {
        const AcDbObjectIdArray spaces = r->QuorvelSpaceBase::getObjectIdArrayMember(B::kIdsSpaces);
        ASSERT_EQ(spaces.length(), 1);
        EXPECT_EQ(spaces[0], geometries[0]->getIdAec());
        // The bounding list is checked by its length and by membership, so the order of the
        // polylines in it is left open.
        const AcDbObjectIdArray bounding = r->QuorvelSpaceBase::getObjectIdArrayMember(B::kIdsPolylines);
        EXPECT_EQ(bounding.length(), 3);
        for (int i = 0; i < plines.length(); ++i) EXPECT_TRUE(bounding.contains(plines[i])) << i;
        EXPECT_EQ(r->getdRaumhoehe(), 2.8);
    }, AcDb::kForRead);
    for (int i = 0; i < plines.length(); ++i) EXPECT_TRUE(isClosed(plines[i])) << i;
    EXPECT_TRUE(P::getIdArrayRoom(db.get()).contains(id)) << "registered";
}

// One partial space serves three passes, each with a new room. The settings for designation, floor
// covering, height and stamps stay the same; only the flag and the area group change.
TEST_F(RoomCreate, SettingsGiveDesignationsNumberHeightAndStampVariants) {
    AcDbObjectIdArray plines;
    plines.append(polyline(rectangle(0, 0, 4, 3)));
    auto geometries = geometriesOf(plines);
    ASSERT_EQ(geometries.size(), 1u);
    const AcDbObjectId spaceId = geometries[0]->getIdAec();
    // The group, name and area checks below work on the partial space's root area, so a space
    // without its area object would make them meaningless.
    ASSERT_FALSE(ZUB_CAecGeometry(spaceId).getIdAecDbArea().isNull()) << "the partial space has its area object";

    AcDbObjectId groupId;
    ASSERT_EQ(aecAddZone(db.get(), L"Offices", AcDbObjectId(), AcGePoint3d::kOrigin, groupId), Acad::eOk);

    // With no designation and no floor covering in the settings, the room has to fall back to the
    // STANDARD entries, which are compared further down.
    P::setObjectIdMember(P::kIdRaumbezeichnung, AcDbObjectId::kNull, db.get());
    P::setObjectIdMember(P::kIdBodenbelag, AcDbObjectId::kNull, db.get());
    P::setDoubleMember(P::kRoomHeight, 3.1, db.get());
    AcDbIntArray shown;
    AcGeDoubleArray heights, widths;
    CStringArray blocks;
    // Each variant gets different values so that a mixed-up index shows: shown 1, 0, 1; heights
    // 0.25, 0.5, 0.75; widths 0.7, 0.8, 0.9; blocks STAMP_A, STAMP_B, STAMP_C.
    for (int i = 0; i < 3; ++i) {
        shown.append(i % 2 == 0 ? 1 : 0);
        heights.append(0.25 * (i + 1));
        widths.append(0.7 + 0.1 * i);
        blocks.Add(CString(L"STAMP_") + static_cast<wchar_t>(L'A' + i));
    }
    P::setIntArrayMember(P::kRoomStampShown, shown, db.get());
    P::setDoubleArrayMember(P::kRoomStampHeight, heights, db.get());
    P::setDoubleArrayMember(P::kRoomStampWidth, widths, db.get());
    P::setCStringArrayMember(P::kRoomStampBlocks, blocks, db.get());

    // The area group reaches the partial space only with the flag and a group in the settings.
    struct Case {
        int flag;
        bool groupInSettings, assigned;
    } cases[] = {{1, false, false}, {0, true, false}, {1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag << " group " << c.groupInSettings);
        P::setObjectIdMember(P::kIdAreaGroup, c.groupInSettings ? groupId : AcDbObjectId::kNull, db.get());
        archPartialSpace* partial = nullptr;
        ASSERT_EQ(acdbOpenObject(partial, spaceId, AcDb::kForWrite), Acad::eOk);
        // The passes share the space, so the group is cleared first; otherwise the expected null
        // could not be told from what an earlier pass left.
        partial->root()->setAreaGroupPtr(AcDbObjectId::kNull);
        // The space has to be closed before the room is made and initialised, because that code
        // opens the space itself.
        partial->close();

        const AcDbObjectId id = newRoom({spaceId});
        withRoom(id, [&](R* r) {
            // A number is set beforehand so that the check below proves it is replaced and not
            // only filled in when empty.
            r->QuorvelSpaceBase::setCStringMember(B::kNummer, L"old");
            EXPECT_EQ(r->initFromPreferences(AcGePoint3d(2, 1.5, 0), c.flag), 1);
            EXPECT_EQ(r->QuorvelSpaceBase::getObjectIdMember(B::kIdBezeichnung), ArchCRaumbezeichnung::getIdSTANDARD(db.get()));
            EXPECT_EQ(r->QuorvelSpaceBase::getObjectIdMember(B::kIdBodenbelag), ArchCBodenbelag::getIdSTANDARD(db.get()));
            CString number;
            number.Format(L"%d", P::RoomNumber(0, db.get()));
            EXPECT_EQ(r->QuorvelSpaceBase::getCStringMember(B::kNummer), number);
            EXPECT_EQ(r->getdRaumhoehe(), 3.1);
            EXPECT_EQ(r->getIntArrayMember(B::kTakeBlock), shown);
            EXPECT_EQ(r->getDoubleArrayMember(B::kStampHeight), heights);
            EXPECT_EQ(r->getDoubleArrayMember(B::kStampWidth), widths);
            CStringArray names;
            r->getCStringArrayMember(B::kStampBlocks, names);
            ASSERT_EQ(names.GetSize(), 3);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(names[i], blocks[i]) << i;
        });
        // Opened again after the room is closed, so the group is read from the drawing as the
        // initialisation left it.
        ASSERT_EQ(acdbOpenObject(partial, spaceId, AcDb::kForRead), Acad::eOk);
        AcDbObjectId assigned;
        partial->root()->areaGroupPtr(assigned);
        EXPECT_EQ(assigned, c.assigned ? groupId : AcDbObjectId::kNull);
        // When the group is assigned, the root area also takes a name, "STANDARD", the designation
        // the room fell back to.
        if (c.assigned) {
            EXPECT_EQ(partial->root()->spaceName(), L"STANDARD");
            EXPECT_EQ(partial->root()->areaGroupName(), L"Offices");
        }
        partial->close();
    }
}

// Each outline is checked once. The check is not a pure question: it may close the object or
// replace it, so the table holds the answer as well as the closed state expected afterwards.
TEST_F(RoomCreate, OnlyClosableOutlinesCanBoundARoom) {
    AcGePoint3dArray corners;
    for (const AcGePoint2d& p : rectangle(0, 0, 3, 2)) corners.append(AcGePoint3d(p.x, p.y, 0));
    // Both 2D polylines share the same four corners and differ in their type only, so the type
    // alone decides that the first is accepted and the second refused.
    const AcDbObjectId simple = post(new AcDb2dPolyline(AcDb::k2dSimplePoly, corners));
    const AcDbObjectId splined = post(new AcDb2dPolyline(AcDb::k2dCubicSplinePoly, corners));
    const AcDbObjectId open = polyline(rectangle(5, 0, 1, 1), false);
    const AcDbObjectId openLocked = polyline(rectangle(8, 0, 1, 1), false);
    // The polyline moves to the layer before the layer is locked. Closing it later therefore needs
    // the layer unlocked for a moment.
    const AcDbObjectId lockedId = lockedLayerFor(openLocked);

    struct Case {
        const char* what;
        AcDbObjectId id;
        int answer;
        bool closedAfter;
    } cases[] = {
        {"simple 2D polyline", simple, 1, true},
        {"spline-fitted 2D polyline", splined, 0, false},
        {"open polyline", open, 1, true},
        {"open polyline on a locked layer", openLocked, 1, true},
        {"circle", post(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1.0)), 1, true},
        {"line", post(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0))), 0, false},
        {"null id", AcDbObjectId::kNull, 0, false},
    };
    // The answer is taken before the closed state because the check does the closing. A refused
    // outline keeps its state: the spline-fitted one stays open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(R::checkPolylineForTypeAndClosed(c.id), c.answer);
        EXPECT_EQ(isClosed(c.id), c.closedAfter);
    }
    // The simple 2D polyline was replaced in place.
    AcDbPolyline* replaced = nullptr;
    // Opening the same id as the other polyline class succeeds only if the object behind the id
    // was exchanged. Ids stored elsewhere, such as in a room's boundary list, therefore stay
    // valid. The four corners must have come along.
    ASSERT_EQ(acdbOpenObject(replaced, simple, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(replaced->numVerts(), 4u);
    replaced->close();
    AcDb2dPolyline* kept = nullptr;
    ASSERT_EQ(acdbOpenObject(kept, splined, AcDb::kForRead), Acad::eOk) << "a refused one stays what it was";
    kept->close();
    // The layer is read from the drawing again, since the lock was lifted and set during the check
    // of the polyline on it.
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, lockedId, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(layer->isLocked()) << "locked again";
    layer->close();
}

}  // namespace
