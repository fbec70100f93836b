// The set-up window: each paint copies, and the window closes 2000 ms (on the run's virtual
// clock) after its last paint.
#include <string>
#include <vector>

#include "PellmoorDlg.h"
#include "afx_ui.h"
#include "arch_ui_session.h"
#include "pellmoor_registry.h"
#include "win/ui_driver.h"

namespace {

using Values = std::vector<std::wstring>;

// Each test starts with a single machine value, "Name", under the key, so whatever else the user
// ends up with was added by the test itself.
class PellmoorDialogTest : public PellmoorRegistryTest {
protected:
    PellmoorDialogTest() { machine("[HKEY_LOCAL_MACHINE\\Software\\Holdrak\\X]\r\n\"Name\"=\"Wert\"\r\n"); }
    // Takes away the handler that a test may have set for "cover", so that it does not stay
    // registered after that test.
    ~PellmoorDialogTest() override { win::ui::setEventHandler(L"cover", {}); }

    // Runs the window until it closes. The script is loaded first because DoModal returns only
    // when the window has gone.
    static void run(const wchar_t* keyPath, const wchar_t* script = L"") {
        win::ui::inputQueue().loadScript(script);
        CPellmoorDlg dialog;
        dialog.m_strKeyPath = keyPath;
        dialog.DoModal();
        EXPECT_FALSE(win::ui::runFailed()) << win::toUtf8(win::ui::runFailure());
    }
    // The details of the transcript's timer entries, in the order in which they were recorded.
    static std::vector<std::wstring> timers() {
        std::vector<std::wstring> out;
        for (const auto& r : win::ui::transcript())
            if (r.kind == "timer") out.push_back(r.detail);
        return out;
    }

    const arch::testing::UiSession ui_;
};

TEST_F(PellmoorDialogTest, ThePaintCopiesAndTheWindowClosesTwoSecondsLater) {
    run(kKey);
    EXPECT_EQ(userValues(kKey), Values{L"Name=Wert"});
    EXPECT_EQ(timers(), Values{L"id 1 at 2000 ms"});
    EXPECT_EQ(win::ui::clockMilliseconds(), 2000u);
    for (const auto& r : win::ui::transcript()) EXPECT_NE(r.kind, "unanswered") << "closed by its timer, not cancelled";
}

TEST_F(PellmoorDialogTest, ASecondPaintCopiesAgainAndRestartsTheTimer) {
    // Covered and uncovered 1500 ms after the first paint, when the machine has a new value.
    win::ui::setEventHandler(L"cover", [](const win::ui::ScriptItem&, std::wstring&) {
        // Adds a value that the first copy cannot have seen, so finding it at the user proves a
        // second copy.
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        const DWORD number = 5;
        RegSetValueExW(key, L"Neu", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
        RegCloseKey(key);
        // Invalidating the window brings on the second paint, and with it the copy and the new
        // timer.
        CWnd::FromHandle(afx::ui::findDialog(IDD_PELLMOOR_DIALOG))->Invalidate();
        return true;
    });
    run(kKey, L"@wait 1500\n@cover\n");
    EXPECT_EQ(userValues(kKey), (Values{L"Name=Wert", L"Neu=dword:5"}));
    // 1500 ms until the second paint plus 2000 ms; the first timer, due at 2000 ms, was replaced
    // and leaves no entry.
    EXPECT_EQ(timers(), Values{L"id 1 at 3500 ms"});
}

TEST_F(PellmoorDialogTest, WithoutAKeyNothingIsCopied) {
    run(L"");
    EXPECT_FALSE(userKey(L"Software"));
    // The paint handler ignores the copy's result, so the window closes on time even when the path
    // is refused.
    EXPECT_EQ(timers(), Values{L"id 1 at 2000 ms"});
}

}  // namespace
