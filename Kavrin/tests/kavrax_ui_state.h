// The spaces application's run-time state that one in-process test leaves behind and the next
// must not see: the user interface's arrays, AEC geometry and modes, and the room finder's result.
#pragma once

#include "AecDisplay.h"
#include "FindRooms.h"
#include "KavrinNewObjectMsg.h"
#include "QuorvelSpaceBase.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"
#include "arch_working_drawing.h"
#include "win/ui_driver.h"

inline void resetSpacesUi() {
    CZubSpacesAppUI& ui = theSpacesAppUI;
    ui.LeereArrays();
    ui.clearAecGeometry();
    ui.m_eWasTun = QuorvelSpaceBase::kNichts;
    ui.m_bGruppenModus = 0;
    ui.m_bRaeumeAusWaenden = 0;
    GetAppFromDbx().bSkipNextCommandEnded = 0;
}

// Frees the rooms the room finder found last.
inline void releaseFoundRooms() {
    CZubAecSpacesApp& app = GetAppFromDbx();
    delete app.pRoomObArray;
    app.pRoomObArray = nullptr;
}

// A drawing as the spaces application finds it: the AEC standard content and view
// representations and the standard dictionary entries, with no typed input pending and the
// run-time state reset.
inline void prepareSpacesDrawing(AcDbDatabase* db) {
    win::ui::inputQueue().clear();
    aecEnsureStandardContent(db);
    aecProvideViewReps(db);  // as the modules' drawing set-up makes them
    CZubAecSpacesApp::initStandardDictEntries(db);
    resetSpacesUi();
}

// A working drawing prepared for the spaces application, cleaned up after each test as its
// unloading would: the run-time state reset, the finder's rooms freed, the area-group watcher gone.
class SpacesDrawing : public arch::testing::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        prepareSpacesDrawing(db.get());
    }
    void TearDown() override {
        resetSpacesUi();
        win::ui::inputQueue().clear();
        releaseFoundRooms();
        deleteAreaGroupWatcher(db.get());
        WorkingDrawing::TearDown();
    }
};
