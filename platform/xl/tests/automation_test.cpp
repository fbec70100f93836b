/*
 * Drives the spreadsheet automation server from outside, through IDispatch and numeric dispatch
 * ids, and checks what it did in the model behind it and in the saved .xlsx read back as text
 * lines. An argument is wrapped in a VARIANT, passes through one call helper that also frees it,
 * and a refused call comes back as a C++ exception carrying the server's description. The fixture
 * registers the server before a test body runs and revokes it afterwards, so a client may only be
 * started inside a test. Interface pointers are raw, and the tests release by hand the references
 * they obtain.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "ZubRegTestFolder.h"
#include "comdef.h"
#include "win/text.h"
#include "xl/Application.h"
#include "xl/DispIds.h"
#include "xl/Xlsx.h"
#include "xlsx_readback.h"

namespace {

namespace id = xl::dispid;

// A late-bound call by dispatch id, as automation clients make it; throws _com_error.
struct Arg {
    // There is no destructor on purpose of ownership: copies of an Arg share one BSTR, and call()
    // frees it after the invocation. An Arg that is never passed to call() must be cleared by
    // whoever made it, and one that was passed must not be used again.
    VARIANT v;
    Arg(const wchar_t* s) { VariantInit(&v), v.vt = VT_BSTR, v.bstrVal = SysAllocString(s); }
    Arg(long n) { VariantInit(&v), v.vt = VT_I4, v.lVal = n; }
    // An int converts equally well to long and to double, so without this overload Arg(1) would be
    // ambiguous.
    Arg(int n) : Arg(long(n)) {}
    Arg(double d) { VariantInit(&v), v.vt = VT_R8, v.dblVal = d; }
    // An optional argument left out is sent as VT_ERROR with DISP_E_PARAMNOTFOUND, the COM
    // convention, so the position stays filled and the server can tell it from a real value.
    static Arg missing() {
        Arg a(0L);
        a.v.vt = VT_ERROR;
        a.v.scode = DISP_E_PARAMNOTFOUND;
        return a;
    }
};

// Takes arguments in reading order and returns the raw result, whose contents then belong to the
// caller. DISPPARAMS wants the last argument first, so {"A2", missing} is sent as {missing, "A2"}.
VARIANT call(IDispatch* d, DISPID member, WORD flags, std::vector<Arg> args = {}) {
    // A getter may yield a null object, so a chained call on it ends as an exception the test
    // reports rather than as a crash.
    if (!d) throw _com_error(E_POINTER);
    std::vector<VARIANT> reversed;
    for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(it->v);
    // A property put must name its value argument DISPID_PROPERTYPUT; gets and method calls send
    // no named arguments.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS p{reversed.data(), flags == DISPATCH_PROPERTYPUT ? &put : nullptr, UINT(reversed.size()),
                 flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    VARIANT result;
    VariantInit(&result);
    // Zeroed so that the description and source are null when the server fails without filling
    // them in.
    EXCEPINFO info{};
    HRESULT hr = d->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &p, &result, &info, nullptr);
    // Freed before the result is examined, so that the throwing path frees them too. The entries
    // in `reversed` are shallow copies of the same variants and must not be cleared a second time.
    for (auto& a : args) VariantClear(&a.v);
    if (FAILED(hr)) {
        // The text is copied before the strings are freed, since the caller owns what the server
        // put into EXCEPINFO.
        std::wstring text = info.bstrDescription ? info.bstrDescription : L"";
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrSource);
        throw _com_error(hr, text);
    }
    return result;
}
// Asks as property and method at once, so the same helper serves ActiveSheet and Add. The
// variant's type is not looked at: use it only for members that return an object. The returned
// reference is the caller's to release.
IDispatch* get(IDispatch* d, DISPID member, std::vector<Arg> args = {}) {
    return call(d, member, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::move(args)).pdispVal;
}
void put(IDispatch* d, DISPID member, Arg value) { call(d, member, DISPATCH_PROPERTYPUT, {value}); }
// Reads dblVal without converting, so the member has to answer with a VT_R8.
double number(IDispatch* d, DISPID member) { return call(d, member, DISPATCH_PROPERTYGET).dblVal; }

class Automation : public ::testing::Test {
protected:
    void SetUp() override {
        xl::registerServer();
        xl::registerInstallation(L"C:\\Program Files\\Microsoft Office\\OFFICE\\EXCEL.EXE");
    }
    void TearDown() override { xl::revokeServer(); }

    // Starts or attaches as a client does, through the ProgID.
    IDispatch* start(const wchar_t* progId = L"Excel.Application") {
        CLSID clsid{};
        EXPECT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
        IUnknown* running = nullptr;
        IDispatch* app = nullptr;
        // A running instance is preferred to a new one, which is how two calls of start() come to
        // share their workbooks. QueryInterface adds a reference of its own, so the one in
        // `running` is dropped here.
        if (GetActiveObject(clsid, nullptr, &running) == S_OK) {
            running->QueryInterface(xl::IID_Application, reinterpret_cast<void**>(&app));
            running->Release();
            return app;
        }
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, xl::IID_Application, reinterpret_cast<void**>(&app)), S_OK);
        return app;
    }

    ZubRegTestFolder reg_;
};

TEST_F(Automation, FillsANewWorkbookAndSavesItAsTheUserSeesIt) {
    IDispatch* app = start();
    ASSERT_NE(app, nullptr);
    put(app, id::Visible, Arg(1));
    IDispatch* books = get(app, id::Workbooks);
    IDispatch* book = get(books, id::Add, {Arg(xl::kNewWorksheet)});
    IDispatch* sheet = nullptr;
    IDispatch* active = get(app, id::ActiveSheet);
    // ActiveSheet hands out a plain IDispatch; asking it for IID_Worksheet checks that the object
    // really offers the worksheet interface.
    ASSERT_EQ(active->QueryInterface(xl::IID_Worksheet, reinterpret_cast<void**>(&sheet)), S_OK);
    active->Release();
    put(sheet, id::Name, Arg(L"Rooms"));
    // The numbers go in as text, as if typed; the readback below expects B2 as a float, so the
    // server has to parse the entry.
    for (auto [cell, text] : {std::pair{L"A2", L"Office"}, {L"B2", L"12.5"}, {L"B3", L"7.5"}}) {
        IDispatch* r = get(sheet, id::Range, {Arg(cell), Arg::missing()});
        put(r, id::Value, Arg(text));
        r->Release();
    }
    IDispatch* b4 = get(sheet, id::Range, {Arg(L"B4"), Arg::missing()});
    // The argument separator is a semicolon here and a comma in the saved formula checked below.
    put(b4, id::Formula, Arg(L"=SUM(B2;B3)"));
    b4->Release();
    IDispatch* rows = get(sheet, id::Range, {Arg(L"5:9"), Arg::missing()});
    call(rows, id::Group, DISPATCH_METHOD, {Arg::missing(), Arg::missing(), Arg::missing(), Arg::missing()});
    rows->Release();

    // A picture 1 point inside B5, anchored to its cell.
    auto emf = reg_.driveC() / "pic.emf";
    std::ofstream(emf, std::ios::binary) << "EMF";
    IDispatch* b5 = get(sheet, id::Range, {Arg(L"B5"), Arg::missing()});
    // Default geometry in points: one 48-point column lies left of B, and four 15-point rows lie
    // above row 5, which gives 48 and 60.
    double left = number(b5, id::Left), top = number(b5, id::Top), width = number(b5, id::Width), height = number(b5, id::Height);
    EXPECT_EQ(left, 48);
    EXPECT_EQ(top, 60);
    EXPECT_EQ(width, 48);
    EXPECT_EQ(height, 15);
    IDispatch* shapes = get(sheet, id::Shapes);
    // The picture covers 49 to 95 across and 61 to 74 down, inside B5's 48 to 96 and 60 to 75, so
    // both of its anchor corners must fall in B5.
    IDispatch* shape = get(shapes, id::AddPicture, {Arg(L"C:\\pic.emf"), Arg(0), Arg(-1), Arg(left + 1), Arg(top + 1), Arg(width - 2), Arg(height - 2)});
    IDispatch* fill = get(shape, id::Fill);
    IDispatch* colour = get(fill, id::ForeColor);
    put(colour, id::RGB, Arg(0xFFFFFF));
    put(fill, id::FillVisible, Arg(-1));
    put(shape, id::Placement, Arg(xl::kMoveAndSize));
    put(shape, id::Locked, Arg(0));
    put(b5, id::Locked, Arg(0));
    // Only the client's handles go; the picture and its cell stay in the workbook, as the checks
    // below rely on.
    for (IDispatch* d : {colour, fill, shape, shapes, b5}) d->Release();
    put(book, id::Saved, Arg(0));

    auto books_ = xl::workbooks();
    ASSERT_EQ(books_.size(), 1u);
    EXPECT_EQ(books_[0]->name(), L"Book1");
    const xl::Picture& p = books_[0]->sheets()[0].pictures().at(0);
    EXPECT_EQ(p.from, (xl::CellRef{2, 5}));
    EXPECT_EQ(p.to, (xl::CellRef{2, 5}));
    // Anchor offsets are not in points: the inset of 1 point comes out as 96/72 = 4/3, which is
    // pixels at 96 per inch.
    EXPECT_NEAR(p.fromX, 4.0 / 3, 1e-9);

    std::vector<std::wstring> errors;
    auto written = xl::saveUnsavedWorkbooks(reg_.root(), errors);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].filename(), "Book1.xlsx");
    auto lines = xl::testing::readBack(written[0]);
    EXPECT_NE(xl::testing::lineOf(lines, "cell Rooms!B2 float 12.5"), "");
    EXPECT_NE(xl::testing::lineOf(lines, "cell Rooms!B4 str '=SUM(B2,B3)'"), "");
    EXPECT_EQ(xl::testing::lineOf(lines, "level Rooms!7"), "level Rooms!7 1");
    // B5 was given no value, so its locked state reaches the file only if a cell with nothing but
    // a style is written too.
    EXPECT_NE(xl::testing::lineOf(lines, "cell Rooms!B5").find("locked=0"), std::string::npos);
    EXPECT_EQ(xl::testing::countOf(lines, "media xl/media/image1.emf"), 1);
    EXPECT_TRUE(xl::saveUnsavedWorkbooks(reg_.root(), errors).empty());  // saved now
    for (IDispatch* d : {sheet, book, books, app}) d->Release();
}

// A picture far down a long room book lands in its own row, past the sheet's last column number.
TEST_F(Automation, APictureFarDownAnchorsInItsRow) {
    IDispatch* app = start();
    IDispatch* books = get(app, id::Workbooks);
    get(books, id::Add, {Arg(xl::kNewWorksheet)})->Release();
    IDispatch* sheet = get(app, id::ActiveSheet);
    std::ofstream(reg_.driveC() / "pic.emf", std::ios::binary) << "EMF";
    IDispatch* cell = get(sheet, id::Range, {Arg(L"A20001"), Arg::missing()});
    const double top = number(cell, id::Top);
    // 20000 default rows of 15 points lie above row 20001, so its top is 300000.
    EXPECT_EQ(top, 20000 * 15);
    IDispatch* shapes = get(sheet, id::Shapes);
    get(shapes, id::AddPicture, {Arg(L"C:\\pic.emf"), Arg(0), Arg(-1), Arg(1), Arg(top + 3), Arg(10), Arg(30)})->Release();
    // The list from workbooks() is a temporary, but the reference leads into the workbook itself,
    // which has to stay open while `p` is used.
    const xl::Picture& p = xl::workbooks().at(0)->sheets()[0].pictures().at(0);
    EXPECT_EQ(p.from, (xl::CellRef{1, 20001}));
    EXPECT_NEAR(p.fromY, 4.0, 1e-9);
    // The picture runs from 3 to 33 points below the top of row 20001. With 15-point rows, 33
    // falls in the third one (30 to 45), hence row 20003.
    EXPECT_EQ(p.to, (xl::CellRef{1, 20003}));
    for (IDispatch* d : {shapes, cell, sheet, books, app}) d->Release();
}

TEST_F(Automation, RefusesWhatTheSpreadsheetRefusesWithADescription) {
    IDispatch* app = start();
    IDispatch* books = get(app, id::Workbooks);
    get(books, id::Add, {Arg(xl::kNewWorksheet)})->Release();
    IDispatch* sheet = get(app, id::ActiveSheet);
    struct Case {
        const wchar_t* what;
        std::function<void()> act;
        // A fragment the error text must contain, mostly the refused input itself, not the whole
        // message.
        const wchar_t* description;
    };
    const Case cases[] = {
        {L"cell A0", [&] { get(sheet, id::Range, {Arg(L"A0"), Arg::missing()}); }, L"A0"},
        {L"column past XFD", [&] { get(sheet, id::Range, {Arg(L"XFE1"), Arg::missing()}); }, L"XFE1"},
        {L"name [3", [&] { get(sheet, id::Range, {Arg(L"[3"), Arg::missing()}); }, L"[3"},
        {L"formula", [&] {
             // The range exists before the formula is refused, so a smart pointer releases it
             // while the exception passes through.
             std::unique_ptr<IDispatch, void (*)(IDispatch*)> r(get(sheet, id::Range, {Arg(L"B4"), Arg::missing()}),
                                                               [](IDispatch* d) { d->Release(); });
             put(r.get(), id::Formula, Arg(L"=SUM(B2:B3"));
         }, L"=SUM(B2:B3"},
        {L"sheet name", [&] { put(sheet, id::Name, Arg(L"a/b")); }, L"a/b"},
        {L"empty sheet name", [&] { put(sheet, id::Name, Arg(L"")); }, L"not valid"},
        {L"binary template", [&] {
             // The file is there before Add is called, so the refusal concerns its format and not
             // a missing file.
             std::ofstream(reg_.driveC() / "old.xlt", std::ios::binary) << std::string("\xD0\xCF\x11\xE0 old", 8);
             get(books, id::Add, {Arg(L"C:\\old.xlt")});
         }, L"template format not supported"},
    };
    for (const Case& c : cases) {
        try {
            c.act();
            // Reached only when the act did not throw; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << win::toUtf8(c.what) << " was taken";
        } catch (const _com_error& e) {
            // A refusal has to arrive as DISP_E_EXCEPTION, the code that tells a client to look
            // for the description in EXCEPINFO.
            EXPECT_EQ(e.Error(), DISP_E_EXCEPTION) << win::toUtf8(c.what);
            EXPECT_NE(std::wstring(e.Description()).find(c.description), std::wstring::npos) << win::toUtf8(e.Description());
        }
    }
    // Outline levels stop at 7.
    IDispatch* rows = get(sheet, id::Range, {Arg(L"5:9"), Arg::missing()});
    for (int i = 0; i < 7; ++i) call(rows, id::Group, DISPATCH_METHOD);
    EXPECT_THROW(call(rows, id::Group, DISPATCH_METHOD), _com_error);
    // A block that is no whole rows (a moved row group) groups the rows it spans; columns do not.
    IDispatch* block = get(sheet, id::Range, {Arg(L"A12:A14"), Arg::missing()});
    call(block, id::Group, DISPATCH_METHOD);
    block->Release();
    const xl::Worksheet& grouped = xl::workbooks().at(0)->sheets().at(0);
    // Row 11 lies between the two groups, 5:9 and 12:14, and must belong to neither.
    EXPECT_EQ(grouped.rowLevel(11), 0);
    EXPECT_EQ(grouped.rowLevel(12), 1);
    EXPECT_EQ(grouped.rowLevel(14), 1);
    IDispatch* columns = get(sheet, id::Range, {Arg(L"A:E"), Arg::missing()});
    EXPECT_THROW(call(columns, id::Group, DISPATCH_METHOD), _com_error);
    columns->Release();
    for (IDispatch* d : {rows, sheet, books, app}) d->Release();
}

// Range and Font objects are made and released per call; one made after a refused call or a
// refused name writes exactly the cells of its own name.
TEST_F(Automation, RangesAfterARefusedCallWriteTheirOwnCells) {
    IDispatch* app = start();
    IDispatch* books = get(app, id::Workbooks);
    get(books, id::Add, {Arg(xl::kNewWorksheet)})->Release();
    IDispatch* sheet = get(app, id::ActiveSheet);
    // This block overlaps the later name "A1;B2" in B2, so a leftover of the refused font size
    // would show there.
    IDispatch* block = get(sheet, id::Range, {Arg(L"B2:C3"), Arg::missing()});
    IDispatch* font = get(block, id::Font);
    EXPECT_THROW(put(font, id::Size, Arg(500)), _com_error);
    font->Release();
    block->Release();
    EXPECT_THROW(get(sheet, id::Range, {Arg(L"A0"), Arg::missing()}), _com_error);
    struct Case {
        const wchar_t* name;
        const wchar_t* text;
        std::vector<const wchar_t*> cells;
    };
    const Case cases[] = {
        {L"b7", L"x", {L"B7"}},
        {L"$C$8", L"1.5", {L"C8"}},
        {L"A1;B2", L"y", {L"A1", L"B2"}},
        {L"D5:D4", L"z", {L"D4", L"D5"}},
        {L"AA10000", L"far", {L"AA10000"}},
    };
    for (const Case& c : cases) {
        IDispatch* r = get(sheet, id::Range, {Arg(c.name), Arg::missing()});
        put(r, id::Value, Arg(c.text));
        IDispatch* f = get(r, id::Font);
        // -1 is how automation spells True.
        put(f, id::Bold, Arg(-1));
        f->Release();
        r->Release();
    }
    const xl::Worksheet& s = xl::workbooks().at(0)->sheets().at(0);
    size_t written = 0;
    for (const Case& c : cases)
        for (const wchar_t* name : c.cells) {
            const xl::Cell* cell = s.cell(xl::parseCell(name).value());
            ASSERT_NE(cell, nullptr) << win::toUtf8(name);
            EXPECT_TRUE(cell->style.bold) << win::toUtf8(name);
            // Still the default size: neither the refused 500 nor anything else from the earlier
            // block has leaked into these cells.
            EXPECT_EQ(cell->style.fontSize, 11) << win::toUtf8(name);
            ++written;
        }
    EXPECT_EQ(std::get<double>(s.cell({3, 8})->value), 1.5);
    EXPECT_EQ(std::get<std::wstring>(s.cell({2, 2})->value), L"y");
    EXPECT_EQ(s.cells().size(), written);  // nothing of B2:C3 but B2, and that from its own name
    for (IDispatch* d : {sheet, books, app}) d->Release();
}

TEST_F(Automation, ARunningInstanceIsReusedAndTemplatesNameTheirWorkbooks) {
    xl::Workbook made(L"T");
    made.addSheet(L"Title").enter({1, 1}, L"Room book");
    // The template is an .xlsx package under an .xlt name, and Add takes it below; the extension
    // alone does not get a template refused.
    ASSERT_EQ(xl::writeXlsx(made, reg_.driveC() / "Spaces List Short.xlt"), std::nullopt);
    IDispatch* first = start();
    IDispatch* books = get(first, id::Workbooks);
    get(books, id::Add, {Arg(L"C:\\Spaces List Short.xlt")})->Release();
    IDispatch* second = start();
    IDispatch* books2 = get(second, id::Workbooks);
    get(books2, id::Add, {Arg(L"C:\\spaces list short.XLT")})->Release();
    auto all = xl::workbooks();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name(), L"Spaces List Short1");
    // The second request spelled the path in another case. It still counts as the same template,
    // giving number 2, and the name follows the spelling of the file on disk.
    EXPECT_EQ(all[1]->name(), L"Spaces List Short2");
    EXPECT_EQ(all[1]->sheets()[0].name(), L"Title");
    // The other ProgID is another program.
    IDispatch* nine = start(L"Excel.Application.9");
    // Two workbooks are open in the first program, yet this instance has no active one.
    EXPECT_EQ(get(nine, id::ActiveWorkbook), nullptr);
    for (IDispatch* d : {books, books2, first, second, nine}) d->Release();
}

TEST_F(Automation, AFailedStartGivesNoInstance) {
    // Switched off only after SetUp has registered the class, so the ProgID still resolves and the
    // failure shows when the object is created. The COM calls are made directly because start()
    // expects success.
    xl::setServerAvailable(false);
    CLSID clsid{};
    CLSIDFromProgID(L"Excel.Application", &clsid);
    IDispatch* app = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, xl::IID_Application, reinterpret_cast<void**>(&app)),
              CO_E_SERVER_EXEC_FAILURE);
    IUnknown* running = nullptr;
    EXPECT_EQ(GetActiveObject(clsid, nullptr, &running), MK_E_UNAVAILABLE);
}

}  // namespace
