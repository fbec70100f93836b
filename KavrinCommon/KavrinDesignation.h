// What the three designation lists share: the layout and callbacks of their member stores,
// opening and creating entries by unique name, and the filing of their own part. Internal to
// the module.
//
// Own part of each class, after the ArchCBasisNOD part:
//   DWG: Int16 object version (always written as 1; older ones read as 1), the member store.
//   DXF: 100 <class name>, 70 object version, the member store.
#pragma once

#include <array>

#include "AcDbDatabase.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbHostApplicationServices.h"
#include "ArchCBasisNOD.h"
#include "ZUB_CStdMember.h"

namespace kavrin {

inline constexpr const wchar_t* kStandardName = L"STANDARD";
inline constexpr Adesk::Int16 kDesignationVersion = 1;

// Member counts in the store's order: int, double, id, point, string, int array, double array,
// id array, point array, string array.
using MemberCounts = std::array<int, 10>;

// Gives the store its three callbacks, then lays it out for `owner` of class `ownerClass` with
// automatic undo and the modification mark on.
void layOutStore(ZUB_CStdMember& store, AcRxClass* ownerClass, AcDbObject* owner,
                 const MemberCounts& counts);

// The drawing an operation works on: `pDb`, else the working drawing.
inline AcDbDatabase* drawingOrWorking(AcDbDatabase* pDb) {
    return pDb != nullptr ? pDb : acdbHostApplicationServices()->workingDatabase();
}

// The entry of unique name `name` in the list of class T, open in `mode`; 0 when there is none
// or it is of another class (then closed again).
template <class T>
int openByName(T*& pObj, const CString& name, AcDbDatabase* pDb, AcDb::OpenMode mode) {
    AcDbObjectId id;
    if (ArchCBasisNOD::getIdFromUnicName(id, T::getDictionaryName(), name, pDb) == 0 || id.isNull())
        return 0;
    AcDbObject* obj = nullptr;
    if (acdbOpenAcDbObject(obj, id, mode) != Acad::eOk || obj == nullptr) return 0;
    pObj = T::cast(obj);
    if (pObj == nullptr) {
        obj->close();
        return 0;
    }
    return 1;
}

// A new entry of class T named `name` in `pDb`, closed; its id, or null when it could not be
// entered (then deleted).
template <class T>
AcDbObjectId createEntry(const CString& name, AcDbDatabase* pDb) {
    auto* entry = new T();
    if (entry->init(name, pDb) == 0) {
        delete entry;
        return AcDbObjectId();
    }
    const AcDbObjectId id = entry->objectId();
    entry->close();
    return id;
}

// Makes sure the list of class T in `pDb` holds "STANDARD"; 1 when it does afterwards.
template <class T>
int initStandardOf(AcDbDatabase* pDb) {
    AcDbObjectId id;
    ArchCBasisNOD::getIdFromUnicName(id, T::getDictionaryName(), kStandardName, pDb);
    if (!id.isNull()) return 1;
    return createEntry<T>(kStandardName, pDb).isNull() ? 0 : 1;
}

// A copy of `source` made by T::init(source, target) and closed; 1, or 0 (copy deleted).
// `beforeClose` runs on the entered copy.
template <class T, class BeforeClose>
int enterCopy(const T* source, AcDbDatabase* target, BeforeClose beforeClose) {
    auto* copy = new T();
    if (copy->init(source, target) == 0) {
        delete copy;
        return 0;
    }
    beforeClose(copy);
    copy->close();
    return 1;
}

// Opens each live entry of the list `dictName` of `pDb` for read in turn and calls `visit` with
// it (as a T, closed again afterwards). 0 when an entry could not be opened or was no T (the
// scan goes on), else 1.
template <class T, class Visit>
int forEachEntry(const CString& dictName, AcDbDatabase* pDb, Visit visit) {
    AcDbObjectIdArray all;
    ArchCBasisNOD::getArrayOfAllObjects(all, dictName, 0, pDb);
    int result = 1;
    for (int i = 0; i < all.length(); ++i) {
        AcDbObject* obj = nullptr;
        if (acdbOpenAcDbObject(obj, all[i], AcDb::kForRead) != Acad::eOk || obj == nullptr) {
            result = 0;
            continue;
        }
        if (T* entry = T::cast(obj)) visit(entry);
        else result = 0;
        obj->close();
    }
    return result;
}

// Appends to `ids` each entry of the list `dictName` of `pDb` that is a T and for which `match`
// holds, each id once; the result of forEachEntry.
template <class T, class Match>
int findEntries(const CString& dictName, AcDbDatabase* pDb, AcDbObjectIdArray& ids, Match match) {
    return forEachEntry<T>(dictName, pDb, [&](const T* entry) {
        if (match(entry) && !ids.contains(entry->objectId())) ids.append(entry->objectId());
    });
}

// The entries of `children` (of another drawing) replaced by the entries of the same unique
// name in the list `dictName` of `target`; children without such an entry are left out.
AcDbObjectIdArray mapByUnicName(const AcDbObjectIdArray& children, const CString& dictName,
                                AcDbDatabase* target);

// The database an object belongs to, else the working drawing (an object not entered yet).
inline AcDbDatabase* drawingOf(const AcDbObject* obj) {
    AcDbDatabase* db = obj != nullptr ? obj->database() : nullptr;
    return drawingOrWorking(db);
}

using ReadExpectedGroup = bool (*)(AcDbDxfFiler* pFiler, int code, resbuf& rb);

Acad::ErrorStatus dwgOutOwnPart(AcDbDwgFiler* pFiler, const ZUB_CStdMember& store);
Acad::ErrorStatus dwgInOwnPart(AcDbDwgFiler* pFiler, Adesk::Int16& version, ZUB_CStdMember& store);
Acad::ErrorStatus dxfOutOwnPart(AcDbDxfFiler* pFiler, const wchar_t* className,
                                const ZUB_CStdMember& store);
// Reads the own part when the filer stands at the class's subclass data; another group than 70
// there gives status 50 through `readExpected` and the store is not read.
Acad::ErrorStatus dxfInOwnPart(AcDbDxfFiler* pFiler, const wchar_t* className,
                               ReadExpectedGroup readExpected, Adesk::Int16& version,
                               ZUB_CStdMember& store);

}  // namespace kavrin
