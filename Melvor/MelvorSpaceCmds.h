// Shared pieces of the retail space commands and the create-room dialog.
#pragma once

#include <string>
#include <vector>

#include "MelvorTagBlock.h"
#include "adsdef.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class AcDbDatabase;
class AcDbExtents;

// The multi-view block definitions of `db`, in dictionary order, whose views carry an attribute
// showing a value of the property set "Spaces" (tag beginning with "SPACES:").
MELVOR_EXPORT std::vector<std::wstring> spaceTagBlockNames(AcDbDatabase* db);

// Forgets that `db` passed the property-set check of KAV_RIN_ACA (a deleted drawing is forgotten
// by itself); the unload forgets the drawing so that no reactor of the module stays behind.
MELVOR_EXPORT void forgetCheckedDrawing(AcDbDatabase* db);
// The drawing that passed the check last; null when none.
MELVOR_EXPORT AcDbDatabase* checkedDrawing();

// Zooms to the extents of the spaces in the selection set, makes them associative with the
// host's command and zooms back.
void makeAssociative(const ads_name spaces, const AcDbExtents& extents);
