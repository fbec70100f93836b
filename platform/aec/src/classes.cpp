// The run-time classes of the AEC model, registered when the library is loaded.
#include "AecDrawingSetup.h"
#include "AecLayerKey.h"

ACRX_DXF_DEFINE_MEMBERS(AecDbLayerKeyStyle, AcDbObject, 0, 0, 0, AEC_LAYERKEY_STYLE, AecBase60)
ACRX_DXF_DEFINE_MEMBERS(AecDbDrawingSetup, AcDbObject, 0, 0, 0, AEC_VARS_DWG_SETUP, AecBase60)

namespace {

struct RegisterClasses {
    RegisterClasses() {
        AecDbLayerKeyStyle::rxInit();
        AecDbDrawingSetup::rxInit();
    }
} registerClasses;

}  // namespace
