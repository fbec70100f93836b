/*
 * Sums runs of equal neighbouring blocks into CSV lines. One accumulator per group name is built
 * up front and shared by every run: blocks are added to it one after the other, and when a block
 * differs from the first of its run the totals are written and set back to zero. The list must
 * therefore be sorted and assigned beforehand, and a sentinel at its end closes the last run.
 */
#include "MelvorFurnitureCsv.h"

#include <cwchar>
#include <memory>
#include <vector>

namespace {

// A whole number from the leading digits of a text; 0 when it has none.
int wholeNumber(const CString& text) { return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)); }

// The pallet number of a block: its first attribute tagged exactly "PAL_STORE"; 0 without one.
int palletNumber(const CBlockObject& block) {
    // Tags and values are parallel arrays, so an index found in one must be valid in the other.
    // The first match ends the search whatever its text: "12 pcs" gives 12, "pcs" gives 0.
    for (std::size_t i = 0; i < block.m_attributeTags.size(); ++i)
        if (block.m_attributeTags[i] == L"PAL_STORE") return wholeNumber(block.m_attributeValues[i]);
    return 0;
}

CFlaechenZuordnung* accumulatorAt(CObArray& accumulators, INT_PTR i) {
    return static_cast<CFlaechenZuordnung*>(accumulators[i]);
}

// Accumulator 0 for the blocks outside every group, then one per group name of the blocks'
// assignments, in block and assignment order.
void buildAccumulators(CObList& blocks, CObArray& accumulators) {
    // Must be added first and stays unnamed: addToCsvAccumulators reaches it by index 0, not by
    // name.
    accumulators.Add(new CFlaechenZuordnung());
    for (POSITION pos = blocks.GetHeadPosition(); pos != nullptr;) {
        const auto* block = static_cast<const CBlockObject*>(blocks.GetNext(pos));
        if (block->m_assignmentCount <= 0) continue;
        for (const CFlaechenZuordnung& assignment : block->m_assignments) {
            bool known = false;
            // Groups are told apart by name alone, so two groups with the same name share one
            // accumulator and one line.
            for (INT_PTR i = 1; i < accumulators.GetSize() && !known; ++i)
                known = accumulatorAt(accumulators, i)->m_groupName == assignment.m_groupName;
            if (known) continue;
            auto* accumulator = new CFlaechenZuordnung();
            accumulator->m_groupName = assignment.m_groupName;
            accumulators.Add(accumulator);
        }
    }
}

void writeLines(const CBlockObject& first, CObArray& accumulators, CStdioFile& file, double lengthFactor) {
    const CString number = getAttributeValue(first, L"FURN_NUMBER");
    const CString component = getAttributeValue(first, L"FURN_COMP");
    for (INT_PTR i = 0; i < accumulators.GetSize(); ++i) {
        const CFlaechenZuordnung* accumulator = accumulatorAt(accumulators, i);
        // Group names come from the whole list, so a single kind usually leaves many accumulators
        // at zero. For metered furniture 2500 drawing units with a factor of 0.001 are written as
        // 2.500.
        if (accumulator->m_length == 0.0) continue;
        CString line;
        if (first.m_metered)
            line.Format(L"\"%s\";\"%s\";\"%s\";%d;\"%s\";\"%s\";%.3lf\n", number.GetString(), first.m_furnType.GetString(),
                        component.GetString(), accumulator->m_palletCount, L"M", accumulator->m_groupName.GetString(),
                        accumulator->m_length * lengthFactor);
        else
            line.Format(L"\"%s\";\"%s\";\"%s\";%d;\"%s\";\"%s\";%d\n", number.GetString(), first.m_furnType.GetString(),
                        component.GetString(), wholeNumber(getAttributeValue(first, L"PAL_STORE")), L"CT",
                        accumulator->m_groupName.GetString(), static_cast<int>(accumulator->m_length));
        file.WriteString(line);
    }
}

}  // namespace

void addToCsvAccumulators(const CBlockObject& block, CObArray& accumulators) {
    const int pallets = palletNumber(block);
    if (block.m_assignmentCount != 0) {
        for (const CFlaechenZuordnung& assignment : block.m_assignments)
            for (INT_PTR i = 0; i < accumulators.GetSize(); ++i) {
                CFlaechenZuordnung* accumulator = accumulatorAt(accumulators, i);
                if (accumulator->m_groupName != assignment.m_groupName) continue;
                accumulator->m_length += block.m_metered ? assignment.m_length : 1.0;
                // Pallets go to the main group only, so a split block does not count them twice.
                // With 300 units in North, 100 in South, main group North and 2 pallets, North
                // gets 300 and 2, South gets 100 and 0.
                if (block.m_mainGroupName == accumulator->m_groupName && pallets >= 1)
                    accumulator->m_palletCount += pallets;
                break;
            }
        return;
    }
    if (accumulators.GetSize() == 0) return;
    CFlaechenZuordnung* outside = accumulatorAt(accumulators, 0);
    outside->m_length += block.m_metered ? block.m_totalMeterLength : 1.0;
    if (pallets != 0) outside->m_palletCount += pallets;
}

void writeFurnitureCsvRows(CObList& blocks, CStdioFile& file, double lengthFactor) {
    if (blocks.IsEmpty()) return;
    CObArray accumulators;
    // Runs before the sentinel is added, so that the sentinel cannot contribute a group name.
    buildAccumulators(blocks, accumulators);
    blocks.AddTail(newSentinelBlock());

    POSITION pos = blocks.GetHeadPosition();
    const CBlockObject* first = static_cast<const CBlockObject*>(blocks.GetNext(pos));
    addToCsvAccumulators(*first, accumulators);
    while (pos != nullptr) {
        const auto* block = static_cast<const CBlockObject*>(blocks.GetNext(pos));
        if (!isSameFurnitureGroup(*block, *first)) {
            writeLines(*first, accumulators, file, lengthFactor);
            // Only the totals are cleared; the names stay, because the same accumulators serve the
            // next kind.
            for (INT_PTR i = 0; i < accumulators.GetSize(); ++i) {
                accumulatorAt(accumulators, i)->m_length = 0.0;
                accumulatorAt(accumulators, i)->m_palletCount = 0;
            }
            first = block;
        }
        // The sentinel is added too, but nothing is written after it, so its share is discarded.
        addToCsvAccumulators(*block, accumulators);
    }
    // CObArray does not own its elements, so they are deleted here.
    for (INT_PTR i = 0; i < accumulators.GetSize(); ++i) delete accumulators[i];
}
