// The nodes of the area tree: building the hierarchy, the stored flags and the item images.
#include "MelvorAreaTreeNodes.h"

#include "AcDbObjectPointer.h"
#include "AecDbZone.h"
#include "ZubDocGuards.h"
#include "acedads.h"
#include "adsdef.h"
#include "dxfcodes.h"

namespace {

// Flattens a zone hierarchy into one vector whose nodes refer to each other by position. A node's
// four flags pack into one integer, which writeNodeFlags stores with the zone and readNodeFlags
// brings back through storedNodeFlags and setNodeFlags. nodeImageIndex derives the item image from
// the flags in memory, so these must be current before it is called.
constexpr const ACHAR* kApplication = L"ARCH";

}  // namespace

void buildAreaNodes(AreaTreeNodes& nodes, AcDbObjectId zoneId, int parent) {
    AcDbObjectIdArray children;
    {
        AcDbObjectPointer<AecDbZone> zone(zoneId, AcDb::kForRead);
        if (zone.openStatus() != Acad::eOk) return;
        CAreaTreeNode node;
        node.zoneId = zoneId;
        node.parent = parent;
        node.name = zone->name();
        node.location = AcGePoint3d::kOrigin + zone->placementMatrix().translation();
        for (const AcDbObjectId& child : zone->childZones()) children.append(child);
        nodes.push_back(node);
    }
    // Taken before the recursion appends more nodes; a position stays valid when the vector
    // reallocates, a reference would not.
    const int self = static_cast<int>(nodes.size()) - 1;
    if (parent >= 0) nodes[static_cast<std::size_t>(parent)].childNodes.push_back(self);
    for (const AcDbObjectId& child : children) {
        // The id is listed even if the child then cannot be opened and gets no node, so
        // childZoneIds can be longer than childNodes.
        nodes[static_cast<std::size_t>(self)].childZoneIds.append(child);
        buildAreaNodes(nodes, child, self);
    }
}

void markExcludedNode(AreaTreeNodes& nodes) {
    if (nodes.empty()) return;
    for (int child : nodes.front().childNodes) {
        CAreaTreeNode& node = nodes[static_cast<std::size_t>(child)];
        if (node.childNodes.empty()) {
            node.excluded = true;
            return;
        }
    }
}

int nodeFlagsValue(const CAreaTreeNode& node) {
    return (node.collapsed ? kNodeCollapsed : 0) | (node.on ? kNodeOn : 0) |
           (node.allChildrenOn ? kNodeAllChildrenOn : 0) | (node.hidden ? kNodeHidden : 0);
}

void setNodeFlags(CAreaTreeNode& node, int value) {
    node.collapsed = (value & kNodeCollapsed) != 0;
    node.on = (value & kNodeOn) != 0;
    node.allChildrenOn = (value & kNodeAllChildrenOn) != 0;
    node.hidden = (value & kNodeHidden) != 0;
}

bool writeNodeFlags(const CAreaTreeNode& node) {
    ZubLockDocument lock;
    AcDbObjectPointer<AcDbObject> zone(node.zoneId, AcDb::kForWrite);
    if (zone.openStatus() != Acad::eOk) return false;
    // setXData needs the application name registered in the drawing; if it already is, this call
    // changes nothing.
    acdbRegApp(kApplication);
    resbuf* data = acutBuildList(AcDb::kDxfRegAppName, kApplication, AcDb::kDxfXdInteger16,
                                 static_cast<Adesk::Int16>(nodeFlagsValue(node)), 0);
    const bool written = data != nullptr && zone->setXData(data) == Acad::eOk;
    acutRelRb(data);
    return written;
}

int storedNodeFlags(AcDbObjectId zoneId) {
    AcDbObjectPointer<AcDbObject> zone(zoneId, AcDb::kForRead);
    if (zone.openStatus() != Acad::eOk) return -1;
    resbuf* data = zone->xData(kApplication);
    // The chain starts with the application name, so the flags are its second item.
    const resbuf* value = data != nullptr ? data->rbnext : nullptr;
    const int stored = value != nullptr && value->restype == AcDb::kDxfXdInteger16 ? value->resval.rint : -1;
    acutRelRb(data);
    return stored;
}

bool readNodeFlags(CAreaTreeNode& node) {
    {
        AcDbObjectPointer<AcDbObject> zone(node.zoneId, AcDb::kForRead);
        if (zone.openStatus() != Acad::eOk) return false;
    }
    // The -1 for "no value" must not reach setNodeFlags: all its bits are set, which would switch
    // on all four flags.
    if (const int stored = storedNodeFlags(node.zoneId); stored >= 0) setNodeFlags(node, stored);
    return true;
}

int nodeImageIndex(const CAreaTreeNode& node) {
    // Example: a node that is on, has children and is hidden gives 2 + 8 = 10.
    const int state = node.on ? (node.childNodes.empty() ? 0 : 2) : (node.allChildrenOn ? 3 : 1);
    return state + (node.hidden ? 8 : 0);
}
