/*
 * Carries a table of elements into a spreadsheet program. RunExcel and RunExcelFileOpenied ask
 * ChoosePath for a version, and the version's functions differ only in the program id they hand
 * on. RunFilling opens the connection, publishes it in g_pCurrentConnection, lets WalkElements
 * write the elements in list order and ends with FinishRun; RunToOpen merely opens a file. Style
 * elements reach the worksheet through that global pointer, so they have an effect only while
 * RunFilling is at work. COM errors are caught and reported inside the run, and callers see 0.
 */
#include "ZubExcelRun.h"

#include <memory>

#include "DlgStartExcel.h"
#include "ZubExcelConnection.h"
#include "ZubExcelDetect.h"
#include "ZubExcelResources.h"
#include "fileapi.h"
#include "ole2.h"

using namespace zubexcel;

namespace {

const wchar_t kProgId10[] = L"Excel.Application";
const wchar_t kProgId9[] = L"Excel.Application.9";
const wchar_t kDefaultProgress[] = L"Tabelle für Microsoft Excel (Office 2000) wird übertragen";
const long kDoubleLine = -4119;
const long kContinuousLine = 1;
// Indexes into a range's Borders collection, passed to its Item property.
const long kEdgeLeft = 7, kEdgeTop = 8, kEdgeBottom = 9, kEdgeRight = 10;

bool fileExists(const CString& path) { return !path.IsEmpty() && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// Line types other than double are drawn as a continuous line.
long lineStyle(const ZubCExcelStElementBorder* element) {
    return element->GetLineType() == eZubExcelBrdLineDouble ? kDoubleLine : kContinuousLine;
}

// Initialises OLE for the run and uninitialises it after, when this was the thread's first.
class OleScope {
public:
    OleScope() : m_bFirst(OleInitialize(nullptr) == S_OK) {}
    ~OleScope() {
        if (m_bFirst) OleUninitialize();
    }

private:
    bool m_bFirst;
};

// A corner of an outline: column index (A 0) and row, read with the table model's rules.
bool readCorner(const CString& corner, int& column, int& row) {
    // For "AB12" the letters are AB and the digits 12. Reading stops after 8 digits, which keeps
    // the number within an int; a ninth digit, or anything else after the digits, leaves i short
    // of the end and the corner is refused.
    CString letters, digits;
    int i = 0;
    while (i < corner.GetLength() && !(corner[i] >= L'0' && corner[i] <= L'9')) letters += corner[i++];
    while (i < corner.GetLength() && corner[i] >= L'0' && corner[i] <= L'9' && digits.GetLength() < 8) digits += corner[i++];
    column = letters.IsEmpty() ? -1 : ZubColumnIndex(letters);
    row = digits.IsEmpty() ? 0 : _wtoi(digits);
    return column >= 0 && row > 0 && i == corner.GetLength();
}

}  // namespace

ZubCExcelRun::ZubCExcelRun() {
    CString path;
    // The newest version found wins. Finding only version 8 sets no flag, and ChoosePath then
    // gives 0.
    if (IsOfficeXP(path)) m_bExcel10 = 1;
    else if (IsOffice2000(path)) m_bExcel9 = 1;
    else if (!IsOffice97(path)) m_bExcel5 = 1;
}

ZubCExcelRun::~ZubCExcelRun() = default;

void ZubCExcelRun::AppendDefaultExtension(CString& name, const wchar_t* extension) {
    if (!extension || !*extension || name.IsEmpty()) return;
    int dot = name.ReverseFind(L'.');
    // A dot followed by at most three characters counts as an extension. "report.xls" has length
    // 10 and its dot at 6, and 4 is below 5, so it stays; "v1.total" gives 8 - 2 = 6 and becomes
    // "v1.total.xls" when the extension is xls.
    if (dot >= 0 && name.GetLength() - dot < 5) return;
    name += L".";
    name += extension;
}

void ZubCExcelRun::SetFileName(const wchar_t* name) {
    m_strFileName.Empty();
    if (!name) return;
    m_strFileName = name;
    AppendDefaultExtension(m_strFileName, L"xls");
}

void ZubCExcelRun::SetTemplateName(const wchar_t* name) {
    m_strTemplateName.Empty();
    if (!name) return;
    m_strTemplateName = name;
    AppendDefaultExtension(m_strTemplateName, L"xlt");
    // A template that does not exist is forgotten, so the run creates its workbook without one
    // instead of failing.
    if (!fileExists(m_strTemplateName)) m_strTemplateName.Empty();
}

void ZubCExcelRun::SetProgressText(const wchar_t* text) {
    // Null keeps the earlier text, whereas the name setters empty theirs.
    if (text) m_strProgressText = text;
}

void ZubCExcelRun::SetStartCell(int column, int row) {
    m_iStartColumn = column;
    m_iStartRow = row;
}

void ZubCExcelRun::GetStartCell(int& column, int& row) const {
    column = m_iStartColumn;
    row = m_iStartRow;
}

void ZubCExcelRun::SetToOptWidth(const wchar_t* range) {
    // Null or an empty text switches the width fitting in FinishRun off.
    m_strOptWidth.Empty();
    if (range) m_strOptWidth = range;
}

void ZubCExcelRun::SetToExcel10() {
    // From here on ChoosePath follows the caller's choice and no longer what the constructor
    // detected.
    m_bUserChoice = 1;
    m_bExcel10 = 1;
    m_bExcel9 = m_bExcel5 = 0;
}
void ZubCExcelRun::SetToExcel9() {
    m_bUserChoice = 1;
    m_bExcel9 = 1;
    m_bExcel10 = m_bExcel5 = 0;
}
void ZubCExcelRun::SetToExcel8() {
    m_bUserChoice = 1;
    // With a choice made and no flag set, ChoosePath gives 0 and RunExcel returns without starting
    // a program.
    m_bExcel10 = m_bExcel9 = m_bExcel5 = 0;
}
void ZubCExcelRun::SetToExcel5() {
    m_bUserChoice = 1;
    m_bExcel5 = 1;
    m_bExcel10 = m_bExcel9 = 0;
}

int ZubCExcelRun::AddValue(ZubCExcelTableElement* element) { return m_Table.AddValue(element); }

int ZubCExcelRun::AddValue(const wchar_t* cellName, const wchar_t* text, eZubExcelValues kind) {
    // Style and picture elements lack the fields of their classes: only their own classes serve.
    if (kind == eZubExcelStyle || kind == eZubExcelPicture) return 0;
    auto element = std::make_unique<ZubCExcelTableElement>(cellName, text, kind);
    // An element that did not initialise is freed here by its unique_ptr; a good one is released
    // to the table.
    if (!element->IsInit()) return 0;
    return m_Table.AddValue(element.release());
}

int ZubCExcelRun::ChoosePath() const {
    CString path;
    // The registry is asked again at each run, so a version that has gone since the flag was set
    // gives 0. A chosen version 10 that is not found does not fall back to 9.
    if (!m_bUserChoice) {
        if (m_bExcel10 && IsOfficeXP(path)) return 10;
        if (m_bExcel9 && IsOffice2000(path)) return 9;
        return 0;
    }
    if (m_bExcel10) return IsOfficeXP(path) ? 10 : 0;
    return m_bExcel9 && IsOffice2000(path) ? 9 : 0;
}

int ZubCExcelRun::RunExcel(int newWorkbook) {
    // Declared first so that it outlives the run: the connection inside releases its references
    // before OLE is uninitialised.
    OleScope ole;
    switch (ChoosePath()) {
    case 10: return newWorkbook ? RunExcel10ToNew() : RunExcel10ToOpen();
    case 9: return newWorkbook ? RunExcel9ToNew() : RunExcel9ToOpen();
    default: return 0;
    }
}

int ZubCExcelRun::RunExcelFileOpenied() {
    OleScope ole;
    switch (ChoosePath()) {
    case 10: return RunExcel10Opened();
    case 9: return RunExcel9Opened();
    default: return 0;
    }
}

int ZubCExcelRun::RunExcel10ToNew() { return RunToNew(kProgId10); }
int ZubCExcelRun::RunExcel10ToOpen() { return RunToOpen(kProgId10); }
int ZubCExcelRun::RunExcel10Opened() { return RunOpened(kProgId10); }
int ZubCExcelRun::RunExcel9ToNew() { return RunToNew(kProgId9); }
int ZubCExcelRun::RunExcel9ToOpen() { return RunToOpen(kProgId9); }
int ZubCExcelRun::RunExcel9Opened() { return RunOpened(kProgId9); }

// ---- filling -------------------------------------------------------------------------------

int ZubCExcelRun::RunToNew(const wchar_t* progId) { return RunFilling(progId, 0); }

int ZubCExcelRun::RunOpened(const wchar_t* progId) { return RunFilling(progId, 1); }

// A new workbook from the template, named after the table (opened 0), or the active workbook of
// a running program, filled from its selected cell when asked (opened 1).
int ZubCExcelRun::RunFilling(const wchar_t* progId, int opened) {
    // Without elements or a table name nothing is started. The name is required for an opened
    // workbook too, although only a new one is renamed.
    if (m_Table.m_ListValues.GetCount() == 0 || CString(m_Table.GetTableName()).IsEmpty()) return 0;
    g_pCurrentConnection = nullptr;
    int result = 0;
    try {
        // With opened 1 both switches are set: the connection attaches to a running program only
        // and takes its active workbook, so the file name is not used.
        ZubCExcelConnection connection(progId, opened ? m_strFileName : m_strTemplateName, opened, opened);
        if (!connection.m_bOpen) return 0;
        connection.TakeActiveSheet();
        // Published only once the connection is complete. The return above leaves the pointer
        // null, as it was set before the try.
        g_pCurrentConnection = &connection;
        if (!opened) connection.m_Worksheet.Put(dispid::Name, ZubCArg(m_Table.GetTableName()));
        int walked = WalkElements(connection, opened && m_bStartFromSelectedCell);
        // Also runs after a walk that gave 0, so a partly written sheet still gets its widths
        // fitted. The result is stored afterwards, so an error raised in here turns the whole run
        // into 0.
        FinishRun(connection);
        result = walked;
    } catch (const _com_error& e) {
        ReportExcelError(e);
        result = 0;
    }
    g_pCurrentConnection = nullptr;
    return result;
}

int ZubCExcelRun::RunToOpen(const wchar_t* progId) {
    // A missing file is refused before a program is started for it. No element is written on this
    // path, so the table may be empty.
    if (!fileExists(m_strFileName)) return 0;
    try {
        ZubCExcelConnection connection(progId, m_strFileName, 1, 0);
        if (!connection.m_bOpen) return 0;
        connection.TakeActiveSheet();
        return 1;
    } catch (const _com_error& e) {
        ReportExcelError(e);
        return 0;
    }
}

// After the walk: the columns of the optimal-width range fitted, the workbook left changed.
void ZubCExcelRun::FinishRun(ZubCExcelConnection& connection) {
    if (!m_strOptWidth.IsEmpty()) {
        ZubCDispatch range = connection.m_Worksheet.GetDispatch(dispid::Range, {ZubCArg(m_strOptWidth), ZubCArg::Missing()});
        // AutoFit is called on the range's columns, so only the cells inside the range decide the
        // width.
        if (range) range.GetDispatch(dispid::Columns).Call(dispid::AutoFit);
    }
    // Marks the workbook as changed, so the program asks about saving when the user closes it.
    connection.m_Workbook.Put(dispid::Saved, ZubCArg(false));
    connection.m_Workbook.Put(dispid::SaveLinkValues, ZubCArg(true));
}

// Writes the elements while the progress dialog counts along. A COM error ends the walk: it is
// reported once and the walk gives 0, so the run reports the table as not written whole.
int ZubCExcelRun::WalkElements(ZubCExcelConnection& connection, int moveToSelection) {
    // Switched before the dialog is created, so that its template is looked up in the library's
    // module. The dialog is declared second and is therefore destroyed first.
    auto resources = std::make_unique<CResourceManager>();
    auto dialog = std::make_unique<CDlgStartExcel>(nullptr);
    dialog->SetText(m_strProgressText.IsEmpty() ? kDefaultProgress : static_cast<const wchar_t*>(m_strProgressText));
    dialog->CreateModeless(nullptr);
    dialog->SetCount(int(m_Table.m_ListValues.GetCount()));
    dialog->ShowWindow(SW_SHOW);
    dialog->UpdateWindow();
    try {
        int columns = 0, rows = 0;
        bool move = false;
        if (moveToSelection) {
            connection.ActiveCellOffsets(columns, rows);
            // The start cell counts from 1 and names the table cell that is to land on the
            // selection. With C5 selected (2, 4) and start column 2, row 3, the offsets become 2 -
            // 2 + 1 = 1 and 4 - 3 + 1 = 2, the step from B3 to C5. Without a start cell, the step
            // is the one from A1.
            if (m_iStartColumn >= 1 && m_iStartRow >= 1) {
                columns = columns - m_iStartColumn + 1;
                rows = rows - m_iStartRow + 1;
            }
            move = true;
        }
        int done = 0;
        for (POSITION pos = m_Table.m_ListValues.GetHeadPosition(); pos != nullptr;) {
            auto* element = static_cast<ZubCExcelTableElement*>(m_Table.m_ListValues.GetNext(pos));
            // A null entry is passed over without being counted, although the dialog's total
            // includes it.
            if (!element) continue;
            // Move is called on the table's own element, not on a copy. The name is fetched only
            // afterwards, so that it is the moved address.
            if (move) element->Move(columns, rows);
            const wchar_t* name = element->GetName();
            if (element->IsFormula()) {
                connection.m_Worksheet.GetDispatch(dispid::Range, {ZubCArg(name), ZubCArg::Missing()})
                    .Put(dispid::Formula, ZubCArg(element->GetValue()));
            } else if (element->IsStyle()) {
                auto* style = static_cast<ZubCExcelStyleElement*>(element);
                // The dynamic casts give null when the class does not match the kind, and the
                // functions called ignore null.
                if (style->IsBorder()) SetToStyleBorder(dynamic_cast<ZubCExcelStElementBorder*>(style));
                else if (style->IsInterior()) SetToStyleInterior(dynamic_cast<ZubCExcelStElementInterior*>(style));
                else if (style->IsFont()) SetToStyleFont(dynamic_cast<ZubCExcelStElementFont*>(style));
            } else if (element->IsGroup()) {
                ZubCArg m = ZubCArg::Missing();
                connection.m_Worksheet.GetDispatch(dispid::Range, {ZubCArg(name), m}).Call(dispid::Group, {m, m, m, m});
            } else if (element->IsPicture()) {
                PlacePicture(connection, dynamic_cast<ZubCExcelPictureElement*>(element));
            } else {
                // Whatever is none of the kinds above is written as a plain value, so a new kind
                // needs its branch before this one.
                connection.m_Worksheet.GetDispatch(dispid::Range, {ZubCArg(name), ZubCArg::Missing()})
                    .Put(dispid::Value, ZubCArg(element->GetValue()));
            }
            dialog->SetDone(++done);
        }
    } catch (const _com_error& e) {
        // The dialog is closed and the earlier resource module restored before the message box
        // opens, so the message does not compete with the progress window or run with the
        // library's resources.
        dialog->DestroyWindow();
        dialog.reset();
        resources.reset();
        ReportExcelError(e);
        return 0;
    }
    dialog->DestroyWindow();
    return 1;
}

void ZubCExcelRun::PlacePicture(ZubCExcelConnection& connection, ZubCExcelPictureElement* element) {
    if (!element) return;  // a picture kind of another class has no file
    CString file = element->GetFileName();
    ZubCDispatch range = connection.m_Worksheet.GetDispatch(dispid::Range, {ZubCArg(element->GetName()), ZubCArg::Missing()});
    // A missing picture file is no error: the element is skipped and the walk goes on to count it
    // as done.
    if (file.IsEmpty() || !fileExists(file) || !range) return;
    double left = range.GetDouble(dispid::Left), top = range.GetDouble(dispid::Top);
    double width = range.GetDouble(dispid::Width), height = range.GetDouble(dispid::Height);
    // The picture sits 1 inside the range on each side. A range with left 48 and width 60 gives
    // left 49 and width 58, so the picture ends at 107 where the range ends at 108.
    ZubCDispatch shape = connection.m_Worksheet.GetDispatch(dispid::Shapes)
                             .GetDispatch(dispid::AddPicture, {ZubCArg(static_cast<const wchar_t*>(file)), ZubCArg(0L), ZubCArg(-1L),
                                                            ZubCArg(float(left + 1)), ZubCArg(float(top + 1)),
                                                            ZubCArg(float(width - 2)), ZubCArg(float(height - 2))});
    if (!shape) return;
    ZubCDispatch fill = shape.GetDispatch(dispid::Fill);
    ZubCDispatch colour = fill.GetDispatch(dispid::ForeColor);
    // Without a colour object the picture keeps the fill it was created with.
    if (colour) {
        colour.Put(dispid::Rgb, ZubCArg(long(element->GetFillColor())));
        fill.Put(dispid::FillVisible, ZubCArg(-1L));
    }
    shape.Put(dispid::Placement, ZubCArg(1L));
    shape.Put(dispid::Locked, ZubCArg(false));
    range.Put(dispid::Locked, ZubCArg(short(0)));
}

// ---- styles ----------------------------------------------------------------------------------

void ZubCExcelRun::SetToStyleBorder(ZubCExcelStElementBorder* element) {
    if (!element) return;
    CString name = element->GetName();
    if (name.IsEmpty()) return;
    // The search starts at the second character, so only a block such as B2:D4 goes to the
    // outline. A single cell has no inside edges and is served by the general way.
    if (element->GetOutsidesOnly() && name.Find(L':', 1) > 0) MakeBordersOutsides(name, element);
    else MakeBordersForAll(name, element);
}

void ZubCExcelRun::SetToStyleInterior(ZubCExcelStElementInterior* element) {
    // With neither version flag set, the style is passed over silently; the dispatchers below
    // follow the same rule.
    if (m_bExcel10) SetToStyleInterior10(element);
    else if (m_bExcel9) SetToStyleInterior9(element);
}
void ZubCExcelRun::SetToStyleFont(ZubCExcelStElementFont* element) {
    if (m_bExcel10) SetToStyleFont10(element);
    else if (m_bExcel9) SetToStyleFont9(element);
}
void ZubCExcelRun::MakeBordersForAll(const CString& range, ZubCExcelStElementBorder* element) {
    if (m_bExcel10) MakeBordersForAll10(range, element);
    else if (m_bExcel9) MakeBordersForAll9(range, element);
}
void ZubCExcelRun::MakeBordersOutsides(const CString& range, ZubCExcelStElementBorder* element) {
    if (m_bExcel10) MakeBordersOutsides10(range, element);
    else if (m_bExcel9) MakeBordersOutsides9(range, element);
}

// Both paths work on the current connection's worksheet the same way.
void ZubCExcelRun::SetToStyleInterior10(ZubCExcelStElementInterior* element) { SetInterior(element); }
void ZubCExcelRun::SetToStyleInterior9(ZubCExcelStElementInterior* element) { SetInterior(element); }
void ZubCExcelRun::SetToStyleFont10(ZubCExcelStElementFont* element) { SetFont(element); }
void ZubCExcelRun::SetToStyleFont9(ZubCExcelStElementFont* element) { SetFont(element); }
void ZubCExcelRun::MakeBordersForAll10(const CString& range, ZubCExcelStElementBorder* element) { BordersForAll(range, element); }
void ZubCExcelRun::MakeBordersForAll9(const CString& range, ZubCExcelStElementBorder* element) { BordersForAll(range, element); }
void ZubCExcelRun::MakeBordersOutsides10(const CString& range, ZubCExcelStElementBorder* element) {
    BordersOutsides(range, element);
}
void ZubCExcelRun::MakeBordersOutsides9(const CString& range, ZubCExcelStElementBorder* element) { BordersOutsides(range, element); }

void ZubCExcelRun::SetInterior(ZubCExcelStElementInterior* element) {
    // The pointer is null outside RunFilling, which makes a style call at another time do nothing.
    if (!element || !g_pCurrentConnection) return;
    ZubCDispatch interior = g_pCurrentConnection->m_Worksheet
                                .GetDispatch(dispid::Range, {ZubCArg(element->GetName()), ZubCArg::Missing()})
                                .GetDispatch(dispid::Interior);
    if (interior) interior.Put(dispid::Color, ZubCArg(long(element->GetColor())));
}

void ZubCExcelRun::SetFont(ZubCExcelStElementFont* element) {
    if (!element || !g_pCurrentConnection) return;
    ZubCDispatch font = g_pCurrentConnection->m_Worksheet
                            .GetDispatch(dispid::Range, {ZubCArg(element->GetName()), ZubCArg::Missing()})
                            .GetDispatch(dispid::Font);
    if (!font) return;
    font.Put(dispid::Color, ZubCArg(long(element->GetColor())));
    // Size 0 means that the element asks for none, and the cell keeps its own.
    if (element->GetSize() != 0) font.Put(dispid::Size, ZubCArg(long(element->GetSize())));
    // Bold and italic are only ever switched on; an element without the bit leaves the cell's
    // setting untouched.
    if (element->GetFonType() & eZubExcelFontBold) font.Put(dispid::Bold, ZubCArg(short(-1)));
    if (element->GetFonType() & eZubExcelFontItalic) font.Put(dispid::Italic, ZubCArg(short(-1)));
}

void ZubCExcelRun::BordersForAll(const CString& range, ZubCExcelStElementBorder* element) {
    if (!element || !g_pCurrentConnection) return;
    ZubCDispatch borders = g_pCurrentConnection->m_Worksheet
                               .GetDispatch(dispid::Range, {ZubCArg(range), ZubCArg::Missing()})
                               .GetDispatch(dispid::Borders);
    long colour = long(element->GetColor());
    int edges = element->GetBorderDirs();
    // With all edges wanted, one call colours the whole collection; otherwise each chosen edge
    // costs an Item call and a Put.
    if (edges == eZubExcelBrdAll) {
        borders.Put(dispid::Color, ZubCArg(colour));
    } else {
        const std::pair<int, long> order[] = {{eZubExcelBrdBottom, kEdgeBottom}, {eZubExcelBrdLeft, kEdgeLeft},
                                              {eZubExcelBrdRight, kEdgeRight}, {eZubExcelBrdTop, kEdgeTop}};
        for (auto [bit, edge] : order)
            if (edges & bit) borders.GetDispatch(dispid::Item, {ZubCArg(edge)}).Put(dispid::Color, ZubCArg(colour));
    }
    borders.Put(dispid::LineStyle, ZubCArg(lineStyle(element)));
}

// The chosen edges around the outside of a block, drawn cell by cell. The corners are read with
// the table model's column rules, so columns past Z are outlined too.
void ZubCExcelRun::BordersOutsides(const CString& range, ZubCExcelStElementBorder* element) {
    if (!element || !g_pCurrentConnection) return;
    int colon = range.Find(L':');
    if (colon < 0) return;
    int leftColumn = 0, firstRow = 0, rightColumn = 0, secondRow = 0;
    // If either corner cannot be read, nothing is drawn.
    if (!readCorner(range.Left(colon), leftColumn, firstRow) || !readCorner(range.Mid(colon + 1), rightColumn, secondRow))
        return;
    // The corners may come in any order. D4:B2 is read as columns 3 and 1 and rows 4 and 2, and
    // ends up as columns 1 to 3 and rows 2 to 4.
    if (leftColumn > rightColumn) std::swap(leftColumn, rightColumn);
    int top = std::min(firstRow, secondRow), bottom = std::max(firstRow, secondRow);
    long colour = long(element->GetColor()), style = lineStyle(element);
    int edges = element->GetBorderDirs();
    // Draws one edge of one cell, building the address from the column index and the row: column 1
    // and row 4 give B4. The colour and style are captured by reference and stay the same for the
    // whole outline.
    auto edgeOf = [&](int column, int row, long edge) {
        CString cell;
        cell.Format(L"%s%d", static_cast<const wchar_t*>(ZubColumnLetters(column)), row);
        ZubCDispatch borders = g_pCurrentConnection->m_Worksheet
                                   .GetDispatch(dispid::Range, {ZubCArg(cell), ZubCArg::Missing()})
                                   .GetDispatch(dispid::Borders);
        if (!borders) return;
        ZubCDispatch border = borders.GetDispatch(dispid::Item, {ZubCArg(edge)});
        border.Put(dispid::Color, ZubCArg(colour));
        border.Put(dispid::LineStyle, ZubCArg(style));
    };
    // The edge bits are independent. For B2:D4 the bottom bit draws below B4, C4 and D4; a corner
    // cell is visited once for each chosen side it lies on.
    if (edges & eZubExcelBrdBottom)
        for (int c = leftColumn; c <= rightColumn; ++c) edgeOf(c, bottom, kEdgeBottom);
    if (edges & eZubExcelBrdLeft)
        for (int r = top; r <= bottom; ++r) edgeOf(leftColumn, r, kEdgeLeft);
    // In a block one column wide, left and right both fall on the same cells but on different
    // edges, so neither replaces the other.
    if (edges & eZubExcelBrdRight)
        for (int r = top; r <= bottom; ++r) edgeOf(rightColumn, r, kEdgeRight);
    if (edges & eZubExcelBrdTop)
        for (int c = leftColumn; c <= rightColumn; ++c) edgeOf(c, top, kEdgeTop);
}
