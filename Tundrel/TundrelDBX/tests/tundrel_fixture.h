// The process set-up of the in-process tests of TundrelDBX: a temporary folder for the registry
// and drive C:, the build's module folder, and TundrelDBX loaded through the dynamic linker as
// the host loads it. Each test gets a working drawing of its own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "adsdef.h"
#include "arch_working_drawing.h"

namespace tundreltest {

using WorkingDrawing = arch::testing::WorkingDrawing;

// The process's temporary folder; drive C: (where the module's error log lands) is its "c".
const std::filesystem::path& tempFolder();

// The ids of the entries of a named-object dictionary entry, in order; empty when it is missing.
std::vector<AcDbObjectId> entriesOf(AcDbDatabase* db, const ACHAR* dictionaryName);
// Whether the dictionary "ARCH" of the named-object dictionary has the entry.
bool archHas(AcDbDatabase* db, const ACHAR* name);
// Stores the items as the extended record `key` of the product dictionary `dictionary` (made
// when missing); the chain stays the caller's.
void putRecord(AcDbDatabase* db, const ACHAR* dictionary, const ACHAR* key, const resbuf* items);
// The items of that record as (group, value) texts; empty when it is missing.
std::vector<std::pair<int, std::wstring>> recordOf(AcDbDatabase* db, const ACHAR* dictionary, const ACHAR* key);

// The drawing's standard AEC content and a centred wall 0.3 wide and 2.5 high from (0,0.15) to
// (6,0.15); its id.
AcDbObjectId addTestWall(AcDbDatabase* db);
// A door (or a window) 1 wide and 2 high in the wall, its start jamb `distance` from the wall's
// start; its id.
AcDbObjectId addTestOpening(AcDbDatabase* db, AcDbObjectId wall, bool door, double distance);

}  // namespace tundreltest
