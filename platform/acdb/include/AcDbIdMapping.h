// AcDbIdMapping: the id pairs of a deep or wblock clone, their iterator, the clone contexts, and
// the listeners that hear of clone operations.
//
// A clone operation (AcDbDatabase::deepCloneObjects, wblockCloneObjects, insert, wblock) runs in
// two phases over one mapping:
//   1. cloning: every object asked for (the primary objects) and what it owns, and for clones
//      into another database what it hard-references, is copied; each copy is recorded as a
//      pair (key: the source id, value: the clone's id, cloned set). Records and dictionary
//      entries that are merged into existing ones are recorded with the existing id as value
//      and cloned unset.
//   2. translation: every cloned object has the ids it files replaced by their pairs' values.
//      An id without a pair keeps pointing to the original within one database; between two
//      databases it becomes null (hard references were cloned in phase 1, so only soft ones are
//      left). The owner of a pair whose owner is not translated yet (isOwnerXlated unset) is
//      translated too. Last, a clone whose owner is a dictionary or a block table record that
//      does not list it is entered there (objects cloned into a dictionary other than as
//      primary objects are left for their caller to enter, as on the host).
//
// Pairs keep the order in which they were first assigned; assigning a key again replaces its
// pair in place. The mapping knows the source and destination databases and the context of
// the operation that uses it; a mapping that no operation has used yet has no databases, the
// context kDcCopy and the rule kDrcNotApplicable. An operation that ends (or aborts) keeps its
// pairs, databases and context in the mapping for the caller to read.
//
// Listeners (the way the editor's reactors are to hear of clones) hear, in this order:
//   deepCloneObjects:    beginDeepClone, [cloning], beginDeepCloneXlation, [translation],
//                        endDeepClone — or abortDeepClone when a step fails;
//   wblockCloneObjects:  beginWblock, beginDeepClone, ..., endDeepClone, endWblock
//                        (abortDeepClone, abortWblock on failure);
//   wblock:              as wblockCloneObjects;
//   insert:              beginInsert, beginDeepClone, ..., endDeepClone, endInsert
//                        (abortDeepClone, abortInsert on failure).
// A deferred translation (deferXlation) leaves the operation open: the next call with the same
// mapping continues it without a second begin, and the first call without deferXlation
// translates and ends it. beginDeepCloneXlation may add clones to the mapping (they are
// translated with the rest) and may set *pRetStatus to stop the operation (it is then
// aborted). Object reactors of each source hear copied(source, clone) once per cloned pair,
// after the primary object that brought it was cloned (before translation).
#pragma once

#include <memory>

#include "AcDbObjectId.h"
#include "acadstrc.h"
#include "acdb.h"
#include "rxobject.h"

class AcDbDatabase;

namespace AcDb {

// The operation a mapping serves, as objects see it in deepCloneContext(). The numbers are the
// host's.
enum DeepCloneType {
    kDcCopy = 0,
    kDcExplode = 1,
    kDcBlock = 2,
    kDcXrefBind = 3,
    kDcSymTableMerge = 4,
    kDcInsert = 6,
    kDcWblock = 7,
    kDcObjects = 8,
    kDcXrefInsert = 9,
    kDcInsertCopy = 10,
    kDcWblkObjects = 11
};

}  // namespace AcDb

class AcDbIdPair {
public:
    AcDbIdPair() = default;
    AcDbIdPair(AcDbObjectId key, AcDbObjectId value, bool isCloned, bool isPrimary = false,
               bool isOwnerXlated = true)
        : m_key(key), m_value(value), m_cloned(isCloned), m_primary(isPrimary),
          m_ownerXlated(isOwnerXlated) {}

    AcDbObjectId key() const { return m_key; }
    AcDbObjectId value() const { return m_value; }
    bool isCloned() const { return m_cloned; }
    bool isPrimary() const { return m_primary; }
    bool isOwnerXlated() const { return m_ownerXlated; }

    void setKey(AcDbObjectId key) { m_key = key; }
    void setValue(AcDbObjectId value) { m_value = value; }
    void setIsCloned(bool isCloned) { m_cloned = isCloned; }
    void setIsPrimary(bool isPrimary) { m_primary = isPrimary; }
    void setIsOwnerXlated(bool isOwnerXlated) { m_ownerXlated = isOwnerXlated; }

private:
    AcDbObjectId m_key;
    AcDbObjectId m_value;
    bool m_cloned = false;
    bool m_primary = false;
    bool m_ownerXlated = true;
};

namespace acdbclone {
struct MappingState;
struct MappingAccess;
}

class AcDbIdMapping : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbIdMapping);
    AcDbIdMapping();
    ~AcDbIdMapping() override;
    AcDbIdMapping(const AcDbIdMapping&) = delete;
    AcDbIdMapping& operator=(const AcDbIdMapping&) = delete;

    // Adds the pair, or replaces the pair of its key. eNullObjectId for a null key.
    Acad::ErrorStatus assign(const AcDbIdPair& pair);
    // Looks pair.key() up: true and the pair filled in (value and flags) when there is one;
    // false and pair untouched otherwise.
    bool compute(AcDbIdPair& pair) const;
    // Replaces the pair of pair.key(); false (nothing added) when there is none.
    bool change(const AcDbIdPair& pair);
    // Removes the pair of key; false when there is none.
    bool del(AcDbObjectId key);

    // The databases of the operation: eNullObjectPointer (and null) until an operation, or a
    // first deepClone/wblockClone called directly with this mapping, sets them.
    Acad::ErrorStatus destDb(AcDbDatabase*& db) const;
    Acad::ErrorStatus setDestDb(AcDbDatabase* db);
    Acad::ErrorStatus origDb(AcDbDatabase*& db) const;

    AcDb::DeepCloneType deepCloneContext() const;
    AcDb::DuplicateRecordCloning duplicateRecordCloning() const;

private:
    friend struct acdbclone::MappingAccess;
    std::unique_ptr<acdbclone::MappingState> m_state;
};

// Walks the pairs of a mapping in their order. Pairs assigned while the walk goes on are
// reached when they come after the position; the mapping must outlive the iterator.
class AcDbIdMappingIter : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbIdMappingIter);
    explicit AcDbIdMappingIter(const AcDbIdMapping& idMap);
    ~AcDbIdMappingIter() override = default;

    Acad::ErrorStatus iterateOn(const AcDbIdMapping& idMap);
    void start();
    // The pair at the position; false when done.
    bool getMap(AcDbIdPair& pair);
    bool next();
    bool done();

private:
    const AcDbIdMapping* m_map;   // not owned
    int m_pos = 0;
};

// Hears the clone operations of every database (see above for the order). The defaults do
// nothing. Listeners are not owned; remove them before they die.
class AcDbCloneListener {
public:
    virtual ~AcDbCloneListener() = default;

    virtual void beginDeepClone(AcDbDatabase* pTo, AcDbIdMapping& idMap);
    virtual void beginDeepCloneXlation(AcDbIdMapping& idMap, Acad::ErrorStatus* pRetStatus);
    virtual void abortDeepClone(AcDbIdMapping& idMap);
    virtual void endDeepClone(AcDbIdMapping& idMap);

    virtual void beginWblock(AcDbDatabase* pTo, AcDbDatabase* pFrom);
    virtual void abortWblock(AcDbDatabase* pTo);
    virtual void endWblock(AcDbDatabase* pTo);

    virtual void beginInsert(AcDbDatabase* pTo, const ACHAR* pBlockName, AcDbDatabase* pFrom);
    virtual void abortInsert(AcDbDatabase* pTo);
    virtual void endInsert(AcDbDatabase* pTo);
};

// Adds a listener (once) / removes it. Null is ignored.
void acdbAddCloneListener(AcDbCloneListener* pListener);
void acdbRemoveCloneListener(AcDbCloneListener* pListener);
