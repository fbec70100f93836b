#include "ZubObjectIdHelpers.h"

#include "AcDbDatabase.h"
#include "AcDbEntity.h"
#include "AcDbHandle.h"
#include "ZubDocGuards.h"

namespace {

// Handle texts have at most 16 hexadecimal digits; the buffer leaves room to spare.
constexpr std::size_t kHandleTextSize = 32;

}  // namespace

void emptyObjectIdArray(AcDbObjectIdArray& ids) {
    ids.removeAll();
}

int getHandleFromId(CString& handle, const AcDbObjectId& id) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk || entity == nullptr) return 0;
    AcDbHandle value;
    entity->getAcDbHandle(value);
    entity->close();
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
    if (database->getAcDbObjectId(found, false, value) != Acad::eOk) return 0;
    id = found;
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, found, AcDb::kForRead, true) != Acad::eOk || entity == nullptr)
        return 0;
    const bool erased = entity->isErased();
    entity->close();
    return erased ? 0 : 1;
}

void setAcGePoint3d(const ads_point adsPoint, AcGePoint3d& point) {
    point.set(adsPoint[0], adsPoint[1], adsPoint[2]);
}

void setAdsPoint(const AcGePoint3d& point, ads_point adsPoint) {
    adsPoint[0] = point.x;
    adsPoint[1] = point.y;
    adsPoint[2] = point.z;
}
