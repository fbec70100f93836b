// What a run tells the one who started it, besides the command line: every message box a module
// shows, on stderr as "<script>:<line>: <kind>: <text>", and at the end one summary line when the
// run showed error or warning boxes or added reports to a module's internal-error log (the
// "*.err" files on drive C:). From these come the exit code of a run whose script ran to its end.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace archhost {

// The exit codes of archhost.
enum ExitCode : int {
    kExitClean = 0,       // the script ran and no module reported an error
    kExitFailed = 1,      // a command, a module or the script failed
    kExitUsage = 2,       // a bad command line, or a file that cannot be read
    kExitReported = 3,    // the script ran to its end, but a module showed an error or warning box
                          // or logged an internal error
};

class RunReport {
public:
    // Starts watching: the message boxes from now on, and the error logs' present lengths.
    // `strict`: a box that no "@answer" line answered fails the run at its line.
    RunReport(std::string scriptName, bool strict);
    ~RunReport();
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    int errorBoxes() const { return errorBoxes_; }
    int warningBoxes() const { return warningBoxes_; }
    // The reports added to each error log since the start, by the log's path; logs without
    // new reports are left out.
    std::map<std::string, int> loggedReports() const;

    // Whether a module reported a fault: an error or warning box, or an added log report.
    bool anyReported() const;
    // Prints the summary line on stderr when anything was reported.
    void printSummary() const;

private:
    std::string scriptName_;
    std::string logFolder_;
    std::map<std::string, std::uintmax_t> logSizes_;  // at the start, by path
    int errorBoxes_ = 0;
    int warningBoxes_ = 0;
};

}  // namespace archhost
