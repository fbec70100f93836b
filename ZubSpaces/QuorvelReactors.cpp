/*
 * Defines the reactors' runtime class data, with AcDbObjectReactor as parent because
 * QuorvelObjectReact declares none of its own, and two static switches, which start off.
 */
#include "QuorvelReactors.h"

#include "rxclass.h"

ACRX_NO_CONS_DEFINE_MEMBERS(QuorvelScaleReact, AcDbObjectReactor)
ACRX_NO_CONS_DEFINE_MEMBERS(QuorvelPolyReact, AcDbObjectReactor)
ACRX_NO_CONS_DEFINE_MEMBERS(QuorvelWallReact, AcDbObjectReactor)
ACRX_NO_CONS_DEFINE_MEMBERS(QuorvelSpaceReact, AcDbObjectReactor)
ACRX_NO_CONS_DEFINE_MEMBERS(QuorvelBlockReact, AcDbObjectReactor)
ACRX_NO_CONS_DEFINE_MEMBERS(QuorvelSpaceGraphicsReact, AcDbObjectReactor)

int QuorvelScaleReact::bInInitialisation = 0;
int QuorvelSpaceGraphicsReact::bInExplode = 0;
