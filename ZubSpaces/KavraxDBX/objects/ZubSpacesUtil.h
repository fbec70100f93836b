// Utility functions of the spaces modules: rounding, display values, number texts, text
// splitting, the Gauss area and arc bulges, and queries of drawing objects. Stateless; objects
// are opened by id for the shortest time. Failures are reported to the internal-error log and
// end in the function's failure result.
#pragma once

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "acdb.h"
#include "AcGePoint3d.h"
#include "AcGeArrays.h"
#include "CString.h"
#include "collArray.h"
#include "wintypes.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class AcDbBlockReference;
class AcDbBlockTableRecord;
class AcDbDatabase;
class AcDbEntity;
class AcDbIdMapping;
class AcDbObject;
class AcRxClass;

// Rounds in place to a multiple of the step (at least 1e-8); halves go up.
KAVRAXDBX_EXPORT void Runden(double& value, double step);
KAVRAXDBX_EXPORT void RundenLaenge(double& length, double step);
KAVRAXDBX_EXPORT void RundenFlaeche(double& area, double step);
// A length in the display unit of the drawing's AEC set-up (unit codes 2 metre, 20 to 25 the
// decimal units, 30 foot, 31 inch; others unchanged); unchanged without a drawing or set-up.
KAVRAXDBX_EXPORT double ZUB_ToCurLengthDisplay(double length, AcDbDatabase* pDb);
// An area and a volume in the display units of the set-up: the length factor squared and cubed.
KAVRAXDBX_EXPORT double ZUB_ToCurAreaDisplay(double area, AcDbDatabase* pDb);
KAVRAXDBX_EXPORT double ZUB_ToCurVolumeDisplay(double volume, AcDbDatabase* pDb);
// The value rounded to `decimals` and printed with them; trailing zeros of the decimal part are
// removed unless `keepZeros` is set (the decimal point stays).
KAVRAXDBX_EXPORT CString ZubPrintlf(double value, int decimals, int keepZeros);
// 1 with the area of the closed polygon and whether its points run clockwise; 0 below 3 points.
KAVRAXDBX_EXPORT int calcGaussArea(const AcGePoint3dArray& points, double& area, int& clockwise);
// The polyline bulge of the arc from start to end about centre, counter-clockwise for direction
// 0, clockwise otherwise; 0 (reported) for coinciding points.
KAVRAXDBX_EXPORT double calcBulgeOfArc(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& centre,
                                       int direction);
KAVRAXDBX_EXPORT double calcBogenWinkel(double startAngle, double endAngle, int counterClockwise);
KAVRAXDBX_EXPORT void swapGe3dPts(AcGePoint3d& a, AcGePoint3d& b);

// Splits at the separator into `fields` (cleared first): empty fields count, the piece after
// the last separator only when it is not empty. The number of fields.
KAVRAXDBX_EXPORT int getStringArray(CStringArray& fields, const CString& text, wchar_t separator);
// 1 and the index of the first equal element; 0 and the array's size when none is equal.
KAVRAXDBX_EXPORT int ZUB_strArrayHas(const CString& text, const CStringArray& array, int& index, int ignoreCase);
// "Raum 12.5" gives "Raum " and 12.5; "A12" gives "A" and 12; "x=abc" gives "x=" and 0.
KAVRAXDBX_EXPORT void ZUB_SplitStringIntoPrefixAndDouble(const CString& text, CString& prefix, double& value);

// The folder of the module's file without the trailing backslash: 1 when the file exists; a
// null handle leaves the folder untouched and answers 0.
KAVRAXDBX_EXPORT int ZUB_getDirNameFromApp(CString& directory, HMODULE module);
// The first file (not folder) matching the path or pattern: 1 with its folder (ending in a
// backslash) and long name; 0 when nothing matches.
KAVRAXDBX_EXPORT int ZUB_GetLongFileNameFrom(const CString& pattern, CString& folder, CString& name);

// The handle as hexadecimal text; "NULL_HANDLE" for a null id or object or one that cannot be
// opened.
KAVRAXDBX_EXPORT CString ZUB_GetcStrHandle(const AcDbObjectId& id);
KAVRAXDBX_EXPORT CString ZUB_GetcStrHandle(const AcDbObject* obj);
// The owning block table record opened in `mode` (the caller closes it), or null (reported);
// `isModelSpace` 1 when it is "*Model_Space" (also for a null object).
KAVRAXDBX_EXPORT AcDbBlockTableRecord* getOwnerOf(const AcDbObject* obj, AcDb::OpenMode mode, int& isModelSpace);
// 1 when the owner could be read as a block table record, with whether it is model space.
KAVRAXDBX_EXPORT int ZUB_IsInModelSpace(const AcDbObject* obj, int& isModelSpace);
KAVRAXDBX_EXPORT int ZUB_getLayerFromEntity(const AcDbObjectId& id, CString& layerName);
// 1 when the object (erased ones included) is of the class or derived from it.
KAVRAXDBX_EXPORT int ZUB_IsKindOf(const AcDbObjectId& id, AcRxClass* cls);
// Translates ids through a clone's id map; both answer 1.
KAVRAXDBX_EXPORT int translateId(const AcDbObjectId& id, AcDbObjectId& translated, AcDbIdMapping& idMap, int primary,
                                 int dropUnmapped);
KAVRAXDBX_EXPORT int translateIdArray(const AcDbObjectIdArray& ids, AcDbObjectIdArray& translated,
                                      AcDbIdMapping& idMap, int primary, int dropUnmapped);
// Gives every attribute of the reference the width factor: 1, also when single attributes
// failed (reported); 0 for a null reference, a factor of 0 or no attribute iterator.
KAVRAXDBX_EXPORT int setWidthFactorForAllAttributes(AcDbBlockReference* reference, double widthFactor);
// Lets the user select objects and appends those of the DXF name to `ids`: its length; 0 for an
// empty name or a cancelled selection.
KAVRAXDBX_EXPORT int ZUB_SelectEntitiesByDxfName(AcDbObjectIdArray& ids, const CString& dxfName);
// The scale of the viewport `code` kept in the extended data ("PLAVEX-ARCH") of the first block
// reference "MANSFEN-BLOCK": 1 with the scale; 0 when there is none.
KAVRAXDBX_EXPORT int GetViewportScale(double& scale, int code);
// Marks an entity open for write for the property-set queries: its extended data of "KAV_RIN"
// becomes the single text "Query".
KAVRAXDBX_EXPORT void addXdataForQuery(AcDbEntity* entity);
// Asks for a point (after a new line) and answers it in world coordinates; 0 when the input or
// the transformation fails.
KAVRAXDBX_EXPORT int ZUB_PickPoint(AcGePoint3d& point, const CString& prompt);
