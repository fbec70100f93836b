// Plain entities of the older element model made from points in the current UCS: arcs, circles,
// lines, 3D faces, points and texts, each from an entity list handed to the host's entity
// creation, on the current layer (no layer group is written). The colour 1234 writes no colour
// group; any other value is written as it is. The normal N of arcs, circles, lines and texts is
// the z axis of the current UCS. Results: RTNORM when the host made the entity, else RTERROR
// (reported).
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// Centre converted into the object system of N, angles converted from the UCS into it.
DORVAN18_EXPORT int pb_make_arc(const ads_point centre, double startAngle, double endAngle, double radius, int color);
DORVAN18_EXPORT int pb_make_circ(const ads_point centre, double radius, int color);
// Both points converted into world coordinates.
DORVAN18_EXPORT int pb_make_line(const ads_point start, const ads_point end, int color);
// Corners in world coordinates; the edge flags (group 70) only when they are 0 or more.
DORVAN18_EXPORT int pb_make_face(const ads_point c1, const ads_point c2, const ads_point c3, const ads_point c4,
                                 int edgeFlags, int color);
DORVAN18_EXPORT int pb_make_point_p(const ads_point point, int color);
// A centred text at the position; a rotation strictly between pi/2 and 3pi/2 is turned by pi so
// that the text does not stand on its head.
DORVAN18_EXPORT int pb_make_text(const ads_point position, double height, const ACHAR* text, double rotation,
                                 int color);
// The same without the turn; the colour is written when the flag is not 1234.
DORVAN18_EXPORT int pb_make_text_col(const ads_point position, double height, const ACHAR* text, double rotation,
                                     int colorFlag, int color);
// A vertical face over start -> end, its top raised by the height, on the layer, by layer; edge
// i (0 to 3) is hidden when bit i of the edge bits is set (as group 70 of a face). The status of the face creator.
DORVAN18_EXPORT int pb_make_v_face(const ads_point start, const ads_point end, double height, int edgeBits,
                                   const ACHAR* layer);
// The foot of the perpendicular from the point onto the line through p1 and p2 in the plan, at
// the point's z; RTERROR when the line points coincide.
DORVAN18_EXPORT int pb_punkt_normal(const ads_point p1, const ads_point p2, const ads_point point, ads_point foot);
}
