/*
 * Keeps one text in an element's extended data in step with an attribute of its block reference.
 * AppendBlockRef gets the dictionary object for a reference from getPersistentObjReactor and
 * attaches its id; from then on the host calls subObjModified, which passes the attribute's text
 * to copyIntoElement. The element's id is the only state of each object and is what the DWG and
 * DXF methods file, while the version and the mute flag are shared by the whole class.
 */
#include "ArchOpenBlocksPersReactor.h"

#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>

#include "AcDbAttribute.h"
#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "PDB_Error.h"
#include "ZubPlvxDict.h"
#include "acedads.h"
#include "detail/ZubCheck.h"
#include "detail/ZubScopedChain.h"
#include "detail/ZubScopedObject.h"
#include "dxfcodes.h"
#include "rxclass.h"

ACRX_DXF_DEFINE_MEMBERS(ArchOpenBlocksPersReactor, AcDbObject, AcDb::kDHL_CURRENT, 0, 0,
                        ARCH_OPENINGS_BLOCK, Dorvan16)

namespace {

// These texts are stored in drawings or looked up there, so changing one cuts the link to existing
// data. With another kSubclass, for instance, dxfInFields would answer eBadDxfSequence for older
// files.
constexpr const ACHAR* kApp = L"PLAVEX-ARCH";
constexpr const ACHAR* kDictionary = L"ARCH_OPEN_BLOCK_PERS_OBJ_REACTOR";
constexpr const ACHAR* kSubclass = L"ArchOpenBlocksPersReactor";
constexpr int kVersionGroup = 170;

// A null pointer equals nothing, not even another null.
bool equalNoCase(const ACHAR* a, const ACHAR* b) {
    if (a == nullptr || b == nullptr) return false;
    for (; *a != L'\0' && *b != L'\0'; ++a, ++b)
        if (std::towupper(*a) != std::towupper(*b)) return false;
    // At least one string has ended here, so they match only if both have: "T_B" against "T_BKL"
    // compares the terminator with "K".
    return *a == *b;
}

// The status is logged in hexadecimal, so eMakeMeProxy (301) appears as "es=12D".
void reportStatus(Acad::ErrorStatus es, const char* file, int line) {
    ACHAR text[32];
    std::swprintf(text, 32, L"es=%X", static_cast<unsigned>(es));
    ZubInternalErrorText(0, file, line, text);
}

std::wstring keyOf(const AcDbObject* blockRef) {
    AcDbHandle handle;
    blockRef->getAcDbHandle(handle);
    // A 64-bit handle takes at most 16 hexadecimal digits plus the terminator. Handle 2A gives the
    // key "REACTOR_ID2A".
    ACHAR text[17] = {};
    handle.getIntoAsciiBuffer(text, 17);
    return std::wstring(L"REACTOR_ID") + text;
}

// Replaces the text after the label in the element's data with the attribute's.
void copyIntoElement(const AcDbObjectId& elementId, const ACHAR* text) {
    const auto element = zub::detail::openScoped<AcDbObject>(elementId, AcDb::kForRead);
    if (!element) return;
    // xData returns a copy of the chain that the caller must free, so edits reach the element only
    // through setXData below.
    zub::detail::ScopedChain data(element->xData(kApp));
    if (!data) return;
    resbuf* label = data.get();
    while (label != nullptr && !(label->restype == 1000 && equalNoCase(label->resval.rstring, L"BRAND_KL")))
        label = label->rbnext;
    if (label == nullptr) return;
    resbuf* value = label->rbnext;
    // The item's string is freed below, so the item must really hold one.
    if (!ZUB_CHECK(value != nullptr && value->restype == 1000)) return;
    // The new string comes from malloc because the chain's strings are released with free. It is
    // made before the old one is freed, so a failed allocation leaves the chain whole.
    ACHAR* copy = static_cast<ACHAR*>(std::malloc((std::wcslen(text) + 1) * sizeof(ACHAR)));
    if (!ZUB_CHECK(copy != nullptr)) return;
    std::wcscpy(copy, text);
    std::free(value->resval.rstring);
    value->resval.rstring = copy;
    // The element is upgraded only now, so one without the label is never opened for write.
    const Acad::ErrorStatus es = element->upgradeOpen();
    if (es != Acad::eOk) {
        reportStatus(es, __FILE__, __LINE__);
        return;
    }
    // setXData replaces all data of the application, hence the whole chain is passed and not just
    // the changed item.
    ZUB_CHECK(element->setXData(data.get()) == Acad::eOk);
}

}  // namespace

// Written by both out methods and the highest version both in methods accept. Raising it makes
// libraries with the lower number refuse the new objects.
Adesk::Int16 ArchOpenBlocksPersReactor::m_nVersion = 1;
int ArchOpenBlocksPersReactor::m_bStillReactor = 0;

ArchOpenBlocksPersReactor::ArchOpenBlocksPersReactor() = default;
ArchOpenBlocksPersReactor::ArchOpenBlocksPersReactor(const AcDbObjectId& elementId) : m_elementId(elementId) {}
ArchOpenBlocksPersReactor::~ArchOpenBlocksPersReactor() = default;

void ArchOpenBlocksPersReactor::SetStillReactor(int still) { m_bStillReactor = still; }

AcDbObjectId ArchOpenBlocksPersReactor::elementId() const {
    assertReadEnabled();
    return m_elementId;
}

// Changes to the reference itself are ignored; attribute changes arrive through subObjModified.
void ArchOpenBlocksPersReactor::modified(const AcDbObject*) {}

void ArchOpenBlocksPersReactor::subObjModified(const AcDbObject*, const AcDbObject* subObj) {
    if (m_bStillReactor != 0) return;
    const AcDbAttribute* attribute = AcDbAttribute::cast(subObj);
    if (attribute == nullptr || !equalNoCase(attribute->tagConst(), L"T_BKL")) return;
    const ACHAR* text = attribute->textStringConst();
    // copyIntoElement measures the text with wcslen, so a null becomes an empty string.
    copyIntoElement(m_elementId, text != nullptr ? text : L"");
}

int ArchOpenBlocksPersReactor::hasIt(const AcDbObject* object, AcDbObjectId& reactorId) {
    if (object == nullptr) return 0;
    const AcDbVoidPtrArray* reactors = object->reactors();  // the object's own
    if (reactors == nullptr) return 0;
    for (int i = 0; i < reactors->length(); ++i) {
        void* reactor = reactors->at(i);
        // The array mixes plain pointers to transient reactors with tagged object ids, and only
        // the tagged entries may be converted to an id.
        if (!acdbIsPersistentReactor(reactor)) continue;
        reactorId = acdbPersistentReactorObjectId(reactor);
        return 1;
    }
    return 0;
}

AcDbObjectId ArchOpenBlocksPersReactor::getPersistentObjReactor(AcDbDatabase* database, const AcDbObject* blockRef,
                                                                const AcDbObjectId& elementId) {
    AcDbObjectId result;
    if (blockRef == nullptr) return result;
    const std::wstring key = keyOf(blockRef);
    if (AcDbDictionary* dict = getPlvxDict(kDictionary, AcDb::kForRead, database)) {
        // A stored object is returned as it is; elementId counts only when a new one is made.
        const bool found = dict->getAt(key.c_str(), result) == Acad::eOk;
        dict->close();
        if (found) return result;
        result = AcDbObjectId();
    }
    AcDbDictionary* dict = getPlvxDict(kDictionary, AcDb::kForWrite, database);
    if (!ZUB_CHECK(dict != nullptr)) return result;
    auto* reactor = new ArchOpenBlocksPersReactor(elementId);
    // After a successful setAt the database owns the reactor and it may only be closed. After a
    // failure it is still ours and must be deleted.
    if (ZUB_CHECK(dict->setAt(key.c_str(), reactor, result) == Acad::eOk)) {
        reactor->close();
    } else {
        delete reactor;
        result = AcDbObjectId();
    }
    dict->close();
    return result;
}

void ArchOpenBlocksPersReactor::AppendBlockRef(AcDbObject* blockRef, const AcDbObjectId& elementId) {
    if (blockRef == nullptr) return;
    AcDbObjectId existing;
    if (hasIt(blockRef, existing) != 0) return;
    // The element's database, not the reference's, decides which dictionary is used. If the
    // upgrade below fails, the entry stays and a later call finds it under the same key.
    const AcDbObjectId reactorId = getPersistentObjReactor(elementId.database(), blockRef, elementId);
    if (!ZUB_CHECK(!reactorId.isNull())) return;
    if (!blockRef->isWriteEnabled()) {
        const Acad::ErrorStatus es = blockRef->upgradeOpen();
        if (es != Acad::eOk) {
            reportStatus(es, __FILE__, __LINE__);
            return;
        }
    }
    blockRef->addPersistentReactor(reactorId);
}

void ArchOpenBlocksPersReactor::AppendBlockRef(const ads_name blockRef, const AcDbObjectId& elementId) {
    AcDbObjectId id;
    if (!ZUB_CHECK(acdbGetObjectId(id, blockRef) == Acad::eOk)) return;
    // Opened for read only; the other overload upgrades it if it has to attach a reactor, and the
    // scope closes it.
    auto object = zub::detail::openScoped<AcDbObject>(id, AcDb::kForRead);
    if (!ZUB_CHECK(object)) return;
    AppendBlockRef(object.get(), elementId);
}

Acad::ErrorStatus ArchOpenBlocksPersReactor::dwgInFields(AcDbDwgFiler* pFiler) {
    assertWriteEnabled();
    if (AcDbObject::dwgInFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    Adesk::Int16 version = 0;
    pFiler->readInt16(&version);
    // Checked before anything else is read, since the fields of a newer version may differ.
    if (version > m_nVersion) return Acad::eMakeMeProxy;
    AcDbSoftPointerId id;
    pFiler->readSoftPointerId(&id);
    // A null id in the file leaves the present element in place.
    if (!id.isNull()) m_elementId = id;
    return pFiler->filerStatus();
}

Acad::ErrorStatus ArchOpenBlocksPersReactor::dwgOutFields(AcDbDwgFiler* pFiler) const {
    assertReadEnabled();
    if (AcDbObject::dwgOutFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    // The order must match the reads in dwgInFields, as DWG fields carry no labels.
    pFiler->writeInt16(m_nVersion);
    pFiler->writeSoftPointerId(AcDbSoftPointerId(m_elementId));
    return pFiler->filerStatus();
}

Acad::ErrorStatus ArchOpenBlocksPersReactor::dxfInFields(AcDbDxfFiler* pFiler) {
    assertWriteEnabled();
    const Acad::ErrorStatus base = AcDbObject::dxfInFields(pFiler);
    if (base != Acad::eOk) return base;
    if (!pFiler->atSubclassData(kSubclass)) return Acad::eBadDxfSequence;
    Acad::ErrorStatus es = Acad::eOk;
    resbuf rb{};
    // The loop ends on eEndOfFile, which is also set by hand when an item of another group turns
    // up. Any other read error comes out as eInvalidResBuf.
    while (es == Acad::eOk && (es = pFiler->readItem(&rb)) == Acad::eOk) {
        if (rb.restype == kVersionGroup) {
            // The version read stays with this object: a newer one is refused.
            if (rb.resval.rint > m_nVersion) return Acad::eMakeMeProxy;
        } else if (rb.restype == AcDb::kDxfSoftPointerId) {
            AcDbObjectId id;
            if (acdbGetObjectId(id, rb.resval.rlname) == Acad::eOk && !id.isNull()) m_elementId = id;
        } else {
            // Given back so that the next reader of the object's data still finds it.
            pFiler->pushBackItem();
            es = Acad::eEndOfFile;
        }
    }
    return es == Acad::eEndOfFile ? pFiler->filerStatus() : Acad::eInvalidResBuf;
}

Acad::ErrorStatus ArchOpenBlocksPersReactor::dxfOutFields(AcDbDxfFiler* pFiler) const {
    assertReadEnabled();
    if (AcDbObject::dxfOutFields(pFiler) != Acad::eOk) return pFiler->filerStatus();
    // The marker has to come first because dxfInFields looks for it; the two groups after it are
    // read in either order.
    pFiler->writeSubclassMarker(kSubclass);
    pFiler->writeInt16(static_cast<AcDb::DxfCode>(kVersionGroup), m_nVersion);
    pFiler->writeObjectId(AcDb::kDxfSoftPointerId, m_elementId);
    return pFiler->filerStatus();
}
