// Stands in for the core library's error log and message boxes in tests: every report and every
// box is kept, so that a test can check that a fault is reported once and what the user was shown.
#pragma once

#include <string>
#include <vector>

namespace zubtest {

struct RecordedReport {
    std::wstring sourceFile;  // as the caller passed it
    int line = 0;
    std::wstring text;        // empty for reports without a text
};

// Reports of false conditions since the last clear.
std::vector<RecordedReport>& recordedReports();
// Number of reports since it was last set to 0 (also counts reports of cleared lists).
int& recordedReportCount();
// Texts of the message boxes shown since the last clear.
std::vector<std::wstring>& recordedBoxes();
// The answer every box gives (1 = OK/Yes/Retry, 0 = Cancel/No); 1 by default.
int& boxAnswer();
// Clears reports and boxes and sets the answer back to 1.
void clearRecorded();

}  // namespace zubtest
