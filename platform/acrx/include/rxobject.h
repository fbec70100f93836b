// AcRxObject: the root of the host's run-time class system.
//
// Every class of the system that the host knows by name derives from AcRxObject and declares its
// class protocol with ACRX_DECLARE_MEMBERS; one source file defines it with one of the
// ACRX_..._DEFINE_MEMBERS macros of rxclass.h and calls rxInit when the module starts.
#pragma once

#include "adesk.h"

class AcRxClass;

class AcRxObject {
public:
    virtual ~AcRxObject();

    static AcRxClass* desc();
    static AcRxObject* cast(const AcRxObject* inPtr) { return const_cast<AcRxObject*>(inPtr); }
    virtual AcRxClass* isA() const;

    // True when the object's class is aClass or derives from it; false for a null class.
    bool isKindOf(const AcRxClass* aClass) const;

    // A new object of the same class made by its pseudo-constructor (null without one). It copies
    // nothing: classes that carry data override it.
    virtual AcRxObject* clone() const;
    // Identity unless a class overrides it.
    virtual bool isEqualTo(const AcRxObject* other) const;

    static AcRxClass* gpDesc;
};

using AppNameChangeFuncPtr = void (*)(const AcRxClass* classObj, ACHAR*& newAppName, int saveVer);

// Declares the run-time class protocol of CLASS_NAME inside its class body.
#define ACRX_DECLARE_MEMBERS(CLASS_NAME)                                                     \
public:                                                                                      \
    AcRxClass* isA() const override;                                                         \
    static AcRxClass* gpDesc;                                                                \
    static AcRxClass* desc();                                                                \
    static CLASS_NAME* cast(const AcRxObject* inPtr) {                                       \
        return (inPtr == nullptr || !inPtr->isKindOf(CLASS_NAME::desc()))                   \
                   ? nullptr                                                                 \
                   : const_cast<CLASS_NAME*>(static_cast<const CLASS_NAME*>(inPtr));         \
    }                                                                                        \
    static void rxInit();                                                                    \
    static void rxInit(AppNameChangeFuncPtr appNameChange)

#define ACRX_DECLARE_MEMBERS_EXPIMP(CLASS_NAME, EXPIMP) ACRX_DECLARE_MEMBERS(CLASS_NAME)
