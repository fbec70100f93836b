// The import of named definitions (multi-view block definitions, property-set definitions,
// table styles) from another drawing.
#pragma once

#include <string>
#include <vector>

#include "AcDbDatabase.h"

// Copies the entries `names` of the named-object dictionary `dictionaryName` of `source` into
// the same dictionary of `target` (made when missing), with what they refer to. Conflict option
// 0 keeps an entry the target has already; any other option replaces it. eKeyNotFound when the
// source lacks the dictionary or a name (nothing is copied then); eInvalidInput for one
// database in both roles.
Acad::ErrorStatus aecImportStyles(AcDbDatabase* target, AcDbDatabase* source, const ACHAR* dictionaryName,
                                  const std::vector<std::wstring>& names, int conflictOption);
