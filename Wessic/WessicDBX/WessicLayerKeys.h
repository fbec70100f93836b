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

// Brings the drawing's layer-key style up to date from the template "arch.dwt". 1 at once when
// the drawing names no layer-key style; 0 without a database or drawing setup, when the template
// cannot be found, or when it cannot be read (the reader is the user-interface module's export
// "ZUB_openDrawing", which DorvanUI does not offer: the style is then left as it is).
WESSICDBX_EXPORT int ArchUpdateListFromLayerDwg(AcDbDatabase* database, const CString* key)
    __asm__("ArchUpdateListFromLayerDwg");
