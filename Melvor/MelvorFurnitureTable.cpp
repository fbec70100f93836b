/*
 * Collects the drawing's furniture blocks, assigns them to the area groups below a root group and
 * turns the result into CSV rows, a summary or single table, and colours in the drawing.
 * buildAreaTable drives the steps over one module-wide block list: collect, sort, let the dialog
 * remove blocks, assign, then output. The outputs compare neighbouring blocks only, so sorting has
 * to come first. The row builders append a sentinel to that same list to close the last run, and
 * the tables are then written from the finished rows, one current line at a time.
 */
#include "MelvorFurnitureTable.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "AecDbZone.h"
#include "AecDrawingSetup.h"
#include "AcDbEntity.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecDbSpace.h"
#include "MelvorAreaTreeNodes.h"
#include "MelvorEvalDlg.h"
#include "MelvorFurnitureAssign.h"
#include "MelvorFurnitureCsv.h"
#include "MelvorGeometry.h"
#include "MelvorProtocolService.h"
#include "MelvorTexts.h"
#include "afxmsgbox.h"

namespace {

constexpr int kFontSize = 10;
// The root group under which the CSV export lists every block without a group name.
constexpr const wchar_t* kTotalArea = L"Total Area";

void showMessage(unsigned int number) { AfxMessageBox(melvorText(number), MB_OK); }

CBlockObject* blockAt(CObList& blocks, POSITION pos) { return static_cast<CBlockObject*>(blocks.GetAt(pos)); }

// Deletes and removes every block for which drop is true.
template <typename Drop>
void dropBlocks(CObList& blocks, Drop drop) {
    for (POSITION pos = blocks.GetHeadPosition(); pos != nullptr;) {
        // RemoveAt makes the removed position unusable, so pos has to move on before the block is
        // dropped.
        const POSITION here = pos;
        blocks.GetNext(pos);
        CBlockObject* block = blockAt(blocks, here);
        if (!drop(*block)) continue;
        blocks.RemoveAt(here);
        delete block;
    }
}

// What the table is to be made of and what is done besides.
struct TableOptions {
    bool summarised = true;
    bool colour = false;
    // Set only by the summarised choice; single tables and runs without the dialog keep the
    // unmultiplied lengths.
    bool applyFactor = false;
    bool toSpreadsheet = true;
    CStringArray attributeColumns;
};

// The rings of the group as the evaluation needs them: with csv those of its own areas,
// otherwise those of its areas and of all its sub-groups.
void groupRings(const AecDbZone* zone, bool csv, AecGeRingArray& rings) {
    if (!csv) {
        getAreaGroupRings(zone, rings);
        return;
    }
    for (const AcDbObjectId& id : zone->attachedObjects()) {
        AcDbObjectPointer<AecDbSpace> space(id, AcDb::kForRead);
        // Attached objects that do not open as an AecDbSpace are passed over, and so are spaces
        // that yield no world profile. A group may thus end up without rings.
        if (space.openStatus() != Acad::eOk) continue;
        AecGeProfile world;
        if (space->getWorldProfile(world) == Acad::eOk)
            for (const AecGeRing& ring : world.rings()) rings.push_back(ring);
    }
}

// The area group records below the root; the caller deletes them.
void buildGroupRecords(const AecDbZone* root, bool csv, CObList& groups) {
    AcDbObjectIdArray ids;
    if (csv) {
        getSubAreaGroups(root, ids);
    } else {
        for (const AcDbObjectId& id : root->childZones()) ids.append(id);
    }
    for (const AcDbObjectId& id : ids) {
        // The unique_ptr frees the record on each early continue below; release() hands it to the
        // list only once it is complete.
        auto group = std::make_unique<CFlaechenGruppe>();
        {
            AcDbObjectPointer<AecDbZone> zone(id, AcDb::kForRead);
            if (zone.openStatus() != Acad::eOk) continue;
            groupRings(zone, csv, group->m_rings);
            group->m_name = zone->name();
        }
        // Without rings the group could hold no block, so it gets no record.
        if (group->m_rings.empty()) continue;
        group->m_groupId = id;
        group->m_ringCount = static_cast<int>(group->m_rings.size());
        // Without a tree window (-1) the group has no colour.
        group->m_groupColor = csv ? 0 : std::max(getTreeNodeNumber(id), 0);
        groups.AddTail(group.release());
    }
}

void deleteGroups(CObList& groups) {
    // The list holds CObject pointers; CObject's virtual destructor makes sure that the derived
    // records, with their rings, are destroyed completely.
    for (POSITION pos = groups.GetHeadPosition(); pos != nullptr;) delete groups.GetNext(pos);
    groups.RemoveAll();
}

void cell(const CString& column, const CString& text) {
    svcSetZelle(column.GetString(), text.GetString(), kFontSize, 0);
}

// False after message 127 when no block lies in any group.
bool writeSummaryTable(CObList& blocks, double lengthFactor, int kind) {
    svcCreateExlProtokoll(kind);
    CStringArray groupColumns;
    if (collectAssignedGroupNames(blocks, groupColumns) == 0) {
        // The protocol is already created at this point, so this exit has to delete it as the
        // normal one does.
        svcDeleteExlProtokoll();
        showMessage(127);
        return false;
    }
    // Names are collected before the rows are built because their order fixes the columns: value i
    // of each row belongs to groupColumns[i] and stands i columns after D.
    CObList rows;
    buildSummaryRows(blocks, groupColumns, rows);
    svcSetStartZelle(1, 1);
    svcNeueZeile(0);
    cell(L"A", melvorText(20));
    cell(L"B", melvorText(21));
    cell(L"C", melvorText(22));
    for (INT_PTR i = 0; i < groupColumns.GetSize(); ++i) cell(naechsteSpalte(L'D', static_cast<int>(i)), groupColumns[i]);
    // Each row begins its own line below, so the line begun here stays empty and separates the
    // heading from the values.
    svcNeueZeile(0);
    for (POSITION pos = rows.GetHeadPosition(); pos != nullptr;) {
        const auto* row = static_cast<const CTabellenZeileSummarisch*>(rows.GetNext(pos));
        svcNeueZeile(0);
        cell(L"A", row->m_furnType);
        cell(L"B", row->m_metered ? CString(L"M") : melvorText(44));
        cell(L"C", row->m_hasFactor ? CString(L"Yes") : melvorText(45));
        for (int i = 0; i < row->m_valueCount; ++i) {
            const CString column = naechsteSpalte(L'D', i);
            CString text;
            if (row->m_metered) {
                // The text serves to round: 1234.567 becomes "1234.57" behind blanks, which wcstod
                // skips, and the cell receives the number 1234.57 instead of a text.
                text.Format(L"%15.2lf", row->m_values[static_cast<std::size_t>(i)] * lengthFactor);
                svcSetZelleDouble(column.GetString(), std::wcstod(text.GetString(), nullptr), kFontSize, 0);
            } else {
                // Counted furniture adds 1.0 per block, so the value is whole and the cast loses
                // nothing.
                text.Format(L"%d", static_cast<int>(row->m_values[static_cast<std::size_t>(i)]));
                cell(column, text);
            }
        }
    }
    deleteTableRows(rows);
    svcPrintToExcel(nullptr);
    svcDeleteExlProtokoll();
    return true;
}

void writeSingleTable(CObList& blocks, const CStringArray& attributeColumns, int kind) {
    svcCreateExlProtokoll(kind);
    CObList rows;
    buildSingleRows(blocks, attributeColumns, rows);
    svcSetStartZelle(1, 1);
    svcNeueZeile(0);
    cell(L"A", melvorText(20));
    cell(L"B", melvorText(23));
    for (INT_PTR i = 0; i < attributeColumns.GetSize(); ++i)
        cell(naechsteSpalte(L'C', static_cast<int>(i)), attributeColumns[i]);
    for (POSITION pos = rows.GetHeadPosition(); pos != nullptr;) {
        const auto* row = static_cast<const CTabellenZeileEinzeln*>(rows.GetNext(pos));
        // Stands before the test for an empty column A, so that the empty rows from
        // buildSingleRows appear as blank lines between the types.
        svcNeueZeile(0);
        if (row->m_columnA.IsEmpty()) continue;
        cell(L"A", row->m_columnA);
        cell(L"B", row->m_columnB);
        if (row->m_values.GetSize() < attributeColumns.GetSize()) continue;
        for (INT_PTR i = 0; i < attributeColumns.GetSize(); ++i)
            cell(naechsteSpalte(L'C', static_cast<int>(i)), row->m_values[i]);
    }
    deleteTableRows(rows);
    svcPrintToExcel(nullptr);
    svcDeleteExlProtokoll();
}

// Colours every assigned block's reference in its main group's colour where that differs.
void colourBlocks(CObList& blocks) {
    for (POSITION pos = blocks.GetHeadPosition(); pos != nullptr;) {
        const auto* block = static_cast<const CBlockObject*>(blocks.GetNext(pos));
        // Colour 0 stands for a group without a colour, so such blocks keep the colour they have.
        if (block->m_assignmentCount == 0 || block->m_mainGroupColor == 0 || block->m_referenceId.isNull()) continue;
        AcDbObjectPointer<AcDbEntity> entity(block->m_referenceId, AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk) continue;
        const auto colour = static_cast<Adesk::UInt16>(block->m_mainGroupColor);
        // The entity is opened for reading and upgraded only when the colour differs; references
        // that already have the right colour are not opened for writing.
        if (entity->colorIndex() != colour && entity->upgradeOpen() == Acad::eOk) entity->setColorIndex(colour, true);
    }
}


// The kinds of furniture of the blocks, each combination of type, metered and factor once, in
// block order; the caller's.
void collectFurnTypes(CObList& blocks, CObList& kinds, CStringArray& typeNames) {
    for (POSITION pos = blocks.GetHeadPosition(); pos != nullptr;) {
        const auto* block = static_cast<const CBlockObject*>(blocks.GetNext(pos));
        // Two lists are filled because the dialog offers two choices: by kind for the summary, by
        // bare type name for the single table. A type "Shelf" that occurs both with and without a
        // factor gives two kinds but one name.
        if (columnIndexOf(typeNames, block->m_furnType) < 0) typeNames.Add(block->m_furnType);
        bool known = false;
        for (POSITION k = kinds.GetHeadPosition(); k != nullptr && !known;) {
            const auto* kind = static_cast<const CFurnType*>(kinds.GetNext(k));
            known = kind->m_name == block->m_furnType && kind->m_metered == block->m_metered &&
                    kind->m_hasFactor == block->m_hasFactor;
        }
        if (known) continue;
        auto* kind = new CFurnType();
        kind->m_name = block->m_furnType;
        kind->m_metered = block->m_metered;
        kind->m_hasFactor = block->m_hasFactor;
        kinds.AddTail(kind);
    }
}

// Runs the evaluation dialog and takes its choice: the blocks not to be listed are removed.
// False when the dialog was not closed with OK.
bool chooseInDialog(CObList& blocks, const CStringArray& tags, TableOptions& options) {
    CObList kinds;
    CStringArray typeNames;
    collectFurnTypes(blocks, kinds, typeNames);
    CAuswertungDlg dialog;
    dialog.setFurnTypes(kinds);
    dialog.setFurnTypeNames(typeNames);
    dialog.setAttributeTags(tags);
    const bool ok = dialog.DoModal() == IDOK;
    if (ok && dialog.isSummarised()) {
        // The dialog deleted the checked kinds; the unchecked ones are handed back.
        kinds.RemoveAll();
        dialog.getFurnTypes(kinds);
        // What was handed back is the unchecked kinds, so this removes the blocks the user does
        // not want listed.
        removeBlocksOfFurnTypes(blocks, kinds);
        options.applyFactor = dialog.applyFactor();
    } else if (ok) {
        CStringArray unlisted;
        dialog.getFurnTypeNames(unlisted);
        removeBlocksOfTypeNames(blocks, unlisted);
        dialog.getAttributeTags(options.attributeColumns);
        options.summarised = false;
    }
    if (ok) {
        options.colour = dialog.colourBlocks();
        options.toSpreadsheet = dialog.toSpreadsheet();
    }
    // Frees what the list still holds: the unchecked kinds after a summarised choice, otherwise
    // the kinds collected above, also when the dialog was cancelled.
    for (POSITION pos = kinds.GetHeadPosition(); pos != nullptr;) delete kinds.GetNext(pos);
    return ok;
}

}  // namespace

CString naechsteSpalte(wchar_t first, int index) {
    // n is the column counted from A = 0, and first must be a capital letter. From D, index 22
    // gives n = 25 and "Z", index 23 gives n = 26, rest 0 and "AA", index 49 gives rest 26 and
    // "BA". Names are distinct up to n = 701, "ZZ".
    const int n = (first - L'A') + index;
    if (n < 26) return CString(std::wstring(1, static_cast<wchar_t>(L'A' + n)).c_str());
    const int rest = n - 26;
    const wchar_t two[] = {static_cast<wchar_t>(L'A' + rest / 26 % 26), static_cast<wchar_t>(L'A' + rest % 26), 0};
    return CString(two);
}

int columnIndexOf(const CStringArray& columns, const CString& name) {
    // The comparison is exact, including case. Callers also use the -1 as a test for "not in the
    // list yet".
    for (INT_PTR i = 0; i < columns.GetSize(); ++i)
        if (columns[i] == name) return static_cast<int>(i);
    return -1;
}

int collectAssignedGroupNames(CObList& blocks, CStringArray& names) {
    for (POSITION pos = blocks.GetHeadPosition(); pos != nullptr;) {
        const auto* block = static_cast<const CBlockObject*>(blocks.GetNext(pos));
        // Blocks outside every group add no name. The others add theirs in order of first
        // appearance, and names already in the array stay and count in the result.
        if (block->m_assignmentCount == 0) continue;
        for (const CFlaechenZuordnung& a : block->m_assignments)
            if (columnIndexOf(names, a.m_groupName) < 0) names.Add(a.m_groupName);
    }
    return static_cast<int>(names.GetSize());
}

void removeBlocksOfFurnTypes(CObList& blocks, CObList& furnTypes) {
    dropBlocks(blocks, [&furnTypes](const CBlockObject& b) {
        for (POSITION pos = furnTypes.GetHeadPosition(); pos != nullptr;) {
            const auto* kind = static_cast<const CFurnType*>(furnTypes.GetNext(pos));
            // All three properties must agree, so removing the metered "Shelf" leaves a counted
            // "Shelf" in the list.
            if (kind->m_name == b.m_furnType && kind->m_metered == b.m_metered && kind->m_hasFactor == b.m_hasFactor)
                return true;
        }
        return false;
    });
}

void removeBlocksOfTypeNames(CObList& blocks, const CStringArray& typeNames) {
    dropBlocks(blocks, [&typeNames](const CBlockObject& b) { return columnIndexOf(typeNames, b.m_furnType) >= 0; });
}

void deleteTableRows(CObList& rows) {
    for (POSITION pos = rows.GetHeadPosition(); pos != nullptr;) delete rows.GetNext(pos);
    rows.RemoveAll();
}

void buildSummaryRows(CObList& blocks, const CStringArray& groupColumns, CObList& rows) {
    const CBlockObject* current = nullptr;
    // Starts at the first block that lies in a group, so that its key opens the first run. Without
    // such a block there are no rows and no sentinel is added.
    for (POSITION pos = blocks.GetHeadPosition(); pos != nullptr && current == nullptr;) {
        const auto* block = static_cast<const CBlockObject*>(blocks.GetNext(pos));
        if (block->m_assignmentCount > 0) current = block;
    }
    if (current == nullptr) return;
    const auto columns = static_cast<std::size_t>(groupColumns.GetSize());
    CString key = furnitureGroupKey(*current);
    std::vector<double> values(columns, 0.0);
    blocks.AddTail(newSentinelBlock());
    auto add = [&](const CBlockObject& block, bool reset) {
        for (const CFlaechenZuordnung& a : block.m_assignments) {
            const int column = columnIndexOf(groupColumns, a.m_groupName);
            // A group name without a column is ignored. This test also keeps the index into values
            // in range.
            if (column < 0) continue;
            // Metered blocks add their length in the group, counted blocks one piece. With columns
            // North and South, two metered blocks of one key with 200 and 300 in North make the
            // row 500, 0; a counted block of another key in South then makes 0, 1.
            const double value = block.m_metered ? a.m_length : 1.0;
            double& at = values[static_cast<std::size_t>(column)];
            at = reset ? value : at + value;
        }
    };
    for (POSITION pos = blocks.GetHeadPosition(); pos != nullptr;) {
        const auto* block = static_cast<const CBlockObject*>(blocks.GetNext(pos));
        // Unassigned blocks neither add to a run nor end it. The sentinel has to pass this test,
        // since only its differing key writes the last row.
        if (block->m_assignmentCount == 0) continue;
        const CString blockKey = furnitureGroupKey(*block);
        if (blockKey != key) {
            auto* row = new CTabellenZeileSummarisch();
            // current is still the last block of the finished run here; it moves on only after the
            // new block has been added.
            row->m_furnType = current->m_furnType;
            row->m_metered = current->m_metered;
            row->m_hasFactor = current->m_hasFactor;
            row->m_valueCount = static_cast<int>(columns);
            row->m_values = values;
            rows.AddTail(row);
            values.assign(columns, 0.0);
            key = blockKey;
        }
        add(*block, false);
        current = block;
    }
}

// Types A, A, B give seven rows: A, A, a count of 2, an empty row, B, a count of 1 and an empty
// row. A type that returns after another one starts a new count, so equal types must lie together.
void buildSingleRows(CObList& blocks, const CStringArray& attributeColumns, CObList& rows) {
    if (blocks.IsEmpty()) return;
    CString type = static_cast<const CBlockObject*>(blocks.GetHead())->m_furnType;
    int count = 0;
    CBlockObject* sentinel = newSentinelBlock();
    blocks.AddTail(sentinel);
    auto emptyRow = [&attributeColumns]() {
        auto* row = new CTabellenZeileEinzeln();
        // Sized at once so that itemRow can set values by column index; attributes a block lacks
        // stay empty cells.
        row->m_values.SetSize(attributeColumns.GetSize());
        return row;
    };
    auto itemRow = [&](const CBlockObject& block) {
        CTabellenZeileEinzeln* row = emptyRow();
        row->m_columnA = block.m_furnType;
        if (block.m_assignmentCount != 0) row->m_columnB = block.m_mainGroupName;
        for (std::size_t i = 0; i < block.m_attributeTags.size(); ++i) {
            const int column = columnIndexOf(attributeColumns, block.m_attributeTags[i]);
            if (column >= 0) row->m_values[column] = block.m_attributeValues[i];
        }
        rows.AddTail(row);
    };
    for (POSITION pos = blocks.GetHeadPosition(); pos != nullptr;) {
        const auto* block = static_cast<const CBlockObject*>(blocks.GetNext(pos));
        // The sentinel is recognised by its address, so it is never listed as an item, whatever
        // its type text is.
        if (block->m_furnType == type && block != sentinel) {
            itemRow(*block);
            ++count;
            continue;
        }
        CTabellenZeileEinzeln* countRow = emptyRow();
        countRow->m_columnA = melvorText(24);
        countRow->m_columnB.Format(L"%d", count);
        rows.AddTail(countRow);
        rows.AddTail(emptyRow());
        if (block == sentinel) break;
        type = block->m_furnType;
        // The block that ends a run is also the first of the next one, so it is listed here and
        // the count restarts at 1, not 0.
        itemRow(*block);
        count = 1;
    }
}

// Without the dialog no table is written: a csv run then only writes rows to the file, any other
// run only colours the blocks. With the dialog a table is written as well, and colouring follows
// the user's choice.
void buildAreaTable(const AcDbObjectId& rootGroup, bool noDialog, bool csv, CStdioFile* file) {
    // The list is shared by the whole module and may still hold the blocks and sentinels of an
    // earlier run.
    clearFurnitureBlockLists();
    CStringList types;
    CStringArray tags;
    CBlockList& blocks = furnitureBlockList();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    collectFurnitureBlocks(types, tags, AcDbObjectId(), db);
    sortFurnitureBlocks(blocks);
    if (blocks.IsEmpty()) {
        showMessage(125);
        return;
    }
    TableOptions options;
    if (noDialog) {
        options.colour = !csv;
    } else if (!chooseInDialog(blocks, tags, options)) {
        clearFurnitureBlockLists();
        return;
    }
    CObList groups;
    if (AcDbObjectPointer<AecDbZone> root(rootGroup, AcDb::kForRead); root.openStatus() == Acad::eOk) {
        // With no records every block stays unassigned, so the CSV puts them all into its unnamed
        // accumulator 0.
        if (!(csv && CString(root->name()) == kTotalArea)) buildGroupRecords(root, csv, groups);
    } else {
        showMessage(126);
        return;
    }
    assignBlocksToAreaGroups(groups, options.applyFactor);
    // The records are needed only during the assignment; from here on the group names and colours
    // are read from the blocks themselves.
    deleteGroups(groups);

    // Drawing units to metres: in a millimetre drawing one metre is 1000 units, so the factor is
    // 0.001 and a length of 2500 becomes 2.5.
    const double lengthFactor = 1.0 / aecFromMetres(db, 1.0);
    if (csv && file != nullptr) writeFurnitureCsvRows(blocks, *file, lengthFactor);
    if (!noDialog) {
        const int kind = options.toSpreadsheet ? 0 : 1;
        if (options.summarised) {
            // Without any group name there is no block to colour either, so the run can end here.
            if (!writeSummaryTable(blocks, lengthFactor, kind)) return;
        } else {
            writeSingleTable(blocks, options.attributeColumns, kind);
        }
    }
    if (options.colour) colourBlocks(blocks);
}
