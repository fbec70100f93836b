// Making sure a layer exists before an entity is put on it.
//
// A missing layer gets the colour and line type that the project's layer-definition file
// LAYER.DEF gives for its name (the record of that name, else the first wildcard record that
// matches), or colour 7 and the continuous line type ("CONTINUOUS", else "AUSGEZOGEN", whichever
// the drawing holds). An existing layer keeps its colour and line type. Both functions work on
// the working drawing and answer ADS statuses: 5100 (RTNORM) or -5001 (RTERROR).
#pragma once

#include "adesk.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// Names of this many characters or more are refused.
inline constexpr int kZubLayerNameLimit = 261;

// Makes sure the layer `name` exists; with `makeCurrent` not 0 it also becomes the current
// layer. A null name or one of 261 characters or more is reported and refused without touching
// the drawing. Nothing made before a later failure is undone.
DORVAN18_EXPORT int test_layer(const ACHAR* name, int makeCurrent);

// test_layer with make-current; when that fails, the host-side function "clayer" is invoked with
// the name. On failure "Error pFile call_clayer" is printed on the command line.
int call_clayer(const ACHAR* name);
