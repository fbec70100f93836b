// Polylines with straight and bulged segments for the element model's utility library: a 2D or
// lightweight polyline read into a list of segment records, segments measured, bulge arcs turned
// into centre and radius and back, points located on arcs and along a polyline, the elevation
// read and set, and new polylines made from arrays of points and bulges.
//
// Geometry is worked out in the XY plane with one tolerance, 1e-5, for lengths, angles and
// bulges. A bulge is the tangent of a quarter of the arc's included angle, positive when the arc
// turns counter-clockwise, and belongs to the segment that starts at its vertex. Every swept
// angle below 1e-5 counts as a full turn. Results: RTNORM or RTERROR unless a comment says
// otherwise; "reported" marks failures that also go to the internal-error log.
#pragma once
#include <cstdint>

#include "adscodes.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// One segment of a polyline, an element of a singly linked list on the host's heap.
struct struct_poly {
    ads_point start;     // start vertex (world coordinates)
    ads_point end;       // end vertex
    std::int32_t index;  // number of the segment = index of its start vertex
    double bulge;        // bulge of the start vertex
    double length;       // chord of a straight segment, arc length of an arc segment
    struct_poly* next;
};

// Reads the polyline into a new list (the head is overwritten; the caller frees it with
// pb_free_struct_poly) and its number of segments: vertices - 1, plus the closing segment from
// the last vertex back to vertex 0 when closed. RTERROR (reported), list and count untouched,
// for an entity that is no 2D or lightweight polyline or cannot be read, and for a polyline of
// no segment (a closed one needs two vertices).
DORVAN18_EXPORT int pb_get_data_polyline(const ads_name ent, struct_poly** head, int* count);
// Frees every record; the head becomes null. RTNORM.
DORVAN18_EXPORT int pb_free_struct_poly(struct_poly** head);
// The chord (in space) for a bulge below 1e-5 in magnitude, else the arc length (0 when the arc
// has no centre).
DORVAN18_EXPORT void pb_get_length_polyseg(const ads_point start, const ads_point end, double bulge, double* length);
// The elevation of a POLYLINE (its header point converted into the UCS) or of an LWPOLYLINE
// (group 38); a missing group leaves the output as it was (RTNORM). RTERROR for other entities.
DORVAN18_EXPORT int pb_get_zKor_polyline(const ads_name ent, double* elevation);
// Replaces that value without conversion and updates the entity; a refused modify or update is
// reported.
DORVAN18_EXPORT int pb_set_zKor_polyline(const ads_name ent, double elevation);
// The circle of the bulge arc from start to end (centre keeps the start's z, radius in space):
// the status of the host's intersection of the two perpendicular bisectors; RTERROR, outputs
// untouched, for a bulge below 1e-5 in magnitude.
DORVAN18_EXPORT int pb_get_mp_rad_of_polyarc_p(const ads_point start, const ads_point end, double bulge,
                                               ads_point centre, double* radius);
// The bulge of the shorter arc from start to end on the circle, at most 1 in magnitude: negative
// when the centre lies right of start -> end, positive otherwise (a half circle gives +1).
// RTNORM.
DORVAN18_EXPORT int pb_get_bulge_of_arc(const ads_point start, const ads_point end, const ads_point centre,
                                        double radius, double* bulge);
// The arc tests on a known circle: the arc runs clockwise for a bulge below 1e-5, counter-
// clockwise otherwise; heights are ignored.
// RTNORM when the point lies within 1e-5 of the circle and on the arc.
DORVAN18_EXPORT int pb_point_lies_on_polyarc(const ads_point start, const ads_point end, double radius,
                                             const ads_point centre, double bulge, const ads_point point);
// The arc length from the start to a point on the arc; RTERROR when it is not on the arc.
DORVAN18_EXPORT int pb_get_dist_point_arcstart(const ads_point start, const ads_point end, double radius,
                                               const ads_point centre, double bulge, const ads_point point,
                                               double* length);
// The point at the arc length from the start (the start or the end with their own z at 0 and at
// the arc's length, else z 0); RTERROR when the distance runs past the end (the point is still
// set, on the circle).
DORVAN18_EXPORT int pb_get_point_arc_through_dist_arcstart(const ads_point start, const ads_point end,
                                                           double radius, const ads_point centre, double bulge,
                                                           ads_point point, double distance);
// The point at the distance along the polyline from its start, and a direction there: on an arc
// segment the angle from the point to the centre, on a straight one the segment's angle plus
// pi/2. A distance past the end lies on the extension of a final straight segment or on the
// circle of a final arc. RTERROR when the polyline yields no segment.
DORVAN18_EXPORT int pb_get_point_arc_through_dist_Polystart(const ads_name ent, ads_point point, double distance,
                                                            double* angle);
// An open lightweight polyline of last + 1 vertices (points in the UCS, bulge i for the segment
// from point i) at the elevation, on layer "0", by layer, in model space; the last argument has
// no effect. RTERROR (reported) when it cannot be made. The new polyline is the drawing's last
// entity.
DORVAN18_EXPORT int pb_make_poli(const ads_point* points, const double* bulges, int last, double elevation,
                                 int unused);
// A closed POLYLINE in the plane of the UCS on the current layer, made entity by entity: the
// header, one VERTEX for each index 0 to last (point i converted into the UCS plane's object
// system, bulge i), SEQEND; every entity gets the colour unless it is 1234. RTERROR
// (reported) at the first entity the host refuses; a polyline begun then is dropped, so that
// nothing is left of it.
DORVAN18_EXPORT int pb_make_poli_cl(const ads_point* points, const double* bulges, int last, double elevation,
                                    int color);
// The same with the thickness on the header.
DORVAN18_EXPORT int pb_make_poli_cl_thick(const ads_point* points, const double* bulges, int last, double elevation,
                                          double thickness, int color);
}

namespace pb {

// A polyline's segment list, freed with the holder.
struct Segments {
    struct_poly* head = nullptr;
    int count = 0;
    Segments() = default;
    Segments(const Segments&) = delete;
    Segments& operator=(const Segments&) = delete;
    ~Segments() { pb_free_struct_poly(&head); }
    // Reads the polyline; false when it yields no segment.
    bool read(const ads_name ent) { return pb_get_data_polyline(ent, &head, &count) == RTNORM && head != nullptr; }
};

}  // namespace pb
