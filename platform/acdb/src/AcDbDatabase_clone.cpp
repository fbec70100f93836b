// Copies between and within databases. The clone support (id mapping, clone filers) completes
// these; until then they refuse.
#include "AcDbDatabase.h"

Acad::ErrorStatus AcDbDatabase::deepCloneObjects(AcDbObjectIdArray&, AcDbObjectId&, AcDbIdMapping&, bool) {
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbDatabase::wblockCloneObjects(AcDbObjectIdArray&, AcDbObjectId&, AcDbIdMapping&,
                                                   AcDb::DuplicateRecordCloning, bool) {
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbDatabase::insert(AcDbObjectId&, const ACHAR*, AcDbDatabase*, bool) {
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& pOutputDb, const AcDbObjectIdArray&, const AcGePoint3d&) {
    pOutputDb = nullptr;
    return Acad::eNotImplementedYet;
}
