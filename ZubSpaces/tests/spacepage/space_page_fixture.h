// Kavrax loaded in process once per test program, and a fixture with a new working drawing that
// holds two rooms made from walls (the rectangle (0,0)-(10,4) with a partition at x = 6).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "AcDbBlockTable.h"
#include "AcDbPolyline.h"
#include "AecApp.h"
#include "AecDbWall.h"
#include "AecDisplay.h"
#include "FindRooms.h"
#include "OptionsProperty.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"
#include "arch_fixtures.h"
#include "kavrax_ui_state.h"
#include "arch_module_sandbox.h"
#include "arch_working_drawing.h"
#include "afxres_chain.h"
#include "rxdlinker.h"
#include "win/ui_driver.h"

namespace spacepage {

// The sheet's view of the application's state: its mode and selections, no new spaces.
struct SheetState : COptionsUiState {
    int getMode() const override { return theSpacesAppUI.m_eWasTun; }
    const AcDbObjectIdArray& getSelectedSpaces() const override { return theSpacesAppUI.m_aIdsRaeume; }
    const AcDbObjectIdArray& getSelectedGroups() const override { return theSpacesAppUI.m_aIdsHierarchien; }
    int getNumNewAecSpaces() const override { return 0; }
    int getNumNewGeometries() const override { return 0; }
    int createSpacesOnApply() const override { return theSpacesAppUI.createSpacesOnApply(); }
};

// A "@probe" line of the script runs the function while the probe lives.
class Probe {
public:
    explicit Probe(std::function<void()> onProbe) {
        win::ui::setEventHandler(L"probe", [f = std::move(onProbe)](const win::ui::ScriptItem&, std::wstring&) {
            f();
            return true;
        });
    }
    ~Probe() { win::ui::setEventHandler(L"probe", {}); }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
};


inline const std::filesystem::path& tempFolder() {
    static const arch::testing::TempFolder folder{"space-page-test"};
    return folder.path();
}

class KavraxEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        arch::testing::pointPlatformAtTestFolder(tempFolder());
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Dorvan18.dbx", false));
        ASSERT_TRUE(acrxDynamicLinker->loadModule(L"Kavrax.arx", false));
    }
};

class RoomsDrawing : public arch::testing::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        win::ui::inputQueue().clear();
        aecEnsureStandardContent(db.get());
        aecProvideViewReps(db.get());
        CZubAecSpacesApp::initStandardDictEntries(db.get());
        resetSpacesUi();
        // The dialogs' templates and texts come from Kavrax's language library.
        m_previousResources = AfxGetResourceHandle();
        if (AecAppDbx* kavrax = AecAppDbx::find(L"Kavrax")) AfxSetResourceHandle(kavrax->resourceInstance());
    }
    void TearDown() override {
        AfxSetResourceHandle(m_previousResources);
        resetSpacesUi();
        win::ui::inputQueue().clear();
        releaseFoundRooms();
        WorkingDrawing::TearDown();
    }
    // The walls' boundaries found, their AEC spaces made; the result stays in the run-time object.
    void findTwoBoundaries() {
        const AcGePoint3d corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {0, 4, 0}};
        AcDbObjectIdArray walls;
        for (int i = 0; i < 4; ++i) {
            AcDbObjectId id;
            aecAddWall(db.get(), corners[i], corners[(i + 1) % 4], 0.2, 2.5, AecDbWall::kCenter, id);
            walls.append(id);
        }
        AcDbObjectId partition;
        aecAddWall(db.get(), AcGePoint3d(6, 0, 0), AcGePoint3d(6, 4, 0), 0.2, 2.5, AecDbWall::kCenter, partition);
        walls.append(partition);
        GetAppFromDbx().createSpaces(walls, db.get(), 1);
    }
    // Two rooms from the walls' boundaries.
    AcDbObjectIdArray makeTwoRooms() {
        findTwoBoundaries();
        theSpacesAppUI.ErzeugeRaeume(false);
        AcDbObjectIdArray rooms = theSpacesAppUI.m_aIdsRaeume;
        theSpacesAppUI.LeereArrays();
        return rooms;
    }
    HINSTANCE m_previousResources = nullptr;

    // The closed polyline (0,0)-(5,4) in model space.
    AcDbObjectId addRectangle() {
        auto* polyline = new AcDbPolyline();
        const AcGePoint2d corners[] = {{0, 0}, {5, 0}, {5, 4}, {0, 4}};
        for (unsigned i = 0; i < 4; ++i) polyline->addVertexAt(i, corners[i]);
        polyline->setClosed(true);
        AcDbBlockTable* table = nullptr;
        db->getBlockTable(table, AcDb::kForRead);
        AcDbBlockTableRecord* model = nullptr;
        table->getAt(L"*Model_Space", model, AcDb::kForWrite);
        table->close();
        AcDbObjectId id;
        model->appendAcDbEntity(id, polyline);
        polyline->close();
        model->close();
        return id;
    }

    static void type(std::initializer_list<std::wstring> tokens) {
        for (const std::wstring& t : tokens) win::ui::inputQueue().pushToken(t);
    }
};

}  // namespace spacepage
