// Editing the polylines that the element model uses as wall and room elements: reversing a
// two-vertex element, moving an end vertex, replacing a LINE or ARC by a two-vertex polyline and
// splitting a polyline at a point. A new polyline is made before the element it replaces is
// erased, so that a failed creation leaves the element as it was. Results: RTNORM or RTERROR.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// Exchanges the two vertices of a lightweight polyline (exactly two) or the first two of a 2D
// POLYLINE and negates the first bulge; a POLYLINE's vertices keep their extended data of
// "PLAVEX-ARCH". The name still names the polyline. Failures are reported.
DORVAN18_EXPORT int pb_change_direction_poli(const ads_name ent);
// Replaces the polyline by an open lightweight one (layer "0", by layer, elevation 0) whose start
// (which 1) or end (any other value) lies at the point: an arc end segment keeps its circle and
// turning and becomes the shorter arc to the point, a straight one gets bulge 0. The name then
// names the new polyline.
DORVAN18_EXPORT int pb_change_start_end_poli(ads_name ent, const ads_point point, int which);
// Replaces a LINE or ARC by a two-vertex lightweight polyline on its layer, at the z of its start
// (an ARC becomes the shorter arc between its ends); the name then names the polyline. RTERROR
// for other entities; the last argument has no effect.
DORVAN18_EXPORT int pb_elem_to_poli(ads_name ent, int unused);
// Makes two open polylines of the polyline split at the point on its first segment that holds
// it; the polyline stays. RTERROR, nothing made, when the polyline cannot be read or the point
// lies on no segment.
DORVAN18_EXPORT int pb_break_poli_at_point(const ads_name ent, ads_name first, ads_name second,
                                           const ads_point point);
}
