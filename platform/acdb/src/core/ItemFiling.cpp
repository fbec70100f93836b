/*
 * Turns one group into filer calls and back. The item's type picks the call, and for ids the group
 * code picks the reference kind through referenceTypeOf. The write and read switches mirror each
 * other: a type has to use the matching call on both sides, or whatever follows it in the stream
 * is read out of step. The item functions put the code in front because the reader needs it to
 * know the value's type.
 */
#include "core/ItemFiling.h"

#include <algorithm>
#include <cstdlib>

#include "AcDbDwgFiler.h"

namespace acdbcore {

using AcDbDxf::ValueType;

namespace {

constexpr std::size_t kMaxChunk = 32767;   // a binary chunk holds at most this many bytes

template <class Id, class Read>
Acad::ErrorStatus readIdAs(AcDbObjectId& id, Read read) {
    // The filer's readers want a pointer to their own id class, while an item keeps a plain id, so
    // the read goes through a typed local. The copy is made whatever the status is, so a failed
    // read can change id too.
    Id v;
    const Acad::ErrorStatus es = read(&v);
    id = v;
    return es;
}

}  // namespace

// Writer and reader both ask here, so a code has the same kind on both sides. Code 345 gives a
// hard pointer and 360 hard ownership, while 330 passes all the tests and ends as a soft pointer.
int referenceTypeOf(int code) {
    if (code >= 340 && code <= 349) return AcDb::kHardPointerRef;
    if (code >= 350 && code <= 359) return AcDb::kSoftOwnershipRef;
    if (code >= 360 && code <= 369) return AcDb::kHardOwnershipRef;
    if ((code >= 390 && code <= 399) || code == 480 || code == 481) return AcDb::kHardPointerRef;
    return AcDb::kSoftPointerRef;
}

Acad::ErrorStatus writeDwgValue(AcDbDwgFiler* f, const AcDbDxfItem& item) {
    switch (item.type()) {
    case ValueType::kText:
    case ValueType::kHandle: return f->writeString(item.text);
    case ValueType::kReal: return f->writeDouble(item.point[0]);
    case ValueType::kPoint2d:
    // 2D points are filed with three coordinates as well, so both point types share one layout and
    // the reader can treat them alike.
    case ValueType::kPoint3d: return f->writePoint3d(AcGePoint3d(item.point[0], item.point[1], item.point[2]));
    case ValueType::kInt16:
    case ValueType::kBool: return f->writeInt16(static_cast<Adesk::Int16>(item.integer));
    case ValueType::kInt32: return f->writeInt32(static_cast<Adesk::Int32>(item.integer));
    case ValueType::kInt64: return f->writeInt64(item.integer);
    case ValueType::kBinary: {
        ads_binary bin;
        // clen is a short, so the size is capped before the cast: 40000 bytes would otherwise turn
        // into the negative length -25536.
        bin.clen = static_cast<short>(std::min(item.bytes.size(), kMaxChunk));
        // The chunk borrows the item's bytes without a copy, so it must not be used after the item
        // changes or goes away.
        bin.buf = const_cast<char*>(reinterpret_cast<const char*>(item.bytes.data()));
        return f->writeBChunk(bin);
    }
    case ValueType::kObjectId:
        switch (referenceTypeOf(item.code)) {
        case AcDb::kHardOwnershipRef: return f->writeHardOwnershipId(item.id);
        case AcDb::kSoftOwnershipRef: return f->writeSoftOwnershipId(item.id);
        case AcDb::kHardPointerRef: return f->writeHardPointerId(item.id);
        default: return f->writeSoftPointerId(item.id);
        }
    case ValueType::kNone:
    case ValueType::kUnknown: break;
    }
    return f->filerStatus();
}

Acad::ErrorStatus readDwgValue(AcDbDwgFiler* f, AcDbDxfItem& item) {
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
        // Starts at 0, so a read that fails without setting it stores 0 and not an indeterminate
        // value.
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
        // An empty chunk leaves item.bytes as it was; readDwgItem starts from a fresh item, so
        // there it stays empty.
        if (bin.buf != nullptr && bin.clen > 0) item.bytes.assign(bin.buf, bin.buf + bin.clen);
        // The buffer handed out by the filer belongs to this function once its bytes are copied.
        // free accepts null, so the case without a buffer needs no test.
        std::free(bin.buf);
        break;
    }
    case ValueType::kObjectId:
        switch (referenceTypeOf(item.code)) {
        case AcDb::kHardOwnershipRef:
            readIdAs<AcDbHardOwnershipId>(item.id, [f](auto* v) { return f->readHardOwnershipId(v); });
            break;
        case AcDb::kSoftOwnershipRef:
            readIdAs<AcDbSoftOwnershipId>(item.id, [f](auto* v) { return f->readSoftOwnershipId(v); });
            break;
        case AcDb::kHardPointerRef:
            readIdAs<AcDbHardPointerId>(item.id, [f](auto* v) { return f->readHardPointerId(v); });
            break;
        default:
            readIdAs<AcDbSoftPointerId>(item.id, [f](auto* v) { return f->readSoftPointerId(v); });
            break;
        }
        break;
    case ValueType::kNone:
    case ValueType::kUnknown: break;
    }
    // The results of the single reads above are not looked at; the filer's own status answers for
    // them.
    return f->filerStatus();
}

Acad::ErrorStatus writeDwgItem(AcDbDwgFiler* f, const AcDbDxfItem& item) {
    f->writeInt16(static_cast<Adesk::Int16>(item.code));
    return writeDwgValue(f, item);
}

Acad::ErrorStatus readDwgItem(AcDbDwgFiler* f, AcDbDxfItem& item) {
    Adesk::Int16 code = 0;
    if (f->readInt16(&code) != Acad::eOk) return f->filerStatus();
    // The whole item is reset before the code is set, so no text, bytes or id of an earlier group
    // survives in an item that is used again.
    item = AcDbDxfItem();
    item.code = code;
    // Without a known type there is no telling how many bytes the value takes, so reading cannot
    // go on past this code. The filer's status is set as well, which lets callers that only look
    // there see the failure.
    if (item.type() == ValueType::kUnknown) {
        f->setFilerStatus(Acad::eInvalidResBuf);
        return Acad::eInvalidResBuf;
    }
    return readDwgValue(f, item);
}

}  // namespace acdbcore
