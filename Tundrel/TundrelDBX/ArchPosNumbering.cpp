/*
 * Numbers doors and windows by keeping two dictionaries in step: POS_NR_DICT holds the number
 * entries with their use counts, POS_OP_DICT holds a record for a numbered opening under the text
 * of its handle. The reactors at the top fill or empty the shared work lists, and runBatch passes
 * copies of them to the numbering passes in the order new, modified, erased. NumberOpening is the
 * centre of these passes: it adds a use to the entry it returns, so its caller must either store
 * that entry in a record or give the use back. An entry whose use count is 0 is free, and its
 * number can be handed out again.
 */
#include "ArchPosNumbering.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <memory>

#include "AcDbHandle.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AcDbViewportTable.h"
#include "AecDbOpening.h"
#include "AecPropertySets.h"
#include "ArchPosNr.h"
#include "BDP_Settings.h"
#include "PlvxDict.h"
#include "TundrelDBXApp.h"
#include "TundrelModule.h"
#include "acedtrans.h"
#include "detail/ZubCheck.h"
#include "winuser.h"

namespace {

constexpr const wchar_t* kSource = L"ArchPosNumbering";

// A null text gives an empty string. Command names are compared in upper case, so callers have to
// pass them through here first.
std::wstring upperCase(const ACHAR* text) {
    std::wstring result = text != nullptr ? text : L"";
    for (wchar_t& c : result) c = static_cast<wchar_t>(std::towupper(c));
    return result;
}

// EXPLODE may stand anywhere in the name, but rfind with position 0 accepts AECEXPORT only at the
// start: "XEXPLODE" and "AECEXPORTTOACAD" match, "-AECEXPORT" does not.
bool isExportCommand(const std::wstring& upper) {
    return upper.find(L"EXPLODE") != std::wstring::npos || upper.rfind(L"AECEXPORT", 0) == 0;
}

// The product dictionary (see getPlvxDict), open for read while held.
AcDbObjectPointer<AcDbDictionary> productDictionary(const ACHAR* name, AcDbDatabase* database) {
    return tundrel::heldOpen(getPlvxDict(name, false, database));
}

// Whether the drawing's property-set definitions can be searched.
bool definitionsSearchable(AcDbDatabase* database) {
    // Without a definitions dictionary no number could be written, so the passes for new and
    // modified openings ask this first and stop before they touch a use count.
    if (database == nullptr) return false;
    AcDbObjectPointer<AcDbDictionary> named(database->namedObjectsDictionaryId(), AcDb::kForRead);
    return ZUB_CHECK_AS(kSource, named.openStatus() == Acad::eOk) && named->has(kAecPropertySetDefs);
}

// The definitions that receive window and door numbers (null for a kind not numbered).
struct NumberDefinitions {
    AcDbObjectId window, door;
};
// A kind that is switched off keeps a null id, which writeValue takes as "nothing to write".
NumberDefinitions numberDefinitions(AcDbDatabase* database, const PosNrSettings& settings) {
    NumberDefinitions defs;
    if (settings.windowsOn) findPropertySetDef(database, settings.windowPropertySet, defs.window);
    if (settings.doorsOn) findPropertySetDef(database, settings.doorPropertySet, defs.door);
    return defs;
}

// 1 when the two flip flags of the door's anchor differ; 0 otherwise (also for windows).
int handednessOf(const AecDbOpenFiller* opening) {
    if (!opening->isKindOf(AecDbDoor::desc())) return 0;
    AcDbObjectPointer<AecDbOpeningAnchor> anchor(opening->anchorId(), AcDb::kForRead);
    if (anchor.openStatus() != Acad::eOk) return 0;
    // Flipping both ways brings the door back to its first handedness: flags (true, true) and
    // (false, false) give 0, (true, false) gives 1.
    return anchor->flipX() != anchor->flipY() ? 1 : 0;
}

// The text is the key of the opening's record in POS_OP_DICT. Writing and looking up must both use
// this function, or records are no longer found.
std::wstring handleText(const AcDbObject* object) {
    AcDbHandle handle;
    object->getAcDbHandle(handle);
    // A handle has 64 bits, so 16 hexadecimal digits and the terminator fit exactly.
    ACHAR buffer[17] = {};
    handle.getIntoAsciiBuffer(buffer, 17);
    return buffer;
}

// The number with at least `digits` digits, zero-padded as printf's "%0<digits>d" does.
std::wstring padded(int number, int digits) {
    // The limits keep the result well inside the 48 characters of the buffer. With 3 digits, 7
    // gives "007", and 1234 stays "1234" because the width is a minimum.
    if (digits < 1) digits = 1;
    if (digits > 32) digits = 32;
    wchar_t buffer[48] = {};
    std::swprintf(buffer, 48, L"%0*d", digits, number);
    return buffer;
}

// Makes the object writable (it stays so); false when it cannot be.
bool makeWritable(AcDbObject* object) { return object->isWriteEnabled() || object->upgradeOpen() == Acad::eOk; }

// Sets the property `name` of the object's set of the definition, adding the set when the
// object has none. Nothing happens for a null definition.
void writeValue(AecDbOpenFiller* opening, AcDbObjectId definitionId, const std::wstring& name, const _variant_t& value) {
    // The null test comes first, so an opening without a definition is not opened for write for
    // nothing.
    if (definitionId.isNull() || !makeWritable(opening)) return;
    AcDbObjectId setId;
    for (AcDbObjectId id : aecPropertySetsOf(opening)) {
        // The sets are opened only for read while searching, and each pointer closes its set at
        // the end of the round, also on break. The set has to be closed again before it can be
        // opened for write below.
        AcDbObjectPointer<AecDbPropertySet> set(id, AcDb::kForRead);
        if (set.openStatus() == Acad::eOk && set->propertySetDefinition() == definitionId) {
            setId = id;
            break;
        }
    }
    if (setId.isNull() && !ZUB_CHECK_AS(kSource, aecAttachPropertySet(opening, definitionId, setId) == Acad::eOk))
        return;
    AcDbObjectPointer<AecDbPropertySet> set(setId, AcDb::kForWrite);
    if (!ZUB_CHECK_AS(kSource, set.openStatus() == Acad::eOk)) return;
    Adesk::Int32 propertyId = 0;
    // A definition without this property leaves the value unwritten; a set attached just above
    // stays on the opening.
    if (set->propertyNameToId(name.c_str(), propertyId) == Acad::eOk) set->setValue(propertyId, value);
}

// Takes back the use that a numbering pass added to the entry.
void giveBackUse(AcDbObjectId entryId) {
    AcDbObjectPointer<ArchPosNrObj> entry(entryId, AcDb::kForWrite);
    if (entry.openStatus() != Acad::eOk) return;
    // The count stops at 0, the value that marks an entry as free in NumberOpening.
    if (entry->m_nUseCount > 0) {
        --entry->m_nUseCount;
        entry->setModified();
    }
}

// The numbering settings each append looks at, with the drawing they belong to.
struct CachedSettings {
    // Serves only as the key of the cache. One drawing is kept at a time, so appends that
    // alternate between two drawings read the settings again at each change.
    AcDbDatabase* database = nullptr;
    PosNrSettings settings;
};
CachedSettings& cachedSettings() {
    static CachedSettings cache;
    return cache;
}

// Set while a batch runs: the batch's own writes must not start another one.
bool g_batchRunning = false;

// Runs the batch on copies of the lists (see the header); false when one runs already.
bool runBatch(AcDbDatabase* database, bool withLabels) {
    // False tells the caller that its lists were not handled, so it must not clear them.
    if (g_batchRunning) return false;
    // The code from here to the reset below has no return. One added in between would leave the
    // flag set, and later batches would all be refused.
    g_batchRunning = true;
    const TundrelWorkLists& lists = tundrelWorkLists();
    const AcDbObjectIdArray newOpenings = lists.newOpenings, modifiedOpenings = lists.modifiedOpenings,
                            erasedOpenings = lists.erasedOpenings, labels = lists.labels;
    // The settings are read from the drawing here and not taken from the cache, which only decides
    // which appended openings are collected.
    PosNrSettings settings;
    getPosNrSettings(database, settings);
    if (!newOpenings.isEmpty()) processOpenings(newOpenings, settings);
    // This pass also looks at the live lists to skip new and erased openings. They must therefore
    // stay filled until the batch is over, which is why the callers clear them only afterwards.
    if (!modifiedOpenings.isEmpty()) renumberModifiedOpenings(database, modifiedOpenings, settings);
    if (!erasedOpenings.isEmpty()) releaseErasedOpenings(database, erasedOpenings);
    if (withLabels && !labels.isEmpty()) attachLabelPropertySets(database, labels);
    g_batchRunning = false;
    return true;
}

// Labels do not count as work here: they are handled only in the batch at the end of a command.
bool hasNumberingWork(const TundrelWorkLists& lists) {
    return !lists.newOpenings.isEmpty() || !lists.modifiedOpenings.isEmpty() || !lists.erasedOpenings.isEmpty();
}

// Whether a user coordinate system of the viewports, or the current one, is not the world's.
bool userCoordinatesInUse(AcDbDatabase* database) {
    // The search ends at the first viewport record whose origin or axes differ from the world's.
    // The current system is asked for only when the records show no difference.
    bool found = false;
    AcDbObjectPointer<AcDbViewportTable> table;
    if (database != nullptr && table.open(database->viewportTableId(), AcDb::kForRead) == Acad::eOk) {
        AcDbViewportTableIterator* raw = nullptr;
        if (table->newIterator(raw) == Acad::eOk) {
            // newIterator hands over an object that the caller has to delete; the unique_ptr does
            // so on leaving the block.
            std::unique_ptr<AcDbViewportTableIterator> it(raw);
            for (; !found && !it->done(); it->step()) {
                AcDbObjectId recordId;
                if (it->getRecordId(recordId) != Acad::eOk) continue;
                AcDbObjectPointer<AcDbViewportTableRecord> record(recordId, AcDb::kForRead);
                if (record.openStatus() != Acad::eOk) continue;
                AcGePoint3d origin;
                AcGeVector3d x, y;
                if (record->getUcs(origin, x, y) == Acad::eOk)
                    found = !origin.isEqualTo(AcGePoint3d::kOrigin) || !x.isEqualTo(AcGeVector3d::kXAxis) ||
                            !y.isEqualTo(AcGeVector3d::kYAxis);
            }
        }
    }
    AcGeMatrix3d ucs;
    if (!found && acedGetCurrentUCS(ucs) == Acad::eOk) found = !ucs.isEqualTo(AcGeMatrix3d::kIdentity);
    return found;
}

}  // namespace

// ---- Lists, settings cache --------------------------------------------------------------------

std::wstring getCurrentCommandName() { return tundrelWorkLists().command; }

void getCachedPosNrSettings(AcDbDatabase* database, PosNrSettings& settings) {
    CachedSettings& cache = cachedSettings();
    if (cache.database != database) {
        // Starting from default settings keeps values of the previously cached drawing from
        // remaining where the read below sets nothing.
        cache.settings = PosNrSettings();
        getPosNrSettings(database, cache.settings);
        cache.database = database;
    }
    settings = cache.settings;
}

void setCachedPosNrSettings(AcDbDatabase* database, const PosNrSettings& settings) {
    cachedSettings().database = database;
    cachedSettings().settings = settings;
}

// The comparison is strict and absolute, in the units of the values: 900.0 and 900.00005 count as
// equal, 900.0 and 900.001 do not.
bool isNearlyEqual(double a, double b) { return std::fabs(a - b) < 1e-4; }

// ---- Editor reactor, append reaction, notification ---------------------------------------------

void ArchPosEdReaktor::commandWillStart(const ACHAR* cmdStr) {
    TundrelWorkLists& lists = tundrelWorkLists();
    // Entries still waiting in the lists are dropped here without being handled.
    lists.clear();
    lists.command = upperCase(cmdStr);
    if (!isExportCommand(lists.command)) return;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    m_mirrtextSwitchedOn = false;
    // The flag becomes true only if MIRRTEXT was off and could be switched on. A drawing that
    // already had it on is thus left alone by endOfCommand.
    if (db != nullptr && !db->mirrtext()) m_mirrtextSwitchedOn = db->setMirrtext(true) == Acad::eOk;
    // The message only informs; the command goes on after it is closed.
    if (userCoordinatesInUse(db))
        MessageBoxW(nullptr,
                    L"Es ist im Modellbereich momentan nicht das Weltkoordinatensystem eingestellt!\n"
                    L"Das kann zu Problemen beim Export nach AutoCAD führen (Wände und Öffnungen werden "
                    L"möglicherweise verschoben dargestellt). \n"
                    L"Sie sollten im Modellbereich auf das Weltkoordinatensystem wechseln bevor Sie diesen "
                    L"Befehl ausführen!",
                    getAppName(), MB_OK);
}

void ArchPosEdReaktor::commandEnded(const ACHAR* cmdStr) { endOfCommand(cmdStr, true); }

void ArchPosEdReaktor::commandCancelled(const ACHAR* cmdStr) { endOfCommand(cmdStr, false); }

void ArchPosEdReaktor::endOfCommand(const ACHAR* cmdStr, bool ended) {
    TundrelWorkLists& lists = tundrelWorkLists();
    lists.command.clear();
    const std::wstring upper = upperCase(cmdStr);
    // This stands before the return for empty lists, because an export command has to get its
    // MIRRTEXT value back even when it left no numbering work.
    if (isExportCommand(upper) && m_mirrtextSwitchedOn) {
        if (AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase()) db->setMirrtext(false);
        m_mirrtextSwitchedOn = false;
    }
    if (!lists.anyWork()) return;
    // The settings command of numbering only drops the changes it made itself.
    if (ended && upper == L"ARCHPOSSETTINGS") {
        // This applies only to a normal end. After a cancel, the lists of the settings command go
        // through runBatch like those of other commands.
        lists.modifiedOpenings.removeAll();
        return;
    }
    // The lists are kept when the batch was refused, since the batch already running still reads
    // them.
    if (runBatch(acdbHostApplicationServices()->workingDatabase(), true)) lists.clear();
}

void ArchPosEdReaktor::modelessOperationWillStart(const ACHAR*) { tundrelWorkLists().clear(); }

void ArchPosEdReaktor::modelessOperationEnded(const ACHAR*) {
    TundrelWorkLists& lists = tundrelWorkLists();
    // Without numbering work the batch is not started and the lists, labels included, are simply
    // cleared. They survive only when a batch was needed but refused.
    if (hasNumberingWork(lists) && !runBatch(acdbHostApplicationServices()->workingDatabase(), false)) return;
    lists.clear();
}

void ArchMsgObject::objectAppended(AcDbObject* object) {
    // The lists hold object ids, so an object that is not yet in a drawing cannot be collected.
    if (object == nullptr || object->database() == nullptr || object->objectId().isNull()) return;
    PosNrSettings settings;
    getCachedPosNrSettings(object->database(), settings);
    // Whatever is not a door is taken for a window. This relies on modifyAppendReactor, which
    // attaches the object for these two classes only.
    const bool door = object->isKindOf(AecDbDoor::desc());
    if (!((settings.windowsOn && !door) || (settings.doorsOn && door))) return;
    AcDbObjectIdArray& list = tundrelWorkLists().newOpenings;
    // An id must be listed once only: numbering the same opening twice would add two uses, while
    // its single record can give back only one.
    if (!list.contains(object->objectId())) list.append(object->objectId());
}

void ArchNotification::notification(AcDbDatabase* db, const ACHAR* name) {
    if (name == nullptr || std::wstring(name) != kAecArchOpNotification) return;
    TundrelWorkLists& lists = tundrelWorkLists();
    if (!hasNumberingWork(lists) || !runBatch(db, false)) return;
    // Only the three numbering lists are emptied. The batch was told to leave the labels out, so
    // they wait for the end of the command.
    lists.newOpenings.removeAll();
    lists.modifiedOpenings.removeAll();
    lists.erasedOpenings.removeAll();
}

void modifyAppendReactor(AcDbDatabase* database, bool attach, bool doors) {
    TundrelModuleObjects& objects = tundrelObjects();
    if (objects.numberingMessages == nullptr) return;
    objects.attachments.modify(database, doors ? AecDbDoor::desc() : AecDbWindow::desc(), objects.numberingMessages,
                               attach);
}

void addNotification() {
    if (ArchNotification* notification = tundrelObjects().notification)
        AecNotificationService::instance()->addReactor(notification);
}

// ---- Numbering passes ----------------------------------------------------------------------------

void processOpenings(const AcDbObjectIdArray& ids, const PosNrSettings& settings) {
    // The definitions are looked up in the working database, so the ids of the list have to belong
    // to it.
    AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
    if (!definitionsSearchable(database)) return;
    const NumberDefinitions defs = numberDefinitions(database, settings);
    for (int i = 0; i < ids.length(); ++i) {
        AcDbObjectPointer<AecDbOpenFiller> opening(ids[i], AcDb::kForRead);
        if (opening.openStatus() != Acad::eOk) continue;
        const bool door = opening->isKindOf(AecDbDoor::desc());
        const bool window = opening->isKindOf(AecDbWindow::desc());
        if ((door && settings.doorsOn) || (window && settings.windowsOn)) {
            AcDbObjectId entryId;
            // The order matters: the number and its entry are needed for the property and for the
            // record, and propertyDataChanged is called when both have been written.
            const int number = NumberOpening(opening, settings, entryId);
            createOrModifyPropSet(settings, number, opening, door ? defs.door : defs.window);
            recordNumberedOpening(opening, number, entryId);
            if (makeWritable(opening)) opening->propertyDataChanged();
        }
    }
}

// Scans the entries of the opening's kind and then takes one of three ways: share a matching entry
// in use, take over the lowest free number, or continue after the largest number. Mode 1 never
// shares, mode 2 shares only within the same style, and other modes compare the size alone. Doors
// must also agree in handedness when doorHandedness is set.
int NumberOpening(AecDbOpenFiller* opening, const PosNrSettings& settings, AcDbObjectId& entryId) {
    entryId.setNull();
    if (opening == nullptr) return -1;
    AcDbObjectPointer<AcDbDictionary> dictionary = productDictionary(L"POS_NR_DICT", opening->database());
    if (!dictionary) return -1;
    const double width = opening->width(), height = opening->height();
    const AcDbObjectId style = opening->styleId();
    const bool door = opening->isKindOf(AecDbDoor::desc());
    const int kind = door ? 1 : 0;
    const int handedness = handednessOf(opening);
    const int mode = door ? settings.doorMode : settings.windowMode;

    int largestSerial = 1, largestNumber = -1;
    bool anyOfKind = false, haveFree = false;
    int freeNumber = 0, freeSerial = 0;
    AcDbObjectId match;
    std::unique_ptr<AcDbDictionaryIterator> it(dictionary->newIterator());
    // The scan stops at the first match, so the largest and free values may then be incomplete.
    // They are used only when nothing matched, that is after a full scan.
    for (; it && !it->done() && match.isNull(); it->next()) {
        AcDbObjectPointer<ArchPosNrObj> entry(it->objectId(), AcDb::kForRead);
        if (entry.openStatus() != Acad::eOk) continue;
        const ArchPosNrObj& e = *entry;
        bool matches = false;
        if (e.m_nKind == kind) {
            anyOfKind = true;
            const ACHAR* key = it->name();
            // A key is one letter followed by the serial, so reading starts at the second
            // character: "D12" gives 12. An empty key counts as 0.
            const int serial = key != nullptr && key[0] != 0 ? static_cast<int>(std::wcstol(key + 1, nullptr, 10)) : 0;
            if (serial > largestSerial) largestSerial = serial;
            if (e.m_nNumber > largestNumber) largestNumber = e.m_nNumber;
            // A free entry is never matched, even if its size fits; it only offers its number. The
            // lowest free number wins, and its serial is kept because the new entry goes under the
            // same key.
            if (e.m_nUseCount == 0) {
                if (!haveFree || e.m_nNumber < freeNumber) {
                    haveFree = true;
                    freeNumber = e.m_nNumber;
                    freeSerial = serial;
                }
            } else {
                // In mode 2 without doorHandedness, left and right doors of one size and style
                // share a number; createOrModifyPropSet then tells them apart by the prefix.
                matches = mode != 1 && !(mode == 2 && e.m_idStyle != style) && isNearlyEqual(e.m_dWidth, width) &&
                          isNearlyEqual(e.m_dHeight, height) &&
                          !(door && settings.doorHandedness && e.m_nHandedness != handedness);
            }
        }
        if (matches) match = it->objectId();
    }

    if (!match.isNull()) {
        AcDbObjectPointer<ArchPosNrObj> entry(match, AcDb::kForWrite);
        if (!ZUB_CHECK_AS(kSource, entry.openStatus() == Acad::eOk)) return -1;
        // This is the use that the caller now owes: it is kept in a record or given back.
        ++entry->m_nUseCount;
        entry->setModified();
        entryId = match;
        return entry->m_nNumber;
    }

    // The dictionary was open only for read during the scan, and setAt needs it open for write.
    if (!ZUB_CHECK_AS(kSource, dictionary->upgradeOpen() == Acad::eOk)) return -1;
    int number = 0, serial = 0;
    // Doors and windows count separately, so the first opening of a kind gets the start number
    // even when the other kind already has entries.
    if (!anyOfKind) {
        number = door ? settings.doorStart : settings.windowStart;
        serial = 1;
    } else if (haveFree) {
        // Gaps are filled first: with window numbers 1, 2 and 3 where 2 is free, a new size gets 2
        // and not 4. setAt under the old key puts the new entry in the place of the free one.
        number = freeNumber;
        serial = freeSerial;
    } else {
        // With windows W1 = 100 and W2 = 110 both in use and a step of 10, the next size gets
        // number 120 under the key W3.
        number = largestNumber + (door ? settings.doorStep : settings.windowStep);
        serial = largestSerial + 1;
    }
    auto entry = std::make_unique<ArchPosNrObj>();
    entry->m_nUseCount = 1;
    entry->m_nHandedness = handedness;
    entry->m_dHeight = height;
    entry->m_dWidth = width;
    entry->m_nKind = kind;
    entry->m_idStyle = style;
    entry->m_nReserved = 0;
    entry->m_nNumber = static_cast<Adesk::Int16>(number);
    wchar_t key[32] = {};
    std::swprintf(key, 32, door ? L"D%d" : L"W%d", static_cast<Adesk::Int16>(serial));
    AcDbObjectId id;
    if (!ZUB_CHECK_AS(kSource, dictionary->setAt(key, entry.get(), id) == Acad::eOk)) return -1;
    // After setAt the database owns the entry, so it is released and closed and must not be
    // deleted. On the failed path above, the unique_ptr still owns it and deletes it.
    entry.release()->close();
    entryId = id;
    // Narrowed in the same way as the stored number, so that callers can compare the result with
    // m_nNumber.
    return static_cast<Adesk::Int16>(number);
}

void createOrModifyPropSet(const PosNrSettings& settings, int number, AecDbOpenFiller* opening,
                           AcDbObjectId definitionId) {
    if (opening == nullptr) return;
    const bool door = opening->isKindOf(AecDbDoor::desc());
    const std::wstring& property = door ? settings.doorProperty : settings.windowProperty;
    // Here the number alone does not show the handedness, so the value is text whatever
    // doorPropertyIsText says. With doorText "T", rightPrefix "R", numberWidth 2 and number 7, a
    // door of handedness 1 gets "TR007".
    if (door && settings.doorMode == 2 && !settings.doorHandedness) {
        if (definitionId.isNull()) return;
        const std::wstring& prefix = handednessOf(opening) == 1 ? settings.rightPrefix : settings.leftPrefix;
        writeValue(opening, definitionId, property,
                   _variant_t(settings.doorText + prefix + padded(number, settings.numberWidth + 1)));
        return;
    }
    const bool isText = door ? settings.doorPropertyIsText : settings.windowPropertyIsText;
    // numberWidth is one less than the number of digits: 0 gives "7", 2 gives "007". Text and
    // width have no effect on a numeric property.
    if (isText) {
        const std::wstring& text = door ? settings.doorText : settings.windowText;
        writeValue(opening, definitionId, property, _variant_t(text + padded(number, settings.numberWidth + 1)));
    } else {
        writeValue(opening, definitionId, property, _variant_t(static_cast<std::int32_t>(number)));
    }
}

void recordNumberedOpening(AecDbOpenFiller* opening, int number, AcDbObjectId entryId) {
    if (opening == nullptr) return;
    AcDbObjectPointer<AcDbDictionary> dictionary = productDictionary(L"POS_OP_DICT", opening->database());
    if (!dictionary) return;
    auto record = std::make_unique<ArchPosOpObj>();
    record->m_idOpening = opening->objectId();
    record->m_idEntry = entryId;
    record->m_nKind = opening->isKindOf(AecDbDoor::desc()) ? 1 : 0;
    record->m_nNumber = static_cast<Adesk::Int16>(number);
    AcDbObjectId recordId;
    if (!ZUB_CHECK_AS(kSource, dictionary->upgradeOpen() == Acad::eOk &&
                                   dictionary->setAt(handleText(opening).c_str(), record.get(), recordId) == Acad::eOk))
        return;
    // The dictionary has taken over the record, so it is closed and not deleted.
    record.release()->close();
    // This can only follow setAt, which gives the record its id. Through this link the record
    // hears of later changes to the opening.
    if (makeWritable(opening)) opening->addPersistentReactor(recordId);
}

void renumberModifiedOpenings(AcDbDatabase* database, const AcDbObjectIdArray& ids, const PosNrSettings& settings) {
    if (!definitionsSearchable(database)) return;
    AcDbObjectPointer<AcDbDictionary> records = productDictionary(L"POS_OP_DICT", database);
    if (!records) return;
    const NumberDefinitions defs = numberDefinitions(database, settings);
    const TundrelWorkLists& lists = tundrelWorkLists();
    for (int i = 0; i < ids.length(); ++i) {
        // New openings were numbered by processOpenings just before, and erased ones are left to
        // releaseErasedOpenings. Numbering them here as well would add uses that do not belong to
        // them.
        if (lists.erasedOpenings.contains(ids[i]) || lists.newOpenings.contains(ids[i])) continue;
        AcDbObjectPointer<AecDbOpenFiller> opening(ids[i], AcDb::kForRead);
        if (opening.openStatus() != Acad::eOk) continue;
        AcDbObjectId recordId;
        // An opening without a record was not numbered by these passes and is left alone.
        if (records->getAt(handleText(opening).c_str(), recordId) != Acad::eOk) continue;
        AcDbObjectPointer<ArchPosOpObj> record(recordId, AcDb::kForRead);
        const bool door = opening->isKindOf(AecDbDoor::desc());
        // In mode 1 numbers are not shared by size, so a change of size gives no reason for
        // another number.
        if (record.openStatus() != Acad::eOk || (door ? settings.doorMode : settings.windowMode) == 1) continue;
        AcDbObjectId newEntry;
        // The old entry still counts this opening, so it can match again; an unchanged opening
        // takes it from 3 uses to 4, and giveBackUse returns it to 3.
        const int number = NumberOpening(opening, settings, newEntry);
        const bool numberDiffers = number != record->m_nNumber;
        // For such doors the prefix depends on the flips, which the number does not show. They
        // count as changed each time so that the text is written again.
        const bool changed = numberDiffers || (door && settings.doorMode == 2 && !settings.doorHandedness);
        if (number < 0 || newEntry.isNull()) {
            // No number could be had: the opening stays as it is.
        } else if (!changed || (!numberDiffers && newEntry == record->m_idEntry)) {
            // The opening is where it was: the use that numbering just added is given back.
            if (newEntry == record->m_idEntry) giveBackUse(newEntry);
            if (changed) createOrModifyPropSet(settings, number, opening, door ? defs.door : defs.window);
        } else if (!numberDiffers) {
            createOrModifyPropSet(settings, number, opening, door ? defs.door : defs.window);
        } else if (record->upgradeOpen() != Acad::eOk) {
            // The record cannot follow the opening: nothing is rewritten and the use goes back.
            giveBackUse(newEntry);
        } else {
            bool keepOld = false;
            AcDbObjectId resultEntry = newEntry;
            int resultNumber = number;
            if (AcDbObjectPointer<ArchPosNrObj> oldEntry(record->m_idEntry, AcDb::kForWrite);
                oldEntry.openStatus() == Acad::eOk) {
                // One use means that this opening is the only one holding the old number.
                if (oldEntry->m_nUseCount == 1) {
                    if (AcDbObjectPointer<ArchPosNrObj> created(newEntry, AcDb::kForWrite);
                        created.openStatus() == Acad::eOk) {
                        // NumberOpening raises a matched entry from at least 1, so a count of 1
                        // proves a new entry. Example with step 1: a window alone on number 4, the
                        // largest, is resized to a size nobody has. Number 5 is created, entry 4
                        // takes over the new size, 5 becomes free and the window stays 4.
                        if (created->m_nUseCount == 1) {
                            // The new entry was made for this opening alone: the old entry takes
                            // its size and the opening keeps its number.
                            oldEntry->m_dWidth = created->m_dWidth;
                            oldEntry->m_dHeight = created->m_dHeight;
                            oldEntry->m_nHandedness = created->m_nHandedness;
                            oldEntry->m_idStyle = created->m_idStyle;
                            oldEntry->m_nKind = created->m_nKind;
                            oldEntry->m_nReserved = created->m_nReserved;
                            created->m_nUseCount = 0;
                            created->setModified();
                            oldEntry->setModified();
                            keepOld = true;
                        } else {
                            // The opening joins an entry that others use, and its old number has
                            // no user left. The old entry stays in the dictionary as a free one.
                            oldEntry->m_nUseCount = 0;
                            oldEntry->setModified();
                        }
                    }
                } else {
                    // Other openings still hold the old number, so its entry keeps its size and
                    // loses just this one use.
                    --oldEntry->m_nUseCount;
                    oldEntry->setModified();
                }
            }
            if (keepOld) {
                resultEntry = record->m_idEntry;
                resultNumber = record->m_nNumber;
            }
            // Entry and number must change together, since the next pass compares the opening with
            // both, and releaseErasedOpenings gives the use back to this entry.
            record->m_idEntry = resultEntry;
            record->m_nNumber = static_cast<Adesk::Int16>(resultNumber);
            record->setModified();
            if (!keepOld) createOrModifyPropSet(settings, number, opening, door ? defs.door : defs.window);
        }
    }
}

void releaseErasedOpenings(AcDbDatabase* database, const AcDbObjectIdArray& ids) {
    AcDbObjectPointer<AcDbDictionary> records = productDictionary(L"POS_OP_DICT", database);
    if (!records) return;
    for (int i = 0; i < ids.length(); ++i) {
        std::wstring key;
        {
            // The third argument lets an erased object be opened, which is needed to read its
            // handle. The inner block closes the opening before its record is touched.
            AcDbObjectPointer<AcDbObject> opening(ids[i], AcDb::kForRead, true);
            if (opening.openStatus() != Acad::eOk) continue;
            key = handleText(opening);
        }
        AcDbObjectId recordId;
        if (records->getAt(key.c_str(), recordId) != Acad::eOk) continue;
        AcDbObjectPointer<ArchPosOpObj> record(recordId, AcDb::kForWrite);
        if (record.openStatus() != Acad::eOk) continue;
        // Record and entry are both open before either is changed. If the entry cannot be opened,
        // the record stays, so a use is not left counted without its record.
        AcDbObjectPointer<ArchPosNrObj> entry(record->m_idEntry, AcDb::kForWrite);
        if (entry.openStatus() != Acad::eOk) continue;
        record->erase();
        // At 0 the entry remains in the dictionary, and its number goes to the next opening of the
        // kind that finds no match.
        if (entry->m_nUseCount > 0) {
            --entry->m_nUseCount;
            entry->setModified();
        }
    }
}
