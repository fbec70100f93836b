// The frame of WessicDBX: its library entry, its host entry point and its AEC application object
// WessicDbxApp, through which the AEC framework drives the module.
//
// Load: the framework registers the application class and the wall representation of the room
// finder and calls initApp. On plain AutoCAD (no AEC product to start the AEC modules) the module
// starts the AEC base, architecture base and schedule-data modules itself, once each, registers
// the wall representation as a view, and stops what it started when it is unloaded.
#pragma once

#include "AecApp.h"

#ifndef WESSICDBX_EXPORT
#define WESSICDBX_EXPORT
#endif

class WESSICDBX_EXPORT WessicDbxApp : public AecAppDbx {
public:
    ACRX_DECLARE_MEMBERS(WessicDbxApp);
    WessicDbxApp(HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule);
    ~WessicDbxApp() override;

    AcRx::AppRetCode initApp() override;
    AcRx::AppRetCode exitApp() override;
    void getRegistryInfo(CString& section, int& loadReasons) override;
    void getRequiredModules(std::vector<CString>& modules) override;
    // Starts the AEC modules not yet started here; the status of the last start tried.
    Acad::ErrorStatus registerServices() override;
    // Stops, in reverse order, the modules started here.
    Acad::ErrorStatus unRegisterServices() override;
    Acad::ErrorStatus registerViews() override;
    Acad::ErrorStatus unRegisterViews() override { return Acad::eOk; }
    Acad::ErrorStatus initRegistryInfo() override { return Acad::eOk; }

    CString uiModuleName() const { return m_uiModuleName; }
    int isStandaloneAutoCAD() const { return m_bStandaloneAutoCAD; }
    void setStandaloneAutoCAD(int standalone) { m_bStandaloneAutoCAD = standalone; }

private:
    CString m_uiModuleName;
    int m_bStandaloneAutoCAD = 0;
    int m_bAecBaseStarted = 0;
    int m_bAecArchBaseStarted = 0;
    int m_bAecScheduleDataStarted = 0;
};

// The module's application object.
WESSICDBX_EXPORT WessicDbxApp* getDbxApp();
// Writes nothing (the module keeps no log); the host's normal status.
int traceMessage(const wchar_t* format, ...);
