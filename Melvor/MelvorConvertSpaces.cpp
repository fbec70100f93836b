// Least form of the space conversion: it counts its runs and converts nothing yet.
#include "MelvorConvertSpaces.h"

#include "MelvorConvertSpacesProbe.h"

namespace {
int g_runs = 0;
}

int convertSpaces(int) {
    ++g_runs;
    return 0;
}

int convertSpacesRuns() { return g_runs; }

void convertSpacesCommand() { convertSpaces(1); }
