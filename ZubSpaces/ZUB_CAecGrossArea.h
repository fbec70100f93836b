// ZUB_CAecGrossArea: the per-drawing collector of gross and construction area updates, owned by
// the room settings. Collecting and computing gross areas come with the gross-area engine; until
// then the collector holds nothing and its collected update has nothing to do.
#pragma once

#include "AcDbObjectId.h"

class AcDbDatabase;

class ZUB_CAecGrossArea {
public:
    ZUB_CAecGrossArea() = default;
    virtual ~ZUB_CAecGrossArea() = default;
    // Works off what was collected for `pDb`; 1.
    int doCollectedUpdate(AcDbDatabase* pDb) { return 1; }
    // Collects the room for the next gross-area update; 1.
    int collectForUpdate(const AcDbObjectId&, int) { return 1; }
};
