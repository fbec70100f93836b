// ArchCDrawingPrefs: the settings object of Dorvan18 in a drawing ("ZUB_DWG_PREFS"). Registered
// under the parent ArchCPreferences with the DXF name "ARCH_DWG_PREFS".
#pragma once

#include "ArchCPreferences.h"

class DORVAN18_EXPORT ArchCDrawingPrefs : public ArchCPreferences {
public:
    ACRX_DECLARE_MEMBERS(ArchCDrawingPrefs);
    ArchCDrawingPrefs();
    ~ArchCDrawingPrefs() override;

    // Accepts only another ArchCDrawingPrefs; there are no settings to take yet.
    int setFrom(const ArchCBasisNOD* other) override;
};
