// One automation connection of one run, and what the run and the style operations share.
#pragma once

#include "ZubExcelDispatch.h"

// Dispatch ids of the spreadsheet's object model that the runs call.
namespace zubexcel::dispid {
constexpr DISPID ActiveCell = 0x131, ActiveSheet = 0x133, ActiveWorkbook = 0x134, Visible = 0x22E, Workbooks = 0x23C;
constexpr DISPID Add = 0xB5, Open = 0x2AA, Saved = 0x12A, SaveLinkValues = 0x196;
constexpr DISPID Name = 0x6E, Range = 0xC5, Shapes = 0x561;
constexpr DISPID Value = 0x6, Formula = 0x105, Group = 0x2E, Left = 0x7F, Top = 0x7E, Width = 0x7A, Height = 0x7B;
constexpr DISPID Locked = 0x10D, Row = 0x101, Column = 0xF0, Columns = 0xF1, AutoFit = 0xED;
constexpr DISPID AddPicture = 0x6BB, Fill = 0x67F, Placement = 0x269, ForeColor = 0x65, FillVisible = 0x71, Rgb = 0x0;
constexpr DISPID Borders = 0x1B3, Interior = 0x81, Font = 0x92, Color = 0x63, Item = 0xAA, LineStyle = 0x77;
constexpr DISPID Size = 0x68, Bold = 0x60, Italic = 0x65;
}  // namespace zubexcel::dispid

class ZubCExcelConnection {
public:
    // Attaches to (or, unless attach-only, starts) the program of `progId`, makes it visible and
    // takes the workbook: the active one (open, attach-only), the file `name` opened (open), or
    // a new one from the template `name` (else). COM errors of the last step reach the caller.
    ZubCExcelConnection(const wchar_t* progId, const CString& name, int open, int attachOnly);
    ~ZubCExcelConnection() { End(); }
    // Clears the open flag and releases the references, each once.
    void End();
    // Takes the active sheet: 1, or 0 after a reported COM error.
    int TakeActiveSheet();
    // The selected cell's column - 1 and row - 1, each written only when above 0.
    void ActiveCellOffsets(int& columns, int& rows);

    ZubCDispatch m_Application;
    ZubCDispatch m_Workbooks;
    ZubCDispatch m_Workbook;
    ZubCDispatch m_Worksheet;
    int m_bOpen = 1;
};

// The connection of the run under way, for the style operations.
extern ZubCExcelConnection* g_pCurrentConnection;

// Shows "MS Excel: " and the error's description with an OK button.
void ReportExcelError(const _com_error& error);
