// A drawing as the room finder meets it once WessicDBX is loaded: the wall wrapper registered as
// a view, the drawing's representation objects made, the drawing the working one.
#pragma once

#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AecApp.h"
#include "AecDisplay.h"
#include "ArchDbDispRepWallWrap.h"

struct FinderDrawing {
    FinderDrawing() {
        static const bool registered = [] {
            ArchDbDispRepWallWrap::rxInit();
            aecRegisterView(ArchDbDispRepWallWrap::desc(), 0);
            return true;
        }();
        (void)registered;
        viewReps = aecProvideViewReps(&db);
        acdbHostApplicationServices()->setWorkingDatabase(&db);
    }
    ~FinderDrawing() { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }

    AcDbDatabase db{true, true};
    Acad::ErrorStatus viewReps = Acad::eOk;
};
