// The getXxx prompts answered from a script: values, Enter, Esc, keywords and abbreviations, bad
// answers asked again, and the acedInitGet restrictions.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "acedinput.h"
#include "prompts_fixture.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The prompts a table row can ask for. String0 and String1 are the same function with cronly 0 and
// 1, which decides whether a blank ends the answer.
enum class Ask { Point, Corner, Dist, Angle, Orient, Real, Int, Kword, String0, String1 };

// Brings the results of the different prompts into one shape for the table: a point gives three
// values, a number gives one, and a prompt that ends without a value leaves the list empty.
struct Outcome {
    int status = 0;
    std::vector<double> values;  // the point's coordinates or the number
    std::wstring text;           // acedGetKword / acedGetString result, or acedGetInput after RTKWORD
};

// Calls the prompt of the given kind and copies the one variable which that kind fills. A keyword
// given in place of a value is fetched afterwards with acedGetInput.
Outcome ask(Ask kind) {
    Outcome o;
    ads_point p{0, 0, 0};
    // The corner rows count from this base: @2,3 gives 3,4.
    const ads_point base{1, 1, 0};
    ads_real r = 0;
    int i = 0;
    ACHAR buffer[ACED_MAX_INPUT] = L"";
    switch (kind) {
    case Ask::Point: o.status = acedGetPoint(nullptr, L"\nPoint: ", p); break;
    case Ask::Corner: o.status = acedGetCorner(base, L"\nOther corner: ", p); break;
    case Ask::Dist: o.status = acedGetDist(nullptr, L"\nDistance: ", &r); break;
    case Ask::Angle: o.status = acedGetAngle(nullptr, L"\nAngle: ", &r); break;
    case Ask::Orient: o.status = acedGetOrient(nullptr, L"\nAngle: ", &r); break;
    case Ask::Real: o.status = acedGetReal(L"\nValue: ", &r); break;
    case Ask::Int: o.status = acedGetInt(L"\nNumber: ", &i); break;
    case Ask::Kword: o.status = acedGetKword(L"\nOption: ", buffer); break;
    case Ask::String0: o.status = acedGetString(0, L"\nName: ", buffer); break;
    case Ask::String1: o.status = acedGetString(1, L"\nName: ", buffer); break;
    }
    // Without RTNORM the variables still hold their start values, so nothing is copied; the empty
    // lists in the rows for Enter and Esc depend on this.
    if (o.status == RTNORM) {
        switch (kind) {
        case Ask::Point:
        case Ask::Corner: o.values = {p[0], p[1], p[2]}; break;
        case Ask::Int: o.values = {static_cast<double>(i)}; break;
        case Ask::Kword:
        case Ask::String0:
        case Ask::String1: o.text = buffer; break;
        // Dist, Angle, Orient and Real share r.
        default: o.values = {r}; break;
        }
    }
    // acedGetKword returns its keyword in the buffer with RTNORM. The prompts for values report
    // RTKWORD instead, and the keyword has to be asked for separately.
    if (o.status == RTKWORD) {
        EXPECT_EQ(acedGetInput(buffer), RTNORM);
        o.text = buffer;
    }
    return o;
}

// One prompt, its restrictions, the script and the expected result. Empty values and an empty text
// are compared as well, so such a row also checks that nothing was returned.
struct PromptCase {
    const char* desc;
    Ask kind;
    int flags;
    const wchar_t* keywords;  // null: no acedInitGet
    const wchar_t* script;
    int status;
    std::vector<double> values;
    const wchar_t* text;
    int refusals;  // bad answers reported before the result
};

// From 0,0,0 to 3,4,12 the distance is 13, the root of 9 + 16 + 144; RSG_2D leaves out z and gives
// 5. An angle of -90 degrees becomes 270, which is 3pi/2. Capitals mark the shortest form of a
// keyword: for eXit, x and ex are taken, but e stops before the X and is refused. Where global
// names follow the _ in the list, the result is the global one, so n for Nein gives No.
const PromptCase kCases[] = {
    // Values of each prompt.
    {"2D point takes the elevation 0", Ask::Point, 0, nullptr, L"2.5,2.0", RTNORM, {2.5, 2.0, 0.0}, L"", 0},
    {"3D point", Ask::Point, 0, nullptr, L"2.5,2.0,1", RTNORM, {2.5, 2.0, 1.0}, L"", 0},
    {"polar point from the origin", Ask::Point, 0, nullptr, L"2<90", RTNORM, {0.0, 2.0, 0.0}, L"", 0},
    {"relative to the last point (origin at start)", Ask::Point, 0, nullptr, L"@1,2", RTNORM, {1.0, 2.0, 0.0}, L"", 0},
    {"corner relative to its base point", Ask::Corner, 0, nullptr, L"@2,3,5", RTNORM, {3.0, 4.0, 0.0}, L"", 0},
    {"corner keeps z with RSG_GETZ", Ask::Corner, RSG_GETZ, nullptr, L"@2,3,5", RTNORM, {3.0, 4.0, 5.0}, L"", 0},
    {"distance typed", Ask::Dist, 0, nullptr, L"2.5", RTNORM, {2.5}, L"", 0},
    {"distance by two points, in space", Ask::Dist, 0, nullptr, L"0,0,0 3,4,12", RTNORM, {13.0}, L"", 0},
    {"distance by two points, RSG_2D", Ask::Dist, RSG_2D, nullptr, L"0,0,0 3,4,12", RTNORM, {5.0}, L"", 0},
    {"second point relative to the first", Ask::Dist, 0, nullptr, L"5,5 @0,-2", RTNORM, {2.0}, L"", 0},
    {"angle in degrees", Ask::Angle, 0, nullptr, L"90", RTNORM, {kPi / 2}, L"", 0},
    {"angle with a radians suffix", Ask::Angle, 0, nullptr, L"1.5r", RTNORM, {1.5}, L"", 0},
    {"negative angle turned into [0, 2pi)", Ask::Angle, 0, nullptr, L"-90", RTNORM, {3 * kPi / 2}, L"", 0},
    {"angle by two points", Ask::Angle, 0, nullptr, L"0,0 0,-1", RTNORM, {3 * kPi / 2}, L"", 0},
    {"orientation in degrees, minutes", Ask::Orient, 0, nullptr, L"45d30'", RTNORM, {45.5 * kPi / 180}, L"", 0},
    {"real", Ask::Real, 0, nullptr, L"-2.5e1", RTNORM, {-25.0}, L"", 0},
    {"integer", Ask::Int, 0, nullptr, L"42", RTNORM, {42.0}, L"", 0},
    {"integer at the lower limit", Ask::Int, 0, nullptr, L"-32768", RTNORM, {-32768.0}, L"", 0},
    {"string with blanks (cronly)", Ask::String1, 0, nullptr, L"Room  101 east", RTNORM, {}, L"Room 101 east", 0},
    {"quoted string keeps its blanks", Ask::String0, 0, nullptr, L"\"Room 101\"", RTNORM, {}, L"Room 101", 0},

    // Enter and Esc.
    {"Enter at a point", Ask::Point, 0, nullptr, L"<Enter>", RTNONE, {}, L"", 0},
    {"Enter at an integer", Ask::Int, 0, nullptr, L"<Enter>", RTNONE, {}, L"", 0},
    {"Enter at a keyword prompt", Ask::Kword, 0, L"Yes No", L"<Enter>", RTNONE, {}, L"", 0},
    {"Enter at a string gives an empty text", Ask::String1, 0, nullptr, L"<Enter>", RTNORM, {}, L"", 0},
    {"empty quotes are Enter too", Ask::Real, 0, nullptr, L"\"\"", RTNONE, {}, L"", 0},
    {"Esc at a point", Ask::Point, 0, nullptr, L"<Esc>", RTCAN, {}, L"", 0},
    {"Esc at a distance", Ask::Dist, 0, nullptr, L"<esc>", RTCAN, {}, L"", 0},
    {"Esc at the second point", Ask::Dist, 0, nullptr, L"1,1 <Esc>", RTCAN, {}, L"", 0},
    {"Esc at a string", Ask::String1, 0, nullptr, L"<Esc>", RTCAN, {}, L"", 0},
    {"Break at a real", Ask::Real, 0, nullptr, L"<Break>", RTCAN, {}, L"", 0},
    {"the script ends at a prompt", Ask::Real, 0, nullptr, L"", RTCAN, {}, L"", 0},

    // Keywords.
    {"keyword typed in full, any case", Ask::Point, 0, L"Undo Close", L"CLOSE", RTKWORD, {}, L"Close", 0},
    {"abbreviation by capitals", Ask::Real, 0, L"Undo eXit", L"x", RTKWORD, {}, L"eXit", 0},
    {"longer start of a keyword", Ask::Int, 0, L"LType eXit", L"lty", RTKWORD, {}, L"LType", 0},
    {"comma form of an abbreviation", Ask::Kword, 0, L"LTYPE,LT Close", L"lt", RTNORM, {}, L"LTYPE", 0},
    {"local keyword gives the global name", Ask::Kword, 0, L"Ja Nein _ Yes No", L"n", RTNORM, {}, L"No", 0},
    {"global name typed with _", Ask::Point, 0, L"Ja Nein _ Yes No", L"_yes", RTKWORD, {}, L"Yes", 0},
    {"local name with _ is not global", Ask::Kword, 0, L"Ja Nein _ Yes No", L"_ja n", RTNORM, {}, L"No", 1},
    {"_ without global names matches local ones", Ask::Kword, 0, L"Yes No", L"_Y", RTNORM, {}, L"Yes", 0},
    {"any text with RSG_OTHER", Ask::Real, RSG_OTHER, nullptr, L"abc", RTKWORD, {}, L"abc", 0},
    {"RSG_OTHER at a keyword prompt", Ask::Kword, RSG_OTHER, L"Yes No", L"maybe", RTNORM, {}, L"maybe", 0},
    {"a value wins over RSG_OTHER", Ask::Real, RSG_OTHER, nullptr, L"7", RTNORM, {7.0}, L"", 0},

    // Bad answers are asked again.
    {"text at a point prompt", Ask::Point, 0, nullptr, L"abc 1,2", RTNORM, {1.0, 2.0, 0.0}, L"", 1},
    {"a lone number is no point", Ask::Point, 0, nullptr, L"5 1,2", RTNORM, {1.0, 2.0, 0.0}, L"", 1},
    {"four coordinates", Ask::Point, 0, nullptr, L"1,2,3,4 1,2", RTNORM, {1.0, 2.0, 0.0}, L"", 1},
    {"text at a real prompt", Ask::Real, 0, nullptr, L"abc 3", RTNORM, {3.0}, L"", 1},
    {"comma as decimal point", Ask::Real, 0, nullptr, L"2,5 2.5", RTNORM, {2.5}, L"", 1},
    {"fraction at an integer prompt", Ask::Int, 0, nullptr, L"1.5 2", RTNORM, {2.0}, L"", 1},
    {"integer out of range", Ask::Int, 0, nullptr, L"40000 -40000 7", RTNORM, {7.0}, L"", 2},
    {"bad second point", Ask::Dist, 0, nullptr, L"0,0 x 0,3", RTNORM, {3.0}, L"", 1},
    {"no keyword", Ask::Kword, 0, L"Yes No", L"maybe e y", RTNORM, {}, L"Yes", 2},
    {"keyword start that does not cover the capitals", Ask::Kword, 0, L"eXit", L"e ex", RTNORM, {}, L"eXit", 1},

    // Restrictions.
    {"RSG_NONULL refuses Enter", Ask::Real, RSG_NONULL, nullptr, L"<Enter> 4", RTNORM, {4.0}, L"", 1},
    {"RSG_NOZERO refuses 0", Ask::Int, RSG_NOZERO, nullptr, L"0 -1", RTNORM, {-1.0}, L"", 1},
    {"RSG_NONEG refuses negatives, takes 0", Ask::Real, RSG_NONEG, nullptr, L"-1 0", RTNORM, {0.0}, L"", 1},
    {"RSG_NOZERO + RSG_NONEG", Ask::Dist, RSG_NOZERO | RSG_NONEG, nullptr, L"0 -2 1,1 1,1 2", RTNORM, {2.0}, L"", 3},
};

class Prompts : public PromptTest {};

TEST_F(Prompts, AnswersFromTheScript) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.desc);
        // Each row needs a fresh start: the row with @1,2 counts from the origin, and the refusals
        // are counted from zero.
        SetUp();
        script(c.script);
        // A row with flags but no keywords needs the call too and passes a null list. A row with
        // neither leaves the prompt unrestricted.
        if (c.keywords != nullptr || c.flags != 0) acedInitGet(c.flags, c.keywords);
        const Outcome o = ask(c.kind);
        EXPECT_EQ(o.status, c.status);
        // The loop below indexes both lists by the expected size, so a different size has to stop
        // the test here.
        ASSERT_EQ(o.values.size(), c.values.size());
        // Polar points and angles in degrees go through sines, cosines and factors of pi, so they
        // are compared with a tolerance.
        for (std::size_t k = 0; k < c.values.size(); ++k) EXPECT_NEAR(o.values[k], c.values[k], 1e-9);
        EXPECT_EQ(o.text, c.text);
        // Refusals count answers, not tokens. In the last row 0, -2 and the pair 1,1 1,1, whose
        // distance is 0, make three before 2 is taken.
        EXPECT_EQ(static_cast<int>(badAnswers().size()), c.refusals);
        EXPECT_TRUE(win::ui::inputQueue().empty()) << "answers left over";
        TearDown();
    }
}

TEST_F(Prompts, BadAnswerIsPrintedAndReportedWithItsLine) {
    script(L"MYCMD\nabc\n2.5,2.0\n");
    (void)win::ui::inputQueue().take();  // the command name
    ads_point p;
    EXPECT_EQ(acedGetPoint(nullptr, L"\nSpecify point: ", p), RTNORM);
    ASSERT_EQ(badAnswers().size(), 1u);
    EXPECT_EQ(badAnswers()[0].line, 2);
    EXPECT_EQ(badAnswers()[0].answer, L"abc");
    EXPECT_EQ(badAnswers()[0].message, L"Invalid point.");
    // The output holds the prompt, the answer as typed, the message and the prompt again. The line
    // break before the second prompt is the prompt's own.
    EXPECT_EQ(aced::output::captured(),
              L"\nSpecify point: abc\nInvalid point.\nSpecify point: 2.5,2.0");
    // The refused answer alone is recorded as "input"; the accepted point does not appear under
    // this kind.
    const auto input = records("input");
    ASSERT_EQ(input.size(), 1u);
    EXPECT_EQ(input[0].detail, L"answer \"abc\" (script 2)");
}

TEST_F(Prompts, KeywordsChangeTheBadPointMessage) {
    script(L"abc 1,1");
    acedInitGet(0, L"Undo");
    ads_point p;
    EXPECT_EQ(acedGetPoint(nullptr, L"", p), RTNORM);
    ASSERT_EQ(badAnswers().size(), 1u);
    // With a keyword allowed, abc may be a mistyped one, so the message names both choices;
    // without keywords it is "Invalid point."
    EXPECT_EQ(badAnswers()[0].message, L"Point or option keyword required.");
}

TEST_F(Prompts, EachAnswerIsLoggedWithItsPrompt) {
    // There are three answers for four prompts, so the last prompt finds the script at its end.
    script(L"2.5,2.0\n<Enter>\n<Esc>");
    ads_point p;
    ads_real r;
    EXPECT_EQ(acedGetPoint(nullptr, L"\nSpecify point: ", p), RTNORM);
    EXPECT_EQ(acedGetReal(L"\nHeight <2.5>: ", &r), RTNONE);
    EXPECT_EQ(acedGetReal(L"\nWidth: ", &r), RTCAN);
    EXPECT_EQ(acedGetReal(L"\nDepth: ", &r), RTCAN);
    const auto prompts = records("prompt");
    ASSERT_EQ(prompts.size(), 4u);
    // The record drops the line break before the prompt and the blank after it, while the captured
    // output keeps both.
    EXPECT_EQ(prompts[0].text, L"Specify point:");
    EXPECT_EQ(prompts[0].detail, L"-> \"2.5,2.0\" (script 1)");
    EXPECT_EQ(prompts[1].detail, L"-> <Enter> (script 2)");
    EXPECT_EQ(prompts[2].detail, L"-> <Esc> (script 3)");
    // The caller gets RTCAN for Esc and for an ended script alike; the detail in the transcript
    // tells them apart.
    EXPECT_EQ(prompts[3].detail, L"-> cancel (script ended)");
    EXPECT_EQ(aced::output::captured(),
              L"\nSpecify point: 2.5,2.0\nHeight <2.5>: \nWidth: *Cancel*\nDepth: *Cancel*");
}

TEST_F(Prompts, CancelsCountForTheCommandLoop) {
    auto& queue = win::ui::inputQueue();
    script(L"<Esc>");
    ads_real r;
    // The count is compared with its value at the start, so the test does not depend on where the
    // counter stands.
    const int before = queue.cancelCount();
    EXPECT_EQ(acedGetReal(L"", &r), RTCAN);
    EXPECT_EQ(queue.cancelCount(), before + 1);
    EXPECT_EQ(acedGetReal(L"", &r), RTCAN);  // the script has ended
    // A prompt that finds the script ended counts as a cancel just as Esc does.
    EXPECT_EQ(queue.cancelCount(), before + 2);
}

TEST_F(Prompts, RestrictionsApplyToTheNextPromptOnly) {
    script(L"<Enter> 1 <Enter>");
    ads_real r;
    // The restriction outlasts the refused Enter, since the same prompt is still asking, and ends
    // when that prompt returns with 1. The second Enter is therefore accepted.
    acedInitGet(RSG_NONULL, L"Undo");
    EXPECT_EQ(acedGetReal(L"", &r), RTNORM);  // Enter refused once, then 1
    EXPECT_EQ(acedGetReal(L"", &r), RTNONE);  // no restriction left
    EXPECT_EQ(badAnswers().size(), 1u);
}

TEST_F(Prompts, StringPromptLeavesRestrictionsForTheNextPrompt) {
    script(L"name u");
    ACHAR text[ACED_MAX_INPUT];
    ads_real r;
    // acedGetString takes "name" as plain text and does not use up the keywords, so the u after it
    // is still matched as Undo by the next prompt.
    acedInitGet(0, L"Undo");
    EXPECT_EQ(acedGetString(0, L"", text), RTNORM);
    EXPECT_EQ(acedGetReal(L"", &r), RTKWORD);
    EXPECT_EQ(acedGetInput(text), RTNORM);
    EXPECT_STREQ(text, L"Undo");
}

TEST_F(Prompts, StringWithoutCronlyEndsAtABlank) {
    script(L"Room 101");
    ACHAR text[ACED_MAX_INPUT];
    // With cronly 0 the blank ends the answer. With cronly 1 the rest of the line would belong to
    // it, as in the table's row for "Room 101 east".
    EXPECT_EQ(acedGetString(0, L"", text), RTNORM);
    EXPECT_STREQ(text, L"Room");
    int number = 0;
    EXPECT_EQ(acedGetInt(L"", &number), RTNORM);  // the rest of the line answers the next prompt
    EXPECT_EQ(number, 101);
}

TEST_F(Prompts, TextTooLongForTheBuffer) {
    script(L"\"Room 101\"");
    // Room 101 needs 9 characters with its end, and there are 5. The array has no start value, so
    // the empty text checked below is written by the failing call itself, which does not return a
    // cut text.
    ACHAR small[5];
    EXPECT_EQ(acedGetString(1, L"", small, 5), RTERROR);
    EXPECT_STREQ(small, L"");
}

TEST_F(Prompts, LastPointLinksPrompts) {
    // The points are 3,4, then 4,5 by @1,1, then 4,5 again by @ alone. The last call has the base
    // 10,10, so @2<0 gives 12,10; from the last point it would be 6,5.
    script(L"3,4 @1,1 @ @2<0");
    ads_point p;
    ASSERT_EQ(acedGetPoint(nullptr, L"", p), RTNORM);
    ASSERT_EQ(acedGetPoint(nullptr, L"", p), RTNORM);
    EXPECT_DOUBLE_EQ(p[0], 4.0);
    EXPECT_DOUBLE_EQ(p[1], 5.0);
    ASSERT_EQ(acedGetPoint(nullptr, L"", p), RTNORM);  // "@" is the last point itself
    EXPECT_DOUBLE_EQ(p[0], 4.0);
    EXPECT_DOUBLE_EQ(p[1], 5.0);
    const ads_point base{10, 10, 0};
    ASSERT_EQ(acedGetPoint(base, L"", p), RTNORM);  // a base point is the reference for "@"
    EXPECT_NEAR(p[0], 12.0, 1e-12);
    EXPECT_NEAR(p[1], 10.0, 1e-12);
    // A point measured from a base becomes the last point as well.
    EXPECT_NEAR(aced::input::lastPoint().x, 12.0, 1e-12);
}

TEST_F(Prompts, RelativePointAloneOnItsLineIsNoEvent) {
    // Lines such as "@wait 5" are events, so a relative point that begins its line has to be told
    // apart from them. The points are 3,4, then 4,5, then 4,5 again, then 4,7; the text after ; is
    // dropped.
    script(L"3,4\n@1,1\n@\n@2<90  ; up\n");
    ads_point p;
    // Every point builds on the one before, so the first failure stops the loop and k names the
    // step.
    for (int k = 0; k < 4; ++k) ASSERT_EQ(acedGetPoint(nullptr, L"", p), RTNORM) << k;
    EXPECT_NEAR(p[0], 4.0, 1e-12);
    EXPECT_NEAR(p[1], 7.0, 1e-12);
    EXPECT_TRUE(badAnswers().empty());
}

TEST_F(Prompts, DistanceAndAngleFromABasePoint) {
    const ads_point base{1, 1, 0};
    ads_real r = 0;
    // With a base point one answer is enough. From 1,1 to 4,5 is 3 across and 4 up, a distance of
    // 5; 1,2 lies straight above the base, at 90 degrees.
    script(L"4,5 1,2");
    EXPECT_EQ(acedGetDist(base, L"", &r), RTNORM);
    EXPECT_DOUBLE_EQ(r, 5.0);
    EXPECT_EQ(acedGetAngle(base, L"", &r), RTNORM);
    EXPECT_DOUBLE_EQ(r, std::numbers::pi / 2);
}

TEST_F(Prompts, CornerNeedsABasePoint) {
    ads_point p;
    // The queue is empty, which alone would give RTCAN; RTERROR shows that the missing base point
    // is itself the error.
    EXPECT_EQ(acedGetCorner(nullptr, L"", p), RTERROR);
}

TEST_F(Prompts, EventsInFrontOfAnAnswer) {
    // "@wait" is served and the prompt reads on; an event without a target is an error that
    // a lenient run skips.
    script(L"@wait 250\n@answer Yes\n7");
    const auto clock = win::ui::clockMilliseconds();
    ads_real r;
    EXPECT_EQ(acedGetReal(L"", &r), RTNORM);
    EXPECT_DOUBLE_EQ(r, 7.0);
    // The clock moves by exactly 250, the number in the script, which a measured time could not
    // promise.
    EXPECT_EQ(win::ui::clockMilliseconds(), clock + 250);
    ASSERT_EQ(badAnswers().size(), 1u);
    EXPECT_EQ(badAnswers()[0].line, 2);
    EXPECT_FALSE(win::ui::runFailed());
}

TEST_F(Prompts, StrictRunFailsAtAnEventWithoutTarget) {
    win::ui::setStrict(true);
    script(L"@answer Yes\n7");
    ads_real r;
    // The 7 behind the event would answer the prompt, but a strict run cancels at the event
    // instead of skipping it.
    EXPECT_EQ(acedGetReal(L"", &r), RTCAN);
    EXPECT_TRUE(win::ui::runFailed());
}

TEST_F(Prompts, UserBreak) {
    script(L"<Break> 5");
    // acedUsrBrk takes the <Break> from the front of the queue. The second call finds 5 there,
    // reports no break and leaves it for acedGetReal.
    EXPECT_EQ(acedUsrBrk(), 1);
    EXPECT_EQ(acedUsrBrk(), 0);  // taken
    ads_real r;
    EXPECT_EQ(acedGetReal(L"", &r), RTNORM);
    EXPECT_EQ(acedUsrBrk(), 0);  // empty queue
}

}  // namespace
