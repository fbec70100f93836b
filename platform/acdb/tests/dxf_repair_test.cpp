// Drawings with damage that this reader takes but other programs refuse (a header variable with
// two values, groups of negative code, proxies with broken subclass or application groups) are
// repaired on opening: what opened saves as a file that a second, strict reader (ezdxf) reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "AcDbDxfFile.h"
#include "arch_ezdxf.h"
#include "arch_fixtures.h"
#include "arch_fuzz.h"
#include "dbmain.h"

namespace {

namespace fs = std::filesystem;

// Reads every file of `folder` with ezdxf's strict reader; per file name "ok" or the error.
// Empty when no Python with ezdxf is there.
std::map<std::string, std::string> readStrictly(const fs::path& folder) {
    const fs::path program = folder / "strict_read.py";
    std::ofstream(program) << "import os, sys, ezdxf\n"
                              "for name in sorted(os.listdir(sys.argv[1])):\n"
                              "    if not name.endswith('.dxf'): continue\n"
                              "    try:\n"
                              "        ezdxf.readfile(os.path.join(sys.argv[1], name)); print(name, 'ok')\n"
                              "    except Exception as e:\n"
                              "        print(name, type(e).__name__, str(e).replace('\\n', ' ')[:200])\n";
    std::map<std::string, std::string> out;
    for (const char* python : {"python3", "/usr/bin/python3"}) {
        if (!arch::testing::pythonImports(python, "ezdxf")) continue;
        const std::string command = std::string(python) + " -W ignore '" + program.string() + "' '" + folder.string() + "' 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) break;
        std::string text;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        ::pclose(pipe);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const auto blank = line.find(' ');
            if (blank != std::string::npos) out[line.substr(0, blank)] = line.substr(blank + 1);
        }
        break;
    }
    return out;
}

// The drawing read from `text` and saved again; empty when this reader refuses the text.
std::string reopened(const std::string& text) {
    AcDbDatabase db(false, true);
    std::wstring message;
    if (acdbReadDxfData(&db, text, &message) != Acad::eOk) return {};
    std::string saved;
    EXPECT_EQ(acdbWriteDxfData(&db, saved), Acad::eOk);
    return saved;
}

// A drawing of this writer with the text `insert` put in before `anchor`.
std::string savedWith(const std::string& anchor, const std::string& insert) {
    AcDbDatabase db(true, true);
    std::string text;
    EXPECT_EQ(acdbWriteDxfData(&db, text), Acad::eOk);
    const std::size_t at = text.find(anchor);
    EXPECT_NE(at, std::string::npos) << anchor;
    return text.insert(at, insert);
}

// A group: its code right-aligned in three places, as the files have them.
std::string group(int code, const std::string& value) {
    char head[16];
    std::snprintf(head, sizeof head, "%3d\r\n", code);
    return head + value + "\r\n";
}

TEST(DxfRepair, DamageOtherReadersRefuseIsRepairedOnOpening) {
    struct Case {
        const char* what;
        std::string text;
    };
    std::string layoutWithoutPlotSettings = savedWith("", "");
    if (const auto at = layoutWithoutPlotSettings.find(group(100, "AcDbPlotSettings")); at != std::string::npos)
        layoutWithoutPlotSettings.erase(at, group(100, "AcDbPlotSettings").size());
    const Case cases[] = {
        {"a header point given twice", savedWith(group(0, "ENDSEC"), group(9, "$XPOINT") + group(10, "1") + group(20, "2") +
                                                                        group(30, "3") + group(10, "1") + group(20, "2") +
                                                                        group(30, "3"))},
        {"a header group of code -1", savedWith(group(0, "ENDSEC"), group(9, "$XVALUE") + group(-1, "X") + group(70, "1"))},
        {"a layout without its plot settings subclass", layoutWithoutPlotSettings},
    };
    arch::testing::TempFolder dir("dxf-repair");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string saved = reopened(cases[i].text);
        ASSERT_FALSE(saved.empty()) << cases[i].what;
        std::ofstream(dir.path() / ("case-" + std::to_string(i) + ".dxf"), std::ios::binary) << saved;
    }
    const auto results = readStrictly(dir.path());
    if (results.empty()) GTEST_SKIP() << "no Python with ezdxf";
    EXPECT_EQ(results.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(results.count("case-" + std::to_string(i) + ".dxf") ? results.at("case-" + std::to_string(i) + ".dxf") : "",
                  "ok")
            << cases[i].what;
}

// Damaged drawings made from the sample drawings: every one that opens saves as a file the
// strict reader reads.
TEST(DxfRepair, EveryMutatedSampleThatOpensSavesReadably) {
    const fs::path fixtures = arch::testing::dxfFixtureFolder();
    ARCH_REQUIRE_FIXTURE(fixtures);
    std::vector<std::string> samples;
    for (const auto& entry : fs::directory_iterator(fixtures)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (entry.path().extension() != ".dxf" || text.rfind("AutoCAD Binary DXF", 0) == 0) continue;
        samples.push_back(std::move(text));
    }
    ASSERT_FALSE(samples.empty());
    arch::testing::TempFolder dir("dxf-repair");
    // Each strict read starts a Python program: the count stays modest even under the sanitizers.
    const int mutants = std::min(arch::testing::fuzzMutants(40), 400);
    int opened = 0;
    for (int i = 0; i < mutants; ++i) {
        std::mt19937 random(0xD8F + unsigned(i));
        const std::string& sample = samples[std::size_t(i) % samples.size()];
        // The file as groups (a code line and a value line), the structural ones picked.
        std::vector<std::string> lines;
        std::istringstream in(sample);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        std::vector<std::size_t> picks;
        for (std::size_t k = 0; k + 1 < lines.size(); k += 2) {
            const int code = std::atoi(lines[k].c_str());
            if (code == 100 || code == 102 || code == 5 || code == 330 || code == 9 || code == 10 || code == 20) picks.push_back(k);
        }
        if (picks.empty()) continue;
        const std::size_t k = picks[random() % picks.size()];
        switch (random() % 3) {
        case 0: lines.erase(lines.begin() + long(k), lines.begin() + long(k) + 2); break;
        case 1: lines.insert(lines.begin() + long(k), {lines[k], lines[k + 1]}); break;
        default: lines[k] = " -1"; break;
        }
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        const std::string saved = reopened(text);
        if (saved.empty()) continue;
        ++opened;
        std::ofstream(dir.path() / ("mutant-" + std::to_string(i) + ".dxf"), std::ios::binary) << saved;
    }
    const auto results = readStrictly(dir.path());
    if (results.empty()) GTEST_SKIP() << "no Python with ezdxf";
    EXPECT_EQ(int(results.size()), opened);
    for (const auto& [name, result] : results) EXPECT_EQ(result, "ok") << name;
}

}  // namespace
