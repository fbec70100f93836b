// The space conversion is not part of this version yet: it says so, and counts its runs for the
// frame's tests.
#include "MelvorConvertSpaces.h"

#include "AcApDocManager.h"
#include "MelvorConvertSpacesProbe.h"
#include "acedprint.h"

namespace {
int g_runs = 0;
int g_lockMode = AcAp::kNotLocked;
}  // namespace

int convertSpaces(int) {
    ++g_runs;
    const AcApDocument* document = acDocManager != nullptr ? acDocManager->curDocument() : nullptr;
    g_lockMode = document != nullptr ? document->myLockMode() : AcAp::kNotLocked;
    acutPrintf(L"\nThe conversion of older spaces is not available in this version.\n");
    return 0;
}

int convertSpacesRuns() { return g_runs; }

int convertSpacesLockMode() { return g_lockMode; }

void convertSpacesCommand() { convertSpaces(1); }
