// AcDbObject: the base of every object that lives in a database.
//
// Open model. Objects are opened by id (acdbOpenObject) and closed with close(). An object may
// be open for read by up to 256 openers at once, or for write by one; opening for notify is
// always possible while the object is not erased or is opened with openErased. Refusals:
//   write while open for read elsewhere       eWasOpenForRead (82)
//   read or write while open for write         eWasOpenForWrite
//   write while the object sends notifications  eWasNotifying (85)
//   an erased object without openErased        eWasErased (80)
//   an object whose creation was undone        ePermanentlyErased
//   the 257th reader                           eAtMaxReaders
// Every successful open returns the same C++ object, so open counts add up: close() takes one
// open away, and isReallyClosing() tells whether the next close() is the last one.
//
// Notification order (transient reactors in the order added, then persistent reactors, then
// the database's reactors):
//   first assertWriteEnabled of an open:   openedForModify  (db: objectOpenedForModify)
//   erase(true) / erase(false):            erased(obj, erasing) at the call (db: objectErased)
//   close of a modified object:            modifiedXData (when the xdata changed), modified,
//                                          modifiedGraphics (entity reactors, when the graphics
//                                          changed), the owner's reactors subObjModified when
//                                          the owner is an entity (attributes, vertices),
//                                          (db: objectModified), then objectClosed(id)
//   downgradeOpen of a modified object:    as a close, without objectClosed
//   close of an unmodified object:         objectClosed(id) when it was open for write
//   appended to a database:                db: objectAppended (at the append)
//   undo of the creation / redo of it:     unappended / reappended (db: objectUnAppended,
//                                          objectReAppended)
//   undo of a change:                      modifyUndone
//   the C++ object is deleted:             goodbye
// While it notifies, the object is open for notify: reactors may open it for read, not for
// write (eWasNotifying).
//
// Undo. The first assertWriteEnabled(autoUndo = true) of an object within an undo group files
// the whole object (dwgOutFields) into the database's undo log; undo reads it back with
// dwgInFields. autoUndo = false records nothing: the object writes partial records itself
// through undoFiler() and gets them back in applyPartialUndo.
//
// Objects that are not in a database (new, before they are appended) are always writable and
// are deleted by their creator; close() on them does nothing. Database-resident objects are
// owned by their database: never delete them.
#pragma once

#include <memory>

#include "AcDbArrays.h"
#include "AcDbObjectId.h"
#include "acadstrc.h"
#include "acdb.h"
#include "adsdef.h"
#include "rxclass.h"

class AcDbDatabase;
class AcDbDwgFiler;
class AcDbDxfFiler;
class AcDbObjectReactor;
class AcDbIdMapping;
class AcDbAuditInfo;

namespace acdbcore {
struct ObjectState;
class Store;
}

class AcDbObject : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbObject);

    ~AcDbObject() override;
    AcDbObject(const AcDbObject&) = delete;
    AcDbObject& operator=(const AcDbObject&) = delete;

    // Identity and ownership.
    AcDbObjectId objectId() const;
    AcDbObjectId ownerId() const;
    virtual Acad::ErrorStatus setOwnerId(AcDbObjectId objId);
    void getAcDbHandle(AcDbHandle& handle) const;
    AcDbDatabase* database() const;
    // The database of the object, or null when it is not in one.
    AcDbDatabase* databaseToUse() const { return database(); }

    // Extension dictionary: a dictionary hard-owned by the object. Creating requires write
    // access and an object in a database; a second call keeps the existing one (eAlreadyInDb).
    // Releasing erases the dictionary; it must be empty (else eContainerNotEmpty).
    Acad::ErrorStatus createExtensionDictionary();
    AcDbObjectId extensionDictionary() const;
    Acad::ErrorStatus releaseExtensionDictionary();

    // Open state.
    Acad::ErrorStatus upgradeOpen();
    Acad::ErrorStatus downgradeOpen();
    Acad::ErrorStatus upgradeFromNotify(Adesk::Boolean& wasWritable);
    Acad::ErrorStatus downgradeToNotify(Adesk::Boolean wasWritable);
    Acad::ErrorStatus close();
    // Ends a write open without the modified notifications; reactors hear cancelled. The
    // changes made stay (take them back with the database's undo).
    Acad::ErrorStatus cancel();
    Acad::ErrorStatus erase(Adesk::Boolean erasing = true);
    // Puts newObject in this object's place: it takes the id, handle, owner, persistent
    // reactors and (when asked) xdata and extension dictionary, and is open for write for the
    // caller to close. This object leaves the database: on success the result is
    // eObjectToBeDeleted and the caller deletes this object. This object must be open for
    // write in a database, newObject in none (eAlreadyInDb). Not recorded for undo.
    Acad::ErrorStatus handOverTo(AcDbObject* newObject, Adesk::Boolean keepXData = true,
                                 Adesk::Boolean keepExtDict = true);

    Adesk::Boolean isEraseStatusToggled() const;
    Adesk::Boolean isErased() const;
    Adesk::Boolean isReadEnabled() const;
    Adesk::Boolean isWriteEnabled() const;
    Adesk::Boolean isNotifyEnabled() const;
    Adesk::Boolean isModified() const;
    Adesk::Boolean isModifiedXData() const;
    Adesk::Boolean isModifiedGraphics() const;
    Adesk::Boolean isNewObject() const;
    Adesk::Boolean isNotifying() const;
    Adesk::Boolean isUndoing() const;
    Adesk::Boolean isCancelling() const;
    Adesk::Boolean isReallyClosing() const;
    Adesk::Boolean isTransactionResident() const { return false; }
    // True for objects kept for a class that is not loaded (AcDbProxyObject, AcDbProxyEntity).
    Adesk::Boolean isAProxy() const;
    // Cloning translates every id of a cloned object through the id mapping, so there is nothing
    // left for a class to mark as in flux.
    void setObjectIdsInFlux() {}
    Adesk::Boolean isPersistent() const { return !objectId().isNull(); }
    // Open counts: readers, and 1 or 0 for a writer.
    int numReaders() const;

    void assertReadEnabled() const;
    void assertWriteEnabled(Adesk::Boolean autoUndo = true, Adesk::Boolean recordModified = true);
    void assertNotifyEnabled() const;

    // The database's undo filer while undo is recorded and the object is in a database; null
    // otherwise. Records written to it between two assertWriteEnabled(false) calls belong to
    // this object and come back through applyPartialUndo on undo.
    AcDbDwgFiler* undoFiler();
    virtual Acad::ErrorStatus applyPartialUndo(AcDbDwgFiler* undoFiler, AcRxClass* classObj);

    // Filing. dwgIn/dwgOut and dxfIn/dxfOut are the entry points for filers; they call the
    // virtual ...Fields of the class, which call their base class first.
    Acad::ErrorStatus dwgIn(AcDbDwgFiler* pFiler);
    Acad::ErrorStatus dwgOut(AcDbDwgFiler* pFiler) const;
    Acad::ErrorStatus dxfIn(AcDbDxfFiler* pFiler);
    Acad::ErrorStatus dxfOut(AcDbDxfFiler* pFiler) const;
    virtual Acad::ErrorStatus dwgInFields(AcDbDwgFiler* pFiler);
    virtual Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* pFiler) const;
    virtual Acad::ErrorStatus dxfInFields(AcDbDxfFiler* pFiler);
    virtual Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* pFiler) const;

    virtual Acad::ErrorStatus audit(AcDbAuditInfo* pAuditInfo);

    // Extended data. xData(app) gives a copy of the data of that application, xData(null) all
    // of it; the chain starts with the 1001 group of each application; the caller releases it
    // with acutRelRb; null when there is none. setXData replaces the data of every application
    // named by a 1001 group of the chain (an application with no further items is removed).
    // It requires write access and registered applications: eRegappIdNotFound otherwise, and
    // nothing changes.
    virtual resbuf* xData(const ACHAR* regappName = nullptr) const;
    virtual Acad::ErrorStatus setXData(const resbuf* xdata);

    // Reactors. Transient reactors are not owned; remove them before they die. Persistent
    // reactors are ids of database objects whose classes override the notification members
    // below. reactors() lists both: transient ones as their pointers, persistent ones marked
    // (acdbIsPersistentReactor, acdbPersistentReactorObjectId).
    void addReactor(AcDbObjectReactor* newObj) const;
    void removeReactor(AcDbObjectReactor* newObj) const;
    virtual void addPersistentReactor(AcDbObjectId objId);
    virtual Acad::ErrorStatus removePersistentReactor(AcDbObjectId objId);
    bool hasPersistentReactor(AcDbObjectId objId) const;
    AcDbVoidPtrArray* reactors() const;

    // Notifications received as a persistent reactor of dbObj. The defaults do nothing.
    virtual void cancelled(const AcDbObject* dbObj);
    virtual void copied(const AcDbObject* dbObj, const AcDbObject* newObj);
    virtual void erased(const AcDbObject* dbObj, Adesk::Boolean pErasing = true);
    virtual void goodbye(const AcDbObject* dbObj);
    virtual void openedForModify(const AcDbObject* dbObj);
    virtual void modified(const AcDbObject* dbObj);
    virtual void subObjModified(const AcDbObject* dbObj, const AcDbObject* subObj);
    virtual void modifyUndone(const AcDbObject* dbObj);
    virtual void modifiedXData(const AcDbObject* dbObj);
    virtual void unappended(const AcDbObject* dbObj);
    virtual void reappended(const AcDbObject* dbObj);
    virtual void objectClosed(const AcDbObjectId objId);

    // Cloning: deepClone and wblockClone call the sub... members of the class.
    Acad::ErrorStatus deepClone(AcDbObject* pOwnerObject, AcDbObject*& pClonedObject,
                                AcDbIdMapping& idMap, Adesk::Boolean isPrimary = true) const;
    Acad::ErrorStatus wblockClone(AcRxObject* pOwnerObject, AcDbObject*& pClonedObject,
                                  AcDbIdMapping& idMap, Adesk::Boolean isPrimary = true) const;

    // A copy made by the class's pseudo-constructor and the copy filer (dwgOut/dwgIn), not in
    // a database; null when the class has no pseudo-constructor.
    AcRxObject* clone() const override;

protected:
    AcDbObject();

    virtual Acad::ErrorStatus subErase(Adesk::Boolean erasing);
    virtual Acad::ErrorStatus subOpen(AcDb::OpenMode mode);
    virtual Acad::ErrorStatus subClose();
    virtual Acad::ErrorStatus subCancel();
    virtual Acad::ErrorStatus subDeepClone(AcDbObject* pOwnerObject, AcDbObject*& pClonedObject,
                                           AcDbIdMapping& idMap,
                                           Adesk::Boolean isPrimary = true) const;
    virtual Acad::ErrorStatus subWblockClone(AcRxObject* pOwnerObject,
                                             AcDbObject*& pClonedObject, AcDbIdMapping& idMap,
                                             Adesk::Boolean isPrimary = true) const;

private:
    friend class acdbcore::Store;
    friend struct acdbcore::ObjectState;
    std::unique_ptr<acdbcore::ObjectState> m_state;
};

// Opens the object of id. The object is then the caller's to close. Statuses: eNullObjectId,
// eUnknownHandle (a handle known before its object), and the refusals listed above.
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErasedObject = false);

// Opens as T: eNotThatKindOfClass (and nothing stays open) when the object is not a T.
template <class T>
Acad::ErrorStatus acdbOpenObject(T*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                 bool openErased = false) {
    pObj = nullptr;
    AcDbObject* pBase = nullptr;
    Acad::ErrorStatus es = acdbOpenAcDbObject(pBase, id, mode, openErased);
    if (es != Acad::eOk) return es;
    pObj = T::cast(pBase);
    if (pObj == nullptr) {
        pBase->close();
        return Acad::eNotThatKindOfClass;
    }
    return Acad::eOk;
}

// Whether an element of AcDbObject::reactors() is a persistent reactor, and its id.
bool acdbIsPersistentReactor(void* pSomething);
AcDbObjectId acdbPersistentReactorObjectId(void* pSomething);
