/*
 * Resolves an ADS name to an object id and prints the id's handle; the string form wraps the
 * buffer form.
 */
#include "ZubAdsHandle.h"

#include "AcDbObject.h"
#include "AcDbObjectId.h"
#include "acdb.h"
#include "detail/ZubScopedObject.h"

int get_handle(const ads_name ent, ACHAR* buffer) {
    if (buffer == nullptr) return RTERROR;
    buffer[0] = L'\0';
    AcDbObjectId id;
    if (acdbGetObjectId(id, ent) != Acad::eOk) return RTERROR;
    // The opened object is not used; opening it only tests the id.
    if (!zub::detail::openScoped<AcDbObject>(id, AcDb::kForRead)) return RTERROR;
    // Sixteen hexadecimal digits plus the terminator.
    if (!id.handle().getIntoAsciiBuffer(buffer, 17)) {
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
