// The run-time classes of the AEC model, registered when the library is loaded.
#include "AecApp.h"
#include "AecDbBase.h"
#include "AecDbMvBlock.h"
#include "AecDbOpening.h"
#include "AecPropertySets.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "AecDbMassElem.h"
#include "AecDbZone.h"
#include "AecDisplay.h"
#include "AecDispProps.h"
#include "AecStream.h"
#include "AecDrawingSetup.h"
#include "AecLayerKey.h"
#include "AecsDbMember.h"

// Each macro defines a class's run-time members, among them desc(), cast() and rxInit(), with the
// parent as second argument. The NO_CONS form is for classes that cannot be created through their
// class object, CONS for those that can, and DXF adds the DXF name and application name for
// objects filed in drawings. Those two names are part of saved files, so renaming one breaks the
// link to existing drawings. The parent must match the C++ base, since cast() and isDerivedFrom()
// follow it.
ACRX_NO_CONS_DEFINE_MEMBERS(AecDbObject, AcDbObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AecDbEntity, AcDbEntity)
ACRX_NO_CONS_DEFINE_MEMBERS(AecDbDictRecord, AecDbObject)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispRep, AecDbDictRecord, 0, 0, 0, AEC_DISP_REP, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispSet, AecDbDictRecord, 0, 0, 0, AEC_DISP_SET, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispConfig, AecDbDictRecord, 0, 0, 0, AEC_DISP_CONFIG, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispProps, AecDbDictRecord, 0, 0, 0, AEC_DISP_PROPS, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispPropsZone, AecDbDispProps, 0, 0, 0, AEC_DISP_PROPS_ZONE, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispOverrides, AecDbObject, 0, 0, 0, AEC_DISP_OVERRIDES, AecBase60)
ACRX_CONS_DEFINE_MEMBERS(AecDispRepTData, AcRxObject, 0)
ACRX_CONS_DEFINE_MEMBERS(AecStreamAcad, AcRxObject, 0)
ACRX_NO_CONS_DEFINE_MEMBERS(AecStreamObjExplode, AecStreamAcad)
ACRX_NO_CONS_DEFINE_MEMBERS(AecStreamWorldDraw, AecStreamAcad)
ACRX_CONS_DEFINE_MEMBERS(AecViewTwistService, AcRxService, 0)
ACRX_DXF_DEFINE_MEMBERS(AecDbLayerKeyStyle, AcDbObject, 0, 0, 0, AEC_LAYERKEY_STYLE, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbDrawingSetup, AcDbObject, 0, 0, 0, AEC_VARS_DWG_SETUP, AecBase60)
ACRX_NO_CONS_DEFINE_MEMBERS(AecDbGeo, AecDbEntity)
ACRX_NO_CONS_DEFINE_MEMBERS(AecDbStyle, AecDbDictRecord)
ACRX_DXF_DEFINE_MEMBERS(AecDbWallStyle, AecDbStyle, 0, 0, 0, AEC_WALL_STYLE, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbWall, AecDbEntity, 0, 0, 0, AEC_WALL, AecArchBase60)
ACRX_NO_CONS_DEFINE_MEMBERS(AecDbDispRepWall, AecDbDispRep)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispRepWallPlan, AecDbDispRepWall, 0, 0, 0, AEC_DISP_REP_WALL_PLAN, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbSpaceStyle, AecDbStyle, 0, 0, 0, AEC_SPACE_STYLE, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbSpace, AecDbGeo, 0, 0, 0, AEC_SPACE, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbArea, AecDbSpace, 0, 0, 0, AEC_AREA, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispRepSpacePlan100, AecDbDispRep, 0, 0, 0, AEC_DISP_REP_SPACE_PLAN, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbProfileDef, AecDbDictRecord, 0, 0, 0, AEC_PROFILE_DEF, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbMassElem, AecDbEntity, 0, 0, 0, AEC_MASS_ELEM, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispRepMassElemPlan, AecDbDispRep, 0, 0, 0, AEC_DISP_REP_MASS_ELEM_PLAN, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecsDbMemberShapeDef, AecDbDictRecord, 0, 0, 0, AECS_MEMBER_SHAPE_DEF, AecStructureBase60)
ACRX_DXF_DEFINE_MEMBERS(AecsDbMemberStyle, AecDbDictRecord, 0, 0, 0, AECS_MEMBER_STYLE, AecStructureBase60)
ACRX_DXF_DEFINE_MEMBERS(AecsDbMember, AecDbEntity, 0, 0, 0, AECS_MEMBER, AecStructureBase60)
ACRX_DXF_DEFINE_MEMBERS(AecsDbDispRepMemberPlan, AecDbDispRep, 0, 0, 0, AECS_DISP_REP_MEMBER_PLAN, AecStructureBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbZoneStyle, AecDbStyle, 0, 0, 0, AEC_ZONE_STYLE, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbAreaStyle, AecDbStyle, 0, 0, 0, AEC_AREA_STYLE, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbZone, AecDbGeo, 0, 0, 0, AEC_ZONE, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispRepZone, AecDbDispRep, 0, 0, 0, AEC_DISP_REP_ZONE, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispRepZoneDiagram, AecDbDispRep, 0, 0, 0, AEC_DISP_REP_ZONE_DIAGRAM, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispRepZonePlan, AecDbDispRep, 0, 0, 0, AEC_DISP_REP_ZONE_PLAN, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbAreaGroup, AecDbEntity, 0, 0, 0, AEC_AREA_GROUP, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbMvBlockDef, AecDbDictRecord, 0, 0, 0, AEC_MVBLOCK_DEF, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbMvBlockRef, AecDbGeo, 0, 0, 0, AEC_MVBLOCK_REF, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbTagAnchor, AecDbObject, 0, 0, 0, AEC_ANCHOR_TAG, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispRepMvBlockRef, AecDbDispRep, 0, 0, 0, AEC_DISP_REP_MVBLOCK_REF, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbPropertyDataFormat, AecDbDictRecord, 0, 0, 0, AEC_PROPERTY_FORMAT_DEF, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbListDefinition, AecDbDictRecord, 0, 0, 0, AEC_LIST_DEF, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbPropertySetDef, AecDbDictRecord, 0, 0, 0, AEC_PROPERTY_SET_DEF, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbPropertySet, AecDbObject, 0, 0, 0, AEC_PROPERTY_SET, AecBase60)
ACRX_CONS_DEFINE_MEMBERS(AecQuery, AcRxObject, 0)
ACRX_DXF_DEFINE_MEMBERS(AecDbDoorStyle, AecDbStyle, 0, 0, 0, AEC_DOOR_STYLE, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbWindowStyle, AecDbStyle, 0, 0, 0, AEC_WINDOW_STYLE, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbWindowAssemblyStyle, AecDbStyle, 0, 0, 0, AEC_WINDOW_ASSEMBLY_STYLE, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbOpeningAnchor, AecDbObject, 0, 0, 0, AEC_ANCHOR_OPENING, AecArchBase60)
ACRX_NO_CONS_DEFINE_MEMBERS(AecDbOpenFiller, AecDbGeo)
ACRX_DXF_DEFINE_MEMBERS(AecDbDoor, AecDbOpenFiller, 0, 0, 0, AEC_DOOR, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbWindow, AecDbOpenFiller, 0, 0, 0, AEC_WINDOW, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbWindowAssembly, AecDbGeo, 0, 0, 0, AEC_WINDOW_ASSEMBLY, AecArchBase60)
ACRX_NO_CONS_DEFINE_MEMBERS(AecDbDispRepOpeningBase, AecDbDispRep)
ACRX_NO_CONS_DEFINE_MEMBERS(AecDbDispRepDoor, AecDbDispRepOpeningBase)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispRepDoorPlan, AecDbDispRepDoor, 0, 0, 0, AEC_DISP_REP_DOOR_PLAN, AecArchBase60)
ACRX_NO_CONS_DEFINE_MEMBERS(AecDbDispRepWindow, AecDbDispRepOpeningBase)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispRepWindowPlan, AecDbDispRepWindow, 0, 0, 0, AEC_DISP_REP_WINDOW_PLAN, AecArchBase60)
ACRX_NO_CONS_DEFINE_MEMBERS(AecDbDispRepWindowAssembly, AecDbDispRepOpeningBase)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispRepWindowAssemblyPlan, AecDbDispRepWindowAssembly, 0, 0, 0,
                        AEC_DISP_REP_WINDOW_ASSEMBLY_PLAN, AecArchBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbTableStyle, AecDbStyle, 0, 0, 0, AEC_TABLE_STYLE, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbScheduleTable, AecDbGeo, 0, 0, 0, AEC_SCHEDULE_TABLE, AecBase60)
ACRX_NO_CONS_DEFINE_MEMBERS(AecAppDbx, AcRxService)
ACRX_NO_CONS_DEFINE_MEMBERS(AecAppArx, AecAppDbx)

namespace {

// The single instance declared with the type does its work in its constructor, when the library's
// static objects are initialised. Nothing has to call it, but code that runs earlier, such as
// another file's static initialiser, cannot count on these classes being there.
struct RegisterClasses {
    // A new class needs both a macro above and a call here: the macro only defines rxInit(), the
    // call enters the class in the run-time dictionary. Until then acrxFindClass does not find it
    // by name. Parents stand before their children throughout, and a new line should keep to that.
    RegisterClasses() {
        // The three general bases come first, since most of the classes below descend from one of
        // them.
        AecDbObject::rxInit();
        AecDbEntity::rxInit();
        AecDbDictRecord::rxInit();
        // Needed ahead of all the plan representations further down. mvBlockDefine accepts a class
        // only if its chain of parents reaches this one.
        AecDbDispRep::rxInit();
        AecDbDispSet::rxInit();
        AecDbDispConfig::rxInit();
        AecDbDispProps::rxInit();
        AecDbDispPropsZone::rxInit();
        // Derives from AecDbObject directly and not from AecDbDictRecord, so it is not matched
        // where a dictionary record is asked for.
        AecDbDispOverrides::rxInit();
        // A plain AcRxObject with no DXF name: it can be created by class but is not a database
        // object.
        AecDispRepTData::rxInit();
        // The base stream can be created through its class object; the two streams derived from it
        // cannot, so code has to construct those itself.
        AecStreamAcad::rxInit();
        AecStreamObjExplode::rxInit();
        AecStreamWorldDraw::rxInit();
        AecViewTwistService::rxInit();
        // This class and the drawing setup after it descend straight from AcDbObject.
        // AecDbObject::cast therefore gives null for both.
        AecDbLayerKeyStyle::rxInit();
        AecDbDrawingSetup::rxInit();
        // Base of spaces, zones, block references, door and window objects and schedule tables, so
        // it has to precede them.
        AecDbGeo::rxInit();
        AecDbStyle::rxInit();
        AecDbWallStyle::rxInit();
        // Walls derive from AecDbEntity, not from AecDbGeo, so code that casts to AecDbGeo does
        // not reach them.
        AecDbWall::rxInit();
        AecDbDispRepWall::rxInit();
        AecDbDispRepWallPlan::rxInit();
        AecDbSpaceStyle::rxInit();
        AecDbSpace::rxInit();
        // An area is a space by inheritance: AecDbSpace::cast accepts it, and a test meant for
        // spaces alone must compare the exact class.
        AecDbArea::rxInit();
        AecDbDispRepSpacePlan100::rxInit();
        AecDbProfileDef::rxInit();
        AecDbMassElem::rxInit();
        AecDbDispRepMassElemPlan::rxInit();
        // The structural classes are filed under their own application name, AecStructureBase60.
        // Shape definitions and member styles are plain dictionary records, not AecDbStyle, so
        // handling written for AecDbStyle passes them by.
        AecsDbMemberShapeDef::rxInit();
        AecsDbMemberStyle::rxInit();
        AecsDbMember::rxInit();
        AecsDbDispRepMemberPlan::rxInit();
        AecDbZoneStyle::rxInit();
        AecDbAreaStyle::rxInit();
        AecDbZone::rxInit();
        AecDbDispRepZone::rxInit();
        AecDbDispRepZoneDiagram::rxInit();
        AecDbDispRepZonePlan::rxInit();
        // Derived from AecDbEntity and unrelated to AecDbZone in the class tree, so a cast from
        // one to the other fails.
        AecDbAreaGroup::rxInit();
        AecDbMvBlockDef::rxInit();
        AecDbMvBlockRef::rxInit();
        AecDbTagAnchor::rxInit();
        AecDbDispRepMvBlockRef::rxInit();
        AecDbPropertyDataFormat::rxInit();
        AecDbListDefinition::rxInit();
        AecDbPropertySetDef::rxInit();
        AecDbPropertySet::rxInit();
        // Has no DXF name either, so it exists at run time only and is not filed as an object of
        // its own.
        AecQuery::rxInit();
        AecDbDoorStyle::rxInit();
        AecDbWindowStyle::rxInit();
        AecDbWindowAssemblyStyle::rxInit();
        AecDbOpeningAnchor::rxInit();
        // Common base of doors and windows, and not creatable itself. Window assemblies do not
        // share it; they derive from AecDbGeo.
        AecDbOpenFiller::rxInit();
        AecDbDoor::rxInit();
        AecDbWindow::rxInit();
        AecDbWindowAssembly::rxInit();
        // The opening representations form a chain: AecDbDispRepDoorPlan, AecDbDispRepDoor, this
        // class, AecDbDispRep. Only the plan classes at the end can be created and filed.
        AecDbDispRepOpeningBase::rxInit();
        AecDbDispRepDoor::rxInit();
        AecDbDispRepDoorPlan::rxInit();
        AecDbDispRepWindow::rxInit();
        AecDbDispRepWindowPlan::rxInit();
        AecDbDispRepWindowAssembly::rxInit();
        AecDbDispRepWindowAssemblyPlan::rxInit();
        AecDbTableStyle::rxInit();
        AecDbScheduleTable::rxInit();
        // The application services come last, the base before AecAppArx, which derives from it.
        AecAppDbx::rxInit();
        AecAppArx::rxInit();
    }
} registerClasses;

}  // namespace
