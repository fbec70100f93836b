/*
 * Keeps named records in a table, finds them by name without regard to case, and files both. The
 * table holds an ordered list of record ids, and lookups go through an index of upper-case names
 * and of stubs that is made on first use. A change of name or a new list must drop that index,
 * which is why the record calls nameChanged after it sets its name. Lookups take records as they
 * stand through Store::peek, without opening them. Erased records stay in the list, so each reader
 * of it decides whether they count.
 */
#include "AcDbSymbolTable.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "core/DwgCount.h"
#include "core/Store.h"
#include "win/text.h"

using acdbcore::Store;
using acdbcore::stateOf;

namespace {

// Record names: not empty, no control characters, none of <>/\":;?,=` and "*" only first.
bool isValidRecordName(const std::wstring& name) {
    if (name.empty()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const wchar_t c = name[i];
        if (c < 0x20 || std::wcschr(L"<>/\\\":;?,=`", c) != nullptr) return false;
        if (c == L'*' && i != 0) return false;
    }
    return true;
}

// Live: in the store and neither erased nor gone for good.
bool isLive(AcDbObjectId id) { return id.isValid() && !id.isErased(); }

}  // namespace

// ---- Iterator --------------------------------------------------------------------------------

AcDbSymbolTableIterator::AcDbSymbolTableIterator(std::vector<AcDbObjectId> ids, bool atBeginning,
                                                 bool skipDeleted)
    : m_ids(std::move(ids)) {
    start(atBeginning, skipDeleted);
}

// Moves on from the present position until a live record or an end is reached; a position that is
// live already stays. Ids that are no longer valid are passed over as well.
void AcDbSymbolTableIterator::skipErased(bool forward) {
    while (!done() && !isLive(m_ids[static_cast<std::size_t>(m_pos)])) m_pos += forward ? 1 : -1;
}

void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
    // The position is signed so that it can run off the front: an empty list started from the end
    // gives -1, and done() is true at once.
    m_pos = atBeginning ? 0 : static_cast<long long>(m_ids.size()) - 1;
    if (skipDeleted) skipErased(atBeginning);
    // Records whose creation was undone are gone for good: never listed.
    while (!done() && !m_ids[static_cast<std::size_t>(m_pos)].isValid()) m_pos += atBeginning ? 1 : -1;
}

bool AcDbSymbolTableIterator::done() const {
    return m_pos < 0 || m_pos >= static_cast<long long>(m_ids.size());
}

void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
    if (done()) return;
    m_pos += forward ? 1 : -1;
    if (skipDeleted) skipErased(forward);
    while (!done() && !m_ids[static_cast<std::size_t>(m_pos)].isValid()) m_pos += forward ? 1 : -1;
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const {
    if (done()) return Acad::eInvalidInput;
    id = m_ids[static_cast<std::size_t>(m_pos)];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& pRecord,
                                                     AcDb::OpenMode openMode, bool openErasedRec) const {
    pRecord = nullptr;
    if (done()) return Acad::eInvalidInput;
    return acdbOpenObject(pRecord, m_ids[static_cast<std::size_t>(m_pos)], openMode, openErasedRec);
}

// Searches the iterator's own list, so an erased record can be sought too. An id that is not found
// leaves the position alone.
Acad::ErrorStatus AcDbSymbolTableIterator::seek(AcDbObjectId id) {
    auto it = std::find(m_ids.begin(), m_ids.end(), id);
    if (it == m_ids.end()) return Acad::eInvalidInput;
    m_pos = it - m_ids.begin();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableIterator::seek(const AcDbSymbolTableRecord* pRecord) {
    if (pRecord == nullptr) return Acad::eNullObjectPointer;
    return seek(pRecord->objectId());
}

// ---- Record ------------------------------------------------------------------------------------

AcDbSymbolTableRecord::AcDbSymbolTableRecord() = default;
AcDbSymbolTableRecord::~AcDbSymbolTableRecord() = default;

// Gives the caller a copy from malloc, terminator included, to be released by the caller. The
// overload below lends the record's own buffer, which holds only until the name changes or the
// record goes.
Acad::ErrorStatus AcDbSymbolTableRecord::getName(ACHAR*& pName) const {
    assertReadEnabled();
    pName = static_cast<ACHAR*>(std::malloc((m_name.size() + 1) * sizeof(ACHAR)));
    if (pName == nullptr) return Acad::eOutOfMemory;
    std::wmemcpy(pName, m_name.c_str(), m_name.size() + 1);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& pName) const {
    assertReadEnabled();
    pName = m_name.c_str();
    return Acad::eOk;
}

// All checks come before the name is touched, so a refused name changes nothing. Erased records do
// not block a name. The search ignores case and may find the record itself, which is allowed:
// "Walls" can become "WALLS".
Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* pName) {
    if (pName == nullptr) return Acad::eNullObjectPointer;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    const std::wstring name(pName);
    if (!isValidRecordName(name)) return Acad::eInvalidSymbolTableName;
    if (auto* table = AcDbSymbolTable::cast(Store::peek(ownerId()))) {
        const AcDbObjectId other = table->findRecord(name, false);
        if (!other.isNull() && other != objectId()) return Acad::eDuplicateRecordName;
    }
    assertWriteEnabled();
    m_name = name;
    nameChanged();
    return Acad::eOk;
}

// The index files positions under the upper-case name. Without this call a renamed record would
// stay under its old key, and a search for the new name would miss it. A record whose owner is not
// a table has nothing to drop.
void AcDbSymbolTableRecord::nameChanged() const {
    // The table that holds the record finds it by name again from scratch.
    if (auto* table = AcDbSymbolTable::cast(Store::peek(ownerId()))) table->forgetIndex();
}

bool AcDbSymbolTableRecord::isDependent() const { return m_name.find(L'|') != std::wstring::npos; }

Adesk::Int16 AcDbSymbolTableRecord::flags() const { return m_flags; }

// DWG, after the object's fields: String name, Int16 flags.
// DXF, after the object's groups: 100 "AcDbSymbolTableRecord"; the derived class then writes its
// marker, 2 name and 70 flags.

Acad::ErrorStatus AcDbSymbolTableRecord::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(m_name);
    pFiler->writeInt16(m_flags);
    return pFiler->filerStatus();
}

// Name and flags are stored together once both are read. The name is taken as filed, with no check
// of its characters or for duplicates.
Acad::ErrorStatus AcDbSymbolTableRecord::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(pFiler); es != Acad::eOk) return es;
    std::wstring name;
    Adesk::Int16 flags = 0;
    pFiler->readString(name);
    if (pFiler->readInt16(&flags) != Acad::eOk) return pFiler->filerStatus();
    m_name = std::move(name);
    nameChanged();
    m_flags = flags;
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTableRecord::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(AcDb::kDxfSubclass, L"AcDbSymbolTableRecord");
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTableRecord::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dxfInFields(pFiler); es != Acad::eOk) return es;
    pFiler->atSubclassData(L"AcDbSymbolTableRecord");
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTableRecord::dxfOutNameAndFlags(AcDbDxfFiler* pFiler, Adesk::Int16 flags) const {
    pFiler->writeString(AcDb::kDxfName, m_name.c_str());
    pFiler->writeInt16(AcDb::kDxfInt16, flags);
    return pFiler->filerStatus();
}

// Takes 2 and 70 in whatever order they come and pushes back the first other group for the caller.
// The values go straight into the record, so what was read before a failure stays.
Acad::ErrorStatus AcDbSymbolTableRecord::dxfInNameAndFlags(AcDbDxfFiler* pFiler, Adesk::Int16& flags) {
    resbuf rb;
    flags = m_flags;
    while (pFiler->readItem(&rb) == Acad::eOk) {
        if (rb.restype == AcDb::kDxfName) {
            m_name = rb.resval.rstring != nullptr ? rb.resval.rstring : L"";
            nameChanged();
        } else if (rb.restype == AcDb::kDxfInt16) {
            flags = rb.resval.rint;
            m_flags = flags;
        } else {
            pFiler->pushBackItem();
            break;
        }
    }
    return pFiler->filerStatus();
}

// ---- Table -------------------------------------------------------------------------------------

AcDbSymbolTable::AcDbSymbolTable() = default;
AcDbSymbolTable::~AcDbSymbolTable() = default;

const std::vector<AcDbObjectId>& AcDbSymbolTable::recordIds() const { return m_records; }

namespace {

std::wstring upperName(std::wstring_view name) {
    std::wstring upper(name);
    for (wchar_t& c : upper) c = win::upperChar(c);
    return upper;
}

}  // namespace

void AcDbSymbolTable::makeIndex() const {
    m_byName.clear();
    m_stubs.clear();
    // Both flags are set before the loop because indexRecord clears m_namesIndexed for a record it
    // cannot peek; set afterwards, that would be lost.
    m_namesIndexed = true;
    m_indexed = true;
    for (std::size_t i = 0; i < m_records.size(); ++i) indexRecord(i);
}

// Stubs are noted for all records, so membership by id can be answered even when the names are
// incomplete. Positions rather than ids are kept by name, in rising order, so findRecord meets
// namesakes in the table's order.
void AcDbSymbolTable::indexRecord(std::size_t position) const {
    const AcDbObjectId id = m_records[position];
    m_stubs.insert(id.stub());
    if (auto* rec = AcDbSymbolTableRecord::cast(Store::peek(id)))
        m_byName[upperName(rec->nameText())].push_back(position);
    else
        m_namesIndexed = false;
}

void AcDbSymbolTable::append(AcDbObjectId id) {
    m_records.push_back(id);
    if (m_indexed) indexRecord(m_records.size() - 1);
}

// A live match wins over an erased one wherever it stands. With an erased "A" at 0 and a live "a"
// at 3 the result is the record at 3. Only without a live match, and only if includeErased is set,
// does the first erased one come back.
AcDbObjectId AcDbSymbolTable::findRecord(const std::wstring& name, bool includeErased) const {
    AcDbObjectId erasedMatch;
    auto consider = [&](AcDbObjectId id) {
        auto* rec = AcDbSymbolTableRecord::cast(Store::peek(id));
        if (rec == nullptr || !id.isValid() || !win::equalNoCase(rec->nameText(), name)) return false;
        if (!id.isErased()) return true;
        if (erasedMatch.isNull()) erasedMatch = id;
        return false;
    };
    if (!m_indexed) makeIndex();
    if (m_namesIndexed) {
        // The candidates are checked as the walk below checks them, in the records' order.
        auto it = m_byName.find(upperName(name));
        if (it != m_byName.end()) {
            for (std::size_t position : it->second)
                if (position < m_records.size() && consider(m_records[position])) return m_records[position];
        }
        return includeErased ? erasedMatch : AcDbObjectId();
    }
    // At least one record could not be peeked when it was indexed, so a miss in the name index
    // would prove nothing and the whole list is walked.
    for (AcDbObjectId id : m_records)
        if (consider(id)) return id;
    return includeErased ? erasedMatch : AcDbObjectId();
}

// Adds an id without checks of name, class or open state; an id already in the table is ignored.
// The owner is written straight into the record's state, and only if the record can be peeked.
void AcDbSymbolTable::appendRecordIdRaw(AcDbObjectId id) {
    if (!m_indexed) makeIndex();
    if (m_stubs.count(id.stub()) != 0) return;
    append(id);
    if (AcDbObject* rec = Store::peek(id)) stateOf(rec).owner = objectId();
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* entryName, AcDbSymbolTableRecord*& pRec,
                                         AcDb::OpenMode openMode, bool openErasedRec) const {
    pRec = nullptr;
    assertReadEnabled();
    if (entryName == nullptr) return Acad::eInvalidInput;
    const AcDbObjectId id = findRecord(entryName, openErasedRec);
    if (id.isNull()) return Acad::eKeyNotFound;
    return acdbOpenObject(pRec, id, openMode, openErasedRec);
}

// With getErasedRecord set this can give the id of an erased record. recordId is written only on
// success.
Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* entryName, AcDbObjectId& recordId,
                                         bool getErasedRecord) const {
    assertReadEnabled();
    if (entryName == nullptr) return Acad::eInvalidInput;
    const AcDbObjectId id = findRecord(entryName, getErasedRecord);
    if (id.isNull()) return Acad::eKeyNotFound;
    recordId = id;
    return Acad::eOk;
}

bool AcDbSymbolTable::has(const ACHAR* name) const {
    return name != nullptr && !findRecord(name, false).isNull();
}

bool AcDbSymbolTable::has(AcDbObjectId id) const {
    // An erased record counts as absent here although its stub is still in the set.
    if (!isLive(id)) return false;
    if (!m_indexed) makeIndex();
    return m_stubs.count(id.stub()) != 0;
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& pIterator, bool atBeginning,
                                               bool skipDeleted) const {
    assertReadEnabled();
    // The iterator takes its own copy of the list, so records added later do not show up in it.
    pIterator = new AcDbSymbolTableIterator(m_records, atBeginning, skipDeleted);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* pRecord) {
    AcDbObjectId id;
    return add(id, pRecord);
}

// The record must be of the table's class, not yet in a database, and carry a valid name that no
// live record has. These checks precede addAcDbObject, since after it the record has an id and a
// second try would be refused with eAlreadyInDb. The record is not closed here.
Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& recordId, AcDbSymbolTableRecord* pRecord) {
    if (pRecord == nullptr) return Acad::eNullObjectPointer;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    AcDbDatabase* db = database();
    if (db == nullptr) return Acad::eNotInDatabase;
    if (!pRecord->isKindOf(recordClass())) return Acad::eNotThatKindOfClass;
    if (!pRecord->objectId().isNull()) return Acad::eAlreadyInDb;
    if (!isValidRecordName(pRecord->nameText())) return Acad::eInvalidSymbolTableName;
    if (!findRecord(pRecord->nameText(), false).isNull()) return Acad::eDuplicateRecordName;
    AcDbObjectId id;
    if (Acad::ErrorStatus es = db->addAcDbObject(id, pRecord); es != Acad::eOk) return es;
    assertWriteEnabled();
    pRecord->setOwnerId(objectId());
    append(id);
    recordId = id;
    return Acad::eOk;
}

// DWG, after the object's fields: Int32 n, then n soft ownership ids (the records).
// DXF, after the object's groups: 100 "AcDbSymbolTable", 70 number of live records.

Acad::ErrorStatus AcDbSymbolTable::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeInt32(static_cast<Adesk::Int32>(m_records.size()));
    for (AcDbObjectId id : m_records) pFiler->writeSoftOwnershipId(id);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTable::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(pFiler); es != Acad::eOk) return es;
    Adesk::Int32 n = 0;
    if (acdbcore::readCount(pFiler, n) != Acad::eOk) return pFiler->filerStatus();
    std::vector<AcDbObjectId> records;
    for (Adesk::Int32 i = 0; i < n; ++i) {
        AcDbSoftOwnershipId id;
        if (pFiler->readSoftOwnershipId(&id) != Acad::eOk) return pFiler->filerStatus();
        records.push_back(id);
    }
    // Replaced whole, and only when each id was read. The index holds positions in the old list,
    // so it must go with it.
    m_records = std::move(records);
    forgetIndex();
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTable::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(AcDb::kDxfSubclass, L"AcDbSymbolTable");
    // Only live records are counted, whereas dwgOutFields files the ids of erased ones too.
    Adesk::Int16 live = 0;
    for (AcDbObjectId id : m_records)
        if (isLive(id)) ++live;
    pFiler->writeInt16(AcDb::kDxfInt16, live);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbSymbolTable::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dxfInFields(pFiler); es != Acad::eOk) return es;
    if (!pFiler->atSubclassData(L"AcDbSymbolTable")) return pFiler->filerStatus();
    resbuf rb;
    // The count is read and dropped, and no record is added here; a group other than 70 is left
    // for the next reader.
    if (pFiler->readItem(&rb) == Acad::eOk && rb.restype != AcDb::kDxfInt16) pFiler->pushBackItem();
    return pFiler->filerStatus();
}
