// Selection sets at the ADS level: empty names, freeing, length, highlighting by layer, and
// collecting the entities that follow a given one in the drawing.
//
// A selection-set name with both words 0 holds no set.
#pragma once

#include "adsdef.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

// Sets both words of the name to 0. RTNORM.
DORVAN18_EXPORT int zub_ssinit(ads_name set);
// Frees the set when the name is not 0 and the host knows the set, and sets the name to 0.
// Always RTNORM; a zero name or a set the host does not know is left as it is.
DORVAN18_EXPORT int zub_ssfree(ads_name set);
// The number of entities of the set; 0 for a zero name or a set the host does not know.
DORVAN18_EXPORT long GetSSLength(const ads_name set);
// Highlights (on not 0) or unhighlights every entity of the set. With a pattern, only its part
// before the first "*" counts: an entity whose layer name is longer than that part and begins
// with it (without regard to case) is left unchanged. An entity without a layer group is
// reported and left unchanged. Always 1.
DORVAN18_EXPORT int SSHighlight(const ads_name set, int on, const ACHAR* pattern);
// Adds to the set the first main entity after `entity` (a zero name: the first main entity of
// the drawing) and then every entity the host's entity walk returns after it, parts of complex
// entities included. RTNORM at the end of the drawing; RTERROR when there is no main entity
// after `entity`, or when the host refuses to add an entity (after printing "Error in ssadd,
// number: <ERRNO>" on the command line).
DORVAN18_EXPORT int collect_entities(ads_name set, const ads_name entity);

// The next main entity after `entity` in the host's entity walk: parts of complex entities
// ("ATTRIB", "VERTEX", "SEQEND") are stepped over. RTNORM, or RTERROR at the end.
int zub_entnext_main(const ads_name entity, ads_name next);

// Not used within the library.
// collect_entities that steps over parts of complex entities at every step.
int collect_main_entities(ads_name set, const ads_name entity);
// A census of the host's selection sets: makes empty sets until the host refuses or 129 exist,
// prints how many of the host's 128 are in use, frees them again, and tells how many were lost
// or won back since its previous call (the first call only counts). Each message is printed on
// the command line after a line naming sourceFile and line, and appended in the same form to the
// log file at logPath (any that cannot be opened is skipped). Returns the number of sets made.
int zub_sscheck(const ACHAR* sourceFile, int line, const ACHAR* logPath);
