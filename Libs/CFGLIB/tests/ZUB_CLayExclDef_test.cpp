/*
 * Checks the excluded-layer records at three levels: parsing and comparing single lines, merging
 * pairs in the list, and reading and saving whole files. The file tests run on the CfgTestFolder
 * fixture, which gives each test its own folders and an empty report recorder; the plain tests
 * have no fixture and clear the recorder themselves before they count reports. Expected report
 * counts are part of the checks, so a refusal has to be reported as well as returned.
 */
#include "ZUB_CLayExclDef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CfgTestFolder.h"

namespace {

using LayExclFile = CfgTestFolder;

// Runs a complete walk, so a walk the caller had under way on the list is lost.
std::vector<std::wstring> linesOf(ZUB_CListLayExclDef& list) {
    std::vector<std::wstring> lines;
    for (auto* record = list.GetFirstRecord(); record; record = list.GetNextRecord())
        lines.emplace_back(record->GetLine().GetString());
    return lines;
}

// For a refused line the last three fields give what is left in the record, which shows how far
// parsing came.
struct ParseCase {
    const char* desc;
    std::wstring line;
    int result;
    std::wstring first;
    int number;
    std::wstring second;
};

const std::wstring kName31(31, L'N');
const std::wstring kName32(32, L'N');

// The refused rows pin the order of the steps: "AB 1 C" fails on its length before a name is
// stored, "WALL 33" has the 7 characters but no second blank and keeps only the first name, and
// "WALL 3 " keeps name and number and lacks the second name.
const ParseCase kParseCases[] = {
    {"plain record", L"WALL 3 WALL_2D", 1, L"WALL", 3, L"WALL_2D"},
    {"the second name keeps its blank", L"AB 3 B C", 1, L"AB", 3, L"B C"},
    {"signed number", L"WALL -2 X", 1, L"WALL", -2, L"X"},
    {"number without digits gives 0", L"WALL x X", 1, L"WALL", 0, L"X"},
    {"a final line feed is no part of the name", L"WALL 3 X\n", 1, L"WALL", 3, L"X"},
    {"31-character names", kName31 + L" 1 " + kName31, 1, kName31, 1, kName31},
    {"two blanks before the number", L"WALL  3 WALL_2D", 0, L"WALL", -1, L""},
    {"six characters", L"AB 1 C", 0, L"", -1, L""},
    {"no blank", L"WALL_ONLY", 0, L"", -1, L""},
    {"no blank after the number", L"WALL 33", 0, L"WALL", -1, L""},
    {"empty second name", L"WALL 3 ", 0, L"WALL", 3, L""},
    {"32-character first name", kName32 + L" 1 X", 0, L"", -1, L""},
    {"32-character second name", L"X 1 " + kName32, 0, L"X", 1, L""},
};

TEST(ZUB_CObjLayExclDef, ParsesRecordLines) {
    for (const auto& c : kParseCases) {
        SCOPED_TRACE(c.desc);
        zubtest::clearRecorded();
        // A new record for each row, since a refused line can leave a name or number behind.
        ZUB_CObjLayExclDef record;
        EXPECT_EQ(record.SetFromLine(c.line.c_str()), c.result);
        EXPECT_EQ(zubtest::recordedReports().size(), c.result ? 0u : 1u);
        EXPECT_EQ(record.IsValid(), c.result);
        EXPECT_EQ(record.GetFirstName(), c.first);
        EXPECT_EQ(record.GetNumber(), c.number);
        EXPECT_EQ(record.GetSecondName(), c.second);
    }
}

TEST(ZUB_CObjLayExclDef, NamesAndEquality) {
    ZUB_CObjLayExclDef a, b;
    // Both pairs of names match as empty strings here, so the 0 comes from the kind alone.
    EXPECT_EQ(a.IsEqual(&b), 0) << "empty records are never equal";
    ASSERT_EQ(a.SetFromLine(L"WALL 1 WALL_2D"), 1);
    ASSERT_EQ(b.SetFromLine(L"wall 9 wall_2d"), 1);
    EXPECT_EQ(a.IsEqual(&b), 1) << "names without case, numbers do not count";
    ASSERT_EQ(b.SetFromLine(L"WALL 1 WALL_3D"), 1);
    EXPECT_EQ(a.IsEqual(&b), 0);
    EXPECT_EQ(a.IsEqual(nullptr), 0);

    zubtest::clearRecorded();
    EXPECT_EQ(a.SetName(kName31.c_str(), ZUB_CObjLayExclDef::kSecondName), 1);
    EXPECT_EQ(a.SetName(kName32.c_str(), ZUB_CObjLayExclDef::kFirstName), 0);
    EXPECT_EQ(a.SetName(nullptr, ZUB_CObjLayExclDef::kFirstName), 0);
    // One report each for the name of 32 characters and the null; the accepted call adds none.
    EXPECT_EQ(zubtest::recordedReports().size(), 2u);
    EXPECT_STREQ(a.GetFirstName(), L"WALL");
    EXPECT_EQ(a.GetSecondName(), kName31);

    ZUB_CObjLayExclDef empty;
    EXPECT_STREQ(empty.GetLine().GetString(), L"");
    EXPECT_FALSE(ZUB_CObjLayExclDef(empty).IsValid());
}

TEST(ZUB_CListLayExclDef, SamePairMergesAndTakesTheLastNumber) {
    ZUB_CListLayExclDef list;
    // A record becomes valid only by parsing a line, and a line needs 7 characters; the
    // one-letter names come in through SetName afterwards.
    auto parsed = [](const wchar_t* first, int number, const wchar_t* second) {
        auto* r = new ZUB_CObjLayExclDef;
        // Exactly the 7 characters a line needs; SetName below leaves the kind valid.
        EXPECT_EQ(r->SetFromLine(L"XX 0 YY"), 1);
        r->SetName(first, ZUB_CObjLayExclDef::kFirstName);
        r->SetName(second, ZUB_CObjLayExclDef::kSecondName);
        r->SetNumber(number);
        return r;
    };
    EXPECT_EQ(list.AddValue(nullptr), 0);
    EXPECT_EQ(list.AddValue(parsed(L"A", 1, L"B")), 1);
    EXPECT_EQ(list.AddValue(parsed(L"C", 2, L"D")), 1);
    EXPECT_EQ(list.AddValue(parsed(L"a", 5, L"b")), 1);
    ASSERT_EQ(list.GetCount(), 2);
    const auto* first = list.GetFirstRecord();
    EXPECT_STREQ(first->GetFirstName(), L"A") << "the pair keeps the place and names of its first line";
    EXPECT_STREQ(first->GetSecondName(), L"B");
    EXPECT_EQ(first->GetNumber(), 5);

    EXPECT_EQ(list.GetNextRecord()->GetNumber(), 2);
    ZUB_CObjLayExclDef probe;
    ASSERT_EQ(probe.SetFromLine(L"XX 0 YY"), 1);
    probe.SetName(L"c", ZUB_CObjLayExclDef::kFirstName);
    probe.SetName(L"d", ZUB_CObjLayExclDef::kSecondName);
    // The probe carries number 0 and still finds the record with 2, as numbers are not compared.
    EXPECT_EQ(list.FindRecord(&probe)->GetNumber(), 2);
    EXPECT_EQ(list.GetNextRecord(), nullptr) << "FindRecord ends the walk";
}

TEST_F(LayExclFile, ReadMergesAndDropsComments) {
    setFolders();
    // The third record repeats the first pair in lower case, so WALL takes 5 and keeps its place
    // and spelling.
    writeBytes(project() / "LAY_EXKL.DEF",
               "; excluded layers\r\nWALL 1 WALL_2D\r\n\r\nDOOR 2 DOOR 2D\r\nwall 5 wall_2d\r\n");
    ZUB_CLayExclDef file(1);
    ASSERT_EQ(file.ReadAllValues(), 1);
    EXPECT_EQ(linesOf(file), (std::vector<std::wstring>{L"WALL 5 WALL_2D", L"DOOR 2 DOOR 2D"}));

    ASSERT_EQ(file.SaveValuesInFile(), 1);
    EXPECT_EQ(readBytes(project() / "LAY_EXKL.DEF"), "WALL 5 WALL_2D\r\nDOOR 2 DOOR 2D\r\n")
        << "the comment is not written back";
    ZUB_CLayExclDef again(1);
    ASSERT_EQ(again.ReadAllValues(), 1);
    EXPECT_EQ(linesOf(again), linesOf(file));
    EXPECT_EQ(namesIn(project()), std::vector<std::string>{"LAY_EXKL.DEF"});
    EXPECT_EQ(reportCount(), 0u);
}

TEST_F(LayExclFile, BadLineEndsReadingAndKeepsWhatCameBefore) {
    setFolders();
    writeBytes(project() / "LAY_EXKL.DEF", "WALL 1 WALL_2D\r\nAB 1 C\r\nDOOR 2 DOOR_2D\r\n");
    ZUB_CLayExclDef file(1);
    EXPECT_EQ(file.ReadAllValues(), 0);
    // "AB 1 C" has six characters; the valid DOOR line after it must not appear in the list.
    EXPECT_EQ(linesOf(file), (std::vector<std::wstring>{L"WALL 1 WALL_2D"}));
    EXPECT_GE(reportCount(), 1u);
}

TEST_F(LayExclFile, FailedSaveLeavesTheFileAsItWas) {
    setFolders();
    const std::string bytes = "WALL 1 WALL_2D\r\n";
    writeBytes(project() / "LAY_EXKL.DEF", bytes);
    ZUB_CLayExclDef file(1);
    ASSERT_EQ(file.ReadAllValues(), 1);
    // Makes the list differ from the disk, so unchanged bytes prove that the save wrote nothing to
    // the target.
    file.GetFirstRecord()->SetNumber(7);
    file.AddValue(new ZUB_CObjLayExclDef);  // an empty record cannot be written
    zubtest::clearRecorded();
    EXPECT_EQ(file.SaveValuesInFile(), 0);
    EXPECT_EQ(reportCount(), 1u);
    EXPECT_EQ(readBytes(project() / "LAY_EXKL.DEF"), bytes);
    EXPECT_EQ(namesIn(project()), std::vector<std::string>{"LAY_EXKL.DEF"});
}

TEST_F(LayExclFile, ChoosingTheFile) {
    // Has to come before setFolders, while PLVXPRJ has no value.
    ZUB_CLayExclDef unset(1);
    EXPECT_EQ(unset.FileExists(), 0);
    EXPECT_EQ(reportCount(), 0u) << "PLVXPRJ not set: no report";

    setFolders();
    ZUB_CLayExclDef missing;
    EXPECT_EQ(missing.InitFileName(1), 0);
    EXPECT_STREQ(missing.GetFileName(), L"");
    EXPECT_EQ(reportCount(), 1u) << "a missing project file is always reported";
    EXPECT_EQ(missing.ReadAllValues(), 0);

    writeBytes(common() / "LAY_EXKL.DEF", "WALL 1 WALL_2D\r\n");
    // The name becomes LAY_EXKL.DEF by upper-casing and the added extension, and so selects the
    // common file.
    ZUB_CLayExclDef byName(L"lay_exkl");
    EXPECT_STREQ(byName.GetFileName(), L"C:\\Plavex\\COMMON\\LAY_EXKL.DEF");
    EXPECT_EQ(byName.ReadAllValues(), 1);
}

}  // namespace
