// Calls into the wall and room-boundary module WessicDBX, which Dorvan18 does not link.
//
// Each call takes the WessicDBX file for the running host release (GetWessicDBXFileName), loads
// it from the module folders only (ZubLoadLibraryFromModuleFolders: never the current folder or
// the drawing's folder, so a file planted beside a drawing is not mapped into the host), looks
// the function up by its plain export name, calls it and releases the module again. No file
// name, a module that cannot be loaded or a missing export give the fall-back result without a
// report.
#pragma once

#include "CString.h"

class AcDbDatabase;
class AcDbEntity;
class CStringList;

// The shapes of WessicDBX's exports, looked up by these names.
using ArchAddNewLayerProc = int (*)(const CString& key, AcDbDatabase* database);
using ArchGetLayersListFromKeyProc = int (*)(const CString& key, CStringList* entries, const wchar_t* styleName);
using ArchGetCurrentScaleADTProc = double (*)();
using ArchUpdateListFromLayerDwgProc = int (*)(AcDbDatabase* database, const CString* key);
using ArchSetLayerToEntityFromKeyProc = int (*)(AcDbEntity* entity, const CString& key);

namespace zub::wessic {

// Makes the layer of a layer key exist; 0 when WessicDBX or its export is missing.
int addNewLayer(const CString& key, AcDbDatabase* database);
// Appends "key#layer" entries; 0 when WessicDBX or its export is missing.
int getLayersListFromKey(const CString& key, CStringList& entries, const wchar_t* styleName);
// Brings the layer-key style up to date from the template; 0 when it cannot be called.
int updateListFromLayerDwg(AcDbDatabase* database, const CString& key);
// Puts an entity on the layer of a key; 0 when it cannot be called (WessicDBX has no such export).
int setLayerToEntityFromKey(AcDbEntity* entity, const CString& key);
// WessicDBX's current plot scale, only while WessicDBX is loaded already (it is not loaded for
// this call): true with the scale, else false.
bool currentScale(double& scale);

}  // namespace zub::wessic
