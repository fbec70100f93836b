// The clean-up of the display configurations and display sets of a drawing: the names of the
// older spaces module and the host's standard names give way to the retail plan scales.
#pragma once

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

class AcDbDatabase;

// Renames the old entries to their new names where these are missing, deletes duplicates and
// every entry outside the kept names, then erases the unassigned display-property defaults.
// Nothing is reported; a drawing without display system is left as it is.
MELVOR_EXPORT void cleanupDisplayConfigurations(AcDbDatabase* db);
