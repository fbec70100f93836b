// COptionsCreatePage: what the Options page of the options sheet does for creating spaces, kept
// under its own name until the page is built whole. Its create button (1029) reads "Create new
// space" in mode 1 and "Create new space group" otherwise and ends the sheet with its id, the
// page remembered for the next showing. Applied in a creating mode (9, 10, 23, 24) it lets the
// application make the rooms and move the mode on; Cancel then reads Close.
#pragma once

#include "OptionsPage.h"

class COptionsCreatePage : public COptionsPage {
    DECLARE_MESSAGE_MAP()

public:
    static constexpr int kCreateButton = 1029;
    explicit COptionsCreatePage(UINT nIDTemplate) : COptionsPage(nIDTemplate) {}

    BOOL OnInitDialog() override;
    BOOL OnApply() override;

protected:
    void OnCreate();
};
