// The tests of this library link it without the error log: these stand-ins count the reports
// so that a test can check that a fault was reported.
#include "ZubReportStandIn.h"

#include "PDB_Error.h"

namespace zubtest {
int& reportCount() {
    static int count = 0;
    return count;
}
}  // namespace zubtest

void ZubInternalError(int condition, LPCWSTR, int) {
    if (!condition) ++zubtest::reportCount();
}
void ZubInternalErrorText(int condition, LPCWSTR, int, LPCWSTR) {
    if (!condition) ++zubtest::reportCount();
}
void ZubInternalError(int condition, const char*, int) {
    if (!condition) ++zubtest::reportCount();
}
void ZubInternalErrorText(int condition, const char*, int, LPCWSTR) {
    if (!condition) ++zubtest::reportCount();
}
