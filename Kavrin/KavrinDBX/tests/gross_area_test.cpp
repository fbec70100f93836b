// Gross and construction areas: the stored boundary of a gross floor area group and its keys,
// the dummy construction-area space, the walk over connected walls, collecting rooms, the
// collected update and the global recomputation with its warning.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AcDbDictionary.h"
#include "AcDbLayerTable.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "QuorvelSpace.h"
#include "ZUB_CAecAreaGroup.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CAecGrossArea.h"
#include "ZubDbHelpers.h"
#include "ZubSpacesUtil.h"
#include "area_group_fixture.h"
#include "win/ui_driver.h"
#include "winuser.h"

namespace {

using kavraxtest::AreaGroupDrawing;
using kavraxtest::idsOf;
using kavraxtest::isErased;
using kavraxtest::rectangle;
using G = ZUB_CAecAreaGroup;
using Gross = ZUB_CAecGrossArea;
using P = QuorvelSpacePrefs;
using Names = std::vector<std::wstring>;

// Runs the gross-area code against a real drawing and judges it by what ends up there: dictionary
// keys, child lists, space areas and the texts of message boxes. The usual path is to call
// building(), store a boundary on BGF with setIdBgfGeometry(), trigger a collected or global
// update, and read KGF back through children() and spaceArea(). The expected dummy area is the
// boundary's area less the net area, for instance 6 x 5 - 4 x 3 = 18. Tests that use room or
// roomSpace need building() first, and the error flag is state outside the fixture, so it has to
// be reset for a test to see its own warnings.
class GrossAreas : public AreaGroupDrawing {
protected:
    // The handler answers in place of a user, so a warning cannot block the run, and its text
    // lands in warnings for the test to compare.
    void SetUp() override {
        AreaGroupDrawing::SetUp();
        win::ui::setMessageBoxHandler([this](const win::ui::MessageBoxInfo& box) -> std::optional<int> {
            warnings.push_back(box.text);
            return IDOK;
        });
        // The flag outlives a single test. Left set, it would hold back the warning that a later
        // test waits for.
        Gross::setGrossAreaErrorFlag(0);
    }
    void TearDown() override {
        // The handler captures this fixture by pointer, so it has to go before the fixture does.
        win::ui::setMessageBoxHandler({});
        AreaGroupDrawing::TearDown();
    }
    // The building BGF {KGF, NGF {Wohnen {the room's space}}} with a room of 4 x 3 from a
    // polyline; BGF is the drawing's gross floor area group.
    void building() {
        // The room's net area is 4 x 3 = 12, the figure subtracted in the expectations of the
        // update tests.
        room = roomFrom({rectangle(0, 0, 4, 3)});
        AcDbObjectIdArray areas;
        // The space hangs below the room's first partial geometry, not on the room itself, so it
        // is looked up through that geometry.
        ZUB_CAecGeometry(QuorvelSpaceBase::getIdArrayPartialGeometryFrom(room)[0]).getAllAecDbArea(areas);
        ASSERT_EQ(areas.length(), 1);
        roomSpace = areas[0];
        members = {roomSpace};
        // An entry "#n" stands for element n of the list passed along, so "#0" puts roomSpace
        // under Wohnen, while plain names become groups.
        tree({{L"BGF", L"KGF"}, {L"BGF", L"NGF"}, {L"NGF", L"Wohnen"}, {L"Wohnen", L"#0"}}, members);
        // The global update finds its group through this setting. With a null id it returns 0, as
        // the last test shows.
        P::setObjectIdMember(P::kIdGrossAreaGroup, named(L"BGF"), db.get());
    }
    AcDbObjectIdArray children(const wchar_t* group) {
        AcDbObjectIdArray ids;
        G(named(group), 0).getAllChilds(ids, 0, 0);
        return ids;
    }
    // An id that does not open as a space gives -1.0, which no real area equals, so the failure
    // shows up in the caller's comparison.
    double spaceArea(const AcDbObjectId& id) {
        AecDbSpace* s = nullptr;
        if (aecOpenObject(s, id, AcDb::kForRead) != Acad::eOk) return -1.0;
        const double area = s->area();
        s->close();
        return area;
    }
    // Replaces the entries of the group's boundary dictionary by one under `key`.
    void storeKey(const AcDbObjectId& group, const CString& key) {
        // Storing a null boundary is accepted and makes sure that the extension dictionary and
        // KAVRIN_BGFGEO exist, which the lookups below rely on.
        int flag = 0;
        ASSERT_EQ(Gross::setIdBgfGeometry(group, AcDbObjectId::kNull, flag), 1);
        // The names are copied before the dictionary is opened for write: keysOf() opens it for
        // read itself, and the removal loop must not iterate over entries it is taking out.
        const std::vector<CString> former = keysOf(group);
        AcDbObject* obj = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(obj, group, AcDb::kForRead), Acad::eOk);
        const AcDbObjectId extension = obj->extensionDictionary();
        obj->close();
        AcDbDictionary* dict = nullptr;
        ASSERT_EQ(acdbOpenObject(dict, extension, AcDb::kForRead), Acad::eOk);
        AcDbObjectId subId;
        ASSERT_EQ(dict->getAt(L"KAVRIN_BGFGEO", subId), Acad::eOk);
        dict->close();
        AcDbDictionary* sub = nullptr;
        ASSERT_EQ(acdbOpenObject(sub, subId, AcDb::kForWrite), Acad::eOk);
        for (const CString& k : former) {
            AcDbObjectId entry;
            // remove() detaches the name and hands back the entry's id, which is then used to
            // erase the object, so that no ownerless entry stays in the drawing.
            sub->remove(k, entry);
            AcDbObject* value = nullptr;
            if (acdbOpenAcDbObject(value, entry, AcDb::kForWrite) == Acad::eOk) {
                value->erase();
                value->close();
            }
        }
        // The entry is an empty dictionary because the information sits entirely in its name.
        // After setAt() the database owns it, so it is closed and not deleted.
        auto* entry = new AcDbDictionary();
        AcDbObjectId entryId;
        ASSERT_EQ(sub->setAt(key, entry, entryId), Acad::eOk);
        entry->close();
        sub->close();
    }
    // A missing step on the way, be it the group, its extension dictionary or KAVRIN_BGFGEO, gives
    // an empty list and no failure, so a caller sees "no keys".
    std::vector<CString> keysOf(const AcDbObjectId& group) {
        std::vector<CString> keys;
        AcDbObject* obj = nullptr;
        if (acdbOpenAcDbObject(obj, group, AcDb::kForRead) != Acad::eOk) return keys;
        const AcDbObjectId extension = obj->extensionDictionary();
        obj->close();
        AcDbDictionary* dict = nullptr;
        if (acdbOpenObject(dict, extension, AcDb::kForRead) != Acad::eOk) return keys;
        AcDbObjectId subId;
        const bool has = dict->getAt(L"KAVRIN_BGFGEO", subId) == Acad::eOk;
        dict->close();
        AcDbDictionary* sub = nullptr;
        if (!has || acdbOpenObject(sub, subId, AcDb::kForRead) != Acad::eOk) return keys;
        AcDbDictionaryIterator* it = sub->newIterator();
        // Erased entries are passed over, so a former boundary's key does not count as stored.
        for (; !it->done(); it->next())
            if (!it->objectId().isErased()) keys.push_back(it->name());
        delete it;
        sub->close();
        return keys;
    }

    AcDbObjectId room, roomSpace;
    std::vector<AcDbObjectId> members;
    std::vector<std::wstring> warnings;
};

// A key is the boundary's handle, an underscore and the flag. Reading it back has two separate
// results: the id, null when nothing matches, and the flag, which survives even when the handle
// leads nowhere.
TEST_F(GrossAreas, BoundaryKeysGiveHandleAndFlag) {
    const AcDbObjectId bgf = named(L"BGF");
    const AcDbObjectId pline = polyline(rectangle(0, 0, 5, 4));
    const CString handle = ZUB_GetcStrHandle(pline);
    struct Case {
        const char* desc;
        CString key;
        bool resolves;
        int flag;
    };
    const Case cases[] = {
        {"handle and 1", handle + L"_1", true, 1},
        {"handle and 0", handle + L"_0", true, 0},
        {"no underscore", handle, false, 0},
        {"a handle of nothing keeps the flag", L"FFFFF_1", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        storeKey(bgf, c.key);
        // Starting from -1 proves that the call writes the flag, since both 0 and 1 are expected
        // results.
        int flag = -1;
        const AcDbObjectId id = Gross::getIdBgfGeometry(bgf, flag);
        EXPECT_EQ(id, c.resolves ? pline : AcDbObjectId::kNull);
        EXPECT_EQ(flag, c.flag);
    }
    int flag = -1;
    EXPECT_TRUE(Gross::getIdBgfGeometry(named(L"Plain"), flag).isNull()) << "nothing stored";
    EXPECT_EQ(flag, 0);
}

// Storing replaces the entry in place of adding one, and erases the former boundary object only if
// the new one is a different object.
TEST_F(GrossAreas, StoringABoundaryReplacesTheFormerOne) {
    const AcDbObjectId bgf = named(L"BGF");
    const AcDbObjectId outer = polyline(rectangle(0, 0, 5, 4)), small = polyline(rectangle(0, 0, 4, 4));
    int flag = 1;
    ASSERT_EQ(Gross::setIdBgfGeometry(bgf, outer, flag), 1);
    // Storing the same polyline again must not erase it, although its entry is replaced; otherwise
    // the key would point to an erased object.
    ASSERT_EQ(Gross::setIdBgfGeometry(bgf, outer, flag), 1);
    EXPECT_EQ(keysOf(bgf), (std::vector<CString>{ZUB_GetcStrHandle(outer) + L"_1"})) << "stored twice: one entry";
    EXPECT_FALSE(isErased(outer));
    // With the boundary unchanged, a new flag alters just the key's ending, from _1 to _0.
    flag = 0;
    ASSERT_EQ(Gross::setIdBgfGeometry(bgf, outer, flag), 1);
    EXPECT_EQ(keysOf(bgf), (std::vector<CString>{ZUB_GetcStrHandle(outer) + L"_0"})) << "the new flag holds";
    EXPECT_FALSE(isErased(outer));
    flag = 1;
    ASSERT_EQ(Gross::setIdBgfGeometry(bgf, small, flag), 1);
    EXPECT_EQ(keysOf(bgf), (std::vector<CString>{ZUB_GetcStrHandle(small) + L"_1"}));
    EXPECT_TRUE(isErased(outer)) << "the former boundary goes";
    // Without a group there is nothing to store on, and the call returns 0.
    EXPECT_EQ(Gross::setIdBgfGeometry(AcDbObjectId::kNull, small, flag), 0);
}

TEST_F(GrossAreas, BoundaryAreaByKindOfBoundary) {
    const AcDbObjectId bgf = named(L"BGF");
    const AcDbObjectId pline = polyline(rectangle(0, 0, 5, 4)), aecSpace = space(rectangle(10, 10, 2, 3));
    struct Case {
        const char* desc;
        AcDbObjectId boundary;
        int flag;
        CString key;  // stored as it is when not empty
        int result;
        double area;
    };
    // The order of the rows matters: storing aecSpace erases pline, so the rows with the polyline
    // come first. A boundary not in force counts as success with area 0, whereas one in force that
    // cannot be resolved returns 0. The areas are 5 x 4 = 20 and 2 x 3 = 6.
    const Case cases[] = {
        {"not in force", pline, 0, L"", 1, 0.0},
        {"a polyline", pline, 1, L"", 1, 20.0},
        {"an AEC space", aecSpace, 1, L"", 1, 6.0},
        {"in force, its handle resolves to nothing", AcDbObjectId::kNull, 1, L"FFFFF_1", 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        int flag = c.flag;
        if (c.key.IsEmpty()) ASSERT_EQ(Gross::setIdBgfGeometry(bgf, c.boundary, flag), 1);
        else storeKey(bgf, c.key);
        AecGeProfile profile;
        int inForce = -1;
        double area = -1.0;
        EXPECT_EQ(Gross::getBoundaryFrom(bgf, AcDbObjectIdArray(), &profile, inForce, area), c.result);
        EXPECT_EQ(inForce, c.flag);
        EXPECT_DOUBLE_EQ(area, c.area);
        // The point (11, 11.5) lies inside the rectangle from (10, 10) to (12, 13) but outside a 2
        // x 3 profile at the origin, so it tells world coordinates from the space's own.
        if (c.boundary == aecSpace) { EXPECT_EQ(profile.pointLocation(AcGePoint2d(11, 11.5)), kAecGeInside) << "in world"; }
    }
}

// The dummy carries an area and no real shape: its side is the square root of the area, so 16
// gives a square from (0, 0) to (4, 4).
TEST_F(GrossAreas, DummySpaceIsASquareAtItsOrigin) {
    const AcDbObjectId kgfId = named(L"KGF");
    G kgf(kgfId, 0);
    Gross gross;
    // A negative area is refused before anything is created, hence the check that KGF still has no
    // child.
    EXPECT_EQ(gross.setDummyKgfArea(AcDbObjectId::kNull, -1.0, kgf), 0);
    EXPECT_TRUE(children(L"KGF").isEmpty());
    // A null id asks for a new dummy, which is also attached to the group.
    EXPECT_EQ(gross.setDummyKgfArea(AcDbObjectId::kNull, 16.0, kgf), 1);
    const AcDbObjectIdArray made = children(L"KGF");
    ASSERT_EQ(made.length(), 1);
    AecDbSpace* dummy = nullptr;
    ASSERT_EQ(aecOpenObject(dummy, made[0], AcDb::kForRead), Acad::eOk);
    AecGeProfile own;
    ASSERT_EQ(dummy->getProfile(own), Acad::eOk);
    const AcDbObjectId layerId = dummy->layerId();
    dummy->close();
    AcGePoint2d a, b;
    own.getExtents(a, b);
    EXPECT_NEAR(own.area(), 16.0, 1e-9);
    // Taking the minimum and maximum makes the check independent of which corners getExtents()
    // returns.
    EXPECT_NEAR(std::min(a.x, b.x), 0.0, 1e-9);
    EXPECT_NEAR(std::max(a.x, b.x), 4.0, 1e-9);
    EXPECT_NEAR(std::min(a.y, b.y), 0.0, 1e-9);
    EXPECT_NEAR(std::max(a.y, b.y), 4.0, 1e-9);
    // Entities on a frozen layer are not displayed, so the square at the origin counts towards the
    // group without appearing in the plan.
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, layerId, AcDb::kForRead), Acad::eOk);
    const ACHAR* layerName = nullptr;
    layer->getName(layerName);
    EXPECT_STREQ(layerName, L"Kavrin_X");
    EXPECT_TRUE(layer->isFrozen());
    layer->close();

    // A live id is reused: the same object gets a square of side 3 and no second child is made.
    EXPECT_EQ(gross.setDummyKgfArea(made[0], 9.0, kgf), 1);
    EXPECT_NEAR(spaceArea(made[0]), 9.0, 1e-9) << "the same dummy, a new square";
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, made[0], AcDb::kForWrite), Acad::eOk);
    obj->erase();
    obj->close();
    // An erased id is treated like a missing one. A new dummy is created, and the group must not
    // keep the dead id beside it.
    EXPECT_EQ(gross.setDummyKgfArea(made[0], 4.0, kgf), 1);
    const AcDbObjectIdArray remade = children(L"KGF");
    ASSERT_EQ(remade.length(), 1) << "the erased dummy left the group";
    EXPECT_NE(remade[0], made[0]);
    EXPECT_NEAR(spaceArea(remade[0]), 4.0, 1e-9);
}

// The walk has to end although the walls form a closed loop, so a wall already in the list is not
// followed again. Each start must reach the same four walls.
TEST_F(GrossAreas, ConnectedWallsOfARingAreCollectedOnce) {
    const AcGePoint3d corners[] = {{0, 0, 0}, {5, 0, 0}, {5, 4, 0}, {0, 4, 0}};
    AcDbObjectIdArray ring;
    for (int i = 0; i < 4; ++i) {
        // The modulo joins the last wall back to the first corner, (0, 4) to (0, 0), which closes
        // the ring.
        auto* wall = new AecDbWall(corners[i], corners[(i + 1) % 4], 0.24, 2.5);
        AcDbObjectId id;
        ASSERT_EQ(InDenModelSpace(id, wall, db.get()), 1);
        wall->close();
        ring.append(id);
    }
    auto* lone = new AecDbWall(AcGePoint3d(20, 0, 0), AcGePoint3d(25, 0, 0), 0.24, 2.5);
    AcDbObjectId loneId;
    ASSERT_EQ(InDenModelSpace(loneId, lone, db.get()), 1);
    lone->close();
    for (int start = 0; start < 4; ++start) {
        AcDbObjectIdArray walls;
        EXPECT_EQ(Gross::getAllConnectedWalls(ring[start], walls), 1);
        EXPECT_EQ(walls.length(), 4) << start;
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(walls.contains(ring[i])) << start;
    }
    // The start wall is already listed, so it is neither added a second time nor reported as an
    // error.
    AcDbObjectIdArray walls = idsOf({loneId});
    EXPECT_EQ(Gross::getAllConnectedWalls(loneId, walls), 1);
    EXPECT_EQ(walls, idsOf({loneId})) << "known already";
    walls.setLogicalLength(0);
    Gross::getAllConnectedWalls(loneId, walls);
    EXPECT_EQ(walls, idsOf({loneId}));
}

TEST_F(GrossAreas, RoomsAreCollectedOncePerConstructionGroup) {
    building();
    // Two walls meeting at a corner, one of them bounding the room.
    auto* first = new AecDbWall(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), 0.24, 2.5);
    // This wall shares the corner (4, 0) with the first but is never given to the room, so finding
    // it in getWalls() proves that the connection was followed.
    auto* second = new AecDbWall(AcGePoint3d(4, 0, 0), AcGePoint3d(4, 3, 0), 0.24, 2.5);
    AcDbObjectId firstId, secondId;
    ASSERT_EQ(InDenModelSpace(firstId, first, db.get()), 1);
    ASSERT_EQ(InDenModelSpace(secondId, second, db.get()), 1);
    first->close();
    second->close();
    withRoom(room, [&](QuorvelSpace* r) { EXPECT_EQ(r->addBoundingAecWall(firstId), 1); });
    Gross gross;
    // The same room is collected twice to show that groups and walls are not listed again.
    for (int i = 0; i < 2; ++i) {
        QuorvelSpace* opened = nullptr;
        ASSERT_EQ(acdbOpenObject(opened, room, AcDb::kForRead), Acad::eOk);
        int force = 0;
        EXPECT_EQ(gross.collectForUpdate(opened, force), 1);
        opened->close();
    }
    EXPECT_EQ(gross.getKgfGroups(), idsOf({named(L"KGF")}));
    EXPECT_EQ(gross.getWalls(), idsOf({firstId, secondId})) << "the bounding wall and the wall it meets";
    EXPECT_TRUE(gross.getRooms().isEmpty());
    int force = 0;
    EXPECT_EQ(gross.collectForUpdate(nullptr, force), 0);

    // Without automatic gross areas the room is only recorded...
    P::setIntMember(P::kAutoGrossArea, 0, db.get());
    // A fresh collector keeps the groups and walls gathered above out of the following checks.
    Gross recorded;
    QuorvelSpace* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, room, AcDb::kForRead), Acad::eOk);
    recorded.collectForUpdate(opened, force);
    EXPECT_EQ(recorded.getRooms(), idsOf({room}));
    EXPECT_TRUE(recorded.getKgfGroups().isEmpty());
    EXPECT_TRUE(children(L"KGF").isEmpty());
    // ...and a boundary in force recomputes the areas at once.
    int inForce = 1;
    // The boundary measures 6 x 5 = 30 and encloses the 4 x 3 room, which leaves 18 for the dummy.
    Gross::setIdBgfGeometry(named(L"BGF"), polyline(rectangle(-1, -1, 6, 5)), inForce);
    recorded.collectForUpdate(opened, force);
    opened->close();
    const AcDbObjectIdArray dummy = children(L"KGF");
    ASSERT_EQ(dummy.length(), 1);
    EXPECT_NEAR(spaceArea(dummy[0]), 30.0 - 12.0, 1e-9);
}

// The rows run on one drawing and build on each other: the first sets the dummy to 18, and the
// next two must leave that figure alone.
TEST_F(GrossAreas, CollectedUpdateGivesTheDummyItsAreaOrEmptiesTheGroup) {
    building();
    const AcDbObjectId dummy = space(rectangle(20, 0, 1, 1));
    tree({{L"KGF", L"#1"}}, {roomSpace, dummy});
    struct Case {
        const char* desc;
        int flag;
        bool resolves;
        std::size_t kgfChildren;
        double dummyArea;
    };
    // A lost boundary and one that is switched off end differently: the first leaves the group
    // untouched, the second takes the dummy out of it. The detached dummy can still be opened and
    // keeps its 18.
    const Case cases[] = {
        {"in force: gross less net", 1, true, 1, 30.0 - 12.0},
        {"in force, but the boundary is gone: the group stays as it was", 1, false, 1, 18.0},
        {"not in force: the group is emptied", 0, true, 0, 18.0},
    };
    const AcDbObjectId boundary = polyline(rectangle(-1, -1, 6, 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        int flag = c.flag;
        if (c.resolves) Gross::setIdBgfGeometry(named(L"BGF"), boundary, flag);
        else storeKey(named(L"BGF"), L"FFFFF_1");
        // The room must go into the drawing's own collector, since that is the one
        // doCollectedUpdate() works off. A local object would not be seen.
        ZUB_CAecGrossArea* gross = P::getGrossAreaPointer(db.get());
        ASSERT_NE(gross, nullptr);
        QuorvelSpace* opened = nullptr;
        ASSERT_EQ(acdbOpenObject(opened, room, AcDb::kForRead), Acad::eOk);
        int force = 1;
        gross->collectForUpdate(opened, force);
        opened->close();
        EXPECT_EQ(P::doCollectedUpdate(db.get(), 0), 1);
        EXPECT_TRUE(gross->getKgfGroups().isEmpty()) << "worked off";
        EXPECT_EQ(static_cast<std::size_t>(children(L"KGF").length()), c.kgfChildren);
        EXPECT_NEAR(spaceArea(dummy), c.dummyArea, 1e-9);
    }
}

TEST_F(GrossAreas, GlobalUpdateKeepsOneDummyAndWarnsOncePerRun) {
    building();
    const AcDbObjectId first = space(rectangle(20, 0, 1, 1)), second = space(rectangle(22, 0, 1, 1)),
                       third = space(rectangle(24, 0, 1, 1));
    // Three spaces lie under KGF. The update keeps the first as the dummy and erases the other
    // two, so the construction area is not counted several times.
    tree({{L"KGF", L"#0"}, {L"KGF", L"#1"}, {L"KGF", L"#2"}}, {first, second, third});
    int flag = 1;
    Gross::setIdBgfGeometry(named(L"BGF"), polyline(rectangle(-1, -1, 6, 5)), flag);
    EXPECT_EQ(updateGrossAndConstructionArea(), 1);
    EXPECT_EQ(children(L"KGF"), idsOf({first}));
    EXPECT_TRUE(isErased(second));
    EXPECT_TRUE(isErased(third));
    EXPECT_NEAR(spaceArea(first), 18.0, 1e-9);
    EXPECT_NEAR(zoneArea(L"KGF"), 18.0, 1e-9);
    // The group's area is the boundary's: 12 net plus 18 construction gives 30.
    EXPECT_NEAR(zoneArea(L"BGF"), 30.0, 1e-9);
    EXPECT_TRUE(warnings.empty());

    // The boundary is now 3 x 3 = 9 against a net area of 12. The difference would be -3, so the
    // update warns and leaves the dummy as it is.
    Gross::setIdBgfGeometry(named(L"BGF"), polyline(rectangle(0, 0, 3, 3)), flag);
    updateGrossAndConstructionArea();
    // The second run meets the same condition but stays silent, because the first one set the
    // error flag.
    updateGrossAndConstructionArea();
    EXPECT_EQ(warnings, (std::vector<std::wstring>{L"The sum of all areas is larger than the total area!"}));
    EXPECT_NEAR(spaceArea(first), 18.0, 1e-9) << "nothing changes";
    Gross::setGrossAreaErrorFlag(0);  // as every run of the update engine does
    updateGrossAndConstructionArea();
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(GrossAreas, GlobalUpdateWithoutBoundaryWorksOffTheGroupsRooms) {
    building();
    const AcDbObjectId dummy = space(rectangle(20, 0, 1, 1));
    tree({{L"KGF", L"#0"}}, {dummy});
    int flag = 0;
    Gross::setIdBgfGeometry(named(L"BGF"), polyline(rectangle(-1, -1, 6, 5)), flag);
    // Confirms that the dummy is attached before the run, so that the empty group afterwards is
    // the update's doing.
    ASSERT_EQ(children(L"KGF").length(), 1);
    EXPECT_EQ(updateGrossAndConstructionArea(), 1);
    EXPECT_TRUE(children(L"KGF").isEmpty()) << "the room in the tree was collected and the group emptied";
    EXPECT_TRUE(P::getGrossAreaPointer(db.get())->getKgfGroups().isEmpty());
    P::setObjectIdMember(P::kIdGrossAreaGroup, AcDbObjectId::kNull, db.get());
    EXPECT_EQ(updateGrossAndConstructionArea(), 0) << "no gross floor area group";
}

}  // namespace
