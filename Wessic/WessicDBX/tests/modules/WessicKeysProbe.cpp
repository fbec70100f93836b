// A probe for the end-to-end test of the layer keys.
//   WESSICLAYERKEYS  brings the drawing's layer-key style up to date from the template twice, then
//                    lists the keys of the product ("Arch"), printing both answers and the entries.
#include "AcDbHostApplicationServices.h"
#include "WessicLayerKeys.h"
#include "accmd.h"
#include "acedprint.h"
#include "collList.h"
#include "rxdlinker.h"

namespace {

constexpr const ACHAR* kGroup = L"WESSIC_KEYS_PROBE";

void layerKeys() {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    const CString key(L"Arch");
    const int first = ArchUpdateListFromLayerDwg(db, &key);
    const int second = ArchUpdateListFromLayerDwg(db, &key);
    acutPrintf(L"\nWessicKeysProbe: update %d, again %d", first, second);
    CStringList entries;
    const int listed = ArchGetLayersListFromKey(key, &entries, nullptr);
    acutPrintf(L"\nWessicKeysProbe: list %d", listed);
    for (POSITION pos = entries.GetHeadPosition(); pos != nullptr;)
        acutPrintf(L"\nWessicKeysProbe: entry %s", entries.GetNext(pos).GetString());
}

}  // namespace

extern "C" WESSICKEYSPROBE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        acedRegCmds->addCommand(kGroup, L"WESSICLAYERKEYS", L"WESSICLAYERKEYS", ACRX_CMD_MODAL, layerKeys);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}
