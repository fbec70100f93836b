// Result-buffer chains: lookup by group code, the last node, release, the ADS value type of a
// DXF group code, and the entity modification that repairs dangling handles first.
//
// Chains are the host's resbuf lists (adsdef.h). Texts inside them live on the host's heap and
// are released with the chain by acutRelRb.
#pragma once

#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// The first node of the chain, starting with rb itself, whose restype is `code`; null when none.
DORVAN18_EXPORT resbuf* skip(resbuf* rb, int code);
// The last node of the chain; null for a null chain.
DORVAN18_EXPORT resbuf* last_rb(resbuf* rb);
// Releases the chain *rb when there is one and sets *rb to null. Always RTNORM (5100), also for
// a null rb.
DORVAN18_EXPORT int zub_relrb(resbuf** rb);
// Hands an entity's data chain (extended data included) to the host's acdbEntMod, after putting
// a host-heap "0" into every group 1005 whose text is null, or names no entity that can be read
// and is not "0" already (the old text is freed). Returns the host's status; the chain stays the
// caller's.
DORVAN18_EXPORT int My_entmod(resbuf* chain);

// Not used within the library.
// The ADS value type of a DXF group code: 0-9 and 999 RTSTR; 10-19 RT3DPOINT, or RTPOINT when
// `dim` is 7, or is 3 with a code up to 15; 20-49 RTREAL; 50-59 RTANG; 60-79 RTSHORT; 210-239
// RT3DPOINT; -1 and -2 RTENAME; -3 RTSHORT; 1000-1003 and 1005 RTSTR; 1010-1013 RT3DPOINT;
// 1040-1042 RTREAL; 1070 RTSHORT; 1071 RTLONG; every other code RTNONE.
int zub_group_type(int code, int dim);
