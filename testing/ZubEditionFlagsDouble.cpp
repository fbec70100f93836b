// Defines every function of the edition flags' object of the frame's services, so that a test
// program that takes this file never links the real one.
#include "ZubEditionFlagsDouble.h"

#include "ZubEditionFlags.h"

namespace zubtest {

int& toolsetRegistered() {
    static int flag = 0;
    return flag;
}

}  // namespace zubtest

void SetIsBDPinDBX() { zubtest::toolsetRegistered() = 1; }
int GetIsBDPinDBX() { return zubtest::toolsetRegistered(); }
int ArchIsDeactivateUnloadForKavrin() { return 0; }

int GetWessicDBXFileName(CString& fileName) {
    fileName = L"WessicDBX.dbx";
    return 1;
}
