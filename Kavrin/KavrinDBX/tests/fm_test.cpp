// The FM data of rooms and hierarchies: typed values, field definitions, definition files with
// their snapshot and backup, computed values and the cache of definition lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AecApp.h"
#include "CFmDefManager.h"
#include "CFmExtData.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZubFmRoomAccess.h"
#include "ZubSpacesApp.h"
#include "arch_fixtures.h"
#include "arch_fuzz.h"
#include "fm_fixture.h"
#include "kavrax_fixture.h"
#include "win/text.h"
#include "win/ui_driver.h"
#include "winuser.h"

namespace {

namespace fs = std::filesystem;

using namespace fmtest;

// Shared fixture for the tests on definitions and values. It starts from a working drawing with
// the standard dictionary entries and, on the way out, puts back the state that outlives a single
// test.
class FmData : public kavraxtest::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on with
        // a drawing that lacks these entries.
        ASSERT_EQ(CZubAecSpacesApp::initStandardDictEntries(db.get()), 1);
    }
    void TearDown() override {
        // The time formatter, the room callbacks and the validation state belong to the process,
        // not to the drawing. Left set, they would change the results of the next test, and the
        // formatter could still refer to locals of a test that has ended.
        CFmExtensionList::setTimeFormatter({});
        ZubFmRooms().reset();
        GetAppFromDbx().iFmValidationState = 0;
        WorkingDrawing::TearDown();
    }
};

TEST_F(FmData, EnteredValuesByKind) {
    const EnglishTexts english;
    Boxes boxes;
    // For a yes/no field the limits hold the texts for no and yes. For a number they bound the
    // value, for a text its length. Level 1 reports a bad value and keeps it; level 2 reports it
    // and leaves the field at 0 or empty. In the row with limits 10 and 5, the 7 breaks both, yet
    // one message appears. Empty integer limits let 0 pass but report 3.
    struct Case {
        const wchar_t* line;
        const wchar_t* input;  // typed text, or null
        // The display form comes from getcStrValue(0), the plain form from getcStrValue(1), and
        // the stored form is what goes into the drawing.
        const wchar_t* display;
        const wchar_t* plain;
        const wchar_t* stored;
        int boxes;  // validation messages shown
    } cases[] = {
        {L"F;;;2;2;;;3.14159;0;;ca. ; m;;2;1;", nullptr, L"ca. 3.14 m", L"3.141590", L"3.141590", 0},
        {L"B;;;1;0;nein;Ja;;0;;;;;;1;", L"ja bitte", L"Ja", L"Ja", L"1", 0},
        {L"B;;;1;0;nein;Ja;Ja;0;;;;;;1;", L"nein", L"nein", L"nein", L"0", 0},
        {L"B;;;1;0;nein;;;0;;;;;;1;", L"irgendwas", L"", L"", L"1", 0},
        {L"I;;;2;1;10;5;;1;;;;;;1;", L"7", L"7", L"7", L"7", 1},
        {L"I;;;2;1;;;;1;;;;;;1;", L"0", L"0", L"0", L"0", 0},
        {L"I;;;2;1;;;;1;;;;;;1;", L"3", L"3", L"3", L"3", 1},
        {L"I;;;2;1;;;;2;;;;;;1;", L"3", L"0", L"0", L"0", 1},
        {L"T;;;2;3;2;5;;1;;<;>;;;1;", L"a", L"<a>", L"a", L"a", 1},
        {L"T;;;2;3;2;5;;1;;;;;;1;", L"abcdef", L"abcdef", L"abcdef", L"abcdef", 1},
        {L"T;;;2;3;2;5;;1;;;;;;1;", L"ab", L"ab", L"ab", L"ab", 0},
        {L"T;;;2;3;2;5;;2;;;;;;1;", L"abcdef", L"", L"", L"", 1},
    };
    for (const Case& c : cases) {
        CFmExtensionList list;
        CFmExtensionElement* field = addField(list, c.line);
        // The recorder collects messages over all rows, so the count before the input is
        // subtracted to get those of this row.
        const std::size_t before = boxes.texts.size();
        // A null input leaves the field at the default from its definition line.
        if (c.input != nullptr) field->setValue(c.input);
        EXPECT_STREQ(field->getcStrValue(0).GetString(), c.display) << c.line << " / " << c.input;
        EXPECT_STREQ(field->getcStrValue(1).GetString(), c.plain) << c.line;
        EXPECT_STREQ(field->getDwgFileValue().GetString(), c.stored) << c.line;
        EXPECT_EQ(boxes.texts.size() - before, static_cast<std::size_t>(c.boxes)) << c.line << " / " << c.input;
    }
}

TEST_F(FmData, AValueThatDiffersShowsVariesAndAVaryingYesNoTurnsToYes) {
    for (const bool english : {true, false}) {
        // The English texts live for one round of the loop. In the second round the pointer is
        // null, so the same steps run with the default language, where the text for differing
        // values is expected to be empty.
        std::unique_ptr<EnglishTexts> texts = english ? std::make_unique<EnglishTexts>() : nullptr;
        const wchar_t* varies = english ? L" varies" : L"";
        CFmExtensionList list;
        CFmExtensionElement* number = addField(list, L"N;;;2;2;;;1.5;0;;a;b;;2;1;");
        CFmExtensionElement* yesNo = addField(list, L"Y;;;1;0;no;yes;;0;;;;;;1;");
        // Whether a value is uniform is flagged at three levels: on the list, on the field and on
        // the field's data. The test clears all of them before it expects the text for differing
        // values.
        list.setbUnicValue(0);
        for (CFmExtensionElement* field : {number, yesNo}) {
            field->setbUnicValue(0);
            field->getpData()->setbUnicValue(0);
            EXPECT_STREQ(field->getcStrValue(0).GetString(), varies);
            EXPECT_STREQ(field->getcStrValue(1).GetString(), varies);
        }
        auto* data = static_cast<CFmExtDataBoolean*>(yesNo->getpData());
        // Switching a yes/no field whose value differs goes through three states: yes with value
        // 1, then no, then back to differing. A user can thus return to the untouched state.
        data->switchValue();
        EXPECT_EQ(data->getValue(), 1);
        EXPECT_STREQ(yesNo->getcStrValue(0).GetString(), L"yes");
        data->switchValue();
        EXPECT_STREQ(yesNo->getcStrValue(0).GetString(), L"no");
        data->switchValue();
        EXPECT_STREQ(yesNo->getcStrValue(0).GetString(), varies);
    }
}

TEST_F(FmData, DefinitionLinesWrittenAndRead) {
    CFmExtensionList list;
    CFmExtensionElement defaults(&list);
    CString line;
    defaults.writeToFile(line);
    // An element that was given nothing writes ui kind 2, type 3, check level 0, decimals -1 and
    // display flag 1, with the other parts empty.
    EXPECT_STREQ(line.GetString(), L";;;2;3;;;;0;;;;;-1;1;\n");

    CFmExtensionElement read(&list);
    // This line has three irregular parts. The "x" is no number, so the ui kind becomes 0; the
    // empty decimals become -1; and the pieces after the fifteenth part are dropped, as the line
    // written back shows.
    read.createFromFile(L"Name;Prompt;Text;x;2;1;9;4;1;W;P;S;L;;0;more;pieces");
    EXPECT_EQ(read.m_ui, 0);
    EXPECT_EQ(read.m_type, 2);
    EXPECT_EQ(read.m_nFloating, -1);
    EXPECT_EQ(read.m_display, 0);
    read.writeToFile(line);
    EXPECT_STREQ(line.GetString(), L"Name;Prompt;Text;0;2;1;9;4;1;W;P;S;L;-1;0;\n");
    // The name asked for equals this field's lower limit "1". In a computed field that position
    // names an operand, but in an entered one it is a plain limit and must not count as a
    // reference.
    EXPECT_EQ(read.dependsOn(L"1"), 0) << "an entered field refers to nothing";
}

// Check level 1 warns and keeps the value, level 2 refuses it. The check state then decides which
// buttons the message offers.
TEST_F(FmData, ValidationMessageByLevelAndCheckState) {
    const wchar_t* line2 = L"NAME;Name;;2;3;3;10;;2;W;;;;;1;";
    const std::wstring message =
        L"Außerhalb der vorgegeben Grenzen\n\nName: NAME \nW\nLänge des Textes:  ! [3 ... 10] !";
    {
        Boxes boxes;
        CFmExtensionList list;
        CFmExtensionElement* field = addField(list, L"NAME;Name;;2;3;3;10;;1;W;;;;;1;");
        field->setValue(L"twelve chars");
        ASSERT_EQ(boxes.texts.size(), 1u);
        // "twelve chars" has 12 characters, above the limit of 10. The message carries the field's
        // name, its warning text W and the permitted range, marked with one "!" on each side at
        // level 1 and with two at level 2.
        EXPECT_EQ(boxes.texts[0], message);
        EXPECT_EQ(boxes.buttons[0], std::vector<int>{IDOK});
        EXPECT_STREQ(field->getDwgFileValue().GetString(), L"twelve chars");
    }
    {
        Boxes boxes;
        CFmExtensionList list;
        CFmExtensionElement* field = addField(list, line2);
        field->setValue(L"twelve chars");
        ASSERT_EQ(boxes.texts.size(), 1u);
        // The wide text is narrowed character by character just to make it printable if the check
        // fails.
        EXPECT_NE(boxes.texts[0].find(L" !! [3 ... 10] !!"), std::wstring::npos) << std::string(boxes.texts[0].begin(), boxes.texts[0].end());
        // At level 2 the refused text leaves nothing behind, so the stored form is empty.
        EXPECT_STREQ(field->getDwgFileValue().GetString(), L"");
    }
    // With check state 1 the message offers Cancel beside OK. Answering OK leaves the state at 1,
    // and Cancel moves it to 2.
    for (const int answer : {IDOK, IDCANCEL}) {
        Boxes boxes(answer);
        // The state must be set before the value is entered, since the buttons are chosen while
        // setValue runs. It lives in the application object and is put back to 0 in TearDown.
        GetAppFromDbx().iFmValidationState = 1;
        CFmExtensionList list;
        // "ab" has 2 characters, one fewer than the lower limit of 3, so the message is certain to
        // appear.
        addField(list, line2)->setValue(L"ab");
        ASSERT_EQ(boxes.buttons.size(), 1u);
        EXPECT_EQ(boxes.buttons[0], (std::vector<int>{IDOK, IDCANCEL}));
        EXPECT_EQ(GetAppFromDbx().iFmValidationState, answer == IDOK ? 1 : 2);
    }
}

// Choosing a ui kind by its name ignores case and adjusts the type to suit the kind. Type 206
// turns into 3 for an edit field; kind 8 keeps a type of 211 but replaces 3 by 208. An unknown
// name gives kind 0 and leaves the type alone. The lower limit survives when the kind stays the
// same and is cleared in the rows where it changes, while the prefix stays.
TEST_F(FmData, UiKindAndTypeByDisplayName) {
    const EnglishTexts english;
    struct Case {
        const wchar_t* line;
        const wchar_t* uiName;
        int ui, type;
        const wchar_t* min;
        const wchar_t* prefix;
    } cases[] = {
        {L"C;;;7;206;A;2;2;0;;p;s;;2;1;", L"Calculator Field", 7, 206, L"A", L"p"},
        {L"C;;;7;206;A;2;2;0;;p;s;;2;1;", L"edit field", 2, 3, L"", L"p"},
        {L"O;;;8;211;1;;;0;;;;;;1;", L"Edit Field", 2, 3, L"", L""},
        {L"O;;;2;211;1;;;0;;;;;;1;", L"Sachdaten Info", 8, 211, L"", L""},
        {L"O;;;2;3;1;;;0;;;;;;1;", L"Sachdaten Info", 8, 208, L"", L""},
        {L"O;;;2;3;1;;;0;;;;;;1;", L"no such kind", 0, 3, L"", L""},
    };
    for (const Case& c : cases) {
        CFmExtensionList list;
        CFmExtensionElement* field = addField(list, c.line);
        field->setUiType(c.uiName);
        EXPECT_EQ(field->m_ui, c.ui) << c.line << " " << c.uiName;
        EXPECT_EQ(field->m_type, c.type) << c.line;
        EXPECT_STREQ(field->getMin().GetString(), c.min);
        EXPECT_STREQ(field->getPrefix().GetString(), c.prefix);
    }
    CFmExtensionList list;
    // The label of a data type depends on the ui kind as well as on the type number. Type 61 reads
    // as "Text" under kind 2, as a reference list under kind 5 and as nothing under kind 0.
    CFmExtensionElement* field = addField(list, L"X;;;2;61;;;;0;;;;;;1;");
    EXPECT_STREQ(field->getcStrDataType().GetString(), L"Text");
    field->m_ui = 5;
    EXPECT_STREQ(field->getcStrDataType().GetString(), L"From Reference-List");
    field->m_ui = 0;
    EXPECT_STREQ(field->getcStrDataType().GetString(), L"");
    field->m_ui = 7;
    // Under kind 7 the type is found from its display text, here with a leading space. It gives
    // 206, the type that cuts out the middle of a text in the ComputedValues test.
    field->setDataType(L" mid(a)");
    EXPECT_EQ(field->m_type, 206);
}

TEST_F(FmData, DefinitionFileLinesAndReading) {
    const Folder folder("FmFile");
    CFmExtensionList list;
    // An empty list still writes the comment lines. The reader needs them at the start of the file
    // to accept it.
    ASSERT_EQ(list.writeToFile(folder.file(L"Empty.csv"), 0), 1);
    EXPECT_EQ(readBytes(folder.native / "Empty.csv"), commentLines());
    addField(list, L"Länge;;;2;3;;;;0;;;;;-1;1;");
    ASSERT_EQ(list.writeToFile(folder.file(L"One.csv"), 0), 1);
    // The umlaut is stored as the single byte E4, and the line ends with a carriage return and a
    // line feed, although the element's own line ends with a line feed alone.
    EXPECT_EQ(readBytes(folder.native / "One.csv"), commentLines() + "L\xE4nge;;;2;3;;;;0;;;;;-1;1;\r\n");

    const std::string field = "F;;;2;3;;;;0;;;;;-1;1;\r\n";
    // The second row has five fields, a blank line and two more, which gives 7; all are named F,
    // so equal names do not replace one another. In the last row a blank line stands before the
    // comment lines, and the whole file is refused with result 0.
    struct Case {
        std::string bytes;
        int result;
        int fields;
    } cases[] = {
        {commentLines(), 1, 0},
        // A blank line between fields loses none of those after it.
        {commentLines() + field + field + field + field + field + "\r\n" + field + field, 1, 7},
        // Lines that are no definitions (no name and ";") become no fields.
        {commentLines() + field + "junk\r\n;no name;\r\n" + field, 1, 2},
        {"\r\n" + commentLines() + field, 0, 0},
    };
    for (const Case& c : cases) {
        writeBytes(folder.native / "Read.csv", c.bytes);
        // A fresh list per row makes the count show what this one file supplied.
        CFmExtensionList read;
        EXPECT_EQ(read.readFromFile(folder.file(L"Read.csv"), 0), c.result);
        EXPECT_EQ(read.GetCount(), c.fields);
    }
    CFmExtensionList read;
    EXPECT_EQ(read.readFromFile(folder.file(L"One.csv"), 0), 1);
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_STREQ(read.getAt(0)->m_name.GetString(), L"Länge");
}

// Mutants of a definition file are read (or refused) whole; the fields read write back.
TEST_F(FmData, SurvivesMutatedDefinitionFiles) {
    const Folder folder("FmFuzz");
    // The sample mixes an integer field with limits, a field with a reference file and one with a
    // list file, parted by a blank line, so that mutations hit different kinds of parts.
    const std::string sample = commentLines() + "L\xE4nge;Length;;2;1;0;100;5;2;too long;;m;;2;1;\r\n" +
                               "\r\nNR_PREFIX;Prefix;;5;63;;;;0;;;;refs.txt;-1;1;\r\nKIND;Kind;;3;3;;;A;0;;;;kinds.csv;-1;0;\r\n";
    const int mutants = arch::testing::fuzzMutants(150);
    for (int i = 0; i < mutants; ++i) {
        // The inserted pieces aim at the parser's weak spots: extra separators, negative numbers,
        // line breaks and 4294967302, which is 2^32 + 6 and does not fit into 32 bits.
        writeBytes(folder.native / "Read.csv", arch::testing::mutate(sample, i, {";", "-1;", "4294967302;", "\r\n"}));
        CFmExtensionList read;
        if (!read.readFromFile(folder.file(L"Read.csv"), 0)) {
            // A refused file must leave the list empty. Fields read before the refusal would
            // otherwise pass for a complete definition.
            EXPECT_EQ(read.GetCount(), 0) << "mutant " << i;
            continue;
        }
        for (int k = 0; k < read.GetCount(); ++k) EXPECT_FALSE(read.getAt(k)->m_name.IsEmpty()) << "mutant " << i;
        EXPECT_EQ(read.writeToFile(folder.file(L"Again.csv"), 0), 1) << "mutant " << i;
    }
}

// Reading with the second argument 1 lays a snapshot beside the file as STANDARD.tmp. The first
// write after that turns the snapshot into a backup whose name carries the formatted time.
// Characters such as ".", ":", "," and "?" become "-", but a time with slashes gives no backup,
// and the write still succeeds.
TEST_F(FmData, BackupOfTheSnapshotOnTheFirstWriteAfterARead) {
    struct Case {
        const wchar_t* time;
        const char* backup;  // "" when none is made
    } cases[] = {
        {L"17.12.2026 12:55:03", "STANDARD (17-12-2026 12-55-03).csv"},
        {L"Thu, Dec 17 ~*#?", "STANDARD (Thu- Dec 17 ----).csv"},
        {L"12/17/26 12:55:03", ""},
    };
    for (const Case& c : cases) {
        const Folder folder("FmBackup");
        CFmExtensionList::setTimeFormatter([&](double) { return CString(c.time); });
        const CString path = folder.file(L"STANDARD.csv");
        {
            CFmExtensionList first;
            addField(first, L"A;;;2;3;;;;0;;;;;-1;1;");
            ASSERT_EQ(first.writeToFile(path, 0), 1);
        }
        const std::string asRead = readBytes(folder.native / "STANDARD.csv");
        CFmExtensionList list;
        ASSERT_EQ(list.readFromFile(path, 1), 1);
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"STANDARD.csv", "STANDARD.tmp"}));
        addField(list, L"B;;;2;3;;;;0;;;;;-1;1;");
        ASSERT_EQ(list.writeToFile(path, 1), 1) << c.backup;
        std::vector<std::string> expected{"STANDARD.csv"};
        // The backup goes in front because the entries are compared in order and "STANDARD ("
        // sorts before "STANDARD.", a space being lower than a dot. The snapshot is gone in either
        // case.
        if (*c.backup != '\0') expected.insert(expected.begin(), c.backup);
        EXPECT_EQ(folder.entries(), expected);
        if (*c.backup != '\0') {
            // The backup must hold the bytes from before field B was added, not the new content.
            EXPECT_EQ(readBytes(folder.native / c.backup), asRead);
        }
        EXPECT_NE(readBytes(folder.native / "STANDARD.csv").find("B;;;"), std::string::npos);
        ASSERT_EQ(list.writeToFile(path, 1), 1);
        EXPECT_EQ(folder.entries(), expected) << "a second write makes no backup";
    }
}

// Stamp attributes and the smallest rectangle, as the room objects will answer them.
CString tagText(QuorvelSpaceBase*, int position) {
    CString text;
    text.Format(L"stamp %d", position);
    return text;
}
// The two sides differ, so a swap of shorter and longer would show. The cast gives null for a
// hierarchy, which then gets 0 for both.
void rectangle3By8(QuorvelSpaceBase* space, double& shorter, double& longer) {
    const bool room = QuorvelSpace::cast(space) != nullptr;
    shorter = room ? 3.0 : 0.0;
    longer = room ? 8.0 : 0.0;
}

TEST_F(FmData, ComputedValues) {
    const EnglishTexts english;
    ZubFmRooms().attribValue = &tagText;
    ZubFmRooms().minimumRectangle = &rectangle3By8;
    CStringArray tags;
    QuorvelSpacePrefs::getCStringArrayMember(QuorvelSpacePrefs::kAttributeTags, tags, db.get());
    // The tag at index 2 is used below, so the array needs at least three entries.
    ASSERT_GT(tags.GetSize(), 2);
    const CString tagLine = L"TAG;;;7;207;" + tags[2] + L";;;0;;;;;;1;";

    CFmExtensionList list;
    addField(list, L"A;;;2;2;;;12.5;0;;; m2;;2;1;");
    addField(list, L"B;;;2;2;;;2.5;0;;;;;-1;1;");
    addField(list, L"Z;;;2;2;;;0.000001;0;;;;;-1;1;");
    addField(list, L"T;;;2;3;;;Abcdef;0;;;;;;1;");
    addField(list, L"I;;;2;1;;;2;0;;;;;;1;");
    // SUM gives 12.5 + 2.5 = 15 without A's suffix. Z at 0.000001 already counts as a zero
    // divisor, and that message gets no prefix or suffix. DIF has decimals -1 and shows six
    // places. The start for 206 counts from 0, so M takes "cd" from "Abcdef" and M3, starting at
    // 6, finds nothing. X and Y refer to each other; the expected 4 is 0 + 2 + 2, the reference
    // back to the start counting as 0.
    struct Case {
        const wchar_t* line;
        const wchar_t* value;  // display form
    } cases[] = {
        {L"SUM;;;7;200;A;B;;0;;;;;0;1;", L"15"},
        {L"DIV;;;7;203;A;Z;;0;;x;y;;2;1;", L"DIVISION BY ZERO"},
        {L"DIF;;;7;201;A;B;;0;;x;y;;-1;1;", L"x10.000000y"},
        {L"L;;;7;204;T;3;;0;;;;;;1;", L"Abc"},
        {L"R;;;7;205;T;0;;0;;;;;;1;", L"Abcdef"},
        {L"M;;;7;206;T;2;2;0;;;;;;1;", L"cd"},
        {L"M2;;;7;206;T;2;;0;;;;;;1;", L"cdef"},
        {L"M3;;;7;206;T;6;;0;;;;;;1;", L""},
        {tagLine.GetString(), L"stamp 2"},
        {L"NONE;;;7;207;nothing;;;0;;;;;;1;", L""},
        {L"X;;;7;200;Y;I;;0;;;;;0;1;", L"4"},
        {L"Y;;;7;200;X;I;;0;;;;;0;1;", L"4"},
        {L"S;;;6;50;;;;0;;;;;0;1;", L"3"},
        {L"W;;;6;51;;;;0;;;;;0;1;", L"8"},
        {L"H;;;4;-5;;;;0;;;;;;1;", L"0"},
        {L"O;;;8;208;2;;;0;;;;;;1;", L""},
    };
    QuorvelSpace room;
    list.setCurSpace(&room);
    // All fields are added before the first one is evaluated, since X refers to Y, which comes
    // later in the table.
    for (const Case& c : cases) addField(list, c.line);
    for (const Case& c : cases) {
        // This temporary element is parsed just to obtain the field's name from the line; the
        // value checked is that of the field in the list.
        CFmExtensionElement field(&list);
        field.createFromFile(c.line);
        EXPECT_STREQ(list.getAt(field.m_name)->getcStrValue(0).GetString(), c.value) << c.line;
        // Computed fields give an empty stored form, so their results are worked out anew and not
        // kept in the drawing.
        EXPECT_STREQ(list.getAt(field.m_name)->getDwgFileValue().GetString(), L"") << c.line;
    }
    // Even when the values are flagged as differing, the division message takes precedence over
    // the text for differing values.
    list.setbUnicValue(0);
    list.getAt(L"DIV")->setbUnicValue(0);
    list.getAt(L"DIV")->getpData()->setbUnicValue(0);
    EXPECT_STREQ(list.getAt(L"DIV")->getcStrValue(0).GetString(), L"DIVISION BY ZERO");
    list.setbUnicValue(1);

    QuorvelSpaceGroup hierarchy;
    // The same fields now work for a hierarchy, which has no rectangle, so both sides come out as
    // 0.
    list.setCurSpace(&hierarchy);
    EXPECT_STREQ(list.getAt(L"S")->getcStrValue(0).GetString(), L"0");
    EXPECT_STREQ(list.getAt(L"W")->getcStrValue(0).GetString(), L"0");
}

// A computed field may not refer to a field that depends on it. For A this removes A itself, C,
// which names it as "a" in other case, and D, which reaches it through C. E stays because it is an
// entered field whose limits merely read "A". P and Q form a loop without A, so the search has to
// end there and keep them.
TEST_F(FmData, FieldsThatMayReferToAField) {
    CFmExtensionList list;
    for (const wchar_t* line : {L"A;;;2;3;;;;0;;;;;;1;", L"C;;;7;200;a;B;;0;;;;;;1;", L"D;;;7;200;B;C;;0;;;;;;1;",
                                L"E;;;2;3;A;A;;0;;;;;;1;", L"P;;;7;200;Q;;;0;;;;;;1;", L"Q;;;7;200;P;;;0;;;;;;1;"})
        addField(list, line);
    CStringArray names;
    list.getAllAttributes(names, 0);
    // B is named by C and D but is no field of the list; such a name must stay among the
    // candidates.
    names.Add(L"B");
    list.getPossAttributes(names, L"A");
    std::vector<std::wstring> left;
    for (int i = 0; i < names.GetSize(); ++i) left.emplace_back(names[i].GetString());
    EXPECT_EQ(left, (std::vector<std::wstring>{L"E", L"P", L"Q", L"B"}));
    list.getPossAttributes(names, L"P");
    // From E, P, Q and B the call removes P itself and Q, which refers to it, leaving two.
    EXPECT_EQ(names.GetSize(), 2);
}

// The designations of the test's hierarchies.
std::map<const QuorvelSpaceBase*, CString>& designations() {
    static std::map<const QuorvelSpaceBase*, CString> names;
    return names;
}
// The callback receives nothing but the space, so the names are kept in a static map keyed by
// address. Looking up an unknown space adds an empty name for it.
CString designation(QuorvelSpaceBase* space) { return designations()[space]; }

// Adds a folder for the definition files, a manager and hierarchies with chosen designations to
// the FmData fixture.
class FmManager : public FmData {
protected:
    void SetUp() override {
        FmData::SetUp();
        // The base set-up comes first because the FM folder is stored in the working drawing,
        // which must exist by then.
        ZubFmRooms().designation = &designation;
        CFmExtensionList::setPath(folder.windows);
    }
    // The number of fields serves as a mark: the count of a list tells which version of the file
    // it was read from.
    void writeList(const std::string& file, int fields) const {
        std::string text = commentLines();
        for (int i = 0; i < fields; ++i) text += "F" + std::to_string(i) + ";;;2;3;;;;0;;;;;-1;1;\r\n";
        writeBytes(folder.native / file, text);
    }
    // The groups are held by pointer, so the returned reference and the address used as map key
    // stay valid while the vector grows. A later group at a reused address overwrites the old
    // name.
    QuorvelSpaceGroup& hierarchy(const wchar_t* name) {
        auto group = std::make_unique<QuorvelSpaceGroup>();
        designations()[group.get()] = name;
        groups.push_back(std::move(group));
        return *groups.back();
    }
    const Folder folder{"FmLists"};
    CFmDefManager manager;
    std::vector<std::unique_ptr<QuorvelSpaceGroup>> groups;
};

// Rooms share the list STANDARD, and a hierarchy gets the list named by its designation; an empty
// designation leads to the file ".csv". Lookups by object are answered from the cache, whereas
// getListFromName reads the file again and replaces the cached list.
TEST_F(FmManager, ListsOfRoomsAndHierarchiesFromTheCache) {
    writeList("STANDARD.csv", 2);
    writeList("Floor.csv", 1);
    writeList(".csv", 3);
    QuorvelSpace room1, room2;
    CFmExtensionList* standard = manager.GetFmExtensionList(&room1, nullptr);
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(manager.GetFmExtensionList(&room2, nullptr), standard);
    // A null id is treated like a room and gets the standard list.
    EXPECT_EQ(manager.GetFmExtensionList(AcDbObjectId::kNull, nullptr), standard);
    EXPECT_EQ(standard->GetCount(), 2);
    CFmExtensionList* floor = manager.GetFmExtensionList(&hierarchy(L"Floor"), nullptr);
    ASSERT_NE(floor, nullptr);
    EXPECT_STREQ(floor->getListName().GetString(), L"Floor");
    EXPECT_EQ(floor->GetCount(), 1);
    CFmExtensionList* unnamed = manager.GetFmExtensionList(&hierarchy(L""), nullptr);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->GetCount(), 3);

    // The shared pointer is taken before the cache is emptied, so the old list with 2 fields
    // survives beside the new one with 4.
    const CFmDefManager::ListPtr held = manager.getSharedList(&room1);
    writeList("STANDARD.csv", 4);
    manager.removeAll();
    CFmExtensionList* reread = manager.GetFmExtensionList(&room1, nullptr);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->GetCount(), 4);
    EXPECT_EQ(held->GetCount(), 2) << "a held list lives on";

    CFmExtensionList* first = manager.getListFromName(L"STANDARD", nullptr);
    writeList("STANDARD.csv", 5);
    CFmExtensionList* second = manager.getListFromName(L"STANDARD", nullptr);
    EXPECT_NE(first, second);
    // The plain pointer from the earlier call may still be read here, because the manager keeps a
    // replaced list until the next replacement.
    EXPECT_EQ(first->GetCount(), 4);
    EXPECT_EQ(second->GetCount(), 5);
    EXPECT_EQ(manager.GetFmExtensionList(&room2, nullptr), second);
}

// The names hold separators, a drive, a parent folder, a wildcard or a control character. Each one
// must give no list, a log entry and no file, while the hierarchy keeps its designation.
TEST_F(FmManager, DesignationsThatAreNoFileNamesGetNoList) {
    for (const wchar_t* name : {L"..\\Outside", L"a/b", L"C:Floor", L"..", L"Floor?", L"x\ty"}) {
        // The log grows over the whole run; searching from this position finds just the entry made
        // for this name.
        const std::size_t logBefore = kavraxtest::kavraxLog().size();
        QuorvelSpaceGroup& group = hierarchy(name);
        EXPECT_EQ(manager.GetFmExtensionList(&group, nullptr), nullptr);
        EXPECT_NE(kavraxtest::kavraxLog().find("FmDefManager", logBefore), std::string::npos);
        EXPECT_STREQ(designation(&group).GetString(), name) << "the designation stays";
    }
    EXPECT_TRUE(folder.entries().empty());
    // Taken literally, "..\Outside" would have put a file into the folder above the list folder.
    EXPECT_FALSE(fs::exists(kavraxtest::tempFolder() / "c" / "Outside.csv"));
}

TEST_F(FmManager, AnUnreadableFileIsKeptAsBackupBeforeItIsReplaced) {
    CFmExtensionList::setTimeFormatter([](double date) {
        CString text;
        text.Format(L"%.0f", date);  // the day as a number
        return text;
    });
    // The blank line ahead of the field makes the file unreadable, as the comment lines are
    // missing at its start.
    const std::string unreadable = "\r\nKEEP;;;2;3;;;;0;;;;;-1;1;\r\n";
    writeBytes(folder.native / "Floor.csv", unreadable);
    fs::last_write_time(folder.native / "Floor.csv", fs::file_time_type::clock::now());
    CFmExtensionList* list = manager.getListFromName(L"Floor", nullptr);
    ASSERT_NE(list, nullptr);
    // The caller gets an empty list, not null, and the file is replaced by one with the comment
    // lines alone.
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(readBytes(folder.native / "Floor.csv"), commentLines());
    const std::vector<std::string> names = folder.entries();
    ASSERT_EQ(names.size(), 2u);
    // The time in the backup's name varies, so just its beginning is compared. It comes first in
    // the listing because a space sorts before a dot.
    EXPECT_EQ(names[0].rfind("Floor (", 0), 0u);
    EXPECT_EQ(readBytes(folder.native / names[0]), unreadable);
}

TEST_F(FmManager, WithoutAUsableFolderTheListLivesOnDriveC) {
    // None set: drive C: is stored; one only unreachable now (a drive not mounted) is kept.
    for (const wchar_t* stored : {L"", L"C:\\NoSuchFolder"}) {
        // Removing the file of the previous round makes sure that the one found below was written
        // in this round.
        fs::remove(kavraxtest::tempFolder() / "c" / "STANDARD.csv");
        CFmExtensionList::setPath(stored);
        CFmExtensionList* list = manager.getListFromName(L"STANDARD", nullptr);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(readBytes(kavraxtest::tempFolder() / "c" / "STANDARD.csv"), commentLines());
        CString folderNow;
        EXPECT_EQ(CFmExtensionList::getPath(folderNow), 1);
        // An empty setting is replaced by "C:", whereas a folder that cannot be reached now stays
        // stored and may be used again later.
        EXPECT_STREQ(folderNow.GetString(), *stored == L'\0' ? L"C:" : stored);
    }
}

TEST_F(FmManager, AReplacedListLivesWhileAHolderKeepsIt) {
    writeList("STANDARD.csv", 1);
    const CFmDefManager::ListPtr held = manager.getSharedListFromName(L"STANDARD");
    // The shared pointer returned here dies at the end of the statement, so from then on the
    // manager alone keeps this list alive. It is a different list from the one in held, as it
    // later expires while held does not.
    const std::weak_ptr<CFmExtensionList> loose = manager.getSharedListFromName(L"STANDARD");
    manager.getListFromName(L"STANDARD", nullptr);
    EXPECT_FALSE(loose.expired()) << "kept for a caller of the plain form until the next replacement";
    // The first replacement parks the old list for callers with a plain pointer. The second one
    // parks its successor instead and thereby frees it.
    manager.getListFromName(L"STANDARD", nullptr);
    EXPECT_TRUE(loose.expired());
    EXPECT_EQ(held->GetCount(), 1);
}

// A drawing names its FM folder; one outside drive C: and the user's FM folder is not written in.
TEST_F(FmManager, AFolderOutsideDriveCIsNotWrittenIn) {
    const arch::testing::TempFolder outside("fm-outside");
    // Two ways to name the same kind of target: the folder's own path, and a path that starts on
    // drive C: and climbs out of it with "..".
    for (const std::string& stored : {outside.path().string(), std::string("C:\\..\\..\\") + outside.path().filename().string()}) {
        SCOPED_TRACE(stored);
        fs::remove(kavraxtest::tempFolder() / "c" / "STANDARD.csv");
        CFmExtensionList::setPath(CString(win::fromUtf8(stored).c_str()));
        CFmExtensionList* list = manager.getListFromName(L"STANDARD", nullptr);
        ASSERT_NE(list, nullptr);
        // The folder must stay empty; the list is created on drive C: instead.
        EXPECT_TRUE(fs::is_empty(outside.path()));
        EXPECT_EQ(readBytes(kavraxtest::tempFolder() / "c" / "STANDARD.csv"), commentLines());
        // A folder outside is replaced in the drawing; ".." on drive C: leads nowhere that exists,
        // so that one is only unreachable and stays stored.
        CString folderNow;
        EXPECT_EQ(CFmExtensionList::getPath(folderNow), 1);
        const bool outsideNamed = stored == outside.path().string();
        EXPECT_STREQ(folderNow.GetString(), outsideNamed ? L"C:" : win::fromUtf8(stored).c_str());
        // Drops the lists of this round so that the next setting starts with an empty cache.
        manager.removeAll();
    }
    // A folder on drive C: is used as it is.
    CFmExtensionList::setPath(folder.windows);
    writeList("STANDARD.csv", 2);
    // Two fields show that the file was read from the given folder, since the one left on drive C:
    // has none.
    EXPECT_EQ(manager.getListFromName(L"STANDARD", nullptr)->GetCount(), 2);
}

}  // namespace
