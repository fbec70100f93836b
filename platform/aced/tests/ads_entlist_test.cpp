// Entity lists in the host's group order (acdbEntGet, acdbEntGetX).
#include <functional>

#include "AcDbPolyline.h"
#include "ads_fixture.h"

namespace {

using Codes = std::vector<int>;

// The groups of each entity type after the common head -1, 0, 330, 5, 100 "AcDbEntity",
// 410 "Model", 8.
const Codes kHead = {-1, 0, 330, 5, 100, 410, 8};

}  // namespace

// Makes the helpers public, since the lambdas in the case table reach them through a reference to
// the fixture and not from inside it.
class EntityListTest : public AdsTest {
public:
    using AdsTest::append;
    using AdsTest::blockWithAttribute;
    using AdsTest::circle;
    using AdsTest::insertWithAttribute;
    using AdsTest::line;
    using AdsTest::polyline2d;
};

namespace {

// classGroups holds what follows the common head, starting with the 100 of the entity's own class;
// the test puts kHead in front of it.
struct ListCase {
    const char* desc;
    std::function<AcDbObjectId(EntityListTest&)> make;
    Codes classGroups;
};

}  // namespace

TEST_F(EntityListTest, GroupOrderOfEachEntityType) {
    // Each 100 starts the section of one class, which is why ARC and TEXT have two. Optional
    // groups left at their default, such as the colour 62, do not appear, so the entities here are
    // made with as few settings as possible.
    const ListCase cases[] = {
        {"LINE: 10 start, 11 end", [](EntityListTest& t) { return t.line(0, 0, 10, 0); },
         {100, 10, 11, 210}},
        {"CIRCLE: 10 centre, 40 radius",
         [](EntityListTest& t) { return t.circle(1, 1, 2); }, {100, 10, 40, 210}},
        {"ARC: the circle's groups, then 50 and 51",
         [](EntityListTest& t) {
             return t.append(new AcDbArc(AcGePoint3d(1, 1, 0), 2, 0, 1));
         },
         {100, 10, 40, 210, 100, 50, 51}},
        {"POLYLINE: 66, 10 with the elevation, 70, widths, 210",
         [](EntityListTest& t) { return t.polyline2d({{0, 0, 0}, {1, 0, 0}}, 2.5); },
         {100, 66, 10, 70, 40, 41, 210}},
        {"3DFACE: 10 to 13, then 70",
         [](EntityListTest& t) {
             return t.append(new AcDbFace(
                 AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(1, 1, 0), AcGePoint3d(0, 1, 0)));
         },
         {100, 10, 11, 12, 13, 70}},
        {"INSERT with attributes: 66 first",
         [](EntityListTest& t) {
             return t.insertWithAttribute(t.blockWithAttribute(L"DOOR"), AcGePoint3d(5, 5, 0));
         },
         {100, 66, 2, 10, 41, 42, 43, 50, 210}},
        {"TEXT: two AcDbText sections",
         [](EntityListTest& t) {
             return t.append(new AcDbText(AcGePoint3d(1, 2, 0), L"Hi"));
         },
         {100, 10, 40, 1, 50, 41, 51, 7, 71, 72, 11, 210, 100, 73}},
        {"LWPOLYLINE: counts, then 10/40/41/42 per vertex",
         [](EntityListTest& t) {
             // Two vertices give the run 10, 40, 41, 42 twice. The first is added without a bulge
             // and neither with widths, yet their groups are listed all the same.
             auto* pl = new AcDbPolyline;
             pl->addVertexAt(0, AcGePoint2d(0, 0));
             pl->addVertexAt(1, AcGePoint2d(3, 0), 0.5);
             return t.append(pl);
         },
         {100, 90, 70, 43, 38, 39, 10, 40, 41, 42, 10, 40, 41, 42, 210}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.desc);
        const AcDbObjectId id = c.make(*this);
        RbPtr list = get(id);
        ASSERT_NE(list, nullptr);
        Codes expected = kHead;
        expected.insert(expected.end(), c.classGroups.begin(), c.classGroups.end());
        // Comparing the whole sequence catches a missing group, an extra one and a swapped pair
        // alike; find() on single groups would not notice the order.
        EXPECT_EQ(codes(list.get()), expected);
    }
}

TEST_F(AdsTest, ListHeadNamesTheEntityItsOwnerAndHandle) {
    const AcDbObjectId id = line(0, 0, 10, 0, L"WALLS");
    RbPtr list = get(id);
    ads_name self, space;
    nameOf(id, self);
    nameOf(db()->modelSpaceId(), space);
    EXPECT_EQ(find(list.get(), -1)->resval.rlname[0], self[0]);
    EXPECT_EQ(find(list.get(), 330)->resval.rlname[0], space[0]);
    // 17 characters hold the 16 hex digits of a 64-bit handle and the closing null.
    ACHAR hex[17];
    id.handle().getIntoAsciiBuffer(hex);
    EXPECT_EQ(text(list.get(), 5), hex);
    EXPECT_EQ(text(list.get(), 0), L"LINE");
    EXPECT_EQ(text(list.get(), 8), L"WALLS");
    EXPECT_EQ(text(list.get(), 410), L"Model");
    EXPECT_DOUBLE_EQ(find(list.get(), 11)->resval.rpoint[0], 10.0);
}

TEST_F(AdsTest, PolylineHeadCarriesTheElevationAndPartsFollowThroughEntNext) {
    const AcDbObjectId pl = polyline2d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 2.5);
    RbPtr head = get(pl);
    // The elevation travels as the z of group 10, so the head of this polyline has 2.5 there.
    EXPECT_DOUBLE_EQ(find(head.get(), 10)->resval.rpoint[2], 2.5);
    ads_name n;
    nameOf(pl, n);
    std::vector<std::wstring> walk;
    std::vector<double> xs;
    // The same name is input and output, so each turn steps on from the entity just read.
    while (acdbEntNext(n, n) == RTNORM) {
        RbPtr part(acdbEntGet(n));
        walk.push_back(text(part.get(), 0));
        if (walk.back() == L"VERTEX") xs.push_back(find(part.get(), 10)->resval.rpoint[0]);
        if (walk.back() == L"SEQEND") {
            // The SEQEND points back to its polyline in 330. The walk has to stop here, as
            // acdbEntNext would go on to whatever follows the polyline in the drawing.
            EXPECT_EQ(idOf(find(part.get(), 330)->resval.rlname), pl);
            break;
        }
    }
    EXPECT_EQ(walk, (std::vector<std::wstring>{L"VERTEX", L"VERTEX", L"VERTEX", L"SEQEND"}));
    EXPECT_EQ(xs, (std::vector<double>{0.0, 1.0, 1.0}));
}

TEST_F(AdsTest, ApplicationListAddsTheExtendedDataOfTheNamedApplications) {
    // Both names must be registered before extended data can be stored under them.
    regApp(L"PLAVEX-ARCH");
    regApp(L"OTHER");
    const AcDbObjectId id = line(0, 0, 1, 0);
    AcDbEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForWrite), Acad::eOk);
    // Each 1001 opens the section of one application, so PLAVEX-ARCH owns the 1000 and 1005 and
    // OTHER owns the 1070.
    resbuf* xd = acutBuildList(1001, L"PLAVEX-ARCH", 1000, L"LL", 1005, L"0", 1001, L"OTHER", 1070, 7, 0);
    ASSERT_EQ(ent->setXData(xd), Acad::eOk);
    acutRelRb(xd);
    // Ends the write access before the entity is read through its name below.
    ent->close();

    ads_name name;
    nameOf(id, name);
    // Without an application list there is no -3 group at all; this list is also the base that the
    // cases below add their tail to.
    RbPtr plain(acdbEntGet(name));
    EXPECT_EQ(find(plain.get(), -3), nullptr);

    struct AppCase {
        const char* desc;
        const ACHAR* app;
        Codes tail;
    };
    // One -3 stands before all sections together, not one per application: "*" gives a single -3
    // and then both 1001 runs. Where no section matches, the -3 is left out as well, so the ACAD
    // row has an empty tail.
    const AppCase cases[] = {
        {"one application by name, any case", L"plavex-arch", {-3, 1001, 1000, 1005}},
        {"every application", L"*", {-3, 1001, 1000, 1005, 1001, 1070}},
        {"wildcards", L"OTH*", {-3, 1001, 1070}},
        {"an application without data on the entity adds nothing", L"ACAD", {}},
    };
    const Codes base = codes(plain.get());
    for (const AppCase& c : cases) {
        SCOPED_TRACE(c.desc);
        RbPtr apps(acutBuildList(RTSTR, c.app, 0));
        RbPtr list(acdbEntGetX(name, apps.get()));
        Codes expected = base;
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(codes(list.get()), expected);
    }
}

TEST_F(AdsTest, ErasedOrUnknownEntitiesHaveNoList) {
    const AcDbObjectId id = line(0, 0, 1, 0);
    ads_name name;
    nameOf(id, name);
    // Erasing keeps the name known, so the failure can be told from that of a name that never
    // existed: the first sets kDeletedEntity, the second kInvalidName.
    ASSERT_EQ(acdbEntDel(name), RTNORM);
    EXPECT_EQ(acdbEntGet(name), nullptr);
    EXPECT_EQ(errnoValue(), AdsErrno::kDeletedEntity);

    // Takes the second half from a real name and changes the first to a number that belongs to no
    // entity in this small drawing.
    ads_name unknown = {0x7FFFF, name[1]};
    EXPECT_EQ(acdbEntGet(unknown), nullptr);
    EXPECT_EQ(errnoValue(), AdsErrno::kInvalidName);
}
