// Integration of a wall element into a room list: tracing the closed ring of wall elements around
// it from joint to joint and threading a new room list "R<n>" through them, n being one more than
// the drawing's room counter USERI3. Joints are end points that meet in the plan within 1e-5.
// Results: RTNORM (5100) or RTERROR (-5001).
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// RTNORM when the ring closed and the new list was written; the set holds the ring's elements
// in tracing order (after a failure, those found so far) and the entity is the start again. The
// trace starts towards the start element's first end point; ARCs of the ring become arc
// polylines, the members' former room records are removed. A break key ends it with RTERROR.
DORVAN18_EXPORT int integ_in_lists(ads_name ent, ads_name set);
// The next element at the joint among the candidates found there (the set is changed): those with
// a "BRUCH" record, the non-walls and the current element itself are removed; one left is taken,
// several are chosen among. The current element becomes the next one.
DORVAN18_EXPORT int integ_choose_next(ads_name candidates, ads_name current, const ads_point joint);
// Among several candidates: the last whose far end continues with exactly one wall, else the
// longest (the first of equal lengths).
DORVAN18_EXPORT int integ_choose_among(const ads_name candidates, ads_name chosen, const ads_point joint);
// Removes every member that carries a "BRUCH" record.
DORVAN18_EXPORT int remove_break_elements(ads_name set, void* unused1, void* unused2);
// The set (replaced) holds what the host's crossing selection finds between the two points at
// the tolerance from the point at 45 and 225 degrees; empty when nothing is found. Always RTNORM.
DORVAN18_EXPORT int get_elements_at_point(const ads_point point, ads_name set, double tolerance);
}
