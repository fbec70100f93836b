// Hierarchy nodes: room-number texts and the number manager over a node's children, membership
// (parent links, refusals, cycles, erase and unerase), the numbering state and its update step,
// children of the external database, filing, audit and the lookup by stamp position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbAuditInfo.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfItemFiler.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "CRnummer.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "room_fixture.h"

namespace {

using B = QuorvelSpaceBase;
using G = QuorvelSpaceGroup;
using kavraxtest::Entries;
using kavraxtest::emptyQueue;
using kavraxtest::newNode;
using kavraxtest::queueOf;

std::vector<int> toVector(const AcDbIntArray& values) {
    return std::vector<int>(values.asArrayPtr(), values.asArrayPtr() + values.length());
}

// A text without digits takes the character code of its first letter as value, and that letter
// advances: "AB" becomes "BB". Otherwise the first run of digits counts and the rest is kept
// around it, so "12a3" becomes "13a3". Leading zeros are lost, as "007" gives "8", and an empty
// text reads as 1.
TEST(RoomNumberText, ReadsKindPartsAndAdvances) {
    struct Case {
        const wchar_t* text;
        CRnummer::eNumTyp kind;
        int value;
        const wchar_t *prefix, *suffix, *next;
    } cases[] = {
        {L"B", CRnummer::kKeineZiffer, 'B', L"", L"", L"C"},
        {L"Y", CRnummer::kKeineZiffer, 'Y', L"", L"", L"Z"},
        {L"Z", CRnummer::kKeineZiffer, 'Z', L"", L"", L"1"},
        {L"z", CRnummer::kKeineZiffer, 'z', L"", L"", L"1"},
        {L"AB", CRnummer::kKeineZiffer, 'A', L"", L"", L"BB"},
        {L"EG01", CRnummer::kGemischt, 1, L"EG", L"", L"EG2"},
        {L"12a3", CRnummer::kGemischt, 12, L"", L"a3", L"13a3"},
        {L"007", CRnummer::kZiffern, 7, L"", L"", L"8"},
        {L"1.OG", CRnummer::kGemischt, 1, L"", L".OG", L"2.OG"},
        {L"", CRnummer::kZiffern, 1, L"", L"", L"2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(L"'") + c.text + L"'");
        CRnummer number(c.text);
        EXPECT_EQ(number.readOk(), 1);
        EXPECT_EQ(number.numType(), c.kind);
        EXPECT_EQ(number.nummer(), c.value);
        EXPECT_STREQ(number.prefix().GetString(), c.prefix);
        EXPECT_STREQ(number.suffix().GetString(), c.suffix);
        // Advancing changes the object itself, so the parts of the text as read have to be checked
        // before this call.
        number.increment();
        EXPECT_STREQ(number.raumnummer().GetString(), c.next);
    }
    CRnummer unread;
    EXPECT_EQ(unread.increment(), 0) << "a number never read cannot be advanced";
}

// Builds small trees of rooms and nodes in the fixture's drawing. The helpers open an object, work
// on it and close it again, so a check reads what is stored in the drawing, and no object stays
// open to block the next step.
class Hierarchy : public kavraxtest::RoomDrawing {
protected:
    // A room with the number; its id.
    AcDbObjectId room(const wchar_t* number) {
        const AcDbObjectId id = newRoom();
        withRoom(id, [&](QuorvelSpace* r) { r->QuorvelSpaceBase::setCStringMember(B::kNummer, number); });
        return id;
    }
    // Opens the node for write, hands it to `work`, closes it.
    template <class Work>
    void withNode(AcDbObjectId id, Work work, AcDb::OpenMode mode = AcDb::kForWrite) {
        G* node = nullptr;
        // A failed open ends this helper before `work` could receive a null pointer, but the test
        // that called it goes on. ASSERT_EQ needs a void function, which is why the helpers below
        // that return a value use EXPECT_EQ and a null check.
        ASSERT_EQ(acdbOpenObject(node, id, mode), Acad::eOk);
        work(node);
        node->close();
    }
    // A node whose children are new rooms with the numbers; its id.
    AcDbObjectId nodeOver(const std::vector<const wchar_t*>& numbers, AcDbObjectIdArray* children = nullptr) {
        const AcDbObjectId id = newNode();
        AcDbObjectIdArray ids;
        // The ids keep the order of the numbers, so rooms[1] in a test is the room of the second
        // text. Equal numbers are allowed: adding does not renumber, and the duplicates stay for
        // the number manager to find.
        for (const wchar_t* number : numbers) ids.append(room(number));
        withNode(id, [&](G* n) { n->HinzuObjekte(ids); });
        if (children != nullptr) *children = ids;
        return id;
    }
    CString numberOf(AcDbObjectId id) {
        // Opened as the common base class, so the same helper serves rooms and nodes.
        B* object = nullptr;
        EXPECT_EQ(acdbOpenObject(object, id, AcDb::kForRead), Acad::eOk);
        if (object == nullptr) return CString();
        const CString number = object->getCStringMember(B::kNummer);
        object->close();
        return number;
    }
    AcDbObjectId parentOf(AcDbObjectId id) {
        AcDbObjectId parent;
        // FindParent also returns 1 for an object without a parent; the null id is what tells that
        // there is none.
        EXPECT_EQ(CZubAecSpacesApp::FindParent(id, parent), 1);
        return parent;
    }
    AcDbObjectIdArray childrenOf(AcDbObjectId id) {
        G* node = nullptr;
        // The last argument admits erased objects, because a test below reads the child list of a
        // node after its erasure.
        EXPECT_EQ(acdbOpenObject(node, id, AcDb::kForRead, true), Acad::eOk);
        if (node == nullptr) return AcDbObjectIdArray();
        const AcDbObjectIdArray children = node->getObjectIdArrayMember(B::kIdsChildren);
        node->close();
        return children;
    }
};

// ---- the number manager --------------------------------------------------------------------------

TEST_F(Hierarchy, NextFreeNumberAndUniquenessAmongTheChildren) {
    // `next` is the lowest gap counted from 1: the children 1, 2, 4 give 3, and 2, 3 give 1.
    // `info` has an entry for each child in list order, 1 for a number of its own and 0 for both
    // holders of a shared one. Upper and lower case differ, so "1a" and "1A" do not clash.
    struct Case {
        std::vector<const wchar_t*> children;
        const wchar_t* next;
        std::vector<int> info;
    } cases[] = {
        {{L"1", L"2", L"4"}, L"3", {1, 1, 1}},
        {{L"2", L"3"}, L"1", {1, 1}},
        {{L"1", L"2", L"3"}, L"4", {1, 1, 1}},
        {{}, L"1", {}},
        {{L"1", L"A"}, L"2", {1, 1}},
        {{L"A", L"B"}, L"C", {1, 1}},
        {{L"3a", L"B"}, L"C", {1, 1}},
        {{L"1", L"1", L"2"}, L"3", {0, 0, 1}},
        {{L"1a", L"1A"}, L"2a", {1, 1}},
        {{L"", L"1"}, L"2", {0, 0}},  // a stored empty number counts as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<std::wstring>(c.children.begin(), c.children.end())));
        const CRnumManager manager(nodeOver(c.children));
        // The remaining checks mean nothing for a manager that could not read its children, so the
        // test stops here in that case.
        ASSERT_EQ(manager.readOk(), 1);
        EXPECT_EQ(manager.blockTyp(), CRnumManager::kHierarchie);
        EXPECT_STREQ(manager.findNextAvailableNumber().GetString(), c.next);
        EXPECT_EQ(manager.getArrayNumberInfo(), c.info);
    }
}

// The first holder of a number keeps it and the later one moves to the lowest free number. With 1,
// 1, 2 and the child node's 9 taken, the second room gets 3.
TEST_F(Hierarchy, CollisionsAreRenumberedAndWrittenDownTheTree) {
    AcDbObjectIdArray rooms, inner;
    const AcDbObjectId top = nodeOver({L"1", L"1", L"2"}, &rooms);
    const AcDbObjectId child = nodeOver({L"5", L"5"}, &inner);
    // A number of its own keeps the child node out of the collision among the rooms, since nodes
    // count as children too.
    withNode(child, [](G* n) { n->QuorvelSpaceBase::setCStringMember(B::kNummer, L"9"); });
    withNode(top, [&](G* n) { EXPECT_EQ(n->HinzuObjekte(child), 1); });
    // Building the tree may have queued updates; after this, the entries found below come from the
    // collision handling.
    emptyQueue(db.get());
    CRnumManager manager(top);
    EXPECT_EQ(manager.kollisionsBehandlung(), 1);
    // The list holds positions among the children, not numbers: 1 is the second room.
    EXPECT_EQ(manager.getArrayModifiedNumbers(), std::vector<int>{1});
    EXPECT_STREQ(numberOf(rooms[0]).GetString(), L"1");
    EXPECT_STREQ(numberOf(rooms[1]).GetString(), L"3");
    EXPECT_STREQ(numberOf(rooms[2]).GetString(), L"2");
    // Only the renumbered child was written: its parent is queued for its numbers.
    bool rewritten = false;
    // A queue entry pairs an object id with its update bits. The second room must have an entry,
    // while the first one, which kept its number, must have none.
    for (const auto& entry : queueOf(db.get())) rewritten = rewritten || entry.first == rooms[1];
    EXPECT_TRUE(rewritten);
    for (const auto& entry : queueOf(db.get())) EXPECT_NE(entry.first, rooms[0]);
    // The lower node is numbered on its own: its children 5 and 5 leave 1 as the lowest free
    // number, not 6, although 1 is in use further up.
    EXPECT_STREQ(numberOf(inner[1]).GetString(), L"1") << "the child node is resolved too";
    EXPECT_EQ(CRnumManager(rooms[0]).blockTyp(), CRnumManager::kRaum);
    // A manager made for a room has no children to resolve and still reports success.
    EXPECT_EQ(CRnumManager(rooms[0]).kollisionsBehandlung(), 1);
}

// ---- membership -------------------------------------------------------------------------------------

TEST_F(Hierarchy, AddingLinksTheParentOnceAndQueuesTheNumbers) {
    const AcDbObjectId node = newNode(), r = room(L"1");
    // Creating the objects may already queue updates, so the queue is emptied to leave those of
    // the adding.
    emptyQueue(db.get());
    withNode(node, [&](G* n) {
        EXPECT_EQ(n->HinzuObjekte(r), 1);
        // A repeated add also returns 1 but must not list the room twice, which the length check
        // below confirms.
        EXPECT_EQ(n->HinzuObjekte(r), 1);
        EXPECT_EQ(n->HinzuObjekte(node), 1) << "the node itself changes nothing";
    });
    EXPECT_EQ(parentOf(r), node);
    EXPECT_EQ(childrenOf(node).length(), 1);
    bool numbers = false;
    // Comparing with the full mask asks for the three bits 0x200, 0x10 and 0x8 together in one
    // entry; further bits may be set as well.
    for (const auto& entry : queueOf(db.get())) numbers = numbers || (entry.first == node && (entry.second & 0x218) == 0x218);
    EXPECT_TRUE(numbers);

    // Membership is stored on both sides, as the child's parent id and in the node's list, and
    // removal has to clear the two together.
    withNode(node, [&](G* n) { EXPECT_EQ(n->EntferneObjekte(r), 1); });
    EXPECT_TRUE(parentOf(r).isNull());
    EXPECT_TRUE(childrenOf(node).isEmpty());
}

TEST_F(Hierarchy, ARoomOfAnotherNodeIsRefusedAndAStampFindsItsRoom) {
    const AcDbObjectId first = newNode(), second = newNode(), r = room(L"1"), free = room(L"2");
    withNode(first, [&](G* n) { n->HinzuObjekte(r); });
    // A room belongs to one node at a time. HinzuObjekte refuses with 0 and does not move the
    // room; it would have to be removed from its first node before.
    withNode(second, [&](G* n) { EXPECT_EQ(n->HinzuObjekte(r), 0); });
    // Hinzu returns 1 although the room stays where it was, so its result does not tell whether
    // anything was added. The parent and the lists do.
    withNode(second, [&](G* n) { EXPECT_EQ(n->Hinzu(r), 1); }, AcDb::kForRead);
    EXPECT_EQ(parentOf(r), first);
    EXPECT_EQ(childrenOf(first).length(), 1);
    EXPECT_TRUE(childrenOf(second).isEmpty());

    // Any object a room refers to stands for the room; here its stamp.
    const AcDbObjectId stamp = polyline(kavraxtest::rectangle(20, 20, 1, 1));
    withRoom(free, [&](QuorvelSpace* q) { q->QuorvelSpaceBase::setObjectIdMember(B::kIdStamp, stamp); });
    // Hinzu gets the id of the stamp, not of the room, and the room behind it is linked. The node
    // is open for read alone during the call.
    withNode(second, [&](G* n) { EXPECT_EQ(n->Hinzu(stamp), 1); }, AcDb::kForRead);
    EXPECT_EQ(parentOf(free), second);
}

TEST_F(Hierarchy, AncestorsAreRefusedSoTheTreeStaysFreeOfCycles) {
    const AcDbObjectId top = newNode(), middle = newNode(), bottom = newNode();
    withNode(top, [&](G* n) { EXPECT_EQ(n->HinzuObjekte(middle), 1); });
    withNode(middle, [&](G* n) { EXPECT_EQ(n->HinzuObjekte(bottom), 1); });
    // Neither 0 nor 1, so the checks below prove that the call writes the flag in both cases and
    // does not just raise it on a hit.
    int flag = -1;
    withNode(bottom, [&](G* n) {
        n->checkRecursiveHierarchie(top, flag);
        EXPECT_EQ(flag, 1) << "the grandparent";
        n->checkRecursiveHierarchie(newNode(), flag);
        EXPECT_EQ(flag, 0);
    }, AcDb::kForRead);
    // Top is already above bottom through middle, so adding it would close a circle. The refusal
    // must leave both sides untouched: no parent in top and no child in bottom.
    withNode(bottom, [&](G* n) { EXPECT_EQ(n->HinzuObjekte(top), 0); });
    EXPECT_TRUE(parentOf(top).isNull());
    EXPECT_TRUE(childrenOf(bottom).isEmpty());

    // A cycle from elsewhere: the walks end.
    withNode(top, [&](G* n) { n->QuorvelSpaceBase::setObjectIdMember(B::kIdParent, bottom); });
    withNode(bottom, [&](G* n) {
        n->QuorvelSpaceBase::setObjectIdArrayMember(B::kIdsChildren, kavraxtest::idsOf({top}));
    });
    AcDbObjectIdArray below;
    withNode(top, [&](G* n) {
        n->getAllDependentChilds(below);
        // The null id matches no ancestor, so the check cannot stop early at a hit and has to end
        // by noticing the cycle.
        n->checkRecursiveHierarchie(AcDbObjectId::kNull, flag);
    }, AcDb::kForRead);
    // The circle has three nodes, so three entries mean the walk stopped after one round.
    EXPECT_EQ(below.length(), 3);
    EXPECT_EQ(CRnumManager(top).kollisionsBehandlung(), 1);
}

TEST_F(Hierarchy, ErasingANodeUnlinksItsChildrenAndUneraseRelinksThem) {
    AcDbObjectIdArray rooms;
    const AcDbObjectId node = nodeOver({L"1", L"2"}, &rooms), other = newNode();
    // The argument 1 erases and 0 brings back. Erasing clears the parent ids of the children but
    // keeps the node's own list, from which the unerase below finds them again.
    withNode(node, [](G* n) { EXPECT_EQ(n->LoescheObjekt(1), 1); });
    EXPECT_TRUE(parentOf(rooms[0]).isNull());
    EXPECT_TRUE(parentOf(rooms[1]).isNull());
    EXPECT_EQ(childrenOf(node).length(), 2) << "the list stays";
    // Linking the second room elsewhere is possible because the erased node has released it.
    withNode(other, [&](G* n) { EXPECT_EQ(n->HinzuObjekte(rooms[1]), 1); });
    G* n = nullptr;
    ASSERT_EQ(acdbOpenObject(n, node, AcDb::kForWrite, true), Acad::eOk);
    EXPECT_EQ(n->LoescheObjekt(0), 1);
    n->close();
    EXPECT_EQ(parentOf(rooms[0]), node);
    EXPECT_EQ(parentOf(rooms[1]), other) << "a child linked elsewhere meanwhile stays there";

    // An erased child leaves its node's list and comes back on unerase.
    for (int erase : {1, 0}) {
        QuorvelSpace* r = nullptr;
        // Opening erased objects is needed for the second pass, in which the room is still erased
        // from the first.
        ASSERT_EQ(acdbOpenObject(r, rooms[0], AcDb::kForWrite, true), Acad::eOk);
        r->LoescheObjekt(erase);
        r->close();
        EXPECT_EQ(childrenOf(node).contains(rooms[0]), erase == 0) << erase;
    }
    EXPECT_EQ(parentOf(rooms[0]), node);
}

// ---- numbering state -----------------------------------------------------------------------------

TEST_F(Hierarchy, NumberCheckMarksDuplicatesAndRunsAsTheNumbersStep) {
    struct Case {
        std::vector<const wchar_t*> children;
        std::vector<int> info;
    } cases[] = {{{L"1"}, {1}}, {{}, {}}, {{L"1", L"1", L"2"}, {0, 0, 1}}};
    for (const Case& c : cases) {
        const AcDbObjectId node = nodeOver(c.children);
        withNode(node, [&](G* n) {
            // The check stores its result in the node, one entry per child in list order; both
            // rooms with number 1 are marked 0, not just the later one.
            n->numberCheck();
            EXPECT_EQ(toVector(n->getArrayNumberInfo()), c.info);
        });
    }
    const AcDbObjectId node = nodeOver({L"4", L"4"});
    // With the stored states cleared, the {0, 0} at the end can come from nothing but the update
    // step.
    withNode(node, [](G* n) { n->setArrayNumberInfo(AcDbIntArray()); });
    emptyQueue(db.get());
    // Bit 0x200 asks for the numbers step alone. updateRooms then works through the queue and must
    // reach the same result as a direct numberCheck.
    QuorvelSpacePrefs::appendIdRoomToUpdate(node, 0x200, db.get());
    GetAppFromDbx().updateRooms(db.get());
    withNode(node, [](G* n) { EXPECT_EQ(toVector(n->getArrayNumberInfo()), (std::vector<int>{0, 0})); }, AcDb::kForRead);
}

// ---- children of the external database --------------------------------------------------------------

TEST_F(Hierarchy, ExternalChildrenCircleTheStampAndLeaveAllFiveLists) {
    const AcDbObjectId node = newNode();
    withNode(node, [](G* n) {
        // The places expected below are measured from this centre: eight positions, 45 degrees
        // apart, on a circle of radius 7.
        n->setCenterAndRadius(AcGePoint3d(10, 20, 0), 2.0);
        // The number also serves as the area, which makes the entries of the area list
        // distinguishable after a removal.
        for (unsigned number = 1; number <= 9; ++number) EXPECT_EQ(n->HinzuChildOfDB(number, number, 0, 0), 1);
        EXPECT_EQ(n->HinzuChildOfDB(3, 1, 1, 1), 0) << "a listed number";
        const AcGePoint3dArray places = n->getPtArrayChildOfDB();
        ASSERT_EQ(places.length(), 9);
        // The first place lies at 0 degrees, (10 + 7, 20), and the third at 90 degrees, (10, 20 +
        // 7), so the places run anticlockwise.
        EXPECT_TRUE(places[0].isEqualTo(AcGePoint3d(17, 20, 0)));
        EXPECT_TRUE(places[2].isEqualTo(AcGePoint3d(10, 27, 0)));
        EXPECT_TRUE(places[8].isEqualTo(places[0])) << "the ninth takes the first one's place";
        EXPECT_EQ(n->EntferneChildOfDB(2), 1);
        // A number that is no longer listed is reported with 0.
        EXPECT_EQ(n->EntferneChildOfDB(2), 0);
        EXPECT_EQ(n->setValuesOfChildOfDB(3, 7.5, 1, 1), 1);
    });
    withNode(node, [](G* n) {
        // Numbers, places, areas, perimeters and volumes are parallel lists: the same index means
        // the same child. A removal has to shorten the five of them at the same position, or the
        // values would shift to another child.
        EXPECT_EQ(n->getChildOfDBNumbers().length(), 8);
        EXPECT_EQ(n->getPtArrayChildOfDB().length(), 8);
        const ZUB_CStdMember& own = n->getGroupStdMember();
        for (int list : {G::kChildOfDbArea, G::kChildOfDbPerimeter, G::kChildOfDbVolume})
            EXPECT_EQ(own.getDoubleArrayMember(list).length(), 8);
        // Removing number 2 moved number 3 from index 2 to index 1, and the later change of its
        // values followed it there.
        EXPECT_EQ(own.getDoubleArrayMember(G::kChildOfDbArea)[1], 7.5) << "number 3 is second now";
    }, AcDb::kForRead);
    EXPECT_EQ(CZubAecSpacesApp::hasChildOfDB(node), 1);
    EXPECT_EQ(CZubAecSpacesApp::hasChildOfDB(newNode()), 0);
}

// ---- filing and audit ------------------------------------------------------------------------------

TEST_F(Hierarchy, DxfCarriesTheOwnPartAndAVersionSevenNodeIsRaised) {
    const AcDbObjectId node = newNode();
    // Gives the node a symbol position, so that the read of the older version below has something
    // to drop.
    withNode(node, [](G* n) { n->setPositionOfMdbParentSymb(1, AcGePoint3d(5, 5, 0)); });
    AcDbDxfItemFiler out(AcDb::kFileFiler, db.get());
    withNode(node, [&](G* n) { EXPECT_EQ(n->dxfOutFields(&out), Acad::eOk); }, AcDb::kForRead);
    AcDbDxfItemList items = out.items();
    // Finds where the node's own data begins, after the items written by its base class. The
    // version follows directly behind this marker.
    std::size_t marker = 0;
    while (marker < items.size() && !(items[marker] == AcDbDxfItem::ofText(100, L"ARCHCSPACEGROUP"))) ++marker;
    // Guards the access to items[marker + 1], which would lie outside the list if the marker were
    // missing.
    ASSERT_LT(marker + 1, items.size());
    EXPECT_EQ(items[marker + 1], AcDbDxfItem::ofInt(70, 9));
    EXPECT_EQ(items.back().code, 330);

    // Turns the node's own output into that of a version 7 node by changing this one item.
    items[marker + 1] = AcDbDxfItem::ofInt(70, 7);
    // Emptied first, so that finding the node in it afterwards proves that this read entered it.
    GetAppFromDbx().idsHierarchiesRead.setLogicalLength(0);
    AcDbDxfItemFiler in(AcDb::kFileFiler, db.get());
    in.setItems(items);
    withNode(node, [&](G* n) {
        EXPECT_EQ(n->dxfInFields(&in), Acad::eOk);
        // The object carries the current version right after reading, not the 7 from the items.
        EXPECT_EQ(n->version(), 9);
        AcGePoint3d at;
        // No variant has a position after the read, not even variant 1, which was set at the
        // start.
        for (int variant = 0; variant < 3; ++variant) EXPECT_EQ(n->getPositionOfMdbParentSymb(variant, at), 0);
    });
    EXPECT_TRUE(GetAppFromDbx().idsHierarchiesRead.contains(node));

    // Drops the closing 330 item, so the reader runs out of items where it still expects one. It
    // must return an error and name the code it missed.
    items.pop_back();
    AcDbDxfItemFiler broken(AcDb::kFileFiler, db.get());
    broken.setItems(items);
    withNode(node, [&](G* n) { EXPECT_EQ(n->dxfInFields(&broken), Acad::eInvalidDxfCode); });
    EXPECT_STREQ(broken.errorMessage(), L"\nError: expected group code 330");
}

TEST_F(Hierarchy, CopyAndUndoFilersCarryTheConnectionListsAndTheOwnId) {
    const AcDbObjectId node = newNode();
    int fileItems = 0;
    {
        AcDbDwgMemoryFiler file(AcDb::kFileFiler, db.get());
        withNode(node, [&](G* n) { EXPECT_EQ(n->dwgOutFields(&file), Acad::eOk); }, AcDb::kForRead);
        // The file output is the baseline: the test compares the difference in items and need not
        // know the full count.
        fileItems = file.itemCount();
    }
    for (AcDb::FilerType type : {AcDb::kCopyFiler, AcDb::kUndoFiler}) {
        AcDbDwgMemoryFiler filer(type, db.get());
        withNode(node, [&](G* n) { EXPECT_EQ(n->dwgOutFields(&filer), Acad::eOk); }, AcDb::kForRead);
        // The base's stamp centre and radius, then the three point lists and the own id.
        EXPECT_EQ(filer.itemCount(), fileItems + 2 + 4);
        // The same filer was just written to and has to go back to its first item before it can be
        // read.
        filer.rewind();
        // A local object that was not added to the drawing has no database id of its own, so the
        // id checked below must come from the filer.
        G copy;
        EXPECT_EQ(copy.dwgInFields(&filer), Acad::eOk);
        EXPECT_EQ(copy.getTransientOwnId(), node);
    }
}

TEST_F(Hierarchy, ARoomNameAsDesignationIsAuditedToStandard) {
    const AcDbObjectId node = newNode();
    withNode(node, [&](G* n) {
        EXPECT_EQ(n->setcStrRaumbezeichnung(L"Storey"), 1);
        EXPECT_STREQ(n->getcStrRaumbezeichnung().GetString(), L"Storey");
        // Stores the id of a room name where a node designation belongs, directly in the base
        // member and past setcStrRaumbezeichnung.
        n->QuorvelSpaceBase::setObjectIdMember(B::kIdBezeichnung, ArchCRaumbezeichnung::getIdSTANDARD(db.get()));
        EXPECT_STREQ(n->getcStrRaumbezeichnung().GetString(), L"") << "a room name is no designation of a node";
        AcDbAuditInfo info(true);
        // The audit counts one error, logs the replacement and puts the node's own STANDARD in
        // place, which the last check reads back by name.
        EXPECT_EQ(n->audit(&info), static_cast<Acad::ErrorStatus>(120));
        EXPECT_EQ(info.numErrors(), 1);
        EXPECT_NE(info.lines().find(L"not found"), std::wstring::npos);
        EXPECT_NE(info.lines().find(L"set to: STANDARD"), std::wstring::npos);
        EXPECT_STREQ(n->getcStrRaumbezeichnung().GetString(), L"STANDARD");
    });
}

// ---- lookups -------------------------------------------------------------------------------------

TEST_F(Hierarchy, ObjectAtPointSkipsRoomsWithAParent) {
    // The two stamp circles have radius 1 and centres 5 apart, so a point can lie in one of them
    // at most and the result is unambiguous.
    const AcDbObjectId node = newNode(), r = room(L"1");
    withRoom(r, [](QuorvelSpace* q) { q->setCenterAndRadius(AcGePoint3d(0, 0, 0), 1.0); });
    withNode(node, [&](G* n) {
        n->setCenterAndRadius(AcGePoint3d(5, 0, 0), 1.0);
        n->HinzuObjekte(r);
    });
    EXPECT_EQ(CZubAecSpacesApp::hasParent(r), 1);
    AcDbObjectId found;
    AcGePoint3d centre;
    double radius = 0.0;
    AcGePoint3d point(0.5, 0, 0);
    // The point lies 0.5 from the room's centre and inside its circle, but the room has a parent
    // and is passed over. The call still returns 1, so a caller must test the id for null.
    EXPECT_EQ(CZubAecSpacesApp::getObjectAtPoint(found, point, centre, radius, db.get()), 1);
    EXPECT_TRUE(found.isNull());
    // Again 0.5 from a centre, this time the node's. It has no parent and is therefore found.
    point = AcGePoint3d(5.5, 0, 0);
    CZubAecSpacesApp::getObjectAtPoint(found, point, centre, radius, db.get());
    EXPECT_EQ(found, node);
    EXPECT_EQ(CZubAecSpacesApp::hasParent(node), 0);
}

}  // namespace
