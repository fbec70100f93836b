#include "AcDbXrecord.h"

#include <cstdlib>

#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"

using AcDbDxf::ValueType;

AcDbXrecord::AcDbXrecord() = default;
AcDbXrecord::~AcDbXrecord() = default;

Acad::ErrorStatus AcDbXrecord::rbChain(resbuf** ppRb, AcDbDatabase*) const {
    if (ppRb == nullptr) return Acad::eInvalidInput;
    assertReadEnabled();
    *ppRb = nullptr;
    if (m_items.empty()) return Acad::eOk;
    *ppRb = acdbItemsToResbufChain(m_items);
    return *ppRb != nullptr ? Acad::eOk : Acad::eOutOfMemory;
}

Acad::ErrorStatus AcDbXrecord::setFromRbChain(const resbuf& pRb, AcDbDatabase*) {
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    AcDbDxfItemList items;
    if (!acdbResbufChainToItems(&pRb, items)) return Acad::eInvalidResBuf;
    for (const AcDbDxfItem& item : items) {
        if (item.code == 5 || item.code == 105 || item.code >= 5000 || item.type() == ValueType::kNone)
            return Acad::eInvalidResBuf;
    }
    assertWriteEnabled();
    m_items = std::move(items);
    return Acad::eOk;
}

bool AcDbXrecord::isXlateReferences() const { return m_xlateReferences; }

void AcDbXrecord::setXlateReferences(bool translate) {
    assertWriteEnabled();
    m_xlateReferences = translate;
}

const AcDbDxfItemList& AcDbXrecord::items() const { return m_items; }

// ---- Filing ------------------------------------------------------------------------------------
//
// DWG, after the object's fields: Int32 n; n items, each Int16 group code then the value by its
// type (String, Double, Point3d, Int16, Int32, Int64, BChunk, soft pointer id); Boolean
// translate-references.
// DXF, after the object's groups: 100 "AcDbXrecord", 280 1 (merge style), then the groups.

namespace {

Acad::ErrorStatus writeValue(AcDbDwgFiler* f, const AcDbDxfItem& item) {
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
    case ValueType::kObjectId:
        // Hard ids (340-349, 360-369) keep their kind for clones; the others are soft.
        if ((item.code >= 340 && item.code <= 349) || (item.code >= 390 && item.code <= 399))
            return f->writeHardPointerId(item.id);
        if (item.code >= 360 && item.code <= 369) return f->writeHardOwnershipId(item.id);
        if (item.code >= 350 && item.code <= 359) return f->writeSoftOwnershipId(item.id);
        return f->writeSoftPointerId(item.id);
    case ValueType::kNone:
    case ValueType::kUnknown: break;
    }
    return f->filerStatus();
}

Acad::ErrorStatus readValue(AcDbDwgFiler* f, AcDbDxfItem& item) {
    Adesk::Int16 code = 0;
    if (f->readInt16(&code) != Acad::eOk) return f->filerStatus();
    item = AcDbDxfItem();
    item.code = code;
    switch (item.type()) {
    case ValueType::kText:
    case ValueType::kHandle: return f->readString(item.text);
    case ValueType::kReal: return f->readDouble(&item.point[0]);
    case ValueType::kPoint2d:
    case ValueType::kPoint3d: {
        AcGePoint3d p;
        f->readPoint3d(&p);
        item.point[0] = p.x;
        item.point[1] = p.y;
        item.point[2] = p.z;
        return f->filerStatus();
    }
    case ValueType::kInt16:
    case ValueType::kBool: {
        Adesk::Int16 v = 0;
        f->readInt16(&v);
        item.integer = v;
        return f->filerStatus();
    }
    case ValueType::kInt32: {
        Adesk::Int32 v = 0;
        f->readInt32(&v);
        item.integer = v;
        return f->filerStatus();
    }
    case ValueType::kInt64: return f->readInt64(&item.integer);
    case ValueType::kBinary: {
        ads_binary bin{0, nullptr};
        f->readBChunk(&bin);
        if (bin.buf != nullptr) item.bytes.assign(bin.buf, bin.buf + bin.clen);
        std::free(bin.buf);
        return f->filerStatus();
    }
    case ValueType::kObjectId: {
        AcDbSoftPointerId id;   // the filer reads any id kind
        f->readSoftPointerId(&id);
        item.id = id;
        return f->filerStatus();
    }
    case ValueType::kNone:
    case ValueType::kUnknown: break;
    }
    f->setFilerStatus(Acad::eInvalidResBuf);
    return Acad::eInvalidResBuf;
}

}  // namespace

Acad::ErrorStatus AcDbXrecord::dwgOutFields(AcDbDwgFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeInt32(static_cast<Adesk::Int32>(m_items.size()));
    for (const AcDbDxfItem& item : m_items) writeValue(pFiler, item);
    pFiler->writeBoolean(m_xlateReferences);
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbXrecord::dwgInFields(AcDbDwgFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dwgInFields(pFiler); es != Acad::eOk) return es;
    Adesk::Int32 n = 0;
    if (pFiler->readInt32(&n) != Acad::eOk) return pFiler->filerStatus();
    if (n < 0) {
        pFiler->setFilerStatus(Acad::eFilerError);
        return Acad::eFilerError;
    }
    AcDbDxfItemList items;
    for (Adesk::Int32 i = 0; i < n; ++i) {
        AcDbDxfItem item;
        if (readValue(pFiler, item) != Acad::eOk) return pFiler->filerStatus();
        items.push_back(std::move(item));
    }
    bool xlate = true;
    if (pFiler->readBoolean(&xlate) != Acad::eOk) return pFiler->filerStatus();
    m_items = std::move(items);
    m_xlateReferences = xlate;
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbXrecord::dxfOutFields(AcDbDxfFiler* pFiler) const {
    if (Acad::ErrorStatus es = AcDbObject::dxfOutFields(pFiler); es != Acad::eOk) return es;
    pFiler->writeString(AcDb::kDxfSubclass, L"AcDbXrecord");
    pFiler->writeInt16(static_cast<AcDb::DxfCode>(280), 1);
    for (const AcDbDxfItem& item : m_items) {
        resbuf* rb = item.toResbuf();
        if (rb == nullptr) return pFiler->setError(Acad::eOutOfMemory, L"");
        pFiler->writeItem(*rb);
        acutRelRb(rb);
    }
    return pFiler->filerStatus();
}

Acad::ErrorStatus AcDbXrecord::dxfInFields(AcDbDxfFiler* pFiler) {
    if (Acad::ErrorStatus es = AcDbObject::dxfInFields(pFiler); es != Acad::eOk) return es;
    if (!pFiler->atSubclassData(L"AcDbXrecord")) return pFiler->filerStatus();
    AcDbDxfItemList items;
    resbuf rb;
    bool first = true;
    while (pFiler->readItem(&rb) == Acad::eOk) {
        if (first && rb.restype == 280) {   // merge style
            first = false;
            continue;
        }
        first = false;
        if (rb.restype >= 1000 || rb.restype == AcDb::kDxfXDataStart) {   // extended data follows
            pFiler->pushBackItem();
            break;
        }
        AcDbDxfItem item;
        if (AcDbDxfItem::fromResbuf(rb, item)) items.push_back(std::move(item));
    }
    if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    m_items = std::move(items);
    return pFiler->filerStatus();
}
