// End-to-end runs of the dialog demonstration module: a modal dialog, a modeless dialog beside a
// pick loop and a property sheet, all driven by "@dialog" lines of the script.
#include <string>
#include <utility>
#include <vector>

#include "archhost_fixture.h"

namespace {

// A DXF file as its (group code, value) pairs.
using Pairs = std::vector<std::pair<int, std::string>>;

// Takes two lines per turn, a group code and then its value. Only the code becomes a number; the
// value stays text, so later checks compare the spelling in the file.
Pairs pairsOf(const std::string& dxf) {
    Pairs out;
    std::size_t pos = 0;
    // Returns the line at pos and moves pos past its newline, or to the end of the text when the
    // last line has none, which lets the outer loop finish. Padding goes from both ends: "  0\r"
    // gives "0".
    auto line = [&]() {
        std::size_t nl = dxf.find('\n', pos);
        std::string s = dxf.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? dxf.size() : nl + 1;
        while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
        while (!s.empty() && s.front() == ' ') s.erase(s.begin());
        return s;
    };
    while (pos < dxf.size()) {
        std::string code = line();
        std::string value = line();
        // An empty code line ends the parse here, because std::stoi throws on an empty string.
        if (code.empty()) break;
        out.emplace_back(std::stoi(code), value);
    }
    return out;
}

// The value of `code` in the group that starts at the pair (0 or 9) `start` with `name`.
std::string valueAfter(const Pairs& p, int startCode, const std::string& startValue, int code, int nameCode = -1,
                       const std::string& name = {}) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i].first != startCode || p[i].second != startValue) continue;
        // Without a nameCode, the first group that starts right and holds the code answers. With
        // one, as for (2, "Walls"), groups of other names are passed over.
        bool named = nameCode < 0;
        std::string found;
        // A group ends at the next startCode or at the next 0, so a header variable started by 9
        // can't take a value from the one after it. The name may stand before or after the wanted
        // code, since both are judged only after the scan.
        for (std::size_t k = i + 1; k < p.size() && p[k].first != startCode && p[k].first != 0; ++k) {
            if (p[k].first == nameCode && p[k].second == name) named = true;
            if (p[k].first == code && found.empty()) found = p[k].second;
        }
        if (named && !found.empty()) return found;
    }
    return {};
}

// The TEXT entities as "text@x,y".
std::vector<std::string> texts(const Pairs& p) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i].first != 0 || p[i].second != "TEXT") continue;
        std::string x, y, t;
        for (std::size_t k = i + 1; k < p.size() && p[k].first != 0; ++k) {
            if (p[k].first == 10 && x.empty()) x = p[k].second;
            if (p[k].first == 20 && y.empty()) y = p[k].second;
            if (p[k].first == 1) t = p[k].second;
        }
        out.push_back(t + "@" + x + "," + y);
    }
    return out;
}

class ArchHostUi : public arch::testing::ArchHostFixture {
protected:
    ArchHostUi() : ArchHostFixture("archhost-ui-test") {}

    // Two runs: an empty script saves in.dxf, then the module's script works on that drawing and
    // saves out.dxf. ADD_FAILURE is used because gtest's ASSERT macros need a function that
    // returns void; the second run therefore starts even when the first one failed.
    HostRun runUi(const std::string& script) {
        write("empty.scr", "");
        if (run("--script empty.scr --save in.dxf").exitCode != 0) ADD_FAILURE() << "no blank drawing";
        write("ui.scr", script);
        return run("--strict --load ArchUiDemo.arx --script ui.scr --save out.dxf in.dxf");
    }
};

constexpr const char* kScript =
    "UIDEMO\n"
    "@dialog 200 type 1001 \"Walls\"\n"
    "@dialog 200 select 1002 \"green\"\n"
    "@dialog 200 check 1003 on\n"
    "@dialog 200 ok\n"
    "UINUMBERS\n"
    "@dialog 201 type 1101 \"101\"\n"
    "1,1\n"
    "2,2\n"
    "@dialog 201 click \"Close\"\n"
    "UISHEET\n"
    "@dialog sheet type 2101 \"0\"\n"
    "@dialog sheet page #1\n"
    "@answer OK\n"
    "@expect msgbox \"*0.01*3000*\"\n"
    "@dialog sheet type 2101 \"2.5\"\n"
    "@dialog sheet page #1\n"
    "@dialog sheet check 2111 on\n"
    "@dialog sheet ok\n";

TEST_F(ArchHostUi, DialogsSheetAndModelessWindowChangeTheDrawing) {
    HostRun r = runUi(kScript);
    // The range check's warning box, answered: the run ends with exit code 3, saved.
    ASSERT_EQ(r.exitCode, 3) << r.err << r.out;
    EXPECT_NE(r.err.find("ui.scr:14: warning: Please enter a number between 0.01 and 3000."), std::string::npos)
        << r.err;
    const Pairs dxf = pairsOf(read(dir_.path() / "out.dxf"));
    // "green" is the third colour added to the list, so its item data, and with it the layer's
    // colour, is 3.
    EXPECT_EQ(valueAfter(dxf, 0, "LAYER", 62, 2, "Walls"), "3");
    EXPECT_EQ(valueAfter(dxf, 9, "$CLAYER", 8), "Walls");
    // The typed 101 goes to the first point, Step makes it 102 for the second, and Close ends the
    // loop before 103 is used.
    EXPECT_EQ(texts(dxf), (std::vector<std::string>{"101@1.0,1.0", "102@2.0,2.0"}));
    EXPECT_EQ(std::stod(valueAfter(dxf, 9, "$USERR1", 40)), 2.5);
    EXPECT_EQ(valueAfter(dxf, 9, "$USERI1", 70), "1");
    for (const char* record : {"open \"New layer\" modal 200", "close \"New layer\" 200 IDOK",
                               "open \"Numbers\" modeless 201", "close \"Numbers\" 201 IDOK", "open \"Demo settings\" sheet"})
        EXPECT_NE(r.out.find(record), std::string::npos) << record << "\n" << r.out;
    EXPECT_EQ(r.out.find("[ui]", r.out.find("left")), std::string::npos) << "no window is left at the end";
}

TEST_F(ArchHostUi, EventForADialogThatIsNotOpenFailsTheRunAtItsLine) {
    HostRun r = runUi("UIDEMO\n@dialog 200 cancel\n@dialog 999 click 1\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("ui.scr:3: error: no open dialog 999"), std::string::npos) << r.err;
}

TEST_F(ArchHostUi, UnansweredModalDialogIsCancelled) {
    // With no "@dialog" line the dialog gets Escape, and uiDemo returns before it sends any layer
    // command.
    HostRun r = runUi("UIDEMO\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("unanswered \"New layer\" 200 Escape"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("close \"New layer\" 200 IDCANCEL"), std::string::npos) << r.out;
}

}  // namespace
