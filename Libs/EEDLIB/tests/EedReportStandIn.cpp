// The tests link the library without the error log: these stand-ins count the reports.
#include "EedReportStandIn.h"

#include "PDB_Error.h"

namespace eedtest {
int& reportCount() {
    static int count = 0;
    return count;
}
}  // namespace eedtest

__attribute__((weak)) void ZubInternalError(int condition, LPCWSTR, int) {
    if (!condition) ++eedtest::reportCount();
}
__attribute__((weak)) void ZubInternalErrorText(int condition, LPCWSTR, int, LPCWSTR) {
    if (!condition) ++eedtest::reportCount();
}
__attribute__((weak)) void ZubInternalError(int condition, const char*, int) {
    if (!condition) ++eedtest::reportCount();
}
__attribute__((weak)) void ZubInternalErrorText(int condition, const char*, int, LPCWSTR) {
    if (!condition) ++eedtest::reportCount();
}
