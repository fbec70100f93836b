// Area groups: children in tree order, parents and roots, the search by name, the floor-area
// groups of a building, adding and removing children, the walls of a group's rooms, the
// drawing's groups with and without the spaces application, list filling and area styles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbBlockTable.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "CListBox.h"
#include "CTreeCtrl.h"
#include "QuorvelSpace.h"
#include "ZUB_CAecAreaGroup.h"
#include "ZUB_CAecAreaStyle.h"
#include "area_group_fixture.h"

namespace {

using kavraxtest::AreaGroupDrawing;
using kavraxtest::idsOf;
using kavraxtest::rectangle;
using G = ZUB_CAecAreaGroup;
using Names = std::vector<std::wstring>;

class AreaGroups : public AreaGroupDrawing {
protected:
    // Top holds B1 (with C1 and an area), B2 (with an area) and an area of its own; L stands alone.
    void buildTree() {
        // Four 2 x 2 squares at x = 0, 10, 20 and 30, so no two touch. The index in members is
        // what the tree below writes as #0 to #3, so they have to be there before tree() is
        // called.
        for (int i = 0; i < 4; ++i) members.push_back(space(rectangle(10.0 * i, 0, 2, 2)));
        // Each pair is parent, then child. The order of the pairs matters: B1 is attached to Top
        // before B2, and the tests expect the groups back in that order.
        tree({{L"Top", L"B1"}, {L"B1", L"C1"}, {L"C1", L"#0"}, {L"B1", L"#1"}, {L"Top", L"B2"},
              {L"B2", L"#2"}, {L"Top", L"#3"}},
             members);
        // A name not used before makes a new group, so L exists from here on without a parent or
        // children. Later calls with the same name give the same group.
        named(L"L");
    }
    AcDbObjectIdArray groups() {
        AcDbObjectIdArray ids;
        EXPECT_EQ(G::getAllGroupsFromDwg(ids, db.get()), 1);
        return ids;
    }
    // Entry i is the area that tree() and names() write as #i; the position is the only link
    // between the two, so do not reorder the list after building a tree.
    std::vector<AcDbObjectId> members;
};

TEST_F(AreaGroups, ChildrenComeInTreeOrder) {
    buildTree();
    struct Case {
        const char* desc;
        int groupsOnly, recursive;
        Names expected;
    };
    // Recursive order for Top: B1, then its subgroup C1 with #0, then B1's own #1, then B2 with
    // #2, and #3 at the very end. In each group the subgroups come before its own areas, although
    // #3 belongs directly to Top.
    const Case cases[] = {
        {"direct children: groups, then areas", 0, 0, {L"B1", L"B2", L"#3"}},
        {"recursive: each group followed by its subtree, the top's areas last", 0, 1,
         {L"B1", L"C1", L"#0", L"#1", L"B2", L"#2", L"#3"}},
        {"groups only, recursive", 1, 1, {L"B1", L"C1", L"B2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        AcDbObjectIdArray ids;
        EXPECT_EQ(G(named(L"Top"), 0).getAllChilds(ids, c.groupsOnly, c.recursive), 1);
        EXPECT_EQ(names(ids, members), c.expected);
    }
    AcDbObjectIdArray ids;
    // A wrapper around a null id reports failure with 0, while a group that merely has no children
    // still returns 1.
    EXPECT_EQ(G(AcDbObjectId::kNull, 0).getAllChilds(ids, 0, 0), 0);
    EXPECT_EQ(G(members[0], 0).getbInitIsOk(), 0) << "a space is no group";
}

TEST_F(AreaGroups, ParentsRootsAndNames) {
    buildTree();
    // Read once and handed to each findParentByName call below as the list of groups of the
    // drawing.
    const AcDbObjectIdArray all = groups();
    EXPECT_EQ(names(all), (Names{L"Top", L"B1", L"C1", L"B2", L"L"})) << "every zone in drawing order";
    struct Case {
        const char* desc;
        AcDbObjectId id;
        std::wstring parent, root;
    };
    // A missing parent is not an error: getParentOf still returns 1, and names() writes the id it
    // leaves as "?". Callers must therefore test the id and not the result.
    const Case cases[] = {
        {"an area deep down", members[0], L"C1", L"Top"},
        {"a group in the middle", named(L"B1"), L"Top", L"Top"},
        {"a group without parent is its own root", named(L"Top"), L"?", L"Top"},
        {"a lone group", named(L"L"), L"?", L"L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Declared inside the loop so that both ids start null and a case cannot pass on what the
        // one before it found.
        AcDbObjectId parent, root;
        EXPECT_EQ(G::getParentOf(c.id, parent), 1);
        EXPECT_EQ(G::getRootOf(c.id, root), 1);
        EXPECT_EQ(names(idsOf({parent}))[0], c.parent);
        EXPECT_EQ(names(idsOf({root}))[0], c.root);
    }
    AcDbObjectIdArray roots;
    EXPECT_EQ(G::getAllRoots(roots, db.get()), 1);
    EXPECT_EQ(names(roots), (Names{L"Top", L"L"}));

    struct ByName {
        const char* desc;
        AcDbObjectId start;
        const wchar_t* name;
        int result;
        std::wstring found;
    };
    // The search starts at the given object and climbs. From #0 it meets C1, then B1, so B1 is
    // found two levels up; from B2 it meets only Top, so C1, which lies below the sibling B1, is
    // not found.
    const ByName byName[] = {
        {"an ancestor of an area", members[0], L"B1", 1, L"B1"},
        {"names compare with case", members[0], L"b1", 0, L""},
        {"the start group itself", named(L"B1"), L"B1", 1, L"B1"},
        {"not above", named(L"B2"), L"C1", 0, L""},
        {"a null id", AcDbObjectId::kNull, L"Top", 0, L""},
    };
    for (const ByName& c : byName) {
        SCOPED_TRACE(c.desc);
        AcDbObjectId found;
        EXPECT_EQ(G::findParentByName(c.start, c.name, all, found), c.result);
        if (c.result == 1) { EXPECT_EQ(names(idsOf({found}))[0], c.found); }
    }
}

TEST_F(AreaGroups, FloorAreaGroupsOfABuilding) {
    const AcDbObjectId room = space(rectangle(0, 0, 4, 3));
    members = {room};
    // The room sits two levels below NGF's parent, so the search from it has to climb through
    // Wohnen and NGF to reach BGF. R3 has X, Y and Z directly below it, and Y has a subgroup just
    // as NGF has one.
    tree({{L"BGF", L"KGF"}, {L"BGF", L"NGF"}, {L"NGF", L"Wohnen"}, {L"Wohnen", L"#0"}, {L"R3", L"X"},
          {L"R3", L"Y"}, {L"R3", L"Z"}, {L"Y", L"W"}},
         members);
    AcDbObjectId bgf, kgf, ngf;
    ASSERT_EQ(G::getBgfKgfNgfFrom(room, bgf, kgf, ngf), 1);
    EXPECT_EQ(names(idsOf({bgf, kgf, ngf})), (Names{L"BGF", L"KGF", L"NGF"}));
    AcDbObjectId rootKgf, rootNgf;
    ASSERT_EQ(G::getKgfNgfFromRoot(named(L"BGF"), rootKgf, rootNgf), 1);
    EXPECT_EQ(rootKgf, kgf);
    EXPECT_EQ(rootNgf, ngf);
    EXPECT_EQ(G::getKgfNgfFromRoot(named(L"R3"), rootKgf, rootNgf), 0) << "three member groups";

    attach(nullptr);
    // The three ids still hold the results of the first call; without this reset the null check
    // below would say nothing about the failing call.
    bgf = kgf = ngf = AcDbObjectId::kNull;
    EXPECT_EQ(G::getBgfKgfNgfFrom(room, bgf, kgf, ngf), 0) << "without the spaces application";
    EXPECT_TRUE(bgf.isNull());
    // One id is put in beforehand so that a list left alone can be told from a list that was
    // emptied.
    AcDbObjectIdArray ids = idsOf({named(L"BGF")});
    EXPECT_EQ(G::getAllGroupsFromDwg(ids, db.get()), 0);
    EXPECT_EQ(ids.length(), 1) << "left as it was";
    EXPECT_EQ(G::findAllGroupsFromDwg(ids, db.get()), 0);
}

TEST_F(AreaGroups, ModelSpaceScanListsZonesInDrawingOrderWithoutErasedOnes) {
    tree({{L"A", L"B"}, {L"C", L"D"}});
    // C is the parent of D. Erasing the parent does not take D out of the scan, which looks at
    // model space and not at the tree.
    AcDbObjectId eraseMe = named(L"C");
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, eraseMe, AcDb::kForWrite), Acad::eOk);
    obj->erase();
    obj->close();
    // A space in model space is an area and no zone, so it must not turn up in the list.
    space(rectangle(0, 0, 1, 1));
    AcDbObjectIdArray ids;
    EXPECT_EQ(G::findAllGroupsFromDwg(ids, db.get()), 1);
    EXPECT_EQ(names(ids), (Names{L"A", L"B", L"D"}));
}

// An area of a tree whose top is its direct parent, added to a group of the same tree, moves:
// it is not counted twice in the top's area. In another tree it may stay.
TEST_F(AreaGroups, AddChildMovesAnAreaWithinItsTreeOnly) {
    // Areas of 4 x 3 = 12 and 2 x 2 = 4, which gives the 16 expected for R. If the first were
    // counted under both R and G, the total would be 28.
    members = {space(rectangle(0, 0, 4, 3)), space(rectangle(10, 0, 2, 2))};
    // The second area hangs in two trees at once, under Other and under H in R's tree. Only the
    // link in the tree of the group it is added to may go.
    tree({{L"R", L"G"}, {L"R", L"#0"}, {L"Other", L"#1"}, {L"R", L"H"}, {L"H", L"#1"}}, members);
    EXPECT_DOUBLE_EQ(zoneArea(L"R"), 16.0);
    G group(named(L"G"), 0);
    EXPECT_EQ(group.addChild(members[0]), 1);
    EXPECT_EQ(group.addChild(members[1]), 1);
    AcDbObjectIdArray ids;
    group.getAllChilds(ids, 0, 0);
    EXPECT_EQ(names(ids, members), (Names{L"#0", L"#1"}));
    EXPECT_DOUBLE_EQ(zoneArea(L"R"), 16.0) << "each area counted once in R";
    // The array is reused without being emptied, so getAllChilds has to replace its contents;
    // otherwise #0 and #1 would still stand before G and H.
    G(named(L"R"), 0).getAllChilds(ids, 0, 0);
    EXPECT_EQ(names(ids, members), (Names{L"G", L"H"})) << "R gave up the area";
    G(named(L"H"), 0).getAllChilds(ids, 0, 0);
    EXPECT_TRUE(ids.isEmpty()) << "H, in the same tree, gave up its area";
    G(named(L"Other"), 0).getAllChilds(ids, 0, 0);
    EXPECT_EQ(names(ids, members), (Names{L"#1"})) << "another tree keeps it";

    EXPECT_EQ(group.addChild(named(L"G")), 1) << "itself: nothing";
    EXPECT_EQ(group.addChild(named(L"Other")), 1);
    G(named(L"G"), 0).getAllChilds(ids, 1, 0);
    EXPECT_EQ(names(ids), (Names{L"Other"}));
    EXPECT_EQ(group.removeChild(named(L"Other")), 1);
    EXPECT_EQ(group.removeChild(members[0]), 1);
    // The result 1 does not tell whether anything was removed; read the children again to find
    // out.
    EXPECT_EQ(group.removeChild(members[0]), 1) << "no longer a child: still 1";
    group.getAllChilds(ids, 0, 0);
    EXPECT_EQ(names(ids, members), (Names{L"#1"}));
    EXPECT_EQ(G().addChild(members[0]), 1) << "an empty wrapper does nothing";
}

TEST_F(AreaGroups, WallsOfTheRoomsInAGroupEachOnce) {
    // Two rooms side by side that meet at x = 4, where wallB stands, so both list that wall as a
    // boundary.
    const AcDbObjectId s1 = space(rectangle(0, 0, 4, 3)), s2 = space(rectangle(4, 0, 4, 3));
    const auto addWall = [this](double x) {
        auto* wall = new AecDbWall(AcGePoint3d(x, 0, 0), AcGePoint3d(x, 3, 0), 0.24, 2.5);
        AcDbObjectId id;
        EXPECT_EQ(InDenModelSpace(id, wall, db.get()), 1);
        // The wall is still open after being appended and has to be closed before other code can
        // open it.
        wall->close();
        return id;
    };
    const AcDbObjectId wallA = addWall(0), wallB = addWall(4);
    for (const auto& [s, walls] : {std::pair{s1, idsOf({wallA, wallB})}, {s2, idsOf({wallB})}}) {
        const AcDbObjectId room = newRoom({s});
        withRoom(room, [&](QuorvelSpace* r) {
            for (int i = 0; i < walls.length(); ++i) r->addBoundingAecWall(walls[i]);
        });
    }
    members = {s1, s2};
    // The first area lies one group deeper than the second, so the search for walls has to cover
    // the whole subtree. It yields A and B from #0, then B again from #1, and the repeat is
    // dropped.
    tree({{L"NGF", L"Wohnen"}, {L"Wohnen", L"#0"}, {L"NGF", L"#1"}}, members);
    AcDbObjectIdArray walls;
    EXPECT_EQ(G(named(L"NGF"), 0).getArrayWalls(walls), 1);
    EXPECT_EQ(walls, idsOf({wallA, wallB}));
}

TEST_F(AreaGroups, ListsOfTheGrossAreaTreeAndOfRoots) {
    tree({{L"BGF", L"KGF"}, {L"BGF", L"NGF"}, {L"NGF", L"Wohnen"}});
    named(L"Solo");
    CListBox box;
    ASSERT_TRUE(box.Create(0, CRect(0, 0, 100, 100), nullptr, 1));
    int flag = 0;
    EXPECT_EQ(G::fillListBox(&box, 0, db.get(), flag), 0) << "no gross floor area group set";
    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, named(L"BGF"), db.get());
    const auto lines = [&box] {
        Names out;
        for (int i = 0; i < box.GetCount(); ++i) {
            CString text;
            box.GetText(i, text);
            out.push_back(text.GetString());
        }
        return out;
    };
    EXPECT_EQ(G::fillListBox(&box, 0, db.get(), flag), 1);
    // Each level indents by three blanks: Wohnen is two levels below BGF and gets six. Solo is
    // missing because it is outside the tree of the set group.
    EXPECT_EQ(lines(), (Names{L"BGF", L"   KGF", L"   NGF", L"      Wohnen"}));
    // The item data carries the id of the group, so a selected line leads back to its object
    // without reading the indented text.
    EXPECT_EQ(box.GetItemData(3), static_cast<DWORD_PTR>(named(L"Wohnen").asOldId()));
    flag = 1;
    EXPECT_EQ(G::fillListBox(&box, 0, db.get(), flag), 1);
    // The four lines of the previous fill are gone, so filling replaces the contents of the box.
    EXPECT_EQ(lines(), (Names{L"BGF", L"Solo"})) << "roots only";
    EXPECT_EQ(G::fillListBox(nullptr, 0, db.get(), flag), 0);
    box.DestroyWindow();

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(0, CRect(0, 0, 100, 100), nullptr, 2));
    // An item left over from before, so that the checks on the root and its sibling can show that
    // the control was emptied.
    tree.InsertItem(L"old");
    HTREEITEM top = G::fillTreeCtrl(&tree, named(L"BGF"));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(tree.GetRootItem(), top) << "emptied first";
    EXPECT_EQ(tree.GetNextSiblingItem(top), nullptr);
    HTREEITEM wohnen = tree.FindPath(L"BGF/NGF/Wohnen");
    ASSERT_NE(wohnen, nullptr);
    EXPECT_EQ(tree.GetItemData(wohnen), static_cast<DWORD_PTR>(named(L"Wohnen").asOldId()));
    EXPECT_NE(tree.FindPath(L"BGF/KGF"), nullptr);
    // A null group returns no item but still empties the control, as the count after it shows.
    EXPECT_EQ(G::fillTreeCtrl(&tree, AcDbObjectId::kNull), nullptr);
    EXPECT_EQ(tree.GetCount(), 0u);
    tree.DestroyWindow();
}

TEST_F(AreaGroups, StandardAreaStyleAndNames) {
    const AcDbObjectId standard = ZUB_CAecAreaStyle::getIdStandard(db.get());
    ASSERT_FALSE(standard.isNull());
    EXPECT_EQ(ZUB_CAecAreaStyle(standard).getcStrName(), L"Standard");
    AcDbObjectId older;
    ASSERT_EQ(aecProvideStyle(db.get(), kAecAreaStyles, L"Standard (Area Style)", AecDbAreaStyle::desc(), older),
              Acad::eOk);
    // A null database leads to the working drawing here, since the style found is the one just
    // made in db. It is preferred although a style named Standard exists as well.
    EXPECT_EQ(ZUB_CAecAreaStyle::getIdStandard(nullptr), older) << "the older standard wins";
    // The search by name takes the name as given and does not share this preference.
    EXPECT_EQ(ZUB_CAecAreaStyle::getIdFromName(L"Standard", db.get()), standard);
    EXPECT_TRUE(ZUB_CAecAreaStyle::getIdFromName(L"None such", db.get()).isNull());
    EXPECT_EQ(ZUB_CAecAreaStyle(named(L"Z")).getbInitIsOk(), 0) << "a zone is no area style";
    EXPECT_EQ(G(named(L"Z"), 0).getStyleName(), L"Standard");
    EXPECT_EQ(G(named(L"Z"), 0).getName(), L"Z");
}

}  // namespace
