// What the space conversion reads from the host's current profile, and the zone list values of
// the property set "Spaces".
#pragma once

#include "CString.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class AecDbPropertySet;

// The heights a converted space gets, in drawing units.
struct SpaceProfileHeights {
    double aboveCeiling = 40.0;
    double ceiling = 20.0;
    double floor = 20.0;
    double belowFloor = 0.0;
    double space = 2020.0;
};

// The heights of the profile's space-creation settings ("...\Dialogs\AecArchX60-SpaceAdd\UNIT_MM");
// each stored text is read as a number and divided by 10; a missing key or value keeps its default.
MELVOR_EXPORT SpaceProfileHeights readSpaceProfileHeights();
// The profile's template drawing ("...\General", "QnewTemplate"); empty when it cannot be read.
MELVOR_EXPORT void getTemplateDrawingPath(CString& path);
// Sets the property "List_<zone>" of the open (for write) property set to `value` when `zone` is
// one of the six zones with a number list (exact names); nothing otherwise.
MELVOR_EXPORT void setZoneListValue(AecDbPropertySet* propertySet, const CString& zone, const CString& value);
