/*
 * Translates entity ids to handle texts and back through short read-only opens, and copies
 * coordinates between ADS arrays and 3D points. Going from a text to an id depends on the current
 * database; going from an id to a text does not.
 */
#include "ZubObjectIdHelpers.h"

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbHandle.h"
#include "ZubDocGuards.h"
#include "detail/ZubScopedObject.h"

using zub::detail::openScoped;

namespace {

// Handle texts have at most 16 hexadecimal digits; the buffer leaves room to spare.
constexpr std::size_t kHandleTextSize = 32;

}  // namespace

void emptyObjectIdArray(AcDbObjectIdArray& ids) {
    ids.removeAll();
}

int getHandleFromId(CString& handle, const AcDbObjectId& id) {
    AcDbHandle value;
    {
        // The inner block ends the open of the entity before the text is made; `value` lives
        // outside it.
        const auto entity = openScoped<AcDbEntity>(id, AcDb::kForRead);
        if (!entity) return 0;
        entity->getAcDbHandle(value);
    }
    ACHAR text[kHandleTextSize] = {};
    if (!value.getIntoAsciiBuffer(text, kHandleTextSize)) return 0;
    handle = text;
    return 1;
}

int getIdFromHandle(AcDbObjectId& id, const ACHAR* handle) {
    if (handle == nullptr) return 0;
    const AcDbHandle value(handle);
    AcDbDatabase* database = GetCurrentDataBase();
    if (database == nullptr) return 0;
    AcDbObjectId found;
    // `false` means that an unknown handle fails instead of getting a new id.
    if (database->getAcDbObjectId(found, false, value) != Acad::eOk) return 0;
    id = found;
    // Erased entities are opened too, so `isErased` decides the result.
    const auto entity = openScoped<AcDbEntity>(found, AcDb::kForRead, true);
    if (!entity) return 0;
    return entity->isErased() ? 0 : 1;
}

void setAcGePoint3d(const ads_point adsPoint, AcGePoint3d& point) {
    point.set(adsPoint[0], adsPoint[1], adsPoint[2]);
}

void setAdsPoint(const AcGePoint3d& point, ads_point adsPoint) {
    adsPoint[0] = point.x;
    adsPoint[1] = point.y;
    adsPoint[2] = point.z;
}
