/*
 * Gives ArchCPreferences its runtime class; only derived classes are created.
 */
#include "ArchCPreferences.h"

#include "rxclass.h"

ACRX_NO_CONS_DEFINE_MEMBERS(ArchCPreferences, ArchCBasisNOD)

ArchCPreferences::ArchCPreferences() = default;
ArchCPreferences::~ArchCPreferences() = default;
