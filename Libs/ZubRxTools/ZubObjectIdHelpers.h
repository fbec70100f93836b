// Small helpers between object ids, handle texts and ADS points, exported for the other modules
// of the system (extended-data handle groups, id lists, ADS point arguments).
//
// The id functions serve entities only: a dictionary or any other non-entity object gives 0.
// Erased entities count as missing.
#pragma once

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "CString.h"
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// Leaves the array empty (an empty array stays empty).
DORVAN18_EXPORT void emptyObjectIdArray(AcDbObjectIdArray& ids);

// The entity's handle as hexadecimal text in `handle`: 1; 0, with `handle` unchanged, when the id
// opens no entity that is not erased (null id, non-entity object, erased entity).
DORVAN18_EXPORT int getHandleFromId(CString& handle, const AcDbObjectId& id);

// The id of the entity with that handle text in the working database: 1 when it is a
// non-erased entity. 0 without a working database, for a handle no object has, or when the
// object is not an entity or is erased. `id` is set as soon as the handle resolves, so it may be
// set when the result is 0; callers act only on 1.
DORVAN18_EXPORT int getIdFromHandle(AcDbObjectId& id, const ACHAR* handle);

// ADS point (x, y, z) to a 3D point and back.
DORVAN18_EXPORT void setAcGePoint3d(const ads_point adsPoint, AcGePoint3d& point);
DORVAN18_EXPORT void setAdsPoint(const AcGePoint3d& point, ads_point adsPoint);
