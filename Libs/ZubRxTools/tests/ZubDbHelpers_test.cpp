// Appending to model space, transient reactors, closing for good and sending a command string.
#include <gtest/gtest.h>

#include "AcApDocManager.h"
#include "AcDbLine.h"
#include "ZubDbHelpers.h"
#include "ZubWorkingDrawing.h"
#include "aced/documents.h"
#include "win/ui_driver.h"

namespace {

using DbHelpersTest = ZubWorkingDrawing;

// Checks the database helpers by the state they leave behind: which objects are open, who owns a
// new entity, and how many failures were reported. The drawing tests work on the fixture's
// database, which they reach as the working database, and reopen objects by id to see whether a
// helper closed them. The command test needs no drawing fixture; it opens a document of its own
// and reads what arrives in the input queue.
TEST_F(DbHelpersTest, WorkingDatabase) {
    EXPECT_EQ(ZUB_getPointerToCurrentDatabase(), db.get());
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(ZUB_getPointerToCurrentDatabase(), nullptr);
}

TEST_F(DbHelpersTest, InDenModelSpaceAppendsAndHandsTheEntityOpen) {
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    AcDbObjectId id;
    ASSERT_EQ(InDenModelSpace(id, line), 1);
    EXPECT_EQ(line->objectId(), id);
    EXPECT_EQ(line->ownerId(), db->modelSpaceId());
    // The helper leaves the new line open for write, so closing it is up to the caller. Model
    // space and the block table it closes itself.
    EXPECT_TRUE(line->isWriteEnabled());
    line->close();
    EXPECT_TRUE(isClosed(db->modelSpaceId()));
    EXPECT_TRUE(isClosed(db->blockTableId()));
    EXPECT_EQ(reportCount(), 0u);
}

TEST_F(DbHelpersTest, InDenModelSpaceFailureDeletesTheNewEntity) {
    // Model space held open for read by someone else: the write open is refused.
    AcDbObject* space = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(space, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    WatchingReactor watcher;
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    line->addReactor(&watcher);
    // Starts as a valid id so that the null check below proves the failed call resets it.
    AcDbObjectId id = db->modelSpaceId();
    EXPECT_EQ(InDenModelSpace(id, line), 0);
    // The line may not be touched after the failed call. The reactor lives outside it and still
    // tells that it was deleted.
    EXPECT_EQ(watcher.goodbyes, 1);
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(reportCount(), 1u);
    space->close();
    EXPECT_TRUE(isClosed(db->blockTableId()));
}

TEST_F(DbHelpersTest, InDenModelSpaceLeavesAResidentEntityAlone) {
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    const AcDbObjectId lineId = addToModelSpace(line);
    AcDbLine* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, lineId, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    // The append is refused because the line already has an owner. Deleting it, as is done with a
    // new entity, would destroy an object the database still holds.
    EXPECT_EQ(InDenModelSpace(id, open), 0);
    EXPECT_FALSE(open->isErased());  // still the database's object
    open->close();
    EXPECT_EQ(reportCount(), 1u);
}

TEST_F(DbHelpersTest, ReactorsAreAddedAndRemovedOnce) {
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    const AcDbObjectId id = addToModelSpace(line);
    WatchingReactor watcher;
    AcDbObject* obj = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
    ZubRemoveReactor(obj, &watcher);  // not there: nothing happens
    ZubAddReactor(obj, &watcher);
    ZubAddReactor(obj, &watcher);
    // The second add finds the reactor already attached, so one remove is enough to empty the
    // list.
    EXPECT_EQ(obj->reactors()->length(), 1);
    ZubRemoveReactor(obj, &watcher);
    EXPECT_EQ(obj->reactors()->length(), 0);
    obj->close();
}

TEST_F(DbHelpersTest, ReallyCloseClosesEveryReadOpen) {
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    const AcDbObjectId id = addToModelSpace(line);
    AcDbObject* obj = nullptr;
    // Read opens are counted, so three closes would be needed. The helper gets by with one call,
    // and the reader count must drop from 3 to 0.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eOk);
    ZUB_doReallyCloseObject(id);
    EXPECT_EQ(obj->numReaders(), 0);
    EXPECT_TRUE(isClosed(id));

    // Erased objects too; a closed object stays closed; a writer elsewhere is left alone.
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
    obj->erase();
    obj->close();
    // The last argument admits erased objects; without it the open would be refused.
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead, true), Acad::eOk);
    ZUB_doReallyCloseObject(id);
    EXPECT_TRUE(isClosed(id));
    ZUB_doReallyCloseObject(id);
    EXPECT_TRUE(isClosed(id));
    ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite, true), Acad::eOk);
    ZUB_doReallyCloseObject(id);
    EXPECT_TRUE(obj->isWriteEnabled());
    obj->close();
    ZUB_doReallyCloseObject(AcDbObjectId::kNull);
    EXPECT_EQ(reportCount(), 0u);
}

TEST(SendCommand, TextBecomesTypedInputOfTheCurrentDocument) {
    AcApDocument* doc = nullptr;
    ASSERT_EQ(aced::documents::newDrawing(doc), Acad::eOk);
    // The input queue belongs to the process, so leftovers would spoil the count of one item
    // below.
    win::ui::inputQueue().clear();
    EXPECT_EQ(ZUB_SendCommandToAutoCAD(L"_REGEN "), 1);
    const auto items = win::ui::inputQueue().takeAll();
    ASSERT_EQ(items.size(), 1u);
    // The blank after the command ends the input like Enter does, so the queued text comes without
    // it.
    EXPECT_EQ(items[0].text, L"_REGEN");
    EXPECT_EQ(ZUB_SendCommandToAutoCAD(nullptr), 1);
    aced::documents::closeAll(false);
    EXPECT_EQ(ZUB_SendCommandToAutoCAD(L"_REGEN "), 1);  // no document: nothing to send to
    // The queue was emptied by the takeAll above, so this covers both the null text and the call
    // without a document.
    EXPECT_TRUE(win::ui::inputQueue().takeAll().empty());
}

}  // namespace
