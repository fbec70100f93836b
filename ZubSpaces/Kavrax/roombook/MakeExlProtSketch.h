// The drawing primitives of the room book's pictures. A picture is a metafile of the spreadsheet
// library (flag 1, the target a ZubCMetaFile) or a block definition open for write (flag 0, the
// target an AcDbBlockTableRecord); colours are host colour indexes.
#pragma once

#include "AcDbArrays.h"
#include "AcGeArrays.h"
#include "CString.h"
#include "atltypes.h"

class AcGePoint2d;
class AcGePoint3d;
class ZubCMetaFile;

// One line; in a metafile with the pen width, in a block with the block's base point kept at the
// top-left corner of what it holds.
void addLinie(int* metafileFlag, void* target, const AcGePoint2d& p1, const AcGePoint2d& p2, const int& colour, int width);
void addLinie(int* metafileFlag, void* target, const AcGePoint3d& p1, const AcGePoint3d& p2, const int& colour, int width);
// One polyline through the points (x and y), closed when asked; in a block as a lightweight
// polyline with the base point kept as for lines.
void addPolylinie(int* metafileFlag, void* target, const AcGePoint3dArray& points, int colour, int closed, int width);
// One text at the point; the size counts in metafiles only.
void addText(int* metafileFlag, void* target, const CString& text, const AcGePoint3d& point, unsigned short size, int width);
// A label: nothing and 0 without text, else the text with pen width 2 and 1.
int addBeschriftung(int* metafileFlag, void* target, const wchar_t* text, const AcGePoint3d& point, unsigned short size);
// The metafile colour of a colour index: black for 7, else the host's colour of the index; kept
// as the module's picture colour.
int getPictureColour(int colourIndex);
// Metafile coordinates of a drawing point: from the picture's drawing origin, times 1000,
// truncated towards zero. What lies beyond the integers is clamped to them (reported once).
CPoint metafilePoint(const ZubCMetaFile& picture, double x, double y);
// Lets a metafile picture count its coordinates from the lower-left corner of what the objects
// show (rooms, AEC spaces, hierarchies), so that plans far from the origin keep their detail
// within the metafile's integers.
void startPictureAtLowerLeft(ZubCMetaFile& picture, const AcDbObjectIdArray& shown);
