// The Partial Areas and Area Groups page of the options sheet (154). For now it holds its dialog
// id and answers what the sheet asks of it without doing anything: the page's own work comes
// later.
#pragma once

#include "AecRmDialogs.h"
#include "CEditableListCtrl.h"

class COptionsProperty;

class CProPagePartialSpace : public AecRmCPropertyPage, public ZUB_CSheetKeyHandler {
public:
    enum { IDD = 154 };
    CProPagePartialSpace() : AecRmCPropertyPage(L"Kavrax", IDD) {}
    void setSheet(COptionsProperty* sheet) { m_pSheet = sheet; }
    int handleSheetKey(int) override { return 1; }
    void setCurrentRoomByIndex(int) {}
    void showCurrentRoom() {}

    COptionsProperty* m_pSheet = nullptr;  // not owned
};
