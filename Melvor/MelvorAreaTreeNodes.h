// The nodes of the area tree window: one per zone of the hierarchy below the tree's root, the
// flags kept for it and stored in the zone's "ARCH" extended data, and what other commands ask of
// the current document's tree.
#pragma once

#include <vector>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "CString.h"
#include "adesk.h"
#include "commctrl.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

struct CAreaTreeNode {
    HTREEITEM item = nullptr;
    AcDbObjectId zoneId;
    AcDbObjectId override1;  // the zone's own display properties for representation text 129
    AcDbObjectId override2;  // ... text 130
    AcDbObjectId override3;  // ... text 136
    AcDbObjectIdArray childZoneIds;
    std::vector<int> childNodes;  // positions in the node list, in the order of childZoneIds
    int parent = -1;              // position of the parent's node; -1 for the root
    CString name;
    bool excluded = false;  // never switched on by the group display
    bool hidden = false;    // an ancestor branch of the zone diagram is collapsed
    bool collapsed = false; // this node's branch is collapsed
    bool on = false;        // the group is shown
    bool allChildrenOn = false;
    Adesk::UInt16 colorIndex = 0;
    AcGePoint3d location;
};

using AreaTreeNodes = std::vector<CAreaTreeNode>;

// Stored flags: the sum of these values, one 1070 group after the application name "ARCH".
enum AreaTreeNodeFlag { kNodeCollapsed = 1, kNodeOn = 2, kNodeAllChildrenOn = 4, kNodeHidden = 8 };

// Appends the zone's node and, depth first, those of its attached child zones (pre-order). An id
// that is no zone, or cannot be opened, adds nothing.
void buildAreaNodes(AreaTreeNodes& nodes, AcDbObjectId zoneId, int parent);
// Marks the first child of the root that has no children of its own as excluded.
void markExcludedNode(AreaTreeNodes& nodes);

int nodeFlagsValue(const CAreaTreeNode& node);
MELVOR_EXPORT void setNodeFlags(CAreaTreeNode& node, int value);
// Replaces the zone's "ARCH" extended data by the node's flags; false when the zone cannot be
// opened for write or the data cannot be set.
MELVOR_EXPORT bool writeNodeFlags(const CAreaTreeNode& node);
// Sets the flags from the zone's stored value when it has one; false only when the zone cannot
// be opened.
MELVOR_EXPORT bool readNodeFlags(CAreaTreeNode& node);
// The stored value of the zone; -1 when it has none or cannot be opened.
MELVOR_EXPORT int storedNodeFlags(AcDbObjectId zoneId);
// The image of a node's item: the selected image; its normal image is this plus 4.
int nodeImageIndex(const CAreaTreeNode& node);

// The colour index kept in the node of the zone in the first tree window of the current
// document; -1 when there is no window or no node of that zone.
MELVOR_EXPORT int getTreeNodeNumber(const AcDbObjectId& zoneId);
// The zone selected in the first tree window of the current document; false (and a null id)
// when there is no window or nothing selected.
MELVOR_EXPORT bool getSelectedTreeObject(AcDbObjectId& zoneId);
