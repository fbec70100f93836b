// Damaged DXF files give an error status and a message with the line, never a crash, and the
// database given stays as it was.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arch_fixtures.h"

#include "AcDbDxfFile.h"
#include "dbmain.h"
#include "dxf_support.h"

namespace {

namespace fs = std::filesystem;

using dxftest::narrow;

// Feeds broken DXF input to the reader and checks the status, the message and that the database
// given is left alone. A valid text is built line by line, damaged by withLine() or cut short, and
// read into a database made without a default drawing, which isUntouched() then inspects. The
// truncation tests cut an ASCII and a binary file at regular steps. The last test overwrites bytes
// in a repeatable sequence and accepts a successful read as well, provided the result can be
// saved.
std::string lines(const std::vector<std::string>& codeValue) {
    std::string out;
    for (const std::string& line : codeValue) out += line + "\n";
    return out;
}

// A small valid file: a layer, a line and an xrecord. Line numbers in the cases below count in
// this text (the group code of "0 LINE" is line 35).
std::string validFile() {
    // Odd lines hold group codes and even lines their values, so a case damages one or the other
    // by its number: 39 is the code 10 of the line's start point, 40 its value 1.0.
    return lines({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015",   // 1-8
                  "0", "ENDSEC", "0", "SECTION", "2", "TABLES",                     // 9-14
                  "0", "TABLE", "2", "LAYER", "70", "1",                            // 15-20
                  "0", "LAYER", "2", "L1", "70", "0",                               // 21-26
                  "0", "ENDTAB", "0", "ENDSEC",                                     // 27-30
                  "0", "SECTION", "2", "ENTITIES",                                  // 31-34
                  "0", "LINE", "8", "L1", "10", "1.0", "20", "2.0", "30", "0.0",    // 35-44
                  "11", "3.0", "21", "4.0", "31", "0.0",                            // 45-50
                  "0", "ENDSEC", "0", "EOF"});                                      // 51-54
}

// Replaces the line with the given number (from 1).
std::string withLine(std::string text, int number, const std::string& replacement) {
    // The replacement brings no newline, so later lines keep their numbers. The number must exist
    // in the text: past the end find() gives npos, and adding 1 wraps to 0, the start of the text.
    std::size_t at = 0;
    for (int i = 1; i < number; ++i) at = text.find('\n', at) + 1;
    const std::size_t end = text.find('\n', at);
    return text.replace(at, end - at, replacement);
}

// Whether db is still as AcDbDatabase(false) made it.
bool isUntouched(AcDbDatabase& db) {
    // A database made without the default drawing has no blocks, layers or dictionary entries, so
    // three empty containers mean that nothing was left behind. A container that cannot be opened
    // counts as a change. Each is closed before the next is opened, so the early returns leave
    // nothing open.
    AcDbBlockTable* blocks = nullptr;
    if (db.getBlockTable(blocks, AcDb::kForRead) != Acad::eOk) return false;
    const bool noBlocks = blocks->recordIds().empty();
    blocks->close();
    AcDbLayerTable* layers = nullptr;
    if (db.getLayerTable(layers, AcDb::kForRead) != Acad::eOk) return false;
    const bool noLayers = layers->recordIds().empty();
    layers->close();
    AcDbDictionary* nod = nullptr;
    if (db.getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return false;
    const bool noEntries = nod->numEntries() == 0;
    nod->close();
    return noBlocks && noLayers && noEntries;
}

struct DamageCase {
    const char* desc;
    std::string text;
    Acad::ErrorStatus status;
    const wchar_t* where;   // in the message
};

TEST(DxfDamaged, GivesStatusAndLineAndLeavesTheDatabase) {
    const std::string valid = validFile();
    const DamageCase cases[] = {
        {"group code that is no number", withLine(valid, 39, "1O"), Acad::eInvalidDxfCode, L"line 39"},
        {"group code with a point", withLine(valid, 39, "10.0"), Acad::eInvalidDxfCode, L"line 39"},
        {"real that is no number", withLine(valid, 40, "1,0"), Acad::eInvalidResBuf, L"line 40"},
        {"16-bit value too large", withLine(valid, 26, "70000"), Acad::eInvalidResBuf, L"line 26"},
        {"section without ENDSEC", withLine(valid, 52, "SECTION"), Acad::eInvalidDxfCode, L"line 51"},
        {"table without ENDTAB", withLine(valid, 28, "ENDSEC"), Acad::eInvalidDxfCode, L"line 27"},
        {"group before any section", "  5\nABC\n" + valid, Acad::eInvalidDxfCode, L"line 1"},
        {"SECTION without a name", withLine(valid, 13, "3"), Acad::eInvalidDxfCode, L"line 13"},
        {"file without EOF", valid.substr(0, valid.find("0\nEOF")), Acad::eEndOfFile, L"line 52"},
        {"file ends after a group code", valid.substr(0, valid.find("LINE")), Acad::eEndOfFile, L"line 35"},
        {"empty file", "", Acad::eEndOfFile, L"no DXF section"},
        {"not DXF at all", "Hello,\nworld\n", Acad::eInvalidDxfCode, L"line 1"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.desc);
        AcDbDatabase db(false, true);
        std::wstring message;
        EXPECT_EQ(acdbReadDxfData(&db, c.text, &message), c.status) << narrow(message);
        EXPECT_NE(message.find(c.where), std::wstring::npos) << narrow(message);
        EXPECT_TRUE(isUntouched(db));
    }
    // The undamaged text has to be read without error, or the failures above would prove nothing
    // about the damage.
    AcDbDatabase db(false, true);
    EXPECT_EQ(acdbReadDxfData(&db, valid), Acad::eOk);
}

TEST(DxfDamaged, DatabaseWithADrawingIsRefusedAndKept) {
    AcDbDatabase db(true, true);
    ASSERT_EQ(db.setUseri2(5), Acad::eOk);
    std::wstring message;
    EXPECT_EQ(acdbReadDxfData(&db, validFile(), &message), Acad::eInvalidInput);
    EXPECT_EQ(db.useri2(), 5);
    EXPECT_FALSE(db.modelSpaceId().isNull());
}

class DxfTruncated : public ::testing::Test {
protected:
    // Copies of text cut at many places, each read from a file: every one fails and leaves the
    // database as it was.
    void expectEveryCutFails(const std::string& text, std::size_t step) {
        const fs::path file = dir / "cut.dxf";
        // A cut that keeps all of "EOF" is a complete file.
        const std::size_t complete = text.rfind("EOF") + 3;
        for (std::size_t cut = 0; cut < complete; cut += step) {
            SCOPED_TRACE("cut at byte " + std::to_string(cut));
            // The temporary stream is destroyed at the end of the statement, which flushes and
            // closes the file before the reader opens it. Binary mode keeps the bytes, line ends
            // included, as they are.
            std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(cut));
            AcDbDatabase db(false, true);
            std::wstring message;
            EXPECT_NE(acdbReadDxfFile(&db, file.wstring().c_str(), &message), Acad::eOk);
            EXPECT_FALSE(message.empty());
            EXPECT_TRUE(isUntouched(db));
        }
    }

    // Must be declared before dir, which is initialised from it; members are initialised in the
    // order of declaration.
    const arch::testing::TempFolder temp{"dxf-damaged"};
    const fs::path dir = temp.path();
};

TEST_F(DxfTruncated, AsciiFileCutAnywhereFails) {
    AcDbDatabase db(true, true);
    std::string text;
    ASSERT_EQ(acdbWriteDxfData(&db, text), Acad::eOk);
    expectEveryCutFails(text, 41);
}

TEST_F(DxfTruncated, BinaryFileCutAnywhereFails) {
    const fs::path fixture = arch::testing::dxfFixtureFolder() / "bin_dxf_r2000.dxf";
    ARCH_REQUIRE_FIXTURE(fixture);
    std::ifstream in(fixture, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    expectEveryCutFails(text, 97);
}

// Bytes changed at random places (a fixed sequence): the reader answers, never crashes.
TEST(DxfDamaged, ChangedBytesNeverCrash) {
    AcDbDatabase source(true, true);
    std::string text;
    ASSERT_EQ(acdbWriteDxfData(&source, text), Acad::eOk);
    // 10 is the length of ENTITIES plus CR and LF, so the new entities land right after the
    // section name.
    text.insert(text.find("ENTITIES\r\n") + 10,
                "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n1.0\r\n 20\r\n2.0\r\n 11\r\n3.0\r\n 21\r\n4.0\r\n"
                "  0\r\nXLINE\r\n  8\r\n0\r\n 10\r\n1.0\r\n");
    std::uint32_t state = 12345;
    auto next = [&] {
        // Unsigned arithmetic wraps modulo 2^32, so every run gets the same sequence. The number
        // handed out has 15 bits, 0 to 32767.
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    };
    const char replacements[] = {'0', '9', '\n', ' ', '-', '.', 'A', '\0', 'e'};
    int accepted = 0;
    for (int round = 0; round < 150; ++round) {
        std::string damaged = text;
        // The 15-bit number is scaled to an index: with 10000 bytes, 16384 gives 5000 and 32767
        // gives 9999, so the end is never passed. Places may repeat, so a round can change fewer
        // than three bytes.
        for (int k = 0; k < 3; ++k)
            damaged[next() * damaged.size() / 0x8000] = replacements[next() % sizeof(replacements)];
        AcDbDatabase db(false, true);
        std::wstring message;
        // A damaged text that is still read must give a database that can be saved; a refused one
        // must give a message and leave no traces.
        if (acdbReadDxfData(&db, damaged, &message) == Acad::eOk) {
            ++accepted;
            std::string again;
            EXPECT_EQ(acdbWriteDxfData(&db, again), Acad::eOk);
        } else {
            EXPECT_FALSE(message.empty());
            EXPECT_TRUE(isUntouched(db));
        }
    }
    EXPECT_GT(accepted, 0) << "some changes (in texts and numbers) leave a readable file";
}

}  // namespace
