// The registry of area tree windows: one record per document file name with the tree windows
// opened for it, in the order the documents were first seen.
#pragma once

#include <vector>

#include "CString.h"
#include "adesk.h"

class CWnd;

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

struct ArchAreaTreeRecord {
    CString fileName;
    std::vector<CWnd*> windows;  // owned by the window framework; destroyed through the registry
};

MELVOR_EXPORT std::vector<ArchAreaTreeRecord>& areaTreeRegistry();
// The record of the file name (compared without regard to case); null when there is none.
MELVOR_EXPORT ArchAreaTreeRecord* findAreaTreeRecord(const ACHAR* fileName);
// Destroys every area tree window of every document and empties the registry.
void destroyAllAreaTrees();
