// Least form of the space conversion: it counts its runs and converts nothing yet.
#include "MelvorConvertSpaces.h"

#include "AcApDocManager.h"
#include "MelvorConvertSpacesProbe.h"

namespace {
int g_runs = 0;
int g_lockMode = AcAp::kNotLocked;
}  // namespace

int convertSpaces(int) {
    ++g_runs;
    const AcApDocument* document = acDocManager != nullptr ? acDocManager->curDocument() : nullptr;
    g_lockMode = document != nullptr ? document->myLockMode() : AcAp::kNotLocked;
    return 0;
}

int convertSpacesRuns() { return g_runs; }

int convertSpacesLockMode() { return g_lockMode; }

void convertSpacesCommand() { convertSpaces(1); }
