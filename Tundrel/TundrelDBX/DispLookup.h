// Finding display representations and the display properties in force: an object's override
// before its style's before the representation's default, each only when the properties are of
// exactly the class wanted; the representations the drawing defines for an object class, by
// class or by display name; and a representation's default properties made when it has none.
#pragma once

#include <string>
#include <vector>

#include "AcDbArrays.h"
#include "AecDispProps.h"
#include "AecDisplay.h"
#include "TundrelClass.h"

// The display properties of exactly `wantedClass` in force for the entity (of style `style`,
// either may be null) under the representation `rep` (id `repId`), open for read: the caller
// closes them. False when none is found.
TUNDRELDBX_EXPORT bool FindDisplayProps(const AcDbObject* entity, const AcDbObject* style, const AecDbDispRep* rep, AcDbObjectId repId,
                      AcRxClass* wantedClass, AecDbDispProps*& props);

// When the open representation has no default properties: a new object of its properties
// class, set to the drawing's standard, added under an anonymous key to the drawing's
// "AEC_DISPLAY_PROPS_DEFAULTS" and recorded as the representation's default (the
// representation is upgraded for this and downgraded again). The new properties come back open
// for read (the caller closes them); null when the representation had defaults, the dictionary
// is missing or a step fails.
TUNDRELDBX_EXPORT AecDbDispProps* EnsureDefaultDisplayProps(AcDbDatabase* database, AecDbDispRep* rep);

// Over the representations the drawing defines for `objectClass`, in the manager's order;
// `ids` is emptied first and gets one id per entry asked for (null when none matches).
// By class: the first representation of that class or derived from it.
TUNDRELDBX_EXPORT bool CollectRepsByClass(AcDbDatabase* database, AcRxClass* objectClass, const std::vector<AcRxClass*>& classes,
                        AcDbObjectIdArray& ids);
// By display name, compared without regard to case.
TUNDRELDBX_EXPORT bool CollectRepsByName(AcDbDatabase* database, AcRxClass* objectClass, const std::vector<std::wstring>& names,
                       AcDbObjectIdArray& ids);
// The first representation of `repClass` or derived from it; false (null id) when none is.
TUNDRELDBX_EXPORT bool FindRepOfClass(AcDbDatabase* database, AcRxClass* objectClass, AcRxClass* repClass, AcDbObjectId& id);
