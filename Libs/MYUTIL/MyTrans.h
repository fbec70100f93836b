// Point transforms of the older C-style code between the host's coordinate systems: world (WCS),
// the current user coordinate system (UCS), the display system of the current viewport (DCS) and
// the object coordinate system of an entity or of an extrusion vector (ECS). Every transform
// converts the point as a position (not a displacement) in place and returns the host's status;
// on a failure the point stays as it was.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// UCS to WCS; a refusal of the host is reported as well.
DORVAN18_EXPORT int trans_UCS_WCS(ads_point point);
// WCS to UCS; trans_point_back is the same transform under a second name.
DORVAN18_EXPORT int trans_WCS_UCS(ads_point point);
DORVAN18_EXPORT int trans_point_back(ads_point point);
DORVAN18_EXPORT int trans_UCS_DCS(ads_point point);
int trans_DCS_UCS(ads_point point);
// Between the entity's own coordinate system and the UCS or the WCS.
DORVAN18_EXPORT int trans_ECS_UCS(const ads_name entity, ads_point point);
DORVAN18_EXPORT int trans_UCS_ECS(const ads_name entity, ads_point point);
DORVAN18_EXPORT int trans_ECS_WCS(const ads_name entity, ads_point point);
int trans_WCS_ECS(const ads_name entity, ads_point point);
// UCS to the object coordinate system whose z axis is the extrusion vector.
int trans_UCS_extrusion(const ads_point extrusion, ads_point point);
}
