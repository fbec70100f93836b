/*
 * Finds or loads line types and creates or adjusts layers in the working database. The line type
 * search tries the drawing first, then the line type file, then the continuous line, and works
 * with German and English names alike. The layer function uses it for a named line type, brings an
 * existing record into line or adds a new one, and can then make the layer current. Tables and
 * records are held in scoped objects, and much of the order of steps comes from the host's rules
 * on read and write opens.
 */
#include "ZubLayer.h"

#include <string>

#include "AcCmColor.h"
#include "AcDbDatabase.h"
#include "AcDbLayerTable.h"
#include "AcDbLinetypeTable.h"
#include "PDB_Error.h"
#include "adscodes.h"
#include "detail/ZubCheck.h"
#include "detail/ZubReportStatus.h"
#include "ZubDbHelpers.h"
#include "detail/ZubScopedObject.h"
#include "wincrt.h"

using zub::detail::ScopedObject;

namespace {

constexpr Adesk::UInt16 kColorByLayer = 256;
constexpr const ACHAR* kLinetypeFile = L"ACAD";
constexpr const ACHAR* kContinuous = L"CONTINUOUS";
constexpr const ACHAR* kContinuousDe = L"AUSGEZOGEN";
constexpr const ACHAR* kLayerZero = L"0";

struct LinetypePair {
    const ACHAR* german;
    const ACHAR* english;
};
constexpr LinetypePair kLinetypePairs[] = {
    {L"AUSGEZOGEN", L"CONTINUOUS"},
    {L"VERDECKT", L"HIDDEN"},
};

// The other name of the pair that `name` belongs to; null when it belongs to none.
const ACHAR* linetypeTranslation(const ACHAR* name) {
    for (const LinetypePair& pair : kLinetypePairs) {
        if (_wcsicmp(name, pair.german) == 0) return pair.english;
        if (_wcsicmp(name, pair.english) == 0) return pair.german;
    }
    return nullptr;
}

void reportText(const ACHAR* text, int line) { ZubInternalErrorText(0, __FILE__, line, text); }

bool openLinetypeTable(AcDbDatabase* db, ScopedObject<AcDbLinetypeTable>& table) {
    AcDbLinetypeTable* raw = nullptr;
    if (db->getLinetypeTable(raw, AcDb::kForRead) != Acad::eOk || raw == nullptr) return false;
    table.reset(raw);
    return true;
}

// Turns a failed lookup into the null id, so that callers can chain their fallbacks on isNull
// alone.
AcDbObjectId lookUp(const AcDbLinetypeTable* table, const ACHAR* name) {
    AcDbObjectId id;
    if (table->getAt(name, id) != Acad::eOk) return AcDbObjectId::kNull;
    return id;
}

}  // namespace

AcDbObjectId ZUB_GetLinetypeId(const ACHAR* name) {
    // A null name becomes the empty text, which skips the search, goes straight to the continuous
    // line and can still be handed to the report.
    const ACHAR* wanted = name != nullptr ? name : L"";
    AcDbDatabase* db = ZUB_getPointerToCurrentDatabase();
    ScopedObject<AcDbLinetypeTable> table;
    if (db == nullptr || !openLinetypeTable(db, table)) {
        reportText(wanted, __LINE__);
        return AcDbObjectId::kNull;
    }
    AcDbObjectId id;
    if (*wanted != L'\0') {
        // The drawing is asked for both names before any file is read: for "hidden" in a drawing
        // that has only VERDECKT, the translation is found and nothing is loaded.
        const ACHAR* translation = linetypeTranslation(wanted);
        id = lookUp(table.get(), wanted);
        if (id.isNull() && translation != nullptr) id = lookUp(table.get(), translation);
        if (id.isNull()) {
            // The loader opens the table for write itself.
            table.reset();
            const ACHAR* loaded = nullptr;
            if (db->loadLineTypeFile(wanted, kLinetypeFile) == Acad::eOk)
                loaded = wanted;
            else if (translation != nullptr &&
                     db->loadLineTypeFile(translation, kLinetypeFile) == Acad::eOk)
                loaded = translation;
            // The table was closed for the loader, so it is opened anew and asked for the name
            // that was really loaded, which may be the translation.
            if (loaded != nullptr && openLinetypeTable(db, table)) id = lookUp(table.get(), loaded);
        }
    }
    if (id.isNull()) {
        // The table is still open when the name was empty, but closed when the loading failed;
        // only then is it opened again.
        if (!table && !openLinetypeTable(db, table)) {
            reportText(wanted, __LINE__);
            return AcDbObjectId::kNull;
        }
        id = lookUp(table.get(), kContinuous);
        if (id.isNull()) id = lookUp(table.get(), kContinuousDe);
        if (id.isNull()) reportText(wanted, __LINE__);
    }
    return id;
}

int ZUB_MakeLayer(const ACHAR* name, Adesk::Int16 color, const ACHAR* linetype, int makeCurrent) {
    AcDbDatabase* db = ZUB_getPointerToCurrentDatabase();
    if (!ZUB_CHECK(db != nullptr)) return RTERROR;
    if (!ZUB_CHECK(name != nullptr && *name != L'\0')) return RTERROR;
    AcDbLayerTable* rawTable = nullptr;
    if (const Acad::ErrorStatus es = db->getLayerTable(rawTable, AcDb::kForRead);
        es != Acad::eOk || rawTable == nullptr) {
        ZUB_REPORT_STATUS(es);
        return RTERROR;
    }
    ScopedObject<AcDbLayerTable> table(rawTable);
    const bool keepLinetype = linetype == nullptr || *linetype == L'\0';

    // The existing record (open for read), or the line type a new one takes from layer "0".
    ScopedObject<AcDbLayerTableRecord> record;
    // Decides the path for the rest of the function: an existing layer is compared and changed
    // only where needed, a missing one is built and added.
    const bool exists = table->has(name);
    AcDbObjectId linetypeId;
    {
        AcDbLayerTableRecord* raw = nullptr;
        if (table->getAt(exists ? name : kLayerZero, raw, AcDb::kForRead) != Acad::eOk ||
            raw == nullptr) {
            ZubInternalError(0, __FILE__, __LINE__);
            return RTERROR;
        }
        ScopedObject<AcDbLayerTableRecord> opened(raw);
        // For an existing layer this is its own line type, so the comparison further down finds no
        // difference and the line type stays.
        if (keepLinetype) linetypeId = opened->linetypeObjectId();
        // Keeps the existing record open for read beyond this block. Without the move, as for
        // layer "0", it is closed at the end of the block.
        if (exists) record = std::move(opened);
    }
    const Adesk::UInt16 colorIndex =
        color == -1 ? kColorByLayer : static_cast<Adesk::UInt16>(color);
    AcCmColor newColor;
    newColor.setColorIndex(colorIndex);
    if (!keepLinetype) linetypeId = ZUB_GetLinetypeId(linetype);

    if (exists) {
        // A line type that cannot be found leaves the layer's own (ZUB_GetLinetypeId reported it).
        const bool sameLinetype = linetypeId.isNull() || record->linetypeObjectId() == linetypeId;
        // The record is upgraded only when colour or line type differs, so a layer that already
        // matches is never opened for write here.
        if (record->color().colorIndex() != colorIndex || !sameLinetype) {
            if (const Acad::ErrorStatus es = record->upgradeOpen(); es != Acad::eOk) {
                ZUB_REPORT_STATUS(es);
                return RTERROR;
            }
            if (!linetypeId.isNull()) record->setLinetypeObjectId(linetypeId);
            record->setColor(newColor);
        }
    } else {
        // The new record belongs to this function until the table has taken it, so each failing
        // exit up to and including the add deletes it.
        auto* newRecord = new AcDbLayerTableRecord();
        if (newRecord->setName(name) != Acad::eOk) {
            delete newRecord;
            ZubInternalErrorText(0, __FILE__, __LINE__, name);
            return RTERROR;
        }
        // A named line type that cannot be found was reported by ZUB_GetLinetypeId already.
        if (!linetypeId.isNull())
            newRecord->setLinetypeObjectId(linetypeId);
        else if (keepLinetype)
            ZubInternalError(0, __FILE__, __LINE__);
        newRecord->setColor(newColor);
        // The table has been open for read so far; only adding a record needs it open for write.
        if (const Acad::ErrorStatus es = table->upgradeOpen(); es != Acad::eOk) {
            delete newRecord;
            ZUB_REPORT_STATUS(es);
            return RTERROR;
        }
        if (const Acad::ErrorStatus es = table->add(newRecord); es != Acad::eOk) {
            delete newRecord;
            ZUB_REPORT_STATUS(es);
            return RTERROR;
        }
        // After the add the record belongs to the database and is still open for write, so from
        // now on it must be closed, not deleted.
        record.reset(newRecord);
        // Gives up the write open and goes back to a read open, which the lookup by name below
        // needs.
        table.reset();
        if (!ZUB_CHECK(db->getLayerTable(rawTable, AcDb::kForRead) == Acad::eOk && rawTable != nullptr)) return RTERROR;
        table.reset(rawTable);
    }

    if (makeCurrent != 0) {
        // A record made above starts out thawed, unlocked and on, so only an existing one is
        // examined. The host refuses a frozen layer as the current one, so this has to come before
        // setClayer.
        if (exists && (record->isFrozen() || record->isLocked() || record->isOff())) {
            // A change of colour or line type above has left the record open for write already;
            // only one still open for read is upgraded.
            if (!record->isWriteEnabled()) {
                if (const Acad::ErrorStatus es = record->upgradeOpen(); es != Acad::eOk) {
                    ZUB_REPORT_STATUS(es);
                    return RTERROR;
                }
            }
            record->setIsFrozen(false);
            record->setIsLocked(false);
            record->setIsOff(false);
        }
        // True for a new layer and for one changed above. An untouched layer is still open for
        // read and goes on as it is.
        if (record->isWriteEnabled()) {
            // Closed first, so that the changes are in place before the layer becomes current.
            record.reset();
            AcDbLayerTableRecord* raw = nullptr;
            if (!ZUB_CHECK(table->getAt(name, raw, AcDb::kForRead) == Acad::eOk && raw != nullptr)) return RTERROR;
            // Open for read again, so the id below comes from the record as the database now holds
            // it.
            record.reset(raw);
        }
        const AcDbObjectId layerId = record->objectId();
        if (!ZUB_CHECK(!layerId.isNull())) return RTERROR;
        if (const Acad::ErrorStatus es = db->setClayer(layerId); es != Acad::eOk) {
            ZUB_REPORT_STATUS(es);
            return RTERROR;
        }
    }
    return RTNORM;
}
