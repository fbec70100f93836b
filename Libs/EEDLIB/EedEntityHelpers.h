// Entity helpers of the legacy entity-data model, working on ADS entity names and entity lists
// of the working drawing. Results are the ADS status codes (RTNORM 5100, RTERROR -5001) unless
// said otherwise. The entity readers and point transforms they stand on (get_TYPE, get_ApEp,
// get_Layer, copy_entity, trans_WCS_UCS, ...) are those of the point and entity helpers.
#pragma once
#include "MyEntityAccess.h"
#include "MyTrans.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// When the handle names an existing object, appends 1002 "{", 1000 "LOE_REF", 1005 handle,
// 1002 "}" to the entity's extended data of "PLAVEX-ARCH". 1 when written, else 0.
DORVAN18_EXPORT int SchreibLOE_REF_Eintrag(const ads_name ent, const ACHAR* handle);
}
