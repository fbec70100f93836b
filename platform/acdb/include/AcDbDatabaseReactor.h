// Reactors of a database: what happens to any of its objects and header variables.
// Added with AcDbDatabase::addReactor; not owned. The defaults do nothing.
#pragma once

#include "rxobject.h"

class AcDbDatabase;
class AcDbObject;

class AcDbDatabaseReactor : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcDbDatabaseReactor);
    ~AcDbDatabaseReactor() override = default;

    // An object was added to the database (at the add call).
    virtual void objectAppended(const AcDbDatabase* dwg, const AcDbObject* dbObj);
    // The creation of an object was undone / redone.
    virtual void objectUnAppended(const AcDbDatabase* dwg, const AcDbObject* dbObj);
    virtual void objectReAppended(const AcDbDatabase* dwg, const AcDbObject* dbObj);
    // The first assertWriteEnabled of an open.
    virtual void objectOpenedForModify(const AcDbDatabase* dwg, const AcDbObject* dbObj);
    // A modified object was closed.
    virtual void objectModified(const AcDbDatabase* dwg, const AcDbObject* dbObj);
    virtual void objectErased(const AcDbDatabase* dwg, const AcDbObject* dbObj,
                              Adesk::Boolean pErased = true);
    // Header variables by their system-variable names ("CLAYER", "TILEMODE", ...).
    virtual void headerSysVarWillChange(const AcDbDatabase* dwg, const ACHAR* name);
    virtual void headerSysVarChanged(const AcDbDatabase* dwg, const ACHAR* name,
                                     Adesk::Boolean bSuccess);
    // The database is being deleted; after this no notification comes.
    virtual void goodbye(const AcDbDatabase* dwg);

protected:
    AcDbDatabaseReactor() = default;
};
