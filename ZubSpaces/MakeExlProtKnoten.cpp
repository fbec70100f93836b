// The room book's calls of the traceable area calculation. Until the calculation is part of the
// spaces application there is no room node: rooms are then written with their stored areas, and
// their traceable sections hold no figure rows and an empty sketch.
#include "MakeExlProtKnoten.h"

ArchCCheckableRoom* ZUB_newRaumKnoten() { return nullptr; }
void ZUB_deleteRaumKnoten(ArchCCheckableRoom*) {}
int ZUB_initRaumKnoten(ArchCCheckableRoom* node, QuorvelSpace* room) { return node != nullptr && room != nullptr ? 1 : 0; }
int ZUB_calculateRaumKnoten(ArchCCheckableRoom* node) { return node != nullptr ? 1 : 0; }
double ZUB_getRaumKnotenSumme(ArchCCheckableRoom*, int) { return 0.0; }
void ZUB_drawRaumKnotenIntoMetafile(ArchCCheckableRoom*, ZubCMetaFile*) {}
void ZUB_drawRaumKnotenIntoBlock(ArchCCheckableRoom*, AcDbBlockTableRecord*) {}
void ZUB_writeRaumKnoten(ArchCCheckableRoom*, ZUB_CExlProtokoll*) {}
