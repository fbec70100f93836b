// The tests link the library without the error log: this recorder stands in for the log's
// reporters and keeps each report so that tests can check that a fault is reported once.
#pragma once

#include <string>
#include <vector>

namespace zubtest {

struct Report {
    std::wstring sourceFile;
    int line;
};

// Reports since the last clear (filled by ZubInternalError and ZubInternalErrorText).
std::vector<Report>& reports();

}  // namespace zubtest
