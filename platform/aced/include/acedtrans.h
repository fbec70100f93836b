// Coordinate systems of the editor: the current UCS and the host's point transform acedTrans.
//
// The current UCS is the working database's model-space UCS (UCSORG, UCSXDIR, UCSYDIR, z axis
// = x axis cross y axis); without a working database it is the world. The display coordinate
// system of a viewport (DCS, and the paper-space DCS) is taken to be the current UCS: there is
// no view of its own here.
#pragma once

#include "AcGeMatrix3d.h"
#include "acadstrc.h"
#include "adsdef.h"

namespace aced {

// The current UCS as a UCS-to-WCS matrix: columns x axis, y axis, z axis and origin.
AcGeMatrix3d currentUcs();

}  // namespace aced

// The current UCS (UCS-to-WCS, as aced::currentUcs). Acad::eOk.
Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& mat);
// Makes the coordinate system of mat (origin and x and y axes; scaling is taken out) the
// working database's UCS. eNoDatabase without one; eInvalidInput when the axes are of zero
// length or not perpendicular.
Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& mat);

// Transforms pt from the coordinate system `from` to `to`; result may be pt itself.
// A system is a resbuf:
//   RTSHORT (or RTLONG) 0  WCS
//                       1  the current UCS
//                       2  the display system of the current viewport (the UCS here)
//                       3  the paper-space display system (the UCS here)
//   RT3DPOINT              the object coordinate system (OCS) of that extrusion direction, by the
//                          arbitrary-axis rule, with its origin at the WCS origin
//   RTENAME                the OCS of that entity (the z axis of its entity coordinate system)
// With disp not 0 pt is a displacement: origins play no part. RTNORM; RTERROR for a null
// argument, a system of another type or code, a zero extrusion or an entity that cannot be
// opened.
int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp,
              ads_point result);
