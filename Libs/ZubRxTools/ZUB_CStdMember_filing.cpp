// Filing of the member store. One order for DWG and DXF, item by item:
//    1 format version             Int16 2                       (70, 2)
//    2 reference kinds of ids     int list                      90 count, 90 per value
//    3 kinds of id arrays         int list                      90 count, 90 per value
//    4 int members                int list                      90 count, 90 per value
//    5 double members             Int32 n, n Double             90 count, 40 per value
//    6 id members                 Int32 n, n ids by their kind  90 count, 330/340/350/360
//    7 point members              Int32 n, n Point3d            90 count, 10 per point
//    8 string members             Int32 n, n String             90 count, 1 per string
//    9..13 int, double, id, point and string arrays: Int32 m (90 m), then m lists in the form of
//          items 4..8; an id list takes the one kind of its id-array member
//   14 reserved                   20 Int32 0                    20 (90, 0)
// Items 2 and 3 are absent below version 2. The lists go through the array filers.
//
// Reading lays the file's values over the store's members kind by kind: element i replaces
// member i or is appended, members beyond the file's count keep their values; a store grows and
// never shrinks. Every kind is read into locals and merged only when it was read completely, so
// a filer error ends the read with the kinds before it merged and the kind being read dropped.
//
// Counts from the file are checked before they drive anything: a negative count is an error
// (Acad::eInvalidInput, reported), and no count sizes an allocation: lists grow one element
// read at a time and the array filers stop at the first element that cannot be read (test:
// StdMemberFiling.NegativeCountIsAnError).
#include "ZUB_CStdMember.h"

#include <memory>
#include <new>
#include <vector>

#include "AcDbObject.h"
#include "PDB_Error.h"
#include "ZubArrayFiler.h"
#include "detail/ZubCheck.h"

namespace {

constexpr Adesk::Int16 kFormatVersion = 2;
constexpr int kReservedCount = 20;

constexpr AcDb::DxfCode kDxfVersionCode = AcDb::kDxfInt16;  // 70
constexpr AcDb::DxfCode kDxfCountCode = AcDb::kDxfInt32;    // 90
constexpr const ACHAR* kExpectedGroupCode = L"\nError: expected group code %d";
constexpr const ACHAR* kNegativeCount = L"\nError: negative count %d";

// A null filer is the caller's fault, reported once here.
[[nodiscard]] bool filerGiven(const void* pFiler, int line) {
    ZubInternalError(pFiler != nullptr, __FILE__, line);
    return pFiler != nullptr;
}

// Lays `read` over `members` (see the merge rule above).
template <class ArrayT>
void mergeInto(ArrayT& members, const ArrayT& read) {
    for (int i = 0; i < read.length(); ++i) {
        if (i < members.length()) members[i] = read[i];
        else members.append(read[i]);
    }
}

void mergeInto(CStringArray& members, const CStringArray& read) {
    for (INT_PTR i = 0; i < read.GetSize(); ++i) {
        if (i < members.GetSize()) members[i] = read[i];
        else members.Add(read[i]);
    }
}

template <class Holder>
void mergeArraysInto(Holder& holder, std::vector<std::unique_ptr<typename Holder::ArrayType>>& read) {
    for (std::size_t i = 0; i < read.size(); ++i)
        holder.replaceAt(static_cast<INT_PTR>(i), std::move(read[i]));
}

// Pads a kind list with soft pointers up to `count` entries.
void padKinds(AcDbIntArray& kinds, int count) {
    while (kinds.length() < count) kinds.append(ZUB_CStdMember::kSoftPointerId);
}

// ---- DWG ----------------------------------------------------------------------------------

// Looks at the next Int32 count without taking it. A count that cannot be read gives the
// filer's status; a negative one sets the filer's status to eInvalidInput.
Acad::ErrorStatus checkDwgCount(AcDbDwgFiler* pFiler) {
    const Adesk::Int64 at = pFiler->tell();
    Adesk::Int32 count = 0;
    if (pFiler->readInt32(&count) != Acad::eOk) return pFiler->filerStatus();
    if (!ZUB_CHECK(pFiler->seek(at, 0) == Acad::eOk)) {
        pFiler->setFilerStatus(Acad::eFilerError);
        return Acad::eFilerError;
    }
    if (!ZUB_CHECK(count >= 0)) {
        pFiler->setFilerStatus(Acad::eInvalidInput);
        return Acad::eInvalidInput;
    }
    return Acad::eOk;
}

// ---- DXF ----------------------------------------------------------------------------------

// Looks at the next item, which must be a count (group 90) of at least 0, without taking it.
// A wrong group is left to the array filer, which pushes it back and sets status 50.
Acad::ErrorStatus checkDxfCount(AcDbDxfFiler* pFiler) {
    resbuf rb{};
    rb.restype = RTNONE;
    if (pFiler->readItem(&rb) != Acad::eOk) {
        if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
        return pFiler->setError(Acad::eInvalidDxfCode, kExpectedGroupCode, static_cast<int>(kDxfCountCode));
    }
    const bool negative = rb.restype == kDxfCountCode && rb.resval.rlong < 0;
    const Adesk::Int32 count = negative ? rb.resval.rlong : 0;
    pFiler->pushBackItem();
    if (!negative) return Acad::eOk;
    ZubInternalError(0, __FILE__, __LINE__);
    return pFiler->setError(Acad::eInvalidInput, kNegativeCount, static_cast<int>(count));
}

// The count check and the taking of a count of both filer kinds under one name each.
Acad::ErrorStatus checkCount(AcDbDwgFiler* pFiler) { return checkDwgCount(pFiler); }
Acad::ErrorStatus checkCount(AcDbDxfFiler* pFiler) { return checkDxfCount(pFiler); }
Acad::ErrorStatus takeCount(AcDbDwgFiler* pFiler, Adesk::Int32& count) {
    return pFiler->readInt32(&count) != Acad::eOk ? pFiler->filerStatus() : Acad::eOk;
}
Acad::ErrorStatus takeCount(AcDbDxfFiler* pFiler, Adesk::Int32& count) {
    resbuf rb{};
    if (pFiler->readItem(&rb) != Acad::eOk) return pFiler->filerStatus();
    count = rb.resval.rlong;
    return Acad::eOk;
}

// readOne(filer, list) with one of the array filers, after the count check; so that reading the
// members is written once for DWG and DXF (readMembers).
template <class Filer, class ArrayT, class ReadList>
Acad::ErrorStatus readList(Filer* pFiler, ArrayT& list, ReadList readOne) {
    const Acad::ErrorStatus es = checkCount(pFiler);
    if (es != Acad::eOk) return es;
    return readOne(pFiler, list);
}

// The count m of an array kind, then m lists into new arrays.
template <class Filer, class ArrayT, class ReadList>
Acad::ErrorStatus readLists(Filer* pFiler, std::vector<std::unique_ptr<ArrayT>>& lists, ReadList readOne) {
    Adesk::Int32 count = 0;
    Acad::ErrorStatus es = checkCount(pFiler);
    if (es != Acad::eOk) return es;
    if ((es = takeCount(pFiler, count)) != Acad::eOk) return es;
    for (Adesk::Int32 i = 0; i < count; ++i) {
        std::unique_ptr<ArrayT> list;
        try {
            list = std::make_unique<ArrayT>();
        } catch (const std::bad_alloc&) {
            return Acad::eOutOfMemory;
        }
        es = readList(pFiler, *list, [&readOne, i](Filer* f, ArrayT& l) { return readOne(f, l, static_cast<int>(i)); });
        if (es != Acad::eOk) return es;
        lists.push_back(std::move(list));
    }
    return pFiler->filerStatus();
}

// Reads one item that must carry `code`; else the item is pushed back and status 50 set.
// The writers of both filer kinds under one name each (writeMembers).
Acad::ErrorStatus writeVersion(AcDbDwgFiler* f, Adesk::Int16 v) { return f->writeInt16(v); }
Acad::ErrorStatus writeVersion(AcDbDxfFiler* f, Adesk::Int16 v) { return f->writeInt16(kDxfVersionCode, v); }
Acad::ErrorStatus writeCount(AcDbDwgFiler* f, Adesk::Int32 n) { return f->writeInt32(n); }
Acad::ErrorStatus writeCount(AcDbDxfFiler* f, Adesk::Int32 n) { return f->writeInt32(kDxfCountCode, n); }
Acad::ErrorStatus outArray(AcDbDwgFiler* f, const AcDbIntArray& a) { return dwgOutIntArray(f, a); }
Acad::ErrorStatus outArray(AcDbDxfFiler* f, const AcDbIntArray& a) { return dxfOutIntArray(f, a); }
Acad::ErrorStatus outArray(AcDbDwgFiler* f, const AcGeDoubleArray& a) { return dwgOutDoubleArray(f, a); }
Acad::ErrorStatus outArray(AcDbDxfFiler* f, const AcGeDoubleArray& a) { return dxfOutDoubleArray(f, a); }
Acad::ErrorStatus outArray(AcDbDwgFiler* f, const AcGePoint3dArray& a) { return dwgOutPoint3dArray(f, a); }
Acad::ErrorStatus outArray(AcDbDxfFiler* f, const AcGePoint3dArray& a) { return dxfOutPoint3dArray(f, a); }
Acad::ErrorStatus outArray(AcDbDwgFiler* f, const CStringArray& a) { return dwgOutCStringArray(f, a); }
Acad::ErrorStatus outArray(AcDbDxfFiler* f, const CStringArray& a) { return dxfOutCStringArray(f, a); }
Acad::ErrorStatus outIdArrayOfKinds(AcDbDwgFiler* f, const AcDbObjectIdArray& a, const AcDbIntArray& kinds) {
    return dwgOutObjectIdArrayOfKinds(f, a, kinds);
}
Acad::ErrorStatus outIdArrayOfKinds(AcDbDxfFiler* f, const AcDbObjectIdArray& a, const AcDbIntArray& kinds) {
    return dxfOutObjectIdArrayOfKinds(f, a, kinds);
}
Acad::ErrorStatus outIdArrayOfKind(AcDbDwgFiler* f, const AcDbObjectIdArray& a, int kind) {
    return dwgOutObjectIdArrayOfKind(f, a, kind);
}
Acad::ErrorStatus outIdArrayOfKind(AcDbDxfFiler* f, const AcDbObjectIdArray& a, int kind) {
    return dxfOutObjectIdArrayOfKind(f, a, kind);
}

Acad::ErrorStatus inArray(AcDbDwgFiler* f, AcDbIntArray& a) { return dwgInIntArray(f, a); }
Acad::ErrorStatus inArray(AcDbDxfFiler* f, AcDbIntArray& a) { return dxfInIntArray(f, a); }
Acad::ErrorStatus inArray(AcDbDwgFiler* f, AcGeDoubleArray& a) { return dwgInDoubleArray(f, a); }
Acad::ErrorStatus inArray(AcDbDxfFiler* f, AcGeDoubleArray& a) { return dxfInDoubleArray(f, a); }
Acad::ErrorStatus inArray(AcDbDwgFiler* f, AcGePoint3dArray& a) { return dwgInPoint3dArray(f, a); }
Acad::ErrorStatus inArray(AcDbDxfFiler* f, AcGePoint3dArray& a) { return dxfInPoint3dArray(f, a); }
Acad::ErrorStatus inArray(AcDbDwgFiler* f, CStringArray& a) { return dwgInCStringArray(f, a); }
Acad::ErrorStatus inArray(AcDbDxfFiler* f, CStringArray& a) { return dxfInCStringArray(f, a); }
Acad::ErrorStatus inIdArrayOfKinds(AcDbDwgFiler* f, AcDbObjectIdArray& a, const AcDbIntArray& kinds) {
    return dwgInObjectIdArrayOfKinds(f, a, kinds);
}
Acad::ErrorStatus inIdArrayOfKinds(AcDbDxfFiler* f, AcDbObjectIdArray& a, const AcDbIntArray& kinds) {
    return dxfInObjectIdArrayOfKinds(f, a, kinds);
}
Acad::ErrorStatus inIdArrayOfKind(AcDbDwgFiler* f, AcDbObjectIdArray& a, int kind) {
    return dwgInObjectIdArrayOfKind(f, a, kind);
}
Acad::ErrorStatus inIdArrayOfKind(AcDbDxfFiler* f, AcDbObjectIdArray& a, int kind) {
    return dxfInObjectIdArrayOfKind(f, a, kind);
}

Acad::ErrorStatus readDxfExpected(AcDbDxfFiler* pFiler, resbuf& rb, AcDb::DxfCode code) {
    rb = resbuf{};
    rb.restype = RTNONE;
    const Acad::ErrorStatus es = pFiler->readItem(&rb);
    if (es == Acad::eOk && rb.restype == code) return Acad::eOk;
    if (es == Acad::eOk) pFiler->pushBackItem();
    else if (pFiler->filerStatus() != Acad::eOk) return pFiler->filerStatus();
    return pFiler->setError(Acad::eInvalidDxfCode, kExpectedGroupCode, static_cast<int>(code));
}

}  // namespace

// ---- DWG ------------------------------------------------------------------------------------

// Writes the version and the members in the same order to both filer kinds; the first failure
// ends the writing and is returned.
template <class Filer>
Acad::ErrorStatus ZUB_CStdMember::writeMembers(Filer* pFiler) const {
    Acad::ErrorStatus es = writeVersion(pFiler, kFormatVersion);
    auto step = [&es](Acad::ErrorStatus next) {
        es = next;
        return es == Acad::eOk;
    };
    if (es != Acad::eOk) return es;
    if (!step(outArray(pFiler, m_idKinds))) return es;
    if (!step(outArray(pFiler, m_idArrayKinds))) return es;
    if (!step(outArray(pFiler, m_ints))) return es;
    if (!step(outArray(pFiler, m_doubles))) return es;
    if (!step(outIdArrayOfKinds(pFiler, m_ids, m_idKinds))) return es;
    if (!step(outArray(pFiler, m_points))) return es;
    if (!step(outArray(pFiler, m_strings))) return es;

    auto writeLists = [&](const auto& holder, auto writeList) {
        if (!step(writeCount(pFiler, static_cast<Adesk::Int32>(holder.GetSize())))) return false;
        for (INT_PTR i = 0; i < holder.GetSize(); ++i)
            if (!step(writeList(*holder.arrayAt(i), static_cast<int>(i)))) return false;
        return true;
    };
    const auto out = [pFiler](const auto& a, int) { return outArray(pFiler, a); };
    if (!writeLists(m_intArrays, out)) return es;
    if (!writeLists(m_doubleArrays, out)) return es;
    if (!writeLists(m_idArrays, [&](const AcDbObjectIdArray& a, int i) {
            return outIdArrayOfKind(pFiler, a, idArrayKindOf(i));
        }))
        return es;
    if (!writeLists(m_pointArrays, out)) return es;
    if (!writeLists(m_stringArrays, out)) return es;
    for (int i = 0; i < kReservedCount; ++i)
        if (!step(writeCount(pFiler, 0))) return es;
    return pFiler->filerStatus();
}

Acad::ErrorStatus ZUB_CStdMember::dwgOutStdMember(AcDbDwgFiler* pFiler) const {
    if (m_valid == 0) return Acad::eInvalidOwnerObject;
    if (!filerGiven(pFiler, __LINE__)) return Acad::eNullObjectPointer;
    return writeMembers(pFiler);
}

// Reads the members after the version, in the same order from both filer kinds, merging each
// list over the members when it is complete; the first failure ends the reading.
template <class Filer>
Acad::ErrorStatus ZUB_CStdMember::readMembers(Filer* pFiler, Adesk::Int16 version) {
    const auto in = [](Filer* f, auto& a) { return inArray(f, a); };
    const auto inOf = [](Filer* f, auto& a, int) { return inArray(f, a); };
    m_version = version;
    Acad::ErrorStatus es = Acad::eOk;

    if (version >= kFormatVersion) {
        AcDbIntArray idKinds, idArrayKinds;
        if ((es = readList(pFiler, idKinds, in)) != Acad::eOk) return es;
        mergeInto(m_idKinds, idKinds);
        if ((es = readList(pFiler, idArrayKinds, in)) != Acad::eOk) return es;
        mergeInto(m_idArrayKinds, idArrayKinds);
    }
    padKinds(m_idKinds, m_ids.length());
    padKinds(m_idArrayKinds, static_cast<int>(m_idArrays.GetSize()));
    m_version = kFormatVersion;

    AcDbIntArray ints;
    if ((es = readList(pFiler, ints, in)) != Acad::eOk) return es;
    mergeInto(m_ints, ints);
    AcGeDoubleArray doubles;
    if ((es = readList(pFiler, doubles, in)) != Acad::eOk) return es;
    mergeInto(m_doubles, doubles);
    AcDbObjectIdArray ids;
    es = readList(pFiler, ids, [this](Filer* f, AcDbObjectIdArray& a) {
        return inIdArrayOfKinds(f, a, m_idKinds);
    });
    if (es != Acad::eOk) return es;
    mergeInto(m_ids, ids);
    padKinds(m_idKinds, m_ids.length());
    AcGePoint3dArray points;
    if ((es = readList(pFiler, points, in)) != Acad::eOk) return es;
    mergeInto(m_points, points);
    CStringArray strings;
    if ((es = readList(pFiler, strings, in)) != Acad::eOk) return es;
    mergeInto(m_strings, strings);

    std::vector<std::unique_ptr<AcDbIntArray>> intArrays;
    es = readLists(pFiler, intArrays, inOf);
    if (es != Acad::eOk) return es;
    mergeArraysInto(m_intArrays, intArrays);
    std::vector<std::unique_ptr<AcGeDoubleArray>> doubleArrays;
    es = readLists(pFiler, doubleArrays, inOf);
    if (es != Acad::eOk) return es;
    mergeArraysInto(m_doubleArrays, doubleArrays);
    std::vector<std::unique_ptr<AcDbObjectIdArray>> idArrays;
    es = readLists(pFiler, idArrays, [this](Filer* f, AcDbObjectIdArray& a, int i) {
        return inIdArrayOfKind(f, a, idArrayKindOf(i));
    });
    if (es != Acad::eOk) return es;
    mergeArraysInto(m_idArrays, idArrays);
    padKinds(m_idArrayKinds, static_cast<int>(m_idArrays.GetSize()));
    std::vector<std::unique_ptr<AcGePoint3dArray>> pointArrays;
    es = readLists(pFiler, pointArrays, inOf);
    if (es != Acad::eOk) return es;
    mergeArraysInto(m_pointArrays, pointArrays);
    std::vector<std::unique_ptr<CStringArray>> stringArrays;
    es = readLists(pFiler, stringArrays, inOf);
    if (es != Acad::eOk) return es;
    mergeArraysInto(m_stringArrays, stringArrays);

    return Acad::eOk;
}

Acad::ErrorStatus ZUB_CStdMember::dwgInStdMember(AcDbDwgFiler* pFiler) {
    if (m_valid == 0) return Acad::eInvalidOwnerObject;
    if (!filerGiven(pFiler, __LINE__)) return Acad::eNullObjectPointer;
    Adesk::Int16 version = 0;
    if (pFiler->readInt16(&version) != Acad::eOk) return pFiler->filerStatus();
    if (Acad::ErrorStatus es = readMembers(pFiler, version); es != Acad::eOk) return es;

    for (int i = 0; i < kReservedCount; ++i) {
        Adesk::Int32 reserved = 0;
        if (pFiler->readInt32(&reserved) != Acad::eOk) return pFiler->filerStatus();
    }
    return pFiler->filerStatus();
}

// ---- DXF ------------------------------------------------------------------------------------

Acad::ErrorStatus ZUB_CStdMember::dxfOutStdMember(AcDbDxfFiler* pFiler) const {
    if (m_valid == 0) return Acad::eInvalidOwnerObject;
    if (!filerGiven(pFiler, __LINE__)) return Acad::eNullObjectPointer;
    m_owner->assertReadEnabled();
    return writeMembers(pFiler);
}

Acad::ErrorStatus ZUB_CStdMember::dxfInStdMember(AcDbDxfFiler* pFiler) {
    if (m_valid == 0) return Acad::eInvalidOwnerObject;
    if (!filerGiven(pFiler, __LINE__)) return Acad::eNullObjectPointer;
    if (m_callAssertWriteEnabled != nullptr)
        m_callAssertWriteEnabled(m_ownerClass, m_owner, m_autoUndo, m_recordModified);

    resbuf rb{};
    if (readDxfExpected(pFiler, rb, kDxfVersionCode) != Acad::eOk) return pFiler->filerStatus();
    const Adesk::Int16 version = rb.resval.rint;
    if (Acad::ErrorStatus es = readMembers(pFiler, version); es != Acad::eOk) return es;

    for (int i = 0; i < kReservedCount; ++i)
        if (readDxfExpected(pFiler, rb, kDxfCountCode) != Acad::eOk) return pFiler->filerStatus();
    return pFiler->filerStatus();
}

// ---- partial undo ---------------------------------------------------------------------------

Acad::ErrorStatus ZUB_CStdMember::applyPartialUndoStdMember(AcDbDwgFiler* pFiler) {
    if (m_valid == 0) return Acad::eInvalidOwnerObject;
    if (m_owner == nullptr) return Acad::eOk;
    if (!filerGiven(pFiler, __LINE__)) return Acad::eNullObjectPointer;
    Adesk::Int16 memberType = 0;
    Adesk::Int32 index = 0;
    if (pFiler->readInt16(&memberType) != Acad::eOk) return pFiler->filerStatus();
    if (pFiler->readInt32(&index) != Acad::eOk) return pFiler->filerStatus();
    const int at = index;
    constexpr int kNotify = 1;
    Acad::ErrorStatus es = Acad::eOk;
    switch (memberType) {
    case kIntMember: {
        Adesk::Int32 v = 0;
        if ((es = pFiler->readInt32(&v)) != Acad::eOk) return es;
        setIntMember(at, v, kNotify);
        break;
    }
    case kDoubleMember: {
        double v = 0.0;
        if ((es = pFiler->readDouble(&v)) != Acad::eOk) return es;
        setDoubleMember(at, v, kNotify);
        break;
    }
    case kObjectIdMember: {
        AcDbObjectId v;
        if ((es = dwgInObjectIdOfKind(pFiler, v, at >= 0 ? idKindOf(at) : 0)) != Acad::eOk) return es;
        setObjectIdMember(at, v, kNotify);
        break;
    }
    case kPoint3dMember: {
        AcGePoint3d v;
        if ((es = pFiler->readPoint3d(&v)) != Acad::eOk) return es;
        setPoint3dMember(at, v, kNotify);
        break;
    }
    case kCStringMember: {
        std::wstring v;
        if ((es = pFiler->readString(v)) != Acad::eOk) return es;
        setCStringMember(at, CString(v.c_str()), kNotify);
        break;
    }
    case kIntArrayMember: {
        AcDbIntArray v;
        if ((es = readList(pFiler, v, dwgInIntArray)) != Acad::eOk) return es;
        setIntArrayMember(at, v, kNotify);
        break;
    }
    case kDoubleArrayMember: {
        AcGeDoubleArray v;
        if ((es = readList(pFiler, v, dwgInDoubleArray)) != Acad::eOk) return es;
        setDoubleArrayMember(at, v, kNotify);
        break;
    }
    case kObjectIdArrayMember: {
        AcDbObjectIdArray v;
        const int kind = at >= 0 ? idArrayKindOf(at) : 0;
        es = readList(pFiler, v, [kind](AcDbDwgFiler* f, AcDbObjectIdArray& a) {
            return dwgInObjectIdArrayOfKind(f, a, kind);
        });
        if (es != Acad::eOk) return es;
        setObjectIdArrayMember(at, v, kNotify);
        break;
    }
    case kPoint3dArrayMember: {
        AcGePoint3dArray v;
        if ((es = readList(pFiler, v, dwgInPoint3dArray)) != Acad::eOk) return es;
        setPoint3dArrayMember(at, v, kNotify);
        break;
    }
    case kCStringArrayMember: {
        CStringArray v;
        if ((es = readList(pFiler, v, dwgInCStringArray)) != Acad::eOk) return es;
        setCStringArrayMember(at, v, kNotify);
        break;
    }
    default: break;  // an unknown kind changes nothing
    }
    return pFiler->filerStatus();
}
