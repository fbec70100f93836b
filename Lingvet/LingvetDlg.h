// The converter's dialog: an input file name (typed or chosen), an output file name, and OK to
// turn the input's translation table into a translation CSV file (TranslationCsv.h).
//
// File names are 8-bit texts in code page 1252, as the program keeps them; the boxes show them.
// OK checks, in this order, each failure an exclamation box with the dialog left open:
//   "Kein Eingabe-Dateiname gewählt"      box 1000 is empty
//   "Kein Ausgabe-Dateiname gewählt"      box 1013 is empty
//   "Eingabe und Ausgabedatei dürfen nicht identisch sein!"   the two texts, compared without
//                                          regard to letter case, are the same
//   "Datei konnte nicht geöffnet werden!"  the input cannot be read or the output not written
// A name without a folder of its own is taken from the folder of the file last chosen with
// "Datei wählen ..." (relative to the current folder before any choice). The output is written
// whole or not at all; after it the dialog ends as with OK.
#pragma once

#include <string>

#include "afxwin.h"
#include "resource.h"

class CLingvetDlg : public CDialog {
public:
    explicit CLingvetDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_LINGVET_DIALOG };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnChooseInputFile();
    void OnConvert();
    DECLARE_MESSAGE_MAP()

    HICON m_hIcon;
    CEdit m_editInput;
    std::string m_strInputName;
    std::string m_strOutputName;
    std::string m_strFolder;  // ends with its separator; empty until a file was chosen
    CEdit m_editOutput;
};
