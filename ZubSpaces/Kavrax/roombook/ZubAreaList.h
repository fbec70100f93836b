// The area list of a drawing: the floor-area tree of its area groups written to "<drawing>_Area.csv"
// beside the drawing, one record per group ("\"name\";area"), the root first, then its member
// groups depth-first, and "EOF" when the whole tree could be read.
#pragma once

#include "AcDbArrays.h"
#include "CString.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class AcDbDatabase;
class CStdioFile;

// Square metres per square drawing unit for drawings in centimetres or millimetres, else 1.0.
KAVRAX_EXPORT void getAreaUnitFactor(AcDbDatabase* pDb, double& factor);
// The area list's file name for the drawing file `drawingName`: the name up to its last "."
// followed by "_Area.csv"; empty when the name has no ".".
KAVRAX_EXPORT CString areaListFileName(const CString& drawingName);
// One record: the name in double quotes (inner quotes doubled), ";", the area with two decimals.
KAVRAX_EXPORT CString areaListRecord(const CString& name, double area);
// Writes the tree of the root chosen from `roots` (the only one, else the first named "Gross Floor
// Area" in any case); nothing when there is no such root.
KAVRAX_EXPORT void writeAreaList(CStdioFile& file, const AcDbObjectIdArray& roots, double factor);
