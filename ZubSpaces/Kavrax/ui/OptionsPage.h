// COptionsPage: the base of the options sheet's pages, a page of the spaces application's
// language resources that knows the sheet it belongs to.
#pragma once

#include "AecRmDialogs.h"

class COptionsSheet;

class COptionsPage : public AecRmCPropertyPage {
public:
    explicit COptionsPage(UINT nIDTemplate) : AecRmCPropertyPage(L"Kavrax", nIDTemplate) {}
    // Given by the sheet right after it is built.
    void setSheet(COptionsSheet* sheet) { m_pSheet = sheet; }
    // A page button's action: the sheet remembers the active page for its next showing and ends
    // with `code`, which the application carries out. Without a sheet nothing happens.
    void endSheet(int code);

    COptionsSheet* m_pSheet = nullptr;  // not owned
};
