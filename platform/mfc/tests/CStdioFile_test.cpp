/*
 * Runs CStdioFile against real files and compares both sides of the text translation: the bytes on
 * disk and the lines read back. The fixture maps a temporary folder to drive T:, so the tests open
 * Windows paths while its helpers read and write the same files directly, without the class under
 * test. Further tests cover the end of the file, errors on opening and reading, and seeking in a
 * file that is kept instead of truncated.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CFileException.h"
#include "CStdioFile.h"
#include "afx_test_support.h"
#include "arch_fixtures.h"
#include "win/paths.h"

namespace {

// Each test gets its own folder, reached as drive T:.
class StdioFile : public ::testing::Test {
protected:
    void SetUp() override { win::paths::setDrive(L'T', folder.path().string()); }
    void TearDown() override { win::paths::setDrive(L'T', ""); }
    // Binary mode keeps every CR and LF as stored. A file that can't be opened gives an empty
    // string, not an error.
    std::string bytes(const std::string& name) const {
        std::ifstream in(folder.file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void writeBytes(const std::string& name, const std::string& content) const {
        std::ofstream(folder.file(name), std::ios::binary) << content;
    }
    std::vector<std::wstring> readLines(LPCWSTR path) const {
        CStdioFile file;
        // EXPECT is used because ASSERT returns without a value and so doesn't compile in a
        // function that returns one.
        EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::typeText));
        std::vector<std::wstring> lines;
        CString line;
        while (file.ReadString(line)) lines.push_back(line.GetString());
        return lines;
    }
    // As a member, the folder exists before SetUp and is destroyed only after TearDown has changed
    // the drive mapping.
    const arch::testing::TempFolder folder{"crt-stdio"};
};

TEST_F(StdioFile, WritesCrLfAndReadsLinesBackWithoutThem) {
    {
        CStdioFile file;
        ASSERT_TRUE(file.Open(L"T:\\list.txt", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        file.WriteString(L"A\nB\n");
        file.WriteString(L"\n");
        file.WriteString(L"C");
        file.Close();
    }
    // WriteString adds no line end of its own: each LF became CR LF, and "C" stays unterminated.
    EXPECT_EQ(bytes("list.txt"), "A\r\nB\r\n\r\nC");
    // An empty line reads as TRUE with an empty string; only the end of the file gives FALSE.
    EXPECT_EQ(readLines(L"T:\\list.txt"), (std::vector<std::wstring>{L"A", L"B", L"", L"C"}));
}

TEST_F(StdioFile, UmlautsSurviveThroughCodePage1252) {
    {
        // No type flag is given, and the CR LF below shows that text mode is the default. The
        // block closes the file before its bytes are read.
        CStdioFile file(L"T:\\umlaut.txt", CFile::modeCreate | CFile::modeWrite);
        file.WriteString(L"Gr\u00f6\u00dfe \u00c4\u00d6\u00dc \u20ac \u4e2d\n");
    }
    // The euro sign is byte 0x80 in code page 1252, and the Chinese character has no place there
    // and becomes "?". The literal is split because "e" would otherwise be read as part of the hex
    // escape.
    EXPECT_EQ(bytes("umlaut.txt"), "Gr\xf6\xdf" "e \xc4\xd6\xdc \x80 ?\r\n");
    EXPECT_EQ(readLines(L"T:\\umlaut.txt"), (std::vector<std::wstring>{L"Gr\u00f6\u00dfe \u00c4\u00d6\u00dc \u20ac ?"}));
}

TEST_F(StdioFile, TextModeKeepsALoneCrAndEndsAtCtrlZ) {
    // The ten bytes hold a lone CR, a CR LF, and a Ctrl+Z (0x1a) before "d". Text mode stops at
    // the Ctrl+Z, so "d" is never returned.
    writeBytes("raw.txt", std::string("a\rb\r\nc\x1a" "d\r\n", 10));
    EXPECT_EQ(readLines(L"T:\\raw.txt"), (std::vector<std::wstring>{L"a\rb", L"c"}));

    CStdioFile binary(L"T:\\raw.txt", CFile::modeRead | CFile::typeBinary);
    CString line;
    EXPECT_TRUE(binary.ReadString(line));
    // Binary mode still ends a line at LF and drops the LF, but the CR before it stays.
    EXPECT_STREQ(line, L"a\rb\r");
}

TEST_F(StdioFile, ReadStringIntoABufferKeepsTheLineFeed) {
    writeBytes("chunks.txt", "abcdef\r\ng\r\n");
    CStdioFile file(L"T:\\chunks.txt", CFile::modeRead);
    // Five places hold four characters and the terminator, so the seven characters of "abcdef\n"
    // arrive as "abcd" and "ef\n".
    wchar_t buf[5];
    EXPECT_STREQ(file.ReadString(buf, 5), L"abcd");
    EXPECT_STREQ(file.ReadString(buf, 5), L"ef\n");
    EXPECT_STREQ(file.ReadString(buf, 5), L"g\n");
    EXPECT_EQ(file.ReadString(buf, 5), nullptr);
}

TEST_F(StdioFile, EndOfFileIsNoErrorButAReadErrorThrows) {
    writeBytes("one.txt", "x");
    CStdioFile reader(L"T:\\one.txt", CFile::modeRead);
    CString line;
    // The last line counts even without a line end. After it, repeated reads keep answering FALSE.
    EXPECT_TRUE(reader.ReadString(line));
    EXPECT_FALSE(reader.ReadString(line));
    EXPECT_FALSE(reader.ReadString(line));

    CStdioFile writer(L"T:\\one.txt", CFile::modeWrite | CFile::modeNoTruncate);
    // Stays -1 if nothing is thrown, which makes the check at the end fail.
    int cause = -1;
    try {
        writer.ReadString(line);  // the file is open for writing only
    } catch (CFileException* e) {
        cause = e->m_cause;
        EXPECT_STREQ(e->m_strFileName, L"T:\\one.txt");
        // MFC throws exceptions by pointer, and the handler that ends one releases it with Delete.
        e->Delete();
    }
    EXPECT_EQ(cause, CFileException::genericException);
}

struct OpenFailure {
    const char* desc;
    const wchar_t* path;
    UINT flags;
    int cause;
    LONG osError;
};

TEST_F(StdioFile, OpenFailuresFillTheException) {
    std::filesystem::create_directory(folder.file("Sub"));
    const OpenFailure cases[] = {
        {"missing file", L"T:\\missing.txt", CFile::modeRead, CFileException::fileNotFound, 2},
        {"missing folder", L"T:\\nowhere\\x.txt", CFile::modeCreate | CFile::modeWrite, CFileException::badPath, 3},
        {"a folder", L"T:\\Sub", CFile::modeRead, CFileException::accessDenied, 5},
        {"unmapped drive", L"Q:\\x.txt", CFile::modeRead, CFileException::badPath, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        CStdioFile file;
        CFileException error;
        // With an exception object passed in, Open reports through it and returns FALSE instead of
        // throwing.
        EXPECT_FALSE(file.Open(c.path, c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(error.m_lOsError, c.osError);
        EXPECT_STREQ(error.m_strFileName, c.path);
        EXPECT_EQ(file.m_pStream, nullptr);
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    }
    // The constructor has no return value to report with, so the same failure is thrown.
    EXPECT_TRUE(throwsAfx<CFileException>([] { CStdioFile file(L"T:\\missing.txt", CFile::modeRead); }));
}

TEST_F(StdioFile, NoTruncateSeekAndNames) {
    std::filesystem::create_directory(folder.file("Sub"));
    writeBytes("Sub/Data.TXT", "one\r\n");
    CStdioFile file;
    // Names resolve without regard to case; modeNoTruncate keeps the contents, from the start.
    ASSERT_TRUE(file.Open(L"t:\\SUB\\data.txt", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.GetLength(), 5u);
    EXPECT_EQ(file.SeekToEnd(), 5u);
    file.WriteString(L"two\n");
    // "two\n" is stored as five bytes with its CR, after the five of "one\r\n".
    EXPECT_EQ(file.GetLength(), 10u);
    // The names come from the path as given to Open, not from the spelling on disk, Sub/Data.TXT.
    EXPECT_STREQ(file.GetFilePath(), L"t:\\SUB\\data.txt");
    EXPECT_STREQ(file.GetFileName(), L"data.txt");
    EXPECT_STREQ(file.GetFileTitle(), L"data");
    // A C stream needs a reposition between writing and reading.
    file.SeekToBegin();
    CString line;
    EXPECT_TRUE(file.ReadString(line));
    EXPECT_STREQ(line, L"one");
    EXPECT_TRUE(throwsAfx<CFileException>([&] { file.Seek(-1, CFile::begin); }));
    file.Close();
    EXPECT_EQ(file.m_pStream, nullptr);
    EXPECT_EQ(bytes("Sub/Data.TXT"), "one\r\ntwo\r\n");
}

}  // namespace
