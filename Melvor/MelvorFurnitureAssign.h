// Assignment of collected furniture blocks to area groups. A counted block belongs to the first
// group one of whose rings holds its insertion point strictly inside; a metered block is split
// over the groups by the part of its meter lines inside each group's rings and belongs most to
// the group with the longest part. Planar: points are taken in x and y, rings in world
// coordinates.
#pragma once

#include "AecGe.h"
#include "MelvorFurniture.h"

// One area group prepared for the assignment; owns its rings.
class MELVOR_EXPORT CFlaechenGruppe : public CObject {
public:
    CString m_name;
    AcDbObjectId m_groupId;
    int m_ringCount = 0;
    int m_groupColor = 0;  // the colour index the caller gives the group, or 0
    AecGeRingArray m_rings;
};

// Assigns every block object of the module-wide block list, in list order.
MELVOR_EXPORT void assignBlocksToAreaGroups(CObList& groups, bool applyFactor);
// Fills the block's assignments, assignment count, main group name and colour from the groups
// (CFlaechenGruppe, tried in list order). With applyFactor a metered block with a factor has
// its assignment lengths multiplied by the factor after the main group is chosen.
MELVOR_EXPORT void assignBlockToAreaGroups(CBlockObject& block, CObList& groups, bool applyFactor);
// The length of the block's meter lines inside the ring; stretches along the ring count nothing.
MELVOR_EXPORT double meterLengthInsideRing(const CBlockObject& block, const AecGeRing& ring);
