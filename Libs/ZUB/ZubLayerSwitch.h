// Switching layers on, off, thawed and frozen, and a saved list of layer states that is replayed
// through the host's LAYER command.
//
// A name holding one of "#@*?[" is a pattern in the host's wildcard syntax (acutWcMatch, case
// matters). All functions work on the working drawing.
#pragma once

#include "adesk.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// The switch modes of ZUB_LayerOnOffThawFreeze; any other mode opens and closes the layers
// unchanged.
enum ZubLayerSwitchMode { kZubLayerOn = 0, kZubLayerOff = 1, kZubLayerThaw = 2, kZubLayerFreeze = 3 };

// Switches the layer `name`, or every layer matching the pattern, by `mode`. Switching off or
// freezing the current layer first makes layer "0" current (thawed and on). 1 when done, also
// for a pattern that matches nothing; 0 for a null name, no drawing, an exact name the drawing
// lacks (not reported), or a layer that cannot be opened for write (reported; the layers switched
// before it stay switched).
DORVAN18_EXPORT int ZUB_LayerOnOffThawFreeze(const ACHAR* name, int mode);

// Saves the on/off and frozen state of the layer `name` (pattern flag 0) or of every layer
// matching the pattern (flag not 0) in the module's layer-state list, newest first. 1 when the
// layer was found (with the flag: when the table has a layer at all), else 0. Names longer than
// 254 characters cannot be kept: they are reported and left out.
int layer_stat_save(const ACHAR* name, int patternFlag);

// Replays the saved states through the host's "._layer" command ("_freeze"/"_thaw",
// "_off"/"_on"; the current layer is never frozen or switched off) for the layers that still
// exist and differ, then empties the list. Always 1.
DORVAN18_EXPORT int layer_stat_restore();
