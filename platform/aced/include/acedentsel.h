// Entity picks at the command line: acedEntSel, acedNEntSel and acedNEntSelP.
//
// The pick takes one answer from the input queue (see acedinput.h for how answers come):
//   "#2F"            the entity of that handle; the point returned is its start point or
//                    position (aced/picks.h, representativePoint), in the UCS
//   a point          the entity nearest to it within the pick box (aced/picks.h); the point
//                    returned is the point typed
//   a keyword of acedInitGet (or any text with RSG_OTHER)   RTKWORD, the text from acedGetInput
//   "<Enter>"        RTERROR with ERRNO 52 (kNullResponse); asked again under RSG_NONULL
//   "<Esc>"          RTCAN
// A point or handle that finds nothing gives RTERROR with ERRNO 7 (kPickFailed); callers that
// want an entity ask again, as on the host. Other text is refused ("*Invalid selection*") and
// asked again. The prompt is "\nSelect object: " when none is given.
#pragma once

#include "adscodes.h"
#include "adsdef.h"

// A main entity: a pick on a vertex or attribute gives its polyline or block reference.
int acedEntSel(const ACHAR* str, ads_name entres, ads_point ptres);

// A nested pick: the entity itself where the pick lies in a block reference (an entity of the
// block, or an attribute) or on an old-style polyline (the vertex starting the segment picked).
// For an entity of a block, xformres takes it from the block's coordinates to the world: four
// rows, the images of the x, y and z axes and the translation; refstkres gets the chain of the
// block references it lies in, innermost first, as RTENAME nodes (the caller releases it; null
// when there are none). For other entities xformres is the identity.
int acedNEntSel(const ACHAR* str, ads_name entres, ads_point ptres, ads_point xformres[4],
                resbuf** refstkres);
// The same with a 4x4 matrix (the columns as above, the last row 0 0 0 1). With pickflag not 0
// nothing is asked: ptres is the pick point.
int acedNEntSelP(const ACHAR* str, ads_name entres, ads_point ptres, int pickflag,
                 ads_matrix xformres, resbuf** refstkres);
