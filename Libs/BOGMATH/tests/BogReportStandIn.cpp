// The reports of these tests are kept by the shared report recorder, which stands in for the
// error log; this counter is the recorder's.
#include "BogReportStandIn.h"

#include "ZubReportRecorder.h"

namespace bogtest {
int& reportCount() { return zubtest::recordedReportCount(); }
}  // namespace bogtest
