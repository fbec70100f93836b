// Undo of creation, change, erasure and header variables.
#include "fixtures.h"

namespace {

// Checks that undo takes a drawing back group by group, through created, changed and erased
// objects, dictionary entries and header variables. What happens between startUndoGroup and the
// matching endUndoGroup is one step for undo(1), and a change outside any group forms a step of
// its own. pointOf and movePoint open an entity, use it and close it within the call, because undo
// refuses to work on an object that is still open. Tests that need a known number of groups switch
// recording off while they prepare, or compare with a count taken beforehand.
AcGePoint3d pointOf(AcDbObjectId id) {
    TestEntity* ent = nullptr;
    EXPECT_EQ(acdbOpenObject(ent, id, AcDb::kForRead), Acad::eOk);
    if (ent == nullptr) return AcGePoint3d();
    const AcGePoint3d p = ent->point();
    ent->close();
    return p;
}

// A failed open leaves only this helper, not the test that called it; the comparison of points
// that follows then fails as well.
void movePoint(AcDbObjectId id, const AcGePoint3d& p) {
    TestEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenObject(ent, id, AcDb::kForWrite), Acad::eOk);
    ent->setPoint(p);
    ent->close();
}

TEST_F(DbTest, UndoOfCreationErasesForGood) {
    db->startUndoGroup();
    const AcDbObjectId id = addEntity();
    db->endUndoGroup();
    ASSERT_EQ(db->undo(1), Acad::eOk);
    EXPECT_TRUE(id.isErased());
    EXPECT_FALSE(id.isValid());
    AcDbObject* obj = nullptr;
    // Asking for erased objects does not help here: unlike an object erased by erase(), one whose
    // creation was undone cannot be opened any more.
    EXPECT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead, true), Acad::ePermanentlyErased);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    ms->newIterator(it, true, false);
    EXPECT_TRUE(it->done()) << "not even listed with erased entities";
    delete it;
    ms->close();
}

// The block's list comes back as it was, group by group, whether the group also changed the
// block otherwise (before or after its appends) or not.
TEST_F(DbTest, UndoOfAppendsRestoresTheBlocksList) {
    // Returns a value, so it cannot use ASSERT_EQ; it checks the pointer itself and gives an empty
    // list when the open failed.
    const auto listed = [&] {
        AcDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
        if (ms == nullptr) return std::vector<AcDbObjectId>();
        std::vector<AcDbObjectId> ids = ms->entityIds();
        ms->close();
        return ids;
    };
    const auto comment = [&](const wchar_t* text) {
        AcDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        ms->setComments(text);
        ms->close();
    };
    const AcDbObjectId first = addEntity();
    std::vector<std::vector<AcDbObjectId>> before;
    // Group 0 only appends, group 1 changes the comments before its appends and group 2 after
    // them. Each adds two entities to the first one, so the list grows from 1 to 3, 5 and 7 ids.
    for (int group = 0; group < 3; ++group) {
        before.push_back(listed());
        db->startUndoGroup();
        if (group == 1) comment(L"before");
        addEntity();
        addEntity();
        if (group == 2) comment(L"after");
        db->endUndoGroup();
    }
    EXPECT_EQ(listed().size(), 7u);
    // Undo runs from the newest group back, so the saved lists are compared in reverse: 5 ids,
    // then 3, then 1.
    for (int group = 2; group >= 0; --group) {
        ASSERT_EQ(db->undo(1), Acad::eOk);
        EXPECT_EQ(listed(), before[group]) << "group " << group;
    }
    EXPECT_EQ(listed(), std::vector<AcDbObjectId>{first});
    // A new append must follow directly on the first entity, with no trace of the ids that were
    // taken back.
    const AcDbObjectId again = addEntity();
    EXPECT_EQ(listed(), (std::vector<AcDbObjectId>{first, again}));
}

TEST_F(DbTest, UndoOfChangeRestoresTheFirstState) {
    const AcDbObjectId id = addEntity(AcGePoint3d(1, 1, 1));
    db->startUndoGroup();
    movePoint(id, AcGePoint3d(2, 2, 2));
    movePoint(id, AcGePoint3d(3, 3, 3));   // the same group keeps the first copy
    db->endUndoGroup();
    db->startUndoGroup();
    movePoint(id, AcGePoint3d(4, 4, 4));
    db->endUndoGroup();
    // The first undo drops the move to 4 and gives 3. The second takes back both moves of the
    // older group at once, so the point goes to 1 and never stops at 2.
    ASSERT_EQ(db->undo(1), Acad::eOk);
    EXPECT_EQ(pointOf(id), AcGePoint3d(3, 3, 3));
    ASSERT_EQ(db->undo(1), Acad::eOk);
    EXPECT_EQ(pointOf(id), AcGePoint3d(1, 1, 1));
}

TEST_F(DbTest, UndoOfErasureUnerases) {
    const AcDbObjectId id = addEntity();
    db->startUndoGroup();
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
    obj->erase();
    obj->close();
    db->endUndoGroup();
    ASSERT_TRUE(id.isErased());
    ASSERT_EQ(db->undo(1), Acad::eOk);
    EXPECT_FALSE(id.isErased());
}

TEST_F(DbTest, UndoRestoresXDataAndDictionaryEntries) {
    const AcDbObjectId id = addXrecord(L"KEEP");
    db->startUndoGroup();
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    auto* x = new AcDbXrecord;
    AcDbObjectId replacement;
    ASSERT_EQ(nod->setAt(L"KEEP", x, replacement), Acad::eOk);   // erases the old one
    x->close();
    nod->close();
    db->endUndoGroup();
    ASSERT_TRUE(id.isErased());
    // Undo has two things to put right: the old record must be unerased, and the KEEP entry must
    // point to it again instead of to the replacement.
    ASSERT_EQ(db->undo(1), Acad::eOk);
    EXPECT_FALSE(id.isErased());
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForRead), Acad::eOk);
    AcDbObjectId found;
    EXPECT_EQ(nod->getAt(L"KEEP", found), Acad::eOk);
    EXPECT_EQ(found, id);
    nod->close();
}

TEST_F(DbTest, UndoOfHeaderVariables) {
    db->startUndoGroup();
    db->setUserr1(5.5);
    db->setUseri3(42);
    db->endUndoGroup();
    ASSERT_EQ(db->undo(1), Acad::eOk);
    EXPECT_EQ(db->userr1(), 0.0);
    EXPECT_EQ(db->useri3(), 0);
}

TEST_F(DbTest, GroupsNestAndLooseChangesFormTheirOwn) {
    const AcDbObjectId id = addEntity(AcGePoint3d(1, 0, 0));
    // Adding the entity was itself recorded, so the groups are counted from here and not from
    // zero.
    const int before = db->numberOfUndoGroups();
    db->startUndoGroup();
    db->startUndoGroup();
    movePoint(id, AcGePoint3d(2, 0, 0));
    // Ends only the inner level. The group stays open until the outer end, so the moves to 2 and 3
    // fall into one group and a single undo leads from 3 back to 1.
    db->endUndoGroup();
    movePoint(id, AcGePoint3d(3, 0, 0));
    db->endUndoGroup();
    EXPECT_EQ(db->numberOfUndoGroups(), before + 1);
    movePoint(id, AcGePoint3d(4, 0, 0));   // outside any group
    EXPECT_EQ(db->numberOfUndoGroups(), before + 2);
    ASSERT_EQ(db->undo(1), Acad::eOk);
    EXPECT_EQ(pointOf(id), AcGePoint3d(3, 0, 0));
    ASSERT_EQ(db->undo(1), Acad::eOk);
    EXPECT_EQ(pointOf(id), AcGePoint3d(1, 0, 0));
}

TEST_F(DbTest, NothingIsRecordedWhileDisabled) {
    db->disableUndoRecording(true);
    const AcDbObjectId id = addEntity(AcGePoint3d(1, 0, 0));
    movePoint(id, AcGePoint3d(2, 0, 0));
    db->disableUndoRecording(false);
    EXPECT_EQ(db->numberOfUndoGroups(), 0);
    EXPECT_EQ(db->undo(1), Acad::eUndoNotAvailable);
    // Changes made while recording was off stay in the drawing, as there is nothing to take them
    // back with.
    EXPECT_EQ(pointOf(id), AcGePoint3d(2, 0, 0));
}

TEST_F(DbTest, NoUndoCopyWithoutAutoUndo) {
    // With its creation recorded, the entity would leave a group behind, and the undo at the end
    // would find that one instead of nothing.
    db->disableUndoRecording(true);
    const AcDbObjectId id = addEntity(AcGePoint3d(1, 0, 0));
    db->disableUndoRecording(false);
    db->startUndoGroup();
    TestEntity* ent = nullptr;
    ASSERT_EQ(acdbOpenObject(ent, id, AcDb::kForWrite), Acad::eOk);
    // The first argument declines the automatic undo copy, so this write access adds nothing to
    // the open group.
    ent->assertWriteEnabled(false, true);
    ent->close();
    db->endUndoGroup();
    EXPECT_EQ(db->undo(1), Acad::eUndoNotAvailable) << "the group stayed empty";
}

TEST_F(DbTest, OpenObjectsAreLeftAlone) {
    const AcDbObjectId id = addEntity(AcGePoint3d(1, 0, 0));
    db->startUndoGroup();
    movePoint(id, AcGePoint3d(2, 0, 0));
    db->endUndoGroup();
    AcDbObject* holder = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(holder, id, AcDb::kForRead), Acad::eOk);
    // Holding the object for read is already enough to make undo fail, and the point keeps its
    // value of 2.
    EXPECT_EQ(db->undo(1), Acad::eWasOpenForWrite);
    holder->close();
    EXPECT_EQ(pointOf(id), AcGePoint3d(2, 0, 0));
}

}  // namespace
