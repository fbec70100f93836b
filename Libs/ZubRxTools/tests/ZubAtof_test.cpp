// Text to number with a decimal comma or point, independent of the process locale.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "ZubAtof.h"

namespace {

struct AtofCase {
    const char* desc;
    const wchar_t* text;
    double value;
};
const AtofCase kAtofCases[] = {
    {"decimal comma", L"12,5", 12.5},
    {"decimal point", L"12.5", 12.5},
    {"no digits", L"abc", 0.0},
    {"letters after the number", L"3x", 3.0},
    {"leading blanks and sign", L"  -0,25", -0.25},
    {"exponent", L"1,5e2", 150.0},
    {"second comma ends the number", L"1,2,3", 1.2},
    {"empty", L"", 0.0},
    {"null", nullptr, 0.0},
};

TEST(ZubAtof, ConvertsAsTyped) {
    for (const AtofCase& c : kAtofCases) {
        SCOPED_TRACE(c.desc);
        EXPECT_DOUBLE_EQ(ZUB_atof(c.text), c.value);
    }
}

// Regression (AtofLeavesTheLocaleAlone): the conversion must neither depend on nor switch the
// process-wide numeric locale.
TEST(ZubAtof, LeavesTheProcessLocaleAlone) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", "C.UTF-8", "POSIX"}) {
        if (std::setlocale(LC_NUMERIC, locale) == nullptr) continue;
        SCOPED_TRACE(locale);
        const std::string set = std::setlocale(LC_NUMERIC, nullptr);
        for (const AtofCase& c : kAtofCases) EXPECT_DOUBLE_EQ(ZUB_atof(c.text), c.value) << c.desc;
        EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), set);
    }
    std::setlocale(LC_NUMERIC, before.c_str());
}

}  // namespace
