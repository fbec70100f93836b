// Interactive selection of elements of the older element model through a pick box, also where
// 3D faces cover the 2D wall lines, and switching layers by a name pattern. A wall element for
// selection lies on a layer whose name begins with "M_"; 2D wall layers match "M_?2*".
// The functions keep their working points and set in module-wide storage and are not
// reentrant.
#pragma once
#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
// Switches the 2D wall layers on and thaws every layer, then lets the user pick until the pick
// box holds a wall element: a 3D face or polyline stands for its 2D element (or itself without
// one), a line for the entity picked. RTNORM with the element and the picked point; -5002 when
// the user cancels; RTERROR when the box selection fails. A pick that finds no wall element is
// asked again.
DORVAN18_EXPORT int objsel_3D(const ACHAR* prompt, ads_name ent, ads_point picked);
// One pick and a crossing selection of the pick box through the filter: RTNORM with its first
// entity; the pick's status when the pick failed; RTERROR when the box holds nothing.
DORVAN18_EXPORT int objsel_crossing(const ACHAR* prompt, const resbuf* filter, ads_name ent, ads_point picked);
// With allLayers set, every layer matching the pattern (the host's wildcards) is switched by the
// first mode, then every layer by the second; otherwise the one layer named by the pattern by
// both (a missing layer is no failure). Modes: 0 on, 1 off, 2 thaw, 3 freeze. RTNORM, or
// RTERROR when the layer table cannot be read.
DORVAN18_EXPORT int layer_switch_by_pattern(const ACHAR* pattern, int allLayers, int matchMode, int allMode);
}
