// What the tests of the settings libraries need of the frame, which they do not link.
#include "ArchCService.h"
#include "ZubBindUI.h"

// No full product runs in the tests.
int IsPlavexProduct() { return 0; }

// No product-variables service is registered in the tests: every read fails.
int GetPlavexVarRb(const ACHAR*, resbuf*) { return 0; }
