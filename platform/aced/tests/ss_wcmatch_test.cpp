// acutWcMatch: the host's wildcards.
#include <gtest/gtest.h>

#include "acedads.h"

namespace {

// Table test of acutWcMatch: each row holds a text, a pattern and whether they match, and one loop
// compares the call with RTNORM or RTERROR. A new rule needs only a new row.
struct MatchCase {
    const char* desc;
    const ACHAR* text;
    const ACHAR* pattern;
    bool match;
};

const MatchCase kCases[] = {
    {"star at the end", L"R12", L"R*", true},
    {"star matches nothing", L"R", L"R*", true},
    {"case matters", L"r12", L"R*", false},
    {"question marks count characters", L"M_A2WALL", L"M??2*", true},
    {"too short for the question marks", L"M_2", L"M??2*", false},
    {"digit", L"W7", L"W#", true},
    {"digit refuses a letter", L"WA", L"W#", false},
    {"letter", L"WA", L"W@", true},
    {"dot is neither digit nor letter", L"W-", L"W.", true},
    {"dot refuses a digit", L"W1", L"W.", false},
    {"comma separates patterns", L"ARC", L"LINE,ARC", true},
    {"none of the patterns", L"CIRCLE", L"LINE,ARC", false},
    {"star inside", L"LWPOLYLINE", L"*POLY*", true},
    {"tilde negates", L"WALLS", L"~DOOR*", true},
    {"tilde negates a match", L"DOORS", L"~DOOR*", false},
    {"bracket set", L"M_B", L"M_[ABC]", true},
    {"bracket range", L"M_7", L"M_[0-9]", true},
    {"negated bracket", L"M_A", L"M_[~ABC]", false},
    {"backquote escapes", L"A*B", L"A`*B", true},
    {"backquote escapes a star only", L"AXB", L"A`*B", false},
    {"exact text", L"EINF", L"EINF", true},
    {"longer text than pattern", L"EINFX", L"EINF", false},
    {"empty pattern matches empty text", L"", L"", true},
    {"backtracking over several stars", L"BODEN_BELAG_2", L"BODEN*_*2", true},
};

}  // namespace

TEST(AcutWcMatch, MatchesTable) {
    for (const MatchCase& c : kCases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(acutWcMatch(c.text, c.pattern), c.match ? RTNORM : RTERROR);
    }
    // Kept out of the table: a null text fails even against the star, which matches any real text.
    EXPECT_EQ(acutWcMatch(nullptr, L"*"), RTERROR);
}
