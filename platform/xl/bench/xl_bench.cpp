// Filling a workbook through automation: 5,000 rows of 8 cells (texts and numbers, as the room
// book writes them) and 100 pictures, each by a late-bound call as a client makes it, then saved
// as .xlsx. Against libxlsxwriter writing the same cells straight into a file. Aim: within 3 times.
// Each time is the best of a few runs.
#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ZubRegTestFolder.h"
#include "xl/Application.h"
#include "xl/DispIds.h"

namespace {

// 5,000 rows of 8 cells make 40,000 cells per run. Column names are built from a single letter, so
// kColumns must stay at 26 or below.
constexpr int kRows = 5000, kColumns = 8, kPictures = 100, kRuns = 3;

// Keeps the shortest of kRuns timings, since other load on the machine can only lengthen a run.
// The start value of 1e300 lets the first timing replace it.
double bestSeconds(const std::function<void()>& run) {
    double best = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// The text of a cell: a name in the first column, numbers with a decimal point elsewhere.
std::wstring cellText(int row, int column) {
    // Rows count from 1 here. Row 12, column 3 gives "123.5", the same value rawWrite stores as a
    // number for its zero-based row 11.
    if (column == 0) return L"Room " + std::to_wstring(row);
    return std::to_wstring(row * 10 + column) + L".5";
}

// Callers list arguments in natural order; IDispatch expects them last first, hence the reversal.
// The call takes over the arguments and clears them, so a BSTR passed in must not be used again.
// The caller owns the result and must release any object in it.
VARIANT invoke(IDispatch* d, DISPID id, WORD flags, std::vector<VARIANT> args) {
    std::reverse(args.begin(), args.end());
    // A property put must name its new value with DISPID_PROPERTYPUT. After the reversal that
    // value is the first entry, so callers pass it last.
    DISPID put = DISPID_PROPERTYPUT;
    bool isPut = flags == DISPATCH_PROPERTYPUT;
    DISPPARAMS p{args.data(), isPut ? &put : nullptr, UINT(args.size()), isPut ? 1u : 0u};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info{};
    if (FAILED(d->Invoke(id, IID_NULL, 0, flags, &p, &result, &info, nullptr))) {
        std::fprintf(stderr, "call %ld failed\n", long(id));
        std::exit(1);
    }
    for (auto& a : args) VariantClear(&a);
    return result;
}

VARIANT text(const std::wstring& s) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(s.c_str());
    return v;
}
VARIANT number(double d) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = d;
    return v;
}
// An optional argument left out is passed in automation as VT_ERROR with DISP_E_PARAMNOTFOUND,
// keeping its place in the list.
VARIANT missing() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

void rawWrite(const std::string& file) {
    lxw_workbook* book = workbook_new(file.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Rooms");
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            if (c == 0) worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), ("Room " + std::to_string(r + 1)).c_str(), nullptr);
            else worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), (r + 1) * 10 + c + 0.5, nullptr);
        }
    // Closing is what assembles the file and frees the workbook, so it has to fall within the
    // timed run.
    workbook_close(book);
}

void automationWrite(const std::filesystem::path& folder, const std::wstring& picture) {
    xl::registerServer();
    CLSID clsid{};
    CLSIDFromProgID(L"Excel.Application", &clsid);
    IDispatch* app = nullptr;
    CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, xl::IID_Application, reinterpret_cast<void**>(&app));
    IDispatch* books = invoke(app, xl::dispid::Workbooks, DISPATCH_PROPERTYGET, {}).pdispVal;
    VARIANT kind;
    VariantInit(&kind);
    kind.vt = VT_I4;
    kind.lVal = xl::kNewWorksheet;
    // The returned object is released at once, because the sheet is reached through ActiveSheet
    // instead.
    invoke(books, xl::dispid::Add, DISPATCH_METHOD, {kind}).pdispVal->Release();
    IDispatch* sheet = invoke(app, xl::dispid::ActiveSheet, DISPATCH_PROPERTYGET, {}).pdispVal;
    invoke(sheet, xl::dispid::Name, DISPATCH_PROPERTYPUT, {text(L"Rooms")});
    for (int r = 1; r <= kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // Column 3 of row 12 becomes "D12".
            std::wstring name = std::wstring(1, wchar_t(L'A' + c)) + std::to_wstring(r);
            // Each cell costs two Invoke calls, one to get the range and one to set its value, so
            // 80,000 per run.
            IDispatch* range = invoke(sheet, xl::dispid::Range, DISPATCH_PROPERTYGET, {text(name), missing()}).pdispVal;
            invoke(range, xl::dispid::Value, DISPATCH_PROPERTYPUT, {text(cellText(r, c))});
            range->Release();
        }
    IDispatch* shapes = invoke(sheet, xl::dispid::Shapes, DISPATCH_PROPERTYGET, {}).pdispVal;
    for (int i = 0; i < kPictures; ++i) {
        VARIANT link = number(0), save = number(-1);
        // Left cycles through eight positions, 1 to 351, while top grows by 15 each time: picture
        // 9 lands at 51, 136. At 46 by 13 the pictures don't overlap.
        invoke(shapes, xl::dispid::AddPicture, DISPATCH_METHOD,
               {text(picture), link, save, number(1 + i * 50 % 400), number(1 + i * 15), number(46), number(13)})
            .pdispVal->Release();
    }
    for (IDispatch* d : {shapes, sheet, books, app}) d->Release();
    std::vector<std::wstring> errors;
    // Saving is part of the timed work, to match the file written by rawWrite.
    xl::saveUnsavedWorkbooks(folder, errors);
    xl::revokeServer();
}

}  // namespace

int main() {
    ZubRegTestFolder reg;
    xl::registerInstallation(L"C:\\Program Files\\Microsoft Office\\OFFICE\\EXCEL.EXE");
    // A small metafile: header and end only, enough for a picture's bytes.
    std::ofstream(reg.driveC() / "pic.emf", std::ios::binary) << std::string(100, '\1');
    const double raw = bestSeconds([&] { rawWrite((reg.root() / "raw.xlsx").string()); });
    const double automation = bestSeconds([&] { automationWrite(reg.root(), L"C:\\pic.emf"); });
    std::printf("cells %d, pictures %d\n", kRows * kColumns, kPictures);
    std::printf("libxlsxwriter straight: %.3f s\nthrough automation, saved: %.3f s\nratio %.2f (aim <= 3)\n", raw,
                automation, automation / raw);
    // A missed aim changes only this text; the exit code stays 0, whereas a failed call ends the
    // program with 1.
    std::printf(automation <= 3 * raw ? "aim met\n" : "aim missed\n");
    return 0;
}
