// ZUB_CStdMember: the typed member store in which the custom objects of the system keep their
// persistent data.
//
// An owner embeds one store and lays it out once in its constructor (initStandardMember) with a
// count per member kind; afterwards every member is addressed by kind and index through the
// typed getters and setters. The order of kinds and members is the persistent layout of the
// owner's data (ZUB_CStdMember_filing.cpp gives the DWG and DXF form).
//
// A setter that really changes a value asks the owner for write access through the
// write-enable callback, writes a partial-undo record when automatic undo is off and the owner
// gives an undo filer, makes the owner the owner of hard-ownership ids, stores the value and,
// when asked to, tells the owner through the change callback. A set of an equal value (doubles
// within 1e-5, points by the geometry library's tolerance) does none of this.
//
// Degenerate use: every accessor on a store that is not laid out, a kind outside 0..9, a negative
// index or an index at or beyond the count is reported once to the internal-error log; getters
// then give the kind's empty value (0, 0.0, null id, origin, empty string, empty array) and
// setters change nothing. Setters never add members; reading a stored object that holds more
// members of a kind than the layout is the only way a store grows.
//
// The owner object and its class are not owned. The store is used on the host's main thread
// only, inside the owner's open and close.
#pragma once

#include "AcDbArrays.h"
#include "AcDbDwgFiler.h"
#include "AcDbDxfFiler.h"
#include "AcDbObjectId.h"
#include "AcGeArrays.h"
#include "AcGePoint3d.h"
#include "CString.h"
#include "ZUB_CArrayOfArrays.h"
#include "acadstrc.h"
#include "collArray.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcDbObject;
class AcRxClass;

// The owner's undo filer, or null for none.
typedef AcDbDwgFiler* (*ZUB_CallUndoFiler)(AcRxClass* ownerClass, AcDbObject* owner);
// Member `index` of kind `memberType` changed; the result is ignored.
typedef int (*ZUB_CallPerformUpdate)(AcRxClass* ownerClass, AcDbObject* owner, int memberType,
                                     int index);
// Open the owner for write with the two flags.
typedef void (*ZUB_CallAssertWriteEnabled)(AcRxClass* ownerClass, AcDbObject* owner, int autoUndo,
                                           int recordModified);

class DORVAN18_EXPORT ZUB_CStdMember {
public:
    // Member kinds; the values stand in change notifications and partial-undo records.
    enum eMemberType {
        kIntMember = 0,
        kDoubleMember = 1,
        kObjectIdMember = 2,
        kPoint3dMember = 3,
        kCStringMember = 4,
        kIntArrayMember = 5,
        kDoubleArrayMember = 6,
        kObjectIdArrayMember = 7,
        kPoint3dArrayMember = 8,
        kCStringArrayMember = 9,
    };
    // Reference kinds of id members; any other value is filed as a soft pointer. Hard ownership
    // also makes the setters set the owner of the referenced object.
    enum eObjectIdType {
        kSoftPointerId = 0,
        kHardPointerId = 1,
        kSoftOwnershipId = 2,
        kHardOwnershipId = 3,
    };

    ZUB_CStdMember();
    ZUB_CStdMember(const ZUB_CStdMember&) = delete;
    virtual ~ZUB_CStdMember();

    void setCallUndoFiler(ZUB_CallUndoFiler callback);
    void setCallPerformUpdate(ZUB_CallPerformUpdate callback);
    void setCallAssertWriteEnabled(ZUB_CallAssertWriteEnabled callback);

    // Lays the store out: 1 on success; 0 (nothing reported) for a missing owner or class, a
    // negative count or no memory, and the store stays invalid.
    int initStandardMember(AcRxClass* ownerClass, AcDbObject* owner, const int& autoUndo,
                           const int& recordModified, const int& nInt, const int& nDouble,
                           const int& nObjectId, const int& nPoint3d, const int& nCString,
                           const int& nIntArray, const int& nDoubleArray, const int& nObjectIdArray,
                           const int& nPoint3dArray, const int& nCStringArray);

    // Reference kind of an id member or id-array member; not write-enabled, recorded or notified.
    void setIdType(const int& index, eObjectIdType type);
    void setIdArrayType(const int& index, eObjectIdType type);

    // Deep copy of the other store's flags and members. A store without owner copies only the
    // two flags and becomes invalid. Owner, callbacks and format version stay.
    ZUB_CStdMember& operator=(const ZUB_CStdMember& other);

    int getIntMember(const int& index) const;
    double getDoubleMember(const int& index) const;
    AcDbObjectId getObjectIdMember(const int& index) const;
    AcGePoint3d getPoint3dMember(const int& index) const;
    CString getCStringMember(const int& index) const;
    AcDbIntArray getIntArrayMember(const int& index) const;
    AcGeDoubleArray getDoubleArrayMember(const int& index) const;
    AcDbObjectIdArray getObjectIdArrayMember(const int& index) const;
    AcGePoint3dArray getPoint3dArrayMember(const int& index) const;
    // The same two array members read in place, for lookups in long arrays that a copy would
    // dominate; valid while the member is not set. An invalid address gives an empty array.
    const AcDbIntArray& intArrayMemberRef(const int& index) const;
    const AcDbObjectIdArray& objectIdArrayMemberRef(const int& index) const;
    // Inserts the member's strings ahead of what `strings` holds: 1; 0 for an invalid address or
    // when memory runs out (then reported).
    int getCStringArrayMember(const int& index, CStringArray& strings) const;

    void setIntMember(const int& index, const int& value, const int& notify);
    void setDoubleMember(const int& index, const double& value, const int& notify);
    void setObjectIdMember(const int& index, const AcDbObjectId& value, const int& notify);
    void setPoint3dMember(const int& index, const AcGePoint3d& value, const int& notify);
    void setCStringMember(const int& index, const CString& value, const int& notify);
    void setIntArrayMember(const int& index, const AcDbIntArray& value, const int& notify);
    void setDoubleArrayMember(const int& index, const AcGeDoubleArray& value, const int& notify);
    void setObjectIdArrayMember(const int& index, const AcDbObjectIdArray& value, const int& notify);
    void setPoint3dArrayMember(const int& index, const AcGePoint3dArray& value, const int& notify);
    void setCStringArrayMember(const int& index, const CStringArray& value, const int& notify);

    // Filing (ZUB_CStdMember_filing.cpp); each gives the host's error status, 34 for a store
    // that is not laid out.
    Acad::ErrorStatus dwgInStdMember(AcDbDwgFiler* pFiler);
    Acad::ErrorStatus dwgOutStdMember(AcDbDwgFiler* pFiler) const;
    Acad::ErrorStatus dxfInStdMember(AcDbDxfFiler* pFiler);
    Acad::ErrorStatus dxfOutStdMember(AcDbDxfFiler* pFiler) const;
    // Reads the rest of one partial-undo record (after class and op code) and applies it.
    Acad::ErrorStatus applyPartialUndoStdMember(AcDbDwgFiler* pFiler);

protected:
    // 1 when member `index` of `memberType` exists; else 0 after one internal-error report.
    int isValidMember(const int& memberType, const int& index) const;
    // Appends one scalar member (kinds 0..4) with the kind's default: its index, or -1.
    int appendMember(const int& memberType);
    // Removes a scalar member (index -1: the last one): the new count, or -1.
    int removeMember(const int& memberType, const int& index);

private:
    template <class Filer>
    Acad::ErrorStatus readMembers(Filer* pFiler, Adesk::Int16 version);
    template <class Filer>
    Acad::ErrorStatus writeMembers(Filer* pFiler) const;
    [[nodiscard]] int countOf(int memberType) const;
    // Steps 3 and 4 of every setter: write access, then the undo record's head. False when the
    // setter must stop (the old id could not be recorded).
    template <class WriteOld>
    [[nodiscard]] bool beginChange(int memberType, int index, WriteOld writeOld);
    void endChange(int memberType, int index, int notify);
    [[nodiscard]] int idKindOf(int index) const;
    [[nodiscard]] int idArrayKindOf(int index) const;
    void setOwnerOf(const AcDbObjectId& id) const;

    ZUB_CallUndoFiler m_callUndoFiler = nullptr;
    ZUB_CallPerformUpdate m_callPerformUpdate = nullptr;
    ZUB_CallAssertWriteEnabled m_callAssertWriteEnabled = nullptr;
    Adesk::Int16 m_version = 2;
    int m_valid = 0;
    int m_autoUndo = 1;
    int m_recordModified = 1;
    AcRxClass* m_ownerClass = nullptr;  // not owned
    AcDbObject* m_owner = nullptr;      // not owned
    AcDbIntArray m_ints;
    AcGeDoubleArray m_doubles;
    AcDbObjectIdArray m_ids;
    AcGePoint3dArray m_points;
    CStringArray m_strings;
    ZUB_CArrayOfIntArrays m_intArrays;
    ZUB_CArrayOfDoubleArrays m_doubleArrays;
    ZUB_CArrayOfIdArrays m_idArrays;
    ZUB_CArrayOfPoint3dArrays m_pointArrays;
    ZUB_CArrayOfCStringArrays m_stringArrays;
    AcDbIntArray m_idKinds;       // element i: reference kind of id member i
    AcDbIntArray m_idArrayKinds;  // element i: reference kind of id-array member i
};
