// How often the space conversion ran in this process and how the current document was locked
// during its last run, for the tests of the frame.
#pragma once

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

MELVOR_EXPORT int convertSpacesRuns();
// The current document's lock mode (AcAp::DocLockMode) during the last run.
MELVOR_EXPORT int convertSpacesLockMode();
