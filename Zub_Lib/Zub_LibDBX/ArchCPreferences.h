// ArchCPreferences: the base class of the per-drawing settings objects in the dictionary
// "ZUB_PREFERENCES". Registered under the parent ArchCBasisNOD without a DXF name.
#pragma once

#include "ArchCBasisNOD.h"

class DORVAN18_EXPORT ArchCPreferences : public ArchCBasisNOD {
public:
    ACRX_DECLARE_MEMBERS(ArchCPreferences);
    ~ArchCPreferences() override;

protected:
    ArchCPreferences();
};
