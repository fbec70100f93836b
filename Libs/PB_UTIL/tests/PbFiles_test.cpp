// Text files read into string lists, written from them, and filtered line by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PbAllgem.h"
#include "PbTextLineFiles.h"
#include "ZubRegTestFolder.h"
#include "ZubReportRecorder.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the text file tests. Files are written and read back in binary, so "\r\n" reaches
// the code under test unchanged and the comparisons see the exact bytes on disk. The folder comes
// from reg_, and the wide path returned by write() is what goes into the pb_ calls.
class PbFilesTest : public ::testing::Test {
protected:
    // The report count is shared beyond one test, so it starts from 0 here; the delete test
    // compares it with absolute values.
    void SetUp() override { zubtest::recordedReportCount() = 0; }

    // The temporary stream is destroyed at the end of its statement, so the file is flushed and
    // closed before the path is handed out.
    std::wstring write(const char* name, const std::string& bytes) {
        const fs::path path = reg_.root() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return win::fromUtf8(path.string());
    }
    static std::string read(const std::wstring& path) {
        std::ifstream in(win::toUtf8(path), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Copies the texts, so the result stays valid after the list has been released. A null list
    // gives an empty vector.
    static std::vector<std::wstring> texts(const LISTE_STRING* list) {
        std::vector<std::wstring> t;
        for (; list != nullptr; list = list->next) t.emplace_back(list->text);
        return t;
    }

    ZubRegTestFolder reg_;
};

}  // namespace

TEST_F(PbFilesTest, LinesLoseOnlyTheirLineEnd) {
    const std::string longLine(130, 'x');
    // The lengths sit around a piece size of 124: pb_read_file cuts the 130 characters into 124
    // and 6, while the line of exactly 124 stays one piece with no empty rest.
    const std::wstring path = write("lines.txt", "first\r\n#comment\r\n" + longLine + "\r\n" + std::string(124, 'y') +
                                                     "\r\nlast");
    LISTE_STRING* list = nullptr;
    ASSERT_EQ(pb_read_file(path.c_str(), &list), RTNORM);
    EXPECT_EQ(texts(list), (std::vector<std::wstring>{L"first", L"#comment", std::wstring(124, L'x'), std::wstring(6, L'x'),
                                                       std::wstring(124, L'y'), L"last"}));
    pb_release_liste_string(&list);
    // With '#' the comment line is skipped: the six pieces become five, and the first 124 x move
    // up to index 1.
    ASSERT_EQ(pb_read_file_stchar(path.c_str(), &list, L'#'), RTNORM);
    EXPECT_EQ(texts(list).size(), 5u);
    EXPECT_EQ(texts(list)[1], std::wstring(124, L'x'));
    pb_release_liste_string(&list);

    ASSERT_EQ(pb_read_asc(path.c_str(), &list), RTNORM);
    EXPECT_EQ(texts(list), (std::vector<std::wstring>{L"first", L"#comment", std::wstring(130, L'x'), std::wstring(124, L'y'),
                                                       L"last"}))
        << "whole lines";
    pb_release_liste_string(&list);
    EXPECT_EQ(pb_read_file((path + L"-missing").c_str(), &list), RTERROR);
    const std::wstring empty = write("empty.txt", "");
    EXPECT_EQ(pb_read_asc(empty.c_str(), &list), RTNORM);
    EXPECT_EQ(list, nullptr);
}

TEST_F(PbFilesTest, AppendingTextsAndLists) {
    // The file starts with content, so the final comparison also shows that both calls append. The
    // list is followed by an additional empty line, the single text is not.
    const std::wstring path = write("out.txt", "old\r\n");
    ASSERT_EQ(pb_add_to_file(path.c_str(), L"one"), RTNORM);
    LISTE_STRING* list = nullptr;
    pb_append_liste_string(&list, L"a");
    pb_append_liste_string(&list, L"b");
    ASSERT_EQ(pb_write_list_to_file(path.c_str(), list), RTNORM);
    pb_release_liste_string(&list);
    EXPECT_EQ(read(path), "old\r\none\r\na\r\nb\r\n\r\n");
    const std::wstring nowhere = win::fromUtf8((reg_.root() / "no-folder" / "out.txt").string());
    EXPECT_EQ(pb_add_to_file(nowhere.c_str(), L"x"), RTERROR);
    EXPECT_FALSE(fs::exists(reg_.root() / "no-folder"));
}

TEST_F(PbFilesTest, DeletingLinesKeepsTheOthersAsTheyWere) {
    // "Wall" begins after 124 characters. If the deletion worked on pieces of that size, the rest
    // would equal the search text and be lost.
    const std::string longLine = std::string(124, 'z') + "Wall";
    const std::wstring path = write("rooms.txt", "Wall\r\nRoom\r\nWALL\r\n" + longLine + "\r\nwall x\r\nwaLL");
    // The whole line is compared without regard to case: "Wall", "WALL" and the unterminated
    // "waLL" go, "wall x" stays.
    ASSERT_EQ(pb_del_line_from_asc(path.c_str(), L"wall"), RTNORM);
    EXPECT_EQ(read(path), "Room\r\n" + longLine + "\r\nwall x\r\n") << "a long line is kept whole";

    const std::wstring lastLine = write("last.txt", "keep\r\nlast");
    ASSERT_EQ(pb_del_line_from_asc(lastLine.c_str(), L"keep"), RTNORM);
    EXPECT_EQ(read(lastLine), "last") << "a last line without line end stays without one";
    EXPECT_EQ(zubtest::recordedReportCount(), 0);

    const fs::path missing = reg_.root() / "missing.txt";
    // A missing file is an error with one report, and the attempt must not create it.
    EXPECT_EQ(pb_del_line_from_asc(win::fromUtf8(missing.string()).c_str(), L"x"), RTERROR);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
    // No temporary file is left beside the files or in a drive root.
    for (const auto& entry : fs::directory_iterator(reg_.root()))
        EXPECT_EQ(entry.path().filename().string().find("rau"), std::string::npos) << entry.path();
    for (const auto& entry : fs::directory_iterator(reg_.driveC()))
        EXPECT_EQ(entry.path().filename().string().find("rau"), std::string::npos) << entry.path();
}
