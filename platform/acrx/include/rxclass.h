// AcRxClass, the class dictionary and the macros that define a class's run-time protocol.
#pragma once

#include <string>

#include "rxobject.h"

using AcRxPseudoConstructor = AcRxObject* (*)();

class AcRxClass : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcRxClass);

    AcRxClass(const ACHAR* name, AcRxClass* parent, int dwgVersion, int maintenanceVersion,
              int proxyFlags, AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName,
              const ACHAR* appName);
    ~AcRxClass() override;

    const ACHAR* name() const;
    const ACHAR* dxfName() const;    // empty when the class has none
    const ACHAR* appName() const;
    AcRxClass* myParent() const;
    AcRxPseudoConstructor constructor() const;
    AcRxObject* create() const;      // null without a pseudo-constructor
    bool isDerivedFrom(const AcRxClass* other) const;
    int proxyFlags() const;
    int getClassVersion(int& maintenanceVersion) const;  // the DWG version
    AppNameChangeFuncPtr appNameCallbackPtr() const;
    void setAppNameCallback(AppNameChangeFuncPtr callback);

private:
    std::wstring name_, dxfName_, appName_;
    AcRxClass* parent_;
    int dwgVersion_, maintenanceVersion_, proxyFlags_;
    AcRxPseudoConstructor constructor_;
    AppNameChangeFuncPtr appNameCallback_ = nullptr;
};

// Registers a class in the class dictionary ("ClassDictionary"). When a class of that name is
// registered already, the existing one is returned if it has the same parent and pseudo-
// constructor; a different class under the name aborts the process with "Class mismatch".
// The parent must be registered (an unknown parent aborts as well).
AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVersion = 0,
                        int maintenanceVersion = 0, int proxyFlags = 0,
                        AcRxPseudoConstructor pseudoConstructor = nullptr,
                        const ACHAR* dxfName = nullptr, const ACHAR* appName = nullptr,
                        AppNameChangeFuncPtr appNameChange = nullptr);

// Removes the class from the class dictionary and deletes it.
void deleteAcRxClass(AcRxClass* pClassObj);

// Rebuilds the parent links of the registered classes (parents may be registered after children
// through newAcRxClass by name); a no-op when the dictionary is consistent.
void acrxBuildClassHierarchy();

// Prints the message and ends the process, as the host does for fatal registration errors.
[[noreturn]] void acrx_abort(const ACHAR* format, ...);

// Defines the members that ACRX_DECLARE_MEMBERS declares. The class is registered under its C++
// name by rxInit; desc() looks it up in the class dictionary once and keeps it.
#define ACRX_DEFINE_MEMBERS_IMPL(CLASS_NAME, PARENT_CLASS, DWG_VERSION, MAINT_VERSION,         \
                                 PROXY_FLAGS, CONSTRUCTOR, DXF_NAME, APP_NAME)                 \
    AcRxClass* CLASS_NAME::gpDesc = nullptr;                                                   \
    AcRxClass* CLASS_NAME::desc() {                                                            \
        if (gpDesc == nullptr) gpDesc = acrxFindClass(L## #CLASS_NAME);                        \
        return gpDesc;                                                                         \
    }                                                                                          \
    AcRxClass* CLASS_NAME::isA() const { return CLASS_NAME::desc(); }                          \
    void CLASS_NAME::rxInit() { CLASS_NAME::rxInit(nullptr); }                                 \
    void CLASS_NAME::rxInit(AppNameChangeFuncPtr appNameChange) {                              \
        gpDesc = newAcRxClass(L## #CLASS_NAME, L## #PARENT_CLASS, DWG_VERSION, MAINT_VERSION,  \
                              PROXY_FLAGS, CONSTRUCTOR, DXF_NAME, APP_NAME, appNameChange);    \
    }

#define ACRX_NO_CONS_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS) \
    ACRX_DEFINE_MEMBERS_IMPL(CLASS_NAME, PARENT_CLASS, 0, 0, 0, nullptr, nullptr, nullptr)

#define ACRX_CONS_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS, VERNO)                           \
    static AcRxObject* make##CLASS_NAME() { return new CLASS_NAME(); }                      \
    ACRX_DEFINE_MEMBERS_IMPL(CLASS_NAME, PARENT_CLASS, VERNO, 0, 0, make##CLASS_NAME,       \
                             nullptr, nullptr)

#define ACRX_DXF_DEFINE_MEMBERS(CLASS_NAME, PARENT_CLASS, DWG_VERSION, MAINT_VERSION,         \
                                PROXY_FLAGS, DXF_NAME, APP)                                   \
    static AcRxObject* make##CLASS_NAME() { return new CLASS_NAME(); }                        \
    ACRX_DEFINE_MEMBERS_IMPL(CLASS_NAME, PARENT_CLASS, DWG_VERSION, MAINT_VERSION,            \
                             PROXY_FLAGS, make##CLASS_NAME, L## #DXF_NAME, L## #APP)

// Looks a class up by name in the class dictionary; null when it is not registered.
AcRxClass* acrxFindClass(const ACHAR* className);
