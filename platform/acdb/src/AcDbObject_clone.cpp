// Deep and wblock cloning of objects. The id mapping and the clone filers come with the clone
// support of the database; until then classes that do not override these refuse.
#include "AcDbObject.h"

Acad::ErrorStatus AcDbObject::subDeepClone(AcDbObject*, AcDbObject*& pClonedObject, AcDbIdMapping&,
                                           Adesk::Boolean) const {
    pClonedObject = nullptr;
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbObject::subWblockClone(AcRxObject*, AcDbObject*& pClonedObject,
                                             AcDbIdMapping&, Adesk::Boolean) const {
    pClonedObject = nullptr;
    return Acad::eNotImplementedYet;
}
