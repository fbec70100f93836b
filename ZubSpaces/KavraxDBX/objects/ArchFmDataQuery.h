// ArchFmDataQuery: the property-set query class of the FM data, which the frame registers with
// the AEC framework's property-set query registry. Until the FM data extension is built it
// answers no query.
#pragma once

#include "AecPropertySets.h"

class AecDbSpace;
class AecRmCString;

class AcDbDatabase;

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class KAVRAXDBX_EXPORT ArchFmDataQuery : public AecQuery {
public:
    ACRX_DECLARE_MEMBERS(ArchFmDataQuery);
    // Adds the class to the property-set query registry (once).
    static void registerQuery();
};

// Checks the drawing's property-set definition "Spaces" for the FM functions: the drawing's FM
// folder must be set, the definition must exist and its property "NR_PREFIX" must be a formula.
// Each missing piece is shown in a message box and gives false; a drawing whose definitions
// cannot be reached counts as checked. The reference lists and the list definitions made from
// them come with the FM data extension.
KAVRAXDBX_EXPORT bool checkPsetAndLists(AcDbDatabase* pDb);

// The zone of an AEC space: the area group below the drawing's current branch (the room
// settings' gross-floor-area group) that holds the space. Without a usable branch: true, the
// zone unchanged. In none of its groups: false. In one: true with its name; in several: true with
// "Multiple".
KAVRAXDBX_EXPORT bool getZone(AecDbSpace* space, AecRmCString& zone);
