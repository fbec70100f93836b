// The names and ids of a drawing's layers or text styles in table order, for the lists of the
// application's dialogs and pages, and the regeneration they ask for after a change.
#pragma once

#include <vector>

#include "AcDbObjectId.h"
#include "CString.h"

class AcDbDatabase;

struct SymbolRecord {
    CString name;
    AcDbObjectId id;
};

// Erased records are left out; empty when the table cannot be opened.
std::vector<SymbolRecord> layerRecords(AcDbDatabase* db);
std::vector<SymbolRecord> textStyleRecords(AcDbDatabase* db);

// Sends "_REGEN " to the current document's command line (activated, echoed).
void regenerateCurrentDocument();
