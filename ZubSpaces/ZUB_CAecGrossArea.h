// ZUB_CAecGrossArea: the per-drawing collector of gross and construction area updates, owned by
// the room settings. Collecting and computing gross areas come with the gross-area engine; until
// then the collector holds nothing and its collected update has nothing to do.
#pragma once

class AcDbDatabase;

class ZUB_CAecGrossArea {
public:
    ZUB_CAecGrossArea() = default;
    virtual ~ZUB_CAecGrossArea() = default;
    // Works off what was collected for `pDb`; 1.
    int doCollectedUpdate(AcDbDatabase* pDb) { return 1; }
};
