/*
 * Forwards reads and writes of product variables to a service that another module supplies. Each
 * function wraps its operation in a lambda for callService, which creates an instance, runs the
 * lambda on it and destroys it again. An instance therefore carries nothing from one call to the
 * next.
 */
#include "ArchCService.h"

#include <memory>

#include "rxclass.h"
#include "rxservice.h"

ArchCService::~ArchCService() = default;

namespace {

// Runs one operation on a fresh instance of the service's class; 0 when the service is not
// registered, no instance can be made or it is of another class.
template <class Operation>
int callService(Operation operation) {
    // Asked on every call, even with the class already found, so calls return 0 again once the
    // service is unregistered.
    if (!acrxServiceIsRegistered(kArchCServiceName)) return 0;
    static AcRxClass* serviceClass = nullptr;  // found once, then kept
    // A failed search is repeated on the next call. Each lambda type has its own copy of the
    // static, so every calling function searches for itself.
    if (serviceClass == nullptr) serviceClass = acrxFindClass(kArchCServiceName);
    if (serviceClass == nullptr) return 0;
    std::unique_ptr<AcRxObject> instance(serviceClass->create());
    if (!instance || !instance->isKindOf(serviceClass)) return 0;
    // isKindOf checks the runtime class only; the cast yields the C++ interface.
    auto* service = dynamic_cast<ArchCService*>(instance.get());
    return service != nullptr ? operation(*service) : 0;
}

}  // namespace

int SetPlavexVarRb(const ACHAR* name, const resbuf* value) {
    return callService([&](ArchCService& s) { return s.setVarRb(name, value); });
}

int GetPlavexVarRb(const ACHAR* name, resbuf* value) {
    return callService([&](ArchCService& s) { return s.getVarRb(name, value); });
}

int GetPlavexVarInt(const ACHAR* name, int& value) {
    return callService([&](ArchCService& s) { return s.getVarInt(name, value); });
}

int GetPlavexVarShort(const ACHAR* name, short& value) {
    int wide = 0;
    const int result = callService([&](ArchCService& s) { return s.getVarInt(name, wide); });
    // The service has no 16-bit read, so the int is cut down: 70000 would become 4464.
    if (result != 0) value = static_cast<short>(wide);
    return result;
}

int GetPlavexVarDouble(const ACHAR* name, double& value) {
    return callService([&](ArchCService& s) { return s.getVarDouble(name, value); });
}

int GetPlavexVarString(const ACHAR* name, CString& value) {
    return callService([&](ArchCService& s) { return s.getVarString(name, value); });
}

int SetPlavexVarInt(const ACHAR* name, int value) {
    return callService([&](ArchCService& s) { return s.setVarInt(name, value); });
}

int SetPlavexVarShort(const ACHAR* name, short value) {
    return callService([&](ArchCService& s) { return s.setVarInt(name, static_cast<int>(value)); });
}

int SetPlavexVarDouble(const ACHAR* name, double value) {
    return callService([&](ArchCService& s) { return s.setVarDouble(name, value); });
}

int SetPlavexVarString(const ACHAR* name, const ACHAR* value) {
    return callService([&](ArchCService& s) { return s.setVarString(name, value); });
}
