// Entry lists and list boxes through the loaded DorvanUI.arx: building and sorting, and the
// list-box operations run from a tile's action while the dialog is open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PDB_Dialog.h"
#include "toolkit_session.h"
#include "aced/output.h"
#include "dcl/dialogs.h"

namespace {

using namespace pdb_test;

// Checks that an entry list and the list box showing it stay the same through every operation in
// the table. A test builds the global list, and withDialog opens a box over it and types into an
// edit box, whose action runs the operation while the dialog is still open. That action then notes
// what the tile shows, and the test compares both the entries and the tile with the expected row.
// Channel and list are globals because the actions take no arguments, so they must be released
// between rows.
struct Entry {
    std::wstring text;
    int number, selected;
    bool operator==(const Entry&) const = default;
};

// Follows the next pointers and copies each entry, so the result can be compared after the list
// has changed or gone; a null head gives an empty vector.
std::vector<Entry> entries(const PDB_LIST_EL* head) {
    std::vector<Entry> out;
    for (; head; head = head->next) out.push_back({head->text, head->number, head->selected});
    return out;
}

// The box and the operations get the address of this head, since inserting at the front or
// removing the first entry has to change it.
PDB_LIST_EL* g_list = nullptr;
int16_t g_channel = -1;
// PDB_Button_Edt is given a plain function, which cannot carry captures, so runDuring fetches the
// operation from here.
std::function<void()> g_during;
int g_entryActions = 0;
void entryAction() { ++g_entryActions; }
std::vector<std::wstring> g_shown;  // what the list tile held after the operation
void runDuring() {
    if (g_during) g_during();
    // The tile is read after the operation and before the cancel, while it still exists.
    if (const dcl::TileView* tile = dcl::topTile(L"liste")) g_shown = tile->items;
}

// Shows dialog "zahl" with the list box "liste" over g_list and runs `during` from the edit
// box's action, then the further events, then cancels.
void withDialog(std::function<void()> during, std::initializer_list<const wchar_t*> more = {}, int initial = -1) {
    int status = -1;
    g_during = std::move(during);
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_EQ(PDB_New_Begin(L"zahl", 1, &g_channel, nullptr), 1);
    ASSERT_EQ(PDB_Inp_List(g_channel, initial, L"liste", &g_list, 0, 0), 1);
    ASSERT_EQ(PDB_Button_Edt(g_channel, runDuring, L"", L"wert", 3, nullptr, 0), 1);
    // Leaving the box after typing is what triggers runDuring, so the operation comes before the
    // further events.
    events({L"dcl wert type \"x\" leave"});
    for (const wchar_t* e : more) events({e});
    events({L"dcl cn_but action"});
    // The channel stays open on return so that a test can still read the widget; the test or
    // TearDown ends it.
    PDB_New_Start(g_channel, &status);
    g_during = nullptr;
}

void build(std::initializer_list<std::pair<const wchar_t*, int>> list) {
    // The old entries are deleted first, so build({}) serves to empty the list.
    PDB_Dl_Liste(&g_list);
    for (const auto& [text, selected] : list) ASSERT_EQ(PDB_Cr_Liste(&g_list, text, selected, entryAction, -1), 1);
}

class ListBox : public ::testing::Test {
protected:
    void SetUp() override {
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        win::ui::setStrict(false);
        aced::output::setEcho(false);
        dcl::clearStartedDialogs();
        ASSERT_EQ(PDB_Init(L"t"), 1);
        g_entryActions = 0;
    }
    void TearDown() override {
        // The channel is ended before its list is deleted, because the list box was set up on
        // g_list.
        if (g_channel >= 0) PDB_New_End(g_channel);
        g_channel = -1;
        if (PDB_IsPDBStart()) PDB_Ende();
        PDB_Dl_Liste(&g_list);
        win::ui::inputQueue().clear();
    }
};

TEST(EntryLists, BuildInOrderAndSortedWithoutDuplicates) {
    PDB_LIST_EL* head = nullptr;
    ASSERT_EQ(PDB_Cr_Liste(&head, L"a", 0, nullptr, -1), 1);
    EXPECT_EQ(head->number, 0);
    PDB_Cr_Liste(&head, L"b", 0, nullptr, 7);
    PDB_Cr_Liste(&head, L"c", 0, nullptr, -1);
    PDB_Cr_Liste(&head, L"d", 0, nullptr, -1);
    // A number of -1 means the entry's own position: "c" gets 2, not 8, although "b" before it
    // carries 7.
    EXPECT_EQ(entries(head), (std::vector<Entry>{{L"a", 0, 0}, {L"b", 7, 0}, {L"c", 2, 0}, {L"d", 3, 0}}));
    EXPECT_EQ(PDB_ListElementsCount(head), 4);
    PDB_Dl_Liste(&head);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(PDB_ListElementsCount(head), 0);

    // Sorting and the search for duplicates ignore case. "Alpha" goes before "beta", and "alpha"
    // is dropped although the call returns 1; the numbers then run from 0 to 2.
    for (const wchar_t* text : {L"beta", L"Alpha", L"alpha", L"Gamma"}) EXPECT_EQ(PDB_Cr_L_Srt(&head, text, 0, nullptr), 1);
    EXPECT_EQ(entries(head), (std::vector<Entry>{{L"Alpha", 0, 0}, {L"beta", 1, 0}, {L"Gamma", 2, 0}}));
    PDB_Dl_Liste(&head);
}

TEST_F(ListBox, OperationsKeepEntriesAndTileInStep) {
    struct Case {
        const char* desc;
        std::vector<std::pair<const wchar_t*, int>> start;
        std::function<void()> operation;
        std::vector<Entry> after;
    };
    // Entries are renumbered after each change: removing 1 and 3 of five leaves "0", "2" and "4"
    // with the numbers 0, 1 and 2. Appending with selection takes the mark from "c". An insert at
    // the end reports 1 yet leaves the list and its selection alone.
    const std::vector<Case> cases = {
        {"append selecting the new entry", {{L"a", 0}, {L"b", 0}, {L"c", 1}},
         [] { EXPECT_EQ(PDB_Add_List(g_channel, L"liste", L"d", nullptr, 1), 1); },
         {{L"a", 0, 0}, {L"b", 1, 0}, {L"c", 2, 0}, {L"d", 3, 1}}},
        {"insert first", {{L"a", 0}, {L"b", 0}},
         [] { EXPECT_EQ(PDB_Ins_List(g_channel, L"liste", L"n", nullptr, 0, 0, &g_list), 1); },
         {{L"n", 0, 0}, {L"a", 1, 0}, {L"b", 2, 0}}},
        {"insert at the end inserts nothing", {{L"a", 0}, {L"b", 1}},
         [] { EXPECT_EQ(PDB_Ins_List(g_channel, L"liste", L"n", nullptr, 1, 2, &g_list), 1); },
         {{L"a", 0, 0}, {L"b", 1, 0}}},
        {"remove selected", {{L"0", 0}, {L"1", 1}, {L"2", 0}, {L"3", 1}, {L"4", 0}},
         [] { EXPECT_EQ(PDB_DeleteSlctStr(g_channel, L"liste", &g_list), 1); },
         {{L"0", 0, 0}, {L"2", 1, 0}, {L"4", 2, 0}}},
        {"remove all", {{L"0", 1}, {L"1", 1}},
         [] {
             EXPECT_EQ(PDB_DeleteSlctStr(g_channel, L"liste", &g_list), 1);
             // The widget has its own pointer to the entries, which has to become null along with
             // g_list.
             EXPECT_EQ(PDB_Widg_Adr(g_channel) ? PDB_Typ_Widg(g_channel, 4, L"liste")->list : nullptr, nullptr);
         },
         {}},
        {"select a position", {{L"a", 1}, {L"b", 0}},
         [] {
             EXPECT_EQ(PDB_Slc_List(g_channel, L"liste", 2), 1);  // the count: no change
             EXPECT_EQ(PDB_ListReadSelectInt(g_channel, L"liste"), 0);
             EXPECT_EQ(PDB_Slc_List(g_channel, L"liste", 1), 1);
             EXPECT_EQ(std::wstring(PDB_ListReadSelectStr(g_channel, L"liste")), L"b");
         },
         {{L"a", 0, 0}, {L"b", 1, 1}}},
        {"nothing selected", {{L"a", 0}},
         [] {
             EXPECT_EQ(PDB_ListReadSelectInt(g_channel, L"liste"), -1);
             EXPECT_EQ(PDB_ListReadSelectStr(g_channel, L"liste"), nullptr);
             // Changing a text needs no selection, just a valid position; with one entry, 0 works
             // and 1 is refused.
             EXPECT_EQ(PDB_ListChangeStringByKanal(g_channel, L"liste", L"z", 0), 1);
             EXPECT_EQ(PDB_ListChangeStringByKanal(g_channel, L"liste", L"z", 1), 0);  // beyond the list
         },
         {{L"z", 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        build({});
        for (const auto& [text, selected] : c.start) PDB_Cr_Liste(&g_list, text, selected, entryAction, -1);
        withDialog(c.operation);
        EXPECT_EQ(entries(g_list), c.after);
        std::vector<std::wstring> shown;
        for (const auto& e : c.after) shown.push_back(e.text);
        EXPECT_EQ(g_shown, shown);
        PDB_New_End(g_channel);
        // Reset so that TearDown does not end the same channel a second time.
        g_channel = -1;
    }
}

TEST_F(ListBox, MultipleSelectionClickRunsNoEntryAction) {
    build({{L"0", 0}, {L"1", 0}, {L"2", 0}, {L"3", 0}, {L"4", 0}, {L"5", 0}, {L"6", 0}, {L"7", 0}});
    withDialog([] {}, {L"dcl liste action value \"2 5 7\""}, 0);
    // With several entries selected, the box's value is the last number in the click, here 7 of "2
    // 5 7".
    EXPECT_EQ(PDB_Typ_Widg(g_channel, 4, L"liste")->value.integer, 7);
    std::vector<int> selected;
    for (const auto& e : entries(g_list))
        if (e.selected) selected.push_back(e.number);
    EXPECT_EQ(selected, (std::vector<int>{2, 5, 7}));
    // All eight entries were built with entryAction, so a count of 0 shows that the click ran none
    // of them.
    EXPECT_EQ(g_entryActions, 0);
}

TEST_F(ListBox, MissingKeyAndMissingBox) {
    build({{L"a", 1}});
    withDialog([] {
        EXPECT_EQ(PDB_Add_List(g_channel, nullptr, L"x", nullptr, 0), 0);
        EXPECT_EQ(PDB_Dlt_List(g_channel, L"nix"), 0);
        EXPECT_EQ(PDB_ListReadSelectInt(g_channel, L"nix"), -1);
        PDB_LIST_EL* none = nullptr;
        // An empty list gives 0 without a message, as the unknown key does with -1 one call
        // earlier; the two boxes below come from the first two calls.
        EXPECT_EQ(PDB_Ins_List(g_channel, L"liste", L"x", nullptr, 0, 0, &none), 0);
    });
    EXPECT_EQ(boxes(), (std::vector<std::wstring>{L"Kein \"key\" wurde für \"PDB_Add_List\" angegeben !",
                                                  L"Liste \"nix\" wurde beim Zeilelöschen nicht gefunden !"}));
}

}  // namespace
