/*
 * Keeps named objects in dictionaries of the drawing and reads and writes them in DWG and DXF
 * form. An object carries a version, a block of standard members whose double 0 is the time of the
 * last change, and a name. init makes that name unique within the dictionary, derives a key from
 * it and adds the object; the static functions then find entries either by key or by searching for
 * the name. Each reader takes version, members and name in the order its writer puts them, so the
 * two must be changed together.
 */
#include "ArchCBasisNOD.h"

#include <cstdlib>

#include "AcDbDictionary.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "PDB_Error.h"
#include "ZubPlvxDict.h"
#include "rxclass.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedObject.h"

// This form of the macro defines the class's run-time type members but no constructor, which
// leaves room for the one below that sets up the member block.
ACRX_NO_CONS_DEFINE_MEMBERS(ArchCBasisNOD, AcDbObject)

using zub::detail::ScopedObject;

using zub::detail::openScoped;

namespace {

// Both writers store this number. A drawing with a lower one gets a new time stamp when it is
// read.
constexpr Adesk::Int16 kVersion = 2;
constexpr int kMaxKeyLength = 255;
constexpr const wchar_t* kExpectedGroupCode = L"\nError: expected group code %d";
constexpr const wchar_t* kKeyChars =
    L"-_$ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The owner chain of an object: each owner id in turn, up to and including the first one that
// cannot be opened (for an object in its dictionary: kind's dictionary, "ARCH", named-object
// dictionary, null).
AcDbObjectIdArray ownershipChain(const AcDbObject* obj) {
    AcDbObjectIdArray chain;
    AcDbObjectId next = obj->ownerId();
    // A cycle of owners cannot occur in a sound database; the bound only keeps a broken one finite.
    for (int depth = 0; depth < 64; ++depth) {
        // Appended before the attempt to open it, so the id that ends the chain, normally the null
        // one, is part of the result.
        chain.append(next);
        const auto owner = openScoped<AcDbObject>(next, AcDb::kForRead);
        if (!owner) break;
        next = owner->ownerId();
    }
    return chain;
}

}  // namespace

ArchCBasisNOD::ArchCBasisNOD() {
    // Comes before any time stamp, because setModifiedAt and getLastModified work on double 0 of
    // this block.
    m_stdMember.initStandardMember(ArchCBasisNOD::desc(), this, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    // A virtual call from the base constructor reaches the base version only; derived classes
    // that keep a clock stamp their objects in their own constructors.
    setModifiedNow();
}

ArchCBasisNOD::~ArchCBasisNOD() = default;

// Does nothing in the base, so an object of a class without a clock keeps its stored time when its
// name changes or an older version is read.
void ArchCBasisNOD::setModifiedNow() {}

void ArchCBasisNOD::setModifiedAt(const double& time) {
    m_stdMember.setDoubleMember(0, time, 1);
}

void ArchCBasisNOD::setcStrUnicName(const CString& name) {
    // An unchanged name returns before the write check, so the object then need not be open for
    // write and gets no new time stamp.
    if (name == m_unicName) return;
    CString newName = name;
    // A name of blanks only becomes empty: for three blanks both lengths are 3. " A" gives 1
    // against 2 and is kept with its leading blank. Duplicates are not looked for here; that
    // happens in init.
    if (newName.SpanIncluding(L" ").GetLength() == newName.GetLength()) newName = L"";
    assertWriteEnabled();
    m_unicName = newName;
    setModifiedNow();
}

CString ArchCBasisNOD::getcStrUnicName() const {
    assertReadEnabled();
    return m_unicName;
}

double ArchCBasisNOD::getLastModified() const {
    return m_stdMember.getDoubleMember(0);
}

void ArchCBasisNOD::performUpdate(ZUB_CStdMember::eMemberType, int) {}

int ArchCBasisNOD::init(AcDbDatabase* pDb) {
    const CString dictName = getcStrDictName();
    // A class that names no dictionary has nowhere to put the object, so 0 is returned before the
    // name is touched.
    if (dictName.IsEmpty()) return 0;
    // Make the unique name unique: '#' in front until no entry has it. A missing dictionary has
    // no entries; an unreadable entry does not stop the search.
    for (;;) {
        AcDbObjectId found;
        // The return value is not used: found is null at the start of each round and stays so
        // without a match. With "A" and "#A" in the dictionary, a new "A" becomes "#A" and then
        // "##A".
        getIdFromUnicName(found, dictName, m_unicName, pDb);
        if (found.isNull()) break;
        m_unicName.Insert(0, L'#');
    }
    // Takes the leading run of allowed characters and stops at the first other one: "Door 1" gives
    // "Door". Key and name can therefore differ.
    CString key = m_unicName.SpanIncluding(kKeyChars);
    // Dictionary keys hold at most 255 characters; a longer run of key characters is cut there.
    if (key.GetLength() > kMaxKeyLength) key = key.Left(kMaxKeyLength);
    // '#' is not among the key characters, so a name that got one in front gives an empty run
    // here, as an empty name does, and the object is stored under a random key.
    if (key.IsEmpty()) key = ZubRandomDictKey();
    AcDbObjectId id;
    return addToPlvxDictUnique(this, id, dictName, key, pDb);
}

// Looks up by dictionary key, not by the unique name. pObj is set only on success; with any result
// of 0 it keeps the value the caller gave it.
int ArchCBasisNOD::openEntry(ArchCBasisNOD*& pObj, const CString& dictName, const CString& key,
                             AcDbDatabase* pDb, AcDb::OpenMode mode) {
    if (dictName.IsEmpty()) return 0;
    AcDbObjectId id;
    {
        // The inner block closes the dictionary before the entry is opened, so only the entry
        // stays open when the function returns.
        const ScopedObject<AcDbDictionary> dict(getPlvxDict(dictName, AcDb::kForRead, pDb));
        if (!dict || dict->getAt(key.GetString(), id) != Acad::eOk) return 0;
    }
    // The base hands back named objects only; an entry of a foreign class is not one. The caller
    // closes the entry it is handed.
    auto entry = openScoped<ArchCBasisNOD>(id, mode);
    if (!entry) return 0;
    pObj = entry.release();
    return 1;
}

int ArchCBasisNOD::openForRead(ArchCBasisNOD*& pObj, const CString& dictName, const CString& key,
                               AcDbDatabase* pDb) {
    return openEntry(pObj, dictName, key, pDb, AcDb::kForRead);
}

int ArchCBasisNOD::openForWrite(ArchCBasisNOD*& pObj, const CString& dictName, const CString& key,
                                AcDbDatabase* pDb) {
    return openEntry(pObj, dictName, key, pDb, AcDb::kForWrite);
}

int ArchCBasisNOD::getIdFromUnicName(AcDbObjectId& id, const CString& dictName, const CString& name,
                                     AcDbDatabase* pDb) {
    const ScopedObject<AcDbDictionary> dict(getPlvxDict(dictName, AcDb::kForRead, pDb));
    // Without the dictionary id is left as it was, so a caller that tests id has to pass it in as
    // null.
    if (!dict) return 0;
    return getIdFromUnicName(id, dict.get(), name);
}

// Goes through the entries and compares names exactly, case included. No match still returns 1,
// with id null. The result 0 with a dictionary means the search could not run or an entry could
// not be opened; in the latter case id may still hold a match found further on.
int ArchCBasisNOD::getIdFromUnicName(AcDbObjectId& id, const AcDbDictionary* dict,
                                     const CString& name) {
    if (dict == nullptr) return 0;
    id = AcDbObjectId();
    AcDbDictionaryIterator* it = dict->newIterator();
    if (it == nullptr) return 0;
    int result = 1;
    for (; !it->done(); it->next()) {
        AcDbObject* raw = nullptr;
        if (!ZUB_CHECK(it->getObject(raw, AcDb::kForRead) == Acad::eOk && raw != nullptr)) {
            result = 0;
            // Still steps the iterator, since it->next() stands in the loop header.
            continue;
        }
        // Closes the entry at the end of each round, on the break as well; the id is fetched while
        // it is still open.
        const ScopedObject<AcDbObject> entry(raw);
        const auto* nod = ArchCBasisNOD::cast(entry.get());
        const bool match = nod != nullptr && nod->m_unicName == name;
        const AcDbObjectId entryId = entry->objectId();
        if (match) {
            id = entryId;
            // Leaves the loop instead of returning, so that the iterator, which belongs to this
            // function, is deleted below.
            break;
        }
    }
    delete it;
    return result;
}

// Adds to ids without clearing it and skips ids already there, so several dictionaries can be
// gathered in one array. Entries are not opened, so those of other classes are included.
void ArchCBasisNOD::getArrayOfAllObjects(AcDbObjectIdArray& ids, const CString& dictName,
                                         const int& withErased, AcDbDatabase* pDb) {
    const ScopedObject<AcDbDictionary> dict(getPlvxDict(dictName, AcDb::kForRead, pDb));
    if (!dict) return;
    if (AcDbDictionaryIterator* it = dict->newIterator()) {
        for (; !it->done(); it->next()) {
            const AcDbObjectId id = it->objectId();
            if (withErased == 0 && id.isErased()) continue;
            if (!ids.contains(id)) ids.append(id);
        }
        delete it;
    }
}

Acad::ErrorStatus ArchCBasisNOD::dwgInFields(AcDbDwgFiler* pFiler) {
    Acad::ErrorStatus es = AcDbObject::dwgInFields(pFiler);
    if (es != Acad::eOk) return es;
    Adesk::Int16 version = 0;
    if (pFiler->readInt16(&version) != Acad::eOk) return pFiler->filerStatus();
    m_version = version;
    if (m_stdMember.dwgInStdMember(pFiler) != Acad::eOk) return pFiler->filerStatus();
    // The owner ids that dwgOutFields writes for this kind of filer are read and dropped. They
    // must be read all the same, because the name follows them in the stream.
    if (pFiler->filerType() == AcDb::kWblockCloneFiler) {
        Adesk::Int32 count = 0;
        if (pFiler->readInt32(&count) != Acad::eOk) return pFiler->filerStatus();
        for (Adesk::Int32 i = 0; i < count; ++i) {
            AcDbHardPointerId dropped;
            if (pFiler->readHardPointerId(&dropped) != Acad::eOk) return pFiler->filerStatus();
        }
    }
    std::wstring name;
    if (pFiler->readString(name) != Acad::eOk) return pFiler->filerStatus();
    m_unicName = name.c_str();
    // Runs after the members are read, since reading them sets the stored time and would overwrite
    // a stamp made earlier. Here the object is complete, so a derived class's version of the call
    // is reached.
    if (m_version < kVersion) setModifiedNow();
    m_version = kVersion;
    return pFiler->filerStatus();
}

Acad::ErrorStatus ArchCBasisNOD::dwgOutFields(AcDbDwgFiler* pFiler) const {
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbObject::dwgOutFields(pFiler);
    if (es != Acad::eOk) return es;
    if (pFiler->writeInt16(kVersion) != Acad::eOk) return pFiler->filerStatus();
    if (m_stdMember.dwgOutStdMember(pFiler) != Acad::eOk) return pFiler->filerStatus();
    // Wblock cloning follows hard pointers, so writing the owners as such takes the dictionaries
    // along with the object. Other filers get neither the count nor the ids.
    if (pFiler->filerType() == AcDb::kWblockCloneFiler) {
        const AcDbObjectIdArray chain = ownershipChain(this);
        if (pFiler->writeInt32(chain.length()) != Acad::eOk) return pFiler->filerStatus();
        for (int i = 0; i < chain.length(); ++i) {
            if (pFiler->writeHardPointerId(AcDbHardPointerId(chain[i])) != Acad::eOk)
                return pFiler->filerStatus();
        }
    }
    pFiler->writeString(m_unicName.GetString());
    return pFiler->filerStatus();
}

bool ArchCBasisNOD::readExpectedGroup(AcDbDxfFiler* pFiler, int code, resbuf& rb) {
    rb = resbuf{};
    // Preset so that rb holds no usable group code if the read delivers nothing.
    rb.restype = RTNONE;
    const Acad::ErrorStatus es = pFiler->readItem(&rb);
    if (es == Acad::eOk && rb.restype == code) return true;
    // A group of another code is handed back for the next reader; after a failed read there is
    // nothing to hand back. The error set below reaches the caller's caller, as dxfInFields
    // returns the filer's status.
    if (es == Acad::eOk) pFiler->pushBackItem();
    pFiler->setError(Acad::eInvalidDxfCode, kExpectedGroupCode, code);
    return false;
}

Acad::ErrorStatus ArchCBasisNOD::dxfInFields(AcDbDxfFiler* pFiler) {
    if (AcDbObject::dxfInFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    // The marker must be the same text that dxfOutFields writes, or none of the fields below are
    // read.
    if (!pFiler->atSubclassData(L"ArchCBasisNOD")) return pFiler->filerStatus();
    resbuf rb;
    if (!readExpectedGroup(pFiler, AcDb::kDxfInt16, rb)) return pFiler->filerStatus();
    m_version = rb.resval.rint;
    if (m_stdMember.dxfInStdMember(pFiler) != Acad::eOk) return pFiler->filerStatus();
    if (!readExpectedGroup(pFiler, AcDb::kDxfText, rb)) return pFiler->filerStatus();
    // A group without a string leaves the name unchanged.
    if (rb.resval.rstring != nullptr) m_unicName = rb.resval.rstring;
    return pFiler->filerStatus();
}

Acad::ErrorStatus ArchCBasisNOD::dxfOutFields(AcDbDxfFiler* pFiler) const {
    assertReadEnabled();
    Acad::ErrorStatus es = AcDbObject::dxfOutFields(pFiler);
    if (es != Acad::eOk) return es;
    // The marker has to come before the fields, since dxfInFields looks for it before it reads the
    // version, the members and the name.
    if (pFiler->writeSubclassMarker(L"ArchCBasisNOD") != Acad::eOk) return pFiler->filerStatus();
    if (pFiler->writeInt16(AcDb::kDxfInt16, kVersion) != Acad::eOk) return pFiler->filerStatus();
    if (m_stdMember.dxfOutStdMember(pFiler) != Acad::eOk) return pFiler->filerStatus();
    pFiler->writeString(AcDb::kDxfText, m_unicName.GetString());
    return pFiler->filerStatus();
}
