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
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "AecDbZone.h"
#include "AecDisplay.h"
#include "AecMsgManager.h"
#include "CMenu.h"
#include "KavraxContextMenu.h"
#include "KavrinNewObjectMsg.h"
#include "KavrinUIArxService.h"
#include "QuorvelSpacePrefs.h"
#include "ZubSpacesApp.h"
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

AcDbObjectId addSquare(AcDbDatabase* db, double x) {
    auto* polyline = new AcDbPolyline();
    const AcGePoint2d corners[] = {{x, 0}, {x + 2, 0}, {x + 2, 2}, {x, 2}};
    for (unsigned i = 0; i < 4; ++i) polyline->addVertexAt(i, corners[i]);
    polyline->setClosed(true);
    return appendToModel(db, polyline);
}

bool exists(const AcDbObjectId& id) {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk) return false;
    object->close();
    return true;
}

int visibilityOf(const AcDbObjectId& id) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return -1;
    const int visibility = entity->visibility();
    entity->close();
    return visibility;
}

void setVisibilityOf(const AcDbObjectId& id, AcDb::Visibility visibility) {
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    entity->setVisibility(visibility);
    entity->close();
}

class KavraxActions : public arch::testing::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        win::ui::inputQueue().clear();
        aecEnsureStandardContent(db.get());
        aecProvideViewReps(db.get());
        CZubAecSpacesApp::initStandardDictEntries(db.get());
        CZubSpacesAppUI::m_cStrDefaultConnectODBC = L"";
    }
    void TearDown() override {
        deleteAreaGroupWatcher(db.get());
        theSpacesAppUI.m_aIdsForAction.setLogicalLength(0);
        CZubSpacesAppUI::m_cStrDefaultConnectODBC = L"";
        win::ui::inputQueue().clear();
        WorkingDrawing::TearDown();
    }
};

// ---- showing objects highlighted ------------------------------------------------------------

TEST_F(KavraxActions, ShownObjectsGetTheirOwnVisibilityBackAlsoAfterAFailedOpen) {
    const AcDbObjectId visible = addSquare(db.get(), 0), erased = addSquare(db.get(), 3), hidden = addSquare(db.get(), 6);
    setVisibilityOf(hidden, AcDb::kInvisible);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, erased, AcDb::kForWrite), Acad::eOk);
    entity->erase();
    entity->close();

    CZubSpacesAppUI& ui = theSpacesAppUI;
    ui.m_aIdsForAction.setLogicalLength(0);
    for (const AcDbObjectId& id : {visible, erased, hidden}) ui.m_aIdsForAction.append(id);
    std::vector<CZubSpacesAppUI::SavedVisibility> saved;
    ui.AusleuchtenDesArraysEin(saved);
    EXPECT_EQ(visibilityOf(hidden), AcDb::kVisible);
    ui.AusleuchtenDesArraysAus(saved);
    EXPECT_EQ(visibilityOf(visible), AcDb::kVisible);
    EXPECT_EQ(visibilityOf(hidden), AcDb::kInvisible);
}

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
    EXPECT_EQ(CZubSpacesAppUI::getPathAndFileNameOfDB(buffer, 17), 0);  // 17 characters need 18
    EXPECT_EQ(std::wstring(buffer), L"untouched");
    EXPECT_EQ(CZubSpacesAppUI::getPathAndFileNameOfDB(buffer, 18), 1);
    EXPECT_EQ(std::wstring(buffer), L"C:\\Data\\rooms.mdb");
    std::wcscpy(buffer, L"untouched");
    EXPECT_EQ(CZubSpacesAppUI::getDefaultConnectString(buffer, 4), 0);
    EXPECT_EQ(std::wstring(buffer), L"untouched");
}

TEST_F(KavraxActions, UpdateDatabaseStoresTheConnectionOnlyInADrawingWithoutOne) {
    CZubSpacesAppUI::m_cStrDefaultConnectODBC = L"DBQ=C:\\Data\\rooms.mdb;";
    theSpacesAppUI.carryOutDatabaseCode(CZubSpacesAppUI::kCodeUpdateDatabase);
    EXPECT_EQ(std::wstring(QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kDbConnection, db.get())),
              L"DBQ=C:\\Data\\rooms.mdb;");
    CZubSpacesAppUI::m_cStrDefaultConnectODBC = L"DBQ=D:\\other.mdb;";
    theSpacesAppUI.carryOutDatabaseCode(CZubSpacesAppUI::kCodeUpdateDatabase);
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
    addSquare(db.get(), 0);
    const AcDbObjectId before = db->clayer();
    AcCmColor red;
    red.setColorIndex(1);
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
    EXPECT_EQ(CZubSpacesAppUI::endQuery(db.get()), 0);
}

TEST_F(KavraxActions, DeleteQueryResultsErasesOnlyMarkedTextsHatchesAndPolylines) {
    acdbRegApp(L"KAV_RIN");
    const auto mark = [](AcDbEntity* entity, const wchar_t* layer, bool second) {
        entity->setDatabaseDefaults();
        entity->setLayer(layer);
        resbuf* data = second ? acutBuildList(1001, L"KAV_RIN", 1000, L"Query", 1000, L"more", RTNONE)
                              : acutBuildList(1001, L"KAV_RIN", 1000, L"Query", RTNONE);
        entity->setXData(data);
        acutRelRb(data);
        return entity;
    };
    ASSERT_EQ(test_layer(L"Q", 0), RTNORM);
    const AcDbObjectId text = appendToModel(db.get(), mark(new AcDbText(AcGePoint3d(), L"a"), L"Q", false));
    const AcDbObjectId twoItems = appendToModel(db.get(), mark(new AcDbHatch(), L"Q", true));
    const AcDbObjectId otherLayer = appendToModel(db.get(), mark(new AcDbText(AcGePoint3d(), L"b"), L"0", false));
    auto* reference = new AcDbBlockReference();
    const AcDbObjectId insert = appendToModel(db.get(), mark(reference, L"Q", false));
    CZubSpacesAppUI::deleteQueryResults(L"Q", db.get());
    EXPECT_FALSE(exists(text));
    for (const AcDbObjectId& id : {twoItems, otherLayer, insert}) EXPECT_TRUE(exists(id));
}

// ---- the user-interface service ------------------------------------------------------------------

struct Service {
    KavrinUIArxService* object = nullptr;
    Service() {
        if (AcRxClass* cls = acrxFindClass(L"KavrinUIArxService")) object = KavrinUIArxService::cast(cls->create());
    }
    ~Service() { delete object; }
};

TEST_F(KavraxActions, ServiceKeepsOneProtocolBetweenCalls) {
    EXPECT_TRUE(acrxServiceIsRegistered(L"KavrinUIArxService"));
    {
        Service s;
        ASSERT_NE(s.object, nullptr);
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
        EXPECT_EQ(s.object->neueZeile(0), 1);
        s.object->setStartZelle(5, 2);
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
    ensureAreaGroupWatcher(db.get());
    const AcDbObjectId zone = appendToModel(db.get(), new AecDbZone());
    AcDbObjectIdArray* groups = ZUB_GetAllAreaGroups(db.get());
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->length(), 1);
    EXPECT_TRUE(groups->contains(zone));
    delete groups;

    QuorvelSpacePrefs* prefs = nullptr;
    ASSERT_TRUE(QuorvelSpacePrefs::openForRead(prefs, db.get()));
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
    KavraxContextMenu menu;
    ASSERT_NE(menu.m_pMenu, nullptr);
    const struct {
        std::vector<AcDbObjectId> ids;
        bool enabled;
    } cases[] = {{{one}, true}, {{one, two}, false}, {{wall}, false}};
    for (const auto& c : cases) {
        AcDbObjectIdArray ids;
        for (const AcDbObjectId& id : c.ids) ids.append(id);
        void* context = menu.getMenuContext(AecDbSpace::desc(), ids);
        ASSERT_NE(context, nullptr);
        HMENU handle = *static_cast<HMENU*>(context);
        ASSERT_NE(handle, nullptr);
        const UINT state = GetMenuState(handle, KavraxContextMenu::kModifySpace, MF_BYCOMMAND);
        EXPECT_EQ((state & MF_GRAYED) == 0, c.enabled) << c.ids.size();
    }
}

}  // namespace
