// Tests on the symbol tables of the working database, and a record count of an open table.
// Names are compared without regard to case, as the tables do.
#pragma once

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcDbSymbolTable;

// 1 when the block table, text style table, layer table or registered-application table of the
// working database holds `name` (erased records do not count); 0 when it does not, and 0 with a
// report when the name is null or empty, there is no working database or the table cannot be
// opened.
DORVAN18_EXPORT int ZUB_IsBlockInBlockTable(const wchar_t* name);
DORVAN18_EXPORT int ZUB_IsStyleInStylesTable(const wchar_t* name);
DORVAN18_EXPORT int ZUB_IsLayerInLayerTable(const wchar_t* name);
DORVAN18_EXPORT int ZUB_IsRegAppInRegAppTable(const wchar_t* name);

// The number of records of the open table `pTable` (erased ones skipped) in `count`: 1; an empty
// table counts 0. 0 (reported) when the table is null or its iterator cannot be made.
DORVAN18_EXPORT int ZUB_GetNumberOfRecords(const AcDbSymbolTable* pTable, int& count);
