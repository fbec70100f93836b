// The interactive room finding: closed boundaries found around the walls near the view or from
// the closed polylines of model space, shown as highlighted outlines, and rooms made at the
// points the user picks inside them.
#pragma once

class AecGeRing;

// Finds the boundaries and asks for points; false: walls road, true: polyline road.
void createRoomsByPoint(bool bFromPolylines);
// Draws the ring as highlighted vectors in XOR ink: a second call removes the drawing.
void toggleRingHighlight(const AecGeRing* ring);
// Lets KavraxDBX find the boundaries of the walls listed in m_aIdsNeueAecSpaces and make their
// AEC spaces.
void createSpacesFromWallList();
