// The FM values list of the FM-Data page: what the Value and Inspection columns show, which
// fields are listed without "display all attributes", and how a click cycles a text through its
// list file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CFmExtData.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "FmExtValueListCtrl.h"
#include "ZubSpacesApp.h"
#include "fm_list_fixture.h"
#include "win/paths.h"

namespace {

using fmlisttest::add;

namespace fs = std::filesystem;
using Values = CFmExtValueListCtrl;


// Tests the static functions behind the values list: the inspection text, the default listing and
// the cycling of a text through a file. The fixture adds a fresh FM folder holding woods.txt to
// the drawing, and setPath points the field lists there. Cycling depends on that folder, because
// the field stores just the file's name; the last test clears the path to show what happens
// without it.
class FmValueList : public fmlisttest::FmListDrawing {
protected:
    void SetUp() override {
        FmListDrawing::SetUp();
        native = fs::path(*win::paths::toNative(L"C:\\FmValues"));
        fs::remove_all(native);
        fs::create_directories(native);
        CFmExtensionList::setPath(L"C:\\FmValues");
        std::ofstream(native / "woods.txt", std::ios::binary) << "# woods\r\nPine\r\nOak, light\r\nBeech\r\n";
    }
    fs::path native;
};

TEST_F(FmValueList, InspectionAndWhatIsListed) {
    CFmExtensionList list;
    struct Case {
        const wchar_t* line;
        const wchar_t* inspection;
        bool listed;
    } cases[] = {
        {L"A;;;2;3;1;9;;0;;;;;;1;", L"", true},
        {L"B;;;2;1;1;9;;1;;;;;;1;", L"! [1 ... 9] !", true},
        {L"C;;;2;1;1;9;;3;;;;;;1;", L"!!! [1 ... 9] !!!", true},
        {L"D;;;4;-1;;;;0;;;;;;1;", L"", false},
        {L"E;;;6;50;;;;0;;;;;;1;", L"", false},
        {L"F;;;7;200;A;B;;0;;;;;;1;", L"", false},
        {L"G;;;5;61;A;;;0;;;;x.txt;;1;", L"", false},
        {L"H;;;8;208;;;;0;;;;;;1;", L"", true},
    };
    for (const Case& c : cases) {
        CFmExtensionElement* field = add(list, c.line);
        // The limits 1 and 9 appear only when validation is on: A has them too, but its validation
        // is 0, so its text is empty. Validation 1 puts one exclamation mark on each side,
        // validation 3 puts three.
        EXPECT_STREQ(Values::inspectionText(*field).GetString(), c.inspection) << c.line;
        // Kinds 4 to 7 are left out by default, while kinds 2 and 8 are listed.
        EXPECT_EQ(Values::shownByDefault(*field), c.listed) << c.line;
    }
}

TEST_F(FmValueList, AClickCyclesATextThroughItsListFile) {
    CFmExtensionList list;
    CFmExtensionElement* wood = add(list, L"WOOD;;;1;3;;;;0;;;;woods.txt;;1;");
    CStringArray values;
    EXPECT_EQ(Values::readListFile(*wood, values), 1);
    // Four lines give three values, since the line starting with # is skipped.
    ASSERT_EQ(values.GetSize(), 3);
    EXPECT_STREQ(values[1].GetString(), L"Oak, light") << "a line with a comma is one value";
    struct Step {
        const wchar_t* from;
        const wchar_t* to;
    } steps[] = {{L"Pine", L"Oak, light"}, {L"Beech", L"Pine"}, {L"Maple", L"Pine"}};
    // Each step sets its own starting text, so the steps are independent. Pine moves on to the
    // second line, Beech as the last wraps round to the first, and Maple, which is not in the
    // file, also starts at the first.
    for (const Step& s : steps) {
        wood->setDwgFileValue(s.from);
        EXPECT_EQ(Values::cycleText(*wood), 1);
        EXPECT_STREQ(wood->getcStrValue(1).GetString(), s.to) << s.from;
    }
    // Two objects that differ: " varies" first, then the file's lines, then " varies" again,
    // which changes no value.
    list.setbUnicValue(0);
    // List, field and field data each carry this flag; all three are cleared to put the field in
    // the state of objects with differing values.
    wood->setbUnicValue(0);
    wood->getpData()->setbUnicValue(0);
    wood->setDwgFileValue(L"Beech");
    EXPECT_EQ(Values::cycleText(*wood), 1);
    EXPECT_STREQ(Values::valueText(*wood).GetString(), L"Pine");
    // Without a folder the file is not found. The array still holds three values from above, so
    // the size check proves that a failed read empties it.
    CFmExtensionList::setPath(L"");
    EXPECT_EQ(Values::readListFile(*wood, values), 0);
    EXPECT_EQ(values.GetSize(), 0);
}

}  // namespace
