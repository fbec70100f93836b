// The file prompt answered by "@file" lines, typed paths, Esc, or nothing.
#include <cstdlib>
#include <string>

#include "acedinput.h"
#include "prompts_fixture.h"

namespace {

// One script for the file prompt and what must come of it. A null path goes with a status other
// than RTNORM, and a null detail means that the transcript's wording is not compared.
struct FileCase {
    const char* desc;
    const wchar_t* script;
    const wchar_t* defawlt;
    int flags;
    int status;
    const wchar_t* path;  // the result on RTNORM
    bool consumed;        // the answer was taken from the queue
    const wchar_t* detail;
};

// The prompt is asked with the extensions Dwg;Dwt;DBf. A name without one gets the first as it is
// spelled there, so haus becomes haus.Dwg, while the typed b.dxf keeps an extension that is not in
// the list.
const FileCase kFileCases[] = {
    {"dialog choice", L"@file \"C:\\Plans\\Haus A.dwg\"", L"", 34, RTNORM, L"C:\\Plans\\Haus A.dwg", true,
     L"-> \"C:\\Plans\\Haus A.dwg\" (script 1)"},
    {"first extension added", L"@file \"C:\\Plans\\haus\"", L"", 34, RTNORM, L"C:\\Plans\\haus.Dwg", true, nullptr},
    {"a dot in a folder is no extension", L"@file \"C:\\v1.2\\haus\"", L"", 34, RTNORM, L"C:\\v1.2\\haus.Dwg", true, nullptr},
    {"any extension with flag 4", L"@file \"C:\\Plans\\haus\"", L"", 4, RTNORM, L"C:\\Plans\\haus", true, nullptr},
    {"dialog cancelled", L"@file cancel", L"", 34, RTCAN, nullptr, true, L"-> cancel (script 1)"},
    {"path typed", L"C:\\a\\b.dxf", L"", 34, RTNORM, L"C:\\a\\b.dxf", true, nullptr},
    {"Enter takes the default", L"<Enter>", L"C:\\std.dwg", 34, RTNORM, L"C:\\std.dwg", true, nullptr},
    {"Enter without a default cancels", L"<Enter>", L"", 34, RTCAN, nullptr, true, nullptr},
    {"Esc", L"<Esc>", L"", 34, RTCAN, nullptr, true, nullptr},
    {"no answer left", L"", L"", 34, RTCAN, nullptr, false, L"-> cancel (unanswered)"},
    {"an event for something else stays", L"@answer Yes", L"", 34, RTCAN, nullptr, false, L"-> cancel (unanswered)"},
    {"@wait is served first", L"@wait 5\n@file \"x.dwg\"", L"", 34, RTNORM, L"x.dwg", true, nullptr},
};

class FilePrompt : public PromptTest {};

TEST_F(FilePrompt, Answers) {
    for (const auto& c : kFileCases) {
        SCOPED_TRACE(c.desc);
        // GoogleTest calls SetUp once for the whole test, so each row calls it again to clear the
        // queue and the transcript. Without that, the count of one dialog below would fail from
        // the second row on.
        SetUp();
        script(c.script);
        // Read before the prompt, because with an empty script the queue is empty afterwards too
        // and tells nothing about whether an answer was taken.
        const bool hadAnswer = !win::ui::inputQueue().empty();
        resbuf* rb = acutNewRb(RTSTR);
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(acedGetFileD(L"Open drawing", c.defawlt, L"Dwg;Dwt;DBf", c.flags, rb), c.status);
        if (c.status == RTNORM) {
            EXPECT_EQ(rb->restype, RTSTR);
            ASSERT_NE(rb->resval.rstring, nullptr);
            EXPECT_STREQ(rb->resval.rstring, c.path);
        }
        acutRelRb(rb);
        if (hadAnswer) {
            EXPECT_EQ(win::ui::inputQueue().empty(), c.consumed);
        }
        const auto dialogs = records("filedlg");
        // Even a cancelled or unanswered prompt leaves one record, and the checks below need it at
        // index 0.
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].text, L"Open drawing");
        if (c.detail != nullptr) {
            EXPECT_EQ(dialogs[0].detail, c.detail);
        }
        TearDown();
    }
}

TEST_F(FilePrompt, ReplacesTheTextTheBufferHeld) {
    script(L"@file \"new.dwg\"");
    resbuf* rb = acutBuildList(RTSTR, L"old.dwg", 0);
    ASSERT_NE(rb, nullptr);
    // Null is accepted for both the default and the extension list.
    EXPECT_EQ(acedGetFileD(L"", nullptr, nullptr, 0, rb), RTNORM);
    EXPECT_STREQ(rb->resval.rstring, L"new.dwg");
    acutRelRb(rb);  // the old text was freed, the new one goes here (checked under sanitizers)
}

TEST_F(FilePrompt, NullResultIsAnError) {
    // No script is loaded, and an unanswered prompt would give RTCAN; RTERROR shows that the
    // missing result buffer itself is refused.
    EXPECT_EQ(acedGetFileD(L"", nullptr, nullptr, 0, nullptr), RTERROR);
}

}  // namespace
