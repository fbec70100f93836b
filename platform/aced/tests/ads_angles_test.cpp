// Angles in entity lists: radians in what acdbEntGet gives and acdbEntMake/acdbEntMod take.
#include <cmath>
#include <functional>
#include <numbers>

#include "AcDbEllipse.h"
#include "ads_fixture.h"
#include "acedss.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct Angle {
    int code;
    double expected;
};

// make appends the entity to the drawing of the running test and gives its id; groups lists the
// reals to look up in its entity list, angles as well as lengths and factors.
struct AngleCase {
    const char* desc;
    std::function<AcDbObjectId(AdsTest&)> make;
    std::vector<Angle> groups;
};

}  // namespace

// The using declarations make these helpers public, so that the lambdas of the case table can call
// them through a reference to the fixture. They are handed an AdsTest& and cast it down first,
// which holds because the argument is the running test itself.
class EntityAnglesTest : public AdsTest {
public:
    using AdsTest::append;
    using AdsTest::blockWithAttribute;

    static RbPtr list(AcDbObjectId id) { return get(id); }
    // A missing group gives -99.0, which no case expects, so it fails the comparison with a
    // readable value instead of crashing on a null node.
    static double real(const resbuf* rb, int code) {
        const resbuf* node = find(rb, code);
        return node != nullptr ? node->resval.rreal : -99.0;
    }
};

TEST_F(EntityAnglesTest, ListsGiveAnglesInRadiansAndLeaveOtherRealsAlone) {
    // Rows also name a real that is no angle, such as the text height in 40 or the scale in 41 of
    // an INSERT. These would show a conversion applied to more groups than the angles.
    const AngleCase cases[] = {
        {"ARC 50 and 51",
         [](AdsTest& t) {
             return static_cast<EntityAnglesTest&>(t).append(new AcDbArc(AcGePoint3d(1, 1, 0), 2, kPi / 6, 1.25));
         },
         {{50, kPi / 6}, {51, 1.25}}},
        {"TEXT 50 rotation and 51 oblique",
         [](AdsTest& t) {
             auto* text = new AcDbText(AcGePoint3d(0, 0, 0), L"A", AcDbObjectId::kNull, 1.0, 0.75);
             text->setOblique(0.25);
             return static_cast<EntityAnglesTest&>(t).append(text);
         },
         {{50, 0.75}, {51, 0.25}, {40, 1.0}}},
        {"INSERT 50 rotation",
         [](AdsTest& t) {
             auto& self = static_cast<EntityAnglesTest&>(t);
             auto* ref = new AcDbBlockReference(AcGePoint3d(5, 5, 0), self.blockWithAttribute(L"DOOR"));
             ref->setRotation(kPi / 2);
             return self.append(ref);
         },
         {{50, kPi / 2}, {41, 1.0}}},
        {"ELLIPSE 41 and 42 are parameters, in radians in files too",
         [](AdsTest& t) {
             // The same codes mean different things by type: 41 is a scale factor in the INSERT
             // above and the start parameter here, so a conversion cannot go by the group code
             // alone.
             return static_cast<EntityAnglesTest&>(t).append(new AcDbEllipse(
                 AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 1.0, 0.5, 2.0));
         },
         {{40, 1.0}, {41, 0.5}, {42, 2.0}}},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.desc);
        RbPtr rb = list(c.make(*this));
        ASSERT_NE(rb, nullptr);
        for (const Angle& a : c.groups) EXPECT_DOUBLE_EQ(real(rb.get(), a.code), a.expected) << a.code;
    }
}

TEST_F(EntityAnglesTest, EntMakeTakesRadians) {
    ads_point centre = {0, 0, 0};
    // A 0 ends the arguments of acutBuildList, so the type group, whose code is 0, has to be
    // passed as RTDXF0.
    RbPtr arcList(acutBuildList(RTDXF0, L"ARC", 10, centre, 40, 2.0, 50, 0.0, 51, kPi / 2, 0));
    ASSERT_EQ(acdbEntMake(arcList.get()), RTNORM);
    ads_name last;
    // acdbEntMake hands back no name; the new entity is found as the last one in the drawing, so
    // this must come before anything else is added.
    ASSERT_EQ(acdbEntLast(last), RTNORM);
    AcDbObjectId id;
    ASSERT_EQ(acdbGetObjectId(id, last), Acad::eOk);
    AcDbArc* arc = nullptr;
    ASSERT_EQ(acdbOpenObject(arc, id, AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(arc->startAngle(), 0.0);
    EXPECT_DOUBLE_EQ(arc->endAngle(), kPi / 2);
    // The length checks the geometry and not just the stored angles: radius 2 times pi/2 gives pi.
    // Had the end angle been taken as degrees, the arc would be about 0.055 long.
    double endParam = 0.0, length = 0.0;
    arc->getEndParam(endParam);
    arc->getDistAtParam(endParam, length);
    arc->close();
    EXPECT_NEAR(length, kPi, 1e-12);   // a quarter of the circle of radius 2

    RbPtr textList(acutBuildList(RTDXF0, L"TEXT", 10, centre, 40, 1.0, 1, L"T", 50, kPi / 4, 51, 0.2, 0));
    ASSERT_EQ(acdbEntMake(textList.get()), RTNORM);
    ASSERT_EQ(acdbEntLast(last), RTNORM);
    ASSERT_EQ(acdbGetObjectId(id, last), Acad::eOk);
    AcDbText* text = nullptr;
    ASSERT_EQ(acdbOpenObject(text, id, AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(text->rotation(), kPi / 4);
    EXPECT_DOUBLE_EQ(text->oblique(), 0.2);
    text->close();
}

TEST_F(EntityAnglesTest, EntGetThenEntModChangesNothing) {
    auto* text = new AcDbText(AcGePoint3d(0, 0, 0), L"A", AcDbObjectId::kNull, 1.0, 1.1);
    text->setOblique(0.3);
    auto* ref = new AcDbBlockReference(AcGePoint3d(5, 5, 0), blockWithAttribute(L"DOOR"));
    ref->setRotation(2.2);
    // The order matters further down: ids[0] is opened again as the arc and ids[2] as the block
    // reference.
    const AcDbObjectId ids[] = {append(new AcDbArc(AcGePoint3d(1, 1, 0), 2, 0.1, 4.0)), append(text),
                                append(ref)};
    for (const AcDbObjectId id : ids) {
        RbPtr before = list(id);
        ASSERT_EQ(acdbEntMod(before.get()), RTNORM);
        RbPtr after = list(id);
        // EXPECT_EQ compares the doubles exactly, so even a last digit lost on the way through
        // acdbEntMod would show. An INSERT has no group 51; real() then gives -99.0 on both sides
        // and the two still agree.
        for (const int code : {50, 51})
            EXPECT_EQ(real(after.get(), code), real(before.get(), code)) << code;
    }
    // The objects are compared with the numbers they were built from, because two lists could
    // agree and both be off by the same factor.
    AcDbArc* arc = nullptr;
    ASSERT_EQ(acdbOpenObject(arc, ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(arc->startAngle(), 0.1);
    EXPECT_DOUBLE_EQ(arc->endAngle(), 4.0);
    arc->close();
    AcDbBlockReference* insert = nullptr;
    ASSERT_EQ(acdbOpenObject(insert, ids[2], AcDb::kForRead), Acad::eOk);
    EXPECT_DOUBLE_EQ(insert->rotation(), 2.2);
    insert->close();
}

TEST_F(EntityAnglesTest, ExtendedDataAndFiltersSeeTheListsValues) {
    // The application has to be registered first; acdbEntMod refuses extended data under an
    // unknown name.
    regApp(L"PLAVEX-ARCH");
    const AcDbObjectId id = append(new AcDbArc(AcGePoint3d(1, 1, 0), 2, kPi / 2, kPi));
    ads_name name;
    nameOf(id, name);
    // A real of the extended data is kept as given.
    RbPtr change(acutBuildList(-1, name, -3, 1001, L"PLAVEX-ARCH", 1040, 50.0, 0));
    ASSERT_EQ(acdbEntMod(change.get()), RTNORM);
    RbPtr apps(acutBuildList(RTSTR, L"PLAVEX-ARCH", 0));
    RbPtr withXData(acdbEntGetX(name, apps.get()));
    // 50.0 would come back as about 0.87 if extended reals were turned from degrees to radians.
    // The arc's own group 50 was not in the change list and stays at pi/2.
    EXPECT_DOUBLE_EQ(real(withXData.get(), 1040), 50.0);
    EXPECT_DOUBLE_EQ(real(withXData.get(), 50), kPi / 2);

    // A filter on the start angle compares radians.
    ads_name ss;
    RbPtr radians(acutBuildList(RTDXF0, L"ARC", 50, kPi / 2, 0));
    // "_X" searches the whole drawing without asking the user, so the filter alone decides what is
    // in the set.
    ASSERT_EQ(acedSSGet(L"_X", nullptr, nullptr, radians.get(), ss), RTNORM);
    Adesk::Int32 n = 0;
    acedSSLength(ss, &n);
    EXPECT_EQ(n, 1);
    acedSSFree(ss);
    // The same angle written in degrees must match nothing. An empty result is not RTNORM, so
    // there is no second set to free.
    RbPtr degrees(acutBuildList(RTDXF0, L"ARC", 50, 90.0, 0));
    EXPECT_NE(acedSSGet(L"_X", nullptr, nullptr, degrees.get(), ss), RTNORM);
}
