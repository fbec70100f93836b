/*
 * Gives the root class its identity: type questions go through isA(), so a derived class that
 * overrides it changes what isKindOf and clone answer.
 */
#include "rxobject.h"

#include "rxclass.h"

AcRxClass* AcRxObject::gpDesc = nullptr;

AcRxObject::~AcRxObject() = default;

AcRxClass* AcRxObject::desc() {
    // A failed lookup is not cached, so the next call tries again.
    if (gpDesc == nullptr) gpDesc = acrxFindClass(L"AcRxObject");
    return gpDesc;
}

AcRxClass* AcRxObject::isA() const { return AcRxObject::desc(); }

bool AcRxObject::isKindOf(const AcRxClass* aClass) const {
    if (aClass == nullptr) return false;
    const AcRxClass* mine = isA();
    return mine != nullptr && mine->isDerivedFrom(aClass);
}

AcRxObject* AcRxObject::clone() const {
    const AcRxClass* mine = isA();
    return mine ? mine->create() : nullptr;
}

bool AcRxObject::isEqualTo(const AcRxObject* other) const { return other == this; }
