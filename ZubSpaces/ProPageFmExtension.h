// The FM-Data page of the options sheet (152). For now it holds its dialog id and answers what
// the sheet asks of it without doing anything: the page's own work comes later.
#pragma once

#include "AecRmDialogs.h"
#include "CEditableListCtrl.h"

class COptionsProperty;

class CPropPageFmExtension : public AecRmCPropertyPage, public ZUB_CSheetKeyHandler {
public:
    enum { IDD = 152 };
    CPropPageFmExtension() : AecRmCPropertyPage(L"Kavrax", IDD) {}
    void setSheet(COptionsProperty* sheet) { m_pSheet = sheet; }
    int handleSheetKey(int) override { return 1; }

    COptionsProperty* m_pSheet = nullptr;  // not owned
};
