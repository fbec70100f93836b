/*
 * Tests layer definition records, the list that holds them and the file class that reads and saves
 * them. Helpers build byte-exact lines and files. Parsing and list tests work in memory, while the
 * LayerDefFile tests run against project and common folders that setFolders prepares. Many checks
 * look at the number of fault reports as well as the return value, so recorded reports are cleared
 * wherever earlier steps could have added some. List walks share one position inside the list,
 * which is why the order of lookups and walks matters in several tests.
 */
#include "ZUB_CLayerDef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CfgDefFile.h"
#include "CfgTestFolder.h"
#include "acedads.h"
#include "fileapi.h"

namespace {

// A definition line as the file holds it: text in columns 1-24, layer name in 25-55, line type
// in 56-75 and the colour text from column 76. Bytes are characters 0-255.
std::string defLine(const std::string& text, const std::string& name, const std::string& lineType,
                    const std::string& colour) {
    // The 75 blanks stand for columns 1-75. Offsets count from 0, so 24 and 55 are columns 25 and
    // 56. Each replace swaps equal lengths, so the line stays 75 long and the colour begins at
    // column 76, provided no part runs past its field.
    std::string line(75, ' ');
    line.replace(0, text.size(), text);
    line.replace(24, name.size(), name);
    line.replace(55, lineType.size(), lineType);
    return line + colour;
}

std::wstring widen(const std::string& bytes) {
    std::wstring text;
    // The step through unsigned char keeps bytes above 127 positive: 0x8E becomes 142, where a
    // signed char would be widened as a negative number.
    for (const char c : bytes) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return text;
}

std::string fileOf(const std::vector<std::string>& lines) {
    std::string bytes;
    // The last line also gets CR LF, and an empty string in the list becomes a blank line in the
    // file.
    for (const auto& line : lines) bytes += line + "\r\n";
    return bytes;
}

// What test_layer takes for a layer: the record of the exact name, else the first record whose
// name is a wildcard pattern matching the layer.
const ZUB_CObjLayerDef* lookUp(ZUB_CLayerDef& file, const wchar_t* layer) {
    // The exact lookup must come before the walk, because a lookup by name ends a walk under way.
    if (const auto* exact = file.GetRecordFromLayerName(layer)) return exact;
    // Only names holding a wildcard character reach acutWcMatch. With A* and AB in the file, AC
    // finds A*, while AB was already answered by its own record above.
    for (auto* record = file.GetFirstRecord(); record; record = file.GetNextRecord())
        if (std::wcspbrk(record->GetLayerName(), L"#@*?[") &&
            acutWcMatch(layer, record->GetLayerName()) == RTNORM)
            return record;
    return nullptr;
}

using LayerDefFile = CfgTestFolder;

// ---- Parsing and formatting one line ---------------------------------------------------------

struct ParseCase {
    const char* desc;
    std::string line;
    // Expected return of SetFromLine, which also decides the expected number of reports: none for
    // 1, one for 0.
    int result;
    // Name, line type and colour are what the record holds after the call. For a refused line
    // these are the values it held before.
    const wchar_t* name;
    const wchar_t* lineType;
    int colour;
};

// The length limit is tested from both sides: 75 characters plus one colour digit make 76, the
// shortest definition accepted here, and 75 characters are refused. Colours are stored as read,
// without a range check, so 0, 256 and -1 come back unchanged.
const ParseCase kParseCases[] = {
    {"exactly 76 characters, last one 5", defLine("Waende", "WALL", "DASHED", "5"), 1, L"WALL", L"DASHED", 5},
    {"blanks, 12, letters", defLine("", "WALL", "", "  12abc"), 1, L"WALL", L"", 12},
    {"letters only give 0", defLine("", "WALL", "", "abc"), 1, L"WALL", L"", 0},
    {"colour 0 kept as read", defLine("", "WALL", "", "0"), 1, L"WALL", L"", 0},
    {"colour 256 kept as read", defLine("", "WALL", "", "256"), 1, L"WALL", L"", 256},
    {"negative colour", defLine("", "WALL", "", "-1"), 1, L"WALL", L"", -1},
    {"leading blanks of the name stay", defLine("", "  WALL", "", "3"), 1, L"  WALL", L"", 3},
    {"full-width name and line type", defLine("", std::string(31, 'N'), std::string(20, 'T'), "3"), 1,
     L"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", L"TTTTTTTTTTTTTTTTTTTT", 3},
    {"a final line feed is no part of the colour", defLine("", "WALL", "", "7") + "\n", 1, L"WALL", L"", 7},
    {"75 characters: no colour column", std::string(75, 'x'), 0, L"OLD", L"OLDTYPE", 9},
};

TEST(ZUB_CObjLayerDef, ParsesDefinitionColumns) {
    for (const auto& c : kParseCases) {
        SCOPED_TRACE(c.desc);
        zubtest::clearRecorded();
        ZUB_CObjLayerDef record;
        // Loading OLD first gives every case something to overwrite. An accepted line must replace
        // all three values, as with the empty line type, and a refused one must leave them all
        // alone.
        ASSERT_EQ(record.SetFromLine(widen(defLine("", "OLD", "OLDTYPE", "9")).c_str()), 1);
        EXPECT_EQ(record.SetFromLine(widen(c.line).c_str()), c.result);
        EXPECT_EQ(zubtest::recordedReports().size(), c.result ? 0u : 1u);
        EXPECT_STREQ(record.GetLayerName(), c.name);
        EXPECT_STREQ(record.GetLineType(), c.lineType);
        EXPECT_EQ(record.GetColor(), c.colour);
    }
}

TEST(ZUB_CObjLayerDef, CommentIsKeptWholeAndResetsTheRecord) {
    ZUB_CObjLayerDef record;
    ASSERT_EQ(record.SetFromLine(widen(defLine("", "WALL", "DASHED", "5")).c_str()), 1);
    // The record is a definition before this call, so the checks below prove that nothing of WALL
    // remains: the name is empty and the colour is back to -1. The double blanks and the trailing
    // ones must survive in the text.
    ASSERT_EQ(record.SetFromLine(L";  Layer   definitions  "), 1);
    EXPECT_EQ(record.GetKind(), ZUB_CObjLayerDef::kComment);
    EXPECT_STREQ(record.GetLayerName(), L"");
    EXPECT_EQ(record.GetColor(), -1);
    EXPECT_STREQ(record.GetLine().GetString(), L";  Layer   definitions  ");
}

TEST(ZUB_CObjLayerDef, FormatsColumnsAndSign) {
    ZUB_CObjLayerDef record;
    // The trailing blanks of the text cannot be told from the padding, so the column comes back as
    // 4 letters and 20 blanks. The leading blanks of the name do count and must stay.
    ASSERT_EQ(record.SetFromLine(widen(defLine("Text  ", "  W", "DASHED", "-1")).c_str()), 1);
    const std::wstring line = record.GetLine().GetString();
    // 75 characters of fixed columns plus the two of "-1". The colour is not padded, so the length
    // of a line varies with it.
    ASSERT_EQ(line.size(), 77u);
    EXPECT_EQ(line.substr(0, 24), L"Text" + std::wstring(20, L' '));
    EXPECT_EQ(line.substr(24, 3), L"  W");
    EXPECT_EQ(line.substr(55, 6), L"DASHED");
    EXPECT_EQ(line.substr(75), L"-1") << "minus in column 76, the digit in 77";

    // A record never filled formats as an empty text, which is why one in the list makes a save
    // fail in a later test.
    ZUB_CObjLayerDef empty;
    EXPECT_STREQ(empty.GetLine().GetString(), L"");
}

TEST(ZUB_CObjLayerDef, SettersBoundNames) {
    // The limits equal the column widths: 31 characters for columns 25-55 and 20 for columns
    // 56-75. One character more would run into the next column of the line.
    const std::wstring name31(31, L'N'), name32(32, L'N'), type20(20, L'T'), type21(21, L'T');
    ZUB_CObjLayerDef record;
    zubtest::clearRecorded();
    EXPECT_EQ(record.SetLayerName(name31.c_str()), 1);
    EXPECT_EQ(record.SetLineType(type20.c_str()), 1);
    EXPECT_EQ(zubtest::recordedReports().size(), 0u);

    EXPECT_EQ(record.SetLayerName(name32.c_str()), 0);
    EXPECT_EQ(record.SetLineType(type21.c_str()), 0);
    EXPECT_EQ(record.SetLayerName(nullptr), 0);
    EXPECT_EQ(record.SetComment(nullptr), 0);
    EXPECT_EQ(zubtest::recordedReports().size(), 4u) << "each refusal reported once";
    EXPECT_EQ(record.GetLayerName(), name31) << "a refused name changes nothing";
    EXPECT_EQ(record.GetLineType(), type20);
    EXPECT_EQ(record.GetKind(), ZUB_CObjLayerDef::kEmpty) << "the setters do not change the kind";

    // The record has a name and a line type by now, but its kind is still kEmpty. Copying goes by
    // the kind, so the names are not carried over.
    ZUB_CObjLayerDef copy(record);
    EXPECT_STREQ(copy.GetLayerName(), L"") << "a copy of an empty record stays empty";
}

// ---- The list --------------------------------------------------------------------------------

ZUB_CObjLayerDef* definition(const char* name, int colour = 7) {
    // Allocated with new because the record is handed to a list, which owns what it takes. When
    // InsertValue returns 0 the caller still has to delete it. The default colour is what shows up
    // as "=7" in the expected lists.
    auto* record = new ZUB_CObjLayerDef;
    record->SetFromLine(widen(defLine("", name, "", std::to_string(colour))).c_str());
    return record;
}

ZUB_CObjLayerDef* comment(const wchar_t* text) {
    auto* record = new ZUB_CObjLayerDef;
    record->SetFromLine(text);
    return record;
}

// Renders comments as their text and definitions as name=colour, so that one comparison checks
// order, content and count together. It uses the list's own walk and therefore disturbs any walk
// the caller has under way.
std::vector<std::wstring> linesOf(ZUB_CListLayerDef& list) {
    std::vector<std::wstring> lines;
    for (auto* record = list.GetFirstRecord(); record; record = list.GetNextRecord())
        lines.emplace_back(record->GetKind() == ZUB_CObjLayerDef::kComment
                               ? record->GetText()
                               : std::wstring(record->GetLayerName()) + L"=" + std::to_wstring(record->GetColor()));
    return lines;
}

TEST(ZUB_CListLayerDef, FirstDefinitionOfANameWins) {
    ZUB_CListLayerDef list;
    EXPECT_EQ(list.AddValue(nullptr), 0);
    EXPECT_EQ(list.AddValue(comment(L";a")), 1);
    EXPECT_EQ(list.AddValue(definition("WALL", 1)), 1);
    // Names are compared without regard to case, so this is a second WALL. The call still answers
    // 1, yet the list keeps only the first record with colour 1.
    EXPECT_EQ(list.AddValue(definition("Wall", 2)), 1);
    EXPECT_EQ(list.AddValue(comment(L";a")), 1) << "records without a name never count as present";
    EXPECT_EQ(linesOf(list), (std::vector<std::wstring>{L";a", L"WALL=1", L";a"}));

    EXPECT_EQ(list.GetRecordFromLayerName(L"wall")->GetColor(), 1);
    // An empty or null name finds nothing, although the list holds comments whose name is empty.
    // Part of a name, as in WAL, does not match either.
    EXPECT_EQ(list.GetRecordFromLayerName(L""), nullptr);
    EXPECT_EQ(list.GetRecordFromLayerName(nullptr), nullptr);
    EXPECT_EQ(list.GetRecordFromLayerName(L"WAL"), nullptr);
}

TEST(ZUB_CListLayerDef, WalksEndWhereTheyShould) {
    ZUB_CListLayerDef list;
    EXPECT_EQ(list.GetFirstRecord(), nullptr);
    EXPECT_EQ(list.GetNextRecord(), nullptr);
    list.AddValue(definition("A"));
    list.AddValue(definition("B"));
    list.AddValue(definition("C"));

    // Adding records does not start a walk; only GetFirstRecord or GetLastRecord does.
    EXPECT_EQ(list.GetNextRecord(), nullptr) << "no walk under way";
    ASSERT_NE(list.GetFirstRecord(), nullptr);
    // The lookup comes between GetFirstRecord and GetNextRecord on purpose. Without it the next
    // call would hand out B.
    ASSERT_NE(list.GetRecordFromLayerName(L"B"), nullptr);
    EXPECT_EQ(list.GetNextRecord(), nullptr) << "a lookup by name ends the walk";

    // The backward walk mirrors the forward one: C, B, A, then null.
    EXPECT_STREQ(list.GetLastRecord()->GetLayerName(), L"C");
    EXPECT_STREQ(list.GetPrevRecord()->GetLayerName(), L"B");
    EXPECT_STREQ(list.GetPrevRecord()->GetLayerName(), L"A");
    EXPECT_EQ(list.GetPrevRecord(), nullptr);
}

TEST(ZUB_CListLayerDef, DeletingTheNextRecordOfAWalkKeepsTheWalkValid) {
    ZUB_CListLayerDef list;
    list.AddValue(definition("A"));
    list.AddValue(definition("B"));
    list.AddValue(definition("C"));
    ASSERT_STREQ(list.GetFirstRecord()->GetLayerName(), L"A");
    EXPECT_EQ(list.DeleteValue(list.GetRecordFromLayerName(L"B")), 1);
    ASSERT_STREQ(list.GetFirstRecord()->GetLayerName(), L"A");
    // The lookup ends the walk, so the pointer to C is fetched first and the walk is started again
    // at A afterwards. With B gone, C is then the record that GetNextRecord would return.
    ZUB_CObjLayerDef* c = list.GetRecordFromLayerName(L"C");
    ASSERT_STREQ(list.GetFirstRecord()->GetLayerName(), L"A");
    EXPECT_EQ(list.DeleteValue(c), 1) << "the record the walk hands out next";
    // The list has to move its stored position when it deletes that record, or this call would
    // return a pointer to freed memory.
    EXPECT_EQ(list.GetNextRecord(), nullptr);

    // This record lives on the stack and was never added. DeleteValue must recognise that and
    // refuse, since deleting it would be an error. A is the one record left.
    ZUB_CObjLayerDef stranger;
    EXPECT_EQ(list.DeleteValue(&stranger), 0);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(ZUB_CListLayerDef, InsertValueGoesBeforeTheCommentAfterTheFirstRun) {
    ZUB_CListLayerDef list;
    list.AddValue(comment(L";head"));
    list.AddValue(definition("A"));
    list.AddValue(definition("B"));
    list.AddValue(comment(L";tail"));
    list.AddValue(definition("C"));

    // The first run of definitions is A and B, so NEW lands behind B and before ";tail", not
    // behind C.
    EXPECT_EQ(list.InsertValue(definition("NEW")), 1);
    // A wildcard name is not placed in the first run but goes to the end of the list, behind C.
    EXPECT_EQ(list.InsertValue(definition("P*")), 1);
    // "a" equals A apart from case, so the list keeps A with colour 7 and drops the new record
    // with colour 9. The answer 1 means that the list has dealt with the record, not that it was
    // inserted.
    EXPECT_EQ(list.InsertValue(definition("a", 9)), 1) << "present already: deleted";
    EXPECT_EQ(linesOf(list), (std::vector<std::wstring>{L";head", L"A=7", L"B=7", L"NEW=7", L";tail",
                                                        L"C=7", L"P*=7"}));

    ZUB_CListLayerDef noPlace;
    // No comment follows the run here, so InsertValue finds no place and returns 0.
    noPlace.AddValue(definition("A"));
    ZUB_CObjLayerDef* record = definition("B");
    EXPECT_EQ(noPlace.InsertValue(record), 0);
    EXPECT_EQ(noPlace.GetCount(), 1);
    delete record;  // not taken: still the caller's
}

// ---- The file --------------------------------------------------------------------------------

TEST_F(LayerDefFile, ExactRecordBeforeWildcardWhereverItStands) {
    setFolders();
    // A* stands before AB and also matches it. A plain first-match search would give AB the colour
    // 3 instead of 5.
    writeBytes(project() / "LAYER.DEF", fileOf({";Layers", defLine("alle A", "A*", "", "3"),
                                                defLine("", "AB", "DASHED", "5")}));
    ZUB_CLayerDef file(1);
    ASSERT_EQ(file.ReadAllValues(), 1);
    const auto* ab = lookUp(file, L"AB");
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ab->GetColor(), 5);
    EXPECT_STREQ(ab->GetLineType(), L"DASHED");
    const auto* ac = lookUp(file, L"AC");
    ASSERT_NE(ac, nullptr);
    EXPECT_EQ(ac->GetColor(), 3);
    EXPECT_EQ(lookUp(file, L"BC"), nullptr);
    EXPECT_EQ(reportCount(), 0u);
}

TEST_F(LayerDefFile, ReadKeepsCommentsAndDefinitionsAndSkipsEmptyLines) {
    setFolders();
    // The second Wall is dropped as a duplicate and the blank line is skipped. The text behind
    // Ctrl-Z is shorter than 76 characters, so reading on past the end mark would turn the result
    // into 0.
    writeBytes(project() / "LAYER.DEF",
               fileOf({";Kopf", defLine("", "WALL", "", "1"), "", defLine("", "Wall", "", "2"),
                       defLine("", "W\x8E" "NDE", "", "4")}) + "x\x1A" "short line after the end");
    ZUB_CLayerDef file(1);
    ASSERT_EQ(file.ReadAllValues(), 1) << "a single character at the end is skipped, Ctrl-Z ends the file";
    EXPECT_EQ(linesOf(file), (std::vector<std::wstring>{L";Kopf", L"WALL=1", L"W\u00C4NDE=4"}))
        << "the DOS umlaut 142 is read as \u00C4";
}

TEST_F(LayerDefFile, ShortDefinitionEndsReadingAndKeepsWhatCameBefore) {
    setFolders();
    // The bad line stands between two good ones: A must stay in the list, and B must not be read
    // any more.
    writeBytes(project() / "LAYER.DEF",
               fileOf({defLine("", "A", "", "1"), std::string(75, 'x'), defLine("", "B", "", "2")}));
    ZUB_CLayerDef file(1);
    EXPECT_EQ(file.ReadAllValues(), 0);
    EXPECT_EQ(linesOf(file), (std::vector<std::wstring>{L"A=1"}));
    // At least one report, since parsing the refused line already makes one.
    EXPECT_GE(reportCount(), 1u);
}

TEST_F(LayerDefFile, WrittenBackByteForByte) {
    setFolders();
    // The lines cover what a rewrite could easily alter: repeated and leading blanks, a lone
    // semicolon, a negative colour, bytes above 127 and fields filled to their full width.
    const std::string bytes =
        fileOf({";  LAYER.DEF des Projekts", defLine("Waende", "WALL", "CONTINUOUS", "1"),
                defLine("", "  LEAD", "DASHED", "-1"), ";", defLine("Tuer\xC4", "T\xDC" "R*", "", "255"),
                defLine(std::string(24, 't'), std::string(31, 'n'), std::string(20, 'l'), "12")});
    writeBytes(project() / "LAYER.DEF", bytes);
    {
        // The inner block destroys the object before the bytes are compared, so the check also
        // covers whatever its destruction does to the file.
        ZUB_CLayerDef file(1);
        ASSERT_EQ(file.ReadAllValues(), 1);
        ASSERT_EQ(file.SaveValuesInFile(), 1);
    }
    EXPECT_EQ(readBytes(project() / "LAYER.DEF"), bytes);
    EXPECT_EQ(namesIn(project()), std::vector<std::string>{"LAYER.DEF"});
    EXPECT_EQ(reportCount(), 0u);
}

TEST_F(LayerDefFile, SavingThroughALinkReplacesTheLinkedFile) {
    setFolders();
    const auto shared = common() / "SHARED.DEF";
    writeBytes(shared, fileOf({defLine("", "WALL", "", "1")}));
    std::filesystem::create_symlink(shared, project() / "LAYER.DEF");
    ZUB_CLayerDef file(1);
    ASSERT_EQ(file.ReadAllValues(), 1);
    // The lookup returns the list's own record, not a copy, so the change is part of what gets
    // saved.
    file.GetRecordFromLayerName(L"WALL")->SetLineType(L"DASHED");
    ASSERT_EQ(file.SaveValuesInFile(), 1);
    // The link itself must survive and the new content must arrive in its target. Replacing the
    // link by a plain file would cut the project off from the shared definitions.
    EXPECT_TRUE(std::filesystem::is_symlink(project() / "LAYER.DEF"));
    EXPECT_EQ(readBytes(shared), fileOf({defLine("", "WALL", "DASHED", "1")}));
}

TEST_F(LayerDefFile, FailedSaveLeavesTheFileAsItWas) {
    setFolders();
    const std::string bytes = fileOf({";Kopf", defLine("", "WALL", "", "1"), defLine("", "DOOR", "", "2")});
    struct Case {
        const char* desc;
        // Called after the file has been read, so each case spoils a list that was valid until
        // then.
        void (*spoil)(ZUB_CLayerDef& file, const std::filesystem::path& path);
    };
    const Case cases[] = {
        {"a record that cannot be formatted after the others",
         [](ZUB_CLayerDef& file, const std::filesystem::path&) {
             // SetLayerName leaves the kind at kEmpty, so this record has no line to write. It
             // stands last, which means the failure comes only after good records have been
             // formatted.
             auto* empty = new ZUB_CObjLayerDef;
             empty->SetLayerName(L"EMPTY");
             file.AddValue(empty);
         }},
        {"a name with a character that has no byte",
         [](ZUB_CLayerDef& file, const std::filesystem::path&) {
             file.GetRecordFromLayerName(L"DOOR")->SetLayerName(L"T\u0416R");
         }},
        {"a read-only file",
         [](ZUB_CLayerDef&, const std::filesystem::path&) {
             SetFileAttributesW(L"C:\\Projekt\\LAYER.DEF", FILE_ATTRIBUTE_READONLY);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // Removes the read-only attribute a previous case may have set, since writeBytes could not
        // replace the file otherwise. On the first pass there is no file yet, and the result is
        // not looked at.
        SetFileAttributesW(L"C:\\Projekt\\LAYER.DEF", FILE_ATTRIBUTE_NORMAL);
        writeBytes(project() / "LAYER.DEF", bytes);
        ZUB_CLayerDef file(1);
        ASSERT_EQ(file.ReadAllValues(), 1);
        file.GetRecordFromLayerName(L"WALL")->SetLineType(L"DASHED");  // a change to lose
        c.spoil(file, project() / "LAYER.DEF");
        // Clears what reading and spoiling may have reported, so the single report below belongs
        // to the save.
        zubtest::clearRecorded();
        EXPECT_EQ(file.SaveValuesInFile(), 0);
        EXPECT_EQ(reportCount(), 1u);
        EXPECT_EQ(readBytes(project() / "LAYER.DEF"), bytes);
        EXPECT_EQ(namesIn(project()), std::vector<std::string>{"LAYER.DEF"}) << "no temporary file left";
    }
}

TEST_F(LayerDefFile, NothingToSave) {
    setFolders();
    ZUB_CLayerDef unnamed;
    unnamed.AddValue(definition("A"));
    EXPECT_EQ(unnamed.SaveValuesInFile(), 0) << "no file chosen";

    writeBytes(project() / "LAYER.DEF", fileOf({";x"}));
    // The file is chosen but not read, so the list is empty. Saving is refused, because it would
    // replace the existing content with nothing.
    ZUB_CLayerDef empty(1);
    EXPECT_EQ(empty.SaveValuesInFile(), 0) << "an empty list";
    EXPECT_EQ(readBytes(project() / "LAYER.DEF"), fileOf({";x"}));
}

TEST_F(LayerDefFile, ChoosingTheFile) {
    ZUB_CLayerDef none;
    EXPECT_EQ(none.ReadAllValues(), 0);

    // This part has to run before setFolders, while PLVXPRJ is still unset.
    ZUB_CLayerDef unset(1);
    EXPECT_EQ(unset.FileExists(), 0) << "PLVXPRJ not set";
    EXPECT_STREQ(unset.GetFileName(), L"");
    EXPECT_EQ(unset.ReadAllValues(), 0);
    EXPECT_EQ(reportCount(), 0u);

    setFolders();
    ZUB_CLayerDef missingProject;
    EXPECT_EQ(missingProject.InitFileName(1), 0);
    EXPECT_STREQ(missingProject.GetFileName(), L"");
    EXPECT_EQ(reportCount(), 0u) << "a project without LAYER.DEF is no fault outside the full product";

    ZUB_CLayerDef missingCommon;
    // The count is for the whole test so far: the missing project file added nothing, the missing
    // common file adds one report.
    EXPECT_EQ(missingCommon.InitFileName(0), 0);
    EXPECT_EQ(reportCount(), 1u);

    writeBytes(project() / "LAYER.DEF", fileOf({";p"}));
    writeBytes(common() / "LAYER.DEF", fileOf({";c"}));
    // The constructor chooses the file as InitFileName does: nonzero for the project's LAYER.DEF,
    // zero for the common one.
    ZUB_CLayerDef projectFile(1), commonFile(0);
    EXPECT_STREQ(projectFile.GetFileName(), L"C:\\Projekt\\LAYER.DEF");
    EXPECT_STREQ(commonFile.GetFileName(), L"C:\\Plavex\\COMMON\\LAYER.DEF");

    EXPECT_EQ(projectFile.InitFileName(0), 1);
    EXPECT_STREQ(projectFile.GetFileName(), L"C:\\Plavex\\COMMON\\LAYER.DEF");
    std::filesystem::remove(common() / "LAYER.DEF");
    EXPECT_EQ(projectFile.InitFileName(0), 0);
    EXPECT_EQ(projectFile.ReadAllValues(), 0) << "a failed choice forgets the file chosen before";
}

TEST_F(LayerDefFile, ChoosingTheFileByName) {
    setFolders();
    writeBytes(project() / "LAYER.DEF", fileOf({";p"}));
    writeBytes(common() / "LAYER.DEF", fileOf({";c"}));
    writeBytes(project() / "EIGEN.DEF", fileOf({";e"}));
    struct Case {
        const char* desc;
        const wchar_t* name;
        int result;
        const wchar_t* path;
    };
    // Both folders hold a LAYER.DEF, so the expected path shows which one was preferred. A bare
    // name goes to the common file, while a full path that does not exist falls back to the
    // project file.
    const Case cases[] = {
        {"full path of an existing file, extension forced", L"c:\\projekt\\eigen.txt", 1, L"C:\\PROJEKT\\EIGEN.DEF"},
        {"LAYER.DEF without a folder: the common file", L"layer", 1, L"C:\\Plavex\\COMMON\\LAYER.DEF"},
        {"a missing full path: the project file", L"C:\\Fehlt\\x.def", 1, L"C:\\Projekt\\LAYER.DEF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CLayerDef file(c.name);
        EXPECT_STREQ(file.GetFileName(), c.path);
    }
    ZUB_CLayerDef nullName;
    EXPECT_EQ(nullName.InitFileName(static_cast<LPCWSTR>(nullptr)), 0);
}

TEST(CfgDefFile, ExtensionIsForcedToDef) {
    struct Case {
        const wchar_t* name;
        const wchar_t* expected;
    };
    // An extension of up to three characters is replaced, so "layer.d" gives LAYER.DEF. The longer
    // ".backup" counts as part of the name and gets .DEF appended. A dot in a folder name is not
    // taken for an extension, and the result is in upper case.
    const Case cases[] = {
        {L"layer", L"LAYER.DEF"},          {L"layer.def", L"LAYER.DEF"},  {L"layer.txt", L"LAYER.DEF"},
        {L"layer.d", L"LAYER.DEF"},        {L"layer.backup", L"LAYER.BACKUP.DEF"},
        {L"c:\\a.b\\layer", L"C:\\A.B\\LAYER.DEF"},
    };
    for (const auto& c : cases) EXPECT_EQ(cfglib::withDefExtension(c.name), c.expected) << c.name;
}

}  // namespace
