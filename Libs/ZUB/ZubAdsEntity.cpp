/*
 * Reads and changes single values in an entity's ADS data list and tests what kind of entity a
 * name stands for. The public getters and setters check for the editor side and then pass the call
 * on to zub::detail. There, each call fetches a fresh list, searches it for the first group of the
 * code and copies the value out, or changes the list in place and hands it back to acdbEntMod.
 * IstEntity opens the object and asks for its runtime class instead, and neither kind test checks
 * for the editor side.
 */
#include "ZubAdsEntity.h"

#include <cstdlib>
#include <cwchar>
#include <memory>

#include "AcDbBlockReference.h"
#include "AcDbEntity.h"
#include "AcDbFace.h"
#include "AcDbLine.h"
#include "AcDbObjectId.h"
#include "AcDbSolid.h"
#include "AcDbText.h"
#include "PDB_Error.h"
#include "ZubAdsResbuf.h"
#include "ZubAdsString.h"
#include "ZubBindUI.h"
#include "acedads.h"
#include "wincrt.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubScopedObject.h"

namespace {

using Chain = zub::detail::ScopedChain;

// The returned object owns the list. Pointers that skip finds in it are valid only as long as that
// object lives, which is why the callers keep it in a local variable.
Chain entityData(const ads_name entity) { return Chain(acdbEntGet(entity)); }

// Reports a code outside the range the getter is made for; the lookup goes on all the same.
void checkCodeRange(int code, int first, int last) { ZUB_CHECK(code >= first && code <= last); }

// Group 70 of a dimension holds the type in its lower five bits and flags above them: 33 & 31
// gives 1 (aligned), 160 & 31 gives 0 (rotated).
constexpr int kDimensionTypeMask = 31;
constexpr int kDimensionRotated = 0;
constexpr int kDimensionAligned = 1;

}  // namespace

namespace zub::detail {

// The value is read as a point without a look at the group's own type, so the code must name a
// point group. A list that could not be fetched and a group that is missing both give 0.
int entityPoint(const ads_name entity, int code, ads_point point) {
    checkCodeRange(code, 10, 18);
    Chain data = entityData(entity);
    const resbuf* rb = skip(data.get(), code);
    if (rb == nullptr) return 0;
    for (int i = 0; i < 3; ++i) point[i] = rb->resval.rpoint[i];
    return 1;
}

int entityReal(const ads_name entity, int code, ads_real& value) {
    checkCodeRange(code, 10, 59);
    Chain data = entityData(entity);
    const resbuf* rb = skip(data.get(), code);
    if (rb == nullptr) return 0;
    value = rb->resval.rreal;
    return 1;
}

int entityStr(const ads_name entity, int code, CString& text) {
    checkCodeRange(code, 0, 9);
    Chain data = entityData(entity);
    const resbuf* rb = skip(data.get(), code);
    if (rb == nullptr) return 0;
    // A group with a null string still counts as found: the text becomes empty and the result is
    // 1.
    text = rb->resval.rstring != nullptr ? rb->resval.rstring : L"";
    return 1;
}

int entityShort(const ads_name entity, int code, short& value) {
    checkCodeRange(code, 60, 79);
    Chain data = entityData(entity);
    const resbuf* rb = skip(data.get(), code);
    if (rb == nullptr) return 0;
    value = rb->resval.rint;
    return 1;
}

int setEntityPoint(const ads_name entity, int code, const ads_point point) {
    checkCodeRange(code, 10, 18);
    Chain data = entityData(entity);
    resbuf* rb = skip(data.get(), code);
    if (rb == nullptr) return 0;
    for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = point[i];
    ZUB_CHECK(acdbEntMod(data.get()) == RTNORM);
    return 1;
}

int setEntityStr(const ads_name entity, int code, const ACHAR* text) {
    checkCodeRange(code, 0, 9);
    Chain data = entityData(entity);
    resbuf* rb = skip(data.get(), code);
    if (rb == nullptr) return 0;
    // The list owns its strings and frees them when it is released, so the old text is freed here
    // and replaced by a heap copy. Storing the caller's pointer or a literal would make the
    // release free memory that the list does not own.
    std::free(rb->resval.rstring);
    rb->resval.rstring = strsave(text != nullptr ? text : L"");
    ZUB_CHECK(acdbEntMod(data.get()) == RTNORM);
    return 1;
}

// "%%u12.50" is accepted, because the "u" of the underline code follows a "%"; "12u" and "<>" are
// rejected.
bool isMeasurementText(const ACHAR* text) {
    if (text == nullptr || *text == 0) return false;
    for (const ACHAR* c = text; *c != 0; ++c) {
        if ((*c >= L'0' && *c <= L'9') || *c == L'.' || *c == L'%') continue;
        // The test c != text comes before c[-1], so a leading "u" does not read in front of the
        // string.
        if ((*c == L'u' || *c == L'U') && c != text && c[-1] == L'%') continue;
        return false;
    }
    return true;
}

}  // namespace zub::detail

int GetEntityPoint(const ads_name entity, int code, ads_point point) {
    return ArchIsAcadLoaded() ? zub::detail::entityPoint(entity, code, point) : 0;
}

int GetEntityReal(const ads_name entity, int code, ads_real& value) {
    return ArchIsAcadLoaded() ? zub::detail::entityReal(entity, code, value) : 0;
}

int GetEntityStr(const ads_name entity, int code, CString& text) {
    return ArchIsAcadLoaded() ? zub::detail::entityStr(entity, code, text) : 0;
}

int GetEntityShort(const ads_name entity, int code, short& value) {
    return ArchIsAcadLoaded() ? zub::detail::entityShort(entity, code, value) : 0;
}

int SetEntityPoint(const ads_name entity, int code, const ads_point point) {
    return ArchIsAcadLoaded() ? zub::detail::setEntityPoint(entity, code, point) : 0;
}

int SetEntityStr(const ads_name entity, int code, const ACHAR* text) {
    return ArchIsAcadLoaded() ? zub::detail::setEntityStr(entity, code, text) : 0;
}

int IstEntity(const ads_name entity, const ACHAR* type) {
    if (type == nullptr || *type == 0) return 0;
    // Each row holds the address of the desc function, so the class descriptor is fetched only for
    // the name that matches.
    struct Kind {
        const ACHAR* name;
        AcRxClass* (*desc)();
    };
    static const Kind kKinds[] = {{L"LINE", &AcDbLine::desc},
                                  {L"TEXT", &AcDbText::desc},
                                  {L"3DFACE", &AcDbFace::desc},
                                  {L"INSERT", &AcDbBlockReference::desc},
                                  {L"SOLID", &AcDbSolid::desc}};
    AcRxClass* wanted = nullptr;
    for (const Kind& kind : kKinds)
        if (_wcsicmp(kind.name, type) == 0) wanted = kind.desc();
    // An unknown type name ends here, before the entity is opened.
    if (wanted == nullptr) return 0;
    AcDbObjectId id;
    if (acdbGetObjectId(id, entity) != Acad::eOk) return 0;
    const auto ent = zub::detail::openScoped<AcDbEntity>(id, AcDb::kForRead);
    if (!ent) return 0;
    // isKindOf also accepts derived classes, so "INSERT" is true for a multiple insert
    // (AcDbMInsertBlock) too.
    return ent->isKindOf(wanted) ? 1 : 0;
}

// One fetched list serves all three tests. Group 70 of 33 with the text "125.5" gives 1; a group
// 70 of 34 is type 2, an angular dimension, and gives 0 whatever its text is.
int IstDIMENSIONLinearbemassung(const ads_name entity) {
    Chain data = entityData(entity);
    const resbuf* type = skip(data.get(), 0);
    if (type == nullptr || type->resval.rstring == nullptr || std::wcscmp(type->resval.rstring, L"DIMENSION") != 0)
        return 0;
    const resbuf* kind = skip(data.get(), 70);
    if (kind == nullptr) return 0;
    const int dimensionType = kind->resval.rint & kDimensionTypeMask;
    if (dimensionType != kDimensionRotated && dimensionType != kDimensionAligned) return 0;
    const resbuf* text = skip(data.get(), 1);
    return text != nullptr && zub::detail::isMeasurementText(text->resval.rstring) ? 1 : 0;
}
