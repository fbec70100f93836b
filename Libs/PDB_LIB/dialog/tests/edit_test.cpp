// Edit boxes through the loaded DorvanUI.arx: the number checks with their print formats, the
// limits, the allowed beginnings of text boxes and the box's action after every change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PDB_Dialog.h"
#include "toolkit_session.h"
#include "aced/output.h"
#include "dcl/dialogs.h"

namespace {

using namespace pdb_test;

// Types texts into an edit box and checks what the box holds afterwards. The helper typeInto
// queues the typing and a cancel before it starts the dialog, then copies the box's text, state
// and value out before the channel is closed. The table test compares that copy with its row,
// while the number checks are also called directly, without a session. Their widths and decimals
// account for the normalised texts in the table. The action counter is shared by all rows, so it
// is zeroed before each dialog.
int g_actions = 0;
void countAction() { ++g_actions; }

// Copies of what the box held, so the result stays usable after PDB_New_End; the numbers stay 0
// unless the value type calls for them.
struct EditResult {
    std::wstring text;
    double real = 0;
    int integer = 0;
    uint32_t state = 0;
    std::vector<std::wstring> boxes;
};

// Shows dialog "zahl" with the box "wert" (initial text "1"), types the text and cancels.
EditResult typeInto(int valueType, std::vector<const wchar_t*> checks, const std::wstring& typed) {
    // The transcript is emptied first so that the messages collected at the end belong to this
    // text alone.
    win::ui::clearTranscript();
    EditResult r;
    int16_t channel = -1;
    int status = -1;
    // A list of checks ends with a null pointer. An empty one is passed as null instead, and since
    // the vector is a copy the caller's table stays unchanged.
    if (!checks.empty()) checks.push_back(nullptr);
    EXPECT_EQ(PDB_New_Begin(L"zahl", 1, &channel, nullptr), 1);
    EXPECT_EQ(PDB_Button_Edt(channel, countAction, L"1", L"wert", valueType, checks.empty() ? nullptr : checks.data(), 0), 1);
    std::wstring event = L"dcl wert type \"" + typed + L"\" leave";
    // Both events are queued before the start because PDB_New_Start returns only when the dialog
    // has been closed.
    events({event.c_str(), L"dcl cn_but action"});
    PDB_New_Start(channel, &status);
    // The widget is looked up after the dialog has returned but before PDB_New_End gives up the
    // channel.
    if (PDB_WIDGET* w = PDB_Typ_Widg(channel, 8, L"wert")) {
        r.text = w->text;
        r.state = w->state;
        if (valueType == 1) r.real = w->value.real;
        if (valueType == 2) r.integer = w->value.integer;
    }
    PDB_New_End(channel);
    r.boxes = boxes();
    return r;
}

class EditBox : public ::testing::Test {
protected:
    void SetUp() override {
        win::ui::inputQueue().clear();
        win::ui::setStrict(false);
        aced::output::setEcho(false);
        dcl::clearStartedDialogs();
        ASSERT_EQ(PDB_Init(L"t"), 1);
        g_actions = 0;
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp failed, so the session is ended only if
        // it was started.
        if (PDB_IsPDBStart()) PDB_Ende();
        win::ui::inputQueue().clear();
    }
};

TEST(NumberChecks, FormatsOfRealAndIntegerTexts) {
    struct Case {
        const wchar_t* text;
        int result, width, exponent, decimals;
    };
    // Leading blanks do not count: "   3.25" has width 4 and 2 decimals. Without a point the
    // decimals are 3. A sign at the end is left out of the width and takes one decimal away, so
    // "10.04-" gives width 5 and 1 decimal.
    const Case reals[] = {
        {L"12", 1, 2, 0, 3},      {L"   3.25", 1, 4, 0, 2}, {L"3.", 1, 2, 0, 0},     {L".5", 1, 2, 0, 1},
        {L"5-", 1, 1, 0, 2},      {L"10.04-", 1, 5, 0, 1},  {L"1.5E3", 1, 5, 1, 2},  {L"", 1, 0, 0, 3},
        {L"1..2", 0, 4, 0, 0},    {L"-5+", 0, 3, 0, 3},     {L"1E2E3", 0, 5, 1, 3},  {L"-1.5E-3", 1, 7, 1, 2},
    };
    for (const auto& c : reals) {
        SCOPED_TRACE(testing::Message() << "real " << std::string(c.text, c.text + wcslen(c.text)));
        // The outputs start at -9, a value no row expects, so an output left unwritten shows up.
        int16_t width = -9, decimals = -9;
        int32_t exponent = -9;
        EXPECT_EQ(PDB_CheckReal(c.text, &width, &exponent, &decimals), c.result);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(exponent, c.exponent);
        if (c.result) {
            EXPECT_EQ(decimals, c.decimals);
        }
    }
    int16_t width = 0;
    int32_t exponent = 0;
    int16_t decimals = 0;
    // A null text is accepted and yields a default format, unlike the empty text above with its
    // width of 0.
    EXPECT_EQ(PDB_CheckReal(nullptr, &width, &exponent, &decimals), 1);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(decimals, 3);

    const struct {
        const wchar_t* text;
        // For a refused sign or letter the width counts up to and including that character: "12-3"
        // gives 3 and "--1" gives 2. "40000" is read whole and refused because it exceeds 16 bits.
        int result, width;
    } ints[] = {{L"+5", 1, 2}, {L"  -32768", 1, 6}, {L"12a", 0, 3}, {L"12-3", 0, 3},
                {L"40000", 0, 5}, {L"--1", 0, 2}, {L"", 1, 0}, {nullptr, 1, 3}};
    for (const auto& c : ints) {
        SCOPED_TRACE(c.text ? std::string(c.text, c.text + wcslen(c.text)) : std::string("null"));
        int16_t w = -9;
        EXPECT_EQ(PDB_CheckInt(c.text, &w), c.result);
        EXPECT_EQ(w, c.width);
    }
}

TEST_F(EditBox, NormalisesAcceptedTextsAndRefusesOthers) {
    const wchar_t* reals[] = {L"0", L"10"};
    const wchar_t* allowed[] = {L"A", L"B"};
    struct Case {
        const char* desc;
        int type;
        std::vector<const wchar_t*> checks;
        std::wstring typed, text;
        double real;
        int integer;
        uint32_t state;
        std::vector<std::wstring> boxes;
    };
    // Accepted numbers are printed with the width and decimals of the check, then read back.
    // "10.04-" becomes " 10.0" with 1 decimal, so the value is 10 and passes the limit of 10. A
    // refused text puts back the initial "1", shown as "1.000" in a real box, and gives state 3.
    // The 80 characters also bring back "1", but with state 1 and no message.
    const std::vector<Case> cases = {
        {"real", 1, {}, L"12", L"12.000", 12, 0, 1, {}},
        {"leading blanks", 1, {}, L"  3.25", L"3.25", 3.25, 0, 1, {}},
        {"point at the end", 1, {}, L"3.", L" 3", 3, 0, 1, {}},
        {"point first", 1, {}, L".5", L"0.5", 0.5, 0, 1, {}},
        {"sign at the end", 1, {}, L"5-", L"5.00", 5, 0, 1, {}},
        {"comma", 1, {}, L"12,5", L"1.000", 0, 0, 3, {L"Gleitkommaeingabe hat unzulässiges Symbol  \",\" !"}},
        {"exponent", 1, {}, L"1.5E3", L"1.50E+003", 1500, 0, 1, {}},
        {"empty", 1, {reals[0], reals[1]}, L"", L"0.000", 0, 0, 1, {}},
        {"limits read back", 1, {reals[0], reals[1]}, L"10.04-", L" 10.0", 10, 0, 1, {}},
        {"above the limits", 1, {reals[0], reals[1]}, L"10.5", L"1.000", 0, 0, 3,
         {L"Gleitkommaeingabe \"10.500\" liegt außerhalb der gültigen Begrenzung (\"0.000\" ... \"10.000\")!"}},
        {"integer", 2, {}, L"+5", L" 5", 0, 5, 1, {}},
        {"integer letter", 2, {}, L"12a", L"1", 0, 0, 3, {}},
        {"integer inner sign", 2, {}, L"12-3", L"1", 0, 0, 3, {}},
        {"integer beyond 16 bits", 2, {}, L"40000", L"1", 0, 0, 3, {}},
        {"integer limits", 2, {L"0", L"9"}, L"12", L"1", 0, 0, 3,
         {L"Ganzzahleingabe \"12\" liegt außerhalb der gültigen Begrenzung\"0\" ... \"9\"!"}},
        {"allowed beginning", 3, {allowed[0], allowed[1]}, L"Abc", L"Abc", 0, 0, 1, {}},
        {"beginnings by case", 3, {allowed[0], allowed[1]}, L"abc", L"1", 0, 0, 3,
         {L"Die Zeichenkette \"abc\" wurde nicht erlaubt !"}},
        {"no empty", 3, {L"no_empty", allowed[0]}, L"", L"1", 0, 0, 3, {L"Die leere Zeile wurde nicht erlaubt !"}},
        {"no empty, any other", 3, {L"NO_EMPTY", allowed[0]}, L"xyz", L"xyz", 0, 0, 1, {}},
        {"any text", 3, {}, L"xyz", L"xyz", 0, 0, 1, {}},
        {"80 characters", 3, {}, std::wstring(80, L'x'), L"1", 0, 0, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        g_actions = 0;
        EditResult r = typeInto(c.type, c.checks, c.typed);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.state, c.state);
        // The number is compared only for accepted texts; the zeros in the refused rows are
        // fillers.
        if (c.type == 1 && c.state == 1) {
            EXPECT_DOUBLE_EQ(r.real, c.real);
        }
        if (c.type == 2 && c.state == 1) {
            EXPECT_EQ(r.integer, c.integer);
        }
        EXPECT_EQ(r.boxes, c.boxes);
        EXPECT_EQ(g_actions, 1);  // also after a refusal
    }
}

}  // namespace
