// Transient reactors of database objects: the notifications an object sends (see AcDbObject.h
// for when and in which order). The defaults do nothing.
#pragma once

#include "AcDbObjectId.h"
#include "rxobject.h"

class AcDbObject;

class AcDbObjectReactor : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbObjectReactor);
    ~AcDbObjectReactor() override = default;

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

protected:
    AcDbObjectReactor() = default;
};

// Reactors of entities; the same protocol plus graphics changes.
class AcDbEntityReactor : public AcDbObjectReactor {
public:
    ACRX_DECLARE_MEMBERS(AcDbEntityReactor);
    virtual void modifiedGraphics(const AcDbObject* dbObj);

protected:
    AcDbEntityReactor() = default;
};
