// The drawing primitives of the room book's pictures. A picture is a metafile of the spreadsheet
// library (flag 1, the target a ZubCMetaFile) or a block definition open for write (flag 0, the
// target an AcDbBlockTableRecord); colours are host colour indexes.
#pragma once

#include "CString.h"

class AcGePoint2d;
class AcGePoint3d;

// One line; in a metafile with the pen width, in a block with the block's base point kept at the
// top-left corner of what it holds.
void addLinie(int* metafileFlag, void* target, const AcGePoint2d& p1, const AcGePoint2d& p2, const int& colour, int width);
void addLinie(int* metafileFlag, void* target, const AcGePoint3d& p1, const AcGePoint3d& p2, const int& colour, int width);
// One text at the point; the size counts in metafiles only.
void addText(int* metafileFlag, void* target, const CString& text, const AcGePoint3d& point, unsigned short size, int width);
// The metafile colour of a colour index: black for 7, else the host's colour of the index; kept
// as the module's picture colour.
int getPictureColour(int colourIndex);
