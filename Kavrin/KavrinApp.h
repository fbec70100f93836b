// The frame of Kavrax, the spaces application: its library entry, its host entry point and its
// AEC application object KavrinApp, through which the AEC framework drives the module.
//
// Load: the framework loads the required modules (the AEC base modules and KavraxDBX), writes the
// language entries of the registry section, loads the language library (KavraxEnu), registers
// the command object KavrinCmd and calls initApp, which prints the banner, records Kavrax in
// KavraxDBX's run-time object, prepares the main and block directories and starts the spreadsheet
// library. Unload (exitApp) clears that record again.
#pragma once

#include "AecApp.h"

#ifndef KAVRAX_EXPORT
#define KAVRAX_EXPORT
#endif

class KavrinApp : public AecAppArx {
public:
    ACRX_DECLARE_MEMBERS(KavrinApp);
    KavrinApp(HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule);
    ~KavrinApp() override;

    AcRx::AppRetCode initApp() override;
    AcRx::AppRetCode exitApp() override;
    Acad::ErrorStatus initDwg() override;
    Acad::ErrorStatus exitDwg() override;
    void getRegistryInfo(CString& section, int& loadReasons) override;
    void getRequiredModules(std::vector<CString>& modules) override;
    Acad::ErrorStatus registerServices() override;
    Acad::ErrorStatus unRegisterServices() override;
    Acad::ErrorStatus registerViews() override;
    Acad::ErrorStatus unRegisterViews() override;
    Acad::ErrorStatus registerCommandObjects() override;
    // The language entries of the registry section.
    Acad::ErrorStatus initRegistryInfo() override;
};

// The application object; null while the module is not attached.
KavrinApp* GetAppFromArx();

// The language hook of the user-interface library's convention; it does nothing.
extern "C" KAVRAX_EXPORT void InitZubSpacesLang(unsigned int language);
