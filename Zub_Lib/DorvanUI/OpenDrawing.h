// The view helpers behind ZUB_ZoomToExtents, kept inside DorvanUI.
#pragma once

#include "AcDbExtents.h"
#include "CString.h"

class AcDbViewTableRecord;

// A new view record (the caller owns it) for the extents flattened to z = 0, scaled about their
// centre by the factor; the extents object itself is scaled with it. Lens, twist, clipping and
// the paper-space flag come from the current view's system variables. Always 1.
int ZUB_MakeViewFromExtents(AcDbViewTableRecord*& view, AcDbExtents& extents, const double& factor);

// Stores that view under the name in the current drawing's view table. An existing view of the
// name is erased first with the replace flag; without it "#" is put in front of the name until it
// is free, and the caller's name changes with it. Nothing is stored without a current drawing or
// a view table. The result of ZUB_MakeViewFromExtents.
int ZUB_SaveViewFromExtents(AcDbExtents& extents, CString& viewName, const int& replace, const double& factor);
