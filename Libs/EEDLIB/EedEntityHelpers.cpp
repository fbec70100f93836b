/*
 * Appends one bracketed reference entry to an entity's application data. The handle is resolved
 * before anything is opened, then the entity's present chain is read, the entry linked to its tail
 * and the whole chain set back while the entity is open for writing.
 */
#include "EedEntityHelpers.h"

#include <memory>

#include "AcDbEntity.h"
#include "AcDbObjectId.h"
#include "PDB_Error.h"
#include "acedads.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubScopedObject.h"

namespace {

using RbChain = zub::detail::ScopedChain;

constexpr const ACHAR* kApp = L"PLAVEX-ARCH";

}  // namespace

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
    // Setting the data replaces all the application has on the entity, so the existing items must
    // be read and written along.
    RbChain data(entity->xData(kApp));
    if (!data) data.reset(acutBuildList(1001, kApp, RTNONE));
    resbuf* tail = data.get();
    while (tail != nullptr && tail->rbnext != nullptr) tail = tail->rbnext;
    if (!ZUB_CHECK(tail != nullptr)) return 0;
    // Once linked, the entry is released together with the chain.
    tail->rbnext = acutBuildList(1002, L"{", 1000, L"LOE_REF", 1005, handle, 1002, L"}", RTNONE);
    if (!ZUB_CHECK(tail->rbnext != nullptr && entity->setXData(data.get()) == Acad::eOk)) return 0;
    return 1;
}
