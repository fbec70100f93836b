// Array filers. Filing order, the same for every element type:
//   DWG: Int32 count, then element 0 .. count-1 with the type's writer.
//   DXF: group 90 with the count, then one group per element (90, 40, 10, 1, 330-360).
// The writers and readers of each form sit side by side and share one template each, so the
// element step is the only thing that differs between types.
#include "ZubArrayFiler.h"

#include <string>

#include "PDB_Error.h"


namespace {

// Reference kinds of object ids, as the member store numbers them.
enum ZubIdKind : int {
    kIdSoftPointer = 0,
    kIdHardPointer = 1,
    kIdSoftOwnership = 2,
    kIdHardOwnership = 3,
};

// DXF group codes of the array forms.
constexpr AcDb::DxfCode kDxfCountCode = AcDb::kDxfInt32;     // 90, the element count
constexpr AcDb::DxfCode kDxfIntCode = AcDb::kDxfInt32;       // 90
constexpr AcDb::DxfCode kDxfDoubleCode = AcDb::kDxfReal;     // 40
constexpr AcDb::DxfCode kDxfPointCode = AcDb::kDxfXCoord;    // 10
constexpr AcDb::DxfCode kDxfStringCode = AcDb::kDxfText;     // 1
// Indexed by the reference kind.
constexpr AcDb::DxfCode kDxfIdCodes[] = {AcDb::kDxfSoftPointerId, AcDb::kDxfHardPointerId,
                                         AcDb::kDxfSoftOwnershipId, AcDb::kDxfHardOwnershipId};

constexpr const ACHAR* kExpectedGroupCode = L"\nError: expected group code %d";

// Unknown kinds are filed as soft pointers.
int idKindOf(int kind) {
    return kind >= kIdHardPointer && kind <= kIdHardOwnership ? kind : kIdSoftPointer;
}

// Kind of the id at index i; beyond the end of the kinds array, a soft pointer.
int idKindAt(const AcArray<int>& kinds, int i) {
    return i < kinds.length() ? idKindOf(kinds[i]) : kIdSoftPointer;
}

AcDb::DxfCode dxfIdCodeOf(int kind) {
    return kDxfIdCodes[idKindOf(kind)];
}

// A null filer is the caller's fault; every function reports it once here.
[[nodiscard]] bool filerGiven(const void* pFiler, int line) {
    ZubInternalError(pFiler != nullptr, L"ZubArrayFiler", line);
    return pFiler != nullptr;
}

// The two container families filed here: the host's AcArray and the class library's
// CStringArray.
template <class T>
int lengthOf(const AcArray<T>& arr) {
    return arr.length();
}
int lengthOf(const CStringArray& arr) {
    return static_cast<int>(arr.GetSize());
}
template <class T>
void clearArray(AcArray<T>& arr) {
    arr.removeAll();
}
void clearArray(CStringArray& arr) {
    arr.RemoveAll();
}
template <class T>
void appendTo(AcArray<T>& arr, const T& value) {
    arr.append(value);
}
void appendTo(CStringArray& arr, const CString& value) {
    arr.Add(value);
}

// ---- DWG ----------------------------------------------------------------------------------

Acad::ErrorStatus writeIdOfKind(AcDbDwgFiler* pFiler, const AcDbObjectId& id, int kind) {
    switch (idKindOf(kind)) {
    case kIdHardPointer: return pFiler->writeHardPointerId(id);
    case kIdSoftOwnership: return pFiler->writeSoftOwnershipId(id);
    case kIdHardOwnership: return pFiler->writeHardOwnershipId(id);
    default: return pFiler->writeSoftPointerId(id);
    }
}

// Reads into a null id of the kind's type, so a failed read leaves the null id.
Acad::ErrorStatus readIdOfKind(AcDbDwgFiler* pFiler, AcDbObjectId& id, int kind) {
    Acad::ErrorStatus es = Acad::eOk;
    switch (idKindOf(kind)) {
    case kIdHardPointer: {
        AcDbHardPointerId value;
        es = pFiler->readHardPointerId(&value);
        id = value;
        break;
    }
    case kIdSoftOwnership: {
        AcDbSoftOwnershipId value;
        es = pFiler->readSoftOwnershipId(&value);
        id = value;
        break;
    }
    case kIdHardOwnership: {
        AcDbHardOwnershipId value;
        es = pFiler->readHardOwnershipId(&value);
        id = value;
        break;
    }
    default: {
        AcDbSoftPointerId value;
        es = pFiler->readSoftPointerId(&value);
        id = value;
        break;
    }
    }
    if (es != Acad::eOk) id = AcDbObjectId::kNull;
    return es;
}

// writeOne(filer, element, index). The element writes are not tested one by one: a failing
// filer keeps its status, and the final status tells the caller.
template <class Array, class WriteOne>
Acad::ErrorStatus dwgOutArray(AcDbDwgFiler* pFiler, const Array& arr, WriteOne writeOne, int line) {
    if (!filerGiven(pFiler, line)) return Acad::eNullObjectPointer;
    const int n = lengthOf(arr);
    if (pFiler->writeInt32(n) != Acad::eOk) return pFiler->filerStatus();
    for (int i = 0; i < n; ++i) writeOne(pFiler, arr[i], i);
    return pFiler->filerStatus();
}

// readOne(filer, array, index) appends the element read, or the type's null value when its read
// fails, and returns the read's status. Reading ends at the first failed element: the count
// comes from the data itself, and a damaged count (up to 2^31) must not drive the loop past the
// end of the data (test: ArrayFilerTest.DwgReadStopsAtFirstFailedElement).
template <class Array, class ReadOne>
Acad::ErrorStatus dwgInArray(AcDbDwgFiler* pFiler, Array& arr, ReadOne readOne, int line) {
    if (!filerGiven(pFiler, line)) return Acad::eNullObjectPointer;
    clearArray(arr);
    Adesk::Int32 count = 0;
    if (pFiler->readInt32(&count) != Acad::eOk) return pFiler->filerStatus();
    for (Adesk::Int32 i = 0; i < count; ++i) {
        if (readOne(pFiler, arr, static_cast<int>(i)) != Acad::eOk) break;
    }
    return pFiler->filerStatus();
}

// ---- DXF ----------------------------------------------------------------------------------

// Reads the next item and checks its group code. A wrong item is pushed back for the next
// reader and a missing one (end of the object's items) is reported the same way, both through
// the filer's error. A filer that failed on its own keeps its own status.
Acad::ErrorStatus readExpected(AcDbDxfFiler* pFiler, resbuf& rb, AcDb::DxfCode expected) {
    rb = resbuf{};
    rb.restype = RTNONE;
    const Acad::ErrorStatus es = pFiler->readItem(&rb);
    if (es == Acad::eOk && rb.restype == expected) return Acad::eOk;
    if (es == Acad::eOk) {
        pFiler->pushBackItem();
    } else if (pFiler->filerStatus() != Acad::eOk) {
        return pFiler->filerStatus();
    }
    return pFiler->setError(Acad::eInvalidDxfCode, kExpectedGroupCode, static_cast<int>(expected));
}

// writeOne(filer, element, index); statuses not tested, as for DWG.
template <class Array, class WriteOne>
Acad::ErrorStatus dxfOutArray(AcDbDxfFiler* pFiler, const Array& arr, WriteOne writeOne, int line) {
    if (!filerGiven(pFiler, line)) return Acad::eNullObjectPointer;
    const int n = lengthOf(arr);
    if (pFiler->writeInt32(kDxfCountCode, n) != Acad::eOk) return pFiler->filerStatus();
    for (int i = 0; i < n; ++i) writeOne(pFiler, arr[i], i);
    return pFiler->filerStatus();
}

// codeAt(index) gives the expected group of an element, valueOf(item) its value. A negative
// count reads as empty; a count larger than the items ends at the first missing group.
template <class Array, class CodeAt, class ValueOf>
Acad::ErrorStatus dxfInArray(AcDbDxfFiler* pFiler, Array& arr, CodeAt codeAt, ValueOf valueOf,
                             int line) {
    if (!filerGiven(pFiler, line)) return Acad::eNullObjectPointer;
    clearArray(arr);
    resbuf rb{};
    if (readExpected(pFiler, rb, kDxfCountCode) != Acad::eOk) return pFiler->filerStatus();
    const Adesk::Int32 count = rb.resval.rlong;
    for (Adesk::Int32 i = 0; i < count; ++i) {
        if (readExpected(pFiler, rb, codeAt(static_cast<int>(i))) != Acad::eOk)
            return pFiler->filerStatus();
        appendTo(arr, valueOf(rb));
    }
    return pFiler->filerStatus();
}

AcDbObjectId idOfItem(const resbuf& rb) {
    AcDbObjectId id;
    if (acdbGetObjectId(id, rb.resval.rlname) != Acad::eOk) id = AcDbObjectId::kNull;
    return id;
}

}  // namespace

// ---- DWG: ints, doubles, points, strings ---------------------------------------------------

Acad::ErrorStatus dwgOutIntArray(AcDbDwgFiler* pFiler, const AcArray<int>& arr) {
    return dwgOutArray(pFiler, arr, [](AcDbDwgFiler* f, int v, int) { f->writeInt32(v); }, __LINE__);
}

Acad::ErrorStatus dwgInIntArray(AcDbDwgFiler* pFiler, AcArray<int>& arr) {
    return dwgInArray(
        pFiler, arr,
        [](AcDbDwgFiler* f, AcArray<int>& a, int) {
            Adesk::Int32 v = 0;
            const Acad::ErrorStatus es = f->readInt32(&v);
            a.append(es == Acad::eOk ? v : 0);
            return es;
        },
        __LINE__);
}

Acad::ErrorStatus dwgOutDoubleArray(AcDbDwgFiler* pFiler, const AcArray<double>& arr) {
    return dwgOutArray(pFiler, arr, [](AcDbDwgFiler* f, double v, int) { f->writeDouble(v); },
                       __LINE__);
}

Acad::ErrorStatus dwgInDoubleArray(AcDbDwgFiler* pFiler, AcArray<double>& arr) {
    return dwgInArray(
        pFiler, arr,
        [](AcDbDwgFiler* f, AcArray<double>& a, int) {
            double v = 0.0;
            const Acad::ErrorStatus es = f->readDouble(&v);
            a.append(es == Acad::eOk ? v : 0.0);
            return es;
        },
        __LINE__);
}

Acad::ErrorStatus dwgOutPoint3dArray(AcDbDwgFiler* pFiler, const AcArray<AcGePoint3d>& arr) {
    return dwgOutArray(
        pFiler, arr, [](AcDbDwgFiler* f, const AcGePoint3d& p, int) { f->writePoint3d(p); },
        __LINE__);
}

// A failed point read appends the origin, like the null values of the other types (test:
// ArrayFilerTest.DwgReadStopsAtFirstFailedElement).
Acad::ErrorStatus dwgInPoint3dArray(AcDbDwgFiler* pFiler, AcArray<AcGePoint3d>& arr) {
    return dwgInArray(
        pFiler, arr,
        [](AcDbDwgFiler* f, AcArray<AcGePoint3d>& a, int) {
            AcGePoint3d p = AcGePoint3d::kOrigin;
            const Acad::ErrorStatus es = f->readPoint3d(&p);
            a.append(es == Acad::eOk ? p : AcGePoint3d::kOrigin);
            return es;
        },
        __LINE__);
}

Acad::ErrorStatus dwgOutCStringArray(AcDbDwgFiler* pFiler, const CStringArray& arr) {
    return dwgOutArray(
        pFiler, arr, [](AcDbDwgFiler* f, const CString& s, int) { f->writeString(s.GetString()); },
        __LINE__);
}

Acad::ErrorStatus dwgInCStringArray(AcDbDwgFiler* pFiler, CStringArray& arr) {
    return dwgInArray(
        pFiler, arr,
        [](AcDbDwgFiler* f, CStringArray& a, int) {
            std::wstring text;
            const Acad::ErrorStatus es = f->readString(text);
            a.Add(es == Acad::eOk ? CString(text.c_str()) : CString());
            return es;
        },
        __LINE__);
}

// ---- DWG: object ids ------------------------------------------------------------------------

Acad::ErrorStatus dwgOutObjectIdArray(AcDbDwgFiler* pFiler, const AcArray<AcDbObjectId>& arr) {
    return dwgOutObjectIdArrayOfKind(pFiler, arr, kIdSoftPointer);
}

Acad::ErrorStatus dwgInObjectIdArray(AcDbDwgFiler* pFiler, AcArray<AcDbObjectId>& arr) {
    return dwgInObjectIdArrayOfKind(pFiler, arr, kIdSoftPointer);
}

Acad::ErrorStatus dwgOutObjectIdOfKind(AcDbDwgFiler* pFiler, const AcDbObjectId& id, const int& kind) {
    if (!filerGiven(pFiler, __LINE__)) return Acad::eNullObjectPointer;
    writeIdOfKind(pFiler, id, kind);
    return pFiler->filerStatus();
}

Acad::ErrorStatus dwgInObjectIdOfKind(AcDbDwgFiler* pFiler, AcDbObjectId& id, const int& kind) {
    id = AcDbObjectId::kNull;
    if (!filerGiven(pFiler, __LINE__)) return Acad::eNullObjectPointer;
    readIdOfKind(pFiler, id, kind);
    return pFiler->filerStatus();
}

Acad::ErrorStatus dwgOutObjectIdArrayOfKind(AcDbDwgFiler* pFiler, const AcArray<AcDbObjectId>& arr,
                                            const int& kind) {
    const int k = kind;
    return dwgOutArray(
        pFiler, arr,
        [k](AcDbDwgFiler* f, const AcDbObjectId& id, int) { writeIdOfKind(f, id, k); }, __LINE__);
}

Acad::ErrorStatus dwgInObjectIdArrayOfKind(AcDbDwgFiler* pFiler, AcArray<AcDbObjectId>& arr,
                                           const int& kind) {
    const int k = kind;
    return dwgInArray(
        pFiler, arr,
        [k](AcDbDwgFiler* f, AcArray<AcDbObjectId>& a, int) {
            AcDbObjectId id;
            const Acad::ErrorStatus es = readIdOfKind(f, id, k);
            a.append(id);
            return es;
        },
        __LINE__);
}

Acad::ErrorStatus dwgOutObjectIdArrayOfKinds(AcDbDwgFiler* pFiler, const AcArray<AcDbObjectId>& arr,
                                             const AcArray<int>& kinds) {
    return dwgOutArray(
        pFiler, arr,
        [&kinds](AcDbDwgFiler* f, const AcDbObjectId& id, int i) {
            writeIdOfKind(f, id, idKindAt(kinds, i));
        },
        __LINE__);
}

Acad::ErrorStatus dwgInObjectIdArrayOfKinds(AcDbDwgFiler* pFiler, AcArray<AcDbObjectId>& arr,
                                            const AcArray<int>& kinds) {
    return dwgInArray(
        pFiler, arr,
        [&kinds](AcDbDwgFiler* f, AcArray<AcDbObjectId>& a, int i) {
            AcDbObjectId id;
            const Acad::ErrorStatus es = readIdOfKind(f, id, idKindAt(kinds, i));
            a.append(id);
            return es;
        },
        __LINE__);
}

// ---- DXF ------------------------------------------------------------------------------------

Acad::ErrorStatus dxfOutIntArray(AcDbDxfFiler* pFiler, const AcArray<int>& arr) {
    return dxfOutArray(
        pFiler, arr, [](AcDbDxfFiler* f, int v, int) { f->writeInt32(kDxfIntCode, v); }, __LINE__);
}

Acad::ErrorStatus dxfInIntArray(AcDbDxfFiler* pFiler, AcArray<int>& arr) {
    return dxfInArray(
        pFiler, arr, [](int) { return kDxfIntCode; },
        [](const resbuf& rb) { return static_cast<int>(rb.resval.rlong); }, __LINE__);
}

Acad::ErrorStatus dxfOutDoubleArray(AcDbDxfFiler* pFiler, const AcArray<double>& arr) {
    return dxfOutArray(
        pFiler, arr, [](AcDbDxfFiler* f, double v, int) { f->writeDouble(kDxfDoubleCode, v); },
        __LINE__);
}

Acad::ErrorStatus dxfInDoubleArray(AcDbDxfFiler* pFiler, AcArray<double>& arr) {
    return dxfInArray(
        pFiler, arr, [](int) { return kDxfDoubleCode; },
        [](const resbuf& rb) { return rb.resval.rreal; }, __LINE__);
}

Acad::ErrorStatus dxfOutPoint3dArray(AcDbDxfFiler* pFiler, const AcArray<AcGePoint3d>& arr) {
    return dxfOutArray(
        pFiler, arr,
        [](AcDbDxfFiler* f, const AcGePoint3d& p, int) { f->writePoint3d(kDxfPointCode, p); },
        __LINE__);
}

Acad::ErrorStatus dxfInPoint3dArray(AcDbDxfFiler* pFiler, AcArray<AcGePoint3d>& arr) {
    return dxfInArray(
        pFiler, arr, [](int) { return kDxfPointCode; },
        [](const resbuf& rb) {
            return AcGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        },
        __LINE__);
}

Acad::ErrorStatus dxfOutCStringArray(AcDbDxfFiler* pFiler, const CStringArray& arr) {
    return dxfOutArray(
        pFiler, arr,
        [](AcDbDxfFiler* f, const CString& s, int) { f->writeString(kDxfStringCode, s.GetString()); },
        __LINE__);
}

Acad::ErrorStatus dxfInCStringArray(AcDbDxfFiler* pFiler, CStringArray& arr) {
    return dxfInArray(
        pFiler, arr, [](int) { return kDxfStringCode; },
        [](const resbuf& rb) {
            return rb.resval.rstring != nullptr ? CString(rb.resval.rstring) : CString();
        },
        __LINE__);
}

Acad::ErrorStatus dxfOutObjectIdArrayOfKind(AcDbDxfFiler* pFiler, const AcArray<AcDbObjectId>& arr,
                                            const int& kind) {
    const AcDb::DxfCode code = dxfIdCodeOf(kind);
    return dxfOutArray(
        pFiler, arr,
        [code](AcDbDxfFiler* f, const AcDbObjectId& id, int) { f->writeObjectId(code, id); },
        __LINE__);
}

Acad::ErrorStatus dxfInObjectIdArrayOfKind(AcDbDxfFiler* pFiler, AcArray<AcDbObjectId>& arr,
                                           const int& kind) {
    const AcDb::DxfCode code = dxfIdCodeOf(kind);
    return dxfInArray(pFiler, arr, [code](int) { return code; }, idOfItem, __LINE__);
}

Acad::ErrorStatus dxfOutObjectIdArrayOfKinds(AcDbDxfFiler* pFiler, const AcArray<AcDbObjectId>& arr,
                                             const AcArray<int>& kinds) {
    return dxfOutArray(
        pFiler, arr,
        [&kinds](AcDbDxfFiler* f, const AcDbObjectId& id, int i) {
            f->writeObjectId(dxfIdCodeOf(idKindAt(kinds, i)), id);
        },
        __LINE__);
}

Acad::ErrorStatus dxfInObjectIdArrayOfKinds(AcDbDxfFiler* pFiler, AcArray<AcDbObjectId>& arr,
                                            const AcArray<int>& kinds) {
    return dxfInArray(
        pFiler, arr, [&kinds](int i) { return dxfIdCodeOf(idKindAt(kinds, i)); }, idOfItem,
        __LINE__);
}
