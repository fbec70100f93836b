// acedSSGet with modes and filters: "X" over the drawing, previous, last, windows.
#include <array>

#include "AcDbPolyline.h"
#include "acedss.h"
#include "ads_fixture.h"

// Runs acedSSGet against one small drawing: two touching lines, a circle, a closed lightweight
// polyline and an old-style polyline. SetUp appends them in a fixed order, and the tests depend on
// it because they compare results as ordered id lists. select() turns one call into plain ids, or
// nothing when the call fails, and frees the set itself. The tests use it for filters, refused
// filters, the previous and last selection, windows, a moved UCS and single picks answered from a
// script.
class SelectTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        wall1 = line(0, 0, 10, 0, L"WALLS");
        wall2 = line(10, 0, 10, 5, L"WALLS_2");
        door = circle(5, 5, 1, L"DOORS");
        auto* pl = new AcDbPolyline;
        pl->addVertexAt(0, AcGePoint2d(20, 20));
        pl->addVertexAt(1, AcGePoint2d(30, 20));
        pl->addVertexAt(2, AcGePoint2d(30, 30));
        // The closed flag is bit 1 of DXF group 70 on an LWPOLYLINE, so the filter row with 70, 1
        // finds the room.
        pl->setClosed(true);
        room = append(pl, L"M_A2ROOM");
        // Appended last, so mode "L" must return this one; an entity added after it would change
        // that expectation.
        old = polyline2d({{40, 0, 0}, {45, 0, 0}}, 0.0);
        AcDbEntity* ent = nullptr;
        acdbOpenAcDbEntity(ent, door, AcDb::kForWrite);
        // An explicit colour makes the door the one entity that the 62 = 256 (by layer) filter
        // leaves out.
        ent->setColorIndex(1);
        ent->close();
    }

    // The set's members (the set is freed); nothing when acedSSGet failed.
    std::optional<std::vector<AcDbObjectId>> select(const ACHAR* mode, const resbuf* filter, const void* p1 = nullptr,
                                                    const void* p2 = nullptr) {
        ads_name ss;
        // Nothing is freed on this path because no set was handed out. The empty optional stays
        // distinct from an empty vector, so a test can tell "no set" from "a set without members".
        if (acedSSGet(mode, p1, p2, filter, ss) != RTNORM) return std::nullopt;
        std::vector<AcDbObjectId> out;
        Adesk::Int32 n = 0;
        acedSSLength(ss, &n);
        for (Adesk::Int32 i = 0; i < n; ++i) {
            ads_name e;
            acedSSName(ss, i, e);
            out.push_back(idOf(e));
        }
        // The ids are already copied out, so they outlive the set. Freeing here matters because
        // only a limited number of sets can be open at once.
        acedSSFree(ss);
        return out;
    }

    AcDbObjectId wall1, wall2, door, room, old;
};

using Ids = std::vector<AcDbObjectId>;

TEST_F(SelectTest, ModeXFiltersByTypeLayerAndOtherGroups) {
    struct FilterCase {
        const char* desc;
        RbPtr filter;
        Ids expected;
    };
    FilterCase cases[] = {
        {"no filter: every main entity in drawing order", nullptr, {wall1, wall2, door, room, old}},
        {"layer by name, any case", RbPtr(acutBuildList(8, L"walls", 0)), {wall1}},
        {"layer wildcard", RbPtr(acutBuildList(8, L"WALLS*", 0)), {wall1, wall2}},
        {"two types in one test", RbPtr(acutBuildList(RTDXF0, L"LINE,CIRCLE", 0)), {wall1, wall2, door}},
        {"both kinds of polyline", RbPtr(acutBuildList(RTDXF0, L"*POLYLINE", 0)), {room, old}},
        {"type and layer together", RbPtr(acutBuildList(RTDXF0, L"POLYLINE,LINE", 8, L"M??2*", 0)), Ids{}},
        {"closed lightweight polylines of model space",
         RbPtr(acutBuildList(RTDXF0, L"LWPOLYLINE", 410, L"Model", 70, 1, 0)), {room}},
        {"colour by layer is 256 when the entity lists none", RbPtr(acutBuildList(62, 256, 0)),
         {wall1, wall2, room, old}},
        {"-4 OR of two layers",
         RbPtr(acutBuildList(-4, L"<or", 8, L"DOORS", 8, L"WALLS", -4, L"or>", 0)), {wall1, door}},
        {"-4 NOT", RbPtr(acutBuildList(-4, L"<NOT", 8, L"WALLS*", -4, L"NOT>", RTDXF0, L"LINE,CIRCLE", 0)), {door}},
        {"-4 relational on a real", RbPtr(acutBuildList(-4, L">", 40, 0.5, 0)), {door}},
        {"-4 relational on a point", RbPtr(acutBuildList(RTDXF0, L"LINE", -4, L">,*,*", 10, std::array<double, 3>{5, 0, 0}.data(), 0)),
         {wall2}},
        {"-4 XOR",
         RbPtr(acutBuildList(-4, L"<XOR", 8, L"WALLS*", RTDXF0, L"LINE", -4, L"XOR>", 0)), Ids{}},
    };
    for (FilterCase& c : cases) {
        SCOPED_TRACE(c.desc);
        const auto got = select(L"_X", c.filter.get());
        // An empty list means that the call itself must fail, not that it returns a set of length
        // 0.
        if (c.expected.empty()) {
            EXPECT_FALSE(got.has_value()) << "an empty selection is no set";
        } else {
            // Has to be an ASSERT: the next line dereferences the optional.
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, c.expected);
        }
    }
}

TEST_F(SelectTest, BadFiltersAreRefusedWithTheirErrorNumber) {
    struct BadCase {
        const char* desc;
        RbPtr filter;
        int errnoExpected;
    };
    BadCase cases[] = {
        {"an OR that is not closed", RbPtr(acutBuildList(-4, L"<OR", 8, L"A", 0)), AdsErrno::kFilterUnexpectedEnd},
        {"a close without an open", RbPtr(acutBuildList(8, L"A", -4, L"OR>", 0)), AdsErrno::kFilterMismatchedClause},
        {"an unknown operator", RbPtr(acutBuildList(-4, L"<MAYBE", 8, L"A", -4, L"MAYBE>", 0)),
         AdsErrno::kFilterInvalidOperator},
        {"NOT with two tests", RbPtr(acutBuildList(-4, L"<NOT", 8, L"A", 8, L"B", -4, L"NOT>", 0)),
         AdsErrno::kFilterWrongArgumentCount},
        {"an empty AND", RbPtr(acutBuildList(-4, L"<AND", -4, L"AND>", 0)), AdsErrno::kFilterBadNesting},
        {"an operator without operand", RbPtr(acutBuildList(-4, L">", 0)), AdsErrno::kFilterMissingOperand},
    };
    for (BadCase& c : cases) {
        SCOPED_TRACE(c.desc);
        // Cleared for each case, so that an error number left by the case before cannot satisfy
        // the check.
        setErrno(0);
        // A filter on layer "A" would find nothing in this drawing anyway, so a missing set proves
        // little by itself. The error number below is what shows that the filter was refused.
        EXPECT_FALSE(select(L"X", c.filter.get()).has_value());
        EXPECT_EQ(errnoValue(), c.errnoExpected);
    }
}

TEST_F(SelectTest, PreviousLastAndWindows) {
    RbPtr walls(acutBuildList(8, L"WALLS*", 0));
    // This selection is made for its side effect: it becomes the previous one that mode "P"
    // returns next.
    ASSERT_TRUE(select(L"X", walls.get()).has_value());
    EXPECT_EQ(select(L"P", nullptr), (Ids{wall1, wall2}));
    EXPECT_EQ(select(L"_L", nullptr), (Ids{old}));

    // The window spans x -1 .. 11 and y -1 .. 1. wall1 lies wholly inside; wall2 climbs to y 5, so
    // "W" drops it while "C" takes it for crossing the edge.
    const ads_point a = {-1, -1, 0}, b = {11, 1, 0};
    EXPECT_EQ(select(L"W", nullptr, a, b), (Ids{wall1}));
    EXPECT_EQ(select(L"C", nullptr, a, b), (Ids{wall1, wall2}));
    EXPECT_EQ(select(L"C", walls.get(), b, a), (Ids{wall1, wall2})) << "corners in any order";

    // A square from (15,15) to (35,35) around the room, which spans 20 .. 30. The temporary arrays
    // die at the end of this statement, so the list must hold its own copies of the coordinates.
    RbPtr poly(acutBuildList(RTPOINT, std::array<double, 3>{15, 15, 0}.data(), RTPOINT,
                             std::array<double, 3>{35, 15, 0}.data(), RTPOINT, std::array<double, 3>{35, 35, 0}.data(),
                             RTPOINT, std::array<double, 3>{15, 35, 0}.data(), 0));
    EXPECT_EQ(select(L"WP", nullptr, poly.get()), (Ids{room}));
    EXPECT_FALSE(select(L"Q", nullptr).has_value()) << "an unknown mode";
}

TEST_F(SelectTest, WindowsAreJudgedInTheCurrentUcs) {
    // A UCS moved by (100, 0): the wall from (0,0) to (10,0) lies at x -100 .. -90 there.
    ASSERT_EQ(db()->setUcs(AcGePoint3d(100, 0, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis), Acad::eOk);
    // Adding the origin's 100 to x gives world -1 .. 11, which encloses wall1. Read as world
    // coordinates, the same numbers would miss it.
    const ads_point a = {-101, -1, 0}, b = {-89, 1, 0};
    EXPECT_EQ(select(L"W", nullptr, a, b), (Ids{wall1}));
}

TEST_F(SelectTest, ModeETakesEverythingUnderOnePick) {
    // The corner (10, 0) lies on both walls; a pick inside the room's outline on nothing.
    const struct {
        const wchar_t* pick;
        // The whole optional is compared, so Enter without a pick has to give no set, not an empty
        // one.
        std::optional<Ids> selected;
    } cases[] = {
        {L"10,0", Ids{wall1, wall2}},
        {L"5,0", Ids{wall1}},
        {L"<Enter>", std::nullopt},
    };
    for (const auto& c : cases) {
        // The answer must be queued before the call, which reads it as its pick.
        script(c.pick);
        EXPECT_EQ(select(L":E", nullptr), c.selected) << c.pick;
    }
    // The same corner gave both walls without a filter, so only the filter can remove wall1 here.
    RbPtr walls2(acutBuildList(8, L"WALLS_2", 0));
    script(L"10,0");
    EXPECT_EQ(select(L":E", walls2.get()), (Ids{wall2})) << "the filter applies";
}
