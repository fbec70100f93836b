// The pictures of a room's traceable calculation in the room book. The line and text primitives
// that write into a metafile or a block definition are not part of the spaces application yet, so
// both pictures stay empty: the room book still places them beside the figure rows.
#include "ZUB_CCheckableArea.h"

int ArchCCheckableRoom::drawIntoMetafile(ZubCMetaFile*) { return 1; }

int ArchCCheckableRoom::drawIntoBlock(AcDbBlockTableRecord*) { return 1; }
