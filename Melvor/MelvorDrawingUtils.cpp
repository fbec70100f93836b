/*
 * Looks up and changes layers, text styles, draw order, groups and polylines directly in the
 * drawing database. Objects are held by smart pointers that close them at the end of their scope,
 * so the inner blocks matter: a table or record must be closed before it is opened again for
 * writing. Failures come back as a null id, false or zero, or the call simply ends. The group
 * search takes its test as a function, which the search by entity supplies.
 */
#include "MelvorDrawingUtils.h"

#include <memory>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbGroup.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLayerTable.h"
#include "AcDbObjectPointer.h"
#include "AcDbPolyline.h"
#include "AcDbSortentsTable.h"
#include "AcDbTextStyleTable.h"
#include "detail/ZubCheck.h"

namespace {

constexpr const wchar_t* kSource = L"MelvorDrawingUtils";

// The working database can itself be null, so callers still test the result.
AcDbDatabase* databaseOrWorking(AcDbDatabase* database) {
    return database != nullptr ? database : acdbHostApplicationServices()->workingDatabase();
}

}  // namespace

AcDbObjectId ensureLayer(const wchar_t* name, int colour, const wchar_t* linetype, bool makeCurrent,
                         AcDbDatabase* database) {
    AcDbDatabase* db = databaseOrWorking(database);
    if (db == nullptr || name == nullptr || *name == 0) return AcDbObjectId();
    AcDbObjectId layerId;
    {
        // The block closes the table after reading; while it stayed open for reading, the opening
        // for writing further down would fail.
        AcDbObjectPointer<AcDbLayerTable> table(db->layerTableId(), AcDb::kForRead);
        if (!ZUB_CHECK_AS(kSource, table.openStatus() == Acad::eOk)) return AcDbObjectId();
        table->getAt(name, layerId);
    }
    if (!layerId.isNull()) {
        AcDbObjectPointer<AcDbLayerTableRecord> layer(layerId, AcDb::kForRead);
        // The layer is opened for writing only when its colour differs, so a layer that already
        // fits is not modified.
        if (layer.openStatus() == Acad::eOk && layer->color().colorIndex() != colour && layer->upgradeOpen() == Acad::eOk) {
            AcCmColor c;
            c.setColorIndex(static_cast<Adesk::UInt16>(colour));
            layer->setColor(c);
        }
        // After a colour change the layer is already open for writing, and the first test then
        // spares a second upgrade.
        if (makeCurrent && layer.openStatus() == Acad::eOk && (layer->isWriteEnabled() || layer->upgradeOpen() == Acad::eOk)) {
            layer->setIsFrozen(false);
            layer->setIsLocked(false);
            layer->setIsOff(false);
        }
    } else {
        auto layer = std::make_unique<AcDbLayerTableRecord>();
        layer->setName(name);
        AcCmColor c;
        c.setColorIndex(static_cast<Adesk::UInt16>(colour));
        layer->setColor(c);
        if (linetype == nullptr || *linetype == 0) {
            // A new layer takes over the linetype of layer "0". If that layer cannot be read, the
            // record keeps its default linetype.
            AcDbObjectId zeroId;
            AcDbObjectPointer<AcDbLayerTable> table(db->layerTableId(), AcDb::kForRead);
            if (table.openStatus() == Acad::eOk && table->getAt(L"0", zeroId) == Acad::eOk) {
                AcDbObjectPointer<AcDbLayerTableRecord> zero(zeroId, AcDb::kForRead);
                if (zero.openStatus() == Acad::eOk) layer->setLinetypeObjectId(zero->linetypeObjectId());
            }
        }
        AcDbObjectPointer<AcDbLayerTable> table(db->layerTableId(), AcDb::kForWrite);
        // When adding fails, the record still belongs to the unique_ptr and is deleted on return.
        if (!ZUB_CHECK_AS(kSource, table.openStatus() == Acad::eOk && table->add(layerId, layer.get()) == Acad::eOk))
            return AcDbObjectId();
        // Once added, the record belongs to the database: it must be closed and no longer deleted,
        // hence the release.
        layer.release()->close();
    }
    if (makeCurrent) db->setClayer(layerId);
    return layerId;
}

AcDbObjectId getTextStyleId(AcDbDatabase* database, const wchar_t* styleName) {
    AcDbObjectId id;
    if (database == nullptr || styleName == nullptr) return id;
    AcDbObjectPointer<AcDbTextStyleTable> table(database->textStyleTableId(), AcDb::kForRead);
    // A table that does not open ends the test before getAt is reached. A missing style is an
    // ordinary result and stays outside the check.
    if (!ZUB_CHECK_AS(kSource, table.openStatus() == Acad::eOk) || table->getAt(styleName, id) != Acad::eOk) id.setNull();
    return id;
}

void moveEntityToBottom(AcDbObjectId entityId, AcDbDatabase* database) {
    AcDbDatabase* db = databaseOrWorking(database);
    if (db == nullptr) return;
    AcDbObjectPointer<AcDbBlockTableRecord> model(db->modelSpaceId(), AcDb::kForRead);
    if (!ZUB_CHECK_AS(kSource, model.openStatus() == Acad::eOk)) return;
    AcDbSortentsTable* opened = nullptr;
    // The first call only looks for an existing table, for which model space open for reading is
    // enough. Only when there is none is model space upgraded and the table created.
    if (acdbGetSortentsTable(model.object(), opened, AcDb::kForWrite, false) != Acad::eOk &&
        !ZUB_CHECK_AS(kSource, model->upgradeOpen() == Acad::eOk &&
                                   acdbGetSortentsTable(model.object(), opened, AcDb::kForWrite, true) == Acad::eOk))
        return;
    AcDbObjectPointer<AcDbSortentsTable> sortents;
    // The pointer takes over the table opened above and closes it on return.
    sortents.acquire(opened);
    model.close();
    AcDbObjectIdArray ids;
    ids.append(entityId);
    sortents->moveToBottom(ids);
}

bool findGroupOf(AcDbObjectId entityId, const std::function<bool(const wchar_t*, AcDbObjectId)>& matches,
                 AcDbObjectId& groupId) {
    AcDbDatabase* db = nullptr;
    {
        // The entity is closed again before the search, so that the test function can open it or
        // other objects itself; only the database pointer is kept.
        AcDbObjectPointer<AcDbEntity> entity(entityId, AcDb::kForRead);
        if (entity.openStatus() != Acad::eOk) return false;
        db = entity->database();
    }
    if (db == nullptr) return false;
    AcDbObjectPointer<AcDbDictionary> groups(db->groupDictionaryId(), AcDb::kForRead);
    if (!ZUB_CHECK_AS(kSource, groups.openStatus() == Acad::eOk)) return false;
    std::unique_ptr<AcDbDictionaryIterator> it(groups->newIterator());
    for (; it != nullptr && !it->done(); it->next()) {
        // The first accepted entry ends the search. Without one, groupId keeps the value the
        // caller gave it.
        if (matches(it->name(), it->objectId())) {
            groupId = it->objectId();
            return true;
        }
    }
    return false;
}

bool findGroupOfEntity(AcDbObjectId entityId, AcDbObjectId& groupId) {
    // The key plays no part here. A group that cannot be opened counts as not holding the entity,
    // and the search goes on.
    const auto holdsEntity = [&](const wchar_t*, AcDbObjectId id) {
        AcDbObjectPointer<AcDbGroup> group(id, AcDb::kForRead);
        return group.openStatus() == Acad::eOk && group->has(entityId);
    };
    return findGroupOf(entityId, holdsEntity, groupId);
}

void explodeGroup(AcDbObjectId groupId, AcDbObjectIdArray& ids) {
    AcDbObjectPointer<AcDbGroup> group(groupId, AcDb::kForWrite);
    // A group without a database has no group dictionary to be removed from.
    if (group.openStatus() != Acad::eOk || group->database() == nullptr) return;
    ACHAR* name = nullptr;
    group->name(name);
    std::free(name);
    // Opened before anything is altered, so that a failure here leaves the group, its entry and
    // ids untouched.
    AcDbObjectPointer<AcDbDictionary> groups(group->database()->groupDictionaryId(), AcDb::kForWrite);
    if (!ZUB_CHECK_AS(kSource, groups.openStatus() == Acad::eOk)) return;
    // The members must be read before the group is erased; the entities themselves stay in the
    // drawing. With ids holding a, b and a group of b, c, the result is a, b, c.
    AcDbObjectIdArray members;
    group->allEntityIds(members);
    for (int i = 0; i < members.length(); ++i)
        if (!ids.contains(members[i])) ids.append(members[i]);
    groups->remove(groupId);
    group->erase();
}

int collectPolylinesOnLayer(AcDbDatabase* database, AcDbObjectId layerId, AcDbObjectIdArray& ids) {
    AcDbDatabase* db = databaseOrWorking(database);
    if (db == nullptr) return 0;
    AcDbObjectPointer<AcDbBlockTableRecord> model(db->modelSpaceId(), AcDb::kForRead);
    if (!ZUB_CHECK_AS(kSource, model.openStatus() == Acad::eOk)) return 0;
    // The ids are copied so that model space can be closed before the single entities are opened.
    const std::vector<AcDbObjectId> entities = model->entityIds();
    model.close();
    for (const AcDbObjectId& id : entities) {
        // Opening as AcDbPolyline also serves as the type filter: an entity of another class gives
        // an error status and is passed over.
        AcDbObjectPointer<AcDbPolyline> polyline(id, AcDb::kForRead);
        if (polyline.openStatus() == Acad::eOk && polyline->layerId() == layerId) ids.append(id);
    }
    // Counts earlier entries too: two ids on entry and three polylines found give 5.
    return ids.length();
}
