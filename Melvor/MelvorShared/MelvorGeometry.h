// Geometry functions of the partial-area application that the partial-space objects share: ring
// and curve conversions, fitting a dividing curve to an outline, unit factors, and the compact
// DWG forms of polylines and dividing curves.
//
// Dividing-curve type codes: 0 line (AcDbLine), 1 lightweight polyline, 2 arc.
#pragma once

#include "AcDbArrays.h"
#include "AecGe.h"

// Exported from the module that compiles these functions in, so that its tests reach them.
#ifndef MELVORDBX_EXPORT
#define MELVORDBX_EXPORT
#endif

class AcDbCurve;
class AcDbDatabase;
class AcDbDwgFiler;
class AcDbObjectId;
class AcDbPolyline;
class AcGePoint2d;

// Fills `polyline` with the ring's vertices and arc bulges and closes it; false for an empty ring.
bool ringToClosedPolyline(const AecGeRing& ring, AcDbPolyline& polyline);
// A new chain (the caller's) of the curve's plan segments; false (chain null) for another type.
bool curveToChain(const AcDbCurve* curve, int type, AecGeChain*& chain);
// Moves the curve's ends onto the two points where it meets the outline, as it is or else
// extended; false when its ends are closer than 0.0001 or it does not meet the outline twice.
bool fitCurveToOutline(AcDbCurve* curve, int type, const AcDbPolyline& outline);
// The length factor, area factor and boolean tolerance of the drawing's AEC length unit.
void getUnitFactors(AcDbDatabase* db, double& lengthFactor, double& areaFactor, double& tolerance);
// Reads the area styles of the working drawing; the id stays as given. Always true.
bool getAreaStyleId(AcDbObjectId& styleId);

// Marks the chain (or ring) on the screen: each segment as temporary vectors in the complement
// colour, highlighted; a line as one vector, an arc as ten chords of equal angle. Marking the
// same chain again takes the marking away.
MELVORDBX_EXPORT void markRingOnScreen(const AecGeChain& chain);

// Compact polyline: normal, elevation, Int16 vertex count, per vertex Point2d and Double bulge,
// Boolean closed. Read vertices get the default widths.
bool writeCompactPolyline(AcDbDwgFiler* filer, const AcDbPolyline* polyline);
bool readCompactPolyline(AcDbDwgFiler* filer, AcDbPolyline* polyline);
// Compact curve by type: line normal, start, end; polyline compact; arc normal, centre, radius,
// start and end angle. A curve of another class than its type names writes nothing (false);
// other types write and read nothing (true). Reading creates the curve (the caller's).
bool writeCompactCurve(AcDbDwgFiler* filer, const AcDbCurve* curve, int type);
bool readCompactCurve(AcDbDwgFiler* filer, AcDbCurve*& curve, int type);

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
