// The Partial Areas and Area Groups page of the options sheet (154). For now it holds its dialog
// id and answers what the sheet asks of it without doing anything: the page's own work comes
// later.
#pragma once

#include "CEditableListCtrl.h"
#include "OptionsPage.h"

class CProPagePartialSpace : public COptionsPage, public ZUB_CSheetKeyHandler {
public:
    enum { IDD = 154 };
    CProPagePartialSpace() : COptionsPage(IDD) {}
    int handleSheetKey(int) override { return 1; }
    void setCurrentRoomByIndex(int) {}
    void showCurrentRoom() {}
};
