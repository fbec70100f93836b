// The room node of the traceable area calculation as the room book uses it: built per room from
// the room, computed, drawn into the room's picture and asked for its figure rows and sums. Every
// function accepts a null node and then does nothing (0, or 0.0 for the sums).
#pragma once

class AcDbBlockTableRecord;
class ArchCCheckableRoom;
class QuorvelSpace;
class ZUB_CExlProtokoll;
class ZubCMetaFile;

// A new room node (deleted with ZUB_deleteRaumKnoten); null while the calculation is missing.
ArchCCheckableRoom* ZUB_newRaumKnoten();
void ZUB_deleteRaumKnoten(ArchCCheckableRoom* node);
// Builds the node from the open room; 1 on success.
int ZUB_initRaumKnoten(ArchCCheckableRoom* node, QuorvelSpace* room);
// Computes the figures; 1 on success.
int ZUB_calculateRaumKnoten(ArchCCheckableRoom* node);
// The sum of the figures, with the room's area factor applied and rounded when asked.
double ZUB_getRaumKnotenSumme(ArchCCheckableRoom* node, int applyFactor);
void ZUB_drawRaumKnotenIntoMetafile(ArchCCheckableRoom* node, ZubCMetaFile* picture);
void ZUB_drawRaumKnotenIntoBlock(ArchCCheckableRoom* node, AcDbBlockTableRecord* block);
// One protocol row per figure.
void ZUB_writeRaumKnoten(ArchCCheckableRoom* node, ZUB_CExlProtokoll* protocol);
