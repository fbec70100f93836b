// AcDbDictionary: a container of objects under text keys, and its iterator.
//
// Keys are compared without regard to case and kept as given. Entries keep the order in which
// they were added; replacing an entry keeps its place. The dictionary owns its entries (their
// owner is the dictionary).
//
// setAt(key, obj, id) with a key that is held already REPLACES the entry: the old object is
// erased when the dictionary owns it. A key made of "*" alone, or "*" and one letter ("*S",
// "*A", ...), is anonymous: the dictionary makes a fresh key of that prefix and a number
// ("*A1", "*S2", ...). Keys that are empty or contain one of <>/\":;?*,|=` or a control
// character are refused with status 33 (eInvalidKey, spelt eDuplicateKey by some callers).
// setName to a key that is held refuses with the same status.
//
// Entries whose objects are erased stay in the dictionary (undo may bring the object back):
// getAt, has and numEntries leave them out; the iterator lists them (ask objectId().isErased).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "AcDbObject.h"

class AcDbDictionary;

class AcDbDictionaryIterator : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbDictionaryIterator);
    ~AcDbDictionaryIterator() override = default;

    const ACHAR* name() const;
    Acad::ErrorStatus getObject(AcDbObject*& pObject, AcDb::OpenMode mode = AcDb::kForRead);
    AcDbObjectId objectId() const;
    bool done() const;
    bool next();
    bool setPosition(AcDbObjectId objId);

private:
    friend class AcDbDictionary;
    struct Entry {
        std::wstring key;
        AcDbObjectId id;
    };
    explicit AcDbDictionaryIterator(std::vector<Entry> entries);
    std::vector<Entry> m_entries;   // a snapshot: changes of the dictionary do not disturb it
    std::size_t m_pos = 0;
};

class AcDbDictionary : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbDictionary);
    AcDbDictionary();
    ~AcDbDictionary() override;

    Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbObject*& entryObj,
                            AcDb::OpenMode mode) const;
    Acad::ErrorStatus getAt(const ACHAR* entryName, AcDbObjectId& entryId) const;
    // The key of an entry, malloc'ed for the caller (free or acutDelString).
    Acad::ErrorStatus nameAt(AcDbObjectId objId, ACHAR*& name) const;
    Acad::ErrorStatus nameAt(AcDbObjectId objId, std::wstring& name) const;
    bool has(const ACHAR* entryName) const;
    bool has(AcDbObjectId objId) const;
    Adesk::UInt32 numEntries() const;

    // Removes the entry (the object is not erased; its owner becomes null).
    Acad::ErrorStatus remove(const ACHAR* key);
    Acad::ErrorStatus remove(const ACHAR* key, AcDbObjectId& returnId);
    Acad::ErrorStatus remove(AcDbObjectId objId);
    Acad::ErrorStatus setName(const ACHAR* oldName, const ACHAR* newName);
    // Adds or replaces (see above). newValue not yet in a database is added to the
    // dictionary's database and stays open for write for the caller to close.
    Acad::ErrorStatus setAt(const ACHAR* srchKey, AcDbObject* newValue, AcDbObjectId& retObjId);

    bool isTreatElementsAsHard() const;
    void setTreatElementsAsHard(bool doIt);

    // The entries in the dictionary's order; the caller deletes the iterator.
    AcDbDictionaryIterator* newIterator() const;

    // DWG: Int32 count, then per entry the key (String) and the id (hard or soft ownership),
    // then Boolean treat-as-hard. DXF: 100 "AcDbDictionary", 281 merge style, then per entry
    // 3 key and 350 (360 when hard) id.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

protected:
    Acad::ErrorStatus subErase(Adesk::Boolean erasing) override;

private:
    struct Entry {
        std::wstring key;
        AcDbObjectId id;
    };
    int findKey(const ACHAR* key) const;        // index, -1 when missing or erased
    int findId(AcDbObjectId id) const;
    std::wstring anonymousKey(const std::wstring& prefix) const;
    // The positions of the entries by upper-case key (ascending) and by id (the first one),
    // made when first asked for, kept while entries are appended, made again after any other
    // change of the entries.
    struct Positions {
        bool made = false;
        std::unordered_map<std::wstring, std::vector<std::size_t>> byKey;
        std::unordered_map<const AcDbStub*, std::size_t> byId;
    };
    const Positions& positions() const;
    void appendEntry(Entry entry);
    void entriesChanged() { m_positions.made = false; }

    std::vector<Entry> m_entries;
    mutable Positions m_positions;
    bool m_treatElementsAsHard = false;
    Adesk::UInt32 m_anonymousCounter = 0;
};
