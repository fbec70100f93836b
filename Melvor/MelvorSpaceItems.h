// The pending space items of the retail edition: each space the host's space command appends
// while the create-room dialog stands beside it is recorded with the dialog's choices, together
// with the tag appended right after it; the end of the space command applies them.
#pragma once

#include <memory>
#include <vector>

#include "AcDbObjectId.h"
#include "AcGePoint3d.h"
#include "CObject.h"
#include "CString.h"

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class AcDbObject;

// One space created or edited while the create-room dialog works.
class MELVOR_EXPORT CSpaceItem : public CObject {
public:
    ~CSpaceItem() override;

    CString m_roomName;     // trimmed text of the room-name list
    CString m_prefix;       // text selected in the prefix list
    CString m_number;       // text of the number field
    CString m_listName;     // name of the zone's number list (zones with a number list only)
    AcDbObjectId m_spaceId;
    AcDbObjectId m_tagId;   // the multi-view block reference appended as the space's tag
    AcDbObjectId m_zoneId;  // zone chosen in the dialog; null when none
    AcDbObjectId m_previousZoneId;  // zone the space belonged to before editing (modify only)
    AcGePoint3d m_tagPoint;         // "LASTPOINT" when use position is on
    bool m_usePosition = false;
    bool m_rotate = false;          // recorded only; applying does not rotate the tag
    bool m_fixedNumber = false;     // the zone has a fixed value instead of a number list
    bool m_modify = false;
};

// Whether new spaces are being recorded as pending items while the space command runs.
MELVOR_EXPORT bool pendingSpaceItemsRecording();
MELVOR_EXPORT void startRecordingSpaceItems();
// The pending items in the order they were recorded.
MELVOR_EXPORT const std::vector<std::unique_ptr<CSpaceItem>>& pendingSpaceItems();
MELVOR_EXPORT void appendPendingSpaceItem(std::unique_ptr<CSpaceItem> item);
// Deletes every pending item; the recording flag stays as it is.
MELVOR_EXPORT void clearPendingSpaceItems();
// Gives each pending space its name, zone, numbers and tag; then empties the list and ends the
// recording.
MELVOR_EXPORT void applyPendingSpaceItems();
// Notes a space or tag appended to the drawing while recording.
MELVOR_EXPORT void recordAppendedObject(AcDbObject* object);
// The one zone below the room settings' gross-floor-area group that holds the space; false when
// there is no usable root or the space is in no zone or in several.
MELVOR_EXPORT bool findZoneOfSpace(AcDbObjectId spaceId, AcDbObjectId& zoneId);

// The layer the tags of created spaces go to.
inline constexpr const wchar_t* kSpaceTagLayer = L"KavrinTag";
