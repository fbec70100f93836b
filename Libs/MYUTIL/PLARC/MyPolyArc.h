// The arc of a polyline's first segment, for the older element model: its centre and radius.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// The centre of the arc of the polyline's first segment: the meeting point of the perpendicular
// bisectors of its two halves. RTERROR for another element; the host's failure status of the
// intersection for a straight first segment (the bisectors are parallel).
DORVAN18_EXPORT int get_centerp(const ads_name ent, ads_point centre);
// The first segment's start and end (world coordinates), its arc's centre and radius (distance
// from the centre to the start) and its bulge; RTERROR, reported, when either step fails.
DORVAN18_EXPORT int read_pl_math(const ads_name ent, ads_point start, ads_point end, ads_point centre, double* radius,
                                 double* bulge);
}
