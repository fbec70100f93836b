// The steps of a clone operation over an id mapping (see AcDbIdMapping.h for the protocol):
// the default clone of one object, the copied() notifications, the hard references left to
// clone between databases, the translation of the clones' ids, and the undoing of an aborted
// operation.
#pragma once

#include "AcDbIdMapping.h"
#include "AcDbObject.h"
#include "clone/MappingState.h"

namespace acdbclone {

// The body of AcDbObject's default subDeepClone (kDeep; owner is an object) and
// subWblockClone (kWblock; owner is an object or a database):
//  1. nothing to do (eOk, no clone) when the mapping holds a value for the object already;
//  2. a database as owner stands for the counterpart of the source's owner when the mapping
//     has one; else the clone keeps the source's owner, to be translated later;
//  3. a record or dictionary entry whose name is taken may map onto the existing one instead
//     (see Placement.h); nothing is cloned then;
//  4. otherwise a new object of the source's class takes the source's data through a deep or
//     wblock clone filer, goes into the owner, and the pair (source, clone, cloned) is
//     recorded;
//  5. what the filer listed is cloned after it, not primary: owned objects (deep) into the
//     clone; hard references (wblock) of the same database into the clone when the source owns
//     them, else into the destination database.
// On success the clone is handed back open for write (null in cases 1 and 3). On failure
// nothing is handed back: a clone already made is closed and left to the operation's abort.
// Symbol tables are never cloned (eNotApplicable): operations map them onto their
// counterparts.
[[nodiscard]] Acad::ErrorStatus cloneDefault(const AcDbObject& source, AcRxObject* owner,
                                             AcDbObject*& clone, AcDbIdMapping& idMap,
                                             bool isPrimary, CloneKind kind);

// copied(source, clone) to the reactors of every source whose clone has not been announced.
void sendCopied(AcDbIdMapping& idMap);

// Between two databases: clones whatever the cloned objects (their sources) hard-reference
// and the mapping does not hold yet, and the registered applications of their extended data,
// until nothing is left. Objects that custom clone code did not follow arrive so too.
[[nodiscard]] Acad::ErrorStatus completeReferences(AcDbIdMapping& idMap);

// The translation phase: every cloned pair not translated yet has its clone's ids translated
// (XlateFiler.h), its owner translated when the pair says so, and its lists tidied (dictionary
// entries and block references that came to nothing, persistent reactors that became null).
// Then each of those clones that its owner dictionary or block does not list goes in
// (enterIntoOwner, Placement.h). The first failure after all were tried.
[[nodiscard]] Acad::ErrorStatus translate(AcDbIdMapping& idMap);

// Undoes the clones of an aborted operation: every clone first has its ids pointed at clones
// or nothing (so that erasing it cannot reach a source object), then is erased. Records that
// took a source's data keep it.
void eraseClones(AcDbIdMapping& idMap);

}  // namespace acdbclone
