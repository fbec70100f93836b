// The reports of these tests are kept by the shared report recorder, which stands in for the
// error log; this counter is the recorder's.
#include "ZubReportStandIn.h"

#include "ZubReportRecorder.h"

namespace zubtest {
int& reportCount() { return recordedReportCount(); }
}  // namespace zubtest
