// Defines the typed members that ACDB_DECLARE_TYPED_TABLE and ACDB_DECLARE_TYPED_ITERATOR
// declare.
#pragma once

#include "AcDbSymbolTable.h"

// Expands to the members of one table and its iterator, with the typed calls laid over the untyped
// base. getAt opens through the base and then casts; a record of another class is closed again,
// since the caller gets a null pointer and could not close it. The out pointers are nulled first,
// so they stay null when getAt or the id lookup in getRecord fails. A record handed out is open
// and the caller closes it, while an iterator is allocated with new and the caller deletes it.
// DXF_TABLE_NAME must be an ACHAR string that outlives the call, because its pointer is returned.
#define ACDB_DEFINE_TYPED_TABLE(TABLE, RECORD, ITERATOR, DXF_TABLE_NAME)                      \
    Acad::ErrorStatus TABLE::getAt(const ACHAR* entryName, RECORD*& pRec,                    \
                                   AcDb::OpenMode openMode, bool openErasedRec) const {      \
        pRec = nullptr;                                                                      \
        AcDbSymbolTableRecord* base = nullptr;                                               \
        Acad::ErrorStatus es = AcDbSymbolTable::getAt(entryName, base, openMode, openErasedRec); \
        if (es != Acad::eOk) return es;                                                      \
        pRec = RECORD::cast(base);                                                           \
        if (pRec == nullptr) {                                                               \
            base->close();                                                                   \
            return Acad::eNotThatKindOfClass;                                                \
        }                                                                                    \
        return Acad::eOk;                                                                    \
    }                                                                                        \
    Acad::ErrorStatus TABLE::newIterator(ITERATOR*& pIterator, bool atBeginning,             \
                                         bool skipDeleted) const {                           \
        assertReadEnabled();                                                                 \
        pIterator = new ITERATOR(recordIds(), atBeginning, skipDeleted);                     \
        return Acad::eOk;                                                                    \
    }                                                                                        \
    Acad::ErrorStatus TABLE::add(RECORD* pRecord) { return AcDbSymbolTable::add(pRecord); }  \
    Acad::ErrorStatus TABLE::add(AcDbObjectId& recordId, RECORD* pRecord) {                  \
        return AcDbSymbolTable::add(recordId, pRecord);                                      \
    }                                                                                        \
    AcRxClass* TABLE::recordClass() const { return RECORD::desc(); }                         \
    const ACHAR* TABLE::dxfTableName() const { return DXF_TABLE_NAME; }                      \
    Acad::ErrorStatus ITERATOR::getRecord(RECORD*& pRecord, AcDb::OpenMode openMode,         \
                                          bool openErasedRec) const {                        \
        pRecord = nullptr;                                                                   \
        AcDbObjectId id;                                                                     \
        if (Acad::ErrorStatus es = getRecordId(id); es != Acad::eOk) return es;              \
        return acdbOpenObject(pRecord, id, openMode, openErasedRec);                         \
    }
