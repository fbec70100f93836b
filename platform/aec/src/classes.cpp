// The run-time classes of the AEC model, registered when the library is loaded.
#include "AecApp.h"
#include "AecDbBase.h"
#include "AecDisplay.h"
#include "AecDrawingSetup.h"
#include "AecLayerKey.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AecDbObject, AcDbObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AecDbEntity, AcDbEntity)
ACRX_NO_CONS_DEFINE_MEMBERS(AecDbDictRecord, AecDbObject)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispRep, AecDbDictRecord, 0, 0, 0, AEC_DISP_REP, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispSet, AecDbDictRecord, 0, 0, 0, AEC_DISP_SET, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbDispConfig, AecDbDictRecord, 0, 0, 0, AEC_DISP_CONFIG, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbLayerKeyStyle, AcDbObject, 0, 0, 0, AEC_LAYERKEY_STYLE, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbDrawingSetup, AcDbObject, 0, 0, 0, AEC_VARS_DWG_SETUP, AecBase60)
ACRX_NO_CONS_DEFINE_MEMBERS(AecAppDbx, AcRxService)
ACRX_NO_CONS_DEFINE_MEMBERS(AecAppArx, AecAppDbx)

namespace {

struct RegisterClasses {
    RegisterClasses() {
        AecDbObject::rxInit();
        AecDbEntity::rxInit();
        AecDbDictRecord::rxInit();
        AecDbDispRep::rxInit();
        AecDbDispSet::rxInit();
        AecDbDispConfig::rxInit();
        AecDbLayerKeyStyle::rxInit();
        AecDbDrawingSetup::rxInit();
        AecAppDbx::rxInit();
        AecAppArx::rxInit();
    }
} registerClasses;

}  // namespace
