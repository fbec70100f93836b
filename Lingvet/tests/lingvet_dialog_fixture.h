// The set-up of the dialog tests: a strict UI driver with an empty queue and transcript, drive C:
// in a temporary folder, and a check that no window is left behind.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "LingvetDlg.h"
#include "afx_ui.h"
#include "arch_fixtures.h"
#include "arch_ui_session.h"
#include "lingvet_test_text.h"
#include "win/paths.h"
#include "win/text.h"
#include "win/ui_driver.h"

class LingvetDialogTest : public ::testing::Test {
protected:
    LingvetDialogTest() { win::paths::setDrive(L'C', folder_.path().string()); }
    ~LingvetDialogTest() override {
        win::ui::setEventHandler(L"probe", {});
        win::paths::setDrive(L'C', "");
    }
    static void reset() { arch::testing::UiSession::reset(); }

    // Shows the dialog with the script's events; its result.
    static INT_PTR run(const std::wstring& script) {
        win::ui::inputQueue().loadScript(script);
        CLingvetDlg dialog;
        const INT_PTR result = dialog.DoModal();
        EXPECT_FALSE(win::ui::runFailed()) << win::toUtf8(win::ui::runFailure());
        return result;
    }
    // "@probe" in a script calls `check` with the open converter dialog.
    static void onProbe(std::function<void(HWND)> check) {
        win::ui::setEventHandler(L"probe", [check](const win::ui::ScriptItem&, std::wstring&) {
            check(afx::ui::findDialog(IDD_LINGVET_DIALOG));
            return true;
        });
    }
    static std::wstring boxText(HWND dialog, int id) {
        wchar_t text[MAX_PATH] = L"";
        ::GetWindowTextW(::GetDlgItem(dialog, id), text, MAX_PATH);
        return text;
    }
    // The texts of the transcript's records of one kind, and their details.
    static std::vector<std::wstring> records(const char* kind, bool details = false) {
        std::vector<std::wstring> out;
        for (const auto& r : win::ui::transcript())
            if (r.kind == kind) out.push_back(details ? r.detail : r.text);
        return out;
    }

    // Files on drive C:, by their Linux name below it.
    void write(const std::string& name, const std::string& bytes) const { writeFile(folder_.path() / name, bytes); }
    std::string read(const std::string& name) const { return readFile(folder_.path() / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(folder_.path() / name); }

    const arch::testing::TempFolder folder_{"lingvet"};
    const arch::testing::UiSession ui_;
};
