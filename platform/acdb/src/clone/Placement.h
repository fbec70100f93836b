// Where a clone goes in its owner, and the names of symbol-table records and dictionary
// entries that arrive where their name is taken.
//
// Owners supported by the default clone:
//   block table record   an entity is appended (appendAcDbEntity); other objects are added to
//                        the database with the record as owner;
//   dictionary           a primary clone is entered under the source's key in its own
//                        dictionary ("*A" and a number when it stands in none); other clones
//                        are only owned by the dictionary: their callers enter them (as the
//                        host does), and the translation enters those still left out under the
//                        key chosen here;
//   symbol table         the record is added under its name;
//   any other object     the clone is added to the owner's database with the object as owner
//                        (parts of complex entities, extension dictionaries, objects held by
//                        custom classes: the owner files the ids and translation points them
//                        to the clones).
// An owner other than the source's own that lists the source id already is a copy of the
// source's owner whose ids are not translated yet: the clone is only added to the database with
// that owner, and the translation puts its id in the source's place.
//
// A taken name (a live record, or an entry when the clone is primary or a dictionary meets a
// dictionary; other entries take a free key when entered): within one database the clone takes
// the mangled name "$n$name" (n from 0, the first free). Between databases the mapping's
// duplicate record rule decides: kDrcIgnore and kDrcNotApplicable map the source onto the existing
// record or entry (nothing is cloned), kDrcReplace lets the existing record take the source's
// data (a dictionary entry is replaced by the clone), kDrcMangleName gives "$n$name",
// kDrcXrefMangleName "<drawing>$n$name" (<drawing>: the source database's file name without
// folder and extension), kDrcUnmangleName strips such a prefix and maps onto the record of the
// plain name when that is taken. Anonymous blocks ("*U", "*D", ... and a number) never merge:
// they get the first free number of their prefix.
#pragma once

#include <string>

#include "AcDbObject.h"

class AcDbDwgMemoryFiler;

namespace acdbclone {

struct MappingState;

struct Placement {
    enum Kind {
        kAppendEntity,     // appendAcDbEntity to the block table record
        kListed,           // the owner lists the source: add to the database, set the owner
        kDictionaryKey,    // setAt(name) in the dictionary
        kDictionaryLater,  // add to the database, owned by the dictionary; name is for later
        kTableRecord,      // add to the symbol table under name
        kPlain,            // add to the database, set the owner
        kOrphan,           // add to the database; the owner is the source's, translated later
        kMapToExisting,    // nothing is cloned: the source maps onto existing
        kReplaceExisting   // existing takes the source's data
    };
    Kind kind = kPlain;
    std::wstring name;
    bool replace = false;   // the name may take an existing entry's place (kDrcReplace)
    AcDbObjectId existing;
};

// Decides where the clone of source goes; owner null means no owner object is known yet.
Placement planPlacement(const AcDbObject& source, AcDbObject* owner, const MappingState& state,
                        bool isPrimary);

// Puts clone (new, in no database) where plan says. On success the clone is in destDb, open
// for write, and cloneId is its id. On failure the clone is deleted, or erased and closed when
// it got into the database.
[[nodiscard]] Acad::ErrorStatus place(AcDbObject* clone, const AcDbObject& source, AcDbObject* owner,
                                      AcDbDatabase* destDb, const Placement& plan,
                                      AcDbObjectId& cloneId);

// Lets an existing record take the data of source through filer (kReplaceExisting): a block's
// entities are erased first. existing must be open for write.
[[nodiscard]] Acad::ErrorStatus replaceData(const AcDbObject& source, AcDbObject* existing,
                                            AcDbDwgMemoryFiler& filer);

// The key under which obj stands in its owner dictionary; empty when it stands in none.
std::wstring keyInOwner(const AcDbObject& obj);

// A clone goes into its owner when the owner is a dictionary or a block table record that does
// not list it: under the key chosen when it was cloned, else the source's key ("*A" for none),
// mangled when another entry holds it.
[[nodiscard]] Acad::ErrorStatus enterIntoOwner(AcDbObject* clone, const AcDbObject* source,
                                               const MappingState& state);

}  // namespace acdbclone
