// The options sheet's actions, the room-book connection and queries, the user-interface service,
// the area-group watcher and the context menus of Kavrax, in process (Kavrax is loaded by the
// environment of kavrax_test.cpp).
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbHatch.h"
#include "AcDbLayerTable.h"
#include "AcDbPolyline.h"
#include "AcDbText.h"
#include "AcEdUIContext.h"
#include "accmd.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "AecDbZone.h"
#include "AecDisplay.h"
#include "AecMsgManager.h"
#include "AecDbMvBlock.h"
#include "AecDispProps.h"
#include "MelvorDisplay.h"
#include "MelvorGroupViews.h"
#include "aced/documents.h"
#include "CMenu.h"
#include "KavraxContextMenu.h"
#include "KavrinNewObjectMsg.h"
#include "KavrinUIArxService.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CAecGrossArea.h"
#include "aced/output.h"
#include "ZubSpacesApp.h"
#include "ZubDrawingFixture.h"
#include "ZubTestLayer.h"
#include "ZubSpacesUI.h"
#include "aced/command_exec.h"
#include "acedads.h"
#include "arch_working_drawing.h"
#include "kavrax_model.h"
#include "rxclass.h"
#include "rxservice.h"
#include "win/ui_driver.h"

namespace {

// Adds a closed 2 by 2 square with its lower left corner at (x, 0) and returns its id. With x = 3
// the corners are (3, 0), (5, 0), (5, 2) and (3, 2), so squares placed at 0, 3 and 6 keep a gap of
// 1 and never touch.
AcDbObjectId addSquare(AcDbDatabase* db, double x) {
    auto* polyline = new AcDbPolyline();
    const AcGePoint2d corners[] = {{x, 0}, {x + 2, 0}, {x + 2, 2}, {x, 2}};
    for (unsigned i = 0; i < 4; ++i) polyline->addVertexAt(i, corners[i]);
    polyline->setClosed(true);
    return appendToModel(db, polyline);
}

// Tells whether the id still opens for read. An erased object does not open this way, so false is
// how the tests see an erasure; the object is closed at once so that later code can open it for
// write.
bool exists(const AcDbObjectId& id) {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk) return false;
    object->close();
    return true;
}

// A square that was erased again: it no longer opens.
AcDbObjectId addErasedSquare(AcDbDatabase* db, double x) {
    const AcDbObjectId id = addSquare(db, x);
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForWrite) == Acad::eOk) {
        // Erasing leaves the id itself non-null, so the tests can put it into a list like an
        // ordinary id and make the code under test run into a failed open.
        entity->erase();
        entity->close();
    }
    return id;
}

// Reads the visibility as an int so that a failed open can answer -1, which equals neither
// AcDb::kVisible nor AcDb::kInvisible; a comparison with either then fails instead of passing by
// chance.
int visibilityOf(const AcDbObjectId& id) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return -1;
    const int visibility = entity->visibility();
    entity->close();
    return visibility;
}

void setVisibilityOf(const AcDbObjectId& id, AcDb::Visibility visibility) {
    AcDbEntity* entity = nullptr;
    // A failed ASSERT leaves just this helper, not the test that called it; the helper must return
    // void for the macro to compile.
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    entity->setVisibility(visibility);
    entity->close();
}

class KavraxActions : public arch::testing::WorkingDrawing {
protected:
    // The base class comes first because the steps after it work on db. The remaining steps give
    // the drawing its AEC content, view representations and dictionary entries, which the tests
    // here rely on without making them themselves.
    void SetUp() override {
        WorkingDrawing::SetUp();
        win::ui::inputQueue().clear();
        aecEnsureStandardContent(db.get());
        aecProvideViewReps(db.get());
        CZubAecSpacesApp::initStandardDictEntries(db.get());
        // The default connection is a static member and outlives a test, so it is emptied here and
        // again in TearDown; tests that need a connection set their own.
        CZubSpacesAppUI::m_cStrDefaultConnectODBC = L"";
    }
    void TearDown() override {
        // The watcher is removed while the drawing still exists, so this has to stay ahead of the
        // base class's TearDown.
        deleteAreaGroupWatcher(db.get());
        // theSpacesAppUI is shared by all tests in the process. Ids left in its action list would
        // point into a drawing that the next test does not have.
        theSpacesAppUI.m_aIdsForAction.setLogicalLength(0);
        CZubSpacesAppUI::m_cStrDefaultConnectODBC = L"";
        win::ui::inputQueue().clear();
        WorkingDrawing::TearDown();
    }
};

// ---- showing objects highlighted ------------------------------------------------------------

TEST_F(KavraxActions, ShownObjectsGetTheirOwnVisibilityBackAlsoAfterAFailedOpen) {
    // The erased square stands between the two good ones on purpose. If saved states were matched
    // to ids by position and the failed open left no entry, the hidden square would get the wrong
    // state back; this order brings such a slip to light.
    const AcDbObjectId visible = addSquare(db.get(), 0), erased = addErasedSquare(db.get(), 3),
                       hidden = addSquare(db.get(), 6);
    setVisibilityOf(hidden, AcDb::kInvisible);

    CZubSpacesAppUI& ui = theSpacesAppUI;
    ui.m_aIdsForAction.setLogicalLength(0);
    for (const AcDbObjectId& id : {visible, erased, hidden}) ui.m_aIdsForAction.append(id);
    std::vector<CZubSpacesAppUI::SavedVisibility> saved;
    ui.AusleuchtenDesArraysEin(saved);
    // Proves that the first call really changed something; without this check, a pair of calls
    // that did nothing would pass the two checks that follow.
    EXPECT_EQ(visibilityOf(hidden), AcDb::kVisible);
    ui.AusleuchtenDesArraysAus(saved);
    EXPECT_EQ(visibilityOf(visible), AcDb::kVisible);
    EXPECT_EQ(visibilityOf(hidden), AcDb::kInvisible);
}

TEST_F(KavraxActions, ShowKeepsObjectsVisibleAndHighlightedUntilThePromptIsAnswered) {
    const AcDbObjectId hidden = addSquare(db.get(), 0), erased = addErasedSquare(db.get(), 3);
    setVisibilityOf(hidden, AcDb::kInvisible);
    CZubSpacesAppUI& ui = theSpacesAppUI;
    ui.m_aIdsForAction.setLogicalLength(0);
    ui.m_aIdsForAction.append(erased);
    ui.m_aIdsForAction.append(hidden);
    // Stays false if the hook is never called or the square does not open, so the later check also
    // covers a prompt that never came.
    bool shownAtPrompt = false;
    // The hook looks at the square in the middle of the action. Once carryOutSheetCode has
    // returned, visibility and highlighting are already back to their old state and can no longer
    // be observed.
    win::ui::setBeforeAnswerHook([&] {
        AcDbEntity* shown = nullptr;
        if (acdbOpenObject(shown, hidden, AcDb::kForRead) != Acad::eOk) return;
        shownAtPrompt = shown->visibility() == AcDb::kVisible && shown->isHighlighted();
        shown->close();
    });
    aced::output::clearCaptured();
    win::ui::inputQueue().pushToken(L"1");
    EXPECT_EQ(ui.carryOutSheetCode(CZubSpacesAppUI::kCodeShow, nullptr), 1);
    // The hook holds references to local variables of this test, so it must be taken out before
    // they go out of scope.
    win::ui::setBeforeAnswerHook({});
    EXPECT_TRUE(shownAtPrompt);
    EXPECT_NE(aced::output::captured().find(L"back to the dialog"), std::wstring::npos);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, hidden, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(entity->visibility(), AcDb::kInvisible);
    EXPECT_FALSE(entity->isHighlighted());
    entity->close();
    // The action also uses up its list: the erased id and the shown one are both gone afterwards,
    // so a following action starts with nothing selected.
    EXPECT_TRUE(ui.m_aIdsForAction.isEmpty());
}

// Makes a room out of a polyline, then tries to assign the same polyline to that room again. The
// refusal must show in two places: the message in the output, and an unchanged number of spaces in
// the room.
TEST_F(KavraxActions, AddingAPolylineThatBoundsARoomIsRefused) {
    CZubSpacesAppUI& ui = theSpacesAppUI;
    ui.LeereArrays();
    const AcDbObjectId square = addSquare(db.get(), 0);
    AcDbObjectIdArray polylines;
    polylines.append(square);
    ZUB_CAecGeometry::createFromPolyArray(ui.m_aAecGeometry, polylines, db.get());
    // The room is made in two steps: the polylines are first turned into entries of
    // m_aAecGeometry, then this mode is set before ErzeugeRaeumeAusAecSpaces makes rooms from
    // them. The new room's id arrives in m_aIdsRaeume, where the assign action also finds the room
    // to edit.
    ui.m_eWasTun = QuorvelSpaceBase::kNurPolylinien;
    ui.ErzeugeRaeumeAusAecSpaces();
    ASSERT_EQ(ui.m_aIdsRaeume.length(), 1);
    const AcDbObjectId room = ui.m_aIdsRaeume[0];
    QuorvelSpace* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, room, AcDb::kForRead), Acad::eOk);
    const int spacesBefore = space->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces).length();
    // Closed before the action runs, because an object held open for read cannot be opened for
    // write by anyone else.
    space->close();
    aced::output::clearCaptured();
    // The first answer picks the square by its handle, the second is an empty entry that ends the
    // selection.
    win::ui::inputQueue().pushToken(handleOf(square));
    win::ui::inputQueue().pushToken(L"");
    EXPECT_EQ(ui.carryOutSheetCode(CZubSpacesAppUI::kCodeAssign, nullptr), 1);
    EXPECT_NE(aced::output::captured().find(L"Assignment not possible, as it is alredy assigned."), std::wstring::npos)
        << std::string(aced::output::captured().begin(), aced::output::captured().end());
    ASSERT_EQ(acdbOpenObject(space, room, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(space->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces).length(), spacesBefore);
    space->close();
    // Arrays and mode live in the shared user interface object and this fixture's TearDown does
    // not reset them, so the test does it itself.
    ui.LeereArrays();
    ui.m_eWasTun = QuorvelSpaceBase::kNichts;
}

// Runs the same action twice with one queued answer. Without a current group the answer must stay
// in the queue; after the group is set in the preferences, the second run takes that answer and
// stores the outline.
TEST_F(KavraxActions, GrossAreaOutlineIsStoredWithTheCurrentAreaGroup) {
    aecEnsureZoneContent(db.get());
    const AcDbObjectId outline = addSquare(db.get(), 0);
    AcDbObjectId group;
    ASSERT_EQ(aecAddZone(db.get(), L"BGF", AcDbObjectId::kNull, AcGePoint3d::kOrigin, group), Acad::eOk);
    // Without a current area group the box tells so and nothing is asked.
    win::ui::clearTranscript();
    // The point (0, 1) lies in the middle of the left edge of the square from (0, 0) to (2, 2), so
    // picking there hits the outline.
    win::ui::inputQueue().pushToken(L"0,1");
    EXPECT_EQ(theSpacesAppUI.carryOutSheetCode(CZubSpacesAppUI::kCodeGrossArea, nullptr), 1);
    ASSERT_FALSE(win::ui::transcript().empty());
    EXPECT_EQ(win::ui::transcript().back().text, L"The area group currently assigned is not defined!");
    EXPECT_FALSE(win::ui::inputQueue().empty());
    int flag = 0;
    EXPECT_TRUE(ZUB_CAecGrossArea::getIdBgfGeometry(group, flag).isNull());

    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, group, db.get());
    EXPECT_EQ(theSpacesAppUI.carryOutSheetCode(CZubSpacesAppUI::kCodeGrossArea, nullptr), 1);
    EXPECT_TRUE(win::ui::inputQueue().empty());
    EXPECT_EQ(ZUB_CAecGrossArea::getIdBgfGeometry(group, flag), outline);
    EXPECT_EQ(flag, 1);
}

// Scripts two showings of the sheet in one OnProperties call and records both flags during each.
// The queued events are worked off in order, so the place of the two probes decides which showing
// they see.
TEST_F(KavraxActions, SheetFlagsTellTheFirstShowingAndWhetherTheSheetIsUp) {
    CZubAecSpacesApp& app = GetAppFromDbx();
    std::vector<std::pair<int, int>> seen;  // (sheet closed, first showing) while the sheet is up
    win::ui::setEventHandler(L"probe", [&](const win::ui::ScriptItem&, std::wstring&) {
        seen.emplace_back(app.bOptionsDialogClosed, app.bCheckStandardOnOptions);
        return true;
    });
    theSpacesAppUI.LeereArrays();
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
    auto& queue = win::ui::inputQueue();
    queue.pushEvent(L"probe");
    queue.pushEvent(L"dialog sheet page \"Options\"");
    queue.pushEvent(L"dialog sheet click 1029");  // no walls: nothing to pick, the sheet comes again
    queue.pushEvent(L"probe");
    queue.pushEvent(L"dialog sheet cancel");
    theSpacesAppUI.OnProperties(nullptr);
    // The handler refers to local variables, so it is unregistered before the test ends.
    win::ui::setEventHandler(L"probe", {});
    EXPECT_TRUE(queue.empty());
    // In the first showing the sheet is up (0) and it is the first time (1); after the click
    // brings it back it is still up (0) but no longer the first (0). When the loop has ended, the
    // closed flag is 1.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 1}, {0, 0}}));
    EXPECT_EQ(app.bOptionsDialogClosed, 1);
    EXPECT_EQ(app.bCheckStandardOnOptions, 0);
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNichts;
}

// Covers the case of no room at all: both functions must return before they prompt, which shows in
// the answer that is still queued.
TEST_F(KavraxActions, BoundingObjectsNeedExactlyOneRoom) {
    CZubSpacesAppUI& ui = theSpacesAppUI;
    ui.LeereArrays();
    // No room edited: nothing is asked, so the queued answer stays.
    win::ui::inputQueue().pushToken(L"<Enter>");
    ui.addBoundingObjects();
    ui.removeBoundingObjects();
    EXPECT_FALSE(win::ui::inputQueue().empty());
}

// ---- room-book connection ---------------------------------------------------------------------

TEST_F(KavraxActions, DatabasePathIsSplitOutOfTheConnectionText) {
    // A split needs both a folder and a semicolon that ends the DBQ entry. The second row has the
    // full path but no semicolon and gives 0; the third has the semicolon but no folder and gives
    // 0 as well.
    const struct {
        const wchar_t* text;
        int result;
        const wchar_t* folder;
        const wchar_t* file;
    } cases[] = {
        {L"DRIVER={Microsoft Access Driver (*.mdb)};DBQ=C:\\Data\\rooms.mdb;", 1, L"C:\\Data\\", L"rooms.mdb"},
        {L"DBQ=C:\\Data\\rooms.mdb", 0, L"", L""},
        {L"DBQ=rooms.mdb;", 0, L"", L""},
        {L"DSN=Rooms;", 0, L"", L""},
        {L"", 0, L"", L""},
    };
    for (const auto& c : cases) {
        CZubSpacesAppUI::m_cStrDefaultConnectODBC = c.text;
        // Both strings start with a dummy value, so the rows with result 0 also prove that a
        // failed split empties its outputs instead of leaving them as they were.
        CString folder = L"x", file = L"x";
        EXPECT_EQ(CZubSpacesAppUI::getPathAndFileNameOfDB(folder, file), c.result) << c.text;
        EXPECT_EQ(std::wstring(folder.GetString()), c.folder) << c.text;
        EXPECT_EQ(std::wstring(file.GetString()), c.file) << c.text;
    }
}

TEST_F(KavraxActions, BufferFormsCopyNothingIntoTooSmallBuffers) {
    CZubSpacesAppUI::m_cStrDefaultConnectODBC = L"DBQ=C:\\Data\\rooms.mdb;";
    wchar_t buffer[64];
    std::wcscpy(buffer, L"untouched");
    // The folder has 8 characters and the file name 9, together 17; the terminating null makes it
    // 18. A size of 17 is therefore the largest that must still be refused.
    EXPECT_EQ(CZubSpacesAppUI::getPathAndFileNameOfDB(buffer, 17), 0);  // 17 characters need 18
    EXPECT_EQ(std::wstring(buffer), L"untouched");
    EXPECT_EQ(CZubSpacesAppUI::getPathAndFileNameOfDB(buffer, 18), 1);
    EXPECT_EQ(std::wstring(buffer), L"C:\\Data\\rooms.mdb");
    std::wcscpy(buffer, L"untouched");
    // The connection text has 22 characters. With room for 4 nothing is written, not even a
    // shortened text, and the result is 0.
    EXPECT_EQ(CZubSpacesAppUI::getDefaultConnectString(buffer, 4), 0);
    EXPECT_EQ(std::wstring(buffer), L"untouched");
}

TEST_F(KavraxActions, UpdateDatabaseStoresTheConnectionOnlyInADrawingWithoutOne) {
    CZubSpacesAppUI::m_cStrDefaultConnectODBC = L"DBQ=C:\\Data\\rooms.mdb;";
    // Calls the database step directly, without the sheet's loop. The first run writes the default
    // connection into the drawing; the second, with another default, must leave the stored one
    // alone.
    theSpacesAppUI.carryOutDatabaseCode(CZubSpacesAppUI::kCodeUpdateDatabase);
    EXPECT_EQ(std::wstring(QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kDbConnection, db.get())),
              L"DBQ=C:\\Data\\rooms.mdb;");
    CZubSpacesAppUI::m_cStrDefaultConnectODBC = L"DBQ=D:\\other.mdb;";
    theSpacesAppUI.carryOutDatabaseCode(CZubSpacesAppUI::kCodeUpdateDatabase);
    EXPECT_EQ(std::wstring(QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kDbConnection, db.get())),
              L"DBQ=C:\\Data\\rooms.mdb;");
}

TEST_F(KavraxActions, RoomBookCodesAskForObjectsWhenNoneAreEditedAndShowTheSheetAgain) {
    theSpacesAppUI.LeereArrays();
    for (int code : {CZubSpacesAppUI::kCodeExcel, CZubSpacesAppUI::kCodeInsertTable}) {
        aced::output::clearCaptured();
        win::ui::inputQueue().pushToken(L"");  // nothing selected
        // A result of 1 means that the sheet is to be shown again, 0 that the loop ends. An empty
        // selection is no reason to leave the sheet, so both codes give 1.
        EXPECT_EQ(theSpacesAppUI.carryOutSheetCode(code, nullptr), 1) << code;
        EXPECT_TRUE(win::ui::inputQueue().empty()) << code;
        EXPECT_NE(aced::output::captured().find(L"Select objects"), std::wstring::npos) << code;
    }
}

// The host commands of the database modules, as those modules would register them: each run
// is counted by its name.
std::vector<std::wstring>& hostCommandsRun() {
    // The commands are registered as plain functions, so their lambdas cannot capture a local
    // list; they reach the record through this function instead.
    static std::vector<std::wstring> names;
    return names;
}

TEST_F(KavraxActions, DatabaseCodesEndTheLoopAndHandTheWorkToTheDatabaseModules) {
    acedRegCmds->addCommand(L"DB_MODULES", L"ARCH_DB_UPDATE", L"ARCH_DB_UPDATE", ACRX_CMD_MODAL,
                            [] { hostCommandsRun().push_back(L"ARCH_DB_UPDATE"); });
    acedRegCmds->addCommand(L"DB_MODULES", L"ARCH_DWG_UPDATE", L"ARCH_DWG_UPDATE", ACRX_CMD_MODAL,
                            [] { hostCommandsRun().push_back(L"ARCH_DWG_UPDATE"); });
    CZubSpacesAppUI::m_cStrDefaultConnectODBC = L"DBQ=C:\\Data\\rooms.mdb;";
    const struct {
        int code;
        std::vector<std::wstring> run;
    } cases[] = {
        {CZubSpacesAppUI::kCodeUpdateDatabase, {L"ARCH_DB_UPDATE"}},
        {CZubSpacesAppUI::kCodeUpdateDrawing, {L"ARCH_DWG_UPDATE"}},
        {CZubSpacesAppUI::kCodeOpenDatabase, {}},  // starts no program
        {CZubSpacesAppUI::kCodeRemoveParent, {}},
    };
    for (const auto& c : cases) {
        // Emptied before each code so that the comparison sees just the commands this code
        // started, and an empty expected list really means that none ran.
        hostCommandsRun().clear();
        EXPECT_EQ(theSpacesAppUI.carryOutSheetCode(c.code, nullptr), 0) << c.code;
        EXPECT_EQ(hostCommandsRun(), c.run) << c.code;
    }
    // The registry outlives the test. Without this, later tests that carry out a database code
    // would still run these two commands.
    acedRegCmds->removeGroup(L"DB_MODULES");
    EXPECT_EQ(std::wstring(QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kDbConnection, db.get())),
              L"DBQ=C:\\Data\\rooms.mdb;");
}

// ---- graphical queries ---------------------------------------------------------------------------

AcDbObjectId layerNamed(AcDbDatabase* db, const wchar_t* name) {
    AcDbLayerTable* table = nullptr;
    db->getLayerTable(table, AcDb::kForRead);
    AcDbObjectId id;
    table->getAt(name, id);
    table->close();
    return id;
}

TEST_F(KavraxActions, QueryRunsOnItsLayerAndEndQueryRestoresOnce) {
    // Gives the drawing an entity, so that it has extents from which a legend position can be
    // taken.
    addSquare(db.get(), 0);
    const AcDbObjectId before = db->clayer();
    AcCmColor red;
    red.setColorIndex(1);
    // The colour is 1 when the query starts and is changed to 3 while it runs. Getting 1 back at
    // the end shows that endQuery uses what startQuery saved and not the colour of the moment.
    db->setCecolor(red);
    ASSERT_EQ(CZubSpacesAppUI::startQuery(L"Q", db.get()), 1);
    EXPECT_EQ(db->clayer(), layerNamed(db.get(), L"Q"));
    // No block "Q": the legend sits at the top-left corner of the extents.
    const AcGePoint3d legend = QuorvelSpacePrefs::getPtLegende(db.get());
    EXPECT_DOUBLE_EQ(legend.x, db->extmin().x);
    EXPECT_DOUBLE_EQ(legend.y, db->extmax().y);
    AcCmColor green;
    green.setColorIndex(3);
    db->setCecolor(green);
    EXPECT_EQ(CZubSpacesAppUI::endQuery(db.get()), 1);
    EXPECT_EQ(db->clayer(), before);
    EXPECT_EQ(db->cecolor().colorIndex(), 1);
    // The saved state is used up by the first call, so a second one finds no running query,
    // restores nothing and returns 0.
    EXPECT_EQ(CZubSpacesAppUI::endQuery(db.get()), 0);
}

TEST_F(KavraxActions, QueryLegendStartsAtTheQueryBlockAndEachHatchAddsAnEntry) {
    // The block carries the query's name, and that is how startQuery finds its reference: the
    // legend starts at the insertion point (20, 30) and not at a corner of the extents.
    const AcDbObjectId blockId = zubtest::AddEmptyBlock(db.get(), L"Q");
    ASSERT_FALSE(blockId.isNull());
    appendToModel(db.get(), new AcDbBlockReference(AcGePoint3d(20, 30, 0), blockId));
    AcDbObjectIdArray spaces;
    for (double x : {0.0, 3.0}) {
        AcDbObjectId id;
        ASSERT_EQ(aecAddSpace(db.get(), AecGeProfile(AecGeRing::rectangle({x, 0}, {x + 2, 2})), L"S", 2.5, false, id),
                  Acad::eOk);
        spaces.append(id);
    }
    ASSERT_EQ(CZubSpacesAppUI::startQuery(L"Q", db.get()), 1);
    EXPECT_EQ(QuorvelSpacePrefs::getPtLegende(db.get()), AcGePoint3d(20, 30, 0));
    AcDbObjectIdArray first, second;
    first.append(spaces[0]);
    second.append(spaces[1]);
    EXPECT_EQ(CZubSpacesAppUI::hatchItNew(first, L"Office", 1, L"SOLID", 1.0, 0.0), 1);
    const AcGePoint3d next = QuorvelSpacePrefs::getPtLegende(db.get());
    EXPECT_EQ(next.x, 20.0);
    EXPECT_LT(next.y, 30.0);  // the next entry goes below the first
    EXPECT_EQ(CZubSpacesAppUI::hatchItNew(second, L"Store", 3, L"SOLID", 1.0, 0.0), 1);
    EXPECT_LT(QuorvelSpacePrefs::getPtLegende(db.get()).y, next.y);
    // Until the query ends, the current colour stays that of the last hatch, here 3.
    EXPECT_EQ(db->cecolor().colorIndex(), 3);
    EXPECT_EQ(CZubSpacesAppUI::endQuery(db.get()), 1);
    // Two hatches of spaces, two of legend entries, their frames and texts: all query results.
    CZubSpacesAppUI::deleteQueryResults(L"Q", db.get());
    EXPECT_EQ(zubtest::BlockEntities(db.get()).size(), 3u);  // the block reference and the two spaces
}

TEST_F(KavraxActions, DeleteQueryResultsErasesOnlyMarkedTextsHatchesAndPolylines) {
    // The application name has to be registered in the drawing before extended data under it can
    // be attached to an entity.
    acdbRegApp(L"KAV_RIN");
    const auto mark = [](AcDbEntity* entity, const wchar_t* layer, bool second) {
        // The defaults have to come first, since they also set the layer and would overwrite the
        // one given in the next step.
        entity->setDatabaseDefaults();
        entity->setLayer(layer);
        resbuf* data = second ? acutBuildList(1001, L"KAV_RIN", 1000, L"Query", 1000, L"more", RTNONE)
                              : acutBuildList(1001, L"KAV_RIN", 1000, L"Query", RTNONE);
        entity->setXData(data);
        // setXData takes a copy, so the list still belongs to the caller and is freed here.
        acutRelRb(data);
        return entity;
    };
    // The layer must exist before an entity can be put on it by name.
    ASSERT_EQ(test_layer(L"Q", 0), RTNORM);
    const AcDbObjectId text = appendToModel(db.get(), mark(new AcDbText(AcGePoint3d(), L"a"), L"Q", false));
    const AcDbObjectId twoItems = appendToModel(db.get(), mark(new AcDbHatch(), L"Q", true));
    const AcDbObjectId otherLayer = appendToModel(db.get(), mark(new AcDbText(AcGePoint3d(), L"b"), L"0", false));
    auto* reference = new AcDbBlockReference();
    const AcDbObjectId insert = appendToModel(db.get(), mark(reference, L"Q", false));
    CZubSpacesAppUI::deleteQueryResults(L"Q", db.get());
    EXPECT_FALSE(exists(text));
    // Each survivor differs from the erased text in one respect: the hatch carries a second string
    // after "Query", the second text lies on layer 0, and the insert is a block reference, which
    // is not among the kinds that are deleted.
    for (const AcDbObjectId& id : {twoItems, otherLayer, insert}) EXPECT_TRUE(exists(id));
}

// ---- the user-interface service ------------------------------------------------------------------

struct Service {
    // Stays null if the class is not registered or the created object is of another kind; the test
    // checks for null before using it.
    KavrinUIArxService* object = nullptr;
    Service() {
        // Creates the service by its class name through the runtime class system, as a client
        // without its constructor would. The holder owns the object and deletes it at the end of
        // the block.
        if (AcRxClass* cls = acrxFindClass(L"KavrinUIArxService")) object = KavrinUIArxService::cast(cls->create());
    }
    ~Service() { delete object; }
};

TEST_F(KavraxActions, ServiceKeepsOneProtocolBetweenCalls) {
    EXPECT_TRUE(acrxServiceIsRegistered(L"KavrinUIArxService"));
    {
        Service s;
        ASSERT_NE(s.object, nullptr);
        // The protocol outlives the service object, so one left by earlier code is removed first.
        // Without a protocol, the four calls that follow must all answer 0.
        s.object->deleteExlProtokoll();
        EXPECT_EQ(s.object->neueZeile(0), 0);
        EXPECT_EQ(s.object->setZelle(L"A", L"x", 0, 0), 0);
        EXPECT_EQ(s.object->setZelleDouble(L"A", 1.0, 0, 0), 0);
        EXPECT_EQ(s.object->printToExcel(L""), 0);
        s.object->setStartZelle(5, 2);
        EXPECT_EQ(s.object->createExlProtokoll(0), 1);
        s.object->setStartZelle(5, 2);
        EXPECT_EQ(s.object->createExlProtokoll(0), 1);  // the second replaces the first: row 0
    }
    {
        Service s;
        // This is a new service object, yet it goes on with the protocol made in the block before:
        // from row 0 to row 1. The start cell set before createExlProtokoll has no effect on the
        // new protocol, otherwise the row would not be 1.
        EXPECT_EQ(s.object->neueZeile(0), 1);
        s.object->setStartZelle(5, 2);
        // After a start cell is set, the next new row is the start row itself, 5 and not 6.
        EXPECT_EQ(s.object->neueZeile(0), 5);
        EXPECT_EQ(s.object->setZelle(L"A", L"x", 0, 0), 1);
        s.object->deleteExlProtokoll();
        wchar_t buffer[8];
        std::wcscpy(buffer, L"keep");
        EXPECT_EQ(s.object->getConnectionStringOfDB(buffer, 8), 0);
        EXPECT_EQ(std::wstring(buffer), L"keep");
    }
}

// ---- the area-group watcher ----------------------------------------------------------------------

TEST_F(KavraxActions, WatcherListsEachNewAreaGroupOnce) {
    deleteAreaGroupWatcher(db.get());
    EXPECT_EQ(ZUB_GetAllAreaGroups(db.get()), nullptr);
    // The watcher must be in place before the zone is appended, because here it learns of the zone
    // from the notice that appending sends.
    ensureAreaGroupWatcher(db.get());
    const AcDbObjectId zone = appendToModel(db.get(), new AecDbZone());
    AcDbObjectIdArray* groups = ZUB_GetAllAreaGroups(db.get());
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->length(), 1);
    EXPECT_TRUE(groups->contains(zone));
    // The array is handed over to the caller, who has to delete it; with no watcher the function
    // gives null, as checked above.
    delete groups;

    QuorvelSpacePrefs* prefs = nullptr;
    ASSERT_TRUE(QuorvelSpacePrefs::openForRead(prefs, db.get()));
    // The watcher is reached through the preferences object, which therefore stays open until the
    // last use of the pointer.
    CWatchNewAecDbAreaGroup* watcher = prefs->getMsgNewAecDbAreaGroup();
    AecDbZone* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, zone, AcDb::kForRead), Acad::eOk);
    watcher->objectAppended(open);  // a second notice of the same group adds nothing
    open->close();
    EXPECT_EQ(watcher->ids().length(), 1);
    prefs->close();
}

// ---- context menus -------------------------------------------------------------------------------

TEST_F(KavraxActions, ModifySpaceIsEnabledForOneSpaceOnly) {
    auto* space = new AecDbSpace();
    const AcDbObjectId one = appendToModel(db.get(), space);
    const AcDbObjectId two = appendToModel(db.get(), new AecDbSpace());
    AcDbObjectId wall;
    ASSERT_EQ(aecAddWall(db.get(), AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0), 0.2, 2.5, AecDbWall::kCenter, wall),
              Acad::eOk);
    // A tag anchored to a space counts as that space.
    AcDbObjectId tagDef, tag;
    ASSERT_EQ(aecAddMvBlockDef(db.get(), L"RoomTag", {}, tagDef), Acad::eOk);
    ASSERT_EQ(aecAddMvBlockRef(db.get(), tagDef, AcGePoint3d(1, 1, 0), one, tag), Acad::eOk);
    KavraxContextMenu menu;
    ASSERT_NE(menu.m_pMenu, nullptr);
    const struct {
        std::vector<AcDbObjectId> ids;
        bool enabled;
    } cases[] = {{{one}, true}, {{tag}, true}, {{one, two}, false}, {{wall}, false}};
    for (const auto& c : cases) {
        AcDbObjectIdArray ids;
        for (const AcDbObjectId& id : c.ids) ids.append(id);
        void* context = menu.getMenuContext(AecDbSpace::desc(), ids);
        ASSERT_NE(context, nullptr);
        // The context is a pointer to a menu handle, not the handle itself, so it is read through
        // once before the Windows menu functions can use it.
        HMENU handle = *static_cast<HMENU*>(context);
        ASSERT_NE(handle, nullptr);
        // For an unknown item GetMenuState returns all bits set, which would read as greyed. The
        // two rows that expect an enabled item therefore also prove that the item is in the menu.
        const UINT state = GetMenuState(handle, KavraxContextMenu::kModifySpace, MF_BYCOMMAND);
        EXPECT_EQ((state & MF_GRAYED) == 0, c.enabled) << c.ids.size();
    }
}

TEST_F(KavraxActions, SpaceMenuItemsSendTheirCommandLines) {
    AcApDocument* doc = nullptr;
    ASSERT_EQ(aced::documents::newDrawing(doc), Acad::eOk);
    KavraxContextMenu menu;
    const struct {
        UINT item;
        std::vector<std::wstring> typed;
    } cases[] = {
        {40004, {L"Arch_Space_Info"}},
        {KavraxContextMenu::kModifySpace, {L"ARCH_MODIFY_SPACE", L""}},
    };
    for (const auto& c : cases) {
        win::ui::inputQueue().clear();
        menu.onCommand(c.item);
        std::vector<std::wstring> typed;
        // What the menu sends lands in the same queue that feeds scripted input. Taking everything
        // out gives the exact sequence and leaves nothing behind that a later prompt could read as
        // an answer.
        for (const win::ui::ScriptItem& item : win::ui::inputQueue().takeAll()) typed.push_back(item.text);
        EXPECT_EQ(typed, c.typed) << c.item;
    }
    aced::documents::closeAll(true);
    // Opening and closing documents changes the working database, so the fixture's drawing is put
    // back before its TearDown runs.
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(KavraxActions, HatchingOffForAllReachesEveryAreaGroup) {
    aecEnsureZoneContent(db.get());
    AcDbObjectId first, second;
    ASSERT_EQ(aecAddZone(db.get(), L"A", AcDbObjectId::kNull, AcGePoint3d::kOrigin, first), Acad::eOk);
    ASSERT_EQ(aecAddZone(db.get(), L"B", AcDbObjectId::kNull, AcGePoint3d::kOrigin, second), Acad::eOk);
    ensureAreaGroupWatcher(db.get());
    AcDbObjectIdArray views;
    ASSERT_GT(getViewsForGroups(views), 0);
    // The views' properties have the component the menu switches.
    for (int i = 0; i < views.length(); ++i) {
        AecDbDispProps* props = nullptr;
        ASSERT_EQ(aecOpenObject(props, aecDefaultDisplayProps(views[i]), AcDb::kForWrite), Acad::eOk);
        // The component is added to the default properties before the menu runs, so that each
        // group's override has a component of that name to be found and switched off.
        props->components().add(L"Objekt");
        props->close();
    }
    QuorvelAreaGroupContextMenu menu;
    AcDbObjectIdArray picked;
    // Just the first group is picked. The command for all must still reach the second, which is
    // why both are checked below, in each of the views.
    picked.append(first);
    menu.getMenuContext(AecDbZone::desc(), picked);
    menu.onCommand(QuorvelAreaGroupContextMenu::kRemoveAll);
    for (const AcDbObjectId& group : {first, second}) {
        for (int i = 0; i < views.length(); ++i) {
            AecDbDispProps* props = nullptr;
            // Reads the group's own override for this view and not the shared default, since the
            // hatching is switched per group.
            ASSERT_EQ(acdbOpenObject(props, getOrCreateDisplayOverride(group, views[i]), AcDb::kForRead), Acad::eOk);
            const AecDispCompEnt* hatch = props->components().find(L"Objekt");
            ASSERT_NE(hatch, nullptr);
            EXPECT_FALSE(hatch->isVisible());
            props->close();
        }
    }
}

// Unloading takes the menus off the classes and deletes them, so that the next load makes new
// ones without leaving the old behind.
TEST_F(KavraxActions, UnloadingDeletesTheContextMenus) {
    CZubSpacesAppUI& ui = theSpacesAppUI;
    // Relies on the module's load having made the menus; the test takes them away and must leave
    // them as it found them.
    ASSERT_NE(ui.m_pSpaceMenu, nullptr) << "made at load";
    removeKavraxContextMenus();
    EXPECT_EQ(ui.m_pSpaceMenu, nullptr);
    EXPECT_EQ(ui.m_pAreaGroupMenu, nullptr);
    removeKavraxContextMenus();  // a second unload finds nothing to delete
    // Puts new menus in place, which shows that adding works after a removal and gives later tests
    // and the real unloading menus to work with.
    addKavraxContextMenus(nullptr);
    EXPECT_NE(ui.m_pSpaceMenu, nullptr);
    EXPECT_NE(ui.m_pAreaGroupMenu, nullptr);
}

}  // namespace
