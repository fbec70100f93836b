// The reports of these tests, kept by the shared report recorder that stands in for the error
// log, so that tests can check that a fault is reported once.
#pragma once

#include <vector>

#include "ZubReportRecorder.h"

namespace zubtest {

using Report = RecordedReport;

// Reports since the last clear.
inline std::vector<Report>& reports() { return recordedReports(); }

}  // namespace zubtest
