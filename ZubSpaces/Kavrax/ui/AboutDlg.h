// The about box of the spaces application (dialog 100). For now it shows its template only: its
// own work comes later.
#pragma once

#include "AecRmDialogs.h"

class CAboutDlg : public AecRmCDialog {
public:
    enum { IDD = 100 };
    explicit CAboutDlg(CWnd* parent = nullptr) : AecRmCDialog(L"Kavrax", IDD, parent) {}
};
