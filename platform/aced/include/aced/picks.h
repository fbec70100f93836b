// Picking entities in the drawing without a screen: what the entity picks (acedEntSel and
// friends), the user's selection (acedSSGet) and the grip edit share.
//
// A pick is a point typed in the current UCS or a handle token. Entities are looked for in the
// current space (model space while TILEMODE is 1), on layers that are on and thawed, not
// invisible. The entity picked is the one nearest to the pick line (through the point along the
// UCS z axis) within the pick box; where several are as near, the later one in the drawing
// (drawn on top) wins. Distances are measured to curves themselves, to the entities of a block
// reference (and to its attributes' extents), and to the extents box of other entities.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "AcDbObjectId.h"
#include "AcGeMatrix3d.h"
#include "AcGePoint3d.h"

class AcDbDatabase;

namespace aced::picks {

// The token of an entity: "#" and its handle in hexadecimal ("#2F", any case). Nothing for any
// other text, a handle of no entity (a layer, a dictionary, ...) or of an erased one.
std::optional<AcDbObjectId> entityOfHandleToken(std::wstring_view token);
bool looksLikeHandleToken(std::wstring_view token);

// A typed pick point in UCS coordinates: "x,y[,z]" (z 0 when not given), "*x,y[,z]" in the WCS,
// "@dx,dy[,dz]" relative to the last point (LASTPOINT). Nothing for any other text.
std::optional<AcGePoint3d> parsePoint(std::wstring_view text);

// Half the side of the pick box in drawing units: PICKBOX pixels of a view VIEWSIZE high on a
// screen SCREENSIZE high; a small default when they cannot be read.
double pickTolerance();

// The entities a pick can reach, in drawing order.
std::vector<AcDbObjectId> pickableEntities(AcDbDatabase* db);

// A pick's result. For a nested pick: the innermost entity, the transform from its block's
// coordinates to the world (identity for an entity of the space itself) and the block
// references it lies in, innermost first.
struct Hit {
    AcDbObjectId entity;
    AcGePoint3d point;        // the entity's point nearest to the pick, world coordinates
    double distance = 0.0;    // from the pick line
    AcGeMatrix3d toWorld;
    std::vector<AcDbObjectId> containers;
};

// The entity at the UCS point (within the pick box); nothing when the pick misses. With nested
// the pick goes into block references (to the entity of the block, or the attribute) and into
// old-style polylines (to the vertex that starts the segment picked).
std::optional<Hit> entityAt(const AcGePoint3d& ucsPoint, bool nested = false);

// Every entity within the pick box of the UCS point, in drawing order (the ":E" selection).
std::vector<AcDbObjectId> entitiesAt(const AcGePoint3d& ucsPoint);

// The extents of an entity in the current UCS (x, y and z of the corners of its world extents
// box); nothing when it has none.
struct UcsBox {
    AcGePoint3d min;
    AcGePoint3d max;
};
std::optional<UcsBox> ucsExtents(AcDbObjectId entity);

// A point that stands for the entity, for picks by handle: its start point or position (the
// first grip point), else the centre of its extents; world coordinates.
std::optional<AcGePoint3d> representativePoint(AcDbObjectId entity);

}  // namespace aced::picks
