// Recording and applying the pending space items of the create-room dialog.
#include "MelvorSpaceItems.h"

#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecPropertySets.h"
#include "ArchTagZoneReactors.h"
#include "MelvorDisplay.h"
#include "QuorvelSpacePrefs.h"
#include "ZubLayerRecords.h"
#include "acedsysvar.h"
#include "comutil.h"

CSpaceItem::~CSpaceItem() = default;

namespace {

// The list and the flag change separately: clearing the items leaves recording on, and switching
// recording on keeps items already in the list.
struct PendingItems {
    std::vector<std::unique_ptr<CSpaceItem>> items;
    bool recording = false;
};

PendingItems& pending() {
    static PendingItems state;
    return state;
}

// Sets the text property `name` of the open property set; a missing property is skipped.
void setTextProperty(AecDbPropertySet* set, const CString& name, const CString& value) {
    Adesk::Int32 id = 0;
    if (set->propertyNameToId(name, id) != Acad::eOk) return;
    set->setValue(id, _variant_t(value.GetString()));
}

// An edited space whose zone did not change is left alone; otherwise it leaves the previous zone
// before it joins the new one. With a null new zone the open fails, so an edited space only leaves
// its old zone and a new space joins none.
void applyZone(const CSpaceItem& item) {
    if (item.m_modify && item.m_zoneId == item.m_previousZoneId) return;
    AcDbObjectPointer<AecDbZone> zone(item.m_zoneId, AcDb::kForWrite);
    if (item.m_modify) {
        AcDbObjectPointer<AecDbZone> previous(item.m_previousZoneId, AcDb::kForWrite);
        if (previous.openStatus() == Acad::eOk) previous->removeObject(item.m_spaceId);
    }
    if (zone.openStatus() != Acad::eOk) return;
    int added = 0;
    zone->addObject(item.m_spaceId, added);
}

void applyNumbers(const CSpaceItem& item) {
    if (item.m_fixedNumber && item.m_number.IsEmpty()) return;
    AcDbObjectId setId;
    {
        AcDbObjectPointer<AecDbSpace> space(item.m_spaceId, AcDb::kForRead);
        if (space.openStatus() != Acad::eOk || !findPropertySet(space.object(), L"Spaces", setId) || setId.isNull())
            return;
    }
    AcDbObjectPointer<AecDbPropertySet> set(setId, AcDb::kForWrite);
    if (set.openStatus() != Acad::eOk) return;
    if (!item.m_fixedNumber) {
        // A list named "Cold Rooms" gives the property "List_Cold Rooms". The prefix is written
        // even when it is empty, whereas an empty number leaves NUMMER as it was.
        CString listProperty;
        listProperty.Format(L"List_%s", item.m_listName.GetString());
        setTextProperty(set.object(), listProperty, item.m_prefix);
    }
    if (!item.m_number.IsEmpty()) setTextProperty(set.object(), L"NUMMER", item.m_number);
}

void applyTag(const CSpaceItem& item) {
    {
        // This write-open ends with the block, so the tag is closed before it is opened again for
        // reading below. A null tag id fails both opens and nothing happens.
        AcDbObjectPointer<AecDbMvBlockRef> tag(item.m_tagId, AcDb::kForWrite);
        if (tag.openStatus() == Acad::eOk) {
            AcDbObjectId layer;
            if (ZUB_GetLayerIdFromLayerName(layer, kSpaceTagLayer, 1, tag->database()) != 0 && !layer.isNull())
                tag->setLayer(layer);
            if (item.m_usePosition) tag->setLocation(item.m_tagPoint);
        }
    }
    if (item.m_modify) return;
    AcDbObjectPointer<AcDbObject> tag(item.m_tagId, AcDb::kForRead);
    if (tag.openStatus() == Acad::eOk) attachTagReactor(tag.object(), item.m_spaceId);
}

void applyItem(const CSpaceItem& item) {
    applyZone(item);
    {
        // The block closes the space again before applyNumbers opens it for reading; an object
        // still open for writing would refuse that.
        AcDbObjectPointer<AecDbSpace> space(item.m_spaceId, AcDb::kForWrite);
        if (space.openStatus() == Acad::eOk) {
            space->setName(item.m_roomName);
            space->update();
        }
    }
    applyNumbers(item);
    applyTag(item);
}

// Every zone below `zoneId`, depth first in the zones' own order.
void collectZonesBelow(AcDbObjectId zoneId, AcDbObjectIdArray& zones, int depth) {
    // The first call passes 0, so the walk reaches 65 levels below the root and then stops, even
    // if zones contain each other in a loop.
    if (depth > 64) return;
    std::vector<AcDbObjectId> children;
    {
        AcDbObjectPointer<AecDbZone> zone(zoneId, AcDb::kForRead);
        if (zone.openStatus() != Acad::eOk) return;
        // Copying the child ids lets the zone close before the descent, so no zone stays open
        // while its children are visited.
        children = zone->childZones();
    }
    for (const AcDbObjectId& child : children) {
        zones.append(child);
        collectZonesBelow(child, zones, depth + 1);
    }
}

}  // namespace

bool pendingSpaceItemsRecording() { return pending().recording; }

void startRecordingSpaceItems() { pending().recording = true; }

const std::vector<std::unique_ptr<CSpaceItem>>& pendingSpaceItems() { return pending().items; }

void appendPendingSpaceItem(std::unique_ptr<CSpaceItem> item) {
    // A null item is dropped, which lets applyPendingSpaceItems dereference every entry unchecked.
    if (item != nullptr) pending().items.push_back(std::move(item));
}

void clearPendingSpaceItems() { pending().items.clear(); }

void applyPendingSpaceItems() {
    for (const std::unique_ptr<CSpaceItem>& item : pending().items) applyItem(*item);
    clearPendingSpaceItems();
    pending().recording = false;
}

bool findZoneOfSpace(AcDbObjectId spaceId, AcDbObjectId& zoneId) {
    const AcDbObjectId root = QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, nullptr);
    if (root.isNull() || !root.isValid()) return false;
    AcDbObjectIdArray zones;
    // The root itself is not collected, so a space attached directly to it counts as being in no
    // zone.
    collectZonesBelow(root, zones, 0);
    int holding = 0;
    AcDbObjectId first;
    for (const AcDbObjectId& id : zones) {
        AcDbObjectPointer<AecDbZone> zone(id, AcDb::kForRead);
        if (zone.openStatus() != Acad::eOk) continue;
        for (const AcDbObjectId& member : zone->attachedObjects())
            if (member == spaceId) {
                // Only the first match is kept, and the break counts a zone once even if it lists
                // the space twice. Two holding zones give 2, which fails the test below and leaves
                // zoneId untouched.
                if (holding++ == 0) first = id;
                break;
            }
    }
    if (holding != 1) return false;
    zoneId = first;
    return true;
}
