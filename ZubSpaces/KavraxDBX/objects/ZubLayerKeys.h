// The layer keys of the spaces modules and the AEC set-up of a drawing: rooms and stamps are not
// put on named layers but on the layers of the keys "Kavrin" and "KavrinTag" of the drawing's
// current layer-key style. A null database means the working drawing.
#pragma once

#include "AcDbObjectId.h"
#include "CString.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class AcDbDatabase;

// Makes sure the current layer-key style of the drawing has the key `key`; 1 when it has it
// afterwards. Its layer is `layerName`, or the key when that is empty. The colour is accepted and
// not applied: a new key keeps the framework's default colour. A drawing that names no current
// style gets the style "Standard" made and recorded as current first.
KAVRAXDBX_EXPORT int ZUB_createLayerKeyDef(const CString& key, AcDbDatabase* pDb, const CString& description,
                                           const CString& layerName, int color, const CString& linetype,
                                           int lineWeight, const CString& plotStyle, int plot);
// 1 and the layer name of `key` in the drawing's current layer-key style; 0 for an empty key,
// no current style or a style without the key.
KAVRAXDBX_EXPORT int ZUB_getLayerNameFromKey(const CString& key, CString& layerName, AcDbDatabase* pDb);
// The id of the layer of `key`, made when missing through the style "Standard"; 1 when found or
// made.
KAVRAXDBX_EXPORT int ZUB_createLayerFromDef(const CString& key, AcDbObjectId& layerId, AcDbDatabase* pDb);
KAVRAXDBX_EXPORT void listLayerKeyDefs();

// Sets the drawing's units to metres; 0 without a drawing or set-up.
KAVRAXDBX_EXPORT int setUnitToMeter(AcDbDatabase* pDb);
// Makes sure the display configurations "Plan 1-50", "Plan 1-100", "Plan 1-200", "Deckenplan"
// and "Plvx 3D" exist for the display sets the drawing has, and makes the one of the scale index
// current (8, 9, 11: "Plan 1-50"; 12: "Plan 1-100"; 13: "Plan 1-200"; -1: "Plvx 3D"; others
// none). With `keepCurrent` and nothing created the current configuration stays. 1 on success;
// 0 when the drawing has no display set "Model".
KAVRAXDBX_EXPORT int setDisplayConfigurationByScale(AcDbDatabase* pDb, int scaleIndex, int keepCurrent);
