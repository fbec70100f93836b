/*
 * Turns the program's arguments into a HostOptions record and supplies the help text. One pass
 * over the arguments fills the record; the checks after it look at the finished record, so they
 * hold whatever order the options came in. The first problem ends the reading with a message,
 * which main prints together with the usage text.
 */
#include "host_options.h"

namespace archhost {

bool parseOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value and moves the loop's `i` past it, so that
        // it is not read again as an option or a drawing. It is taken as it stands: "--script
        // --strict" sets the script to "--strict".
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--load") {
            std::string module;
            if (!value(module)) return false;
            // Repeated --load options add up; a repeated --script, --save or --modules keeps its
            // last value.
            options.modules.push_back(module);
        } else if (arg == "--script") {
            if (!value(options.script)) return false;
        } else if (arg == "--save") {
            if (!value(options.saveAs)) return false;
        } else if (arg == "--save-over") {
            options.saveOver = true;
        } else if (arg == "--save-on-error") {
            options.saveOnError = true;
        } else if (arg == "--modules") {
            if (!value(options.moduleFolder)) return false;
        } else if (arg == "--strict") {
            options.strict = true;
        } else if (arg == "--registry-defaults") {
            options.registryDefaults = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // Tested after the known options, which start with '-' too. A lone "-" is too short
            // for this branch and counts as the drawing.
            error = "unknown option " + arg;
            return false;
        } else if (!options.drawing.empty()) {
            error = "more than one drawing: " + options.drawing + ", " + arg;
            return false;
        } else {
            options.drawing = arg;
        }
    }
    // Help skips the checks below, but not the errors of the loop: "--help --bogus" has already
    // failed.
    if (options.help) return true;
    // save() in main.cpp takes the drawing as its target when saveOver is set, so the --save name
    // would be dropped without a word.
    if (options.saveOver && !options.saveAs.empty()) {
        error = "--save and --save-over exclude each other";
        return false;
    }
    // Without a drawing the target of the save would be empty, which save() takes as nothing to
    // save.
    if (options.saveOver && options.drawing.empty()) {
        error = "--save-over needs a drawing";
        return false;
    }
    return true;
}

std::string usage() {
    // The exit codes in this text are written by hand and must match ExitCode in run_report.h.
    return "usage: archhost [--load MODULE]... [--script FILE] [--save OUT.dxf | --save-over]\n"
           "                [--save-on-error] [--modules FOLDER] [--strict] [--registry-defaults]\n"
           "                [DRAWING]\n"
           "  DRAWING           the drawing (a DXF file) to open; without one a new drawing\n"
           "  --load MODULE     load a module (an application) by file name from the module folder\n"
           "  --script FILE     run the command script FILE\n"
           "  --save OUT.dxf    save the drawing as OUT.dxf when the script has ended (a .dwg\n"
           "                    name is saved as DXF under the .dxf name)\n"
           "  --save-over       save the drawing over DRAWING when the script has ended\n"
           "  --save-on-error   save the drawing and the workbooks even when a module, a command\n"
           "                    or the script failed (otherwise a failed run saves nothing)\n"
           "  --modules FOLDER  the module folder (default: the folder of archhost)\n"
           "  --strict          a UI event that nothing takes, or a message box that no @answer\n"
           "                    line answers, fails the run\n"
           "  --registry-defaults\n"
           "                    run on default settings when a registry file cannot be read\n"
           "                    (otherwise such a file stops the run before it starts, exit 2;\n"
           "                    the file is left as it is either way)\n"
           "Every message box is also written to stderr as SCRIPT:LINE: KIND: TEXT (KIND: error,\n"
           "warning, question, information); a run with error or warning boxes or internal errors\n"
           "in the modules' error logs ends with a summary line on stderr.\n"
           "Exit codes:\n"
           "  0  the script ran and no module reported an error\n"
           "  1  a command, a module or the script failed (nothing saved without --save-on-error)\n"
           "  2  a bad command line, or a script or drawing that cannot be read\n"
           "  3  the script ran to its end, but a module showed an error or warning box or logged\n"
           "     an internal error (the drawing is saved)\n";
}

}  // namespace archhost
