#include "core/ItemFiling.h"

#include <cstdlib>

#include "AcDbDwgFiler.h"

namespace acdbcore {

using AcDbDxf::ValueType;

Acad::ErrorStatus writeDwgItem(AcDbDwgFiler* f, const AcDbDxfItem& item) {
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

Acad::ErrorStatus readDwgItem(AcDbDwgFiler* f, AcDbDxfItem& item) {
    Adesk::Int16 code = 0;
    if (f->readInt16(&code) != Acad::eOk) return f->filerStatus();
    item = AcDbDxfItem();
    item.code = code;
    switch (item.type()) {
    case ValueType::kText:
    case ValueType::kHandle: f->readString(item.text); break;
    case ValueType::kReal: f->readDouble(&item.point[0]); break;
    case ValueType::kPoint2d:
    case ValueType::kPoint3d: {
        AcGePoint3d p;
        f->readPoint3d(&p);
        item.point[0] = p.x;
        item.point[1] = p.y;
        item.point[2] = p.z;
        break;
    }
    case ValueType::kInt16:
    case ValueType::kBool: {
        Adesk::Int16 v = 0;
        f->readInt16(&v);
        item.integer = v;
        break;
    }
    case ValueType::kInt32: {
        Adesk::Int32 v = 0;
        f->readInt32(&v);
        item.integer = v;
        break;
    }
    case ValueType::kInt64: f->readInt64(&item.integer); break;
    case ValueType::kBinary: {
        ads_binary bin{0, nullptr};
        f->readBChunk(&bin);
        if (bin.buf != nullptr) item.bytes.assign(bin.buf, bin.buf + bin.clen);
        std::free(bin.buf);
        break;
    }
    case ValueType::kObjectId: {
        AcDbSoftPointerId id;   // the filer reads any id kind
        f->readSoftPointerId(&id);
        item.id = id;
        break;
    }
    case ValueType::kNone: break;
    case ValueType::kUnknown:
        f->setFilerStatus(Acad::eInvalidResBuf);
        return Acad::eInvalidResBuf;
    }
    return f->filerStatus();
}

}  // namespace acdbcore
