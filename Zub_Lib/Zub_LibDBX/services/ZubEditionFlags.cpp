/*
 * Holds process-wide edition flags and a file name worked out on first demand, then served from a
 * cache.
 */
#include "ZubEditionFlags.h"

#include "detail/WessicDbxNames.h"
#include "ZubReg.h"

namespace {

int g_isBDPinDBX = 0;
int g_deactivateUnloadForKavrin = 0;  // nothing in the system sets it
CString g_wessicDbxFileName;
bool g_wessicDbxFileNameSet = false;

}  // namespace

void SetIsBDPinDBX() { g_isBDPinDBX = 1; }

int GetIsBDPinDBX() { return g_isBDPinDBX; }

int ArchIsDeactivateUnloadForKavrin() { return g_deactivateUnloadForKavrin; }

int GetWessicDBXFileName(CString& fileName) {
    // Only success is cached: after a failed version read or an unmatched release, the next call
    // tries again from the start.
    if (g_wessicDbxFileNameSet) {
        fileName = g_wessicDbxFileName;
        return 1;
    }
    CString version;
    if (!GetAcadVerShort(version)) return 0;
    const wchar_t* file = zub::detail::wessicDbxFileForVersion(version);
    if (file == nullptr) return 0;
    g_wessicDbxFileName = file;
    g_wessicDbxFileNameSet = true;
    fileName = g_wessicDbxFileName;
    return 1;
}
