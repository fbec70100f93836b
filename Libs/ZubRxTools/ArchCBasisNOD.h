// ArchCBasisNOD: the base class of the named settings and list objects kept in the product
// dictionary "ARCH" of a drawing. Each object lives in the dictionary of its kind (named by the
// derived class through getcStrDictName) under a key made from its unique name when it is
// entered (init); the unique name may change later, the key never does.
//
// The object files its version, a member store holding the last-modified time, and its unique
// name. Registered under the parent AcDbObject without a DXF name: only derived classes are made
// from files.
#pragma once

#include "AcDbArrays.h"
#include "AcDbObject.h"
#include "CString.h"
#include "ZUB_CStdMember.h"

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

class AcDbDictionary;
class AcDbIdMapping;
class CWnd;

class DORVAN18_EXPORT ArchCBasisNOD : public AcDbObject {
public:
    ACRX_DECLARE_MEMBERS(ArchCBasisNOD);
    ~ArchCBasisNOD() override;

    // Copies the persistent data (not the unique name) of another object of the same class.
    virtual int setFrom(const ArchCBasisNOD* other) = 0;
    // A copy of this object in `pDb`; 1 on success.
    virtual int copyToOtherDrawing(AcDbDatabase* pDb) = 0;
    // A copy of this object (of another drawing) in the working database; 1 on success.
    virtual int copyFromOtherDrawing() = 0;
    // The name of the kind's dictionary inside "ARCH".
    virtual CString getcStrDictName() = 0;
    // Records the current time; the base keeps no clock of its own.
    virtual void setModifiedNow();
    virtual void setModifiedAt(const double& time);

    void setcStrUnicName(const CString& name);
    CString getcStrUnicName() const;
    // Enters this new object into its dictionary of `pDb` under a unique name; 1 on success, when
    // the database owns the object (the caller closes it). On 0 the caller still owns it.
    int init(AcDbDatabase* pDb);
    double getLastModified() const;
    virtual void performUpdate(ZUB_CStdMember::eMemberType memberType, int index);

    // The entry with key `key` of the kind's dictionary, open for read or write; the caller closes.
    static int openForRead(ArchCBasisNOD*& pObj, const CString& dictName, const CString& key,
                           AcDbDatabase* pDb);
    static int openForWrite(ArchCBasisNOD*& pObj, const CString& dictName, const CString& key,
                            AcDbDatabase* pDb);
    // The entry whose unique name is exactly `name`: 1 also when none is found (then a null id);
    // 0 when the dictionary is missing or an entry cannot be opened.
    static int getIdFromUnicName(AcDbObjectId& id, const CString& dictName, const CString& name,
                                 AcDbDatabase* pDb);
    static int getIdFromUnicName(AcDbObjectId& id, const AcDbDictionary* dict, const CString& name);
    // Appends the ids of all entries not yet in `ids`; erased entries only when `withErased`.
    static void getArrayOfAllObjects(AcDbObjectIdArray& ids, const CString& dictName,
                                     const int& withErased, AcDbDatabase* pDb);
    // The unique names of the kind's entries into a list box (`combo` 0) or a combo box, each
    // item's data the entry's id, in the dictionary's order; 0 for an empty dictionary name or a
    // null window, touching nothing, and 0 with the control emptied for a missing dictionary.
    // Entries of another class, and entries that cannot be opened, are left out.
    static int fillListBox(const CString& dictName, CWnd* pWnd, const int& combo, AcDbDatabase* pDb);

    // Merges the entries of `src` into `dest` within a deep clone: a named object whose unique
    // name `dest` already holds is mapped onto that entry; any other entry is cloned and entered
    // under its key, or under a generated key when the key is taken. With `eraseFlag` set the
    // cloned source entries and (on success) a source dictionary open for read are erased.
    // 1 on success, 0 when an entry failed (the others are still handled).
    static int copyFromDictToDict(AcDbDictionary*& src, AcDbDictionary* dest, AcDbIdMapping& idMap,
                                  int eraseFlag);
    // The same for the entry under `key` only; nothing is erased. 1 also when `src` has no
    // such entry; 0 for a missing dictionary or an empty key.
    static int copyFromDictToDict(AcDbDictionary*& src, AcDbDictionary* dest, AcDbIdMapping& idMap,
                                  const CString& key);

    // Exchange with another drawing file chosen by the user, opened as a side database. Export
    // copies the entries of kind `dictName` (all but "STANDARD", or the one under `key`) into
    // it through copyToOtherDrawing and saves it when something was written; 0 also when that
    // save fails. Import copies the entries (all, or the one of unique name `unicName`) out of
    // it through copyFromOtherDrawing and saves nothing.
    static int exportToOtherDrawing(const CString& dictName, const CString& key);
    static int importFromOtherDrawing(const CString& dictName, const CString& unicName);
    // The side database during an export or import, else null.
    static AcDbDatabase* getpOtherDrawing();
    static int getbOtherDrawingNeedSave();
    static void setbOtherDrawingNeedSave(const int& needSave);
    // Asks for the other drawing (not the working one) and reads it; 1 on success. The need-save
    // flag starts at 0 for the side database.
    static int openOtherDrawing(const CString& title);
    // Saves the side database when the flag is set, deletes it and resets the flag; 0 when the
    // save failed (reported), else 1.
    static int closeOtherDrawing();

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const override;

protected:
    ArchCBasisNOD();
    // Named objects are cloned only as owned or referenced objects: a primary deep clone gives
    // eCopyIsPrimary. A clone whose owner is not a dictionary goes into the kind's dictionary of
    // the owner's database under a generated key.
    Acad::ErrorStatus subDeepClone(AcDbObject* pOwnerObject, AcDbObject*& pClonedObject,
                                   AcDbIdMapping& idMap,
                                   Adesk::Boolean isPrimary = true) const override;
    Acad::ErrorStatus subWblockClone(AcRxObject* pOwnerObject, AcDbObject*& pClonedObject,
                                     AcDbIdMapping& idMap,
                                     Adesk::Boolean isPrimary = true) const override;
    // Reads one group that must carry `code`; else pushes it back and sets status 50.
    static bool readExpectedGroup(AcDbDxfFiler* pFiler, int code, resbuf& rb);

    ZUB_CStdMember m_stdMember;  // double 0: last-modified time
    int m_initFlag = 0;          // result of init, kept by derived classes; not filed

private:
    static int openEntry(ArchCBasisNOD*& pObj, const CString& dictName, const CString& key,
                         AcDbDatabase* pDb, AcDb::OpenMode mode);

    Adesk::Int16 m_version = 2;
    CString m_unicName = L"STANDARD";
};
