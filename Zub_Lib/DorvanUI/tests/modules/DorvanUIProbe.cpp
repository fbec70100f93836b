// A test module of DorvanUI's end-to-end and in-process tests. Command DUIABOUT shows DorvanUI's
// about box for the application "Spaces" 15.0; DUICFG <file> reads a values file, sets WDA to
// 0.3, writes the file and stores the values in the current drawing; DUIPROJECT <folder> opens
// and closes the folder's project file; DUIMKDIR <path> makes the folder path, keeping the
// current folder, and prints "DUIMKDIR <result> <path as it came back>"; DUIFOLDER lets the
// user choose a folder from "C:\" and prints "DUIFOLDER <folder>" ("" when cancelled); DUIMLINE
// drags a distance fence and prints "DUIMLINE <count>" and each point "x,y". As an extension module its texts
// (DorvanUIProbe.res.txt) join the resource chain, so that texts by number that no language
// library holds can be found there.
#include "CString.h"
#include "DorvanUI.h"
#include "ZUB_CCfgFile.h"
#include "ZUB_CProjectFile.h"
#include "ZubConfiguration.h"
#include "ZubFolderChoosers.h"
#include "ZubMlineJig.h"
#include "acedinput.h"
#include "acedprint.h"
#include "accmd.h"
#include "acrxdefs.h"
#include "afxdll.h"
#include "libloaderapi.h"
#include "rxdlinker.h"

namespace {

constexpr const ACHAR* kGroup = L"DORVANUI_PROBE";

AFX_EXTENSION_MODULE g_extensionModule = {};

void showAbout() { ArchAboutApp(CString(L"Spaces"), CString(L"15.0"), CString(L"Spaces")); }

// The argument of a command: one text from the command line ("" when none came).
bool argument(const wchar_t* prompt, wchar_t (&text)[512]) {
    text[0] = L'\0';
    return acedGetString(1, prompt, text) == RTNORM && text[0] != L'\0';
}

void changeConfiguration() {
    wchar_t file[512];
    if (!argument(L"\nValues file: ", file)) return;
    ZUB_CCfgFile values(file);
    values.ReadAllValues();
    ZUB_CObjCfgRecord* wda = values.GetRecordFromName(L"WDA");
    if (wda != nullptr) wda->ChangeVar(L"WDA", 0.3);
    else values.AddValue(new ZUB_CObjCfgRecord(L"WDA", 0.3));
    const int written = values.SaveValuesInFile();
    ZubConfiguration drawing;
    const int stored = drawing.SaveAllValues(values, static_cast<AcDbDatabase*>(nullptr));
    acutPrintf(L"\nDUICFG %d %d", written, stored);
}

void openProject() {
    wchar_t folder[512];
    if (!argument(L"\nProject folder: ", folder)) return;
    ZUB_CProjectFile project(folder);
    project.ReadFile();
}

void makeFolders() {
    wchar_t path[512];
    if (!argument(L"\nFolder: ", path)) return;
    const int result = ZUB_MakeDir(path, 1);
    acutPrintf(L"\nDUIMKDIR %d %s", result, path);
}

void chooseFolder() {
    const CString folder = AVSelectDirectory(L"C:\\", nullptr);
    acutPrintf(L"\nDUIFOLDER %s", folder.GetString());
}

void dragFence() {
    AcGePoint3dArray points;
    createMlineJig(points);
    acutPrintf(L"\nDUIMLINE %d", points.length());
    for (const AcGePoint3d& p : points) acutPrintf(L" %g,%g", p.x, p.y);
}

}  // namespace

extern "C" DORVANUIPROBE_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!g_extensionModule.bInitialized && AfxInitExtensionModule(g_extensionModule, instance))
            new CDynLinkLibrary(g_extensionModule);
    } else if (reason == DLL_PROCESS_DETACH) {
        if (g_extensionModule.bInitialized) AfxTermExtensionModule(g_extensionModule);
    }
    return TRUE;
}

extern "C" DORVANUIPROBE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        acrxDynamicLinker->registerAppMDIAware(appId);
        acedRegCmds->addCommand(kGroup, L"DUIABOUT", L"DUIABOUT", ACRX_CMD_MODAL, &showAbout);
        acedRegCmds->addCommand(kGroup, L"DUICFG", L"DUICFG", ACRX_CMD_MODAL, &changeConfiguration);
        acedRegCmds->addCommand(kGroup, L"DUIPROJECT", L"DUIPROJECT", ACRX_CMD_MODAL, &openProject);
        acedRegCmds->addCommand(kGroup, L"DUIMKDIR", L"DUIMKDIR", ACRX_CMD_MODAL, &makeFolders);
        acedRegCmds->addCommand(kGroup, L"DUIFOLDER", L"DUIFOLDER", ACRX_CMD_MODAL, &chooseFolder);
        acedRegCmds->addCommand(kGroup, L"DUIMLINE", L"DUIMLINE", ACRX_CMD_MODAL, &dragFence);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}
