// The reports of these tests are kept by the shared report recorder, which stands in for the
// error log; this counter is the recorder's.
#include "EedReportStandIn.h"

#include "ZubReportRecorder.h"

namespace eedtest {
int& reportCount() { return zubtest::recordedReportCount(); }
}  // namespace eedtest
