// The UI driver for one test of dialogs: a strict driver with an empty queue, transcript, clock
// and run failure while the object lives, and a check at its end that no window was left behind.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx_ui.h"
#include "win/ui_driver.h"

namespace arch::testing {

class UiSession {
public:
    UiSession() {
        reset();
        win::ui::setStrict(true);
    }
    ~UiSession() {
        EXPECT_EQ(afx::ui::windowCount(), 0) << "a window was left behind";
        afx::ui::destroyRemainingWindows();
        reset();
        win::ui::setStrict(false);
    }
    UiSession(const UiSession&) = delete;
    UiSession& operator=(const UiSession&) = delete;

    // Empties the queue, the transcript and the run failure, and sets the clock back to 0.
    static void reset() {
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        win::ui::clearRunFailure();
        win::ui::resetClock();
    }
};

// The texts of the message boxes shown since the transcript was last cleared, in order.
inline std::vector<std::wstring> messageBoxes() {
    std::vector<std::wstring> boxes;
    for (const win::ui::UiRecord& r : win::ui::transcript())
        if (r.kind == "msgbox") boxes.push_back(r.text);
    return boxes;
}

}  // namespace arch::testing
