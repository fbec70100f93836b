// Reading a saved drawing with a second DXF reader (the Python package ezdxf), so that tests see
// what another program makes of the file.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace arch::testing {

// Whether the Python imports the given modules ("ezdxf" or "openpyxl, ezdxf"); only its exit
// status counts, its output is thrown away.
inline bool pythonImports(const std::string& python, const std::string& modules) {
    return std::system((python + " -W ignore -c 'import " + modules + "' >/dev/null 2>/dev/null").c_str()) == 0;
}

// The first Python ("python3", then the system's) that imports the given modules; empty when
// none does.
inline std::string pythonWith(const std::string& modules) {
    for (const char* python : {"python3", "/usr/bin/python3"})
        if (pythonImports(python, modules)) return python;
    return "";
}

// Runs the Python program with the file as its only argument (sys.argv[1]) and returns what it
// prints; nullopt when no Python imports the modules ("ezdxf", "openpyxl"). The program and its
// output are kept beside the file. A failing program gives its error output, prefixed with
// "failed: ".
inline std::optional<std::string> runPythonOn(const std::filesystem::path& file, const std::string& program,
                                              const std::string& modules) {
    for (const char* python : {"python3", "/usr/bin/python3"}) {
        if (!pythonImports(python, modules)) continue;
        const std::filesystem::path script = file.parent_path() / "python_read.py";
        const std::filesystem::path out = file.parent_path() / "python_read.txt";
        const std::filesystem::path err = file.parent_path() / "python_read_err.txt";
        std::ofstream(script) << program;
        // Only stdout is data; warnings are off, and stderr is shown only when the program fails.
        const std::string command = std::string(python) + " -W ignore '" + script.string() + "' '" + file.string() +
                                    "' >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        std::ifstream in(out), inErr(err);
        std::stringstream text, errText;
        text << in.rdbuf();
        errText << inErr.rdbuf();
        return status == 0 ? text.str() : "failed: " + text.str() + errText.str();
    }
    return std::nullopt;
}

// The lines of a program's output.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The same for a DXF file read with ezdxf.
inline std::optional<std::string> runEzdxf(const std::filesystem::path& dxfFile, const std::string& program) {
    return runPythonOn(dxfFile, program, "ezdxf");
}

}  // namespace arch::testing
