// The command line of archhost:
//   archhost [--load MODULE]... [--script FILE] [--save OUT.dxf | --save-over] [--save-on-error]
//            [--modules FOLDER] [--strict] [--registry-defaults] [DRAWING]
#pragma once

#include <string>
#include <vector>

namespace archhost {

struct HostOptions {
    std::vector<std::string> modules;  // in the order given
    std::string script;                // empty: no script
    std::string saveAs;                // empty: not saved to another file
    bool saveOver = false;             // save over DRAWING
    bool saveOnError = false;          // save even when the script failed
    std::string drawing;               // empty: a new, empty drawing
    std::string moduleFolder;          // empty: the program's own folder
    bool strict = false;               // UI events that nothing takes, and unanswered boxes, fail the run
    bool registryDefaults = false;     // run on default settings when a registry file cannot be read
    bool help = false;
};

// Reads the arguments after the program name. False with a message for a missing value, an
// unknown option, a second drawing, --save together with --save-over, or --save-over without a
// drawing.
[[nodiscard]] bool parseOptions(const std::vector<std::string>& args, HostOptions& options,
                                std::string& error);

std::string usage();

}  // namespace archhost
