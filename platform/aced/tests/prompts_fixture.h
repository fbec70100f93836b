// A clean input queue, prompt state, transcript and command line for each prompt test, with the
// bad answers the prompts reported.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aced/input.h"
#include "aced/output.h"
#include "win/ui_driver.h"

class PromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        bad_.clear();
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        win::ui::clearRunFailure();
        win::ui::setStrict(false);
        aced::input::reset();
        aced::output::setEcho(false);
        aced::output::clearCaptured();
        aced::input::setBadAnswerSink([this](const aced::input::BadAnswer& bad) { bad_.push_back(bad); });
    }
    void TearDown() override {
        aced::input::setBadAnswerSink({});
        win::ui::inputQueue().clear();
        win::ui::clearRunFailure();
        aced::output::setEcho(true);
    }

    // Script text: one answer per token, lines numbered from 1.
    static void script(const std::wstring& text) { win::ui::inputQueue().loadScript(text); }

    const std::vector<aced::input::BadAnswer>& badAnswers() const { return bad_; }

    // The transcript records of one kind, in order.
    static std::vector<win::ui::UiRecord> records(const std::string& kind) {
        std::vector<win::ui::UiRecord> out;
        for (const auto& r : win::ui::transcript())
            if (r.kind == kind) out.push_back(r);
        return out;
    }

private:
    std::vector<aced::input::BadAnswer> bad_;
};
