// The scoped switch of the current resource module of KavrinCommon18. Dorvan18 exports a
// resource manager of its own (with language libraries); this one only switches to a module.
#pragma once

#include "wintypes.h"

namespace kavrin {

// The module's own instance, recorded when the library is attached.
HINSTANCE moduleInstance();

class CResourceManager {
public:
    // Switches to the module's own resources, or to `module`; the destructor switches back.
    CResourceManager();
    explicit CResourceManager(HINSTANCE module);
    ~CResourceManager();
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

private:
    HINSTANCE m_hPrevious;
};

}  // namespace kavrin
