// What the tests of the 3D class library see of the error log and the language library: the
// reports and boxes kept by the shared report recorder, and the message texts the tests serve.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ZubReportRecorder.h"
#include "ZubResStringDouble.h"

namespace c3dtest {

using Report = zubtest::RecordedReport;

// Internal errors since the last clear.
inline std::vector<Report>& reports() { return zubtest::recordedReports(); }
// Texts shown in error boxes since the last clear.
inline std::vector<std::wstring>& boxes() { return zubtest::recordedBoxes(); }
// Message texts by number; a number not in the map loads as an empty text.
inline std::map<unsigned, std::wstring>& messages() { return zubtest::resourceTexts(); }

// Clears the records and serves the given texts; the fixture of every test that checks reports.
inline void reset(std::map<unsigned, std::wstring> texts = {}) {
    reports().clear();
    boxes().clear();
    messages() = std::move(texts);
}

}  // namespace c3dtest
