// The interactive room finding: closed boundaries found around the walls near the view or from
// the closed polylines of model space, shown as highlighted outlines, and rooms made at the
// points the user picks inside them.
#pragma once

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class AcDbDatabase;
class AecGeRing;
class CRoomObArray;

// Runs the room finder into `rooms`, which the caller owns: on the walls road (false) around
// the walls, mass elements and columns that cross the view enlarged by half its size, on the
// polyline road (true) from the closed polylines of model space (then the stamp settings of
// spaces are loaded). False, `rooms` untouched, when there are no walls or no polylines to use.
[[nodiscard]] KAVRAX_EXPORT bool findRooms(CRoomObArray& rooms, bool bFromPolylines, AcDbDatabase* db);

// Finds the boundaries and asks for points; false: walls road, true: polyline road.
void createRoomsByPoint(bool bFromPolylines);
// Draws the ring as highlighted vectors in XOR ink: a second call removes the drawing.
void toggleRingHighlight(const AecGeRing* ring);
// Lets KavraxDBX find the boundaries of the walls listed in m_aIdsNeueAecSpaces and make their
// AEC spaces.
void createSpacesFromWallList();
