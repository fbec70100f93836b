/*
 * Looks up tables and records by peeking at their objects, so it does not matter how the caller
 * has them open. ensureLayer tries the same lookup first and opens the layer table for write only
 * when the name is missing.
 */
#include "core/Lookup.h"

#include "AcDbDatabase.h"
#include "AcDbLayerTable.h"
#include "AcDbSymbolTable.h"
#include "core/Store.h"

namespace acdbcore {

AcDbSymbolTable* peekTable(AcDbObjectId tableId) { return AcDbSymbolTable::cast(Store::peek(tableId)); }

AcDbObjectId findRecordId(AcDbObjectId tableId, const std::wstring& name) {
    AcDbSymbolTable* table = peekTable(tableId);
    return table != nullptr ? table->findRecord(name, false) : AcDbObjectId();
}

std::wstring recordName(AcDbObjectId recordId) {
    auto* rec = AcDbSymbolTableRecord::cast(Store::peek(recordId));
    return rec != nullptr ? rec->nameText() : std::wstring();
}

AcDbObjectId ensureLayer(AcDbDatabase* db, const std::wstring& name) {
    if (db == nullptr || name.empty()) return AcDbObjectId();
    if (AcDbObjectId id = findRecordId(db->layerTableId(), name); !id.isNull()) return id;
    AcDbLayerTable* table = nullptr;
    if (db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk) return AcDbObjectId();
    auto* rec = new AcDbLayerTableRecord;
    AcDbObjectId id;
    // An invalid name stops here before the table is touched. Until add succeeds the record
    // belongs to this function and is deleted on failure; afterwards the database owns it, so it
    // is closed instead.
    if (rec->setName(name.c_str()) != Acad::eOk || table->add(id, rec) != Acad::eOk) {
        delete rec;
        table->close();
        return AcDbObjectId();
    }
    rec->close();
    table->close();
    return id;
}

}  // namespace acdbcore
