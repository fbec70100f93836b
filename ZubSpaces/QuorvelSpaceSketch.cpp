/*
 * Holds one plot scale for the process and queues rooms and hierarchy nodes for update when it
 * changes.
 */
#include "QuorvelSpaceSketch.h"

#include <cmath>

#include "QuorvelSpacePrefs.h"
#include "ZubSpacesApp.h"
#include "rxclass.h"

ACRX_NO_CONS_DEFINE_MEMBERS(QuorvelSpaceSketch, AcDbEntity)

namespace {
double g_curScale = 1.0;
}  // namespace

void QuorvelSpaceSketch::setCurScale(double scale) {
    // Measured from the stored scale, so small steps add up: from 1.0, 1.000006 is ignored, then
    // 1.000012 passes.
    if (std::abs(scale - g_curScale) < 1e-5) return;
    g_curScale = scale;
    AcDbObjectIdArray rooms, nodes;
    CZubAecSpacesApp& app = GetAppFromDbx();
    app.getArrayOfAllObjects(L"ZUB_RAUM", rooms, nullptr);
    app.getArrayOfAllObjects(L"ZUB_HIER", nodes, nullptr);
    QuorvelSpacePrefs::appendIdRoomToUpdate(rooms, 0x408, nullptr);
    QuorvelSpacePrefs::appendIdRoomToUpdate(nodes, 0x8, nullptr);
}

double QuorvelSpaceSketch::getCurScale() { return g_curScale; }
