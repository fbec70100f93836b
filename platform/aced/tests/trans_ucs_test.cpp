// acedTrans between the WCS, the current UCS, the display system and object systems, and the
// current UCS of the working database; prompts typed in a rotated UCS.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "acedinput.h"
#include "acedtrans.h"
#include "prompts_fixture.h"

namespace {

// Checks acedTrans between world, user, display and object systems, then the calls that read and
// set the current UCS, and finally prompts answered in a turned UCS. The fixture owns a drawing
// and makes it the working database, which is where these functions find the UCS, the elevation
// and the angle settings. Expected values are worked out by hand from that UCS; kHalf is the
// component of a unit vector at 45 degrees.
const double kHalf = std::sqrt(0.5);

// A drawing whose UCS has its origin at (10, 5, 0), its x axis along the world y axis and its y
// axis along the world -x axis (turned by 90 degrees).
class Ucs : public PromptTest {
protected:
    void SetUp() override {
        PromptTest::SetUp();
        // The argument true builds a drawing with its default tables, so model space is there for
        // the entity test.
        db_ = std::make_unique<AcDbDatabase>(true);
        acdbHostApplicationServices()->setWorkingDatabase(db_.get());
        // The z axis follows from x cross y: (0, 1, 0) x (-1, 0, 0) = (0, 0, 1), so the turn stays
        // in the XY plane.
        ASSERT_EQ(db_->setUcs(AcGePoint3d(10, 5, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0)), Acad::eOk);
    }
    void TearDown() override {
        // Detached before the database is destroyed, so the global services never hold a dangling
        // pointer.
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        db_.reset();
        PromptTest::TearDown();
    }

    std::unique_ptr<AcDbDatabase> db_;
};

// Names a system by number: 0 is the world, 1 the current UCS, 2 the display and 3 the paper space
// display.
resbuf code(short c) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = c;
    return rb;
}

// Names an object system by its extrusion. The vector need not have unit length: (0, 2, 2) gives
// the same axes as (0, 1, 1).
resbuf extrusion(double x, double y, double z) {
    resbuf rb{};
    rb.restype = RT3DPOINT;
    rb.resval.rpoint[0] = x;
    rb.resval.rpoint[1] = y;
    rb.resval.rpoint[2] = z;
    return rb;
}

void expectPoint(const ads_point p, double x, double y, double z) {
    EXPECT_NEAR(p[0], x, 1e-12);
    EXPECT_NEAR(p[1], y, 1e-12);
    EXPECT_NEAR(p[2], z, 1e-12);
}

struct TransCase {
    const char* desc;
    resbuf from, to;
    int disp;
    double in[3];
    double out[3];
};

TEST_F(Ucs, TransformsPointsAndDisplacements) {
    // UCS (1, 2, 3) to world: the origin (10, 5, 0) plus 1 along (0, 1, 0), 2 along (-1, 0, 0) and
    // 3 along z gives (8, 6, 3). As a displacement the origin drops out, leaving (-2, 1, 3).
    const TransCase cases[] = {
        {"WCS to UCS", code(0), code(1), 0, {10, 6, 0}, {1, 0, 0}},
        {"UCS to WCS", code(1), code(0), 0, {1, 2, 3}, {8, 6, 3}},
        {"UCS origin", code(1), code(0), 0, {0, 0, 0}, {10, 5, 0}},
        {"displacement ignores the origin", code(1), code(0), 1, {1, 2, 3}, {-2, 1, 3}},
        {"display system is the UCS", code(0), code(2), 0, {10, 6, 0}, {1, 0, 0}},
        {"paper display system too", code(3), code(0), 0, {1, 2, 3}, {8, 6, 3}},
        {"WCS to WCS", code(0), code(0), 0, {1, 2, 3}, {1, 2, 3}},
        // Extrusion (0, 1, 1): |Nx| < 1/64 but |Ny| is not, so Ax = Wz x N = (-1, 0, 0) and
        // Ay = N x Ax = (0, -1, 1) / sqrt 2.
        {"OCS x axis of a tilted extrusion", extrusion(0, 1, 1), code(0), 0, {1, 0, 0}, {-1, 0, 0}},
        {"OCS y axis of a tilted extrusion", extrusion(0, 1, 1), code(0), 0, {0, 1, 0}, {0, -kHalf, kHalf}},
        {"OCS z axis is the extrusion", extrusion(0, 2, 2), code(0), 0, {0, 0, 1}, {0, kHalf, kHalf}},
        {"WCS to the tilted OCS", code(0), extrusion(0, 1, 1), 0, {0, -kHalf, kHalf}, {0, 1, 0}},
        // Near the world z axis (|Nx|, |Ny| < 1/64): Ax = Wy x N.
        {"OCS near the z axis", extrusion(0.01, 0, 1), code(0), 0, {1, 0, 0},
         {1 / std::hypot(0.01, 1.0), 0, -0.01 / std::hypot(0.01, 1.0)}},
        {"OCS of the world z axis is the WCS", extrusion(0, 0, 5), code(0), 0, {1, 2, 3}, {1, 2, 3}},
        {"OCS to UCS", extrusion(0, 0, 1), code(1), 0, {10, 6, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        ads_point out;
        ASSERT_EQ(acedTrans(c.in, &c.from, &c.to, c.disp, out), RTNORM);
        expectPoint(out, c.out[0], c.out[1], c.out[2]);
        // And back again.
        ads_point back;
        // The same disp is passed with the systems swapped: a displacement turned back as a point
        // would pick up the origin.
        ASSERT_EQ(acedTrans(out, &c.to, &c.from, c.disp, back), RTNORM);
        expectPoint(back, c.in[0], c.in[1], c.in[2]);
    }
}

TEST_F(Ucs, ResultMayBeTheInput) {
    ads_point p{10, 6, 0};
    const resbuf wcs = code(0), ucs = code(1);
    // Input and output are one array, so the result may not be stored before all three coordinates
    // have been read.
    ASSERT_EQ(acedTrans(p, &wcs, &ucs, 0, p), RTNORM);
    expectPoint(p, 1, 0, 0);
}

TEST_F(Ucs, RefusesWhatNamesNoSystem) {
    const ads_point p{1, 2, 3};
    ads_point out;
    // Each of these fails to name a system: 4 is not a known number, and a zero extrusion has no
    // direction to build axes from.
    const resbuf wcs = code(0), four = code(4), zero = extrusion(0, 0, 0);
    resbuf text{};
    // Here it is the type that is refused: a real is neither a system number, an extrusion nor an
    // entity name.
    text.restype = RTREAL;
    resbuf noEntity{};
    noEntity.restype = RTENAME;
    // A well-formed name that belongs to no entity, so there is no extrusion to look up.
    noEntity.resval.rlname[0] = 0x7FFF;
    noEntity.resval.rlname[1] = 12345;
    EXPECT_EQ(acedTrans(p, nullptr, &wcs, 0, out), RTERROR);
    EXPECT_EQ(acedTrans(p, &wcs, &four, 0, out), RTERROR);
    EXPECT_EQ(acedTrans(p, &zero, &wcs, 0, out), RTERROR);
    EXPECT_EQ(acedTrans(p, &wcs, &text, 0, out), RTERROR);
    EXPECT_EQ(acedTrans(p, &noEntity, &wcs, 0, out), RTERROR);
}

TEST_F(Ucs, EntityNameSelectsItsObjectSystem) {
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db_->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 1), 2.0);
    ASSERT_EQ(space->appendAcDbEntity(id, circle), Acad::eOk);
    // The circle belongs to the drawing after the append. It is closed so that acedTrans can open
    // it by name.
    circle->close();
    space->close();

    resbuf entity{};
    entity.restype = RTENAME;
    ASSERT_EQ(acdbGetAdsName(entity.resval.rlname, id), Acad::eOk);
    const resbuf wcs = code(0);
    // This is the y axis of the circle's object system, so in the world it must become (0, -kHalf,
    // kHalf).
    const ads_point p{0, 1, 0};
    ads_point out;
    ASSERT_EQ(acedTrans(p, &entity, &wcs, 0, out), RTNORM);
    expectPoint(out, 0, -kHalf, kHalf);  // the same OCS as the extrusion (0, 1, 1)
}

TEST_F(Ucs, CurrentUcsFollowsTheDatabase) {
    AcGeMatrix3d m;
    ASSERT_EQ(acedGetCurrentUCS(m), Acad::eOk);
    EXPECT_TRUE(m.getCsOrigin().isEqualTo(AcGePoint3d(10, 5, 0)));
    EXPECT_TRUE(m.getCsXAxis().isEqualTo(AcGeVector3d(0, 1, 0)));
    EXPECT_TRUE(m.getCsZAxis().isEqualTo(AcGeVector3d(0, 0, 1)));

    // A scaled matrix sets the same axes, normalised.
    AcGeMatrix3d tilted;
    // The axes have lengths 2, 3 and 1 but are square to each other and right-handed: x cross y
    // points along (0, -1, 0), the z axis found below.
    tilted.setCoordSystem(AcGePoint3d(1, 2, 3), AcGeVector3d(2, 0, 0), AcGeVector3d(0, 0, 3), AcGeVector3d(0, -1, 0));
    ASSERT_EQ(acedSetCurrentUCS(tilted), Acad::eOk);
    EXPECT_TRUE(db_->ucsorg().isEqualTo(AcGePoint3d(1, 2, 3)));
    EXPECT_TRUE(db_->ucsydir().isEqualTo(AcGeVector3d(0, 0, 1)));
    EXPECT_TRUE(aced::currentUcs().getCsZAxis().isEqualTo(AcGeVector3d(0, -1, 0)));

    AcGeMatrix3d flat;
    // The y axis has no length and cannot be normalised, so the whole matrix is refused.
    flat.setCoordSystem(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, 0), AcGeVector3d(0, 0, 1));
    EXPECT_EQ(acedSetCurrentUCS(flat), Acad::eInvalidInput);
    EXPECT_TRUE(db_->ucsorg().isEqualTo(AcGePoint3d(1, 2, 3)));  // unchanged
}

TEST_F(Ucs, WithoutDrawingTheUcsIsTheWorld) {
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    // Reading falls back to the world system, while setting fails because there is no drawing to
    // keep the UCS in.
    EXPECT_TRUE(aced::currentUcs().isEqualTo(AcGeMatrix3d::kIdentity));
    EXPECT_EQ(acedSetCurrentUCS(AcGeMatrix3d::kIdentity), Acad::eNoDatabase);
}

TEST_F(Ucs, PromptsWorkInTheUcs) {
    // Points are typed and returned in the UCS; "*" types world coordinates; the last point is
    // kept in the WCS, so it stays put when the UCS changes.
    script(L"1,2 *10,6 @1,0");
    ads_point p;
    ASSERT_EQ(acedGetPoint(nullptr, L"", p), RTNORM);
    expectPoint(p, 1, 2, 0);
    // In the world, UCS (1, 2) is x 10 - 2 = 8 and y 5 + 1 = 6.
    EXPECT_TRUE(aced::input::lastPoint().isEqualTo(AcGePoint3d(8, 6, 0)));
    ASSERT_EQ(acedGetPoint(nullptr, L"", p), RTNORM);
    // World (10, 6) is one unit from the origin along the UCS x axis.
    expectPoint(p, 1, 0, 0);
    // The UCS becomes the world while the last point stays at world (10, 6), so "@1,0" leads to
    // (11, 6).
    ASSERT_EQ(db_->setUcs(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis), Acad::eOk);
    ASSERT_EQ(acedGetPoint(nullptr, L"", p), RTNORM);
    expectPoint(p, 11, 6, 0);
}

TEST_F(Ucs, TypedPointsTakeTheElevation) {
    ASSERT_EQ(db_->setElevation(2.5), Acad::eOk);
    // Two typed coordinates leave z to the elevation, 2.5; a third one, even 0, replaces it.
    script(L"1,2 1,2,0");
    ads_point p;
    ASSERT_EQ(acedGetPoint(nullptr, L"", p), RTNORM);
    EXPECT_DOUBLE_EQ(p[2], 2.5);
    ASSERT_EQ(acedGetPoint(nullptr, L"", p), RTNORM);
    EXPECT_DOUBLE_EQ(p[2], 0.0);
}

TEST_F(Ucs, AnglesFollowAngbaseAndAngdir) {
    // ANGBASE 90 degrees, clockwise: a typed 90 points east (0 from the x axis).
    const double pi = 3.14159265358979323846;
    ASSERT_EQ(db_->setAngbase(pi / 2), Acad::eOk);
    ASSERT_EQ(db_->setAngdir(true), Acad::eOk);
    script(L"90 90 0 10<90");
    // Starts at -1, so that the first expected result, 0, has to be written by the call.
    ads_real r = -1;
    ASSERT_EQ(acedGetOrient(nullptr, L"", &r), RTNORM);
    EXPECT_NEAR(r, 0.0, 1e-12);
    // The typed 90 means 90 degrees clockwise. acedGetAngle leaves out the base, so that is -90,
    // brought into the full turn as 270 degrees or 3 pi / 2. acedGetOrient above includes it: 90 -
    // 90 = 0.
    ASSERT_EQ(acedGetAngle(nullptr, L"", &r), RTNORM);  // counted counter-clockwise from ANGBASE
    EXPECT_NEAR(r, 3 * pi / 2, 1e-12);
    // A typed 0 is the direction of ANGBASE itself, 90 degrees from the x axis.
    ASSERT_EQ(acedGetOrient(nullptr, L"", &r), RTNORM);
    EXPECT_NEAR(r, pi / 2, 1e-12);
    ads_point p;
    ASSERT_EQ(acedGetPoint(nullptr, L"", p), RTNORM);  // polar angles too
    EXPECT_NEAR(p[0], 10.0, 1e-12);
    EXPECT_NEAR(p[1], 0.0, 1e-12);
}

}  // namespace
