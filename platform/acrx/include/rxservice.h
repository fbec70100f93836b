// AcRxService and the service dictionary ("ServiceDictionary" of acrxSysRegistry).
//
// A service is a name that a module registers so that others can see it is there; the service
// objects belong to the service dictionary and live until they are removed from it.
#pragma once

#include "rxobject.h"

class AcRxService : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcRxService);

    AcRxService();
    ~AcRxService() override;

    // Optional data that the registering module attaches; not owned by the service.
    AcRxObject* getSysInfo() const;
    void setSysInfo(AcRxObject* sysInfo);

private:
    AcRxObject* sysInfo_ = nullptr;
};

// Registers a plain service under the name and returns it; when one is registered already, that
// one is returned. Null for a null or empty name.
AcRxObject* acrxRegisterService(const ACHAR* serviceName);

// True when a service of that name (case matters) is registered.
bool acrxServiceIsRegistered(const ACHAR* serviceName);
