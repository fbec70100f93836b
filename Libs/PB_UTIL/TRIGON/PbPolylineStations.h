// Stations of polylines for the element model: a polyline's segments with their lengths, middle
// points and stations (distances along the polyline from its first vertex), the station of a
// point and the point at a station, the bulge of an arc over a new chord, powers, and chains of
// elements turned to run one way. Points compare in the plan within 1e-5. Results: RTNORM
// (5100) or RTERROR (-5001) unless a comment says otherwise.
#pragma once
#include <cstdint>

#include "PbStructLists.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// One segment of a polyline, an element of a singly linked list on the host's heap.
struct LISTE_PLINE {
    ads_point start;
    ads_point end;
    std::int32_t number;    // 1 for the first segment
    double bulge;           // the bulge stored at the segment's first vertex
    double length;          // chord of a straight segment, arc length of an arc
    double middleStation;   // station of the segment's middle
    ads_point middlePoint;  // middle of the chord, or of the arc at half its sweep
    double endStation;      // station of the segment's end
    LISTE_PLINE* next;
};

// The segments of a 2D or lightweight polyline, every vertex read (a closed one with its closing
// segment); the head is replaced, the caller frees the list. RTERROR, reported, when it cannot be
// read.
DORVAN18_EXPORT int pb_get_data_pline(const ads_name ent, LISTE_PLINE** head);
DORVAN18_EXPORT int pb_release_liste_pline(LISTE_PLINE** head);
// The values of the segment of the number (1 for the first): the kind (1 arc, 0 straight), the
// stations and points; a missing number gives 0 (the points stay). Always RTNORM.
DORVAN18_EXPORT int pb_get_typ_segment_pline(const ads_name ent, int number, int* kind);
DORVAN18_EXPORT int pb_get_endlg_segment_pline(const ads_name ent, int number, double* station);
DORVAN18_EXPORT int pb_get_mitlg_segment_pline(const ads_name ent, int number, double* station);
DORVAN18_EXPORT int pb_get_stapkt_segment_pline(const ads_name ent, int number, ads_point point);
DORVAN18_EXPORT int pb_get_endpkt_segment_pline(const ads_name ent, int number, ads_point point);
DORVAN18_EXPORT int pb_get_mitpkt_segment_pline(const ads_name ent, int number, ads_point point);
// The station of the point and the number of the segment that holds it; a point on no segment
// gives the whole length and the number of segments.
DORVAN18_EXPORT int pb_get_dist_from_point_poly(const ads_name ent, const ads_point point, double* station,
                                                int* number);
// The point at the station and a second point: an arc's centre, or 0.2 to the right of a
// straight segment's walking direction; the segment's number. RTERROR beyond the end (the
// number is then the number of segments).
DORVAN18_EXPORT int pb_get_point_on_poli(const ads_name ent, ads_point point, ads_point second, double station,
                                         int* number);
// The point at the arc length from the arc's start (pb_get_point_arc_through_dist_arcstart).
DORVAN18_EXPORT int pb_get_point_on_arc(const ads_point start, const ads_point end, double radius,
                                        const ads_point centre, double bulge, ads_point point, double length);
// The magnitude of the bulge of the arc over the chord a-b on the circle that runs through the
// point m (more than a half circle when m lies on the centre's side).
DORVAN18_EXPORT int pb_get_bulge_of_arc_new(const ads_point a, const ads_point b, const ads_point centre,
                                            double radius, double* bulge, const ads_point m);
// x to the integer power n (a negative n gives the reciprocal).
DORVAN18_EXPORT double pb_pow(double x, int n);
// Turns each element of the chain that meets the previous one start to start or end to end; the
// entity ends as the last member.
DORVAN18_EXPORT int pb_check_dir_elems(ads_name first, const ads_name set);
// A LINE's ends exchanged, a polyline reversed (pb_reverse_poly); other kinds are left.
DORVAN18_EXPORT int pb_reverse_elem(const ads_name ent);
// Replaces the polyline by an open lightweight one with its first (side 1) or last (side 0)
// vertex at the point; an arc end segment keeps its circle, its turning and the side of its
// chord it lay on. The new polyline is made first and takes the old one's layer, elevation and
// element-model data; the old one is erased only then, and the name names the new one.
DORVAN18_EXPORT int pb_change_start_end_poly_new(ads_name ent, const ads_point point, int side);
// Replaces the polyline by its segments, each added to the set: LINEs, and for arcs two-vertex
// lightweight polylines (mode 0) or ARCs (any other mode). The pieces are made first and take
// the polyline's layer, elevation and element-model data; the polyline is erased only when all
// were made (else the pieces made are erased and the polyline stays).
DORVAN18_EXPORT int pb_explode_poly(const ads_name ent, ads_name set, int mode);
// The points where the line through the two points meets the polyline's segments, appended in
// segment order to the list (pb_release_liste_intersect frees it). Always RTNORM.
DORVAN18_EXPORT int pb_intersect_line_poly(const ads_name ent, const ads_point a, const ads_point b,
                                           LISTE_POINT** list);
DORVAN18_EXPORT int pb_release_liste_intersect(LISTE_POINT** list);
// Asks for a point with the prompt: RTNORM for any answer but a cancel.
DORVAN18_EXPORT int pb_wait_point(const ACHAR* prompt);
// The middle point of the segment as in LISTE_PLINE: 1, or 0 when its arc cannot be built.
DORVAN18_EXPORT int pb_get_mitpkt_segment(const ads_point start, const ads_point end, double bulge, ads_point point);
}
