// Angles in entity lists: the lists of acdbEntGet, acdbEntMake and acdbEntMod carry the angle
// groups in radians, where dxfOutFields and DXF files give degrees.
#pragma once

#include "AcDbDxfItem.h"

// The angle groups of an object of the DXF record type dxfName (ARC 50/51, TEXT/ATTRIB/ATTDEF
// 50/51, MTEXT 50, INSERT 50, VERTEX 50, POINT 50, VIEWPORT 50/51, DIMENSION 50-53, HATCH
// 50-53, MLINESTYLE 51/52) from the file's degrees to the list's radians, and back. Other
// groups and record types (ELLIPSE parameters, LWPOLYLINE bulges, extended data, classes of
// modules) stay as they are. A file value taken to radians and back is itself again, bit for
// bit.
void acdbDxfAnglesToList(const ACHAR* dxfName, AcDbDxfItemList& items);
void acdbDxfAnglesToFile(const ACHAR* dxfName, AcDbDxfItemList& items);
