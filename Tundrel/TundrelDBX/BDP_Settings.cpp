/*
 * Keeps the label settings of each opening kind in the drawing and queues new openings for their
 * property set. Reading and writing use one dictionary per kind, with a base record and one record
 * per key, each a short chain of typed items whose order matters. A missing dictionary is created
 * and filled through WriteToDict, so a first read also changes the drawing. The kind number
 * selects the class and the dictionary alike, so the switches over it must stay in step.
 */
#include "BDP_Settings.h"

#include <memory>

#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AcDbXrecord.h"
#include "AecDbOpening.h"
#include "AecPropertySets.h"
#include "PlvxDict.h"
#include "TundrelModule.h"
#include "TundrelWorkLists.h"
#include "detail/ZubCheck.h"
#include "dxfcodes.h"

namespace {

constexpr const wchar_t* kSource = L"BDP_Settings";
constexpr const ACHAR* kBaseSettings = L"BaseSettings";

// Owns a result buffer chain and frees it at the end of the scope. Copying is ruled out because
// two owners would free the same chain twice.
struct RbChain {
    resbuf* head = nullptr;
    RbChain() = default;
    explicit RbChain(resbuf* rb) : head(rb) {}
    ~RbChain() { acutRelRb(head); }
    RbChain(const RbChain&) = delete;
    RbChain& operator=(const RbChain&) = delete;
};

// The items of the extended record `key` of the dictionary; false when it is missing, is no
// extended record or holds no items.
bool readRecord(AcDbDictionary* dictionary, const ACHAR* key, RbChain& items) {
    AcDbObjectId id;
    if (dictionary->getAt(key, id) != Acad::eOk) return false;
    AcDbObjectPointer<AcDbXrecord> record(id, AcDb::kForRead);
    // rbChain hands out a newly allocated list that the caller must free, which is why it goes
    // straight into the owning RbChain.
    return record.openStatus() == Acad::eOk && record->rbChain(&items.head) == Acad::eOk && items.head != nullptr;
}

// A std::wstring must not be built from a null pointer, so an item without a string counts as
// empty text.
std::wstring textOf(const resbuf* rb) { return rb->resval.rstring != nullptr ? rb->resval.rstring : L""; }

// Stores the items as a new extended record under `key`, replacing an entry of that key.
bool storeRecord(AcDbDictionary* dictionary, const ACHAR* key, const resbuf* items) {
    if (items == nullptr) return false;
    auto record = std::make_unique<AcDbXrecord>();
    // The record takes its own copy of the items, so the chain still belongs to the caller and is
    // freed there.
    if (!ZUB_CHECK_AS(kSource, record->setFromRbChain(*items) == Acad::eOk)) return false;
    AcDbObjectId id;
    if (!ZUB_CHECK_AS(kSource, dictionary->setAt(key, record.get(), id) == Acad::eOk)) return false;
    // After setAt the database owns the record, so it is closed and no longer deleted. On the
    // failing returns above, the unique_ptr still deletes it.
    record.release()->close();
    return true;
}

AcRxClass* classOfKind(int kind) {
    switch (kind) {
    case 0: return AecDbWindow::desc();
    case 1: return AecDbDoor::desc();
    case 2: return AecDbWindowAssembly::desc();
    default: return nullptr;
    }
}

}  // namespace

// The object must not be null. Classes are tried in the order 0, 1, 2 and the first match wins,
// derived classes included.
int labelKindOf(const AcDbObject* object) {
    for (int kind = 0; kind < 3; ++kind)
        if (object->isKindOf(classOfKind(kind))) return kind;
    return -1;
}

const ACHAR* BDP_Settings::keyName(int index) {
    static const ACHAR* const names[kKeyCount] = {L"BKL",     L"RB_BREITE", L"RB_HOEHE", L"D_BREITE", L"D_HOEHE",
                                                  L"STUK",    L"RPH",       L"FPH",      L"BKL_TEXT"};
    return index >= 0 && index < kKeyCount ? names[index] : nullptr;
}

const ACHAR* BDP_Settings::dictionaryName(int kind) {
    switch (kind) {
    case 0: return L"BDP_FEN";
    case 1: return L"BDP_TUE";
    case 2: return L"BDP_TFK";
    default: return nullptr;
    }
}

// The property-set name is not touched, so a newly made dictionary is written with the name the
// settings already hold.
void BDP_Settings::switchKeysOff() {
    m_bKeyOn.fill(false);
    m_bKeyIsText.fill(false);
    for (std::wstring& property : m_strKeyProperty) property.clear();
}

bool BDP_Settings::ReadFromDict(int kind, AcDbDatabase* database) {
    const ACHAR* name = dictionaryName(kind);
    if (!ZUB_CHECK_AS(kSource, name != nullptr)) return false;
    // Opened without creating first, so that a drawing lacking the dictionary can be told apart
    // and given its starting records.
    AcDbObjectPointer<AcDbDictionary> dictionary = tundrel::heldOpen(getPlvxDict(name, false, database));
    if (!dictionary) {
        // Made here: written with every key off and the settings active.
        if (!tundrel::heldOpen(getPlvxDict(name, true, database))) return false;
        // The new dictionary was held only by the temporary in the condition above, so it is
        // closed again before WriteToDict opens it.
        m_bValid = true;
        switchKeysOff();
        m_bActive = true;
        return WriteToDict(kind, database);
    }
    RbChain base;
    if (!readRecord(dictionary, kBaseSettings, base)) return false;
    const resbuf* first = base.head;
    const resbuf* second = first->rbnext;
    // The types are checked before the values are read, since resval is a union and restype tells
    // which member is filled.
    if (first->restype == 60 && second != nullptr && second->restype == 300) {
        m_bActive = first->resval.rint != 0;
        m_strPropSetName = textOf(second);
    } else {
        m_bActive = false;
        m_strPropSetName.clear();
    }
    for (int key = 0; key < kKeyCount; ++key) {
        // A fresh chain for each key frees the previous key's items at the end of each pass.
        RbChain items;
        const resbuf* on = readRecord(dictionary, keyName(key), items) ? items.head : nullptr;
        const resbuf* property = on != nullptr ? on->rbnext : nullptr;
        if (on == nullptr || on->restype != 60 || property == nullptr || property->restype != 300) {
            // A missing or malformed record switches the key off and does not fail the read, so no
            // value from an earlier drawing survives.
            setSettingForIndex(key, false, L"", false);
            continue;
        }
        // The third item is optional. The items 60=1, 300=Width give a key that is on and not
        // text; a further 60=1 makes it text.
        const resbuf* isText = property->rbnext;
        setSettingForIndex(key, on->resval.rint == 1, textOf(property),
                           isText != nullptr && isText->restype == 60 && isText->resval.rint == 1);
    }
    dictionary.close();
    AcDbObjectId defId;
    m_bDefFound = findPropertySetDef(database, m_strPropSetName, defId);
    // The definition decides over the flag in the record: a stored 1 still ends as inactive when
    // the drawing does not define the set, or when the name is empty.
    m_bActive = m_bDefFound;
    return true;
}

bool BDP_Settings::WriteToDict(int kind, AcDbDatabase* database) const {
    const ACHAR* name = dictionaryName(kind);
    if (!ZUB_CHECK_AS(kSource, name != nullptr)) return false;
    AcDbObjectPointer<AcDbDictionary> dictionary = tundrel::heldOpen(getPlvxDict(name, true, database));
    if (!dictionary) return false;
    bool ok = true;
    {
        // The closing 0 ends the list of type and value pairs; without it acutBuildList would read
        // past the arguments.
        RbChain base(acutBuildList(60, m_bActive ? 1 : 0, 300, m_strPropSetName.c_str(), 0));
        ok = storeRecord(dictionary, kBaseSettings, base.head);
    }
    // The loop ends at the first record that cannot be stored; the records stored before it remain
    // in the dictionary.
    for (int key = 0; ok && key < kKeyCount; ++key) {
        RbChain items(acutBuildList(60, m_bKeyOn[key] ? 1 : 0, 300, m_strKeyProperty[key].c_str(), 60,
                                    m_bKeyIsText[key] ? 1 : 0, 0));
        if (items.head == nullptr) continue;   // a key whose items cannot be built is skipped
        ok = storeRecord(dictionary, keyName(key), items.head);
    }
    return ok;
}

// The return value is the on state of the key, so false can also mean a valid key that is off, and
// its outputs are filled all the same.
bool BDP_Settings::getSettingForIndex(int index, std::wstring& property, bool& isText) const {
    if (index < 0 || index >= kKeyCount) return false;
    property = m_strKeyProperty[index];
    isText = m_bKeyIsText[index];
    return m_bKeyOn[index];
}

void BDP_Settings::setSettingForIndex(int index, bool on, const std::wstring& property, bool isText) {
    if (index < 0 || index >= kKeyCount) return;
    m_bKeyOn[index] = on;
    m_strKeyProperty[index] = property;
    m_bKeyIsText[index] = isText;
}

bool findPropertySetDef(AcDbDatabase* database, const std::wstring& name, AcDbObjectId& defId) {
    defId.setNull();
    if (database == nullptr || name.empty()) return false;
    AcDbObjectId definitionsId;
    {
        // The inner scope closes the named objects dictionary before the definitions dictionary is
        // opened.
        AcDbObjectPointer<AcDbDictionary> named(database->namedObjectsDictionaryId(), AcDb::kForRead);
        if (!ZUB_CHECK_AS(kSource, named.openStatus() == Acad::eOk) ||
            named->getAt(kAecPropertySetDefs, definitionsId) != Acad::eOk)
            return false;
    }
    AcDbObjectPointer<AcDbDictionary> definitions(definitionsId, AcDb::kForRead);
    return definitions.openStatus() == Acad::eOk && definitions->getAt(name.c_str(), defId) == Acad::eOk;
}

void BdpMsgObject::objectAppended(AcDbObject* object) {
    if (object == nullptr || object->database() == nullptr || object->objectId().isNull()) return;
    // Only the id is kept, because the property set is attached later, with the opening closed.
    tundrelWorkLists().labels.append(object->objectId());
}

// Also does nothing while the module has no message object or when the kind is not 0, 1 or 2.
void modifyBdpAppendReactor(AcDbDatabase* database, bool attach, int kind) {
    TundrelModuleObjects& objects = tundrelObjects();
    AcRxClass* cls = classOfKind(kind);
    if (objects.labelMessages == nullptr || cls == nullptr) return;
    objects.attachments.modify(database, cls, objects.labelMessages, attach);
}
