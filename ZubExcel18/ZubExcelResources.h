// The library's own module and the scoped switch of the current resource module to it.
#pragma once

#include "wintypes.h"

namespace zubexcel {

// The module a resource switch selects by default (set by InitZubExcel).
HINSTANCE resourceModule();
void setResourceModule(HINSTANCE module);

}  // namespace zubexcel

class CResourceManager {
public:
    // Switches to the library's resource module, or to `module`; the destructor switches back.
    CResourceManager();
    explicit CResourceManager(HINSTANCE module);
    virtual ~CResourceManager();
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

private:
    HINSTANCE m_hPrevious;
};
