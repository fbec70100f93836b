// The picture chooser: vector image files read a page at a time, paged in the chooser dialog,
// the chosen picture's number, and the slides of a slide family.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BLD_Bild.h"
#include "PDB_Dialog.h"
#include "ArchCService.h"
#include "ZubAdsSysVar.h"
#include "rxclass.h"
#include "rxdict.h"
#include "rxservice.h"
#include "aced/output.h"
#include "adscodes.h"
#include "dcl/dialogs.h"
#include "toolkit_session.h"

namespace {

using namespace pdb_test;

// The chooser's dialogs: the set "bilder" and the enlarged view.
constexpr const char* kChooserDcl =
    "bilder : dialog {\n"
    "  : row { : button { key = \"vk_begn\"; } : button { key = \"vk_prev\"; } : button { key = \"vk_next\"; }\n"
    "          : button { key = \"vk_ende\"; } : button { key = \"vk_zoom\"; } : button { key = \"vk_data\"; } }\n"
    "  : row { : image_button { key = \"vk_01\"; width = 10; height = 5; } : image_button { key = \"vk_02\"; width = 10; height = 5; }\n"
    "          : image_button { key = \"vk_03\"; width = 10; height = 5; } : image_button { key = \"vk_04\"; width = 10; height = 5; } }\n"
    "  : row { : image_button { key = \"vk_05\"; width = 10; height = 5; } : image_button { key = \"vk_06\"; width = 10; height = 5; }\n"
    "          : image_button { key = \"vk_07\"; width = 10; height = 5; } : image_button { key = \"vk_08\"; width = 10; height = 5; } }\n"
    "  : row { : text { key = \"tk_01\"; } : text { key = \"tk_02\"; } : text { key = \"tk_03\"; } : text { key = \"tk_04\"; } }\n"
    "  : row { : text { key = \"tk_05\"; } : text { key = \"tk_06\"; } : text { key = \"tk_07\"; } : text { key = \"tk_08\"; } }\n"
    "  : row { : button { key = \"ok_but\"; } : button { key = \"cn_but\"; } }\n"
    "}\n"
    "vk_zoom : dialog {\n"
    "  : image_button { key = \"vk_zm\"; width = 20; height = 10; } : text { key = \"tk_zm\"; }\n"
    "  : row { : button { key = \"ok_but\"; } : button { key = \"cn_but\"; } }\n"
    "}\n";

// One picture as writeSet stores it. Its pairs go into the data file unchanged, so a test can
// write malformed elements, and the overrides let the index record disagree with the data.
struct Picture {
    std::wstring name;
    std::vector<std::pair<float, float>> pairs;
    int colour = 7;
    // Overrides of the record's data offset and length (-1: as written).
    int64_t offset = -1, length = -1;
};

void put32(std::string& out, uint32_t v) {
    // Writes the lowest byte first, the order in which the chooser's reader puts the number
    // together.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// "<set>.ind" and "<set>.inf" in the test folder, the chooser's current folder.
void writeSet(const std::string& set, const std::vector<Picture>& pictures) {
    std::string index, data;
    for (const Picture& p : pictures) {
        // A picture's data begins where that of the pictures before it ends. Three pairs take 24
        // bytes, so a second picture after such a one starts at 24.
        const uint32_t offset = static_cast<uint32_t>(data.size());
        for (auto [a, b] : p.pairs) {
            uint32_t bits;
            std::memcpy(&bits, &a, 4);
            put32(data, bits);
            std::memcpy(&bits, &b, 4);
            put32(data, bits);
        }
        std::string name(160, '\0');
        // Only the low byte of each character is stored and the high byte stays zero, so names
        // must be plain ASCII. A name under 80 characters is ended by the zeros already in the
        // field.
        for (std::size_t i = 0; i < p.name.size() && i < 80; ++i) name[2 * i] = static_cast<char>(p.name[i]);
        index += name;
        put32(index, p.offset >= 0 ? static_cast<uint32_t>(p.offset) : offset);
        put32(index, p.length >= 0 ? static_cast<uint32_t>(p.length) : static_cast<uint32_t>(p.pairs.size() * 8));
        index += static_cast<char>(p.colour & 0xff);
        index += static_cast<char>((p.colour >> 8) & 0xff);
        // Fills the record up to its fixed size: 160 + 4 + 4 + 2 + 2 = 172 bytes. Any other total
        // would shift every later record.
        index += std::string(2, '\0');
    }
    // The streams are temporaries, closed at the end of their statements, so both files are
    // complete before a test opens them.
    std::ofstream(folder().file(set + ".ind"), std::ios::binary) << index;
    std::ofstream(folder().file(set + ".inf"), std::ios::binary) << data;
}

// A picture of one line of colour 1 from (0, 0) to (i, 1).
Picture line(int i) { return {L"P" + std::to_wstring(i), {{2, 1}, {0, 0}, {static_cast<float>(i), -1}}}; }

// The chooser takes a plain function as its action, which cannot carry captures. The test's
// closure is therefore kept here and called through runDuring.
std::function<void()> g_during;
void runDuring() {
    if (g_during) g_during();
}

class Chooser : public ::testing::Test {
protected:
    void SetUp() override {
        // The sets are opened by bare name, so the current folder must be the one writeSet writes
        // to.
        std::filesystem::current_path(folder().path());
        std::ofstream(folder().file("pics.dcl")) << kChooserDcl;
        // Input, transcript and started dialogs are shared by the whole process, so what an
        // earlier test left there is cleared before the toolkit starts.
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        win::ui::setStrict(false);
        aced::output::setEcho(false);
        dcl::clearStartedDialogs();
        ASSERT_EQ(PDB_Init(L"pics"), 1);
    }
    void TearDown() override {
        // The set is ended while the toolkit still runs. The check after it is needed because a
        // test may already have ended the toolkit itself.
        BLD_A_Ende();
        if (PDB_IsPDBStart()) PDB_Ende();
        win::ui::inputQueue().clear();
        // The closure may refer to locals of the finished test, so it must not outlive it.
        g_during = nullptr;
    }

    // Begins the vector set "bilder", reads the first page and runs the dialog on the events;
    // `during` runs from the dialog's "vk_data" button. The number chosen, -1 for none.
    int choose(int pageSize, std::initializer_list<const wchar_t*> list, std::function<void()> during = {}) {
        g_during = std::move(during);
        EXPECT_EQ(BLD_A_Beginn(pageSize, L"bilder", 1, runDuring, 2, nullptr, 0), 1);
        EXPECT_EQ(BLD_A_Open(), 1);
        EXPECT_EQ(BLD_A_Read_1(), 1);
        // The events are queued before the dialog starts, because BLD_A_Vekt_Vorb runs it and
        // takes them from the queue. They must include the one that closes it.
        events(list);
        int16_t channel = -1;
        EXPECT_EQ(BLD_A_Vekt_Vorb(&channel), 1);
        EXPECT_GE(channel, 0);
        int number = -1;
        // Asked after the dialog has ended, so this is the number the chooser kept; after a cancel
        // without a choice the result is -1.
        return BLD_A_Vekt_Numm(&number) ? number : -1;
    }

    static bool enabled(const wchar_t* key) {
        const dcl::TileView* tile = dcl::topTile(key);
        // A tile that is not in the top dialog counts as disabled, so a mistyped key shows up as
        // false.
        return tile != nullptr && tile->enabled;
    }

    // Vector lines drawn in the tile's last painting, with their colour.
    static std::vector<int> lineColours(const wchar_t* key) {
        std::vector<int> colours;
        const dcl::TileView* tile = dcl::topTile(key);
        if (tile == nullptr || tile->paintings.empty()) return colours;
        // Only the latest painting counts, so lines drawn for an earlier page do not add to the
        // result.
        for (const auto& op : tile->paintings.back())
            if (op.kind == dcl::ImageOp::Kind::Vector && op.colour < 256) colours.push_back(op.colour);  // not the frame
        return colours;
    }
};

// Covers both sides of each limit: set names of 8 and 9 characters, and page sizes of 0, 1, 8 and
// 9. "abcdefgh" is accepted although no files of that name are written, so beginning a set does
// not depend on them.
TEST_F(Chooser, BeginRefusesBadSetNamesAndPageSizes) {
    writeSet("bilder", {line(1)});
    const struct {
        const wchar_t* set;
        int pageSize;
        int result;
    } cases[] = {
        {L"bilder", 8, 1}, {L"abcdefgh", 1, 1}, {L"abcdefghi", 8, 0}, {L"", 8, 0},
        {nullptr, 8, 0},   {L"bilder", 0, 0},   {L"bilder", 9, 0},
    };
    // The order of the cases matters: the last one is refused, and the calls after the loop rely
    // on no set being started then.
    for (const auto& c : cases)
        EXPECT_EQ(BLD_A_Beginn(c.pageSize, c.set, 1, nullptr, 2, nullptr, 0), c.result)
            << (c.set ? std::wstring(c.set).size() : 99) << " " << c.pageSize;
    // Not started: nothing to open, read or show.
    EXPECT_EQ(BLD_A_Open(), 0);
    EXPECT_EQ(BLD_A_Read_1(), 0);
    int16_t channel = -1;
    EXPECT_EQ(BLD_A_Vekt_Vorb(&channel), 0);
    // From here on the toolkit is down, which is the case TearDown checks for before ending it.
    PDB_Ende();
    EXPECT_EQ(BLD_A_Beginn(8, L"bilder", 1, nullptr, 2, nullptr, 0), 0);  // the toolkit is not started
    EXPECT_EQ(BLD_A_Ende(), 0);
}

// Three pictures on a page of eight enable the first three places. With no further page in either
// direction, all four paging buttons stay disabled.
TEST_F(Chooser, PartialFirstPageLeavesNothingToPageTo) {
    writeSet("bilder", {line(1), line(2), line(3)});
    std::vector<bool> places, buttons;
    const int chosen = choose(8, {L"dcl vk_data action", L"dcl cn_but action"}, [&] {
        for (const wchar_t* key : {L"vk_01", L"vk_02", L"vk_03", L"vk_04", L"vk_08"}) places.push_back(enabled(key));
        for (const wchar_t* key : {L"vk_begn", L"vk_prev", L"vk_next", L"vk_ende"}) buttons.push_back(enabled(key));
    });
    EXPECT_EQ(places, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(buttons, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(chosen, -1);  // none chosen
}

// Each picture tries one rule of the pair format or of the record checks. The unreadable ones come
// last, so the first three places can be compared by the colours of their lines.
TEST_F(Chooser, PairsBecomeElements) {
    writeSet("bilder", {
                           {L"one line", {{2, 5}, {0, 0}, {10, -4}}},
                           // A y of exactly 0 does not end the element: three points, two lines.
                           {L"zero y", {{2, 3}, {0, 0}, {5, 0}, {10, -4}}},
                           // Pairs after the last ended element are ignored.
                           {L"open tail", {{2, 4}, {0, 0}, {1, -1}, {2, 6}, {3, 3}}},
                           // No element is complete.
                           {L"unended", {{2, 4}, {0, 0}, {1, 1}}},
                           // A kind that is no number.
                           {L"not a number", {{std::nanf(""), 4}, {0, 0}, {1, -1}}},
                           // Data beyond the data file, and a length that is no multiple of 8.
                           {L"beyond", {{2, 4}, {0, 0}, {1, -1}}, 7, 1000000, 24},
                           {L"odd length", {{2, 4}, {0, 0}, {1, -1}}, 7, 0, 12},
                       });
    std::vector<std::vector<int>> colours;
    std::vector<bool> places;
    // The tiles are looked at from the action, while the dialog is still open; after the cancel it
    // is no longer the top dialog.
    choose(8, {L"dcl vk_data action", L"dcl cn_but action"}, [&] {
        for (const wchar_t* key : {L"vk_01", L"vk_02", L"vk_03", L"vk_04", L"vk_05", L"vk_06", L"vk_07"}) {
            colours.push_back(lineColours(key));
            places.push_back(enabled(key));
        }
    });
    // Stops here if the action did not run, since the lines below index into the vector.
    ASSERT_EQ(colours.size(), 7u);
    EXPECT_EQ(colours[0], (std::vector<int>{5}));
    EXPECT_EQ(colours[1], (std::vector<int>{3, 3}));
    EXPECT_EQ(colours[2], (std::vector<int>{4}));
    // All seven records are taken, but the last four yield no image and their places stay
    // disabled.
    EXPECT_EQ(places, (std::vector<bool>{true, true, true, false, false, false, false}));
}

// Tests the limit from both sides, with one picture of 101 points and one of 100.
TEST_F(Chooser, ElementOfMoreThanAHundredPointsMakesThePictureUnreadable) {
    Picture big{L"big", {{2, 1}}};
    // The y of 1 keeps the element open through all hundred points; only the pair added after the
    // loop ends it.
    for (int i = 0; i < 100; ++i) big.pairs.push_back({static_cast<float>(i), 1});
    big.pairs.push_back({100, -1});  // the 101st point
    Picture fits = big;
    // Index 0 holds the header pair, so this removes the first point and leaves the closing one in
    // place.
    fits.pairs.erase(fits.pairs.begin() + 1);  // 100 points
    writeSet("bilder", {big, fits});
    std::vector<bool> places;
    choose(2, {L"dcl vk_data action", L"dcl cn_but action"}, [&] {
        places = {enabled(L"vk_01"), enabled(L"vk_02")};
    });
    // The unreadable picture keeps its place, and the good one after it does not move up into the
    // first.
    EXPECT_EQ(places, (std::vector<bool>{false, true}));
}

// The third tile is chosen each time, so the expected number is the page's first picture plus 2.
// Twenty pictures on pages of eight begin at 0, 8 and 16, while the jump to the end shows 12 to 19
// and so gives 14. One page back from there begins at 4 and gives 6.
TEST_F(Chooser, ChosenNumberCountsFromTheStartOfTheSet) {
    std::vector<Picture> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back(line(i + 1));
    writeSet("bilder", twenty);
    const struct {
        const char* desc;
        std::vector<const wchar_t*> moves;
        int expected;
    } cases[] = {
        {"first page", {}, 2},
        {"second page", {L"dcl vk_next action"}, 10},
        // From the partial last page (16 to 19) one page back is 8 to 15, not 4 to 11.
        {"back from the partial last page", {L"dcl vk_next action", L"dcl vk_next action", L"dcl vk_prev action"}, 10},
        {"last page: the last eight", {L"dcl vk_ende action"}, 14},
        {"back from the last page", {L"dcl vk_ende action", L"dcl vk_prev action"}, 6},
        {"back to the first", {L"dcl vk_next action", L"dcl vk_begn action"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // Queued ahead of the events choose adds, so the paging is done before the third tile is
        // pressed.
        for (const wchar_t* move : c.moves) events({move});
        std::vector<std::wstring> names;
        std::vector<bool> buttons;
        const int chosen = choose(8, {L"dcl vk_03 action", L"dcl vk_data action", L"dcl ok_but action"}, [&] {
            const dcl::TileView* name = dcl::topTile(L"tk_03");
            names.push_back(name ? name->value : L"?");
            int during = -1;
            // The number can already be asked for while the dialog is open, and must agree with
            // the one kept after it.
            EXPECT_EQ(BLD_A_Vekt_Numm(&during), 1);
            EXPECT_EQ(during, c.expected);
        });
        EXPECT_EQ(chosen, c.expected);
        ASSERT_EQ(names.size(), 1u);
        // Numbers count from 0 but the pictures are named from P1, so number 10 shows "P11". This
        // ties the number to the picture actually displayed.
        EXPECT_EQ(names[0], L"P" + std::to_wstring(c.expected + 1));
        // Ends the set so that the next case begins again at the first page.
        BLD_A_Ende();
    }
}

TEST_F(Chooser, EndGivesTheStoredResult) {
    writeSet("bilder", {line(1)});
    // The result is stored from within the dialog, which is then cancelled, so the 7 below does
    // not depend on how the dialog was closed.
    choose(1, {L"dcl vk_data action", L"dcl cn_but action"}, [] { BLD_Set_BLD_Ok_Ende(7); });
    EXPECT_EQ(BLD_A_Ende(), 7);
    EXPECT_EQ(BLD_A_Ende(), 0);  // forgotten
}

TEST_F(Chooser, ZoomShowsTheChosenPictureEnlarged) {
    writeSet("bilder", {line(1), {L"red", {{2, 1}, {0, 0}, {4, -4}}, 2}});
    std::vector<std::wstring> started;
    // Two cancels are needed: the first closes the enlarged view and the second the set's dialog
    // beneath it.
    choose(2, {L"dcl vk_02 action", L"dcl vk_zoom action", L"dcl cn_but action", L"dcl cn_but action"});
    // SetUp cleared this record, so the names found here come from this test alone.
    for (const auto& d : dcl::startedDialogs()) started.push_back(d);
    EXPECT_NE(std::find(started.begin(), started.end(), L"vk_zoom"), started.end());
}

// The product variables as the product keeps them: "FEN" names the family folder.
class FamilyVariables : public ArchCService {
public:
    AcRxClass* isA() const override { return acrxFindClass(kArchCServiceName); }
    int setVarRb(const ACHAR*, const resbuf*) override { return 0; }
    // Answers 1 when the variable is known and 0 otherwise. Only "FEN" is known, so the slide
    // tests have to use family 0.
    int getVarRb(const ACHAR* name, resbuf* value) override {
        if (std::wstring(name) != L"FEN") return 0;
        // The closing backslash is deliberate: the paths expected by the tests have a single one
        // before the member, so it must be dropped when they are built.
        const std::wstring folder = L"C:\\fam\\";
        value->restype = RTSTR;
        // The text needs its own memory because `folder` ends with this call. The extra unit holds
        // the terminating zero, which the copy below includes.
        value->resval.rstring = static_cast<ACHAR*>(std::malloc((folder.size() + 1) * sizeof(ACHAR)));
        std::wmemcpy(value->resval.rstring, folder.c_str(), folder.size() + 1);
        return 1;
    }
    int getVarInt(const ACHAR*, int&) override { return 0; }
    int getVarDouble(const ACHAR*, double&) override { return 0; }
    int getVarString(const ACHAR*, CString&) override { return 0; }
    int setVarInt(const ACHAR*, int) override { return 0; }
    int setVarDouble(const ACHAR*, double) override { return 0; }
    int setVarString(const ACHAR*, const ACHAR*) override { return 0; }
};

// Handed to the class registration, which makes the service object through it.
AcRxObject* makeFamilyVariables() { return new FamilyVariables; }

class SlideChooser : public Chooser {
protected:
    void SetUp() override {
        // The base part comes first, as it sets the current folder and starts the toolkit.
        Chooser::SetUp();
        const auto family = folder().path() / "c" / "fam";
        // Members left by an earlier test would show up in the listing, so the family is built
        // anew each time.
        std::filesystem::remove_all(family);
        for (const char* member : {"Oa1", "Ob2", "Ea1", "Oa3"}) std::filesystem::create_directories(family / member);
        std::ofstream(family / "Oa1" / "typ.sld") << "slide";
        std::ofstream(family / "Ob2" / "typ.sld") << "slide";
        std::ofstream(family / "Ea1" / "einbau.sld") << "slide";
        // The class stays registered between tests and is made only once, whereas the service is
        // registered for each test and removed in TearDown.
        if (acrxFindClass(kArchCServiceName) == nullptr) {
            ASSERT_NE(newAcRxClass(kArchCServiceName, L"AcRxObject", 0, 0, 0, makeFamilyVariables), nullptr);
        }
        ASSERT_NE(acrxRegisterService(kArchCServiceName), nullptr);
    }
    void TearDown() override {
        // Runs before the service is removed, so the chooser and toolkit end while the product
        // variables can still be read.
        Chooser::TearDown();
        // Taking the service out of the dictionary hands back the object, which is then deleted
        // here.
        delete acrxServiceDictionary->remove(kArchCServiceName);
    }

    // The slides shown by the picture tiles of a type-slide set of the names.
    std::vector<std::wstring> slidesFor(std::vector<const wchar_t*> names) {
        PDB_LIST_EL* list = nullptr;
        for (const wchar_t* n : names) PDB_Cr_Liste(&list, n, 0, nullptr, -1);
        std::vector<std::wstring> slides;
        // Gathers the picture tiles' texts by walking the widget list while the dialog is open.
        // The captured locals outlive the call because the dialog runs within this function.
        g_during = [&] {
            int16_t channel = -1;
            for (PDB_WIDGET* w = PDB_Widg_Adr(channel = 0); w; w = w->next)
                if (w->kind == 6) slides.push_back(w->text);
        };
        // A refused set leaves the result empty, which the test of a wrongly cased name relies on.
        if (BLD_A_Beginn(8, L"bilder", 1, runDuring, 0, list, 0) == 1) {
            EXPECT_EQ(BLD_A_Open(), 1);
            EXPECT_EQ(BLD_A_Read_1(), 1);
            events({L"dcl vk_data action", L"dcl cn_but action"});
            int16_t channel = -1;
            EXPECT_EQ(BLD_A_Vekt_Vorb(&channel), 1);
        }
        // The test made the list and frees it, whether or not the set could begin.
        PDB_Dl_Liste(&list);
        return slides;
    }
};

// The slides come in the order of the folder listing, not of the names: asking for "a3" and "a1"
// shows "a1" first. "Ea1" does not appear, as type slides take only members with the letter O.
TEST_F(SlideChooser, MembersOfTheNameListWithTheirSlides) {
    EXPECT_EQ(slidesFor({L"a1"}), (std::vector<std::wstring>{L"C:\\fam\\Oa1\\typ.sld"}));
    BLD_A_Ende();
    // A member without its slide shows "keinbild" as the host's file search finds it, else a
    // blank (which the tile shows as no slide).
    EXPECT_EQ(slidesFor({L"a3", L"a1"}), (std::vector<std::wstring>{L"C:\\fam\\Oa1\\typ.sld", L""}));
    BLD_A_Ende();
    // Placed in the current folder, where the host's file search finds it.
    std::ofstream(folder().file("keinbild")) << "slide";
    const auto standIn = slidesFor({L"a3"});
    std::filesystem::remove(folder().file("keinbild"));
    // Guards the access to the first element below.
    ASSERT_EQ(standIn.size(), 1u);
    // Looks only for the file name, since the rest of the found path depends on where the test
    // folder lies.
    EXPECT_NE(standIn[0].find(L"keinbild"), std::wstring::npos) << std::string(standIn[0].begin(), standIn[0].end());
    BLD_A_Ende();
    // Names are compared with case; no member named: no set.
    EXPECT_TRUE(slidesFor({L"A1"}).empty());
    EXPECT_EQ(BLD_A_Beginn(8, L"bilder", 1, nullptr, 0, nullptr, 0), 0);  // no name list
}

// With one slide to a page, the first tile's name alone tells which page is shown.
TEST_F(SlideChooser, SlidePagesGoBackAPageAndToTheLastPictures) {
    PDB_LIST_EL* list = nullptr;
    for (const wchar_t* n : {L"a1", L"b2"}) PDB_Cr_Liste(&list, n, 0, nullptr, -1);
    std::vector<std::wstring> shown;
    // The name tile carries the member's name without its kind letter, hence "a1" and not "Oa1"
    // below.
    g_during = [&] {
        const dcl::TileView* name = dcl::topTile(L"tk_01");
        shown.push_back(name ? name->value : L"?");
    };
    ASSERT_EQ(BLD_A_Beginn(1, L"bilder", 1, runDuring, 0, list, 0), 1);
    ASSERT_EQ(BLD_A_Open(), 1);
    ASSERT_EQ(BLD_A_Read_1(), 1);
    // Each "vk_data" records the page reached so far: "a1" at the start, "b2" after the jump to
    // the end, and "a1" again one page back.
    events({L"dcl vk_data action", L"dcl vk_ende action", L"dcl vk_data action", L"dcl vk_prev action",
            L"dcl vk_data action", L"dcl cn_but action"});
    int16_t channel = -1;
    EXPECT_EQ(BLD_A_Vekt_Vorb(&channel), 1);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"a1", L"b2", L"a1"}));
    PDB_Dl_Liste(&list);
}

}  // namespace

// Made before main runs, so the shared environment is in place when the tests start. The test
// framework takes ownership and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new pdb_test::Environment);
