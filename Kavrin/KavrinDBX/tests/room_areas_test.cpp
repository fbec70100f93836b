// Room areas: the plain measurement over the spaces, the traceable measurement and gross area
// without a working evaluation, the net area with the area factor, the floor build-up and the
// height text.
#include <gtest/gtest.h>

#include "QuorvelSpacePrefs.h"
#include "room_fixture.h"

namespace {

using kavraxtest::Entries;
using kavraxtest::rectangle;
using R = QuorvelSpace;
using P = QuorvelSpacePrefs;

// Sets the spaces application's attached flag and handle for the test and restores them.
struct KavraxAttached {
    // Both old values are saved before either is overwritten. The handle becomes null for any
    // value of `attached`, so a test with `attached` 1 runs as if the application were there but
    // had no module behind it.
    explicit KavraxAttached(int attached) {
        CZubAecSpacesApp& app = GetAppFromDbx();
        saved = app.bKavraxAttached;
        savedHandle = app.hKavrax;
        app.bKavraxAttached = attached;
        app.hKavrax = nullptr;
    }
    // The destructor also runs when a failed ASSERT leaves the test body early, so the flag and
    // handle, which belong to the one shared application object, do not leak into the next test.
    ~KavraxAttached() {
        GetAppFromDbx().bKavraxAttached = saved;
        GetAppFromDbx().hKavrax = savedHandle;
    }
    int saved;
    HMODULE savedHandle;
};

// Adds nothing to the drawing fixture; it only gives these tests a suite name of their own.
class RoomAreas : public kavraxtest::RoomDrawing {};

// Two separate rectangles make sums and parts distinguishable. With the height 2.5 the volume is
// (12 + 8) * 2.5 = 50 and the perimeter is 14 + 12 = 26. The part areas are left in the
// application's shared list, in the order of the spaces.
TEST_F(RoomAreas, PlainMeasurementSumsThePartsAndSkipsNothingElse) {
    // 4 x 3 and 4 x 2: areas 12 and 8, perimeters 14 and 12.
    const AcDbObjectId id = newRoom({space(rectangle(0, 0, 4, 3)), space(rectangle(10, 0, 4, 2))});
    CZubAecSpacesApp& app = GetAppFromDbx();
    withRoom(id, [&](R* r) {
        r->setdRaumhoehe(2.5);
        double volume = -1, perimeter = -1;
        ASSERT_EQ(r->calculateArea(volume, perimeter), 1);
        // Fatal on purpose: the next two lines index the list and must not run on a shorter one.
        ASSERT_EQ(app.partAreas.length(), 2);
        EXPECT_NEAR(app.partAreas[0], 12.0, 1e-9);
        EXPECT_NEAR(app.partAreas[1], 8.0, 1e-9);
        EXPECT_NEAR(volume, 50.0, 1e-9);
        EXPECT_NEAR(perimeter, 26.0, 1e-9);

        // The list left by the measurement holds two parts, so 2 is the first index outside it.
        // Both outputs start at -1, which no measurement gives, so the checks below prove that a
        // refused index leaves them untouched.
        double area = -1, length = -1;
        EXPECT_EQ(r->calculateAreaZurRaumart(area, length, 2), 0) << "index past the list";
        EXPECT_EQ(r->calculateAreaZurRaumart(area, length, -1), 0);
        EXPECT_EQ(area, -1);
        EXPECT_EQ(length, -1);
    });

    const AcDbObjectId empty = newRoom();
    // A stale entry is planted in the shared list. The measurement has to empty the list even when
    // the room has no space that would add a part.
    app.partAreas.append(99.0);
    withRoom(empty, [&](R* r) {
        double volume = -1, perimeter = -1;
        EXPECT_EQ(r->calculateArea(volume, perimeter), 1);
        EXPECT_EQ(volume, 0.0);
        EXPECT_EQ(perimeter, 0.0);
        EXPECT_TRUE(app.partAreas.isEmpty()) << "what another room left is gone";
        // The point differs from the default origin, so a centroid reset to the origin would show
        // up as well as a newly calculated one.
        r->setPoint3dMember(R::kSchwerpunkt, AcGePoint3d(5, 5, 0));
        EXPECT_EQ(r->calculateCentroid(), 1);
        EXPECT_EQ(r->getSchwerpunkt(), AcGePoint3d(5, 5, 0)) << "no spaces: the centroid stays";
    });
}

TEST_F(RoomAreas, NetAreaTakesTheAreaFactorOnlyInTheTraceableModeWithTheApplication) {
    // The room has no spaces: the net area is taken from the stored part areas, 12 + 8 = 20. The
    // factor 0.5 turns that into 10 in the last case alone, where the flag and the mode are both
    // set.
    const AcDbObjectId id = newRoom();
    AcGeDoubleArray parts;
    parts.append(12.0);
    parts.append(8.0);
    withRoom(id, [&](R* r) {
        r->setDoubleArrayMember(QuorvelSpaceBase::kFlaecheNetto, parts);
        r->setDoubleMember(R::kFlaechenfaktor, 0.5);
    });
    struct Case {
        int attached, traceable;
        double net;
    } cases[] = {{0, 0, 20.0}, {0, 1, 20.0}, {1, 0, 20.0}, {1, 1, 10.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "attached " << c.attached << " traceable " << c.traceable);
        // A new guard for each case puts the flag back at the end of the pass, before the next
        // case saves it again.
        KavraxAttached kavrax(c.attached);
        P::setIntMember(P::kTraceableMode, c.traceable, db.get());
        withRoom(id, [&](R* r) { EXPECT_DOUBLE_EQ(r->getdFlaecheNetto(), c.net); }, AcDb::kForRead);
    }
}

TEST_F(RoomAreas, GrossAreaAndTraceableMeasurementFollowTheEvaluation) {
    const AcDbObjectId id = newRoom({space(rectangle(0, 0, 4, 3))});
    // 7.0 is not the area of the 4 x 3 outline nor the default 0, so a kept value can be told from
    // one that was written anew.
    withRoom(id, [](R* r) { r->setDoubleMember(R::kFlaecheBrutto, 7.0); });
    {
        // Attached without a module handle: the evaluation fails.
        KavraxAttached kavrax(1);
        // The failing run must zero the volume and perimeter, which start at -1, return 0, leave
        // the stored gross area alone and put nothing in the update queue.
        Entries queued = withRoom(id, [](R* r) {
            double volume = -1, perimeter = -1;
            EXPECT_EQ(r->calculateAreaCheck(volume, perimeter), 0);
            EXPECT_EQ(volume, 0.0);
            EXPECT_EQ(perimeter, 0.0);
            EXPECT_EQ(r->setdFlaecheBrutto(), 0.0);
            EXPECT_EQ(r->getdFlaecheBrutto(), 7.0) << "a failed evaluation keeps the gross area";
            EXPECT_TRUE(r->isWriteEnabled());
        });
        EXPECT_EQ(queued, Entries{});
    }
    // Without the application the evaluation answers success without running.
    KavraxAttached kavrax(0);
    const Entries queued = withRoom(id, [](R* r) {
        // The return value is 0.0 here as in the failing run above, so it cannot tell the two
        // apart. The stored value does: it drops from 7.0 to 0.0 because the evaluation counts as
        // successful.
        EXPECT_EQ(r->setdFlaecheBrutto(), 0.0);
        EXPECT_EQ(r->getdFlaecheBrutto(), 0.0);
        EXPECT_TRUE(r->isWriteEnabled()) << "the room is writable again after the evaluation";
        double volume = -1, perimeter = -1;
        EXPECT_EQ(r->calculateAreaCheck(volume, perimeter), 1);
        EXPECT_NEAR(perimeter, 14.0, 1e-9) << "the perimeter comes from the spaces";
    });
    // Now the change of the gross area is queued for the room, unlike in the failing run. The area
    // check in the same lambda adds no further reason.
    EXPECT_EQ(queued, (Entries{{id, 0x4}}));
    // The evaluation mode is shared state in the application, so it has to be back at 0 after a
    // failed run as well as after a successful one.
    EXPECT_EQ(GetAppFromDbx().iEvaluationMode, 0);
}

TEST_F(RoomAreas, FloorBuildUpAndHeightText) {
    // The build-up is the finished level minus the structural level: 0.15 - (-0.05) = 0.2. The
    // cases show that a comma and a point both work as the decimal sign, that a leading plus is
    // accepted, and that empty or unreadable text counts as 0, so "x" against "0.3" gives -0.3.
    const AcDbObjectId id = newRoom();
    struct Level {
        const wchar_t *finished, *structural;
        double buildUp;
    } levels[] = {{L"0,15", L"-0.05", 0.2}, {L"", L"", 0.0}, {L"+0.12", L"0", 0.12}, {L"x", L"0.3", -0.3}};
    for (const Level& l : levels) {
        SCOPED_TRACE(testing::Message() << CString(l.finished).GetString());
        withRoom(id, [&](R* r) {
            r->setOkFb(l.finished);
            r->setOkRb(l.structural);
            EXPECT_NEAR(r->getdFussboden(), l.buildUp, 1e-12);
        });
    }
    // The height is rounded to two decimals and trailing zeros go, but the point stays: 2.756
    // becomes "2.76" and 3.0 becomes "3.". The prefix is put in front unchanged, with its own
    // blank if it has one.
    struct Height {
        double height;
        const wchar_t *prefix, *text;
    } heights[] = {{2.5, L"H=", L"H=2.5"}, {3.0, L"H=", L"H=3."}, {2.756, L"", L"2.76"}, {2.0, L"RH ", L"RH 2."}};
    for (const Height& h : heights) {
        withRoom(id, [&](R* r) {
            r->setdRaumhoehe(h.height);
            r->QuorvelSpaceBase::setCStringMember(QuorvelSpaceBase::kHoehenPrefix, h.prefix);
            EXPECT_STREQ(r->getcStrRaumhoehe().GetString(), h.text);
        });
    }
}

}  // namespace
