#include "host_options.h"

namespace archhost {

bool parseOptions(const std::vector<std::string>& args, HostOptions& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
            options.modules.push_back(module);
        } else if (arg == "--script") {
            if (!value(options.script)) return false;
        } else if (arg == "--save") {
            if (!value(options.saveAs)) return false;
        } else if (arg == "--modules") {
            if (!value(options.moduleFolder)) return false;
        } else if (arg == "--strict") {
            options.strict = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else if (!options.drawing.empty()) {
            error = "more than one drawing: " + options.drawing + ", " + arg;
            return false;
        } else {
            options.drawing = arg;
        }
    }
    return true;
}

std::string usage() {
    return "usage: archhost [--load MODULE]... [--script FILE] [--save OUT.dxf] [--modules FOLDER]\n"
           "                [--strict] [DRAWING]\n"
           "  --load MODULE     load a module (an application) by file name from the module folder\n"
           "  --script FILE     run the command script FILE\n"
           "  --save OUT.dxf    save the drawing when the script has ended\n"
           "  --modules FOLDER  the module folder (default: the folder of archhost)\n"
           "  --strict          a UI event that nothing takes fails the run\n";
}

}  // namespace archhost
