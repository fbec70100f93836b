// AcRxDynamicLinker: loads and unloads the host's runtime modules ("applications") and keeps the
// list of loaded applications.
//
// An application is a module (found as LoadLibraryW finds it: in the module folder, without regard
// to case) that exports `acrxEntryPoint` (see acrxdefs.h). Its application id is its module
// handle. Loading sends kInitAppMsg and then kLoadDwgMsg once for each open drawing; a module
// that answers kInitAppMsg with kRetError (or throws) is unloaded again and the load fails.
// Applications start locked: only one that called unlockApplication can be unloaded.
// Unloading sends kUnloadAppMsg and unloads the module unless it answers kRetError. When the host
// ends, every application gets kPreQuitMsg, kUnloadDwgMsg for each open drawing, kQuitMsg and
// kUnloadAppMsg, each round in reverse load order (see acrx/linker.h). Entry points are called
// inside a catch-all: an exception counts as kRetError.
#pragma once

#include <memory>

#include "acarray.h"
#include "acrxdefs.h"
#include "rxdict.h"

class AcRxDynamicLinker : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcRxDynamicLinker);

    AcRxDynamicLinker();
    ~AcRxDynamicLinker() override;
    AcRxDynamicLinker(const AcRxDynamicLinker&) = delete;
    AcRxDynamicLinker& operator=(const AcRxDynamicLinker&) = delete;

    // Loads the module as an application. True when it is loaded afterwards (also when it was
    // loaded already, which changes nothing). With printit, failures are printed on the command
    // line. asCmd (loading as a command) makes no difference here.
    virtual bool loadModule(const ACHAR* fileName, bool printit, bool asCmd = false);
    // Unloads the application of that file name (any case; the folder and, when the name has no
    // extension, the extension are not compared). False when it is not loaded, is locked, is
    // being loaded or unloaded, or refuses with kRetError. With asCmd, refusals are printed.
    virtual bool unloadModule(const ACHAR* fileName, bool asCmd = false);

    // Lock state and multiple-document awareness by application id; false for an unknown id.
    virtual bool lockApplication(void* appId) const;
    virtual bool unlockApplication(void* appId) const;
    virtual bool isAppLocked(void* appId) const;
    virtual bool isApplicationLocked(const ACHAR* fileName) const;
    virtual bool registerAppMDIAware(void* appId) const;
    virtual bool registerAppNotMDIAware(void* appId) const;
    virtual bool isAppMDIAware(const ACHAR* fileName) const;

    // The module handle of a loaded application (null when none has that name).
    virtual HMODULE getModuleHandle(const ACHAR* fileName) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    friend struct AcRxDynamicLinkerAccess;
};

#define acrxDynamicLinker AcRxDynamicLinker::cast(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER))

// The file names of the loaded applications in load order, as they are spelled on disk. The array
// and every text in it belong to the caller: free each text with delete[] and then the array with
// delete.
AcArray<ACHAR*>* acrxLoadedApps();

// The dynamic linker's operations under the host's free-function names.
bool acrxUnlockApplication(void* appId);
bool acrxLockApplication(void* appId);
bool acrxApplicationIsLocked(const ACHAR* fileName);
bool acrxRegisterAppMDIAware(void* appId);
bool acrxRegisterAppNotMDIAware(void* appId);
bool acrxIsAppMDIAware(const ACHAR* fileName);
