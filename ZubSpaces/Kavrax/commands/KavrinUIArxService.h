// KavrinUIArxService: a few user-interface functions of Kavrax and its room-book protocol,
// offered to other modules without linking Kavrax. While Kavrax runs, the runtime class and a
// host service of that name are registered; a client checks the service, creates an object
// through the class description, calls one operation and deletes the object again. The
// protocol the calls build lives in Kavrax between the calls.
//
// Buffers handed to getPathAndFileNameOfDB and getConnectionStringOfDB are given with their
// size in characters; a text that does not fit with its terminator is not copied and gives 0.
#pragma once

#include "AcDbArrays.h"
#include "rxobject.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class AcDbDatabase;

class KAVRAX_EXPORT KavrinUIArxService : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(KavrinUIArxService);

    virtual Adesk::Int32 zoomToExtents(const AcDbObjectIdArray& ids, double margin) = 0;
    virtual Adesk::Int32 hatchItNew(const AcDbObjectIdArray& ids, const ACHAR* legend, Adesk::UInt32 color,
                                    const ACHAR* pattern, double scale, double angle) = 0;
    virtual Adesk::Int32 startQuery(const ACHAR* name, AcDbDatabase* pDb) = 0;
    virtual Adesk::Int32 endQuery(AcDbDatabase* pDb) = 0;
    virtual Adesk::Int32 getPathAndFileNameOfDB(ACHAR* buffer, int size) = 0;
    virtual Adesk::Int32 getConnectionStringOfDB(ACHAR* buffer, int size) = 0;
    virtual void updateAll(AcDbDatabase* pDb) = 0;
    virtual Adesk::Int32 StartDwgUpdateFromDB() = 0;
    virtual Adesk::Int32 createExlProtokoll(int kind) = 0;
    virtual void deleteExlProtokoll() = 0;
    virtual Adesk::Int32 neueZeile(int rowFormat) = 0;
    virtual Adesk::Int32 setZelleDouble(const ACHAR* column, double value, int cellFormat, int flag) = 0;
    virtual Adesk::Int32 setZelle(const ACHAR* column, const ACHAR* text, int cellFormat, int flag) = 0;
    virtual void setStartZelle(int row, int column) = 0;
    virtual Adesk::Int32 printToExcel(const ACHAR* extra) = 0;
};

// Registration while Kavrax runs: the runtime class (made when missing) and the host service.
KAVRAX_EXPORT void registerKavrinUIArxService();
KAVRAX_EXPORT void unregisterKavrinUIArxService();
