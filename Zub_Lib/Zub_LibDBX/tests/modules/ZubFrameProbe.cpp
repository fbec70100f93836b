// A probe for the end-to-end test of Dorvan18: its command ZUBFRAMEPROBE prints, one item a
// line, what loading Dorvan18 set up: the registered classes with their parents and DXF names,
// the language library loaded and texts of it; and it reports one internal error, which reaches
// the trace log only when the frame started the trace. ZUBSCALE prints the drawing's current
// scale, ZUBSCALE13 sets it to 13.
#include "AcDbHostApplicationServices.h"
#include "ArchCDrawingPrefs.h"
#include "CResourceManager.h"
#include "PDB_Error.h"
#include "ZUB_CScale.h"
#include "ZubLibDBX.h"
#include "accmd.h"
#include "acedprint.h"
#include "acrxdefs.h"
#include "libloaderapi.h"
#include "rxclass.h"
#include "rxdlinker.h"

namespace {

constexpr const ACHAR* kGroup = L"ZUB_FRAME_PROBE";

void printClass(const ACHAR* name) {
    const AcRxClass* cls = acrxFindClass(name);
    if (cls == nullptr) {
        acutPrintf(L"\nclass %s: missing", name);
        return;
    }
    const AcRxClass* parent = cls->myParent();
    acutPrintf(L"\nclass %s: parent %s, dxf '%s'", name, parent ? parent->name() : L"<none>", cls->dxfName());
}

void probe() {
    for (const ACHAR* name : {L"ArchCBasisNOD", L"ArchCPreferences", L"ArchCDrawingPrefs", L"ArchOpenBlocksPersReactor"})
        printClass(name);
    wchar_t path[1024] = {};
    if (HINSTANCE library = ZubResLoadedLibrary(); library && GetModuleFileNameW(library, path, 1024))
        acutPrintf(L"\nlanguage library: %s", path);
    else
        acutPrintf(L"\nlanguage library: none");
    acutPrintf(L"\ntext 39200: '%s'", ZubLoadResString(39200));
    acutPrintf(L"\ntext 1: '%s'", ZubLoadResString(1));
    ZubInternalError(0, L"ZubFrameProbe", 1);
}

void printScale() { acutPrintf(L"\ncurrent scale %d", static_cast<int>(ArchCDrawingPrefs::getCurrentScale(nullptr))); }

void setScale13() { ArchCDrawingPrefs::setCurrentScale(ZUB_CScale::eScale1_200); }

}  // namespace

extern "C" ZUBFRAMEPROBE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        acedRegCmds->addCommand(kGroup, L"ZUBFRAMEPROBE", L"ZUBFRAMEPROBE", ACRX_CMD_MODAL, probe);
        acedRegCmds->addCommand(kGroup, L"ZUBSCALE", L"ZUBSCALE", ACRX_CMD_MODAL, printScale);
        acedRegCmds->addCommand(kGroup, L"ZUBSCALE13", L"ZUBSCALE13", ACRX_CMD_MODAL, setScale13);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}
