// archhost: loads modules through the dynamic linker, runs a command script and ends the session.
//
// Exit code: 0 when everything ran, 1 when a module could not be loaded or a command or UI event
// failed, 2 for a bad command line or a script or drawing that cannot be read.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "aced/output.h"
#include "acrx/linker.h"
#include "command_loop.h"
#include "host_options.h"
#include "libloaderapi.h"
#include "rxdlinker.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace {

void note(const std::string& text) {
    std::fflush(stdout);
    std::fprintf(stderr, "archhost: %s\n", text.c_str());
    std::fflush(stderr);
}

bool readText(const std::string& path, std::wstring& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    text = win::fromUtf8(bytes);
    return true;
}

std::string programFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

int run(const archhost::HostOptions& options) {
    win::setModuleFolder(options.moduleFolder.empty() ? programFolder() : options.moduleFolder);
    win::ui::setStrict(options.strict);
    win::ui::setTranscriptSink([](const std::string& line) {
        std::fflush(stdout);
        std::fputs(("\n" + line).c_str(), stdout);
        std::fflush(stdout);
    });

    std::wstring script;
    if (!options.script.empty() && !readText(options.script, script)) {
        note("cannot read the script " + options.script);
        return 2;
    }
    if (!options.drawing.empty()) {
        if (!std::filesystem::exists(options.drawing)) {
            note("cannot open the drawing " + options.drawing + ": no such file");
            return 2;
        }
        // There is no drawing database yet: the session runs with an empty drawing.
        note("drawings cannot be opened yet; running with an empty drawing instead of " + options.drawing);
    }

    int errors = 0;
    for (const std::string& module : options.modules) {
        if (acrxDynamicLinker->loadModule(win::fromUtf8(module).c_str(), true, false)) continue;
        note("cannot load the module " + module);
        ++errors;
    }
    if (errors == 0) {
        win::ui::inputQueue().loadScript(script);
        errors += archhost::runCommandLoop(options.script.empty() ? "<none>" : options.script);
    } else {
        note("the script is not run");
    }

    // There is no drawing database yet: nothing can be saved.
    if (!options.saveAs.empty()) note("drawings cannot be saved yet; " + options.saveAs + " was not written");

    acrx::endSession();
    aced::output::write(L"\n");  // ends the command line's last line
    return errors == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    archhost::HostOptions options;
    std::string error;
    if (!archhost::parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        note(error);
        std::fputs(archhost::usage().c_str(), stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(archhost::usage().c_str(), stdout);
        return 0;
    }
    try {
        return run(options);
    } catch (const std::exception& e) {
        note(std::string("internal error: ") + e.what());
    } catch (...) {
        note("internal error");
    }
    return 1;
}
