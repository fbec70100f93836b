// The frame of KavraxDBX, the spaces object enabler: its library entry, its host entry point and
// its AEC application object KavrinDbxApp, through which the AEC framework drives the module.
//
// Load: the framework loads the required modules "AecBase60", "AecArchBase60", "WessicDBX" and
// "MelvorDBX", registers the classes of the module's registrars (the application object, the FM
// query class and the four stamp display representations) and calls initApp, which opens the
// module's log "Kavrax", registers the run-time classes in a fixed order, adds the editor reactor
// and loads Dorvan18 and KavrinCommon18 through the host unless KavrinCommon18 is loaded.
// Unload deletes the run-time classes in the reverse order. Every drawing is set up by
// initSpacesDwg: the rooms and hierarchy nodes read from it are registered and queued, and the
// drawing gets the registered application "KAV_RIN".
#pragma once

#include "AecApp.h"
// initSpacesDwg, the per-drawing set-up of the spaces modules that initDwg runs.
#include "ZubSpacesDwgSetup.h"

#ifndef KAVRAXDBX_EXPORT
#define KAVRAXDBX_EXPORT
#endif

class KAVRAXDBX_EXPORT KavrinDbxApp : public AecAppDbx {
public:
    ACRX_DECLARE_MEMBERS(KavrinDbxApp);
    KavrinDbxApp(HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule);
    KavrinDbxApp(const KavrinDbxApp& other);
    ~KavrinDbxApp() override;

    static KavrinDbxApp* getApp();

    AcRx::AppRetCode initApp() override;
    AcRx::AppRetCode exitApp() override;
    Acad::ErrorStatus initDwg() override;
    Acad::ErrorStatus saveDwg() override;
    void getRegistryInfo(CString& section, int& loadReasons) override;
    void getRequiredModules(std::vector<CString>& modules) override;
    Acad::ErrorStatus registerServices() override;
    Acad::ErrorStatus unRegisterServices() override;
    Acad::ErrorStatus registerViews() override;
    Acad::ErrorStatus unRegisterViews() override;
    Acad::ErrorStatus initRegistryInfo() override;

    int isStandaloneAutoCAD() const { return bStandaloneAutoCAD; }

private:
    int bStandaloneAutoCAD = 0;
    int bServicesRegistered = 0;
    int bArchServicesRegistered = 0;
};
