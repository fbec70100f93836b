#include "EedEntityHelpers.h"

#include <cwchar>
#include <memory>

#include "AcDbEntity.h"
#include "AcDbObjectId.h"
#include "PDB_Error.h"
#include "acedads.h"
#include "acedtrans.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubScopedObject.h"

namespace {

using RbChain = zub::detail::ScopedChain;

const resbuf* findGroup(const resbuf* rb, int code) {
    for (; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == code) return rb;
    return nullptr;
}

constexpr const ACHAR* kApp = L"PLAVEX-ARCH";

}  // namespace

int get_TYPE(const ads_name ent, int* type) {
    *type = EED_NO_TYPE;
    RbChain list(acdbEntGet(ent));
    const resbuf* kind = findGroup(list.get(), 0);
    if (kind == nullptr || kind->resval.rstring == nullptr) return RTERROR;
    const ACHAR* name = kind->resval.rstring;
    if (std::wcscmp(name, L"LINE") == 0) *type = EED_LINE;
    else if (std::wcscmp(name, L"3DFACE") == 0) *type = EED_FACE;
    else if (std::wcscmp(name, L"POLYLINE") == 0 || std::wcscmp(name, L"LWPOLYLINE") == 0) *type = EED_POLYLINE;
    else if (std::wcscmp(name, L"ARC") == 0) *type = EED_ARC;
    else return RTERROR;
    return RTNORM;
}

int get_ApEp(const ads_name ent, ads_point start, ads_point end) {
    int type = EED_NO_TYPE;
    if (get_TYPE(ent, &type) != RTNORM) return RTERROR;
    if (type != EED_LINE && type != EED_FACE) return RTNORM;
    RbChain list(acdbEntGet(ent));
    const resbuf* p10 = findGroup(list.get(), 10);
    const resbuf* p11 = findGroup(list.get(), 11);
    if (p10 == nullptr || p11 == nullptr) return RTERROR;
    for (int i = 0; i < 3; ++i) {
        start[i] = p10->resval.rpoint[i];
        end[i] = p11->resval.rpoint[i];
    }
    return RTNORM;
}

int copy_entity(const ads_name source, ads_name destination) {
    destination[0] = source[0];
    destination[1] = source[1];
    return RTNORM;
}

int trans_WCS_UCS(ads_point point) {
    resbuf from{}, to{};
    from.restype = RTSHORT;
    from.resval.rint = 0;
    to.restype = RTSHORT;
    to.resval.rint = 1;
    return acedTrans(point, &from, &to, 0, point);
}

int get_Layer(const ads_name ent, ACHAR* layer) {
    RbChain list(acdbEntGet(ent));
    const resbuf* group = findGroup(list.get(), 8);
    if (group == nullptr || group->resval.rstring == nullptr) return RTERROR;
    std::wcscpy(layer, group->resval.rstring);
    return RTNORM;
}

int SchreibLOE_REF_Eintrag(const ads_name ent, const ACHAR* handle) {
    ads_name referenced;
    if (handle == nullptr || acdbHandEnt(handle, referenced) != RTNORM) {
        ZubInternalErrorText(0, __FILE__, __LINE__, L"no object of the handle");
        return 0;
    }
    AcDbObjectId id;
    if (!ZUB_CHECK(acdbGetObjectId(id, ent) == Acad::eOk)) return 0;
    const auto entity = zub::detail::openScoped<AcDbEntity>(id, AcDb::kForWrite);
    if (!ZUB_CHECK(entity)) return 0;
    acdbRegApp(kApp);  // RTERROR when it is registered already
    RbChain data(entity->xData(kApp));
    if (!data) data.reset(acutBuildList(1001, kApp, RTNONE));
    resbuf* tail = data.get();
    while (tail != nullptr && tail->rbnext != nullptr) tail = tail->rbnext;
    if (!ZUB_CHECK(tail != nullptr)) return 0;
    tail->rbnext = acutBuildList(1002, L"{", 1000, L"LOE_REF", 1005, handle, 1002, L"}", RTNONE);
    if (!ZUB_CHECK(tail->rbnext != nullptr && entity->setXData(data.get()) == Acad::eOk)) return 0;
    return 1;
}
