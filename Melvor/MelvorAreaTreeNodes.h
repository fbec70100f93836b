// What the area tree window keeps for the zones it shows, asked by other commands.
#pragma once

#include "AcDbObjectId.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

// The colour index kept in the node of the zone in the current document's tree window.
MELVOR_EXPORT int getTreeNodeNumber(const AcDbObjectId& zoneId);
