// The product menu group through the host's automation objects, and the support-path test of the
// start-up.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "DorvanUIMenuGroup.h"
#include "DorvanUIStart.h"
#include "acadi.h"
#include "dorvanui_fixture.h"
#include "win/text.h"

namespace dorvanuitest {
namespace {

using aced::automation::MenuGroup;

// A customisation file on drive C: for the group, with its menus and toolbars.
std::wstring writeMenuFile(const std::string& name, const std::wstring& group, const std::vector<std::wstring>& menus,
                           const std::vector<std::wstring>& toolbars) {
    // The file is written through its real place on disk but returned under its C: path, which is
    // the form the menu loader gets. The stream closes on return, so the caller can load the file
    // at once.
    std::ofstream out(onDriveC("menus/" + name + ".cuix"), std::ios::binary);
    out << "MenuGroup=" << win::toUtf8(group) << "\n";
    for (const auto& m : menus) out << "Menu=" << win::toUtf8(m) << "\n";
    for (const auto& t : toolbars) out << "Toolbar=" << win::toUtf8(t) << "\n";
    return L"C:\\menus\\" + win::fromUtf8(name) + L".cuix";
}

// The group name must match exactly, including its case. An unknown group and a group with all its
// toolbars hidden both give an empty list.
std::vector<std::wstring> shownToolbars(const std::wstring& group) {
    std::vector<std::wstring> shown;
    for (const auto& g : aced::automation::menuGroups())
        if (g.name == group)
            for (const auto& t : g.toolbars)
                if (t.visible) shown.push_back(t.name);
    return shown;
}

// The host's automation state is shared by the whole process. It is therefore reset both before
// and after each test, so that no group or menu bar entry passes from one test to another.
class MenuGroupTest : public DorvanUITest {
protected:
    void SetUp() override {
        DorvanUITest::SetUp();
        aced::automation::reset();
        fs::create_directories(onDriveC("menus"));
    }
    void TearDown() override {
        aced::automation::reset();
        DorvanUITest::TearDown();
    }
};

TEST_F(MenuGroupTest, NewGroupGoesToTheMenuBarWithItsToolbarsShown) {
    const auto file = writeMenuFile("spaces", L"SPACES", {L"Spaces", L"Rooms"}, {L"Spaces Tools", L"Rooms Tools"});
    // The name is given as Spaces while the file calls its group SPACES. The loader has to find
    // the freshly loaded group under the upper-cased name to reach its menus and toolbars.
    EXPECT_TRUE(LoadProductMenuGroup(L"Spaces", file.c_str()));
    ASSERT_EQ(aced::automation::menuBar().size(), 2u);
    EXPECT_EQ(aced::automation::menuBar()[0].menu, L"Spaces");
    EXPECT_EQ(aced::automation::menuBar()[1].menu, L"Rooms");
    // Each menu is inserted in the file's order, and the second one is also asked for at position
    // 99 and not at a counted place.
    EXPECT_EQ(aced::automation::menuBar()[1].position, 99);
    EXPECT_EQ(shownToolbars(L"SPACES"), (std::vector<std::wstring>{L"Spaces Tools", L"Rooms Tools"}));
}

TEST_F(MenuGroupTest, ToolSetGroupShowsOnlyItsTwoToolbars) {
    const std::vector<std::wstring> toolbars{L"Holdrak BD Darstellung", L"Holdrak BD Extras", L"Holdrak BD Befehlsgruppen"};
    struct Case {
        const char* desc;
        const wchar_t* name;
        std::vector<std::wstring> shown;
    };
    // Under the plain name Holdrak_BD the Extras toolbar stays hidden. The leading backslash does
    // not hinder finding the group, but the name no longer matches the rule, so all three toolbars
    // are shown.
    const Case cases[] = {
        {"the name as given: the rule applies", L"Holdrak_BD", {L"Holdrak BD Darstellung", L"Holdrak BD Befehlsgruppen"}},
        {"with a leading backslash: the group is found, the rule does not apply", L"\\Holdrak_BD", toolbars},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // Without the reset the second case would find the group of the first already loaded, and
        // the loader would leave it as it is.
        aced::automation::reset();
        const auto file = writeMenuFile("bd", L"HOLDRAK_BD", {L"BD"}, toolbars);
        EXPECT_TRUE(LoadProductMenuGroup(c.name, file.c_str()));
        EXPECT_EQ(shownToolbars(L"HOLDRAK_BD"), c.shown);
    }
}

TEST_F(MenuGroupTest, AGroupTheHostHasIsLeftAloneAndOtherCasesFail) {
    const auto file = writeMenuFile("spaces", L"Spaces", {L"Spaces"}, {L"Spaces Tools"});
    struct Case {
        const char* desc;
        std::wstring hostGroup;  // a group the host has loaded before; empty: none
        std::wstring name;
        bool result;
        std::size_t groups;
    };
    // The loader looks for the upper-cased name. SPACES is found, which counts as success without
    // any loading. A group called Spaces is not found that way, so a load is tried and the host
    // refuses it. The name of 81 characters fails before a group is made.
    const Case cases[] = {
        {"loaded under the upper-cased name: nothing happens", L"SPACES", L"Spaces", true, 1},
        {"loaded in mixed case: the host refuses to load it again", L"Spaces", L"Spaces", false, 1},
        {"a name of 81 characters", L"", std::wstring(81, L'M'), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        aced::automation::reset();
        // The toolbar starts hidden, so the check below would notice if the loader showed it in a
        // group that was already there.
        if (!c.hostGroup.empty()) aced::automation::addMenuGroup(MenuGroup{c.hostGroup, L"", {L"Spaces"}, {{L"Spaces Tools", false}}});
        EXPECT_EQ(LoadProductMenuGroup(c.name.c_str(), file.c_str()), c.result);
        EXPECT_EQ(aced::automation::menuGroups().size(), c.groups);
        EXPECT_TRUE(aced::automation::menuBar().empty());
        EXPECT_TRUE(shownToolbars(c.hostGroup).empty());
    }
}

TEST_F(MenuGroupTest, NoHostAutomationOrAMissingFileGivesFalse) {
    aced::automation::setAvailable(false);
    EXPECT_FALSE(LoadProductMenuGroup(L"Spaces", L"C:\\menus\\none.cuix"));
    // Automation is switched on again so that the missing file is the only reason left for the
    // second call to fail.
    aced::automation::setAvailable(true);
    EXPECT_FALSE(LoadProductMenuGroup(L"Spaces", L"C:\\menus\\none.cuix"));
    EXPECT_TRUE(aced::automation::menuGroups().empty());
}

// The folders of the support path are its entries between semicolons, in any letter case.
TEST(SupportPath, EntriesAreComparedWhole) {
    struct Case {
        const char* desc;
        const wchar_t* path;
        const wchar_t* folder;
        bool holds;
    };
    const Case cases[] = {
        {"the last entry without a trailing semicolon", L"C:\\PRJ;C:\\Prog", L"C:\\prog", true},
        {"the first entry", L"c:\\prj;C:\\PROG;", L"C:\\PRJ", true},
        {"a trailing backslash on either side", L"C:\\PRJ\\;C:\\PROG", L"C:\\PROG\\", true},
        {"a longer folder of the same beginning is another folder", L"C:\\PROGRAM;C:\\PRJ", L"C:\\PROG", false},
        {"a folder inside an entry is not the entry", L"C:\\PROG\\SUPPORT", L"C:\\PROG", false},
        {"missing", L"C:\\A;C:\\B", L"C:\\C", false},
        {"an empty folder asks for nothing", L"C:\\A", L"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        EXPECT_EQ(SupportPathHolds(c.path, c.folder), c.holds);
    }
}

}  // namespace
}  // namespace dorvanuitest
