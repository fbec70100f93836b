// Rooms of the older element model as areas: a room list's elements (in chain order) turned into
// the point and bulge arrays of a closed polyline, areas and perimeters of bulge polygons and
// polylines, and the area and perimeter texts ("M2", "M1") of a room's room-info insert, less the
// deduction outlines that the insert lists under "ABZUG". The arrays are parallel and indexed
// from 0: bulge i belongs to the segment from point i to point i + 1, the bulge at the last index
// to the closing segment; functions take the last index, not the count. Results: RTNORM (5100)
// or RTERROR (-5001) unless a comment says otherwise.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// The results of update_room_area besides RTNORM.
enum PbRoomAreaResult {
    PB_ROOM_NO_LIST = -1,      // the element belongs to no room list
    PB_ROOM_NO_ELEMENTS = -2,  // the room's elements cannot be gathered
    PB_ROOM_NO_RINF = -3,      // no member carries the "RINF" list
    PB_ROOM_NO_INFO = -4,      // the room-info entity cannot be found
    PB_ROOM_NO_MEASURE = -5,   // area and perimeter cannot be measured
};

extern "C" {
// The ring of the set's k elements (k at least 2; the arrays hold k + 2 entries): point 0 the free
// end of the first element, point i the joint of elements i - 1 and i, last k - 1; each bulge is
// the element's own (a polyline's first bulge, 0 for other kinds, so an ARC is a chord), negated
// when the ring runs through the element from its stored end to its stored start. RTERROR,
// reported, when the set or a member cannot be read; fewer than two elements: RTERROR, last 0.
DORVAN18_EXPORT int get_array_point_bulge(const ads_name set, ads_point* points, double* bulges, int* last);
// 1 when the ring that get_array_point_bulge filled from the set is the set's own chain: the set
// has last + 1 elements and element i runs between point i and point i + 1 (the last element back
// to point 0), so the chain ends where it began and has no gap; 0 otherwise, also when the set
// cannot be read. The ring reader itself closes any chain with its last segment.
DORVAN18_EXPORT int pb_ring_is_closed(const ads_name set, const ads_point* points, int last);
// The area of the bulge polygon (never negative) and the summed lengths of the set's elements
// (a polyline's segments, else the horizontal distance of the element's end points).
DORVAN18_EXPORT int get_room_area_perimeter(const ads_point* points, const double* bulges, int last, double* area,
                                            double* perimeter, const ads_name set);
DORVAN18_EXPORT double get_bulge_polygon_area(const ads_point* points, const double* bulges, int last);
// The signed area between the chord and the arc, the signed radius (1.0, reported, for a
// sagitta below 1e-8) and the included angle 4 atan b of a bulge arc.
DORVAN18_EXPORT double get_bulge_segment_area(const ads_point p, const ads_point q, double bulge);
DORVAN18_EXPORT double get_bulge_radius(const ads_point p, const ads_point q, double bulge);
DORVAN18_EXPORT double get_bulge_angle(double bulge);
// A POLYLINE measured by walking its vertices: the area includes the closing chord of an open
// one, the length does not.
DORVAN18_EXPORT int get_polyline_area_length(const ads_name ent, double* area, double* length);
// 1 for a POLYLINE or LWPOLYLINE on a layer beginning "Z_", else 0.
DORVAN18_EXPORT int is_room_polyline(const ads_name ent);
// 1 with the entity named by the handle after the element's "RINF", else 0.
DORVAN18_EXPORT int get_room_info_entity(const ads_name ent, ads_name info);
// 1 when the insert's "ABZUG" list was read: the area (zeroed first) and the length (added to)
// of its polylines; 0 without one.
DORVAN18_EXPORT int get_deduction_area(const ads_name info, double* area, double* length);
// "M2" gets "%4.2fm%%1902" of the area, "M1" "%4.2fm" of the perimeter.
DORVAN18_EXPORT int write_room_area_texts(const ads_name info, double area, double perimeter);
// Recomputes the texts of the element's room (or of the room polyline); the name becomes the
// member that carries "RINF". RTNORM or a PbRoomAreaResult.
DORVAN18_EXPORT int update_room_area(ads_name ent);
// Updates every room that the set's entities belong to, each room once; messages for rooms
// whose elements cannot be gathered or measured. Always 1.
DORVAN18_EXPORT int RechneFlaechenDerBeruehrtenRaeumeNeu(const ads_name set);
}
