// The application object of TundrelDBX, driven by the AEC application framework, and the
// module-wide objects it makes at start and deletes at stop.
#pragma once

#include <vector>

#include "AecApp.h"
#include "TundrelClass.h"

class TUNDRELDBX_EXPORT TundrelDBXApp : public AecAppDbx {
public:
    ACRX_DECLARE_MEMBERS(TundrelDBXApp);
    TundrelDBXApp(HINSTANCE instance, AFX_EXTENSION_MODULE* extensionModule);
    ~TundrelDBXApp() override;

    AcRx::AppRetCode initApp() override;
    AcRx::AppRetCode exitApp() override;
    Acad::ErrorStatus initDwg() override;
    // Clears the cached label data without reading the drawing again.
    Acad::ErrorStatus saveDwg() override;
    void getRegistryInfo(CString& section, int& loadReasons) override;
    void getRequiredModules(std::vector<CString>& modules) override;
    Acad::ErrorStatus registerServices() override;
    Acad::ErrorStatus unRegisterServices() override;
    Acad::ErrorStatus registerViews() override;
    Acad::ErrorStatus unRegisterViews() override;

    // The module's application object; null before the library is attached and after detach.
    static TundrelDBXApp* getApp();
    bool servicesRegistered() const { return m_servicesRegistered; }

private:
    bool m_servicesRegistered = false;
};

// The registered application name of the module ("TundrelDBX60"), under which its texts are
// fetched by number from its language library.
TUNDRELDBX_EXPORT const ACHAR* getAppName();
// Text `number` of the module's language library; empty when there is none.
TUNDRELDBX_EXPORT CString tundrelText(unsigned int number);

// The 14 display-representation classes registered as views, in the order of registration.
TUNDRELDBX_EXPORT std::vector<AcRxClass*> tundrelViewClasses();
