// AcRxClass, the registration of classes in the class dictionary and the macros that define a
// class's run-time protocol.
//
// The class dictionary ("ClassDictionary" of acrxSysRegistry, see rxdict.h) owns the registered
// classes: they live until deleteAcRxClass or the end of the process.
#pragma once

#include <string>
#include <vector>

#include "rxobject.h"

using AcRxPseudoConstructor = AcRxObject* (*)();

class AcRxClass : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcRxClass);

    // A class object that is not registered yet; newAcRxClass creates and registers one. The
    // parent may be null (the root class, or a parent that is linked later by name).
    AcRxClass(const ACHAR* name, AcRxClass* parent, int dwgVersion, int maintenanceVersion,
              int proxyFlags, AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName,
              const ACHAR* appName);
    ~AcRxClass() override;

    const ACHAR* name() const;
    const ACHAR* dxfName() const;    // empty when the class has none
    const ACHAR* appName() const;    // empty when the class has none
    // The parent class; null for the root and while the parent named at registration is not
    // registered (it is linked as soon as it is).
    AcRxClass* myParent() const;
    AcRxPseudoConstructor constructor() const;
    AcRxObject* create() const;      // null without a pseudo-constructor
    // True when this class is `other` or one of its descendants; false for null.
    bool isDerivedFrom(const AcRxClass* other) const;
    int proxyFlags() const;
    int getClassVersion(int& maintenanceVersion) const;  // the DWG version
    AppNameChangeFuncPtr appNameCallbackPtr() const;
    void setAppNameCallback(AppNameChangeFuncPtr callback);

    // The parent's name as given at registration (empty for the root).
    const ACHAR* parentName() const;
    void setParent(AcRxClass* parent, const ACHAR* parentName);

private:
    // Fills lineage_: this class and its ancestors up to the root.
    void buildLineage() const;

    std::wstring name_, dxfName_, appName_, parentName_;
    AcRxClass* parent_;
    mutable std::vector<const AcRxClass*> lineage_;   // empty when the parents form a cycle
    mutable unsigned lineageOf_ = 0;   // the hierarchy's state it was built in; rebuilt after
                                       // any class changed its parent
    int dwgVersion_, maintenanceVersion_, proxyFlags_;
    AcRxPseudoConstructor constructor_;
    AppNameChangeFuncPtr appNameCallback_ = nullptr;
};

// Registers a class in the class dictionary. When a class of that name is registered already,
// the existing one is returned if it has the same parent and pseudo-constructor (registering
// twice is a no-op); a different class under the name aborts the process with "Class mismatch".
// A parent that is not registered yet is kept by name and linked when it is registered (or by
// acrxBuildClassHierarchy). A null or empty class name gives null.
AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVersion = 0,
                        int maintenanceVersion = 0, int proxyFlags = 0,
                        AcRxPseudoConstructor pseudoConstructor = nullptr,
                        const ACHAR* dxfName = nullptr, const ACHAR* appName = nullptr,
                        AppNameChangeFuncPtr appNameChange = nullptr);

// Removes the class from the class dictionary and deletes it. Its registered children keep their
// parent's name and are linked again when a class of that name is registered. Null is ignored.
void deleteAcRxClass(AcRxClass* pClassObj);

// Links every registered class whose parent was registered after it; a no-op when the
// dictionary is consistent. Classes whose parent is still missing stay unlinked.
void acrxBuildClassHierarchy();

// Prints the message (a wide printf format) on stderr and ends the process at once with exit code
// 70, as the host does for fatal registration errors.
[[noreturn]] void acrx_abort(const ACHAR* format, ...);

// Looks a class up by name in the class dictionary; null when it is not registered.
AcRxClass* acrxFindClass(const ACHAR* className);
// The registered class with that DXF name, the first in name order when several share it (the
// symbol tables are all "TABLE"); null when there is none. Constant time between registrations.
AcRxClass* acrxFindClassByDxfName(const ACHAR* dxfName);

namespace acrx::detail {
// The body of rxInit: when the class was registered by this module before (cache set) and the
// dictionary holds another class under its name, the process aborts with "Class mismatch"; when it
// holds the cached class, nothing happens; otherwise the class is registered with newAcRxClass
// and cached.
void rxInitClass(AcRxClass*& cache, const ACHAR* className, const ACHAR* parentClassName,
                 int dwgVersion, int maintenanceVersion, int proxyFlags,
                 AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName,
                 const ACHAR* appName, AppNameChangeFuncPtr appNameChange);
}  // namespace acrx::detail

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
        acrx::detail::rxInitClass(gpDesc, L## #CLASS_NAME, L## #PARENT_CLASS, DWG_VERSION,     \
                                  MAINT_VERSION, PROXY_FLAGS, CONSTRUCTOR, DXF_NAME, APP_NAME, \
                                  appNameChange);                                              \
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
