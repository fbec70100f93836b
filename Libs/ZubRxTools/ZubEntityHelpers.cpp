/*
 * Changes or reads one entity named by its ADS name. Each function turns the name into an object
 * id, opens the object as the class it needs, does one thing to it and lets the scoped object
 * close it on return. An empty scoped object stands for any failure on the way to the open entity,
 * and the caller decides whether to report it.
 */
#include "ZubEntityHelpers.h"

#include <cstdlib>
#include <cwchar>

#include "AcDbBlockReference.h"
#include "AcDbEntity.h"
#include "AcGeMatrix3d.h"
#include "CString.h"
#include "PDB_Error.h"
#include "detail/ZubCheck.h"
#include "detail/ZubReportStatus.h"
#include "detail/ZubScopedObject.h"

using zub::detail::ScopedObject;

namespace {

// The entity of the ADS name, open in `mode`; empty when the name resolves to no entity or the
// open is refused.
template <class T>
ScopedObject<T> openEntity(const ads_name ent, AcDb::OpenMode mode) {
    AcDbObjectId id;
    if (ent == nullptr || acdbGetObjectId(id, ent) != Acad::eOk) return {};
    T* raw = nullptr;
    // The typed open also checks the class: a line opened as a block reference is refused, which
    // is how the scaling function turns away other entities.
    if (acdbOpenObject(raw, id, mode) != Acad::eOk) return {};
    return ScopedObject<T>(raw);
}

}  // namespace

int ZUB_ChangeLayerForEntity(const ads_name ent, const ACHAR* layer) {
    if (!ZUB_CHECK(layer != nullptr && *layer != L'\0')) return 0;
    ScopedObject<AcDbEntity> entity = openEntity<AcDbEntity>(ent, AcDb::kForWrite);
    if (!ZUB_CHECK(entity)) return 0;
    if (const Acad::ErrorStatus es = entity->setLayer(layer, Adesk::kTrue); es != Acad::eOk) {
        ZUB_REPORT_STATUS(es);
        return 0;
    }
    return 1;
}

int ZUB_GetLayerNameForEntity(const ads_name ent, ACHAR* buffer, int length) {
    if (!ZUB_CHECK(buffer != nullptr && length > 0)) return 0;
    ScopedObject<AcDbEntity> entity = openEntity<AcDbEntity>(ent, AcDb::kForRead);
    if (!ZUB_CHECK(entity)) return 0;
    ACHAR* name = entity->layer();
    // Strictly less leaves room for the terminator: a length of 4 takes "ABC" but not "ABCD".
    const bool fits = name != nullptr && std::wcslen(name) < static_cast<std::size_t>(length);
    if (fits) std::wcscpy(buffer, name);
    std::free(name);
    // Called for its report only, after the name has been freed.
    ZUB_CHECK(fits);
    return fits ? 1 : 0;
}

int ZUB_ChangeScaleForInsert(const ads_name ent, double scaleX, double /*scaleY*/,
                             double /*scaleZ*/) {
    ScopedObject<AcDbBlockReference> insert = openEntity<AcDbBlockReference>(ent, AcDb::kForWrite);
    if (!insert) return 0;
    // The factor is uniform and relative to the present size: with 2, a reference scaled 1.5 on
    // each axis becomes 3. The insertion point is the centre, so it stays where it is.
    const AcGeMatrix3d scaling = AcGeMatrix3d::scaling(scaleX, insert->position());
    if (const Acad::ErrorStatus es = insert->transformBy(scaling); es != Acad::eOk) {
        ZUB_REPORT_STATUS(es);
        return 0;
    }
    return 1;
}
