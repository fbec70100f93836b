#include "ZubAdsHandle.h"

#include "AcDbObject.h"
#include "AcDbObjectId.h"
#include "acdb.h"

int get_handle(const ads_name ent, ACHAR* buffer) {
    if (buffer == nullptr) return RTERROR;
    buffer[0] = L'\0';
    AcDbObjectId id;
    if (acdbGetObjectId(id, ent) != Acad::eOk) return RTERROR;
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk || obj == nullptr) return RTERROR;
    const bool ok = obj->objectId().handle().getIntoAsciiBuffer(buffer, 17);
    obj->close();
    if (!ok) {
        buffer[0] = L'\0';
        return RTERROR;
    }
    return RTNORM;
}

int get_handle_string(const ads_name ent, CString& handle) {
    ACHAR buffer[17] = {0};
    const int status = get_handle(ent, buffer);
    handle = status == RTNORM ? buffer : L"";
    return status;
}
