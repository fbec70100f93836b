// Shared steps of the list functions: finding an entry in a chain, its handle items, and writing
// an entity's entry back.
#pragma once
#include "EedChainItems.h"
#include "adsdef.h"

namespace eed {

// The item of the list name in the chain's entry "{", "LL", name (exact), or null.
resbuf* findEntryName(resbuf* chain, const ACHAR* name);
// Gives the item a host-heap copy of the text; false when no memory is left.
bool setText(resbuf* item, const ACHAR* text);
// The handle of the set's member i into a buffer of kTextSize; false, reported, on failure.
bool handleAt(const ads_name set, Adesk::Int32 i, ACHAR* handle);
// The entry 1002 "{", 1000 "LL", name, 1005 pred, 1005 succ, 1002 "}".
resbuf* listEntry(const ACHAR* name, const ACHAR* pred, const ACHAR* succ);
// Writes the entity's entry of the name's kind: appended when it has none (or always, with
// `alwaysAppend`), rewritten when it differs, left alone when it is right. RTERROR, reported,
// when the entity cannot be read or written.
int writeListEntry(const ads_name ent, const ACHAR* name, const ACHAR* pred, const ACHAR* succ, bool alwaysAppend);

}  // namespace eed
