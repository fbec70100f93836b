// Modal dialogs: the order of showing and ending, data exchange and its failures, the driver's
// unanswered rules, focus, keys and reflection.
#include "ui_fixture.h"
#include "winkeys.h"
#include "wintimers.h"

namespace {

// Written by the handlers and spies and read by the tests. It outlives a single dialog, so the
// fixture clears it before each test and the loops clear it for each case.
std::vector<std::string> gLog;

// The log's entries that start with one of the prefixes, joined with blanks.
std::string only(std::initializer_list<const char*> prefixes) {
    std::string s;
    for (const auto& e : gLog)
        for (const char* p : prefixes)
            if (e.rfind(p, 0) == 0) {
                // rfind from position 0 can match only at the start of the entry. The break keeps
                // an entry that fits two prefixes from being added twice.
                s += (s.empty() ? "" : " ") + e;
                break;
            }
    return s;
}

// A control that consumes its own EN_CHANGE: the dialog never sees it.
class ReflectingEdit : public CEdit {
    DECLARE_MESSAGE_MAP()

public:
    int changes = 0;

protected:
    void OnReflectedChange() { ++changes; }
};

BEGIN_MESSAGE_MAP(ReflectingEdit, CEdit)
ON_CONTROL_REFLECT(EN_CHANGE, &ReflectingEdit::OnReflectedChange)
END_MESSAGE_MAP()

class FieldsDialog : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    FieldsDialog() : CDialog(300) {}

    // These values fill the controls when the dialog opens and are read back on OK, so they carry
    // over from one showing to the next.
    CString m_text;
    int m_int = 0;
    double m_double = 1.0;
    int m_check = 0;
    int m_radio = 0;
    int inits = 0;
    // False makes OnCancel log and return without ending the dialog.
    bool cancelWorks = true;
    // True attaches m_edit to 3001 before any text is exchanged, so its reflecting message map is
    // in place from the first exchange on.
    bool subclassFirst = false;
    ReflectingEdit m_edit;

protected:
    // The base call moves the members into the controls. Its result is passed on, so the choice of
    // the initial focus stays with the base class.
    BOOL OnInitDialog() override {
        ++inits;
        gLog.push_back("OnInitDialog");
        BOOL focusDefault = CDialog::OnInitDialog();
        auto* combo = static_cast<CComboBox*>(GetDlgItem(3008));
        combo->AddString(L"beta");
        combo->AddString(L"alpha");
        return focusDefault;
    }
    // Used in both directions. Each range or length check follows the exchange of its own field,
    // because a failure puts the focus on the field exchanged last. A failure leaves by an
    // exception, so the members further down keep their values: too long a text in 3001 leaves
    // m_int untouched.
    void DoDataExchange(CDataExchange* pDX) override {
        if (subclassFirst) DDX_Control(pDX, 3001, m_edit);
        DDX_Text(pDX, 3001, m_text);
        DDV_MaxChars(pDX, m_text, 255);
        DDX_Text(pDX, 3002, m_int);
        DDX_Text(pDX, 3003, m_double);
        DDV_MinMaxDouble(pDX, m_double, 0.01, 3000);
        DDX_Check(pDX, 3004, m_check);
        DDX_Radio(pDX, 3005, m_radio);
    }
    void OnOK() override {
        gLog.push_back("OnOK");
        CDialog::OnOK();
    }
    // Logs the focus and the selection before the base call ends the dialog; this is how the tests
    // see where a failed exchange left the user. A focus on something other than an edit field
    // gives the selection 0-0, no focus gives the id 0.
    void OnCancel() override {
        CWnd* f = GetFocus();
        int s = 0, e = 0;
        if (auto* edit = dynamic_cast<CEdit*>(f)) edit->GetSel(s, e);
        gLog.push_back("OnCancel focus " + std::to_string(f ? f->GetDlgCtrlID() : 0) + " sel " + std::to_string(s) +
                       "-" + std::to_string(e));
        if (cancelWorks) CDialog::OnCancel();
    }
    void OnTextChange() { gLog.push_back("EN_CHANGE 3001"); }
    void OnTextKillFocus() { gLog.push_back("EN_KILLFOCUS 3001"); }
    void OnIntSetFocus() { gLog.push_back("EN_SETFOCUS 3002"); }
    void OnComboKillFocus() { gLog.push_back("CBN_KILLFOCUS 3008"); }
    void OnMixedClicked() { gLog.push_back("BN_CLICKED 3004"); }
    // The result 7 differs from IDOK and IDCANCEL, so a test can tell that the timer ended the
    // dialog.
    void OnTimer(UINT_PTR id) {
        gLog.push_back("WM_TIMER " + std::to_string(id));
        EndDialog(7);
    }
    // Notes which keys read as down at the moment Tab arrives, before the base call hands the
    // message to the dialog manager. GetKeyState is negative while a key is down.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB)
            gLog.push_back(std::string("keys") + (GetKeyState(VK_LSHIFT) < 0 ? " L" : "") +
                           (GetKeyState(VK_RSHIFT) < 0 ? " R" : "") + (GetKeyState(VK_TAB) < 0 ? " Tab" : ""));
        return CDialog::PreTranslateMessage(pMsg);
    }
};

BEGIN_MESSAGE_MAP(FieldsDialog, CDialog)
ON_EN_CHANGE(3001, &FieldsDialog::OnTextChange)
ON_EN_KILLFOCUS(3001, &FieldsDialog::OnTextKillFocus)
ON_EN_SETFOCUS(3002, &FieldsDialog::OnIntSetFocus)
ON_CBN_KILLFOCUS(3008, &FieldsDialog::OnComboKillFocus)
ON_BN_CLICKED(3004, &FieldsDialog::OnMixedClicked)
ON_WM_TIMER()
END_MESSAGE_MAP()

class Dialogs : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        gLog.clear();
    }
};

TEST_F(Dialogs, MissingTemplateReturnsMinusOneAndShowsNothing) {
    CDialog missing(999);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_TRUE(records("open").empty());
    EXPECT_EQ(missing.m_hWnd, nullptr);
}

TEST_F(Dialogs, OkExchangesEveryKindOfFieldAndTheWindowIsGoneAfterwards) {
    script(L"@dialog 300 type 3001 \"Walls\"\n@dialog 300 type 3002 \"-42\"\n@dialog 300 type 3003 \" 2.5 \"\n"
           L"@dialog 300 check 3004 mixed\n@dialog 300 click \"C\"\n@dialog 300 ok\n");
    FieldsDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_text, CString(L"Walls"));
    EXPECT_EQ(dlg.m_int, -42);
    EXPECT_DOUBLE_EQ(dlg.m_double, 2.5);
    EXPECT_EQ(dlg.m_check, BST_INDETERMINATE);
    // The value is the place in the radio group that starts at 3005, counted from zero, so the
    // button captioned C is the third.
    EXPECT_EQ(dlg.m_radio, 2);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure();
}

TEST_F(Dialogs, NextShowingBuildsTheWindowAnewFromTheMembers) {
    FieldsDialog dlg;
    dlg.m_text = L"kept";
    dlg.m_radio = 1;
    // One event for each showing: the first ends with cancel, the second with OK. Nothing is
    // typed, so the second OK reads back what the members put into the new controls.
    script(L"@dialog 300 cancel\n@dialog 300 ok\n");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.inits, 2);
    EXPECT_EQ(dlg.m_text, CString(L"kept"));
    EXPECT_EQ(dlg.m_radio, 1);
    auto snaps = win::ui::transcript();
    int opened = 0;
    for (const auto& r : snaps) opened += r.kind == "open";
    EXPECT_EQ(opened, 2);
}

// A field that does not parse or is out of range: one box, the dialog stays, the focus is on the
// field with its text selected, and the exchange stops there.
TEST_F(Dialogs, FailedExchangeKeepsTheDialogAndSelectsTheField) {
    // The text typed into a control and the box that OK must then show. The number 0 parses but
    // lies below 0.01; 256 letters are one more than the limit.
    struct Case {
        int control;
        std::wstring text;
        const wchar_t* box;
    } cases[] = {
        {3002, L"12a", L"Please enter an integer."},
        {3003, L"x", L"Please enter a number."},
        {3003, L"0", L"Please enter a number between 0.01 and 3000."},
        {3001, std::wstring(256, L'w'), L"Please enter no more than 255 characters."},
    };
    for (const auto& c : cases) {
        // Exactly one box and a log of its own are expected for each case, so the traces of the
        // case before have to go first.
        UiTest::reset();
        gLog.clear();
        std::wstring s = L"@dialog 300 type " + std::to_wstring(c.control) + L" \"" + c.text + L"\"\n@dialog 300 ok\n";
        script(s.c_str());
        FieldsDialog dlg;
        dlg.m_int = 5;
        // The script has nothing after the failed OK, so the dialog is still open and unanswered.
        // The driver then cancels it, which also brings the OnCancel entry into the log.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.control;
        EXPECT_EQ(records("msgbox"), std::vector<std::wstring>{c.box});
        // The selection must cover the whole text: 12a gives 0-3, the 256 letters give 0-256.
        const std::string cancel = "OnCancel focus " + std::to_string(c.control) + " sel 0-" + std::to_string(c.text.size());
        EXPECT_EQ(only({"On"}), "OnInitDialog OnOK " + cancel);
        // A failure in 3001 comes before 3002 is reached. For 3003 the field 3002 has already been
        // read, but it still holds the 5 it was filled with.
        if (c.control != 3002) {
            EXPECT_EQ(dlg.m_int, 5) << "the exchange stops at the failing field";
        }
        win::ui::clearRunFailure();
    }
}

TEST_F(Dialogs, EscapeCloseBoxAndCancelRunOnCancel) {
    for (const wchar_t* event : {L"@dialog 300 cancel\n", L"@dialog 300 close\n", L"@dialog 300 key Esc\n"}) {
        UiTest::reset();
        gLog.clear();
        script(event);
        FieldsDialog dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << win::toUtf8(event);
        // The OnCancel entry goes on with focus and selection, so only the start of the joined log
        // is compared.
        EXPECT_EQ(only({"On"}).rfind("OnInitDialog OnCancel", 0), 0u) << only({"On"});
        EXPECT_FALSE(win::ui::runFailed());
    }
}

TEST_F(Dialogs, UnansweredDialogFiresDueTimersBeforeItIsCancelled) {
    class TimedDialog : public FieldsDialog {
        BOOL OnInitDialog() override {
            // No event is scripted. The driver moves its clock to the due time of 2000 instead of
            // cancelling at once, and OnTimer ends the dialog, so no OnCancel entry appears.
            SetTimer(1, 2000, nullptr);
            return FieldsDialog::OnInitDialog();
        }
    } dlg;
    EXPECT_EQ(dlg.DoModal(), 7);
    EXPECT_EQ(win::ui::clockMilliseconds(), 2000u);
    EXPECT_EQ(only({"On", "WM_TIMER"}), "OnInitDialog WM_TIMER 1");
}

TEST_F(Dialogs, DialogThatIgnoresCancelFailsTheRunAsStuck) {
    FieldsDialog dlg;
    dlg.cancelWorks = false;
    // Nothing in the dialog ends it here. After three recorded unanswered attempts DoModal returns
    // IDCANCEL all the same, and the run is marked as failed.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(records("unanswered").size(), 3u);
    EXPECT_TRUE(win::ui::runFailed());
    EXPECT_NE(win::ui::runFailure().find(L"UI stuck"), std::wstring::npos) << win::ui::runFailure();
}

TEST_F(Dialogs, PromptAnswerWhileTheDialogWaitsCancelsItAndStays) {
    win::ui::setStrict(false);
    // This is an answer for a prompt, not a dialog event. The waiting dialog cannot use it: one
    // error is recorded, the dialog is cancelled and the answer stays at the front of the queue.
    script(L"7,7\n");
    FieldsDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_NE(win::ui::inputQueue().peek(), nullptr);
    EXPECT_EQ(win::ui::inputQueue().peek()->text, L"7,7");
    EXPECT_EQ(records("error").size(), 1u);
}

TEST_F(Dialogs, KillFocusReachesTheParentBeforeTheNewWindowGetsTheFocus) {
    // The spy writes the focus messages into the same log as the dialog's handlers, so their
    // relative order can be read from it.
    afx::ui::setMessageSpy([&](HWND h, UINT m, WPARAM, LPARAM) {
        if (m == WM_SETFOCUS) gLog.push_back("WM_SETFOCUS " + std::to_string(GetDlgCtrlID(h)));
    });
    // The events move the focus from 3001 to 3002, then to the combo box 3008 and to the button
    // 3004; two of these changes are checked below.
    script(L"@dialog 300 type 3001 \"a\"\n@dialog 300 type 3002 \"1\"\n@dialog 300 select 3008 #0\n"
           L"@dialog 300 click 3004\n@dialog 300 cancel\n");
    FieldsDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const std::string log = joined(gLog);
    EXPECT_NE(log.find("EN_KILLFOCUS 3001 WM_SETFOCUS 3002 EN_SETFOCUS 3002"), std::string::npos) << log;
    // The click on the button counts only after the focus has moved: the combo box reports its
    // loss first and BN_CLICKED comes last.
    EXPECT_NE(log.find("CBN_KILLFOCUS 3008 WM_SETFOCUS 3004 BN_CLICKED 3004"), std::string::npos) << log;
}

// Tab moves between tab stops (Shift: backwards) through the dialog manager, the keys read down
// while the key is delivered; Enter presses the default button.
TEST_F(Dialogs, TabAndEnterGoThroughTheDialogManager) {
    // The chord sent while 3002 has the focus, the keys that must read as down, and the control
    // that must have the focus afterwards. Either Shift key, or both, turns the direction from
    // 3003 to 3001.
    struct Case {
        const wchar_t* chord;
        const char* keys;
        int focus;
    } cases[] = {
        {L"Tab", "keys Tab", 3003},
        {L"LShift+Tab", "keys L Tab", 3001},
        {L"RShift+Tab", "keys R Tab", 3001},
        {L"LShift+RShift+Tab", "keys L R Tab", 3001},
    };
    for (const auto& c : cases) {
        UiTest::reset();
        gLog.clear();
        std::wstring s = L"@dialog 300 type 3002 \"1\"\n@dialog 300 key " + std::wstring(c.chord) + L"\n";
        script(s.c_str());
        class FocusDialog : public FieldsDialog {
        public:
            int focusAtOk = 0;
            // The focus is read before the base call, which ends the dialog.
            void OnOK() override {
                focusAtOk = GetFocus() ? GetFocus()->GetDlgCtrlID() : 0;
                FieldsDialog::OnOK();
            }
        } dlg;
        // Queued behind the script, so Enter comes after the chord. pushEvent takes the event
        // without the @ that marks it in a script line.
        win::ui::inputQueue().pushEvent(L"dialog 300 key Enter");
        EXPECT_EQ(dlg.DoModal(), IDOK) << win::toUtf8(c.chord);
        EXPECT_EQ(dlg.focusAtOk, c.focus) << win::toUtf8(c.chord);
        EXPECT_EQ(only({"keys"}), c.keys);
        // The keys must be up again after delivery, or they would colour the next case.
        EXPECT_FALSE(GetKeyState(VK_TAB) < 0 || GetKeyState(VK_SHIFT) < 0);
    }
}

TEST_F(Dialogs, ReflectEntryConsumesTheNotification) {
    script(L"@dialog 300 type 3001 \"a\"\n@dialog 300 cancel\n");
    FieldsDialog dlg;
    dlg.subclassFirst = true;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_GE(dlg.m_edit.changes, 1);
    // The dialog has its own map entry for this notification, so its absence from the log shows
    // that the control consumed it.
    EXPECT_EQ(joined(gLog).find("EN_CHANGE 3001"), std::string::npos) << joined(gLog);
    EXPECT_EQ(dlg.m_edit.m_hWnd, nullptr) << "the control died with its dialog";
}

// Combo and list boxes answer their messages through a plain CWnd* of the control; an item nobody
// subclassed is a true object of its control's class, so taking it for that class is sound.
TEST_F(Dialogs, ListControlsAnswerTheirMessagesThroughAPlainWindow) {
    class ListDialog : public CDialog {
    public:
        ListDialog() : CDialog(300) {}
        std::vector<int> selected;
        int found = 0, exact = 0, count = 0;
        DWORD_PTR data = 0;
        std::string itemClasses;
        BOOL OnInitDialog() override {
            CDialog::OnInitDialog();
            // Pairs a control with a test for its class; the name is added to itemClasses only
            // when the cast succeeds.
            struct Item {
                int id;
                const char* name;
                bool (*is)(CWnd*);
            };
            const Item items[] = {
                {3001, "edit", [](CWnd* w) { return dynamic_cast<CEdit*>(w) != nullptr; }},
                {3004, "button", [](CWnd* w) { return dynamic_cast<CButton*>(w) != nullptr; }},
                {3008, "combo", [](CWnd* w) { return dynamic_cast<CComboBox*>(w) != nullptr; }},
                {3009, "list", [](CWnd* w) { return dynamic_cast<CListBox*>(w) != nullptr; }},
            };
            for (const Item& item : items)
                if (item.is(GetDlgItem(item.id))) itemClasses += std::string(itemClasses.empty() ? "" : " ") + item.name;
            CWnd* combo = GetDlgItem(3008);
            // Emptied first, so that the strings added next get the indices 0, 1 and 2.
            combo->SendMessage(CB_RESETCONTENT);
            for (const wchar_t* s : {L"Office", L"Hall", L"office 2"}) combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
            combo->SendMessage(CB_SETITEMDATA, 1, 77);
            // A start of -1 searches from the first item. The match is by prefix and ignores case,
            // so off finds Office at 0.
            found = static_cast<int>(combo->SendMessage(CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"off")));
            // The search starts behind item 0. Item 2, office 2, begins with the text but is not
            // equal to it, so the search goes on to the start.
            exact = static_cast<CComboBox*>(combo)->FindStringExact(0, L"OFFICE");
            data = static_cast<CComboBox*>(combo)->GetItemData(1);
            auto* list = static_cast<CListBox*>(GetDlgItem(3009));
            for (const wchar_t* s : {L"a", L"b", L"c"}) list->AddString(s);
            return TRUE;
        }
        void OnOK() override {
            auto* list = static_cast<CListBox*>(GetDlgItem(3009));
            count = list->GetSelCount();
            // The count sizes the buffer that GetSelItems fills; a slot it left out would still
            // show -1.
            selected.assign(static_cast<std::size_t>(count), -1);
            list->GetSelItems(count, selected.data());
            EndDialog(IDOK);
        }
    } dlg;
    // Naming a selected item again takes it out of the selection: a, c and index 1 are picked, the
    // second a drops index 0, and 1 and 2 remain.
    script(L"@dialog 300 select 3009 \"a\" \"c\" #1 \"a\"\n@dialog 300 ok\n");
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.found, 0);
    EXPECT_EQ(dlg.exact, 0) << "wraps around to the first item";
    EXPECT_EQ(dlg.data, 77u);
    EXPECT_EQ(dlg.selected, (std::vector<int>{1, 2}));
    EXPECT_EQ(dlg.itemClasses, "edit button combo list");
}

// A modeless window that destroys itself and deletes its object in its own handler.
TEST_F(Dialogs, ModelessWindowMayDestroyItselfInItsOwnHandler) {
    // PostNcDestroy is the last call for a window, so the object may delete itself there. It must
    // therefore come from new, and the test may not touch dlg after the event.
    class SelfDeleting : public CDialog {
    public:
        SelfDeleting() : CDialog(300) {}
        // No modal loop is running, so the window is destroyed directly instead of through
        // EndDialog.
        void OnCancel() override { DestroyWindow(); }
        void PostNcDestroy() override {
            gLog.push_back("deleted");
            delete this;
        }
    };
    auto* dlg = new SelfDeleting;
    ASSERT_TRUE(dlg->Create(300));
    dlg->ShowWindow(SW_SHOW);
    std::wstring error;
    // Without a DoModal loop to fetch events, the test hands the event to the top-level handler
    // itself.
    EXPECT_TRUE(win::ui::handleTopLevelEvent({win::ui::ScriptItem::Kind::Event, L"dialog 300 cancel", 0, false}, error))
        << win::toUtf8(error);
    EXPECT_EQ(joined(gLog), "deleted");
    EXPECT_EQ(afx::ui::windowCount(), 0);
}

}  // namespace
