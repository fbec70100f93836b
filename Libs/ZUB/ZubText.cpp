/*
 * Builds a single-line text entity and hands it to model space. ZUB_CreateText settles style,
 * position, layer, colour and normal on an entity it still owns, and appendToModelSpace then
 * passes it to the database, so a refused append leaves no half-made text in the drawing. The
 * layer is the exception: test_layer may have created it beforehand, and it stays.
 */
#include "ZubText.h"

#include <memory>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbText.h"
#include "AcDbTextStyleTable.h"
#include "PDB_Error.h"
#include "ZubDocGuards.h"
#include "ZubTestLayer.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedObject.h"

using zub::detail::ScopedObject;

namespace {

constexpr const wchar_t* kSource = L"ZubText";
constexpr const ACHAR* kModelSpace = L"*Model_Space";
constexpr Adesk::UInt16 kColorByLayer = 256;

// Both members start at their fallback, so styleOf can return early at each failed step without
// setting them.
struct StyleChoice {
    AcDbObjectId id;            // null: the drawing's default style
    double widthFactor = 1.0;
};

StyleChoice styleOf(AcDbDatabase* db, const ACHAR* styleName) {
    StyleChoice choice;
    if (styleName == nullptr || *styleName == 0) return choice;
    AcDbTextStyleTable* rawTable = nullptr;
    if (db->getTextStyleTable(rawTable, AcDb::kForRead) != Acad::eOk) return choice;
    const ScopedObject<AcDbTextStyleTable> table(rawTable);
    AcDbTextStyleTableRecord* rawRecord = nullptr;
    if (table->getAt(styleName, rawRecord, AcDb::kForRead) == Acad::eOk) {
        // The id and width factor are copied into the choice because the holder of the record ends
        // with this block.
        const ScopedObject<AcDbTextStyleTableRecord> record(rawRecord);
        choice.id = record->objectId();
        choice.widthFactor = record->xScale();
    }
    return choice;
}

AcGePoint3d pointOf(const ads_real* p, const AcGePoint3d& fallback) {
    return p != nullptr ? AcGePoint3d(p[0], p[1], p[2]) : fallback;
}

// Appends the entity to model space; the status of the host.
Acad::ErrorStatus appendToModelSpace(AcDbDatabase* db, AcDbEntity* entity, AcDbObjectId& id) {
    // Model space is opened for write because appending changes it. The holder of the block table
    // ends with the inner block, before the append.
    AcDbBlockTableRecord* rawSpace = nullptr;
    {
        AcDbBlockTable* rawTable = nullptr;
        if (const Acad::ErrorStatus es = db->getBlockTable(rawTable, AcDb::kForRead); es != Acad::eOk) return es;
        const ScopedObject<AcDbBlockTable> table(rawTable);
        if (const Acad::ErrorStatus es = table->getAt(kModelSpace, rawSpace, AcDb::kForWrite); es != Acad::eOk)
            return es;
    }
    const ScopedObject<AcDbBlockTableRecord> space(rawSpace);
    return space->appendAcDbEntity(id, entity);
}

}  // namespace

int ZUB_CreateText(const ACHAR* text, const ACHAR* layer, int color, const ads_real* insertPoint,
                   const ads_real* alignPoint, ads_real rotation, ads_real /*unused*/, ads_real height,
                   const ACHAR* styleName, const ads_real* normal, ads_name entityName,
                   int horizontalMode, int verticalMode) {
    if (!ZUB_CHECK_AS(kSource, text != nullptr && *text != 0)) return 0;
    AcDbDatabase* db = GetCurrentDataBase();
    if (!ZUB_CHECK_AS(kSource, db != nullptr)) return 0;
    const StyleChoice style = styleOf(db, styleName);
    const AcGePoint3d position = pointOf(insertPoint, AcGePoint3d(0.0, 0.0, 1.0));
    auto entity = std::make_unique<AcDbText>(position, text, style.id, height, rotation);
    entity->setHorizontalMode(static_cast<AcDb::TextHorzMode>(horizontalMode));
    entity->setVerticalMode(static_cast<AcDb::TextVertMode>(verticalMode));
    entity->setWidthFactor(style.widthFactor);
    // Left and baseline are both 0 and place the text by its position. The other modes place it by
    // the alignment point, so one must be set; without alignPoint the position serves for both.
    if (horizontalMode != 0 || verticalMode != 0) entity->setAlignmentPoint(pointOf(alignPoint, position));

    // A layer that cannot be made is reported (by test_layer); the text then stays on the
    // current layer.
    if (layer != nullptr && *layer != 0) {
        test_layer(layer, 0);
        entity->setLayer(layer);
    }
    // -1 and 300 both become 256, while 0 passes through as the by-block colour.
    const Adesk::UInt16 colorIndex =
        color < 0 || color > kColorByLayer ? kColorByLayer : static_cast<Adesk::UInt16>(color);
    if (colorIndex != kColorByLayer) entity->setColorIndex(colorIndex);
    if (normal != nullptr) entity->setNormal(AcGeVector3d(normal[0], normal[1], normal[2]));

    // A refusal by the drawing leaves the text ours: it is deleted with `entity`.
    AcDbObjectId id;
    if (!ZUB_CHECK_AS(kSource, appendToModelSpace(db, entity.get(), id) == Acad::eOk)) return 0;
    // After the append the database owns the text, so the pointer gives it up before closing.
    // Letting it delete the entity would destroy an object the drawing holds.
    entity.release()->close();
    ads_name name = {0, 0};
    acdbGetAdsName(name, id);
    // An ads_name is an array and cannot be assigned, so its two halves are copied one by one.
    entityName[0] = name[0];
    entityName[1] = name[1];
    return 1;
}
