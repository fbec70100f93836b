// Operations on the host's selection sets for the older element model: copying, joining,
// subtracting and reversing sets, putting an entity first, emptying a set, the last member,
// the interactive selection, and deleting an element with its 3D elements. A set given to these
// functions is never freed unless a comment says so. Results: RTNORM unless stated; a failed
// step of the host is reported and the loop goes on unless stated.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// Adds every member of the source to the target in order; a failed add ends with RTERROR.
DORVAN18_EXPORT int copy_Set(const ads_name source, ads_name target);
DORVAN18_EXPORT int add_2_Sets(ads_name target, const ads_name source);
// Removes from the target every member of the source that it holds.
DORVAN18_EXPORT int subtract_2_Sets(ads_name target, const ads_name source);
// Adds the source's members to the target from the last to the first.
DORVAN18_EXPORT int reverse_Set(const ads_name source, ads_name target);
// Reverses the set in place, through a temporary set that is freed; the result of the final copy.
DORVAN18_EXPORT int reverse_Set1(ads_name set);
// Makes the entity the first member: the set is freed and made again (its name may change),
// holding the entity and then the old members in their order.
DORVAN18_EXPORT int ssadd_vor(const ads_name entity, ads_name set);
// Removes members from the front until the set is empty; the result of the last length query.
DORVAN18_EXPORT int init_Set(ads_name set);
// The last member; RTERROR when the set cannot be read.
DORVAN18_EXPORT int get_last_enti(const ads_name set, ads_name entity);
// The host's interactive selection with these arguments; its status.
DORVAN18_EXPORT int zub_ssget(const ACHAR* mode, const void* pt1, const void* pt2, const resbuf* filter, ads_name set);
// Deletes every entity that still exists among the handles of the element's "3D" entry, then the
// element; the host's status of the last deletion.
DORVAN18_EXPORT int entdel3d(const ads_name element);
}
