// The chain of AEC walls joined end to end, collected from one start wall by following the walls'
// connections.
//
// A connection names the connected wall, an end code at this wall and one at the connected wall
// (1 the start, 3 the end; other codes are never followed). The next wall is looked for with four
// combinations of codes in turn, starting from the one that found the previous wall: 1 here with
// 3 there, 3 with 3, 1 with 1, 3 with 1. The flags keep that state from one search to the next; a
// new chain (an empty array) starts from the first combination.
#pragma once

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "adsdef.h"

#ifndef WESSICDBX_EXPORT
#define WESSICDBX_EXPORT
#endif

class AecDbWall;
class AecGeRing;

class WESSICDBX_EXPORT ArchGetWallsGroundPlan {
public:
    ArchGetWallsGroundPlan() = default;
    ArchGetWallsGroundPlan(const ArchGetWallsGroundPlan&) = default;
    ArchGetWallsGroundPlan& operator=(const ArchGetWallsGroundPlan&) = default;
    virtual ~ArchGetWallsGroundPlan() = default;

    // Appends the start wall and then, wall by wall, the best connected wall not yet in the array.
    // 1 when the chain ends; 1 at once when the start wall is in the array already (nothing
    // changes); 0 when a wall cannot be opened or is no AEC wall (the walls appended so far stay).
    int ReadInArrayAecWalls(const AcDbObjectId& startWall, AcDbObjectIdArray& walls);
    // The ring of the chain: not made here, always null.
    AecGeRing* ConvertArrayAecWalls(const AcDbObjectIdArray& walls);

    // The code looked for at the connected wall: 3 when set, 1 when clear.
    int m_bFarFlag = 1;
    // The code looked for at this wall: 1 when set, 3 when clear.
    int m_bNearFlag = 1;

private:
    // The next wall of the chain after the open `wall`; the null id when none fits.
    AcDbObjectId GetBestConnectedWall(const AcDbObjectIdArray& walls, AecDbWall* wall);
};

// Helpers of the module beside the class (not exported).
// 1 when the id is valid and opens for read as an AEC wall.
int isAecWall(const AcDbObjectId& id);
// isAecWall for the wall's entity name.
int isAecWallEntity(const ads_name entity);
// Highlights the entities of the array (`on`) or removes their highlight, each as a whole.
void highlightWalls(const AcDbObjectIdArray& walls, bool on);
// 1 when the id is an AEC wall whose connections can be walked; 0 otherwise.
int checkWallConnections(const AcDbObjectId& id);
