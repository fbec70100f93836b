// Area-group geometry, dividing curves and drawing clean-up: the free functions that the
// partial-area commands and the partial-space objects share. Ring and curve conversions,
// fitting a dividing curve to a boundary, the stored form of dividing curves, temporary drawing
// of a ring, unit factors, the rings and sub-groups of an area group (a zone), area-style
// names, the partial spaces of a drawing, a point prompt without object snaps and the removal
// of the program's proxies.
//
// Dividing-curve kinds: 0 line (AcDbLine), 1 lightweight polyline, 2 arc.
#pragma once

#include <vector>

#include "AcDbArrays.h"
#include "AecGe.h"

// Exported from the module that compiles these functions in, so that its tests reach them.
#ifndef MELVORDBX_EXPORT
#define MELVORDBX_EXPORT
#endif

class AcDbCurve;
class AcDbDatabase;
class AcDbDwgFiler;
class AcDbEntity;
class AcDbObjectId;
class AcDbPolyline;
class AecDbZone;
class AcGePoint2d;
class archStyleList;

// The polyline takes the database defaults and a vertex per segment of the ring (its start
// point, with the segment's bulge when it is an arc, else 0). Always true.
MELVORDBX_EXPORT bool ringToPolyline(const AecGeRing& ring, AcDbPolyline& polyline);
// The same, closed.
MELVORDBX_EXPORT bool ringToClosedPolyline(const AecGeRing& ring, AcDbPolyline& polyline);
// A new chain (the caller's) of the curve's plan segments: a line's one segment, a polyline's
// segments in vertex order, an arc's one counter-clockwise segment. False (chain null) for
// another kind or a curve of another class than its kind names.
MELVORDBX_EXPORT bool curveToRing(const AcDbCurve* curve, int kind, AecGeChain*& ring);
// Moves the curve's ends onto the two points where it meets the boundary, as it is or else
// extended; false when its ends are closer than 0.0001 or it does not meet the boundary exactly
// twice. A line keeps its direction, an arc its side.
MELVORDBX_EXPORT bool fitCurveToBoundary(AcDbCurve* curve, int kind, const AcDbEntity* boundary);

// Stored form of a polyline: normal, elevation, Int16 vertex count, per vertex Point2d and
// Double bulge, Boolean closed. Read vertices get the default widths; a read stops with false at
// the first filer status other than eOk.
MELVORDBX_EXPORT bool writePolylineData(const AcDbPolyline* polyline, AcDbDwgFiler* filer);
MELVORDBX_EXPORT bool readPolylineData(AcDbPolyline* polyline, AcDbDwgFiler* filer);
// Stored form of a dividing curve by kind: line normal, start, end; polyline as above; arc
// normal, centre, radius, start and end angle. Writing needs a curve of the class its kind
// names. Reading creates the curve (the caller's) with the database defaults; a failed read of
// any kind gives false and no curve. Other kinds write and read nothing (true, no curve).
MELVORDBX_EXPORT bool writeDividingCurve(const AcDbCurve* curve, int kind, AcDbDwgFiler* filer);
MELVORDBX_EXPORT bool readDividingCurve(AcDbCurve*& curve, int kind, AcDbDwgFiler* filer);

// Draws the chain (or ring) on the screen as temporary vectors in the complement colour,
// highlighted: a straight segment as one vector, an arc as ten chords of equal angle. Drawing
// the same chain again takes it away.
MELVORDBX_EXPORT void drawRingTemporarily(const AecGeChain& ring);

// The length factor (metres to drawing units), area factor (square drawing units to square
// metres) and boolean tolerance of the drawing's AEC length unit: metres (2) 1, 1, 0.001;
// centimetres (24) 100, 0.0001, 0.1; millimetres (25) 1000, 0.000001, 1.0; other codes as
// metres.
MELVORDBX_EXPORT void getUnitFactors(AcDbDatabase* db, double& lengthFactor, double& areaFactor, double& tolerance);

// The rings of the profiles of the objects attached to the zone (in world coordinates, in the
// zone's order), then those of its child zones, recursively. Objects that cannot be opened are
// passed over.
MELVORDBX_EXPORT void getAreaGroupRings(const AecDbZone* zone, AecGeRingArray& rings);
// The ids of the zone's descendants, depth first, each before its own children.
MELVORDBX_EXPORT void getSubAreaGroups(const AecDbZone* zone, AcDbObjectIdArray& ids);
// The zone's rings split into outlines (positive area) and holes.
MELVORDBX_EXPORT void splitAreaGroupRings(const AecDbZone* zone, AecGeRingArray& outlines, AecGeRingArray& holes);
// The first zone, depth first from the root itself, whose name equals `name` without regard to
// case; false (id null) when there is none or the root cannot be opened.
MELVORDBX_EXPORT bool findAreaGroupByName(const ACHAR* name, AcDbObjectId rootId, AcDbObjectId& id);
// The names of the working drawing's area styles. True.
MELVORDBX_EXPORT bool getAreaStyleNames(archStyleList& names);
// Reads the area styles of the working drawing; the id stays as given. Always true.
bool getAreaStyleId(AcDbObjectId& styleId);

// Selects with the host's selection modes (null: the user selects) the entities whose DXF names
// are in the comma-separated list and appends their ids in selection order; the selection's
// status (RTNORM when something was selected).
int selectEntityIds(const ACHAR* mode, const ACHAR* dxfNames, AcDbObjectIdArray& ids);
// The ids of all partial spaces of the drawing (selection of DXF name "ARCH_PARTIAL_SPACE",
// mode "X") appended; the number collected, 0 when the selection fails.
MELVORDBX_EXPORT int collectPartialSpaces(AcDbObjectIdArray& ids);
// Asks for a point without object snaps: OSMODE is set to 0 for the prompt and afterwards put
// back when it was not 0. The prompt's status (RTNORM for a point); a failure to clear OSMODE
// is returned at once.
MELVORDBX_EXPORT int getPlanPoint(const ACHAR* prompt, AcGePoint2d& point);
// Erases every proxy entity of every block of the drawing that stands for an object whose DXF
// class name begins with "ARCH" (case counts).
MELVORDBX_EXPORT void eraseArchProxies(AcDbDatabase* db);
// Whether the entity is such a proxy.
MELVORDBX_EXPORT bool isArchProxy(const AcDbEntity* entity);
// The ids of the drawing's block table records in table order; none when the table cannot be
// opened.
MELVORDBX_EXPORT std::vector<AcDbObjectId> blockRecordIds(AcDbDatabase* db);

// The earlier names of some of these functions, which the partial-space sources use.
inline bool curveToChain(const AcDbCurve* curve, int kind, AecGeChain*& chain) { return curveToRing(curve, kind, chain); }
bool fitCurveToOutline(AcDbCurve* curve, int kind, const AcDbPolyline& outline);
inline void markRingOnScreen(const AecGeChain& chain) { drawRingTemporarily(chain); }
inline bool writeCompactPolyline(AcDbDwgFiler* filer, const AcDbPolyline* polyline) {
    return writePolylineData(polyline, filer);
}
inline bool readCompactPolyline(AcDbDwgFiler* filer, AcDbPolyline* polyline) { return readPolylineData(polyline, filer); }
inline bool writeCompactCurve(AcDbDwgFiler* filer, const AcDbCurve* curve, int kind) {
    return writeDividingCurve(curve, kind, filer);
}
inline bool readCompactCurve(AcDbDwgFiler* filer, AcDbCurve*& curve, int kind) {
    return readDividingCurve(curve, kind, filer);
}
