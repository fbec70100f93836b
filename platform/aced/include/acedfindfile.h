// The host's search for support files.
#pragma once

#include <cstddef>

#include "adesk.h"

// Looks `fname` up as the host looks for support files: a name with a folder as given; a bare
// name in the support folder (the host application services' findFile) and then in the host's
// program folder (the module folder), without regard to case. RTNORM with the full path in
// Windows form in `result`; RTERROR when the file is not found, the name is empty or the path
// does not fit `nBufLen` characters with its terminator (`result` is then left alone).
int acedFindFile(const ACHAR* fname, ACHAR* result, size_t nBufLen);
