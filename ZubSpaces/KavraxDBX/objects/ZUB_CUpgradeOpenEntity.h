// ZUB_CUpgradeOpenEntity: makes an entity that is open for read writable for the time of a
// change. An entity on a locked layer gets its layer unlocked for the upgrade; the guard locks
// the layer again when it ends (unless told to keep it unlocked). The open mode is not changed
// back: the caller closes the entity, as a rule before the guard ends, and downgrades it itself
// when it wants it back for read (didUpgrade).
#pragma once

#include "AcDbObjectId.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class AcDbObject;

class KAVRAXDBX_EXPORT ZUB_CUpgradeOpenEntity {
public:
    explicit ZUB_CUpgradeOpenEntity(AcDbObject* entity);
    ZUB_CUpgradeOpenEntity(AcDbObject* entity, int keepUnlocked);
    virtual ~ZUB_CUpgradeOpenEntity();
    ZUB_CUpgradeOpenEntity(const ZUB_CUpgradeOpenEntity&) = delete;
    ZUB_CUpgradeOpenEntity& operator=(const ZUB_CUpgradeOpenEntity&) = delete;

    int isWriteEnabled() const { return m_writeEnabled; }
    int didUpgrade() const { return m_didUpgrade; }

private:
    void upgrade(AcDbObject* entity);

    int m_writeEnabled = 0;
    int m_didUpgrade = 0;
    int m_keepUnlocked = 0;
    AcDbObjectId m_layerId;
    int m_layerLocked = 0;
};
