// Filing of the fields every object has.
//
// DWG order (all filer types):
//   1. soft pointer   owner
//   2. Int32 n, then n soft pointers   persistent reactors
//   3. hard ownership   extension dictionary
//   4. Int32 a, the applications with extended data; per application: String name, Int32 k,
//      then k items, each Int16 group code and the value by its type (String for texts and
//      handles, Double, Point3d, Int16, Int32, Int64, BChunk, soft pointer for ids)
// DXF (dxfOutFields): 5 handle, 102 "{ACAD_REACTORS" 330... 102 "}", 102 "{ACAD_XDICTIONARY"
// 360 102 "}", 330 owner. dxfOut adds 0 with the class's DXF name before, and the extended
// data (1001 and its groups per application) after the class's fields.
#include "AcDbObject.h"

#include <cstdlib>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbDxfItem.h"
#include "core/Store.h"

using acdbcore::ObjectState;
using AcDbDxf::ValueType;

namespace {

constexpr Adesk::Int32 kMaxCount = 1 << 24;   // a count beyond this is a damaged stream

Acad::ErrorStatus writeItemValue(AcDbDwgFiler* f, const AcDbDxfItem& item) {
    f->writeInt16(static_cast<Adesk::Int16>(item.code));
    switch (item.type()) {
    case ValueType::kText:
    case ValueType::kHandle: return f->writeString(item.text);
    case ValueType::kReal: return f->writeDouble(item.point[0]);
    case ValueType::kPoint2d:
    case ValueType::kPoint3d: return f->writePoint3d(AcGePoint3d(item.point[0], item.point[1], item.point[2]));
    case ValueType::kInt16:
    case ValueType::kBool: return f->writeInt16(static_cast<Adesk::Int16>(item.integer));
    case ValueType::kInt32: return f->writeInt32(static_cast<Adesk::Int32>(item.integer));
    case ValueType::kInt64: return f->writeInt64(item.integer);
    case ValueType::kBinary: {
        ads_binary bin;
        bin.clen = static_cast<short>(item.bytes.size());
        bin.buf = const_cast<char*>(reinterpret_cast<const char*>(item.bytes.data()));
        return f->writeBChunk(bin);
    }
    case ValueType::kObjectId: return f->writeSoftPointerId(item.id);
    case ValueType::kNone:
    case ValueType::kUnknown: return f->filerStatus();
    }
    return f->filerStatus();
}

Acad::ErrorStatus readItemValue(AcDbDwgFiler* f, AcDbDxfItem& item) {
    Adesk::Int16 code = 0;
    if (Acad::ErrorStatus es = f->readInt16(&code); es != Acad::eOk) return es;
    item = AcDbDxfItem();
    item.code = code;
    switch (item.type()) {
    case ValueType::kText:
    case ValueType::kHandle: return f->readString(item.text);
    case ValueType::kReal: return f->readDouble(&item.point[0]);
    case ValueType::kPoint2d:
    case ValueType::kPoint3d: {
        AcGePoint3d p;
        Acad::ErrorStatus es = f->readPoint3d(&p);
        item.point[0] = p.x;
        item.point[1] = p.y;
        item.point[2] = p.z;
        return es;
    }
    case ValueType::kInt16:
    case ValueType::kBool: {
        Adesk::Int16 v = 0;
        Acad::ErrorStatus es = f->readInt16(&v);
        item.integer = v;
        return es;
    }
    case ValueType::kInt32: {
        Adesk::Int32 v = 0;
        Acad::ErrorStatus es = f->readInt32(&v);
        item.integer = v;
        return es;
    }
    case ValueType::kInt64: return f->readInt64(&item.integer);
    case ValueType::kBinary: {
        ads_binary bin{0, nullptr};
        Acad::ErrorStatus es = f->readBChunk(&bin);
        if (bin.buf != nullptr) item.bytes.assign(bin.buf, bin.buf + bin.clen);
        std::free(bin.buf);
        return es;
    }
    case ValueType::kObjectId: {
        AcDbSoftPointerId id;
        Acad::ErrorStatus es = f->readSoftPointerId(&id);
        item.id = id;
        return es;
    }
    case ValueType::kNone: return f->filerStatus();
    case ValueType::kUnknown: break;
    }
    f->setFilerStatus(Acad::eInvalidResBuf);
    return Acad::eInvalidResBuf;
}

}  // namespace

Acad::ErrorStatus AcDbObject::dwgOutFields(AcDbDwgFiler* pFiler) const {
    assertReadEnabled();
    const ObjectState& s = *m_state;
    pFiler->writeSoftPointerId(s.owner);
    pFiler->writeInt32(static_cast<Adesk::Int32>(s.persistentReactors.size()));
    for (AcDbObjectId id : s.persistentReactors) pFiler->writeSoftPointerId(id);
    pFiler->writeHardOwnershipId(s.extDict);
    pFiler->writeInt32(static_cast<Adesk::Int32>(s.xdata.size()));
    for (const acdbcore::XDataApp& app : s.xdata) {
        pFiler->writeString(app.appName);
        pFiler->writeInt32(static_cast<Adesk::Int32>(app.items.size()));
        for (const AcDbDxfItem& item : app.items) writeItemValue(pFiler, item);
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbObject::dwgInFields(AcDbDwgFiler* pFiler) {
    assertWriteEnabled();
    AcDbSoftPointerId owner;
    std::vector<AcDbObjectId> reactors;
    AcDbHardOwnershipId extDict;
    std::vector<acdbcore::XDataApp> xdata;
    Adesk::Int32 n = 0;
    if (pFiler->readSoftPointerId(&owner) != Acad::eOk) return pFiler->filerStatus();
    if (pFiler->readInt32(&n) != Acad::eOk) return pFiler->filerStatus();
    if (n < 0 || n > kMaxCount) {
        pFiler->setFilerStatus(Acad::eFilerError);
        return Acad::eFilerError;
    }
    for (Adesk::Int32 i = 0; i < n; ++i) {
        AcDbSoftPointerId id;
        if (pFiler->readSoftPointerId(&id) != Acad::eOk) return pFiler->filerStatus();
        reactors.push_back(id);
    }
    if (pFiler->readHardOwnershipId(&extDict) != Acad::eOk) return pFiler->filerStatus();
    if (pFiler->readInt32(&n) != Acad::eOk) return pFiler->filerStatus();
    if (n < 0 || n > kMaxCount) {
        pFiler->setFilerStatus(Acad::eFilerError);
        return Acad::eFilerError;
    }
    for (Adesk::Int32 i = 0; i < n; ++i) {
        acdbcore::XDataApp app;
        Adesk::Int32 k = 0;
        if (pFiler->readString(app.appName) != Acad::eOk) return pFiler->filerStatus();
        if (pFiler->readInt32(&k) != Acad::eOk) return pFiler->filerStatus();
        if (k < 0 || k > kMaxCount) {
            pFiler->setFilerStatus(Acad::eFilerError);
            return Acad::eFilerError;
        }
        for (Adesk::Int32 j = 0; j < k; ++j) {
            AcDbDxfItem item;
            if (readItemValue(pFiler, item) != Acad::eOk) return pFiler->filerStatus();
            app.items.push_back(std::move(item));
        }
        xdata.push_back(std::move(app));
    }
    ObjectState& s = *m_state;
    // A clone's owner is whoever placed it (clone and id-translation filers leave it alone).
    const AcDb::FilerType type = pFiler->filerType();
    if (type != AcDb::kDeepCloneFiler && type != AcDb::kWblockCloneFiler && type != AcDb::kIdXlateFiler)
        s.owner = owner;
    s.persistentReactors = std::move(reactors);
    s.extDict = extDict;
    s.xdata = std::move(xdata);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbObject::dwgOut(AcDbDwgFiler* pFiler) const {
    if (pFiler == nullptr) return Acad::eNullObjectPointer;
    return dwgOutFields(pFiler);
}

Acad::ErrorStatus AcDbObject::dwgIn(AcDbDwgFiler* pFiler) {
    if (pFiler == nullptr) return Acad::eNullObjectPointer;
    return dwgInFields(pFiler);
}

Acad::ErrorStatus AcDbObject::dxfOutFields(AcDbDxfFiler* pFiler) const {
    assertReadEnabled();
    const ObjectState& s = *m_state;
    AcDbHandle handle;
    getAcDbHandle(handle);
    pFiler->writeAcDbHandle(AcDb::kDxfHandle, handle);
    if (!s.persistentReactors.empty()) {
        pFiler->writeString(AcDb::kDxfControlString, L"{ACAD_REACTORS");
        for (AcDbObjectId id : s.persistentReactors) pFiler->writeObjectId(AcDb::kDxfSoftPointerId, id);
        pFiler->writeString(AcDb::kDxfControlString, L"}");
    }
    if (!s.extDict.isNull()) {
        pFiler->writeString(AcDb::kDxfControlString, L"{ACAD_XDICTIONARY");
        pFiler->writeObjectId(AcDb::kDxfHardOwnershipId, s.extDict);
        pFiler->writeString(AcDb::kDxfControlString, L"}");
    }
    pFiler->writeObjectId(AcDb::kDxfSoftPointerId, s.owner);
    return pFiler->filerStatus();
}

namespace {

AcDbObjectId idOf(const resbuf& rb) {
    AcDbObjectId id;
    acdbGetObjectId(id, rb.resval.rlname);
    return id;
}

std::wstring textOf(const resbuf& rb) { return rb.resval.rstring != nullptr ? rb.resval.rstring : L""; }

}  // namespace

Acad::ErrorStatus AcDbObject::dxfInFields(AcDbDxfFiler* pFiler) {
    assertWriteEnabled();
    ObjectState& s = *m_state;
    const bool takeRefs = !pFiler->isModifyingExistingObject();
    std::vector<AcDbObjectId> reactors;
    AcDbObjectId extDict;
    AcDbObjectId owner = s.owner;
    bool sawReactors = false;
    bool sawDict = false;
    resbuf rb;
    while (pFiler->readItem(&rb) == Acad::eOk) {
        if (rb.restype == AcDb::kDxfHandle) continue;   // handles are the file reader's affair
        if (rb.restype == AcDb::kDxfSoftPointerId) {
            owner = idOf(rb);
            continue;
        }
        if (rb.restype != AcDb::kDxfControlString) {
            pFiler->pushBackItem();
            break;
        }
        // A 102 group opens an application group that runs to the 102 "}".
        const std::wstring tag = textOf(rb);
        while (pFiler->readItem(&rb) == Acad::eOk) {
            if (rb.restype == AcDb::kDxfControlString) break;
            if (tag == L"{ACAD_REACTORS" && rb.restype == AcDb::kDxfSoftPointerId) {
                reactors.push_back(idOf(rb));
                sawReactors = true;
            } else if (tag == L"{ACAD_XDICTIONARY" && rb.restype == AcDb::kDxfHardOwnershipId) {
                extDict = idOf(rb);
                sawDict = true;
            }
        }
    }
    if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    if (takeRefs) {
        s.owner = owner;
        if (sawReactors) s.persistentReactors = std::move(reactors);
        if (sawDict) s.extDict = extDict;
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbObject::dxfOut(AcDbDxfFiler* pFiler) const {
    if (pFiler == nullptr) return Acad::eNullObjectPointer;
    AcRxClass* cls = isA();
    const ACHAR* name = cls != nullptr ? cls->dxfName() : nullptr;
    if (name == nullptr || *name == 0) name = cls != nullptr ? cls->name() : L"";
    pFiler->writeString(AcDb::kDxfStart, name);
    if (Acad::ErrorStatus es = dxfOutFields(pFiler); es != Acad::eOk) return es;
    for (const acdbcore::XDataApp& app : m_state->xdata) {
        pFiler->writeString(AcDb::kDxfRegAppName, app.appName.c_str());
        for (const AcDbDxfItem& item : app.items) {
            resbuf* rb = item.toResbuf();
            if (rb == nullptr) {
                pFiler->setError(Acad::eOutOfMemory, L"");
                break;
            }
            pFiler->writeItem(*rb);
            acutRelRb(rb);
        }
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbObject::dxfIn(AcDbDxfFiler* pFiler) {
    if (pFiler == nullptr) return Acad::eNullObjectPointer;
    resbuf rb;
    if (pFiler->readItem(&rb) == Acad::eOk && rb.restype != AcDb::kDxfStart) pFiler->pushBackItem();
    if (Acad::ErrorStatus es = dxfInFields(pFiler); es != Acad::eOk) return es;
    // Extended data after the class's groups; the applications were registered by the file.
    std::vector<acdbcore::XDataApp> xdata;
    while (pFiler->readItem(&rb) == Acad::eOk) {
        if (rb.restype == AcDb::kDxfXDataStart) continue;
        if (rb.restype == AcDb::kDxfRegAppName) {
            xdata.push_back({textOf(rb), {}});
            continue;
        }
        if (xdata.empty() || rb.restype < 1000) {
            pFiler->pushBackItem();
            break;
        }
        AcDbDxfItem item;
        if (AcDbDxfItem::fromResbuf(rb, item)) xdata.back().items.push_back(std::move(item));
    }
    if (!xdata.empty()) {
        m_state->xdata = std::move(xdata);
        m_state->modifiedXData = true;
    }
    return pFiler->filerStatus();
}
