// What the tests of the settings libraries need of the frame. Weak, so that the frame's own
// functions take their place in a test program that links the frame's objects for other calls.
#include "ArchCService.h"
#include "ZubBindUI.h"

// No full product runs in the tests.
__attribute__((weak)) int IsPlavexProduct() { return 0; }

// No product-variables service is registered in the tests: every read fails.
__attribute__((weak)) int GetPlavexVarRb(const ACHAR*, resbuf*) { return 0; }
