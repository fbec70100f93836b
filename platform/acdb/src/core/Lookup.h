// Name lookups in a database's symbol tables without opening anything (the tables may be open
// for write by the caller), for the adapters of entities and files.
#pragma once

#include <string>

#include "AcDbObjectId.h"

class AcDbDatabase;
class AcDbSymbolTable;
class AcDbSymbolTableRecord;

namespace acdbcore {

AcDbSymbolTable* peekTable(AcDbObjectId tableId);
// The live record of that name, null when none.
AcDbObjectId findRecordId(AcDbObjectId tableId, const std::wstring& name);
// The record's name, "" when the id is no record.
std::wstring recordName(AcDbObjectId recordId);
// The layer of that name in db, made (colour 7, Continuous) when missing and the layer table
// can be opened for write; null when neither works.
AcDbObjectId ensureLayer(AcDbDatabase* db, const std::wstring& name);

}  // namespace acdbcore
