// The resource chain of the application: the current resource module first, then every extension
// module's CDynLinkLibrary in the order they were created.
#pragma once

#include "wintypes.h"

// Loads string `id` from the first module of the chain that has it into `buffer` (at most
// `maxChars` characters including the terminator). Returns the number of characters copied
// without the terminator; 0 when no module of the chain holds the string.
int AfxLoadString(UINT id, LPWSTR buffer, UINT maxChars);

// The module whose resources are used first, and the program's own module.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resourceModule);
HINSTANCE AfxGetInstanceHandle();
