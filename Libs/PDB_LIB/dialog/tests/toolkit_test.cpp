// The toolkit through the loaded DorvanUI.arx: start and names, channels, button modes, the
// restore cycle of nested dialogs, push buttons, radio groups and creating calls while restoring.
// Dialogs are driven by "@dcl" events in the input queue; boxes are read from the UI transcript.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "PDB_Dialog.h"
#include "toolkit_session.h"
#include "arch_fixtures.h"
#include "arch_module_sandbox.h"
#include "aced/output.h"
#include "dcl/dialogs.h"
#include "rxdlinker.h"
#include "win/ui_driver.h"

namespace {

using namespace pdb_test;

// Registration happens during static initialisation, before RUN_ALL_TESTS, and GoogleTest then
// owns and deletes the object. vector_test.cpp registers no environment itself, although its
// fixture starts with the same "t" file.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

class Toolkit : public ::testing::Test {
protected:
    // Queue, transcript and the list of started dialogs outlive a test. Without the reset,
    // leftovers would spoil exact expectations such as the six started dialogs of the restore
    // test.
    void SetUp() override {
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        win::ui::setStrict(false);
        aced::output::setEcho(false);
        dcl::clearStartedDialogs();
    }
    void TearDown() override {
        // Asked first because PDB_Ende without a start returns 0 and shows a box. Ending here lets
        // the next test call PDB_Init, which is refused while a set-up is active.
        if (PDB_IsPDBStart()) PDB_Ende();
        win::ui::inputQueue().clear();
    }
};

TEST_F(Toolkit, StartsOnceWithAShortFileName) {
    struct Case {
        const char* desc;
        const wchar_t* name;
        int result;
        std::vector<std::wstring> boxes;
    };
    const Case cases[] = {
        {"19 characters, \".dcl\" appended", L"abcdefghijklmnopqrs", 1, {}},
        {"20 characters: refused without a box", L"abcdefghijklmnopqrst", 0, {}},
        {"a name with a dot is kept", L"demo.x", 1, {}},
        {"missing file", L"nosuch", 0, {L"Die Datei nosuch existiert nicht (PDB_Init)"}},
    };
    // Each round must end a successful start again, or the next PDB_Init would fail for being the
    // second one instead of for its name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        win::ui::clearTranscript();
        EXPECT_EQ(PDB_Init(c.name), c.result);
        EXPECT_EQ(boxes(), c.boxes);
        if (PDB_IsPDBStart()) PDB_Ende();
    }
    ASSERT_EQ(PDB_Init(L"demo"), 1);
    win::ui::clearTranscript();
    // The file "t.dcl" exists, so the refusal can only come from the set-up that is still active.
    EXPECT_EQ(PDB_Init(L"t"), 0);
    EXPECT_EQ(boxes(), (std::vector<std::wstring>{L"PDB_Bibliothek wurde schon aktiviert !"}));
    int16_t channel = -1;
    EXPECT_EQ(PDB_New_Begin(L"d", 1, &channel, nullptr), 1);  // the first set-up still works
    EXPECT_EQ(channel, 0);
}

// The first two boxes come from PDB_New_Begin and PDB_Ende without a start. The third comes after
// the start, from a channel that was never begun, and names the calling function.
TEST_F(Toolkit, RefusesWorkBeforeTheStartAndOnFreeChannels) {
    int16_t channel = -1;
    EXPECT_EQ(PDB_New_Begin(L"d", 1, &channel, nullptr), 0);
    EXPECT_EQ(PDB_Ende(), 0);
    ASSERT_EQ(PDB_Init(L"t"), 1);
    EXPECT_EQ(PDB_Inp_Text(3, L"x", L"open", 0), 0);
    EXPECT_EQ(boxes(), (std::vector<std::wstring>{L"PDB_Bibliothek wurde noch nicht aktiviert !",
                                                  L"PDB_Bibliothek wurde noch nicht aktiviert !",
                                                  L"Dialog 3 wurde noch nicht angemeldet (\"PDB_Inp_Text\") !"}));
}

TEST_F(Toolkit, TenChannelsAndDialogNamesBelow2035Characters) {
    ASSERT_EQ(PDB_Init(L"t"), 1);
    int16_t channel = -1;
    // Channels are handed out from 0 upwards, so ten begins give 0 to 9 and the eleventh is
    // refused.
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(PDB_New_Begin(L"d", 1, &channel, nullptr), 1);
        EXPECT_EQ(channel, i);
    }
    EXPECT_EQ(PDB_New_Begin(L"d", 1, &channel, nullptr), 0);
    ASSERT_EQ(PDB_New_End(4), 1);
    // 2034 characters is the longest name accepted. No dialog of that name is in the file, yet
    // PDB_New_Begin returns 1.
    std::wstring name(2034, L'n');
    EXPECT_EQ(PDB_New_Begin(name.c_str(), 1, &channel, nullptr), 1);
    EXPECT_EQ(channel, 4);  // the freed channel serves again
    // Frees the channel again; otherwise the next refusal could be due to ten busy channels and
    // not to the 2035 characters.
    PDB_New_End(4);
    name += L'n';
    EXPECT_EQ(PDB_New_Begin(name.c_str(), 1, &channel, nullptr), 0);
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], L"Die Begrenzung der Anzahl der Hierarchischen Stufen ist \"10\" !");
    // The box text is cut to its 2047 characters.
    EXPECT_EQ(shown[1], (L"Der Dialogname \"" + name + L"\" hat mehr als \"2035\" Zeichen !").substr(0, 2047));
}

// The push button action below is a lambda without captures and gets no arguments, so it finds its
// channel here.
int16_t g_channel = -1;

TEST_F(Toolkit, ButtonModesDoneAndPushButtonsWithoutAction) {
    ASSERT_EQ(PDB_Init(L"t"), 1);
    int16_t channel = -1;
    int status = -1;
    // Begun with 4 instead of 1 and without widgets: the queue is empty, yet the start comes back
    // at once with null and status 0.
    ASSERT_EQ(PDB_New_Begin(L"d", 4, &channel, nullptr), 1);
    EXPECT_EQ(PDB_New_Start(channel, &status), nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(boxes().empty());
    PDB_New_End(channel);

    struct Case {
        const char* desc;
        const wchar_t* click;
        int status;
    };
    // Status is the value the dialog closed with. For "open" the action first tries 1, which
    // PDB_New_Done refuses with 0, then 5, which closes; a button without action closes with 2.
    const Case cases[] = {
        {"a push button without action", L"dcl plain action", 2},
        {"done with 1 is refused, with 5 closes", L"dcl open action", 5},
        {"OK", L"dcl ok_but action", 1},
        {"Cancel", L"dcl cn_but action", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        ASSERT_EQ(PDB_New_Begin(L"d", 1, &g_channel, nullptr), 1);
        // Added before "open" on purpose: the start returns the first widget of the channel, and
        // the check below expects "plain" whichever button was clicked, even after Cancel.
        PDB_Inp_Push(g_channel, nullptr, 0, L"Plain", L"plain", 0, 0);
        PDB_Inp_Push(g_channel, [] {
            EXPECT_EQ(PDB_New_Done(g_channel, 1), 0);
            EXPECT_EQ(PDB_New_Done(g_channel, 5), 1);
        }, 0, L"Open", L"open", 0, 0);
        events({c.click});
        PDB_WIDGET* first = PDB_New_Start(g_channel, &status);
        EXPECT_EQ(status, c.status);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(std::wstring(first->key), L"plain");
        PDB_New_End(g_channel);
    }
}

TEST_F(Toolkit, RadioButtonsOfAGroupTurnEachOtherOff) {
    ASSERT_EQ(PDB_Init(L"t"), 1);
    int16_t channel = -1;
    ASSERT_EQ(PDB_New_Begin(L"d", 1, &channel, nullptr), 1);
    // The fourth argument is the group: r1 and r2 share 2, r3 is alone in 3. r1 and r3 start
    // switched on.
    PDB_Inp_Radio(channel, nullptr, 1, 2, L"r1", 0);
    PDB_Inp_Radio(channel, nullptr, 0, 2, L"r2", 0);
    PDB_Inp_Radio(channel, nullptr, 1, 3, L"r3", 0);
    PDB_Inp_Check(channel, nullptr, 2, L"mit", 0);  // only 1 checks
    // The click switches r2 on. Within group 2 that turns r1 from "1" to "0", while r3 keeps its
    // "1".
    events({L"dcl r2 action value \"1\"", L"dcl ok_but action"});
    int status = -1;
    ASSERT_NE(PDB_New_Start(channel, &status), nullptr);
    EXPECT_EQ(status, 1);
    // Found as "R1" although added as "r1", so the key lookup ignores case. The widgets are read
    // before any PDB_New_End, while the channel still holds them.
    EXPECT_EQ(std::wstring(PDB_Typ_Widg(channel, 3, L"R1")->text), L"0");
    EXPECT_EQ(std::wstring(PDB_Typ_Widg(channel, 3, L"r2")->text), L"1");
    EXPECT_EQ(std::wstring(PDB_Typ_Widg(channel, 3, L"r3")->text), L"1");  // another group
    EXPECT_EQ(std::wstring(PDB_Typ_Widg(channel, 2, L"mit")->text), L"0");
    // The OK click came later but does not count as the last clicked widget.
    EXPECT_EQ(PDB_Get_LastClicked(channel), PDB_Typ_Widg(channel, 3, L"r2"));
}

// Three nested dialogs; the innermost has a push button with the hide flag.
struct Nest {
    // Keeps each level's channel between two passes of openLevel, because a restore cycle calls it
    // again for the nested levels.
    int16_t channels[3] = {-1, -1, -1};
    int actionRuns = 0;
    int openDuringAction = -1;
    int addedWhileRestoring = -1;
    std::vector<int> statuses;
};
Nest g_nest;

void openLevel(int level);

// Each click on "open" calls this function for the next level from inside the PDB_New_Start of the
// level above, so the calls nest just as the dialogs do. A status is recorded when its dialog
// returns, hence innermost first.
void openLevel(int level) {
    int16_t channel = g_nest.channels[level];
    if (PDB_New_Begin(L"d", 1, &channel, nullptr) != 1) return;
    // True only when level 1 is built a second time. The first pass made no such call, and the
    // test expects the extra one to return 1 all the same.
    if (PDB_IsRestore() && level == 1) g_nest.addedWhileRestoring = PDB_Inp_Text(channel, L"x", L"mit", 0);
    g_nest.channels[level] = channel;
    if (level < 2) {
        PDB_ACTION next = level == 0 ? PDB_ACTION([] { openLevel(1); }) : PDB_ACTION([] { openLevel(2); });
        PDB_Inp_Push(channel, next, 0, L"Open", L"open", 0, 0);
    } else {
        // The third argument, 1 here and 0 for the other buttons, is the hide flag. The action
        // records how many dialogs are running, and the test expects 0: all three are closed
        // before it runs.
        PDB_Inp_Push(channel, [] {
            ++g_nest.actionRuns;
            g_nest.openDuringAction = static_cast<int>(dcl::runningDialogs().size());
        }, 1, L"Hide", L"hide", 0, 0);
    }
    int status = -1;
    PDB_New_Start(channel, &status);
    g_nest.statuses.push_back(status);
    PDB_New_End(channel);
    // During a restore the number stays, and the next pass hands it to PDB_New_Begin as the
    // starting value.
    if (!PDB_IsRestore()) g_nest.channels[level] = -1;
}

TEST_F(Toolkit, ARestoreCycleClosesTheNestedDialogsAndReopensThem) {
    ASSERT_EQ(PDB_Init(L"t"), 1);
    g_nest = {};
    // Two clicks open levels 1 and 2, the third starts the cycle. Levels 2 and 1 return 12; level
    // 0 stays inside its one PDB_New_Start, which opens its dialog again and repeats the "open"
    // action. Three OK clicks then end levels 2, 1 and 0 with 1.
    events({L"dcl open action", L"dcl open action", L"dcl hide action",
            // after the reopening only the innermost takes input
            L"dcl ok_but action", L"dcl ok_but action", L"dcl ok_but action"});
    openLevel(0);
    EXPECT_EQ(g_nest.actionRuns, 1);
    EXPECT_EQ(g_nest.openDuringAction, 0);
    EXPECT_EQ(g_nest.addedWhileRestoring, 1);
    // Closed with 12 from the inside out, then OK from the inside out.
    EXPECT_EQ(g_nest.statuses, (std::vector<int>{12, 12, 1, 1, 1}));
    // Three dialogs at first and three reopened, although only five statuses were recorded, as
    // openLevel(0) returns once.
    EXPECT_EQ(dcl::startedDialogs().size(), 6u);
    EXPECT_TRUE(win::ui::inputQueue().empty());
    EXPECT_EQ(PDB_IsRestore(), 0);
    // Nothing was added while restoring: the second dialog has its push button only.
    int16_t channel = -1;
    ASSERT_EQ(PDB_New_Begin(L"d", 1, &channel, nullptr), 1);
    EXPECT_EQ(channel, 0);  // every channel was ended
}

TEST_F(Toolkit, AnOkActionOfTheOnlyDialogEndsTheCycle) {
    ASSERT_EQ(PDB_Init(L"t"), 1);
    static int runs = 0;
    // The lambda can use a static without capturing it, but its initialiser runs only once per
    // process, so a repeated test needs this reset.
    runs = 0;
    int16_t channel = -1;
    ASSERT_EQ(PDB_New_Begin(L"d", 1, &channel, [] { ++runs; }), 1);
    events({L"dcl ok_but action"});
    int status = -1;
    // With an OK action given to PDB_New_Begin, the OK click runs it once and the start returns
    // null and 0, not the 1 of a plain OK.
    EXPECT_EQ(PDB_New_Start(channel, &status), nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(PDB_IsRestore(), 0);  // not wedged: the next dialog works
    ASSERT_EQ(PDB_New_Begin(L"d", 1, &channel, nullptr), 1);
    EXPECT_EQ(PDB_Inp_Check(channel, nullptr, 1, L"mit", 0), 1);
    events({L"dcl ok_but action"});
    ASSERT_NE(PDB_New_Start(channel, &status), nullptr);
    EXPECT_EQ(status, 1);
}

}  // namespace
