// Breaking a wall of the older element model between two points on its axis line. The wall line
// keeps the part before the gap, a new wall line on its layer takes the part after it and joins
// the wall's lists (its "W" list after the wall, its "R" list on the side the wall runs against),
// and the wall's 3D faces (the 3DFACEs of its "3D" entry) are cut at the gap with their cut
// edges hidden; faces beyond the gap then name the new line. A gap that touches an end of the
// wall shortens the wall instead, and a gap over the whole wall deletes it with its faces after
// taking it out of its lists. The faces that border the gap are handed back as a face list.
//
// Points are in the current UCS and compare within 1e-5 in x and y. Results are the host's
// status codes (RTNORM 5100, RTERROR -5001) unless a comment says otherwise; every failure is
// reported through the internal-error log.
#pragma once
#include "JtLists.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// End cases of brkw.
enum BrkwEndCase {
    BRKW_INSIDE = 0,      // the gap lies inside the wall: a new wall line after it
    BRKW_AT_START = 1,    // the gap begins at the wall's start: the start moves
    BRKW_AT_END = 2,      // the gap ends at the wall's end: the end moves
    BRKW_WHOLE_WALL = 3,  // the gap covers the wall: it is deleted
};

// Cut codes of a face, by where the two break points lie against its bottom edge.
enum BrkwCutCode {
    BRKW_CUT_START = 11,  // the face loses its start part up to P2
    BRKW_CUT_END = 12,    // the face loses its end part from P1
    BRKW_OUTSIDE = 13,    // the face lies before or beyond the gap
    BRKW_INSIDE_GAP = 14, // the face lies in the gap
    BRKW_SPANS_GAP = 15,  // the gap lies inside the face: the face becomes two
};

// One 3D face of the wall being broken, its corners turned to run the wall's way: bottom and top
// at its start, bottom and top at its end (for a face stored against the wall the entity's
// corners 11, 12 are the start and 10, 13 the end). `visible` holds the edges in the same turn:
// bottom, end, top, start.
struct BRKFACE {
    resbuf* data;          // the face's data with its "PLAVEX-ARCH" data, owned
    ads_name face;
    ACHAR handle[20];
    ACHAR owner[20];       // the handle of the wall line the face names after the break
    ACHAR* layer;          // owned
    ads_point bottomStart, topStart, bottomEnd, topEnd;
    ads_point cut1Bottom, cut1Top;  // the face at the first cut point
    ads_point cut2Bottom, cut2Top;  // the face at the second cut point
    ads_point farBottom, farTop;    // the end corners of the far piece of a face spanning the gap
    int visible[4];
    int reversed;          // 1 when the face is stored against the wall
    int code;              // BrkwCutCode
    double distance;       // from the wall's start to the middle of the bottom edge
};

extern "C" {
// Breaks the wall line between P1 and P2 (in either order). The faces cut at the gap, both pieces
// of a face spanning it and the faces beside it that end exactly at a break point are appended to
// the caller's list, which the caller frees with free_FDATALIST. RTERROR, nothing changed, for
// points off the wall line or not between its ends. A wall without 3D faces is broken in 2D.
DORVAN18_EXPORT int brkw(const ads_name wall, const ads_point p1, const ads_point p2, FDATA** faces, int* endCase,
                         int* deleted);
// Links the 2D element and the 3D face both ways ("3D" on the element, "3D_REF" on the face);
// RTNORM when both were written.
DORVAN18_EXPORT int referenziere_gegenseitig(const ads_name element2d, const ads_name face3d);
// A face record of the description: its face, its corners in the description's turn, a copy of
// its layer and the wall line it names after the break. RTERROR when memory is exhausted.
DORVAN18_EXPORT int get_fdata(const BRKFACE* face, FDATA** record);
// Frees the record and its layer copy; the pointer becomes null.
DORVAN18_EXPORT void free_FDATA(FDATA** record);
}
