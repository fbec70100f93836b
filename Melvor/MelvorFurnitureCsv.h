// The furniture meter CSV rows: for each kind of furniture (blocks equal in everything the
// collection reads, lying together after sorting) one line per area group that holds some of it,
// metres of meter line for metered furniture, pieces for counted furniture. Fields are separated
// by ";", texts stand between double quotes exactly as they are, no header line.
#pragma once

#include "CStdioFile.h"
#include "MelvorFurniture.h"

// Writes the lines of the sorted, assigned block list into the open file; lengths are multiplied
// by lengthFactor (drawing units to metres). An empty list writes nothing; otherwise the list
// gets a sentinel block object at its end, which stays until the lists are cleared.
MELVOR_EXPORT void writeFurnitureCsvRows(CObList& blocks, CStdioFile& file, double lengthFactor);
// Adds one block to the accumulators (CFlaechenZuordnung: group name, pallet count, length;
// accumulator 0 collects the blocks outside every group).
MELVOR_EXPORT void addToCsvAccumulators(const CBlockObject& block, CObArray& accumulators);
