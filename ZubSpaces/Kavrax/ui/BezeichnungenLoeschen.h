// Deleting an entry of a designation list of a drawing while rooms and space groups still use
// it: every object that refers to the entry is first moved to the list's STANDARD
// entry, then the entry is erased. STANDARD itself is never deleted. Each routine takes the entry
// open for write (the caller closes it) and answers 1 when the entry was erased.
//
// When a search for the users cannot read every candidate, the users it found are still moved
// but the entry is kept (result 0), so that nothing refers to an erased entry.
#pragma once

#include "AcDbArrays.h"
#include "AcDbObjectId.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class AcDbDatabase;
class ArchCBasisNOD;
class ArchCBodenbelag;
class ArchCRaumbezeichnung;
class ArchCHierarchiebezeichnung;

// Room designations that default to the covering and rooms with that covering get STANDARD;
// text 5100 is printed once per room designation.
KAVRAX_EXPORT int BodenbelagLoeschen(ArchCBodenbelag* entry, AcDbDatabase* db = nullptr);
// Rooms of that designation get STANDARD.
KAVRAX_EXPORT int RaumbezeichnungLoeschen(ArchCRaumbezeichnung* entry, AcDbDatabase* db = nullptr);
// Space groups of that designation get STANDARD (text 5101 once per group); the designation
// leaves every list of possible children.
KAVRAX_EXPORT int HierarchiebezeichnungLoeschen(ArchCHierarchiebezeichnung* entry, AcDbDatabase* db = nullptr);
// The routine of the entry's list; 0 for an entry of no designation list.
KAVRAX_EXPORT int BezeichnungLoeschen(ArchCBasisNOD* entry, AcDbDatabase* db = nullptr);

// The users, appended to `ids` unless already there. The room searches pass over rooms that
// cannot be opened and answer 1; the group search answers 0 when a group could not be read.
KAVRAX_EXPORT int getRaeumeMitBodenbelag(const AcDbObjectId& covering, AcDbObjectIdArray& ids);
KAVRAX_EXPORT int getRaeumeMitRaumbezeichnung(const AcDbObjectId& designation, AcDbObjectIdArray& ids);
KAVRAX_EXPORT int getHierarchienMitBezeichnung(const AcDbObjectId& designation, AcDbObjectIdArray& ids);
