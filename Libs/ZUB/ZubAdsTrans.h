// Point transforms between the world, the current user coordinate system (UCS), the display
// system and object coordinate systems, over the host's acedTrans. A failed transform is
// reported to the internal-error log; the functions then return the host's status (RTERROR)
// and leave the point as it was, except trans_p_wink (see there).
#pragma once

#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// UCS to WCS into out (out may be point). RTNORM or RTERROR.
DORVAN18_EXPORT int UCSToWCS(const ads_point point, ads_point out);
// WCS to UCS into out (out may be point). The flag is accepted and not used.
DORVAN18_EXPORT int WCSToUCS(const ads_point point, ads_point out, int flag);
// From the entity's own coordinate system to the UCS, in place; when flatten is not 0 the z is
// set to 0 afterwards.
DORVAN18_EXPORT int ECSToUCS(const ads_name entity, ads_point point, int flatten);
// From the UCS to the entity's own coordinate system, in place.
DORVAN18_EXPORT int UCSToECS(const ads_name entity, ads_point point);
// From the UCS to the object system of the extrusion direction `normal`, in place.
DORVAN18_EXPORT int UCSToECS_Norm(const ads_point normal, ads_point point);
// From the UCS to the object system of the extrusion direction `normal`: the point into out, and
// the angle (radians) in place: the UCS origin and the point at distance 1 in the direction of the
// angle are transformed, and the angle becomes the direction of their difference. Always RTNORM:
// callers rely on it; a failed transform is still reported, and out and the angle then keep
// the point and the angle as given.
DORVAN18_EXPORT int trans_p_wink(const ads_point normal, const ads_point point, ads_point out, ads_real* angle);
// The same for modifiable points.
DORVAN18_EXPORT int trans_p_wink(ads_point normal, ads_point point, ads_point out, ads_real* angle);
// From the display system of the current viewport to the UCS into out: the host's status, not
// reported.
DORVAN18_EXPORT int trans_point_dcs_ucs(const ads_point point, ads_point out);

// Not used within the library: from the UCS to the display system of the current viewport
// into out.
int UCSToDCS(const ads_point point, ads_point out);
