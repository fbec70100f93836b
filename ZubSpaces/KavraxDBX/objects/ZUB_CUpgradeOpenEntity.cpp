/*
 * Both constructors run the same upgrade, which notes in the members whether a layer had to be
 * unlocked; the destructor goes by these notes when it locks that layer again.
 */
#include "ZUB_CUpgradeOpenEntity.h"

#include "AcDbEntity.h"
#include "ZubLayerRecords.h"
#include "detail/ZubCheck.h"

ZUB_CUpgradeOpenEntity::ZUB_CUpgradeOpenEntity(AcDbObject* entity) { upgrade(entity); }

ZUB_CUpgradeOpenEntity::ZUB_CUpgradeOpenEntity(AcDbObject* entity, int keepUnlocked) : m_keepUnlocked(keepUnlocked) {
    upgrade(entity);
}

ZUB_CUpgradeOpenEntity::~ZUB_CUpgradeOpenEntity() {
    if (m_keepUnlocked != 0 || m_layerId.isNull() || m_layerLocked == 0) return;
    int previous = 0;
    lockLayer(m_layerId, previous);
}

void ZUB_CUpgradeOpenEntity::upgrade(AcDbObject* object) {
    auto* entity = AcDbEntity::cast(object);
    if (entity == nullptr) return;
    if (entity->isWriteEnabled()) {
        // The entity was open for write already, so didUpgrade stays 0 and tells the caller there
        // is nothing to downgrade.
        m_writeEnabled = 1;
        return;
    }
    const Acad::ErrorStatus es = entity->upgradeOpen();
    if (es == Acad::eOk) {
        m_writeEnabled = m_didUpgrade = 1;
        return;
    }
    if (es != Acad::eOnLockedLayer) return;
    // Set on this path alone, so after any other outcome the destructor leaves layers untouched.
    m_layerId = entity->layerId();
    if (unlockLayer(m_layerId, m_layerLocked) == 0) return;
    if (ZUB_CHECK(entity->upgradeOpen() == Acad::eOk)) m_writeEnabled = m_didUpgrade = 1;
}
