// Coordinate transforms of the element model's utility library: points and angles between the
// world (WCS), the current UCS, the display system and object coordinate systems (of an entity
// or of a normal), and the normal of the current UCS. Points are converted as positions, never as
// displacements. A failure gives RTERROR; "reported" marks those that also report it.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// result = a x b; RTNORM.
DORVAN18_EXPORT int pb_cross_product(ads_point result, const ads_point a, const ads_point b);
// The z axis of the current UCS: UCSXDIR x UCSYDIR; always RTNORM.
DORVAN18_EXPORT int pb_ucs_normal(ads_point result);
// In place: from the entity's object system to the UCS.
DORVAN18_EXPORT int pb_trans_ecs_ucs(const ads_name ent, ads_point point);
// In place: UCS to WCS (reported).
DORVAN18_EXPORT int pb_trans_ucs_wcs(ads_point point);
// In place: UCS to the display system (reported).
DORVAN18_EXPORT int pb_trans_ucs_dcs(ads_point point);
// From the UCS into the object system of the normal, into `result` (reported).
DORVAN18_EXPORT int pb_trans_ucs_ocs(const ads_point normal, const ads_point point, ads_point result);
// In place: WCS to UCS.
DORVAN18_EXPORT int pb_trans_wcs_ucs(ads_point point);
// The angle (radians) from the UCS into the object system of the normal: the direction from the
// converted origin to the converted point at distance 1. The angle stays unchanged when a
// conversion fails (reported).
DORVAN18_EXPORT int pb_trans_angle_ucs_ocs(const ads_point normal, double* angle);
// The angle from the object system of the normal into the UCS; always RTNORM.
DORVAN18_EXPORT int pb_trans_angle_ocs_ucs(const ads_point normal, double* angle);
// The point transforms above under the names the older readers and changers use:
// pb_trans_ucs_wcs, pb_trans_wcs_ucs and pb_trans_ecs_ucs.
DORVAN18_EXPORT int pb_trans_point_ucs_wcs(ads_point point);
DORVAN18_EXPORT int pb_trans_point_wcs_ucs(ads_point point);
DORVAN18_EXPORT int pb_trans_point_ecs_ucs(const ads_name ent, ads_point point);
}
