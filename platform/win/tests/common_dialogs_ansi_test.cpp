// The open-file dialog of 8-bit programs: its texts in code page 1252.
#include <gtest/gtest.h>

#include <string>

#include "commdlg.h"
#include "win/ui_driver.h"

namespace {

// Holds copies of the results, since the buffers end with choose.
struct Chosen {
    BOOL ok = FALSE;
    std::string path, title;
    WORD nameOffset = 0, extensionOffset = 0;
};

// The dialog answered by `event`, with a buffer of `size` bytes holding the initial name "*.txt".
Chosen choose(const std::wstring& event, DWORD size = MAX_PATH) {
    // loadScript appends, so anything left from an earlier case would be answered first.
    win::ui::inputQueue().clear();
    win::ui::inputQueue().loadScript(event);
    std::string file(size, '\0');
    // Puts five characters over five zeros: the length stays at size and the rest remains zero as
    // terminator.
    file.replace(0, 5, "*.txt");
    char title[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    // Pairs of label and pattern. The written null at the end and the literal's own form the
    // double null that closes the list.
    ofn.lpstrFilter = "Textdateien (*.txt)\0*.txt\0Alle Dateien (*.*)\0*.*\0";
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = size;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = MAX_PATH;
    ofn.Flags = OFN_HIDEREADONLY;
    Chosen c;
    c.ok = GetOpenFileNameA(&ofn);
    // Reads up to the first null and so drops the unused part of the buffer.
    c.path = file.c_str();
    c.title = title;
    c.nameOffset = ofn.nFileOffset;
    c.extensionOffset = ofn.nFileExtension;
    return c;
}

TEST(CommonDialogsAnsi, HandsBackThePathInCodePage1252) {
    struct Case {
        const char* desc;
        const wchar_t* event;
        DWORD size;
        BOOL ok;
        const char* path;
        const char* title;
        WORD nameOffset;
    };
    // The literals are split after \xDF because the following "e" would be read as another hex
    // digit. The path of the last case has 18 characters and cannot fit in 10 bytes, so the
    // initial name must still be there.
    const Case cases[] = {
        {"plain name", LR"(@file "C:\daten\texte.txt")", MAX_PATH, TRUE, "C:\\daten\\texte.txt", "texte.txt", 9},
        {"letters of the code page", LR"(@file "C:\Grüße €.txt")", MAX_PATH, TRUE, "C:\\Gr\xFC\xDF" "e \x80.txt",
         "Gr\xFC\xDF" "e \x80.txt", 3},
        {"a letter the code page lacks", LR"(@file "C:\Ωmega.txt")", MAX_PATH, TRUE, "C:\\?mega.txt", "?mega.txt", 3},
        {"cancelled", L"@file cancel", MAX_PATH, FALSE, "*.txt", "", 0},
        {"unanswered", L"", MAX_PATH, FALSE, "*.txt", "", 0},
        {"a buffer too small", LR"(@file "C:\daten\texte.txt")", 10, FALSE, "*.txt", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        const Chosen chosen = choose(c.event, c.size);
        EXPECT_EQ(chosen.ok, c.ok);
        EXPECT_EQ(chosen.path, c.path);
        EXPECT_EQ(chosen.title, c.title);
        // The offsets are compared only after a success.
        if (c.ok) {
            EXPECT_EQ(chosen.nameOffset, c.nameOffset);
            // The offset points behind the dot: in C:\daten\texte.txt the name starts at 9, the
            // dot is at 14 and the extension at 15.
            EXPECT_EQ(chosen.path.substr(chosen.extensionOffset), "txt");
        }
    }
    win::ui::inputQueue().clear();
}

}  // namespace
