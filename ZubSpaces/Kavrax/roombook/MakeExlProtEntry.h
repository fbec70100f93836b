// The entry of the room-book evaluations, used by the command that exports the selection and
// by the options sheet.
#pragma once

#include "AcDbArrays.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

// Sorts the ids into room hierarchies and rooms, each once: a room or hierarchy as itself, any
// other object as the room (else the hierarchy) it belongs to. A hierarchy is replaced by its
// topmost ancestor among the chosen hierarchies; a room is kept also when its hierarchy is
// chosen. 0 when no id leads to a room or hierarchy, else 1.
KAVRAX_EXPORT int trenneAuswahl(AcDbObjectIdArray& hierarchies, AcDbObjectIdArray& rooms, AcDbObjectIdArray& ids);
// The evaluation of the drawing's evaluation kind over the objects, as report kind `kind`
// (0 spreadsheet, 1 drawing table); nothing happens when the objects hold no room or hierarchy.
KAVRAX_EXPORT void ExcelAuswertung(AcDbObjectIdArray& ids, const int& kind);
// The same over `first` followed by `second`; the user selects the objects when both are empty.
KAVRAX_EXPORT void ExcelAuswertungAuswahl(AcDbObjectIdArray& first, AcDbObjectIdArray& second, const int& kind);
