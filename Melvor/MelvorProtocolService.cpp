#include "MelvorProtocolService.h"

#include <memory>

#include "KavrinUIArxService.h"
#include "rxclass.h"
#include "rxdict.h"
#include "rxservice.h"

namespace {

constexpr const wchar_t* kServiceName = L"KavrinUIArxService";

// The service's class, looked up in the class dictionary of the system registry. A class found
// is kept; the entry is compared on every call, so that a class removed or replaced since (the
// spaces application unloaded or loaded again) is never used through a stale pointer, and one
// that appears after a failed lookup is found by the next call.
AcRxClass* serviceClass() {
    static AcRxClass* cached = nullptr;
    AcRxDictionary* classes = AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_CLASS_DICTIONARY));
    AcRxClass* current = classes != nullptr ? AcRxClass::cast(classes->at(kServiceName)) : nullptr;
    if (current != cached) cached = current;
    return cached;
}

// Runs `operation` on a new service object; `fallback` when the service, its class or the
// object is missing or the object is of another class.
template <class Result, class Operation>
Result withService(Result fallback, Operation operation) {
    if (!acrxServiceIsRegistered(kServiceName)) return fallback;
    AcRxClass* cls = serviceClass();
    if (cls == nullptr) return fallback;
    std::unique_ptr<AcRxObject> object(cls->create());
    if (object == nullptr || !object->isKindOf(cls)) return fallback;
    return operation(*static_cast<KavrinUIArxService*>(object.get()));
}

}  // namespace

int svcCreateExlProtokoll(int kind) {
    return withService(0, [&](KavrinUIArxService& s) { return static_cast<int>(s.createExlProtokoll(kind)); });
}

void svcDeleteExlProtokoll() {
    withService(0, [](KavrinUIArxService& s) {
        s.deleteExlProtokoll();
        return 0;
    });
}

int svcNeueZeile(int format) {
    return withService(0, [&](KavrinUIArxService& s) { return static_cast<int>(s.neueZeile(format)); });
}

int svcSetZelle(const wchar_t* column, const wchar_t* text, int size, int flags) {
    return withService(0, [&](KavrinUIArxService& s) { return static_cast<int>(s.setZelle(column, text, size, flags)); });
}

int svcSetZelleDouble(const wchar_t* column, double value, int size, int flags) {
    return withService(0,
                       [&](KavrinUIArxService& s) { return static_cast<int>(s.setZelleDouble(column, value, size, flags)); });
}

void svcSetStartZelle(int row, int column) {
    withService(0, [&](KavrinUIArxService& s) {
        s.setStartZelle(row, column);
        return 0;
    });
}

int svcPrintToExcel(const wchar_t* range) {
    return withService(0, [&](KavrinUIArxService& s) { return static_cast<int>(s.printToExcel(range)); });
}
