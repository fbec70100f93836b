// A C-style copy of a 2D or lightweight polyline as a linked list in memory, and the arc data of
// its first segment. Results are the ADS status codes (RTNORM 5100, RTERROR -5001) unless said
// otherwise; failed steps are reported to the internal-error log.
//
// Ownership: a PLDATA and its vertices live on the host's heap (malloc and free here) and belong
// to the caller from get_pldata until free_PLDATA; nothing else keeps a reference.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {

struct PLDATA_VERTEX {
    PLDATA_VERTEX* next;  // null at the end
    ads_name entity;      // left 0 by get_pldata
    ACHAR handle[20];     // left empty by get_pldata
    ads_point point;      // in the current user coordinate system
    double bulge;         // of the segment that starts here
};

struct PLDATA {
    PLDATA_VERTEX* vertices;  // in polyline order; null when empty
    ads_name entity;
    ACHAR handle[18];  // hexadecimal
    ACHAR layer[34];   // cut to 33 characters
    ads_point normal;  // always (0, 0, 1)
    double thickness;
};

// Reads the polyline into a new record: RTNORM with *out set; RTERROR with *out null when memory
// runs out ("Out of memory"); 0 with *out untouched when the polyline cannot be read (the record
// begun is released again).
DORVAN18_EXPORT int get_pldata(const ads_name polyline, PLDATA** out);
// Releases every vertex and the record and sets *record to null; a null record is left alone.
DORVAN18_EXPORT void free_PLDATA(PLDATA** record);
// Releases the vertex list and sets its head to null.
DORVAN18_EXPORT void free_PLDATA_vertices(PLDATA* record);
// The first segment's end points, the middle of its arc, its centre and bulge, and the
// polyline's thickness. RTERROR (reported) for a null record, fewer than two vertices or a
// straight first segment.
DORVAN18_EXPORT int math_dat_polyarc(const PLDATA* record, ads_point p0, ads_point p1, ads_point middle,
                                     ads_point centre, double* bulge, double* thickness);
// The same straight from the entity; the status of the step that failed.
DORVAN18_EXPORT int get_polyarc(const ads_name polyline, ads_point p0, ads_point p1, ads_point middle,
                                ads_point centre, double* bulge, double* thickness);
}
