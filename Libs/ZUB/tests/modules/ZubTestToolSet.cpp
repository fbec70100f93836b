// Stands in for the maker's tool-set module in the tests of the hand-over: it keeps the last
// values it was given.
#include "wintypes.h"

namespace {
int lastThset = -1;
int lastChtext = -1;
}  // namespace

extern "C" ZUBTESTTOOLSET_EXPORT void thset_direct(int value) { lastThset = value; }
extern "C" ZUBTESTTOOLSET_EXPORT void chtext_direct(int value) { lastChtext = value; }
extern "C" ZUBTESTTOOLSET_EXPORT int toolset_last_thset() { return lastThset; }
extern "C" ZUBTESTTOOLSET_EXPORT int toolset_last_chtext() { return lastChtext; }
