// Filing of a proxy's class and kept groups.
//
// DWG order: String DXF name, String class name, String application, Int32 proxy flags,
// Int32 n, then n groups, each: Int16 code, Boolean two-dimensional, the value by its type
// (String for texts and handles, Double, Point3d, Int16, Int32, Int64, BChunk, ids by their
// reference kind); then, for an entity, Int32 graphics byte count and the graphics' bytes.
// DXF: the kept groups in their order; points with two coordinates stay two-dimensional.
#include "dxf/ProxyData.h"


#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "core/DwgCount.h"
#include "core/ItemFiling.h"
#include "dxf/FileDxfFiler.h"

namespace acdbdxf {

namespace {

using AcDbDxf::ValueType;

constexpr Adesk::Int32 kMaxItems = 1 << 24;   // a count beyond this is a damaged stream
constexpr Adesk::Int32 kMaxGraphics = 1 << 30;

}  // namespace

Acad::ErrorStatus ProxyData::dxfIn(AcDbDxfFiler* filer) {
    auto* fileFiler = dynamic_cast<FileDxfFiler*>(filer);
    std::vector<ProxyItem> read;
    resbuf rb;
    while (filer->readItem(&rb) == Acad::eOk) {
        if (rb.restype >= AcDb::kDxfXdAsciiString || rb.restype == AcDb::kDxfXDataStart) {
            filer->pushBackItem();   // extended data: the object's dxfIn reads it
            break;
        }
        ProxyItem item;
        if (!AcDbDxfItem::fromResbuf(rb, item.item)) continue;
        item.twoD = fileFiler != nullptr && fileFiler->lastItemWasTwoD();
        read.push_back(std::move(item));
    }
    if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
    items = std::move(read);
    return Acad::eOk;
}

Acad::ErrorStatus ProxyData::dxfOut(AcDbDxfFiler* filer) const {
    for (const ProxyItem& p : items) {
        const AcDbDxfItem& item = p.item;
        const auto code = static_cast<AcDb::DxfCode>(item.code);
        switch (item.type()) {
        case ValueType::kPoint2d:
        case ValueType::kPoint3d:
            if (p.twoD)
                filer->writePoint2d(code, AcGePoint2d(item.point[0], item.point[1]));
            else
                filer->writePoint3d(code, AcGePoint3d(item.point[0], item.point[1], item.point[2]));
            break;
        case ValueType::kObjectId:
            filer->writeObjectId(code, item.id);
            break;
        default: {
            resbuf* rb = item.toResbuf();
            if (rb == nullptr) return filer->setError(Acad::eOutOfMemory, L"out of memory");
            filer->writeItem(*rb);
            acutRelRb(rb);
            break;
        }
        }
        if (filer->filerStatus() != Acad::eOk) break;
    }
    return filer->filerStatus();
}

Acad::ErrorStatus ProxyData::dwgOut(AcDbDwgFiler* f, bool entity) const {
    f->writeString(dxfName);
    f->writeString(className);
    f->writeString(appName);
    f->writeInt32(proxyFlags);
    f->writeInt32(static_cast<Adesk::Int32>(items.size()));
    for (const ProxyItem& p : items) {
        const AcDbDxfItem& item = p.item;
        f->writeInt16(static_cast<Adesk::Int16>(item.code));
        f->writeBoolean(p.twoD);
        acdbcore::writeDwgValue(f, item);
        if (f->filerStatus() != Acad::eOk) return f->filerStatus();
    }
    if (!entity) return f->filerStatus();
    f->writeInt32(static_cast<Adesk::Int32>(graphics.size()));
    if (!graphics.empty()) f->writeBytes(graphics.data(), graphics.size());
    return f->filerStatus();
}

Acad::ErrorStatus ProxyData::dwgIn(AcDbDwgFiler* f, bool entity) {
    ProxyData in;
    Adesk::Int32 flags = 0, n = 0;
    f->readString(in.dxfName);
    f->readString(in.className);
    f->readString(in.appName);
    f->readInt32(&flags);
    if (acdbcore::readCount(f, n, kMaxItems) != Acad::eOk) return f->filerStatus();
    in.proxyFlags = flags;
    for (Adesk::Int32 i = 0; i < n; ++i) {
        ProxyItem p;
        Adesk::Int16 code = 0;
        f->readInt16(&code);
        if (f->readBoolean(&p.twoD) != Acad::eOk) return f->filerStatus();
        p.item.code = code;
        acdbcore::readDwgValue(f, p.item);
        if (f->filerStatus() != Acad::eOk) return f->filerStatus();
        in.items.push_back(std::move(p));
    }
    if (entity) {
        Adesk::Int32 size = 0;
        if (acdbcore::readCount(f, size, kMaxGraphics) != Acad::eOk) return f->filerStatus();
        in.graphics.resize(static_cast<std::size_t>(size));
        if (size > 0 && f->readBytes(in.graphics.data(), in.graphics.size()) != Acad::eOk) return f->filerStatus();
    }
    *this = std::move(in);
    return Acad::eOk;
}

void ProxyData::getReferences(AcDbObjectIdArray& ids, AcDbIntArray& types) const {
    for (const ProxyItem& p : items) {
        if (p.item.type() != ValueType::kObjectId || p.item.id.isNull()) continue;
        ids.append(p.item.id);
        types.append(acdbcore::referenceTypeOf(p.item.code));
    }
}

}  // namespace acdbdxf
