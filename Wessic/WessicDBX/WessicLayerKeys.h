// The layer-key functions of WessicDBX, exported under their plain names (no C++ decoration)
// because Dorvan18 binds them by name at run time (GetProcAddress).
//
// A key-and-layer entry is the key's name, "#", and the key's layer name. The drawing's
// layer-key style is the one its AEC drawing setup names; without one, the host profile's
// "Defaults\AecBase50\DwgSetup\Metric\" value "LayerStandard" is taken (and recorded in the
// drawing).
#pragma once

#include "CString.h"

#ifndef WESSICDBX_EXPORT
#define WESSICDBX_EXPORT
#endif

class AcDbDatabase;
class CStringList;

// Provides the layer of the key `key` in the drawing's layer-key style (`database` null: the
// working one). 1 when done, also when the drawing has no layer-key styles to ask; 0 without a
// database, for an empty key or when the key's layer cannot be provided.
WESSICDBX_EXPORT int ArchAddNewLayer(const CString& key, AcDbDatabase* database) __asm__("ArchAddNewLayer");

// Appends to `entries` the entry of every key of the style (`styleName`, else the drawing's,
// else the profile's) whose name begins with `key` without regard to case (an empty key takes
// every key). 1 when an entry was appended, and 1 with nothing appended when no style name can
// be found; 0 when the style yields no matching key. A style whose keys are found becomes the
// drawing's current layer-key style.
WESSICDBX_EXPORT int ArchGetLayersListFromKey(const CString& key, CStringList* entries, const wchar_t* styleName)
    __asm__("ArchGetLayersListFromKey");

// Brings the drawing's layer-key style (the one its drawing setup names) up to date from the
// template "arch.dwt" (as given, else found by the host's file search): every key of the
// template's style "Velmora" that the drawing's style lacks is added, the style made when the
// drawing has none of that name; keys it has stay as they are, and `key` has no effect. 1 when
// done, and at once when the drawing names no style; 0 without a database or drawing setup, when
// the template cannot be found or read (through the user-interface module's reader), when it has
// no style "Velmora" (the drawing is then left as it is), or when a key cannot be added.
WESSICDBX_EXPORT int ArchUpdateListFromLayerDwg(AcDbDatabase* database, const CString* key)
    __asm__("ArchUpdateListFromLayerDwg");
