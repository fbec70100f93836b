// The cross table of the room book: rooms in rows, space styles in columns, each cell the net
// area of the room's parts of that style; it writes and prints a protocol of its own.
#pragma once

#include "AcDbArrays.h"
#include "CString.h"

// Builds and prints the table for the hierarchies and rooms of `ids` as report kind `kind`
// (0 spreadsheet, 1 drawing table). 1 unless a step failed.
int KreuztabellenAuswertung(AcDbObjectIdArray& ids, int kind);

// The column after `column`: the last letter goes one on, Z becomes AA and a second letter
// carries into the first (AZ becomes BA); only one- and two-letter columns are formed, so ZZ
// stays ZZ.
void naechsteSpalte(CString& column);
