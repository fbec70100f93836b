// The definitions the spaces need, copied from the host's template drawing.
#pragma once

#include "CString.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class AcDbDatabase;

// Copies the requested definitions (the multi-view blocks "SpaceMid" and "SpaceMidCostCenter",
// the property set "Spaces", the table style "CostCenterTable") from the template drawing into
// `target`; what exists in `target` is kept. Each failure ends the import with its message box.
MELVOR_EXPORT void importTemplateDefinitions(AcDbDatabase* target, const CString& templatePath, bool spaceMid,
                                             bool spaceMidCostCenter, bool spacesPropertySet,
                                             bool costCenterTableStyle);
