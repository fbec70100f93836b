// Entity helpers of the legacy entity-data model, working on ADS entity names and entity lists
// of the working drawing. Results are the ADS status codes (RTNORM 5100, RTERROR -5001) unless
// said otherwise.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// Element types of get_TYPE.
enum EedElementType { EED_LINE = 0, EED_FACE = 1, EED_POLYLINE = 2, EED_ARC = 3, EED_NO_TYPE = 99 };

// The entity's type: 0 line, 1 3D face, 2 polyline (2D or lightweight), 3 arc. RTERROR when the
// entity cannot be read or is of another type; the type is then 99.
DORVAN18_EXPORT int get_TYPE(const ads_name ent, int* type);
// Start and end point (groups 10 and 11) of a line or a 3D face. A polyline or an arc gives
// RTNORM and leaves both points as they were; RTERROR when the type cannot be had.
DORVAN18_EXPORT int get_ApEp(const ads_name ent, ads_point start, ads_point end);
// Copies the two words of the name; RTNORM.
DORVAN18_EXPORT int copy_entity(const ads_name source, ads_name destination);
// Transforms the point in place from world coordinates into the current UCS; the host's status.
DORVAN18_EXPORT int trans_WCS_UCS(ads_point point);
// Copies the entity's layer name (group 8) into the buffer, which must hold a layer name.
// RTERROR when the entity cannot be read or carries no layer.
DORVAN18_EXPORT int get_Layer(const ads_name ent, ACHAR* layer);
// When the handle names an existing object, appends 1002 "{", 1000 "LOE_REF", 1005 handle,
// 1002 "}" to the entity's extended data of "PLAVEX-ARCH". 1 when written, else 0.
DORVAN18_EXPORT int SchreibLOE_REF_Eintrag(const ads_name ent, const ACHAR* handle);
