// ZUB_CAecGrossArea: the per-drawing collector of gross and construction area updates, owned by
// the room settings. Computing gross floor and construction areas comes with the gross-area
// engine; until then the collector, the global recomputation and the refresh of the area-group
// tree only keep what reached them, so that their callers (the room update engine, the rooms'
// wall-driven updates) can be followed.
#pragma once

#include "AcDbArrays.h"
#include "AcDbObjectId.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class AcDbDatabase;

class KAVRAXDBX_EXPORT ZUB_CAecGrossArea {
public:
    ZUB_CAecGrossArea() = default;
    virtual ~ZUB_CAecGrossArea() = default;
    // Works off what was collected for `pDb`: the collected rooms become the last handed-over
    // ones and the collection is emptied. 1.
    int doCollectedUpdate(AcDbDatabase* pDb);
    // Collects the room (each once) for the next collected update. 1; 0 for a null id.
    int collectForUpdate(const AcDbObjectId& room, int force);

    const AcDbObjectIdArray& collected() const { return m_rooms; }
    const AcDbObjectIdArray& lastHandedOver() const { return m_handedOver; }
    int collectedUpdates() const { return m_updates; }

    // Set once the warning about a negative construction area was shown; reset by every run of
    // the room update engine.
    static int getGrossAreaErrorFlag();
    static void setGrossAreaErrorFlag(int flag);

private:
    AcDbObjectIdArray m_rooms;
    AcDbObjectIdArray m_handedOver;
    int m_updates = 0;
};

// Recomputes the gross and construction areas of the working drawing. 1.
KAVRAXDBX_EXPORT int updateGrossAndConstructionArea();
// Refreshes the area groups below the top group `top`. 1.
KAVRAXDBX_EXPORT int refreshAreaGroups(const AcDbObjectId& top);

// What reached the two functions above so far in this process.
struct ZUB_GrossAreaCalls {
    int recomputations = 0;        // updateGrossAndConstructionArea
    AcDbObjectIdArray refreshed;   // the top group of each refreshAreaGroups, in order
};
KAVRAXDBX_EXPORT ZUB_GrossAreaCalls& ZUB_grossAreaCalls();
