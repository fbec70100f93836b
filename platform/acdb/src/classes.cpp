// The run-time classes of the object database, registered when the library is loaded (parents
// first), as the host has them from its start.
#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbDatabaseReactor.h"
#include "AcDbDictionary.h"
#include "AcDbDimStyleTable.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbGroup.h"
#include "AcDbDxfItemFiler.h"
#include "AcDbEntity.h"
#include "AcDbLayerTable.h"
#include "AcDbLinetypeTable.h"
#include "AcDbMlineStyle.h"
#include "AcDbObjectReactor.h"
#include "AcDbRegAppTable.h"
#include "AcDbSortentsTable.h"
#include "AcDbTextStyleTable.h"
#include "AcDbUCSTable.h"
#include "AcDbViewportTable.h"
#include "AcDbXrecord.h"

// The second argument names the parent in the run-time tree and must agree with the C++ base
// class, because cast and isKindOf follow that tree. The NO_CONS form gives a descriptor without a
// creator, so create() makes no object from it; the DXF form adds a creator and a DXF name. A
// class that has to be copied by makeCopy in the clone engine therefore needs the DXF form. The
// tables share the DXF name TABLE, while their records have names of their own, such as LAYER or
// LTYPE.
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbObject, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbEntity, AcDbObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbDatabase, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbObjectReactor, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbEntityReactor, AcDbObjectReactor)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbDatabaseReactor, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbDwgFiler, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbDxfFiler, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbDwgMemoryFiler, AcDbDwgFiler)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbDxfItemFiler, AcDbDxfFiler)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbDictionaryIterator, AcRxObject)
ACRX_DXF_DEFINE_MEMBERS(AcDbDictionary, AcDbObject, 0, 0, 0, DICTIONARY, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbXrecord, AcDbObject, 0, 0, 0, XRECORD, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbGroup, AcDbObject, 0, 0, 0, GROUP, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbSortentsTable, AcDbObject, 0, 0, 0, SORTENTSTABLE, ObjectDBX Classes)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTable, AcDbObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTableRecord, AcDbObject)
ACRX_DXF_DEFINE_MEMBERS(AcDbBlockTable, AcDbSymbolTable, 0, 0, 0, TABLE, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbBlockTableRecord, AcDbSymbolTableRecord, 0, 0, 0, BLOCK_RECORD, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbLayerTable, AcDbSymbolTable, 0, 0, 0, TABLE, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbLayerTableRecord, AcDbSymbolTableRecord, 0, 0, 0, LAYER, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbLinetypeTable, AcDbSymbolTable, 0, 0, 0, TABLE, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbLinetypeTableRecord, AcDbSymbolTableRecord, 0, 0, 0, LTYPE, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbTextStyleTable, AcDbSymbolTable, 0, 0, 0, TABLE, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbTextStyleTableRecord, AcDbSymbolTableRecord, 0, 0, 0, STYLE, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbRegAppTable, AcDbSymbolTable, 0, 0, 0, TABLE, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbRegAppTableRecord, AcDbSymbolTableRecord, 0, 0, 0, APPID, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbUCSTable, AcDbSymbolTable, 0, 0, 0, TABLE, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbUCSTableRecord, AcDbSymbolTableRecord, 0, 0, 0, UCS, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbDimStyleTable, AcDbSymbolTable, 0, 0, 0, TABLE, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbDimStyleTableRecord, AcDbSymbolTableRecord, 0, 0, 0, DIMSTYLE, ObjectDBX Classes)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbAbstractViewTableRecord, AcDbSymbolTableRecord)
ACRX_DXF_DEFINE_MEMBERS(AcDbViewTable, AcDbSymbolTable, 0, 0, 0, TABLE, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbViewTableRecord, AcDbAbstractViewTableRecord, 0, 0, 0, VIEW, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbViewportTable, AcDbSymbolTable, 0, 0, 0, TABLE, ObjectDBX Classes)
ACRX_DXF_DEFINE_MEMBERS(AcDbViewportTableRecord, AcDbAbstractViewTableRecord, 0, 0, 0, VPORT, ObjectDBX Classes)

namespace {

// Does its work in the constructor, so that defining one static object is enough to register the
// classes during static initialization, before ordinary code of the library asks for a descriptor.
struct RegisterClasses {
    RegisterClasses() {
        // A new class needs both a macro line above and an rxInit call in this list, placed after
        // its parent's call. The longest chain shows the order: AcDbObject, AcDbSymbolTableRecord,
        // AcDbAbstractViewTableRecord, then AcDbViewTableRecord.
        AcDbObject::rxInit();
        AcDbEntity::rxInit();
        AcDbDatabase::rxInit();
        AcDbObjectReactor::rxInit();
        AcDbEntityReactor::rxInit();
        AcDbDatabaseReactor::rxInit();
        AcDbDwgFiler::rxInit();
        AcDbDxfFiler::rxInit();
        // The two concrete filers follow AcDbDwgFiler and AcDbDxfFiler, which they name as
        // parents.
        AcDbDwgMemoryFiler::rxInit();
        AcDbDxfItemFiler::rxInit();
        AcDbDictionaryIterator::rxInit();
        AcDbDictionary::rxInit();
        AcDbXrecord::rxInit();
        AcDbGroup::rxInit();
        AcDbSortentsTable::rxInit();
        AcDbMlineStyle::rxInit();
        // Both symbol table bases come before the concrete tables and records that derive from
        // them.
        AcDbSymbolTable::rxInit();
        AcDbSymbolTableRecord::rxInit();
        AcDbBlockTable::rxInit();
        AcDbBlockTableRecord::rxInit();
        AcDbLayerTable::rxInit();
        AcDbLayerTableRecord::rxInit();
        AcDbLinetypeTable::rxInit();
        AcDbLinetypeTableRecord::rxInit();
        AcDbTextStyleTable::rxInit();
        AcDbTextStyleTableRecord::rxInit();
        AcDbRegAppTable::rxInit();
        AcDbRegAppTableRecord::rxInit();
        AcDbUCSTable::rxInit();
        AcDbUCSTableRecord::rxInit();
        AcDbDimStyleTable::rxInit();
        AcDbDimStyleTableRecord::rxInit();
        // The common parent of the view and viewport records, so it has to stay ahead of both.
        AcDbAbstractViewTableRecord::rxInit();
        AcDbViewTable::rxInit();
        AcDbViewTableRecord::rxInit();
        AcDbViewportTable::rxInit();
        AcDbViewportTableRecord::rxInit();
        // Links the registered descriptors into the class tree and so has to follow the last
        // rxInit; a class registered after it would not be found by cast or isKindOf until the
        // tree is built again.
        acrxBuildClassHierarchy();
    }
};

// Nothing reads this object. Its construction is the registration, so removing it would leave the
// classes above unregistered.
const RegisterClasses registerClasses;

}  // namespace
