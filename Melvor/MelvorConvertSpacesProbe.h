// How often the space conversion ran in this process, for the tests of the frame.
#pragma once

#ifndef MELVOR_EXPORT
#define MELVOR_EXPORT
#endif

MELVOR_EXPORT int convertSpacesRuns();
