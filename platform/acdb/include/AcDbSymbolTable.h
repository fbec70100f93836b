// The symbol tables' common part: AcDbSymbolTable, AcDbSymbolTableRecord and the record
// iterator AcDbSymbolTableIterator.
//
// A table owns its records and keeps them in the order they were added. Names are compared
// without regard to case and kept as given. getAt and has skip erased records unless asked;
// add refuses a name held by a record that is not erased (eDuplicateRecordName, 95), an empty
// name or one with <>/\":;?*|,=` (eInvalidSymbolTableName; "*" is allowed as the first
// character of block names), and a record of another table's class (eNotThatKindOfClass). The table must be open for write
// (eNotOpenForWrite) and in a database (eNotInDatabase); the added record is then in the
// database, open for write, for the caller to close.
//
// The typed tables (AcDbLayerTable, ...) add overloads that take their own record and iterator
// types; the typed getAt fails with eNotThatKindOfClass when the record found is of another
// class.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "AcDbObject.h"

class AcDbSymbolTable;
class AcDbSymbolTableRecord;

class AcDbSymbolTableIterator {
public:
    virtual ~AcDbSymbolTableIterator() = default;

    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
    Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& pRecord,
                                AcDb::OpenMode openMode = AcDb::kForRead,
                                bool openErasedRec = false) const;
    Acad::ErrorStatus seek(AcDbObjectId id);
    Acad::ErrorStatus seek(const AcDbSymbolTableRecord* pRecord);

protected:
    friend class AcDbSymbolTable;
    AcDbSymbolTableIterator(std::vector<AcDbObjectId> ids, bool atBeginning, bool skipDeleted);
    void skipErased(bool forward);

    std::vector<AcDbObjectId> m_ids;   // a snapshot of the table's records
    long long m_pos = 0;               // -1 or size() when done
};

class AcDbSymbolTableRecord : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbSymbolTableRecord);
    ~AcDbSymbolTableRecord() override;

    // The name, malloc'ed for the caller (free or acutDelString).
    Acad::ErrorStatus getName(ACHAR*& pName) const;
    // The name as stored in the record; valid while the record is open and unchanged.
    Acad::ErrorStatus getName(const ACHAR*& pName) const;
    // Write access; eInvalidSymbolTableName for a name the table would refuse, and
    // eDuplicateRecordName when another record of the owning table has it.
    virtual Acad::ErrorStatus setName(const ACHAR* pName);
    bool isDependent() const;          // the name has a "|" (from an external reference)
    bool isResolved() const { return true; }
    // Standard flags (group 70) beyond those of the derived classes.
    Adesk::Int16 flags() const;

    // The name for lookups without opening (used by the tables).
    const std::wstring& nameText() const { return m_name; }

    // DWG: String name, Int16 flags. DXF: 100 "AcDbSymbolTableRecord", then the derived
    // class's marker, 2 name, 70 flags (written by the derived class after its marker).
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

protected:
    AcDbSymbolTableRecord();
    // Reads the 2 and 70 groups after the derived marker (DXF in; the flags are handed back,
    // and also kept); writes them (DXF out, with the flags given).
    Acad::ErrorStatus dxfInNameAndFlags(AcDbDxfFiler* pFiler, Adesk::Int16& flags);
    Acad::ErrorStatus dxfOutNameAndFlags(AcDbDxfFiler* pFiler, Adesk::Int16 flags) const;
    void setFlagsRaw(Adesk::Int16 flags) { m_flags = flags; }

    std::wstring m_name;
    Adesk::Int16 m_flags = 0;

private:
    // Tells the table that holds the record that its name changed.
    void nameChanged() const;
};

class AcDbSymbolTable : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbSymbolTable);
    ~AcDbSymbolTable() override;

    Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbSymbolTableRecord*& pRec,
                            AcDb::OpenMode openMode, bool openErasedRec = false) const;
    Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbObjectId& recordId,
                            bool getErasedRecord = false) const;
    bool has(const ACHAR* name) const;
    bool has(AcDbObjectId id) const;
    Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& pIterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;
    Acad::ErrorStatus add(AcDbSymbolTableRecord* pRecord);
    Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbSymbolTableRecord* pRecord);

    // The record ids in order, erased ones included.
    const std::vector<AcDbObjectId>& recordIds() const;
    // The id of the live (or, when asked, erased) record named name; null when none.
    AcDbObjectId findRecord(const std::wstring& name, bool includeErased) const;
    // For file readers: appends a record already in the database (its owner is set to this
    // table) without the checks of add.
    void appendRecordIdRaw(AcDbObjectId id);

    // DWG: Int32 count, then the record ids (soft ownership). DXF: 100 "AcDbSymbolTable", 70
    // count. Records are filed on their own.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

    // The class of the records this table holds.
    virtual AcRxClass* recordClass() const = 0;
    // The table's name in DXF files ("LAYER", "LTYPE", "BLOCK_RECORD", ...).
    virtual const ACHAR* dxfTableName() const = 0;

protected:
    AcDbSymbolTable();
    std::vector<AcDbObjectId> m_records;

private:
    friend class AcDbSymbolTableRecord;
    // Lookups by name and id without walking the records: the positions in m_records by
    // upper-case name, and the records' stubs. Made on demand, kept up to date as records are
    // appended, dropped when the list is replaced or one of its records is renamed.
    void forgetIndex() const { m_indexed = false; }
    void makeIndex() const;
    void indexRecord(std::size_t position) const;
    void append(AcDbObjectId id);
    mutable bool m_indexed = false;
    mutable bool m_namesIndexed = false;   // false while a record has no object to ask its name
    mutable std::unordered_map<std::wstring, std::vector<std::size_t>> m_byName;
    mutable std::unordered_set<const AcDbStub*> m_stubs;
};

// Declares the typed members of a table class: getAt with the record type, newIterator with
// the iterator type. Used by the table headers of this library.
#define ACDB_DECLARE_TYPED_TABLE(TABLE, RECORD, ITERATOR)                                     \
public:                                                                                      \
    using AcDbSymbolTable::getAt;                                                            \
    using AcDbSymbolTable::add;                                                              \
    using AcDbSymbolTable::newIterator;                                                      \
    Acad::ErrorStatus getAt(const ACHAR* entryName, RECORD*& pRec, AcDb::OpenMode openMode,  \
                            bool openErasedRec = false) const;                               \
    Acad::ErrorStatus newIterator(ITERATOR*& pIterator, bool atBeginning = true,             \
                                  bool skipDeleted = true) const;                            \
    Acad::ErrorStatus add(RECORD* pRecord);                                                  \
    Acad::ErrorStatus add(AcDbObjectId& recordId, RECORD* pRecord);                          \
    AcRxClass* recordClass() const override;                                                 \
    const ACHAR* dxfTableName() const override

#define ACDB_DECLARE_TYPED_ITERATOR(ITERATOR, RECORD, TABLE)                                      \
public:                                                                                      \
    using AcDbSymbolTableIterator::getRecord;                                                \
    Acad::ErrorStatus getRecord(RECORD*& pRecord, AcDb::OpenMode openMode = AcDb::kForRead,  \
                                bool openErasedRec = false) const;                           \
                                                                                             \
protected:                                                                                   \
    friend class TABLE;                                                                      \
    using AcDbSymbolTableIterator::AcDbSymbolTableIterator
