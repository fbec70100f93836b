// The command bodies of the spaces application, one per command of its command table.
#pragma once

void SpaceCommand();
void SpaceGroupCommand();
void SpaceInfoCommand();
void SpaceCalcCommand();
void SpaceExcelCommand();
void AboutCommand();
void RoomByPointCommand();
void PolyRoomsCommand();
void SpaceWallCommand();
void ExpAreaCommand();
void checkSpacesOverlapAndZones();
void DebugCommand();
void SplitAreaCommand();
void GrossAreaCommand();
void BlocksUpdateCommand();

// Rooms by picked points with the create-room dialog open: inside walls, or inside closed
// polylines.
void runRoomFinding(bool bFromPolylines);

// The debug command's menu and its two repairs: rooms sharing a bounding object, one pair at a
// time with the offer to erase one; every room taking back the values its stamp shows.
void debugMenu();
void checkDuplicateRooms();
void restoreRoomsFromStamps();
