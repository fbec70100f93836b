// The host's "Select objects:" loop as a routine of a command's body (command_flow.h), for the
// editing commands and for acedSSGet's user selection, and the areas it selects by.
#pragma once

#include <optional>
#include <vector>

#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "command_flow.h"
#include "ss_detail.h"

namespace aced::ss {

using Polygon = std::vector<AcGePoint3d>;  // UCS points

enum class Area { Window, Crossing };

// The pickable entities inside (Window) or meeting (Crossing) the box of two UCS corners, or the
// polygon (three points at least).
std::vector<AcDbObjectId> inRect(const AcGePoint3d& a, const AcGePoint3d& b, Area area);
std::vector<AcDbObjectId> inPolygon(const Polygon& poly, Area area);
// The pickable entities that the open line of UCS points crosses.
std::vector<AcDbObjectId> onFence(const Polygon& fence);
// The last entity of the drawing when it can be picked.
std::vector<AcDbObjectId> lastEntity();
// The entities of the members that still live.
std::vector<AcDbObjectId> liveIds(const Members& members);
// Whether the UCS point lies inside the polygon.
bool pointInPolygon(double x, double y, const Polygon& poly);

struct Selected {
    std::vector<AcDbObjectId> ids;  // in the order picked, each once
    Polygon crossing;               // the last crossing window (as four corners) or polygon
};

// Asks "Select objects:" until Enter: picks by point or handle, W, C, BOX, WP, CP, F, ALL, L, P,
// R and A, U, and the sets that acedCommand gives; each answer reports what it found. Only
// entities the filter accepts are taken (a null filter takes all). The result becomes the
// previous selection when it holds anything.
detail::Flow<Selected> selectObjects(const Filter* filter = nullptr, const wchar_t* question = L"\nSelect objects: ");

// The selection a command starts with: the pick-first set when it holds live entities (taken
// and cleared, as the host does when a command uses it), else the user's selection.
detail::Flow<Selected> selectForCommand();

}  // namespace aced::ss
