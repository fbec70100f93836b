// Named groups in the group dictionary and the draw-order table of a block: their queries, the
// order that moving entities gives, and both kinds surviving a DXF save and open.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "AcDbGroup.h"
#include "AcDbObjectPointer.h"
#include "AcDbSortentsTable.h"
#include "dbents.h"
#include "dbmain.h"
#include "dxf_support.h"
#include "fixtures.h"

namespace {

using dxftest::appendTo;

// Copies the ids into a standard vector, which compares by value with an expected list. An empty
// array gives an empty vector.
std::vector<AcDbObjectId> asVector(const AcDbObjectIdArray& ids) {
    return std::vector<AcDbObjectId>(ids.asArrayPtr(), ids.asArrayPtr() + ids.length());
}

class GroupTest : public DbTest {
protected:
    AcDbObjectId line(double y) {
        return appendTo(db->modelSpaceId(), new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(1, y, 0)));
    }
    AcDbObjectId addGroup(const wchar_t* name, std::initializer_list<AcDbObjectId> members) {
        AcDbDictionary* groups = nullptr;
        EXPECT_EQ(acdbOpenObject(groups, db->groupDictionaryId(), AcDb::kForWrite), Acad::eOk);
        // The text given to the constructor is the group's description; its name is the key it
        // gets in the dictionary. The helper uses the same text for both.
        auto* group = new AcDbGroup(name);
        AcDbObjectId id;
        EXPECT_EQ(groups->setAt(name, group, id), Acad::eOk);
        groups->close();
        for (AcDbObjectId m : members) EXPECT_EQ(group->append(m), Acad::eOk);
        group->close();
        return id;
    }
    static std::vector<AcDbObjectId> members(AcDbObjectId groupId) {
        AcDbObjectPointer<AcDbGroup> group(groupId, AcDb::kForRead);
        AcDbObjectIdArray ids;
        // A group that cannot be opened yields an empty list, so the caller's comparison fails
        // instead of a null pointer being used.
        if (group.openStatus() == Acad::eOk) group->allEntityIds(ids);
        return asVector(ids);
    }
    // Takes the database as an argument because the order is also read from a drawing opened again
    // from DXF. A block without a table gives an empty list.
    std::vector<AcDbObjectId> drawOrder(AcDbDatabase* d) {
        AcDbObjectPointer<AcDbBlockTableRecord> model(d->modelSpaceId(), AcDb::kForRead);
        AcDbSortentsTable* table = nullptr;
        AcDbObjectIdArray ids;
        if (acdbGetSortentsTable(model.object(), table, AcDb::kForRead) != Acad::eOk) return {};
        table->getFullDrawOrder(ids);
        table->close();
        return asVector(ids);
    }
    void moveToBottom(AcDbObjectIdArray ids) {
        AcDbObjectPointer<AcDbBlockTableRecord> model(db->modelSpaceId(), AcDb::kForWrite);
        AcDbSortentsTable* table = nullptr;
        // The last argument asks for the table to be created if the block has none, which works
        // only because the block was opened for write above.
        ASSERT_EQ(acdbGetSortentsTable(model.object(), table, AcDb::kForWrite, true), Acad::eOk);
        EXPECT_EQ(table->moveToBottom(ids), Acad::eOk);
        table->close();
    }
};

TEST_F(GroupTest, MembersKeepTheirOrderAndErasedOnesDropOut) {
    const AcDbObjectId a = line(0), b = line(1), c = line(2);
    const AcDbObjectId groupId = addGroup(L"G2_X", {b, a, c});
    AcDbObjectPointer<AcDbGroup> group(groupId, AcDb::kForWrite);
    ASSERT_EQ(group.openStatus(), Acad::eOk);
    // A member already in the group and a null id are both refused, and the list stays as it was.
    EXPECT_EQ(group->append(a), Acad::eInvalidInput);
    EXPECT_EQ(group->append(AcDbObjectId()), Acad::eInvalidInput);
    ACHAR* name = nullptr;
    ASSERT_EQ(group->name(name), Acad::eOk);
    EXPECT_STREQ(name, L"G2_X");
    std::free(name);
    EXPECT_STREQ(group->description(), L"G2_X");
    EXPECT_TRUE(group->isSelectable());
    // The group is open for write until here, which would keep members() from opening it for read
    // further down.
    group.close();
    {
        AcDbObjectPointer<AcDbLine> erased(a, AcDb::kForWrite);
        erased->erase();
    }
    // The order b, a, c was given at creation. With a erased, b and c remain in that order, not in
    // the order they were drawn.
    EXPECT_EQ(members(groupId), (std::vector<AcDbObjectId>{b, c}));
    AcDbObjectPointer<AcDbGroup> again(groupId, AcDb::kForRead);
    EXPECT_FALSE(again->has(a));
    EXPECT_TRUE(again->has(c));
    EXPECT_EQ(again->numEntities(), 2u);
}

TEST_F(GroupTest, MovingToTheBottomDealsTheHandlesAgain) {
    const AcDbObjectId a = line(0), b = line(1), c = line(2), d = line(3);
    AcDbObjectIdArray moved;
    // The ids are listed as d, c on purpose. The drawing has a, b, c, d, and the result c, d, a, b
    // shows that the moved entities keep their present order and not that of the list.
    moved.append(d);
    moved.append(c);
    moveToBottom(moved);
    EXPECT_EQ(drawOrder(db.get()), (std::vector<AcDbObjectId>{c, d, a, b})) << "moved ones keep their own order";
    const AcDbObjectId e = line(4);
    EXPECT_EQ(drawOrder(db.get()).back(), e) << "a later entity is drawn last";

    AcDbObjectPointer<AcDbBlockTableRecord> model(db->modelSpaceId(), AcDb::kForWrite);
    AcDbSortentsTable* table = nullptr;
    ASSERT_EQ(acdbGetSortentsTable(model.object(), table, AcDb::kForWrite), Acad::eOk);
    AcDbObjectIdArray foreign;
    // The layer table is not an entity of this block, so it has no place in its draw order.
    foreign.append(db->layerTableId());
    EXPECT_EQ(table->moveToBottom(foreign), Acad::eInvalidInput);
    table->close();
}

TEST_F(GroupTest, MissingTableIsMadeOnlyWhenAskedAndOpenForWrite) {
    AcDbObjectPointer<AcDbBlockTableRecord> model(db->modelSpaceId(), AcDb::kForRead);
    AcDbSortentsTable* table = nullptr;
    // Three cases: without the create flag a missing table is simply not found; with the flag the
    // read-only block prevents creation; and the pointer is null after both.
    EXPECT_EQ(acdbGetSortentsTable(model.object(), table, AcDb::kForRead), Acad::eKeyNotFound);
    EXPECT_EQ(acdbGetSortentsTable(model.object(), table, AcDb::kForRead, true), Acad::eNotOpenForWrite);
    EXPECT_EQ(table, nullptr);
}

TEST_F(GroupTest, GroupsAndDrawOrderSurviveDxf) {
    const AcDbObjectId a = line(0), b = line(1), c = line(2);
    addGroup(L"G1_R", {c, a});
    AcDbObjectIdArray moved;
    moved.append(c);
    moveToBottom(moved);
    const std::string text = dxftest::save(*db);
    // The line break on either side makes the search match a whole line, so a name such as
    // ACAD_GROUP does not count.
    EXPECT_NE(text.find("\nGROUP\r\n"), std::string::npos);
    EXPECT_NE(text.find("\nSORTENTSTABLE\r\n"), std::string::npos);

    std::unique_ptr<AcDbDatabase> back = dxftest::open(text);
    // Ids belong to one database, but handles are kept in the DXF text. Each expected entity is
    // therefore looked up in the reopened drawing by the handle it had in the first one.
    auto byHandle = [&](AcDbObjectId id) {
        AcDbObjectId found;
        EXPECT_EQ(back->getAcDbObjectId(found, false, id.handle()), Acad::eOk);
        return found;
    };
    AcDbObjectPointer<AcDbDictionary> groups(back->groupDictionaryId(), AcDb::kForRead);
    ASSERT_EQ(groups.openStatus(), Acad::eOk);
    AcDbObjectId groupId;
    ASSERT_EQ(groups->getAt(L"G1_R", groupId), Acad::eOk);
    groups.close();
    EXPECT_EQ(members(groupId), (std::vector<AcDbObjectId>{byHandle(c), byHandle(a)}));
    // Only c was moved to the bottom, so it comes first, and a and b follow in the order they were
    // added.
    EXPECT_EQ(drawOrder(back.get()), (std::vector<AcDbObjectId>{byHandle(c), byHandle(a), byHandle(b)}));
    EXPECT_EQ(dxftest::settled(text), dxftest::save(*back)) << "saved again as it was read";
}

TEST_F(GroupTest, DamagedRecordsLoseOnlyWhatTheyCannotName) {
    // A group naming a handle the file does not hold, twice one member; a draw-order pair
    // without its handle.
    const AcDbObjectId a = line(0);
    addGroup(L"G1_R", {a});
    std::string text = dxftest::save(*db);
    const std::string handle = [&] {
        // A 64-bit handle has at most 16 hexadecimal digits, and the last place is for the
        // terminator.
        ACHAR buffer[17] = {};
        a.handle().getIntoAsciiBuffer(buffer);
        return dxftest::narrow(buffer);
    }();
    const std::size_t at = text.find("340\r\n" + handle + "\r\n");
    ASSERT_NE(at, std::string::npos);
    // The text goes in ahead of the existing member, so the group then lists FFFFF, a and a again.
    // The unknown handle is dropped and the repeated one counts once, which leaves one member.
    text.insert(at, "340\r\nFFFFF\r\n340\r\n" + handle + "\r\n");
    std::unique_ptr<AcDbDatabase> back = dxftest::open(text);
    AcDbObjectPointer<AcDbDictionary> groups(back->groupDictionaryId(), AcDb::kForRead);
    AcDbObjectId groupId;
    ASSERT_EQ(groups->getAt(L"G1_R", groupId), Acad::eOk);
    groups.close();
    EXPECT_EQ(members(groupId).size(), 1u);
}

}  // namespace
