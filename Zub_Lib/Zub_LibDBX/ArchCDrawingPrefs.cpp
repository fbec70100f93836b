/*
 * Gives ArchCDrawingPrefs a runtime class that can create instances.
 */
#include "ArchCDrawingPrefs.h"

#include "rxclass.h"

ACRX_DXF_DEFINE_MEMBERS(ArchCDrawingPrefs, ArchCPreferences, AcDb::kDHL_CURRENT, 0, 0,
                        ARCH_DWG_PREFS, Dorvan16)

ArchCDrawingPrefs::ArchCDrawingPrefs() = default;
ArchCDrawingPrefs::~ArchCDrawingPrefs() = default;

int ArchCDrawingPrefs::setFrom(const ArchCBasisNOD* other) {
    // cast gives null for a null pointer or a foreign class, so both return 0.
    return ArchCDrawingPrefs::cast(other) != nullptr ? 1 : 0;
}
