#include "MelvorSymbolNames.h"

#include <memory>

#include "AcApDocManager.h"
#include "AcDbDatabase.h"
#include "AcDbLayerTable.h"
#include "AcDbTextStyleTable.h"

namespace {

template <class Table>
std::vector<SymbolRecord> recordsOf(AcDbDatabase* db) {
    std::vector<SymbolRecord> records;
    Table* table = nullptr;
    if (db == nullptr || db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return records;
    AcDbSymbolTableIterator* raw = nullptr;
    table->newIterator(raw, true, true);
    std::unique_ptr<AcDbSymbolTableIterator> it(raw);
    for (; it != nullptr && !it->done(); it->step(true, true)) {
        AcDbSymbolTableRecord* record = nullptr;
        if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
        const ACHAR* name = nullptr;
        record->getName(name);
        records.push_back({CString(name != nullptr ? name : L""), record->objectId()});
        record->close();
    }
    table->close();
    return records;
}

}  // namespace

std::vector<SymbolRecord> layerRecords(AcDbDatabase* db) { return recordsOf<AcDbLayerTable>(db); }

std::vector<SymbolRecord> textStyleRecords(AcDbDatabase* db) { return recordsOf<AcDbTextStyleTable>(db); }

void regenerateCurrentDocument() {
    if (acDocManager == nullptr || acDocManager->curDocument() == nullptr) return;
    acDocManager->sendStringToExecute(acDocManager->curDocument(), L"_REGEN ", true, false, true);
}
