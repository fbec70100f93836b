/*
 * Builds and holds the references one run works with: program, workbook collection, workbook and
 * worksheet. The constructor finds the class, attaches to a running program or starts one, and
 * then takes the workbook; TakeActiveSheet has to follow before anything uses the worksheet.
 * Errors while attaching are reported here and clear the open flag, whereas errors while taking
 * the workbook travel on to the caller.
 */
#include "ZubExcelConnection.h"

#include "afxmsgbox.h"

// Not an owner: RunFilling points it at a connection on its own stack and sets it back to null
// before returning.
ZubCExcelConnection* g_pCurrentConnection = nullptr;

namespace {

// {000208D5-0000-0000-C000-000000000046} and {000208D8-0000-0000-C000-000000000046}.
const IID kApplication = {0x000208D5, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kWorksheet = {0x000208D8, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const long kNewWorksheet = -4167;

// A leading brace means the text is a class id itself; other text is looked up as a program id.
HRESULT classOf(const wchar_t* progId, CLSID& clsid) {
    return progId[0] == L'{' ? CLSIDFromString(progId, &clsid) : CLSIDFromProgID(progId, &clsid);
}

}  // namespace

void ReportExcelError(const _com_error& error) {
    CString text = L"MS Excel: ";
    text += error.Description();
    AfxMessageBox(text, MB_OK);
}

ZubCExcelConnection::ZubCExcelConnection(const wchar_t* progId, const CString& name, int open, int attachOnly) {
    using namespace zubexcel;
    try {
        CLSID clsid{};
        IDispatch* app = nullptr;
        if (SUCCEEDED(classOf(progId, clsid))) {
            IUnknown* running = nullptr;
            if (SUCCEEDED(GetActiveObject(clsid, nullptr, &running)) && running) {
                // A running object without this interface counts as not found, so a new program
                // may still be started below.
                if (FAILED(running->QueryInterface(kApplication, reinterpret_cast<void**>(&app)))) app = nullptr;
                running->Release();
            }
            if (!app && !attachOnly &&
                FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, kApplication, reinterpret_cast<void**>(&app))))
                app = nullptr;
        }
        m_Application = ZubCDispatch(app);
        // An attach-only call without a running program keeps the flag at 1; the Put below then
        // raises on the null reference and the caller reports it.
        if (!app && !attachOnly) m_bOpen = 0;
    } catch (const _com_error& e) {
        ReportExcelError(e);
        m_bOpen = 0;
    }
    if (!m_bOpen) return;
    m_Application.Put(dispid::Visible, ZubCArg(true));
    m_Workbooks = m_Application.GetDispatch(dispid::Workbooks);
    if (open && attachOnly) m_Workbook = m_Application.GetDispatch(dispid::ActiveWorkbook);
    else if (open) {
        ZubCArg m = ZubCArg::Missing();
        m_Workbook = m_Workbooks.GetDispatch(dispid::Open, {ZubCArg(name), m, m, m, m, m, m, m, m, m, m, m, m});
    } else if (name.IsEmpty()) {
        m_Workbook = m_Workbooks.GetDispatch(dispid::Add, {ZubCArg(kNewWorksheet)});
    } else {
        m_Workbook = m_Workbooks.GetDispatch(dispid::Add, {ZubCArg(static_cast<const wchar_t*>(name))});
    }
}

// Goes from the sheet up to the program. Release leaves null behind, so the destructor may call
// this again after an explicit End.
void ZubCExcelConnection::End() {
    m_bOpen = 0;
    m_Worksheet.Release();
    m_Workbook.Release();
    m_Workbooks.Release();
    m_Application.Release();
}

int ZubCExcelConnection::TakeActiveSheet() {
    try {
        ZubCDispatch sheet = m_Application.GetDispatch(zubexcel::dispid::ActiveSheet);
        if (!sheet) throw _com_error(E_POINTER, L"no active sheet");
        IDispatch* worksheet = nullptr;
        // The active sheet may be another kind, such as a chart, so the worksheet interface is
        // asked for explicitly.
        HRESULT hr = sheet.Get()->QueryInterface(kWorksheet, reinterpret_cast<void**>(&worksheet));
        if (FAILED(hr)) throw _com_error(hr, L"the active sheet is no worksheet");
        m_Worksheet = ZubCDispatch(worksheet);
        return 1;
    } catch (const _com_error& e) {
        ReportExcelError(e);
        return 0;
    }
}

// With C5 selected this gives columns 2 and rows 4; with A5 only rows is written, and with A1
// neither.
void ZubCExcelConnection::ActiveCellOffsets(int& columns, int& rows) {
    ZubCDispatch cell = m_Application.GetDispatch(zubexcel::dispid::ActiveCell);
    if (!cell) return;
    int column = int(cell.GetLong(zubexcel::dispid::Column)) - 1;
    int row = int(cell.GetLong(zubexcel::dispid::Row)) - 1;
    if (column < 1 && row < 1) return;
    if (column > 0) columns = column;
    if (row > 0) rows = row;
}
