// The FM-Data page of the options sheet (152). For now it holds its dialog id and answers what
// the sheet asks of it without doing anything: the page's own work comes later.
#pragma once

#include "CEditableListCtrl.h"
#include "OptionsPage.h"

class CPropPageFmExtension : public COptionsPage, public ZUB_CSheetKeyHandler {
public:
    enum { IDD = 152 };
    CPropPageFmExtension() : COptionsPage(IDD) {}
    int handleSheetKey(int) override { return 1; }
};
