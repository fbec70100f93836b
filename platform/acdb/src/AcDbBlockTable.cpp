/*
 * Keeps the contents of a block as an ordered list of entity ids, with a set of their stubs beside
 * it for quick duplicate checks, and keeps the references to the block the same way. List and set
 * must change together. Appending puts the entity into the database if needed, notes the id for
 * undo, then updates list, set and owner; applyPartialUndo() takes that id out again. Iterators
 * walk a copy of the list. The filing methods store the lists alone and rebuild the sets on
 * reading.
 */
#include "AcDbBlockTable.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "SymbolTableImpl.h"
#include "core/Store.h"
#include "win/text.h"

using acdbcore::Store;

ACDB_DEFINE_TYPED_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator, L"BLOCK_RECORD")

AcDbBlockTable::AcDbBlockTable() = default;
AcDbBlockTable::~AcDbBlockTable() = default;

namespace {

// The buffer comes from malloc and passes to the caller of comments() or pathName(), who must free
// it. An empty text still gives a buffer holding just the terminator, so null means out of memory.
ACHAR* mallocCopy(const std::wstring& text) {
    auto* copy = static_cast<ACHAR*>(std::malloc((text.size() + 1) * sizeof(ACHAR)));
    if (copy != nullptr) std::wmemcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Validity is tested first, so isErased() is not asked of an invalid id.
bool isLive(AcDbObjectId id) { return id.isValid() && !id.isErased(); }

}  // namespace

// ---- Entity iterator ---------------------------------------------------------------------------

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* record,
                                                           std::vector<AcDbObjectId> ids,
                                                           bool atBeginning, bool skipDeleted)
    : m_record(const_cast<AcDbBlockTableRecord*>(record)), m_ids(std::move(ids)) {
    start(atBeginning, skipDeleted);
}

// Stops at the first live id in the given direction, or past the end of the list, where done()
// becomes true.
void AcDbBlockTableRecordIterator::skipErased(bool forward) {
    while (!done() && !isLive(m_ids[static_cast<std::size_t>(m_pos)])) m_pos += forward ? 1 : -1;
}

void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
    // With three ids the walk starts at 0 or, backwards, at 2. An empty list gives 0 or -1, and
    // done() is true for both.
    m_pos = atBeginning ? 0 : static_cast<long long>(m_ids.size()) - 1;
    // Erased entities are passed over on request, but the loop after this passes over invalid ids
    // in either case.
    if (skipDeleted) skipErased(atBeginning);
    while (!done() && !m_ids[static_cast<std::size_t>(m_pos)].isValid()) m_pos += atBeginning ? 1 : -1;
}

// The position is signed because a backward step off the first id leaves it at -1; the size is
// cast to match.
bool AcDbBlockTableRecordIterator::done() const {
    return m_pos < 0 || m_pos >= static_cast<long long>(m_ids.size());
}

void AcDbBlockTableRecordIterator::step(bool forward, bool skipDeleted) {
    // Past either end a step does nothing, so a finished iterator needs start() or seek() before
    // it can go on.
    if (done()) return;
    m_pos += forward ? 1 : -1;
    if (skipDeleted) skipErased(forward);
    while (!done() && !m_ids[static_cast<std::size_t>(m_pos)].isValid()) m_pos += forward ? 1 : -1;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& entityId) const {
    if (done()) return Acad::eInvalidInput;
    entityId = m_ids[static_cast<std::size_t>(m_pos)];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& pEntity, AcDb::OpenMode openMode,
                                                          bool openErasedEntity) const {
    // Cleared first, so that a caller who gets an error from a finished iterator does not hold an
    // old pointer. An entity that is opened must be closed by the caller.
    pEntity = nullptr;
    if (done()) return Acad::eInvalidInput;
    return acdbOpenObject(pEntity, m_ids[static_cast<std::size_t>(m_pos)], openMode, openErasedEntity);
}

// Searches the iterator's own copy of the list from the front, erased entities included. When the
// id is not found the position stays where it was.
Acad::ErrorStatus AcDbBlockTableRecordIterator::seek(AcDbObjectId id) {
    auto it = std::find(m_ids.begin(), m_ids.end(), id);
    if (it == m_ids.end()) return Acad::eInvalidInput;
    m_pos = it - m_ids.begin();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::seek(const AcDbEntity* pEntity) {
    if (pEntity == nullptr) return Acad::eNullEntityPointer;
    return seek(pEntity->objectId());
}

// ---- Record ------------------------------------------------------------------------------------

AcDbBlockTableRecord::AcDbBlockTableRecord() = default;
AcDbBlockTableRecord::~AcDbBlockTableRecord() = default;

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* pEntity) {
    AcDbObjectId id;
    return appendAcDbEntity(id, pEntity);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& pOutputId, AcDbEntity* pEntity) {
    if (pEntity == nullptr) return Acad::eNullEntityPointer;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    AcDbDatabase* db = database();
    if (db == nullptr) return Acad::eNotInDatabase;
    AcDbObjectId id = pEntity->objectId();
    // An entity that has an id is already in a database. It is taken if that database is ours, if
    // it has no owner or this block as owner, if it is not yet listed, and if it is open for
    // write. The checks come before the changes below, so a refusal leaves the block as it was.
    if (!id.isNull()) {
        if (pEntity->database() != db) return Acad::eWrongDatabase;
        if (!pEntity->ownerId().isNull() && pEntity->ownerId() != objectId()) return Acad::eAlreadyInDb;
        if (m_entitySet.count(id.stub()) != 0) return Acad::eAlreadyInDb;
        if (!pEntity->isWriteEnabled()) return Acad::eNotOpenForWrite;
    } else {
        // A new entity is added to the database here and gets its id; if that fails, the list is
        // untouched.
        if (Acad::ErrorStatus es = db->addAcDbObject(id, pEntity); es != Acad::eOk) return es;
    }
    // An entity without a layer or linetype takes the current ones, CLAYER and CELTYPE; one that
    // already has them keeps its own.
    if (pEntity->layerId().isNull() && !db->clayer().isNull()) pEntity->setLayer(db->clayer());
    if (pEntity->linetypeId().isNull() && !db->celtype().isNull()) pEntity->setLinetype(db->celtype());
    // The undo record holds the appended id alone: a copy of the whole list for every append
    // would grow with commands times entities.
    assertWriteEnabled(false, true);
    // The class goes first, because applyPartialUndo() uses it to tell this record from one of the
    // base class; the id follows, in the order it is read back. A null filer means there is
    // nothing to record.
    if (AcDbDwgFiler* undo = undoFiler()) {
        undo->writeAddress(AcDbBlockTableRecord::desc());
        undo->writeHardOwnershipId(id);
    }
    m_entities.push_back(id);
    m_entitySet.insert(id.stub());
    // The owner set here makes a later append of the same entity to another block fail with
    // eAlreadyInDb.
    pEntity->setOwnerId(objectId());
    pOutputId = id;
    return Acad::eOk;
}

// Lists an id without the checks, default properties and undo record of appendAcDbEntity(). An id
// already listed is ignored. The owner is written straight into the object's state, without
// opening it, and is skipped when there is no object to peek at.
void AcDbBlockTableRecord::appendEntityIdRaw(AcDbObjectId id) {
    if (!m_entitySet.insert(id.stub()).second) return;
    m_entities.push_back(id);
    if (AcDbObject* ent = Store::peek(id)) acdbcore::stateOf(ent).owner = objectId();
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& pIterator,
                                                    bool atBeginning, bool skipDeleted) const {
    assertReadEnabled();
    // The iterator gets its own copy of the list, so entities appended later are not visited and
    // the block may change during the walk. It is made with new and the caller must delete it.
    pIterator = new AcDbBlockTableRecordIterator(this, m_entities, atBeginning, skipDeleted);
    return Acad::eOk;
}

// The ids of erased entities are in this list too. It is the record's own vector, so an append
// during a loop over it can invalidate the loop's iterators.
const std::vector<AcDbObjectId>& AcDbBlockTableRecord::entityIds() const { return m_entities; }

AcGePoint3d AcDbBlockTableRecord::origin() const { return m_origin; }

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    // Must come before the assignment, so that undo can save the old value.
    assertWriteEnabled();
    m_origin = origin;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::comments(ACHAR*& pString) const {
    pString = mallocCopy(m_comments);
    return pString != nullptr ? Acad::eOk : Acad::eOutOfMemory;
}

Acad::ErrorStatus AcDbBlockTableRecord::setComments(const ACHAR* pString) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    assertWriteEnabled();
    m_comments = pString != nullptr ? pString : L"";
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::pathName(ACHAR*& pPath) const {
    pPath = mallocCopy(m_pathName);
    return pPath != nullptr ? Acad::eOk : Acad::eOutOfMemory;
}

Acad::ErrorStatus AcDbBlockTableRecord::setPathName(const ACHAR* pathStr) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    assertWriteEnabled();
    m_pathName = pathStr != nullptr ? pathStr : L"";
    return Acad::eOk;
}

// The path is the sole mark of an external reference: setPathName() with null or an empty text
// turns the block back into an ordinary one.
bool AcDbBlockTableRecord::isFromExternalReference() const { return !m_pathName.empty(); }

// Either the lowest flag bit or a leading asterisk decides. By name *U12 is anonymous while
// *Model_Space is not, because isLayout() excludes it; the flag bit is tested before the name and
// wins.
bool AcDbBlockTableRecord::isAnonymous() const {
    if ((m_flags & 1) != 0) return true;
    return !m_name.empty() && m_name[0] == L'*' && !isLayout();
}

// Case is ignored. Model space must match in full, while for paper space the first 12 characters
// are enough, so *Paper_Space and *Paper_Space0 are both layouts.
bool AcDbBlockTableRecord::isLayout() const {
    return win::equalNoCase(m_name, L"*Model_Space") ||
           (m_name.size() >= 12 && win::equalNoCase(m_name.substr(0, 12), L"*Paper_Space"));
}

bool AcDbBlockTableRecord::hasAttributeDefinitions() const {
    AcRxClass* cls = acrxFindClass(L"AcDbAttributeDefinition");
    if (cls == nullptr) return false;
    // Looks at the objects without opening them and stops at the first live one. Objects of
    // classes derived from the attribute definition count as well.
    for (AcDbObjectId id : m_entities) {
        AcDbObject* obj = Store::peek(id);
        if (obj != nullptr && isLive(id) && obj->isKindOf(cls)) return true;
    }
    return false;
}

Acad::ErrorStatus AcDbBlockTableRecord::setLayoutId(AcDbObjectId id) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    assertWriteEnabled();
    m_layoutId = id;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::getBlockReferenceIds(AcDbObjectIdArray& ids, bool, bool) const {
    // Adds to the array without clearing it, so results from several blocks can be gathered.
    // Erased references are left out here but stay in the list.
    for (AcDbObjectId id : m_references)
        if (isLive(id)) ids.append(id);
    return Acad::eOk;
}

void AcDbBlockTableRecord::addBlockReferenceId(AcDbObjectId id) {
    // The set decides whether the id is new, and the list keeps the order in which references were
    // first added.
    if (m_referenceSet.insert(id.stub()).second) m_references.push_back(id);
}

void AcDbBlockTableRecord::removeBlockReferenceId(AcDbObjectId id) {
    // The set answers at once for an unknown id and saves the search through the list.
    if (m_referenceSet.erase(id.stub()) == 0) return;
    m_references.erase(std::remove(m_references.begin(), m_references.end(), id), m_references.end());
}

Acad::ErrorStatus AcDbBlockTableRecord::applyPartialUndo(AcDbDwgFiler* undoFiler, AcRxClass* classObj) {
    if (classObj != AcDbBlockTableRecord::desc()) return AcDbSymbolTableRecord::applyPartialUndo(undoFiler, classObj);
    AcDbHardOwnershipId id;
    if (undoFiler->readHardOwnershipId(&id) != Acad::eOk) return undoFiler->filerStatus();
    // An id that is no longer in the set has nothing left to undo, which counts as success.
    if (m_entitySet.erase(id.stub()) == 0) return Acad::eOk;
    // Appends are undone newest first: the id is at the end, or near it.
    const auto at = std::find(m_entities.rbegin(), m_entities.rend(), id);
    // A reverse iterator's base() is one place behind the element it refers to, hence the step.
    // With ids a, b, c and c found, at.base() is the end, while std::next(at).base() is c itself.
    if (at != m_entities.rend()) m_entities.erase(std::next(at).base());
    // Counts changes to the list other than additions at its end; the append methods leave it
    // alone.
    ++m_listEdits;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::subErase(Adesk::Boolean erasing) {
    // The entities belong to the block and follow it.
    for (AcDbObjectId id : m_entities) {
        AcDbObject* ent = nullptr;
        // Erased entities are opened too, since otherwise restoring the block could not bring them
        // back. One that cannot be opened is skipped and the rest go on.
        if (acdbOpenAcDbObject(ent, id, AcDb::kForWrite, true) != Acad::eOk) continue;
        if (ent->isErased() != erasing) ent->erase(erasing);
        ent->close();
    }
    return AcDbSymbolTableRecord::subErase(erasing);
}

// DWG, after the record's fields: Point3d origin, String comments, String path, soft pointer
// layout, Int32 n and n hard ownership ids (the entities), Int32 m and m soft pointers (the
// block references).
// DXF: 100 "AcDbBlockTableRecord", 2 name, 340 layout. The entities and the origin
// go to the BLOCK and ENDBLK entries of the file's BLOCKS section.

Acad::ErrorStatus AcDbBlockTableRecord::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writePoint3d(m_origin);
    pFiler->writeString(m_comments);
    pFiler->writeString(m_pathName);
    pFiler->writeSoftPointerId(m_layoutId);
    // The count must match the ids that follow, because dwgInFields() reads exactly that many;
    // erased entities are therefore written along with the others.
    pFiler->writeInt32(static_cast<Adesk::Int32>(m_entities.size()));
    for (AcDbObjectId id : m_entities) pFiler->writeHardOwnershipId(id);
    pFiler->writeInt32(static_cast<Adesk::Int32>(m_references.size()));
    for (AcDbObjectId id : m_references) pFiler->writeSoftPointerId(id);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbBlockTableRecord::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dwgInFields(pFiler); es != Acad::eOk) return es;
    // This class's values are read into locals first. A read that breaks off returns before the
    // assignments, so the lists and their sets still fit together.
    AcGePoint3d origin;
    std::wstring comments, path;
    AcDbSoftPointerId layout;
    pFiler->readPoint3d(&origin);
    pFiler->readString(comments);
    pFiler->readString(path);
    pFiler->readSoftPointerId(&layout);
    std::vector<AcDbObjectId> entities, references;
    Adesk::Int32 n = 0;
    if (pFiler->readInt32(&n) != Acad::eOk || n < 0) return pFiler->filerStatus();
    for (Adesk::Int32 i = 0; i < n; ++i) {
        AcDbHardOwnershipId id;
        if (pFiler->readHardOwnershipId(&id) != Acad::eOk) return pFiler->filerStatus();
        entities.push_back(id);
    }
    if (pFiler->readInt32(&n) != Acad::eOk || n < 0) return pFiler->filerStatus();
    for (Adesk::Int32 i = 0; i < n; ++i) {
        AcDbSoftPointerId id;
        if (pFiler->readSoftPointerId(&id) != Acad::eOk) return pFiler->filerStatus();
        references.push_back(id);
    }
    m_origin = origin;
    m_comments = std::move(comments);
    m_pathName = std::move(path);
    m_layoutId = layout;
    // Has to be compared before the move below empties the local list. Reading the same ids again
    // does not count as an edit.
    if (entities != m_entities) ++m_listEdits;
    m_entities = std::move(entities);
    m_references = std::move(references);
    // The sets are not filed, so they are rebuilt from the lists just read.
    m_entitySet.clear();
    for (AcDbObjectId id : m_entities) m_entitySet.insert(id.stub());
    m_referenceSet.clear();
    for (AcDbObjectId id : m_references) m_referenceSet.insert(id.stub());
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbBlockTableRecord::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(AcDb::kDxfSubclass, L"AcDbBlockTableRecord");
    pFiler->writeString(AcDb::kDxfName, m_name.c_str());
    pFiler->writeObjectId(AcDb::kDxfHardPointerId, m_layoutId);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbBlockTableRecord::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbSymbolTableRecord::dxfInFields(pFiler); es != Acad::eOk) return es;
    if (!pFiler->atSubclassData(L"AcDbBlockTableRecord")) return pFiler->filerStatus();
    Adesk::Int16 flags = 0;
    dxfInNameAndFlags(pFiler, flags);
    resbuf rb;
    while (pFiler->readItem(&rb) == Acad::eOk) {
        if (rb.restype == AcDb::kDxfHardPointerId) {
            acdbGetObjectId(m_layoutId, rb.resval.rlname);
        } else if (rb.restype == 70 || rb.restype == 280 || rb.restype == 281 || rb.restype == 310) {
            // insert units, explodability, scalability, preview: not kept
        } else {
            // The first group not handled here belongs to the next reader, so it is put back and
            // the loop ends.
            pFiler->pushBackItem();
            break;
        }
    }
    return pFiler->filerStatus();
}
