/*
 * Keeps the data of position numbering: it files the number entries and opening records to DWG,
 * notes changed and erased openings, and reads the numbering settings. As a reactor, ArchPosOpObj
 * only puts object ids on the shared work lists and posts a notification; no number is changed
 * here. Settings pass from the record's item chain through ItemReader into PosNrSettings, after
 * which queryPropDef adds the property types and formats. Each dwgInFields must read in exactly
 * the order its dwgOutFields writes.
 */
#include "ArchPosNr.h"

#include "AcDbObjectPointer.h"
#include "AcDbXrecord.h"
#include "AecDbOpening.h"
#include "AecNotification.h"
#include "AecPropertySets.h"
#include "BDP_Settings.h"
#include "AcDbHostApplicationServices.h"
#include "PlvxDict.h"
#include "TundrelWorkLists.h"
#include "adsdef.h"

TUNDREL_DEFINE_MEMBERS(ArchPosOpObj, AecDbObject, ARCH_OP_OBJ)
TUNDREL_DEFINE_MEMBERS(ArchPosNrObj, AecDbObject, ARCH_NR_OBJ)

namespace {

// Sub-versions readers accept: below 2.
constexpr Adesk::Int16 kSubVersionLimit = 2;

// The class version and the sub-version after the base data; the filer's status or 301.
template <class T>
Acad::ErrorStatus readVersions(T* object, AcDbDwgFiler* filer) {
    // The base data stands first in the stream, so it must be consumed before the versions can be
    // read.
    if (Acad::ErrorStatus es = object->AecDbObject::dwgInFields(filer); es != Acad::eOk) return es;
    if (Acad::ErrorStatus es = tundrel::readLevelVersion(filer, object, T::desc()); es != Acad::eOk) return es;
    Adesk::Int16 subVersion = 0;
    if (filer->readInt16(&subVersion) != Acad::eOk) return filer->filerStatus();
    // Sub-version 1 passes, 2 is refused before the member is touched. The proxy status lets the
    // drawing keep the object's data although this code cannot interpret it.
    if (subVersion >= kSubVersionLimit) return Acad::eMakeMeProxy;
    object->m_nSubVersion = subVersion;
    return Acad::eOk;
}

// Bridges the filer's Boolean and the Int32 members. The local flag starts false, so a read that
// stores nothing gives 0.
Acad::ErrorStatus readFlag(AcDbDwgFiler* filer, Adesk::Int32& value) {
    Adesk::Boolean flag = Adesk::kFalse;
    const Acad::ErrorStatus es = filer->readBoolean(&flag);
    value = flag ? 1 : 0;
    return es;
}

}  // namespace

// ---- ArchPosNrObj ----------------------------------------------------------------------------

ArchPosNrObj::ArchPosNrObj(const ArchPosNrObj& other) : AecDbObject() { *this = other; }

// Copies the own members only. The base class is not assigned, so the target keeps its own
// database identity. The copy constructor relies on this too, so a new member must be added here.
ArchPosNrObj& ArchPosNrObj::operator=(const ArchPosNrObj& other) {
    if (this == &other) return *this;
    m_nSubVersion = other.m_nSubVersion;
    m_idStyle = other.m_idStyle;
    m_dWidth = other.m_dWidth;
    m_dHeight = other.m_dHeight;
    m_nHandedness = other.m_nHandedness;
    m_nKind = other.m_nKind;
    m_nReserved = other.m_nReserved;
    m_nUseCount = other.m_nUseCount;
    m_nNumber = other.m_nNumber;
    return *this;
}

// The object must be open for write. Call this before changing members, so that undo records their
// old values.
void ArchPosNrObj::setModified() { assertWriteEnabled(); }

// The order and types written here are the file format. Flags go out as Booleans, so a nonzero
// value other than 1 comes back as 1.
Acad::ErrorStatus ArchPosNrObj::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbObject::dwgOutFields(filer); es != Acad::eOk) return es;
    filer->writeInt16(m_AecCurrentVersionArchPosNrObj);
    filer->writeInt16(m_nSubVersion);
    filer->writeBoolean(m_nKind != 0);
    filer->writeInt16(m_nNumber);
    filer->writeSoftPointerId(m_idStyle);
    filer->writeDouble(m_dWidth);
    filer->writeDouble(m_dHeight);
    filer->writeBoolean(m_nHandedness != 0);
    filer->writeBoolean(m_nReserved != 0);
    filer->writeInt16(m_nUseCount);
    return filer->filerStatus();
}

// Once the versions are accepted, the single reads are not checked; a failure shows in the filer
// status returned at the end.
Acad::ErrorStatus ArchPosNrObj::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    AecDbFilingScope scope(filer, this, desc());
    AecDbVersionScope versions(filer, this, desc());
    if (Acad::ErrorStatus es = readVersions(this, filer); es != Acad::eOk) return es;
    readFlag(filer, m_nKind);
    filer->readInt16(&m_nNumber);
    AcDbSoftPointerId style;
    filer->readSoftPointerId(&style);
    m_idStyle = style;
    filer->readDouble(&m_dWidth);
    filer->readDouble(&m_dHeight);
    readFlag(filer, m_nHandedness);
    readFlag(filer, m_nReserved);
    filer->readInt16(&m_nUseCount);
    return filer->filerStatus();
}

// ---- ArchPosOpObj ----------------------------------------------------------------------------

ArchPosOpObj::ArchPosOpObj(const ArchPosOpObj& other) : AecDbObject() { *this = other; }

// Copies the links and the number but attaches nothing: the copy does not become a reactor of the
// opening by this.
ArchPosOpObj& ArchPosOpObj::operator=(const ArchPosOpObj& other) {
    if (this == &other) return *this;
    m_nSubVersion = other.m_nSubVersion;
    m_idOpening = other.m_idOpening;
    m_idEntry = other.m_idEntry;
    m_nKind = other.m_nKind;
    m_nNumber = other.m_nNumber;
    return *this;
}

void ArchPosOpObj::setModified() { assertWriteEnabled(); }

// Unlike in ArchPosNrObj, the two ids precede the kind and the number.
Acad::ErrorStatus ArchPosOpObj::dwgOutFields(AcDbDwgFiler* filer) const {
    if (Acad::ErrorStatus es = AecDbObject::dwgOutFields(filer); es != Acad::eOk) return es;
    filer->writeInt16(m_AecCurrentVersionArchPosOpObj);
    filer->writeInt16(m_nSubVersion);
    filer->writeSoftPointerId(m_idOpening);
    filer->writeSoftPointerId(m_idEntry);
    filer->writeBoolean(m_nKind != 0);
    filer->writeInt16(m_nNumber);
    return filer->filerStatus();
}

Acad::ErrorStatus ArchPosOpObj::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    AecDbFilingScope scope(filer, this, desc());
    AecDbVersionScope versions(filer, this, desc());
    if (Acad::ErrorStatus es = readVersions(this, filer); es != Acad::eOk) return es;
    AcDbSoftPointerId opening, entry;
    filer->readSoftPointerId(&opening);
    filer->readSoftPointerId(&entry);
    m_idOpening = opening;
    m_idEntry = entry;
    readFlag(filer, m_nKind);
    filer->readInt16(&m_nNumber);
    return filer->filerStatus();
}

void ArchPosOpObj::modified(const AcDbObject* dbObj) {
    // Objects outside a drawing have nothing to renumber, and erased ones are left to erased().
    if (dbObj == nullptr || dbObj->database() == nullptr || dbObj->objectId().isNull() || dbObj->isErased()) return;
    if (!dbObj->isKindOf(AecDbOpenFiller::desc())) return;
    AecNotificationService::instance()->postNotification(dbObj->database(), kAecArchOpNotification);
    AcDbObjectIdArray& modifiedList = tundrelWorkLists().modifiedOpenings;
    // An opening changed five times is listed once, though the notification is posted each time.
    // One that is changed and then erased can stand in both lists.
    if (!modifiedList.contains(dbObj->objectId())) modifiedList.append(dbObj->objectId());
}

void ArchPosOpObj::erased(const AcDbObject* dbObj, Adesk::Boolean erasing) {
    // The flag is false when an erasure is undone; such a call adds nothing.
    if (dbObj == nullptr || dbObj->objectId().isNull() || !erasing) return;
    AcDbObjectIdArray& erasedList = tundrelWorkLists().erasedOpenings;
    if (!erasedList.contains(dbObj->objectId())) erasedList.append(dbObj->objectId());
}

// Copying an opening puts nothing on the work lists.
void ArchPosOpObj::copied(const AcDbObject*, const AcDbObject*) {}

// ---- Settings --------------------------------------------------------------------------------

namespace {

// Walks the items of the record in order; each read succeeds only while the items before it
// were there with the expected group.
class ItemReader {
public:
    // The reader does not own the chain; it must outlive the reader.
    explicit ItemReader(const resbuf* first) : m_item(first) {}
    bool integer(int& value) {
        // On a missing item or a different group, neither the value nor the position changes.
        // Group 60 holds a 16-bit integer, hence rint.
        if (m_item == nullptr || m_item->restype != 60) return false;
        value = m_item->resval.rint;
        m_item = m_item->rbnext;
        return true;
    }
    bool flag(int& value) {
        int raw = 0;
        if (!integer(raw)) return false;
        // Only 1 means on; 2 or -1 becomes 0.
        value = raw == 1 ? 1 : 0;
        return true;
    }
    bool text(std::wstring& value) {
        if (m_item == nullptr || m_item->restype != 1) return false;
        // A null string counts as an empty text, not as a failed read.
        value = m_item->resval.rstring != nullptr ? m_item->resval.rstring : L"";
        m_item = m_item->rbnext;
        return true;
    }
    bool atEnd() const { return m_item == nullptr; }

private:
    const resbuf* m_item;
};

// The items 1 to 18 of "SETTINGS" into the settings; true when the read is complete.
bool readSettingsItems(const resbuf* items, PosNrSettings& s) {
    ItemReader r(items);
    // The order of the calls is the layout of the record's first 16 items. The chain stops at the
    // first mismatch, with the earlier members already overwritten: if item 10 is not a text, the
    // nine values before it are new and the rest keep their previous contents.
    if (!(r.flag(s.windowsOn) && r.flag(s.doorsOn) && r.integer(s.windowMode) && r.integer(s.doorMode) &&
          r.flag(s.doorHandedness) && r.integer(s.windowStart) && r.integer(s.windowStep) && r.integer(s.doorStart) &&
          r.integer(s.doorStep) && r.text(s.windowPropertySet) && r.text(s.windowProperty) &&
          r.text(s.doorPropertySet) && r.text(s.doorProperty) && r.text(s.rightPrefix) && r.text(s.leftPrefix) &&
          r.integer(s.numberWidth)))
        return false;
    // The older record ends here: no window text, the door text stays.
    if (r.atEnd()) {
        s.windowText.clear();
        return true;
    }
    // A record of 17 items is incomplete, as the two texts belong together; items after the 18th
    // are ignored.
    return r.text(s.windowText) && r.text(s.doorText);
}

// The items of the record "SETTINGS" (the caller releases them); null when there are none.
resbuf* settingsItems(AcDbDatabase* database) {
    AcDbObjectId recordId;
    {
        // The inner block closes the dictionary before the record is opened; only the id is
        // carried over.
        AcDbObjectPointer<AcDbDictionary> dictionary = tundrel::heldOpen(getPlvxDict(L"POS_NR_SETTINGS", false, database));
        if (!dictionary || dictionary->getAt(L"SETTINGS", recordId) != Acad::eOk) return nullptr;
    }
    AcDbObjectPointer<AcDbXrecord> record(recordId, AcDb::kForRead);
    resbuf* items = nullptr;
    // rbChain allocates the chain, so it stays valid after the record closes.
    if (record.openStatus() != Acad::eOk || record->rbChain(&items) != Acad::eOk) return nullptr;
    return items;
}

}  // namespace

bool getPosNrSettings(AcDbDatabase* database, PosNrSettings& settings) {
    if (database == nullptr) database = acdbHostApplicationServices()->workingDatabase();
    resbuf* items = settingsItems(database);
    const bool complete = items != nullptr && readSettingsItems(items, settings);
    // The texts were copied into the settings, so the chain can be released before the result is
    // examined.
    acutRelRb(items);
    if (!complete) {
        // A partial read may already have switched numbering on, so both kinds are turned off
        // explicitly.
        settings.windowsOn = 0;
        settings.doorsOn = 0;
        return false;
    }
    // The results are ignored: a property that is not found leaves its type flag and format id as
    // they were, and the settings still count as read.
    queryPropDef(settings.windowPropertySet, settings.windowProperty, database, settings.windowPropertyIsText,
                 settings.windowFormatId);
    queryPropDef(settings.doorPropertySet, settings.doorProperty, database, settings.doorPropertyIsText,
                 settings.doorFormatId);
    return true;
}

bool queryPropDef(const std::wstring& setName, const std::wstring& propertyName, AcDbDatabase* database, bool& isText,
                  AcDbObjectId& formatId) {
    AcDbObjectId defId;
    if (database == nullptr) database = acdbHostApplicationServices()->workingDatabase();
    if (!findPropertySetDef(database, setName, defId)) return false;
    AcDbObjectPointer<AecDbPropertySetDef> definition(defId, AcDb::kForRead);
    if (definition.openStatus() != Acad::eOk) return false;
    // The property belongs to the definition, so its values are copied out while the definition is
    // open.
    const AecPropertyDef* property = definition->findProperty(propertyName.c_str());
    if (property == nullptr) return false;
    // Both outputs are set only after every lookup has succeeded, so a failure never leaves one of
    // them changed.
    isText = property->dataType == kAecText;
    formatId = property->dataFormatId;
    return true;
}
