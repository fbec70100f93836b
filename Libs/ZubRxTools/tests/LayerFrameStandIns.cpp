// What the layer functions need of the frame, which these tests do not link: the tool-set flag,
// the WessicDBX file of the running release and whether a module is mapped. WessicDBX itself is
// the real module, loaded from the module folder the tests set.
#include "LayerFrameStandIns.h"

#include "ZubBindUI.h"
#include "ZubEditionFlags.h"
#include "libloaderapi.h"

namespace zubtest {
int& toolsetRegistered() {
    static int flag = 0;
    return flag;
}
}  // namespace zubtest

void SetIsBDPinDBX() { zubtest::toolsetRegistered() = 1; }
int GetIsBDPinDBX() { return zubtest::toolsetRegistered(); }

int GetWessicDBXFileName(CString& fileName) {
    fileName = L"WessicDBX.dbx";
    return 1;
}

int isModuleLoaded(const wchar_t* moduleFileName, int) {
    return moduleFileName != nullptr && GetModuleHandleW(moduleFileName) != nullptr ? 1 : 0;
}

// No full product runs in the tests (the layer-definition file asks).
int IsPlavexProduct() { return 0; }
