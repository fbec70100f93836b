/*
 * Keeps named service objects in the runtime's service dictionary, where registering and asking
 * both look names up; a null name is turned away before the dictionary is reached.
 */
#include "rxservice.h"

#include "rxclass.h"
#include "rxdict.h"
#include "runtime.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcRxService, AcRxObject)

AcRxService::AcRxService() = default;
AcRxService::~AcRxService() = default;

AcRxObject* AcRxService::getSysInfo() const { return sysInfo_; }
void AcRxService::setSysInfo(AcRxObject* sysInfo) { sysInfo_ = sysInfo; }

AcRxObject* acrxRegisterService(const ACHAR* serviceName) {
    if (serviceName == nullptr || *serviceName == L'\0') return nullptr;
    AcRxDictionary& services = *acrx::detail::runtime().services;
    // A name already taken gives back its object, so repeated registration neither replaces nor
    // leaks a service.
    if (AcRxObject* existing = services.at(serviceName)) return existing;
    auto* service = new AcRxService;
    services.atPut(serviceName, service);
    return service;
}

bool acrxServiceIsRegistered(const ACHAR* serviceName) {
    return serviceName != nullptr && acrx::detail::runtime().services->has(serviceName);
}
