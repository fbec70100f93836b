/*
 * Keeps an ordered list of keys and object ids, and finds entries through an index of list
 * positions by upper-case key and by id. The index is built at the first lookup; appending extends
 * it, while code that removes, renames or replaces entries must call entriesChanged() afterwards,
 * because positions or keys no longer match. Entries of erased objects stay in the list: lookups
 * by key pass over them, lookups by id do not. Iterators walk a copy of the list, and filing reads
 * into local variables before it replaces the list.
 */
#include "AcDbDictionary.h"

#include <cstdlib>
#include <cwchar>
#include <cwctype>

#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "core/DwgCount.h"
#include "core/Store.h"
#include "win/text.h"

using acdbcore::stateOf;

namespace {

// Keys are equal without regard to case exactly when their upper-case forms are equal.
std::wstring upperKey(std::wstring_view key) {
    std::wstring upper(key);
    for (wchar_t& c : upper) c = win::upperChar(c);
    return upper;
}

// Refuses "*" as well, so setAt must test for a generated key before it calls this.
bool isValidKey(const std::wstring& key) {
    if (key.empty()) return false;
    for (wchar_t c : key) {
        if (c < 0x20 || std::wcschr(L"<>/\\\":;?*,|=`", c) != nullptr) return false;
    }
    return true;
}

// "*" alone or "*" and one letter: the prefix of a generated key ("*A" for "*").
bool anonymousPrefix(const std::wstring& key, std::wstring& prefix) {
    // "*" gives "*A" and "*U" stays "*U"; "*AB" or "*A1" is no prefix and is then refused as an
    // ordinary key.
    if (key == L"*") {
        prefix = L"*A";
        return true;
    }
    if (key.size() == 2 && key[0] == L'*' && std::iswalpha(static_cast<wint_t>(key[1]))) {
        prefix = key;
        return true;
    }
    return false;
}

// Sets the owner of an entry; objects not open for write get it without undo (the dictionary's
// own undo copy holds the entry list).
void adopt(AcDbObject* obj, AcDbObjectId owner) {
    if (obj->isWriteEnabled()) {
        obj->setOwnerId(owner);
    } else {
        stateOf(obj).owner = owner;
    }
}

}  // namespace

// ---- Iterator --------------------------------------------------------------------------------

AcDbDictionaryIterator::AcDbDictionaryIterator(std::vector<Entry> entries) : m_entries(std::move(entries)) {}

// The text belongs to the iterator's own copy of the entries, so it must not be used after the
// iterator is deleted.
const ACHAR* AcDbDictionaryIterator::name() const {
    return done() ? nullptr : m_entries[m_pos].key.c_str();
}

// The copy may hold erased entries; the open does not ask for erased objects, so for those the
// caller gets an error status and must go on to the next entry.
Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& pObject, AcDb::OpenMode mode) {
    pObject = nullptr;
    if (done()) return Acad::eInvalidInput;
    return acdbOpenAcDbObject(pObject, m_entries[m_pos].id, mode, false);
}

AcDbObjectId AcDbDictionaryIterator::objectId() const {
    return done() ? AcDbObjectId() : m_entries[m_pos].id;
}

bool AcDbDictionaryIterator::done() const { return m_pos >= m_entries.size(); }

// Tells whether there is an entry at the new position; at the end it stays there and keeps
// returning false.
bool AcDbDictionaryIterator::next() {
    if (!done()) ++m_pos;
    return !done();
}

// When the id is not found, the position stays where it was.
bool AcDbDictionaryIterator::setPosition(AcDbObjectId objId) {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].id == objId) {
            m_pos = i;
            return true;
        }
    }
    return false;
}

// ---- Dictionary --------------------------------------------------------------------------------

AcDbDictionary::AcDbDictionary() = default;
AcDbDictionary::~AcDbDictionary() = default;

// One key can have several positions, in list order: with an erased "A" at 0 and a live "B" at 2
// renamed to "a", the index holds "A" at 0 and 2. For an id that occurs twice, try_emplace keeps
// the first position.
const AcDbDictionary::Positions& AcDbDictionary::positions() const {
    if (m_positions.made) return m_positions;
    m_positions.byKey.clear();
    m_positions.byId.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        m_positions.byKey[upperKey(m_entries[i].key)].push_back(i);
        m_positions.byId.try_emplace(m_entries[i].id.stub(), i);
    }
    m_positions.made = true;
    return m_positions;
}

// An entry added at the end moves no other position, so an index already made is extended instead
// of rebuilt. This keeps a long run of setAt calls with new keys from indexing the whole list each
// time.
void AcDbDictionary::appendEntry(Entry entry) {
    m_entries.push_back(std::move(entry));
    if (!m_positions.made) return;
    const std::size_t i = m_entries.size() - 1;
    m_positions.byKey[upperKey(m_entries[i].key)].push_back(i);
    m_positions.byId.try_emplace(m_entries[i].id.stub(), i);
}

// Returns the first live entry of the key, or -1 for a null key, an unknown key or one whose
// entries are all erased.
int AcDbDictionary::findKey(const ACHAR* key) const {
    if (key == nullptr) return -1;
    const auto& byKey = positions().byKey;
    const auto it = byKey.find(upperKey(key));
    if (it == byKey.end()) return -1;
    for (std::size_t i : it->second)
        if (!m_entries[i].id.isErased() && m_entries[i].id.isValid()) return static_cast<int>(i);
    return -1;
}

// Erased entries are found too, which remove and setAt rely on to take them out of the list;
// callers that want live ones must check the id themselves.
int AcDbDictionary::findId(AcDbObjectId id) const {
    const auto& byId = positions().byId;
    const auto it = byId.find(id.stub());
    return it == byId.end() ? -1 : static_cast<int>(it->second);
}

// Starts after the last number used and skips keys in the list, even erased ones: with the counter
// at 2 and "*A3" present, the result is "*A4". The counter is shared by all prefixes, so once
// "*A4" has been set, "*U" gives "*U5".
std::wstring AcDbDictionary::anonymousKey(const std::wstring& prefix) const {
    for (Adesk::UInt32 n = m_anonymousCounter + 1;; ++n) {
        std::wstring key = prefix + std::to_wstring(n);
        if (positions().byKey.count(upperKey(key)) == 0) return key;
    }
}

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* entryName, AcDbObject*& entryObj,
                                        AcDb::OpenMode mode) const {
    entryObj = nullptr;
    assertReadEnabled();
    const int i = findKey(entryName);
    if (i < 0) return Acad::eKeyNotFound;
    return acdbOpenAcDbObject(entryObj, m_entries[i].id, mode, false);
}

// On failure entryId keeps the value the caller gave it.
Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* entryName, AcDbObjectId& entryId) const {
    assertReadEnabled();
    const int i = findKey(entryName);
    if (i < 0) return Acad::eKeyNotFound;
    entryId = m_entries[i].id;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId objId, std::wstring& name) const {
    assertReadEnabled();
    const int i = findId(objId);
    if (i < 0) return Acad::eKeyNotFound;
    name = m_entries[i].key;
    return Acad::eOk;
}

// The caller owns the returned text and releases it with free(). When the id is not found, name is
// left untouched.
Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId objId, ACHAR*& name) const {
    std::wstring key;
    if (Acad::ErrorStatus es = nameAt(objId, key); es != Acad::eOk) return es;
    name = static_cast<ACHAR*>(std::malloc((key.size() + 1) * sizeof(ACHAR)));
    if (name == nullptr) return Acad::eOutOfMemory;
    // The extra character is the terminating null.
    std::wmemcpy(name, key.c_str(), key.size() + 1);
    return Acad::eOk;
}

bool AcDbDictionary::has(const ACHAR* entryName) const { return findKey(entryName) >= 0; }

bool AcDbDictionary::has(AcDbObjectId objId) const {
    const int i = findId(objId);
    return i >= 0 && !objId.isErased() && objId.isValid();
}

// Can be smaller than the length of the list, which still holds erased entries.
Adesk::UInt32 AcDbDictionary::numEntries() const {
    Adesk::UInt32 n = 0;
    for (const Entry& e : m_entries)
        if (!e.id.isErased() && e.id.isValid()) ++n;
    return n;
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key) {
    AcDbObjectId id;
    return remove(key, id);
}

// returnId is set only once the entry is really gone.
Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key, AcDbObjectId& returnId) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    const int i = findKey(key);
    if (i < 0) return Acad::eKeyNotFound;
    const AcDbObjectId id = m_entries[i].id;
    const Acad::ErrorStatus es = remove(id);
    if (es == Acad::eOk) returnId = id;
    return es;
}

// Takes the entry out without erasing its object. The object loses its owner only if that owner is
// this dictionary; one owned elsewhere keeps it.
Acad::ErrorStatus AcDbDictionary::remove(AcDbObjectId objId) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    const int i = findId(objId);
    if (i < 0) return Acad::eKeyNotFound;
    // Must come before the list changes, so that undo has the earlier state to return to.
    assertWriteEnabled();
    m_entries.erase(m_entries.begin() + i);
    entriesChanged();
    if (AcDbObject* obj = acdbcore::Store::peek(objId); obj != nullptr && obj->ownerId() == objectId())
        stateOf(obj).owner.setNull();
    return Acad::eOk;
}

// A name held by another live entry is refused, but the entry may take its own key in another
// case: renaming "Door" to "DOOR" finds the same position twice and passes. An erased entry with
// the new name does not count as a duplicate.
Acad::ErrorStatus AcDbDictionary::setName(const ACHAR* oldName, const ACHAR* newName) {
    if (oldName == nullptr || newName == nullptr) return Acad::eInvalidInput;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    const int i = findKey(oldName);
    if (i < 0) return Acad::eKeyNotFound;
    if (!isValidKey(newName)) return Acad::eInvalidKey;
    const int j = findKey(newName);
    if (j >= 0 && j != i) return Acad::eDuplicateKey;
    assertWriteEnabled();
    m_entries[i].key = newName;
    entriesChanged();
    return Acad::eOk;
}

// Puts newValue under the key, adding it to this database first if it has no id yet. The key and
// the database are checked before anything changes, so a refused call leaves the dictionary as it
// was. newValue is not closed here.
Acad::ErrorStatus AcDbDictionary::setAt(const ACHAR* srchKey, AcDbObject* newValue,
                                        AcDbObjectId& retObjId) {
    if (srchKey == nullptr) return Acad::eInvalidInput;
    if (newValue == nullptr) return Acad::eNullObjectPointer;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    AcDbDatabase* db = database();
    if (db == nullptr) return Acad::eNoDatabase;
    std::wstring key(srchKey);
    std::wstring prefix;
    const bool anonymous = anonymousPrefix(key, prefix);
    // The generated key skips isValidKey, which would refuse its "*".
    if (anonymous) key = anonymousKey(prefix);
    else if (!isValidKey(key)) return Acad::eInvalidKey;
    if (newValue->database() != nullptr && newValue->database() != db) return Acad::eWrongDatabase;

    AcDbObjectId newId = newValue->objectId();
    if (newId.isNull()) {
        if (Acad::ErrorStatus es = db->addAcDbObject(newId, newValue); es != Acad::eOk) return es;
    }
    assertWriteEnabled();
    // The digits begin right after the prefix: for "*A12" the prefix has 2 characters, so "12" is
    // read and the counter becomes 12.
    if (anonymous) {
        // The number just used; later anonymous keys continue after it.
        m_anonymousCounter = static_cast<Adesk::UInt32>(std::wcstoul(key.c_str() + prefix.size(), nullptr, 10));
    }
    // An object stands in a dictionary once: an older entry of it goes.
    if (const int old = findId(newId); old >= 0) {
        // Must happen before the slot is looked up, since later positions move down by one. An
        // object set again under its only key therefore leaves its old place and goes to the end
        // of the list.
        m_entries.erase(m_entries.begin() + old);
        entriesChanged();
    }
    // The last entry of the key, erased or not.
    int slot = -1;
    // Taking an erased entry's slot as well keeps the key from gathering dead entries each time
    // its object is erased and set anew.
    if (auto it = positions().byKey.find(upperKey(key)); it != positions().byKey.end() && !it->second.empty())
        slot = static_cast<int>(it->second.back());
    if (slot >= 0) {
        // Replacing: the old entry's object is erased when the dictionary owns it.
        const AcDbObjectId oldId = m_entries[slot].id;
        AcDbObject* oldObj = nullptr;
        // Erased objects are opened too, so the test below has to pass over those already erased.
        // An object that belongs to another owner is only dropped from the list.
        if (oldId != newId && acdbOpenAcDbObject(oldObj, oldId, AcDb::kForWrite, true) == Acad::eOk) {
            if (oldObj->ownerId() == objectId() && !oldObj->isErased()) oldObj->erase();
            oldObj->close();
        }
        // The new entry takes the old one's place, so the order of the others is kept.
        m_entries[slot] = Entry{key, newId};
        entriesChanged();
    } else {
        appendEntry(Entry{key, newId});
    }
    adopt(newValue, objectId());
    retObjId = newId;
    return Acad::eOk;
}

bool AcDbDictionary::isTreatElementsAsHard() const { return m_treatElementsAsHard; }

// Decides which kind of ownership id the filing methods write for the entries; lookups do not
// depend on it.
void AcDbDictionary::setTreatElementsAsHard(bool doIt) {
    assertWriteEnabled();
    m_treatElementsAsHard = doIt;
}

// The caller deletes the iterator. Entries added or removed later do not show up in it, and erased
// entries are included.
AcDbDictionaryIterator* AcDbDictionary::newIterator() const {
    assertReadEnabled();
    std::vector<AcDbDictionaryIterator::Entry> entries;
    for (const Entry& e : m_entries) {
        if (!e.id.isValid()) continue;   // creation undone: gone for good
        entries.push_back({e.key, e.id});
    }
    return new AcDbDictionaryIterator(std::move(entries));
}

// Runs for erasing and for unerasing, so the objects are opened even when erased. Objects already
// in the wanted state or owned elsewhere are left alone, and one that cannot be opened is passed
// over without failing the call.
Acad::ErrorStatus AcDbDictionary::subErase(Adesk::Boolean erasing) {
    // The entries belong to the dictionary and follow it.
    for (const Entry& e : m_entries) {
        AcDbObject* obj = nullptr;
        if (acdbOpenAcDbObject(obj, e.id, AcDb::kForWrite, true) != Acad::eOk) continue;
        if (obj->ownerId() == objectId() && obj->isErased() != erasing) obj->erase(erasing);
        obj->close();
    }
    return AcDbObject::subErase(erasing);
}

// ---- Filing ------------------------------------------------------------------------------------
//
// DWG, after the object's fields: Int32 n; n times String key and the id (hard ownership when
// the dictionary treats its elements as hard, else soft ownership); Boolean treat-as-hard;
// UInt32 last anonymous number.
// DXF, after the object's groups: 100 "AcDbDictionary", 280 treat-as-hard, 281 merge style 1,
// then per live entry 3 key and 350 (360 when hard) id.

Acad::ErrorStatus AcDbDictionary::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(pFiler); es != Acad::eOk) return es;
    // Erased entries are written too, so the count is the length of the list and not numEntries().
    pFiler->writeInt32(static_cast<Adesk::Int32>(m_entries.size()));
    for (const Entry& e : m_entries) {
        pFiler->writeString(e.key);
        if (m_treatElementsAsHard) pFiler->writeHardOwnershipId(e.id);
        else pFiler->writeSoftOwnershipId(e.id);
    }
    pFiler->writeBoolean(m_treatElementsAsHard);
    pFiler->writeUInt32(m_anonymousCounter);
    return pFiler->filerStatus();
}

// The entries, the flag and the counter replace the members only after the last read has
// succeeded, so data that breaks off leaves the old list in place.
Acad::ErrorStatus AcDbDictionary::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(pFiler); es != Acad::eOk) return es;
    Adesk::Int32 n = 0;
    if (acdbcore::readCount(pFiler, n) != Acad::eOk) return pFiler->filerStatus();
    std::vector<Entry> entries;
    for (Adesk::Int32 i = 0; i < n; ++i) {
        Entry e;
        AcDbSoftOwnershipId id;
        pFiler->readString(e.key);
        // The hard flag follows the entries in the data, so it is not known yet; ids of both kinds
        // are read with this one call.
        if (pFiler->readSoftOwnershipId(&id) != Acad::eOk) return pFiler->filerStatus();
        e.id = id;
        entries.push_back(std::move(e));
    }
    bool hard = false;
    Adesk::UInt32 counter = 0;
    pFiler->readBoolean(&hard);
    if (pFiler->readUInt32(&counter) != Acad::eOk) return pFiler->filerStatus();
    m_entries = std::move(entries);
    entriesChanged();
    m_treatElementsAsHard = hard;
    m_anonymousCounter = counter;
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbDictionary::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(AcDb::kDxfSubclass, L"AcDbDictionary");
    // Written only when set; dxfInFields starts from false, so a missing 280 means soft.
    if (m_treatElementsAsHard) pFiler->writeInt16(static_cast<AcDb::DxfCode>(280), 1);
    pFiler->writeInt16(static_cast<AcDb::DxfCode>(281), 1);
    for (const Entry& e : m_entries) {
        // Unlike the DWG form, this leaves erased entries out.
        if (e.id.isErased() || !e.id.isValid()) continue;
        pFiler->writeString(static_cast<AcDb::DxfCode>(3), e.key.c_str());
        pFiler->writeObjectId(m_treatElementsAsHard ? AcDb::kDxfHardOwnershipId : AcDb::kDxfSoftOwnershipId,
                              e.id);
    }
    return pFiler->filerStatus();
}

// Collects pairs of a key (3) and an id (350 or 360). A key waits for the next id, and an id with
// no key before it is dropped.
Acad::ErrorStatus AcDbDictionary::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dxfInFields(pFiler); es != Acad::eOk) return es;
    if (!pFiler->atSubclassData(L"AcDbDictionary")) return pFiler->filerStatus();
    std::vector<Entry> entries;
    bool hard = false;
    std::wstring key;
    bool haveKey = false;
    resbuf rb;
    while (pFiler->readItem(&rb) == Acad::eOk) {
        if (rb.restype == 280) {
            hard = rb.resval.rint != 0;
        } else if (rb.restype == 281) {
            // merge style: one behaviour here
        } else if (rb.restype == 3) {
            key = rb.resval.rstring != nullptr ? rb.resval.rstring : L"";
            haveKey = true;
        } else if (rb.restype == 350 || rb.restype == 360) {
            AcDbObjectId id;
            acdbGetObjectId(id, rb.resval.rlname);
            if (haveKey) entries.push_back(Entry{key, id});
            haveKey = false;
        } else {
            // The group belongs to whatever reads next, so it is handed back.
            pFiler->pushBackItem();
            break;
        }
    }
    if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    // The anonymous counter is not part of the DXF data. anonymousKey copes by skipping keys in
    // the list: from 0, with "*A1" and "*A2" read in, the next is "*A3".
    m_entries = std::move(entries);
    entriesChanged();
    m_treatElementsAsHard = hard;
    return pFiler->filerStatus();
}
