// The configuration library: key definitions, values and their files, values kept in a drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AcDbXrecord.h"
#include "ZUB_CCfgFile.h"
#include "ZUB_CCfgPlavex.h"
#include "ZubConfiguration.h"
#include "ZubPlvxDict.h"
#include "DorvanUIResources.h"
#include "dorvanui_fixture.h"
#include "win/text.h"
#include "win/ui_driver.h"

namespace {

using namespace dorvanuitest;

// ok is what both SetFromString and IsValid must return. The loop compares type, count and pairs
// for accepted texts alone, so refused rows leave them at zero or empty.
struct DefinitionCase {
    const char* desc;
    const wchar_t* text;
    int ok;
    wchar_t type;
    int count;
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
};

// A definition is one text split at '#': label, key, group, type letter and count, then a text and
// a value for each counted pair. So "Modus für Innenwände#IW_MIT#Wände#I#2#EIN#1#AUS#0" is key
// IW_MIT of type I, where pair 0 is EIN with 1 and pair 1 is AUS with 0. Seven pairs still pass
// and eight are refused, as is a count larger than the pairs present.
TEST(ConfigDefinition, ParsesTheFieldsAndRefusesWhatIsIncomplete) {
    const DefinitionCase cases[] = {
        {"real without choice", L"Wanddicke Aussen#WDA#Wände#R#0", 1, L'R', 0, {}},
        {"two pairs", L"Modus für Innenwände#IW_MIT#Wände#I#2#EIN#1#AUS#0", 1, L'I', 2, {{L"EIN", L"1"}, {L"AUS", L"0"}}},
        {"two letters read as the first", L"x#K#G#CX#0", 1, L'C', 0, {}},
        {"negative count is free", L"* Dialogsprache#DIALOG#Allgemein#I#-2", 1, L'I', -2, {}},
        {"seven pairs", L"x#K#G#I#7#a#1#b#2#c#3#d#4#e#5#f#6#g#7", 1, L'I', 7,
         {{L"a", L"1"}, {L"b", L"2"}, {L"c", L"3"}, {L"d", L"4"}, {L"e", L"5"}, {L"f", L"6"}, {L"g", L"7"}}},
        {"text behind the last pair is ignored", L"x#K#G#C#1#A#B#rest", 1, L'C', 1, {{L"A", L"B"}}},
        {"count of eight", L"x#K#G#I#8#a#1#b#2#c#3#d#4#e#5#f#6#g#7#h#8", 0, 0, 0, {}},
        {"fewer pairs than counted", L"x#K#G#I#3#EIN#1#AUS#0", 0, 0, 0, {}},
        {"unknown type", L"x#K#G#Q#0", 0, 0, 0, {}},
        {"no count field", L"x#K#G#R", 0, 0, 0, {}},
        {"no group", L"x#K", 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CObjPlavexCfg definition;
        ASSERT_EQ(definition.SetFromString(c.text), c.ok);
        EXPECT_EQ(definition.IsValid(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(definition.GetType(), c.type);
        EXPECT_EQ(definition.GetCount(), c.count);
        for (std::size_t i = 0; i < c.pairs.size(); ++i) {
            EXPECT_STREQ(definition.GetPossibText(static_cast<int>(i)), c.pairs[i].first.c_str());
            EXPECT_STREQ(definition.GetPossibVal(static_cast<int>(i)), c.pairs[i].second.c_str());
        }
        // The index one past the last pair must give null, as must -1. For the row with count -2
        // the list of pairs is empty, so index 0 is already past the end: a negative count offers
        // no choices to walk.
        EXPECT_EQ(definition.GetPossibVal(static_cast<int>(c.pairs.size())), nullptr);
        EXPECT_EQ(definition.GetPossibVal(-1), nullptr);
        const ZUB_CObjPlavexCfg copy(definition);
        EXPECT_STREQ(copy.GetName(), definition.GetName());
        EXPECT_EQ(copy.GetCount(), definition.GetCount());
    }
    // A null text is refused with 0 like an incomplete one.
    ZUB_CObjPlavexCfg none;
    EXPECT_EQ(none.SetFromString(nullptr), 0);
}

// AddRecord answers 1 for the second WDA too, though the count stays at 1 and the label is still
// "first". The return value therefore doesn't tell whether a record was added; only a null record
// gives 0. The test deletes neither record after handing it over.
TEST(ConfigDefinition, FirstDefinitionOfAKeyStaysAndLookupCountsCase) {
    ZUB_CListCfgPlavex list;
    auto* first = new ZUB_CObjPlavexCfg;
    first->SetFromString(L"first#WDA#Wände#R#0");
    auto* second = new ZUB_CObjPlavexCfg;
    second->SetFromString(L"second#WDA#Wände#R#0");
    EXPECT_EQ(list.AddRecord(first), 1);
    EXPECT_EQ(list.AddRecord(second), 1);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_STREQ(list.GetRecordFromName(L"WDA")->GetLabel(), L"first");
    EXPECT_EQ(list.GetRecordFromName(L"wda"), nullptr);
    EXPECT_EQ(list.AddRecord(nullptr), 0);
    // A lookup ends a running walk.
    EXPECT_EQ(list.GetFirstRecord(), first);
    list.GetRecordFromName(L"WDA");
    EXPECT_EQ(list.GetNextRecord(), nullptr);
}

// The classes under test are linked into this program: their texts come from the English
// library loaded for this copy of the language switch.
class ConfigTest : public DorvanUITest {
protected:
    // The base set-up must come first because it opens the drawing, and the language table is
    // built from the module handle that the process set-up made available by loading DorvanUI.arx.
    void SetUp() override {
        DorvanUITest::SetUp();
        BuildLanguageTable(dorvanUI());
        ASSERT_EQ(LoadOwnLanguageLibrary(9), 1);
    }
};

// The totals are fixed on purpose: adding or removing a key definition in the language library
// means changing them here as well. The type counts add up to the whole, 67 + 82 + 46 + 23 = 218,
// so no definition can carry a fifth letter.
TEST_F(ConfigTest, TheLanguageLibraryHoldsAllKeyDefinitions) {
    ZUB_CCfgPlavex definitions;
    ASSERT_EQ(definitions.ReadAllValues(), 1);
    EXPECT_EQ(definitions.GetCount(), 218);
    std::map<wchar_t, int> byType;
    // GetFirstRecord and GetNextRecord share one position kept in the list, so nothing in the loop
    // body may look up a record by name. A missing map entry starts at 0 before it is raised.
    for (auto* d = definitions.GetFirstRecord(); d != nullptr; d = definitions.GetNextRecord()) ++byType[d->GetType()];
    EXPECT_EQ(byType[L'C'], 67);
    EXPECT_EQ(byType[L'I'], 82);
    EXPECT_EQ(byType[L'R'], 46);
    EXPECT_EQ(byType[L'D'], 23);
    EXPECT_STREQ(definitions.GetFirstRecord()->GetName(), L"VERSION");
    EXPECT_STREQ(definitions.GetLastRecord()->GetName(), L"WALLS_L3");
    EXPECT_STREQ(definitions.GetRecordFromName(L"DWG_UNIT")->GetPossibVal(2), L"2");
    // A second read keeps the first definitions.
    const ZUB_CObjPlavexCfg* mode = definitions.GetRecordFromName(L"MODE");
    // Comparing pointers, not contents, shows that the object from the first read is still the one
    // in the list. Pointers taken before a second read therefore stay usable.
    ASSERT_EQ(definitions.ReadAllValues(), 1);
    EXPECT_EQ(definitions.GetCount(), 218);
    EXPECT_EQ(definitions.GetRecordFromName(L"MODE"), mode);
}

// ok and hasValue are separate because a line can be accepted without giving a value (1 and 0),
// which differs from a refused line (0 and 0). real is compared for types R and I, text for the
// others, and written is the line that FormatLine must give back.
struct LineCase {
    const char* desc;
    const wchar_t* line;
    int ok;
    int hasValue;
    const wchar_t* name;
    wchar_t type;
    double real;
    const wchar_t* text;
    const wchar_t* written;
};

// A line holds a name, a type code and the value: 5001 for a real, 5003 for a short, 5005 for a
// text preceded by its length. In "TABLE 5005 3 a b" the 3 counts "a b" with its blank, and in
// "BODENDIR 5005 7 C:\Proj" the 7 counts the path, whose form turns the type from C into D. Lines
// with fewer than three fields or without a numeric code are passed over, while a wrong code, an
// overlong name or a missing text is an error.
TEST(ConfigValue, ReadsAndWritesTheLinesOfAValuesFile) {
    const LineCase cases[] = {
        {"real with comma", L"WDA 5001 0,3", 1, 1, L"WDA", L'R', 0.3, nullptr, L"WDA 5001 0.300000"},
        {"real with point", L"WDA 5001 0.3", 1, 1, L"WDA", L'R', 0.3, nullptr, L"WDA 5001 0.300000"},
        {"short", L"BREAK 5003 2", 1, 1, L"BREAK", L'I', 2, nullptr, L"BREAK 5003 2"},
        {"slash in the name", L"M/CM 5005 2 CM", 1, 1, L"M_CM", L'C', 0, L"CM", L"M_CM 5005 2 CM"},
        {"empty text", L"KOMMENT 5005 0", 1, 1, L"KOMMENT", L'C', 0, L"", L"KOMMENT 5005 0 "},
        {"text with blanks", L"TABLE 5005 3 a b", 1, 1, L"TABLE", L'C', 0, L"a b", L"TABLE 5005 3 a b"},
        {"path text", L"BODENDIR 5005 7 C:\\Proj", 1, 1, L"BODENDIR", L'D', 0, L"C:\\Proj", L"BODENDIR 5005 7 C:\\Proj"},
        {"two fields only", L"WDA 5001", 1, 0, nullptr, 0, 0, nullptr, nullptr},
        {"blanks only", L"   ", 1, 0, nullptr, 0, 0, nullptr, nullptr},
        {"no type code", L"WDA abc 1", 1, 0, nullptr, 0, 0, nullptr, nullptr},
        {"name of eleven characters", L"ABCDEFGHIJK 5003 1", 0, 0, nullptr, 0, 0, nullptr, nullptr},
        {"unknown type code", L"WDA 5002 1", 0, 0, nullptr, 0, 0, nullptr, nullptr},
        {"text without its text", L"MODE 5005 1", 0, 0, nullptr, 0, 0, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        ZUB_CObjCfgRecord record;
        ASSERT_EQ(record.SetFromLine(c.line), c.ok);
        ASSERT_EQ(record.HasValue(), c.hasValue);
        if (!c.hasValue) continue;
        EXPECT_STREQ(record.GetName(), c.name);
        EXPECT_EQ(record.GetType(), c.type);
        // The conditional expression turns the short into a double, so both number types can share
        // the one expected field.
        if (c.type == L'R' || c.type == L'I')
            EXPECT_DOUBLE_EQ(c.type == L'R' ? record.GetDouble(c.name) : record.GetShort(c.name), c.real);
        else
            EXPECT_STREQ(record.GetString(c.name), c.text);
        CString line;
        // Writing doesn't repeat the line as read: 0,3 comes back as 0.300000 with a point and six
        // decimals, M/CM as M_CM, and an empty text keeps the blank behind its length 0.
        ASSERT_EQ(record.FormatLine(line), 1);
        EXPECT_STREQ(line, c.written);
    }
}

// The value given to the constructor settles the type, and later calls must match it: a double
// makes an R, and a text makes a C or, when it looks like a path, a D.
TEST(ConfigValue, TypesChangesAndCopies) {
    ZUB_CObjCfgRecord record(L"WDA", 0.3);
    EXPECT_EQ(record.SetString(L"WDA", L"x"), 0) << "a real refuses a text";
    // ChangeVar returns 1 when name and type fit, whether or not the value differs, so callers
    // must ask IsChanged to learn if anything is new. Names are compared without regard to case
    // here.
    EXPECT_EQ(record.ChangeVar(L"wda", 0.3), 1);
    EXPECT_EQ(record.IsChanged(), 0) << "an equal value changes nothing";
    EXPECT_EQ(record.ChangeVar(L"WDA", 0.25), 1);
    EXPECT_EQ(record.IsChanged(), 1);
    EXPECT_EQ(record.ChangeVar(L"WDT", 0.25), 0) << "another name";
    EXPECT_EQ(record.ChangeVar(L"WDA", static_cast<short>(1)), 0) << "another type";
    EXPECT_EQ(record.SetName(L"wda"), 1);
    EXPECT_STREQ(record.GetName(), L"WDA") << "the present spelling stays";

    ZUB_CObjCfgRecord ratio(L"O_MST2D", L"1:50");
    EXPECT_EQ(ratio.GetType(), L'D') << "first colon as second character";
    ZUB_CObjCfgRecord share(L"BIB1", L"\\\\server\\bib");
    EXPECT_EQ(share.GetType(), L'D');
    // The letter is not worked out again for a new text, otherwise "plain" would turn the record
    // back into a C.
    EXPECT_EQ(share.ChangeVar(L"BIB1", L"plain"), 1);
    EXPECT_EQ(share.GetType(), L'D') << "a path keeps its letter";
    const ZUB_CObjCfgRecord copy(ratio);
    EXPECT_STREQ(copy.GetString(L"O_MST2D"), L"1:50");
    // A record without a value can be copied and stays without one. Its type code is then
    // negative, -5001, so code that switches on the type must expect values below zero.
    const ZUB_CObjCfgRecord unset;
    const ZUB_CObjCfgRecord unsetCopy(unset);
    EXPECT_EQ(unsetCopy.HasValue(), 0);
    EXPECT_EQ(unsetCopy.GetIntType(), -5001);
}

// CheckAllValues asks one question for each value that its definition doesn't allow, in the order
// in which the values were added. The answers are queued beforehand in that order, Yes for MODE
// and No for BREAK.
TEST_F(ConfigTest, AChoiceThatIsNotAllowedIsRepairedWhenTheUserAgrees) {
    ZUB_CCfgPlavex definitions;
    ASSERT_EQ(definitions.ReadAllValues(), 1);
    ZUB_CListCfgRecords values;
    values.AddValue(new ZUB_CObjCfgRecord(L"MODE", L"Q"));
    values.AddValue(new ZUB_CObjCfgRecord(L"BREAK", static_cast<short>(7)));
    win::ui::inputQueue().pushEvent(L"answer Yes");
    win::ui::inputQueue().pushEvent(L"answer No");
    values.CheckAllValues(definitions);
    // The last two transcript records are the two questions, so size - 2 is the one about MODE.
    // The assertion before it keeps the unsigned subtraction from wrapping round.
    ASSERT_GE(win::ui::transcript().size(), 2u);
    const std::wstring asked = win::ui::transcript()[win::ui::transcript().size() - 2].text;
    EXPECT_NE(asked.find(L"\"MODE\" hat einen ungültigen Wert \"Q\""), std::wstring::npos) << win::toUtf8(asked);
    EXPECT_NE(asked.find(L"Standardwert \"L\""), std::wstring::npos);
    EXPECT_STREQ(values.GetRecordFromName(L"MODE")->GetString(L"MODE"), L"L");
    // The repaired value is not marked as changed, so IsChanged can't be used to find out what the
    // check replaced.
    EXPECT_EQ(values.GetRecordFromName(L"MODE")->IsChanged(), 0);
    EXPECT_EQ(values.GetRecordFromName(L"BREAK")->GetShort(L"BREAK"), 7) << "No keeps the value";
}

// Six of the lines give values; the comment and the empty line give none. All six are kept in
// memory, UNKNOWN included, and only saving drops the key without a definition, so five lines are
// written. Both WDA lines survive in their order, and wdt is written as WDT.
TEST_F(ConfigTest, ValuesFileKeepsDoublesDropsStrangersAndWritesUnderTheKeysSpelling) {
    const fs::path file = onDriveC("cfg/values.cfg");
    writeFile(file, "; comment\r\nWDA 5001 0,25\r\n\r\nwdt 5001 0.1\r\nUNKNOWN 5003 1\r\nWDA 5001 0.5\r\n"
                    "KOMMENT 5005 0\r\nBODENDIR 5005 7 C:\\Proj\r\n");
    ZUB_CCfgFile values(L"C:\\cfg\\values.cfg");
    // The name is kept in capitals although the file on disk is written in small letters. Reading
    // still finds it, and saving goes to the same file, as the comparison at the end shows.
    EXPECT_STREQ(values.GetFileName(), L"C:\\CFG\\VALUES.CFG");
    ASSERT_EQ(values.ReadAllValues(), 1);
    EXPECT_EQ(values.GetCount(), 6);
    // The second WDA is reported in the log but isn't refused. The log is shared by the whole
    // process, so the test searches it and doesn't compare it as a whole.
    EXPECT_NE(errorLog().find("Value is understudy 'WDA'"), std::string::npos);
    EXPECT_DOUBLE_EQ(values.GetRecordFromName(L"WDT")->GetDouble(L"WDT"), 0.1);
    ASSERT_EQ(values.SaveValuesInFile(), 1);
    EXPECT_EQ(readFile(file), "WDA 5001 0.250000\r\nWDT 5001 0.100000\r\nWDA 5001 0.500000\r\nKOMMENT 5005 0 \r\n"
                              "BODENDIR 5005 7 C:\\Proj\r\n");
}

// A refused line stops the reading with 0, but the list isn't emptied: WDA stays and WDT behind
// the bad line is never reached. Callers that ignore the result work with part of the values. A
// missing file gives 0 too.
TEST_F(ConfigTest, AnOverlongNameEndsTheReadingAndKeepsWhatCameBefore) {
    writeFile(onDriveC("cfg/long.cfg"), "WDA 5001 0.3\r\nABCDEFGHIJK 5003 1\r\nWDT 5001 0.1\r\n");
    ZUB_CCfgFile values(L"C:\\cfg\\long.cfg");
    EXPECT_EQ(values.ReadAllValues(), 0);
    EXPECT_EQ(values.GetCount(), 1);
    ZUB_CCfgFile missing(L"C:\\cfg\\none.cfg");
    EXPECT_EQ(missing.ReadAllValues(), 0);
}

// The .txt ending is replaced by .CFG, but .config is kept and gets .CFG behind it. The dot in
// "C:\Proj.old\a" belongs to the folder and must not be taken for the start of an ending, which
// would cut the path off inside the folder name.
TEST_F(ConfigTest, FileNamesOfGivenAndStandardFiles) {
    const struct {
        const wchar_t* given;
        const wchar_t* named;
    } cases[] = {
        {L"C:\\Proj\\a.txt", L"C:\\PROJ\\A.CFG"},
        {L"C:\\Proj\\a.config", L"C:\\PROJ\\A.CONFIG.CFG"},
        {L"C:\\Proj\\a.cfg", L"C:\\PROJ\\A.CFG"},
        {L"C:\\Proj.old\\a", L"C:\\PROJ.OLD\\A.CFG"},
    };
    for (const auto& c : cases) {
        ZUB_CCfgFile file(c.given);
        EXPECT_STREQ(file.GetFileName(), c.named) << win::toUtf8(c.given);
    }
    // An untitled drawing has no file of its own.
    ZUB_CCfgFile drawing(L"other.txt");
    EXPECT_STREQ(drawing.GetFileName(), L"");
    EXPECT_EQ(drawing.ReadAllValues(), 0);
}

// Each value is one Xrecord in the ZUB_CONFIGURATION dictionary, filed under the value's name.
TEST_F(ConfigTest, TheDrawingKeepsOneRecordPerValue) {
    ZubConfiguration configuration;
    ZUB_CListCfgRecords read;
    EXPECT_EQ(configuration.ReadAllValues(read, db()), 0) << "no dictionary yet";
    EXPECT_TRUE(read.IsEmpty());
    // Saving an empty list succeeds and still creates the dictionary, which tells a drawing saved
    // without values from one that was never saved.
    ZUB_CListCfgRecords none;
    EXPECT_EQ(configuration.SaveAllValues(none, db()), 1);
    {
        AcDbDictionary* dict = getPlvxDict(L"ZUB_CONFIGURATION", AcDb::kForRead, db());
        ASSERT_NE(dict, nullptr);
        EXPECT_EQ(dict->numEntries(), 0u);
        // It has to be closed before the next save, since a dictionary open for read can't be
        // opened for write to take new entries.
        dict->close();
    }
    ZUB_CListCfgRecords values;
    values.AddValue(new ZUB_CObjCfgRecord(L"WDA", 0.3));
    values.AddValue(new ZUB_CObjCfgRecord(L"BREAK", static_cast<short>(2)));
    values.AddValue(new ZUB_CObjCfgRecord(L"MODE", L"L"));
    ASSERT_EQ(configuration.SaveAllValues(values, db()), 1);
    // Saving again after the change must replace the record under WDA, which is why the dictionary
    // counts 3 entries afterwards and not 4.
    values.GetRecordFromName(L"WDA")->ChangeVar(L"WDA", 0.4);
    ASSERT_EQ(configuration.SaveAllValues(values, db()), 1);
    AcDbDictionary* dict = getPlvxDict(L"ZUB_CONFIGURATION", AcDb::kForRead, db());
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->numEntries(), 3u);
    AcDbObjectId wdaId;
    ASSERT_EQ(dict->getAt(L"WDA", wdaId), Acad::eOk);
    dict->close();
    {
        // Opened for write because the block also replaces the contents. The smart pointer closes
        // the record at the closing brace, before ReadAllValues needs to open it.
        AcDbObjectPointer<AcDbXrecord> wda(wdaId, AcDb::kForWrite);
        ASSERT_EQ(wda.openStatus(), Acad::eOk);
        // rbChain allocates the chain and the caller must release it. Its order is fixed: group 1
        // with the name, group 70 with the type code, then the value, here group 40 for a real.
        resbuf* chain = nullptr;
        ASSERT_EQ(wda->rbChain(&chain), Acad::eOk);
        ASSERT_NE(chain, nullptr);
        EXPECT_EQ(chain->restype, 1);
        EXPECT_STREQ(chain->resval.rstring, L"WDA");
        EXPECT_EQ(chain->rbnext->restype, 70);
        EXPECT_EQ(chain->rbnext->resval.rint, 5001);
        EXPECT_EQ(chain->rbnext->rbnext->restype, 40);
        EXPECT_DOUBLE_EQ(chain->rbnext->rbnext->resval.rreal, 0.4);
        acutRelRb(chain);
        // Group 70 holding a group code rather than a type code still names a real.
        resbuf* old = acutBuildList(1, L"WDA", 70, 40, 40, 0.7, RTNONE);
        // The record copies the chain, so the test still owns its own and releases it next.
        ASSERT_EQ(wda->setFromRbChain(*old), Acad::eOk);
        acutRelRb(old);
    }
    ZUB_CListCfgRecords back;
    ASSERT_EQ(configuration.ReadAllValues(back, db()), 1);
    EXPECT_EQ(back.GetCount(), 3);
    // 0.7 can only come from the rewritten chain, as the last save stored 0.4. It shows that 40 in
    // group 70 is read like 5001.
    EXPECT_DOUBLE_EQ(back.GetRecordFromName(L"WDA")->GetDouble(L"WDA"), 0.7);
    EXPECT_EQ(back.GetRecordFromName(L"BREAK")->GetShort(L"BREAK"), 2);
    // ReadValue takes the key from the record it is to fill, so the name must be set first. A name
    // without an entry in the dictionary gives 0.
    ZUB_CObjCfgRecord mode;
    mode.SetName(L"MODE");
    ASSERT_EQ(configuration.ReadValue(mode, db()), 1);
    EXPECT_STREQ(mode.GetString(L"MODE"), L"L");
    ZUB_CObjCfgRecord missing;
    missing.SetName(L"WDT");
    EXPECT_EQ(configuration.ReadValue(missing, db()), 0);
}

}  // namespace
