// The extents of multi-view block references: what picks and zooms measure them by.
#include <vector>

#include "AcDbAttributeDefinition.h"
#include "AcDbBlockTable.h"
#include "AcDbExtents.h"
#include "AecDbMvBlock.h"

// The box covers the blocks of all views together, so it does not depend on which view is showing.
// Blocks and entities that fail to open are skipped, and extents is written only on success.
Acad::ErrorStatus AecDbMvBlockRef::subGetGeomExtents(AcDbExtents& extents) const {
    assertReadEnabled();
    AecDbMvBlockDef* def = nullptr;
    if (acdbOpenObject(def, m_defId, AcDb::kForRead) != Acad::eOk) return Acad::eInvalidExtents;
    const std::vector<AecMvBlockView> views = def->views();
    def->close();
    const AcGeMatrix3d placed = blockTransform();
    AcDbExtents box;
    bool any = false;
    for (const AecMvBlockView& view : views)
        for (const AecMvBlockViewBlock& block : view.blocks) {
            AcDbBlockTableRecord* record = nullptr;
            if (acdbOpenObject(record, block.blockId, AcDb::kForRead) != Acad::eOk) continue;
            const std::vector<AcDbObjectId> ids = record->entityIds();
            record->close();
            for (AcDbObjectId id : ids) {
                AcDbEntity* entity = nullptr;
                if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
                AcDbExtents part;
                // Attribute definitions are left out, so their tags do not swell the box.
                if (AcDbAttributeDefinition::cast(entity) == nullptr && entity->getGeomExtents(part) == Acad::eOk) {
                    // The view block's offset applies first and the placement second: an offset of
                    // (2, 0, 0) under a quarter turn about Z shifts the part by (0, 2, 0).
                    part.transformBy(placed * AcGeMatrix3d::translation(block.offset));
                    box.addExt(part);
                    any = true;
                }
                entity->close();
            }
        }
    if (!any) return Acad::eInvalidExtents;
    extents = box;
    return Acad::eOk;
}
