// The furniture table by area group: the collected furniture blocks evaluated against the area
// groups below one root area group, written as a summarised table (one row per kind of furniture,
// one column per area group) or a single-row table (one row per block, one column per chosen
// attribute), used to colour the blocks in their groups' tree colours, or written as the rows of
// the furniture meter CSV file.
#pragma once

#include "AcDbObjectId.h"
#include "CStdioFile.h"
#include "CString.h"
#include "MelvorFurnType.h"
#include "MelvorFurniture.h"

// One row of the summarised table: per group column the summed assignment lengths of metered
// blocks or the number of counted blocks.
class MELVOR_EXPORT CTabellenZeileSummarisch : public CObject {
public:
    CString m_furnType;
    bool m_metered = false;
    bool m_hasFactor = false;
    int m_valueCount = 0;
    std::vector<double> m_values;
};

// One row of the single-row table. An empty column A text is a separator row.
class MELVOR_EXPORT CTabellenZeileEinzeln : public CObject {
public:
    CString m_columnB;  // the block's main group name, or the count of a count row
    CString m_columnA;  // the furniture type, the count label, or empty
    CStringArray m_values;
};

// Evaluates the working drawing's furniture against the area groups below rootGroup. noDialog:
// summarised, no table; the blocks are coloured unless csv is set, then the meter CSV rows are
// written into file. Otherwise the evaluation dialog chooses. Shows its own messages.
MELVOR_EXPORT void buildAreaTable(const AcDbObjectId& rootGroup, bool noDialog, bool csv, CStdioFile* file);

// The rows of the summarised table of the sorted blocks; a sentinel block is appended to blocks.
MELVOR_EXPORT void buildSummaryRows(CObList& blocks, const CStringArray& groupColumns, CObList& rows);
// The rows of the single-row table of the sorted blocks; a sentinel block is appended to blocks.
MELVOR_EXPORT void buildSingleRows(CObList& blocks, const CStringArray& attributeColumns, CObList& rows);
// Appends the group names of the blocks' assignments not yet in names (exact), in block and
// assignment order; the number of names afterwards.
MELVOR_EXPORT int collectAssignedGroupNames(CObList& blocks, CStringArray& names);
// Deletes and removes the blocks whose type, metered and factor flags equal those of a kind.
MELVOR_EXPORT void removeBlocksOfFurnTypes(CObList& blocks, CObList& furnTypes);
// Deletes and removes the blocks whose furniture type is one of the names (exact).
MELVOR_EXPORT void removeBlocksOfTypeNames(CObList& blocks, const CStringArray& typeNames);
// The index of the first entry equal to name (exact); -1 when none.
MELVOR_EXPORT int columnIndexOf(const CStringArray& columns, const CString& name);
// The name of the table column `index` places after `first`: single letters up to Z, then
// two letters (AA, AB, ...).
MELVOR_EXPORT CString naechsteSpalte(wchar_t first, int index);
// Deletes the rows of a row list and empties it.
MELVOR_EXPORT void deleteTableRows(CObList& rows);
