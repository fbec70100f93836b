// The set-up of the window tests: a strict UI driver with an empty queue and transcript, the
// test program's own dialogs, and a check that no window is left behind.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx_ui.h"
#include "afxdlgs.h"
#include "win/text.h"
#include "win/ui_driver.h"

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        win::ui::setStrict(true);
        AfxSetResourceHandle(nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(afx::ui::windowCount(), 0) << "a window was left behind";
        afx::ui::destroyRemainingWindows();
        reset();
        win::ui::setStrict(false);
    }
    static void reset() {
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        win::ui::clearRunFailure();
        win::ui::resetClock();
        afx::ui::setMessageSpy({});
    }
    static void script(const wchar_t* text) { win::ui::inputQueue().loadScript(text); }
    // The texts of the transcript's records of one kind.
    static std::vector<std::wstring> records(const char* kind) {
        std::vector<std::wstring> out;
        for (const auto& r : win::ui::transcript())
            if (r.kind == kind) out.push_back(r.text);
        return out;
    }
    static std::string joined(const std::vector<std::string>& log) {
        std::string s;
        for (const auto& e : log) s += (s.empty() ? "" : " ") + e;
        return s;
    }
};
