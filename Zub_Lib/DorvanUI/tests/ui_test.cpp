// DorvanUI's texts by number, its language command and its about box with its pictures, through
// the loaded module.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ArchBitmap.h"
#include "CString.h"
#include "CStatic.h"
#include "ZubReg.h"
#include "accmd.h"
#include "afx_ui.h"
#include "arch_fixtures.h"
#include "dorvanui_fixture.h"
#include "libloaderapi.h"
#include "rxdlinker.h"
#include "win/text.h"
#include "win/ui_driver.h"
#include "wingdi.h"

namespace dorvanuitest {
namespace {

// Drives the loaded DorvanUI module from outside: its functions are looked up by exported name and
// its commands run through the host's command table. Queued events play the user, and they have to
// be queued before the call that opens a dialog, because that call returns only when the dialog is
// closed. Results are read from the UI transcript, from the drawing operations recorded for a
// window and from the stored user value PLVXLANG. The screen tests share a fixture that loads the
// probe module and resets the language, while the picture tests work directly on ArchBitmap.
template <class Proc>
Proc exported(const char* name) {
    // A name that is not exported gives null, which must not be called.
    return reinterpret_cast<Proc>(GetProcAddress(dorvanUI(), name));
}

using GetMessageProc = LPCWSTR (*)(UINT);
using GetLangProc = int (*)();
using AboutProc = void (*)(const CString&, const CString&, const CString&);

std::wstring userValue(const wchar_t* name) {
    CString value;
    // The marker text tells a value that is not stored from one stored as an empty text.
    return GetPlavex14VarFromUser(name, value) ? std::wstring(static_cast<LPCWSTR>(value)) : L"<none>";
}

// The test module whose texts join the resource chain (and whose DUIABOUT shows the about box).
std::wstring probePath() {
    return win::fromUtf8((arch::testing::programFolder() / "dorvanui_modules" / "DorvanUIProbe.arx").string());
}

// Runs one of DorvanUI's registered commands as the host would.
void runCommand(const wchar_t* name) {
    AcEdCommand* command = acedRegCmds->lookupGlobalCmd(name);
    ASSERT_NE(command, nullptr) << "command not registered";
    // Calls the function whose address the command holds and returns when it is done, so a command
    // with a modal dialog needs its closing event queued beforehand.
    command->functionAddr()();
}

// The transcript records of a kind.
std::vector<win::ui::UiRecord> records(const std::string& kind) {
    std::vector<win::ui::UiRecord> found;
    for (const auto& r : win::ui::transcript())
        if (r.kind == kind) found.push_back(r);
    return found;
}

// Calls `probe` while the front dialog waits: an event that the modal loop hands to it.
void whileOpen(std::function<void()> probe) {
    // The handler keeps its own copy of probe, since it runs after whileOpen has returned.
    win::ui::setEventHandler(L"probe", [probe](const win::ui::ScriptItem&, std::wstring&) {
        probe();
        return true;
    });
    // Events are taken in order, so whileOpen has to be called before the event that closes the
    // dialog is queued.
    win::ui::inputQueue().pushEvent(L"probe");
}

// The probe module is loaded for these tests alone: its texts are no other suite's.
class DorvanUIScreens : public DorvanUITest {
protected:
    void SetUp() override {
        DorvanUITest::SetUp();
        // Runs before each test, while the unloading waits for the end of the suite. From the
        // second test on the module is already loaded, and loadModule has to report success for
        // that too.
        ASSERT_TRUE(acrxDynamicLinker->loadModule(probePath().c_str(), false));
    }
    static void TearDownTestSuite() { acrxDynamicLinker->unloadModule(probePath().c_str()); }
    void TearDown() override {
        // The handler of a test may hold references to that test's local variables, which are gone
        // by now, so an empty one takes its place.
        win::ui::setEventHandler(L"probe", {});
        // 0 is the value stored for German; without this the next test would start with the
        // language the last one stored.
        SetPlavex14VarToUser(L"PLVXLANG", L"0");
        DorvanUITest::TearDown();
    }
};

TEST_F(DorvanUIScreens, MessagesByNumberFindTheirStringIds) {
    auto message = exported<GetMessageProc>("ZUB_GetMessage");
    ASSERT_NE(message, nullptr);
    struct Case {
        UINT number;
        const wchar_t* text;
    };
    const Case cases[] = {
        // 1425 is a key definition of the language library itself; 1643 only the probe holds.
        {1425, L"* Version der Konfiguration#VERSION#Allgemein#C#-1"},
        {1424, L"message 1424"}, {1643, L"string 1643"},
        {1644, L"message 1644"}, {0, L"message 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(std::wstring(message(c.number)), c.text);
    }
    // Three buffers in turn: the fourth text overwrites the first.
    LPCWSTR first = message(1);
    LPCWSTR second = message(2);
    LPCWSTR third = message(3);
    LPCWSTR fourth = message(0);
    // The cases above have already moved the turn on. The pointers are therefore compared with
    // each other, and it does not matter which buffer came first.
    EXPECT_EQ(first, fourth);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    // Two later calls have left this text whole; a third would overwrite it.
    EXPECT_EQ(std::wstring(second), L"message 2");
    EXPECT_EQ(std::wstring(fourth), L"message 0");
}

TEST_F(DorvanUIScreens, AMissingTextIsEmptyAndLogged) {
    auto message = exported<GetMessageProc>("ZUB_GetMessage");
    // The log may already hold entries of earlier calls, so only what is added from here on is
    // searched.
    const std::string before = errorLog();
    EXPECT_EQ(std::wstring(message(7)), L"");
    // The second call shows that the failure is logged each time and not just once per number.
    EXPECT_EQ(std::wstring(message(7)), L"");
    const std::string added = errorLog().substr(before.size());
    // The log names the string id that was tried and not the number passed in: for 7 it is 16967,
    // which is 16960 more.
    const std::string line = "File Zub_Lib, Line (1686): Error LoadString for Index 16967";
    std::size_t count = 0;
    for (auto at = added.find(line); at != std::string::npos; at = added.find(line, at + 1)) ++count;
    EXPECT_EQ(count, 2u) << added;
}

TEST_F(DorvanUIScreens, LanguageDialogShowsTheCurrentLanguageAndStoresAChange) {
    auto language = exported<GetLangProc>("ArchExport_GetPlavexLang");
    ASSERT_NE(language, nullptr);
    struct Case {
        const char* desc;
        std::vector<std::wstring> events;
        // The button found checked when the dialog opens: 1000 plus the number of the language in
        // force, so 1003 for language 3.
        int checkedRadio;
        int after;
        const wchar_t* storedAfter;
    };
    // The cases run in order, each from the language the one before left.
    const Case cases[] = {
        {"Czech selected, English chosen", {L"dialog 129 click 1001", L"dialog 129 ok"}, 1003, 1, L"1"},
        {"the same language again: nothing written", {L"dialog 129 ok"}, 1001, 1, L"<unchanged>"},
        {"cancel: nothing written", {L"dialog 129 click 1002", L"dialog 129 cancel"}, 1001, 1, L"<unchanged>"},
        {"German chosen", {L"dialog 129 click 1000", L"dialog 129 ok"}, 1001, 0, L"0"},
    };
    // The dialog comes from the English library; the module is brought to Czech through it.
    SetPlavex14VarToUser(L"PLVXLANG", L"1");
    win::ui::inputQueue().pushEvent(L"dialog 129 click 1003");
    win::ui::inputQueue().pushEvent(L"dialog 129 ok");
    runCommand(L"ArchLang");
    // The first row expects to start from language 3, so the test stops here if the module did not
    // get there.
    ASSERT_EQ(language(), 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // A planted value shows whether the command writes: it survives when nothing is stored. As
        // it names no language, the checked button has to come from the language the module is
        // running in.
        SetPlavex14VarToUser(L"PLVXLANG", L"marker");
        win::ui::clearTranscript();
        for (const auto& e : c.events) win::ui::inputQueue().pushEvent(e);
        runCommand(L"ArchLang");
        const auto snapshots = records("snapshot");
        ASSERT_FALSE(snapshots.empty());
        // The first snapshot shows the dialog before the queued click takes effect: in the first
        // row 1003 is still checked, although 1001 is chosen and stored.
        EXPECT_EQ(snapshots.front().text, L"Holdrak BD language");
        EXPECT_NE(snapshots.front().detail.find(std::to_wstring(c.checkedRadio) + L" Button check 1"), std::wstring::npos)
            << snapshots.front().detail;
        EXPECT_EQ(language(), c.after);
        EXPECT_EQ(userValue(L"PLVXLANG"), std::wstring(c.storedAfter) == L"<unchanged>" ? L"marker" : c.storedAfter);
    }
}

TEST_F(DorvanUIScreens, AboutBoxNamesTheApplicationAndPaintsBothPictures) {
    SetPlavex14VarToUser(L"PLVXLANG", L"1");
    std::vector<win::gdi::DrawOp> first, second;
    // The recordings are looked up by the dialog's own windows, so they are copied while it is
    // open; after the ok there would be no window to ask.
    whileOpen([&] {
        HWND dialog = afx::ui::findDialog(106);
        // A failure leaves just the lambda, not the test. Both recordings then stay empty and the
        // checks on them below fail in turn.
        ASSERT_NE(dialog, nullptr);
        first = win::gdi::lastRecording(GetDlgItem(dialog, 1046));
        second = win::gdi::lastRecording(GetDlgItem(dialog, 1051));
    });
    win::ui::inputQueue().pushEvent(L"dialog 106 ok");
    runCommand(L"DUIABOUT");  // the test module's ArchAboutApp("Spaces", "15.0", "Spaces")
    const auto snapshots = records("snapshot");
    ASSERT_FALSE(snapshots.empty());
    EXPECT_EQ(snapshots.front().text, L"About Spaces");
    EXPECT_NE(snapshots.front().detail.find(L"1044 Static \"Application Spaces. Version 15.0.\""), std::wstring::npos)
        << snapshots.front().detail;
    // The second picture's frame must not be listed as hidden in the snapshot.
    EXPECT_EQ(snapshots.front().detail.find(L"1051 Static hidden"), std::wstring::npos);
    // Each frame shows its whole picture over its client area: 131 x 31 and 48 x 18 dialog units.
    auto stretch = [](const std::vector<win::gdi::DrawOp>& ops) {
        for (const auto& op : ops)
            if (op.kind == "stretch") return op;
        // Without a stretch operation an empty record comes back, so the comparisons below fail
        // instead of reading past the end.
        return win::gdi::DrawOp{};
    };
    EXPECT_EQ(stretch(first).text, L"40x16");
    EXPECT_EQ(stretch(second).text, L"24x12");
    EXPECT_GT(stretch(first).rect.right, 0);
}

TEST_F(DorvanUIScreens, AboutBoxWithoutTitleKeepsItsCaption) {
    // DorvanUI's own ArchAboutApp, as another module calls it.
    auto about = exported<AboutProc>("_Z12ArchAboutAppRK7CStringS1_S1_");
    // The name looked up is the mangled form of ArchAboutApp with three const CString references,
    // as in AboutProc. If the signature changed, the lookup would give null and the test would
    // stop here.
    ASSERT_NE(about, nullptr);
    SetPlavex14VarToUser(L"PLVXLANG", L"1");
    SetPlavexOtherProduct(nullptr);
    win::ui::inputQueue().pushEvent(L"dialog 106 ok");
    about(L"Spaces", L"15.0", L"");
    ASSERT_FALSE(records("snapshot").empty());
    EXPECT_EQ(records("snapshot").front().text, L"About ZUB Applikation");
}

// The pictures of DorvanUI itself: the logo has 8 bits and 20 colours, the add-on 24 bits.
TEST(ArchBitmapPictures, PaletteFromTheColourTableAndPixelsAfterIt) {
    struct Case {
        const char* desc;
        const wchar_t* name;
        const char* file;
        UINT paletteEntries;
        // The size of the colour table in the file, at four bytes an entry: 20 colours take 80
        // bytes, and the 24-bit picture has no table.
        std::size_t tableBytes;
    };
    const Case cases[] = {
        {"8 bits, 20 colours used", L"#139", "DorvanUILogo.bmp", 20, 80},
        {"24 bits", L"#140", "DorvanUIAddOn.bmp", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // The build copies the picture files into a folder beside this test program.
        const std::filesystem::path folder = arch::testing::programFolder() / "dorvanui_pictures";
        std::ifstream in(folder / c.file, std::ios::binary);
        const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A bitmap file starts with a 14-byte file header and a 40-byte info header, 54 bytes
        // together. A missing or shorter file must stop here, because the next line steps over
        // them.
        ASSERT_GT(file.size(), 54u);
        // The pixels follow the colour table: they start at byte 134 for the first picture and at
        // byte 54 for the second.
        const std::vector<char> pixels(file.begin() + 54 + static_cast<long>(c.tableBytes), file.end());

        ArchBitmap picture;
        picture.InitResName(c.name);
        HPALETTE palette = nullptr;
        HBITMAP bitmap = picture.LoadResourceBitmap(dorvanUI(), &palette);
        ASSERT_NE(bitmap, nullptr);
        // Asked for no entries and given no buffer, GetPaletteEntries returns the number of
        // entries in the palette. A picture without a colour table is expected to leave the handle
        // null.
        EXPECT_EQ(palette != nullptr ? GetPaletteEntries(palette, 0, 0, nullptr) : 0u, c.paletteEntries);
        // The 16 spare bytes let a bitmap that is larger than expected show in the returned count,
        // which would otherwise be cut to the buffer.
        std::vector<char> bits(pixels.size() + 16, 0);
        EXPECT_EQ(GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data()), static_cast<LONG>(pixels.size()));
        bits.resize(pixels.size());
        EXPECT_EQ(bits, pixels);
        // Bitmap and palette belong to the caller after loading, so both are deleted here.
        DeleteObject(bitmap);
        if (palette) DeleteObject(palette);
    }
}

TEST(ArchBitmapPictures, FillsTheWindowWhateverItsSizeAndAMissingOneDrawsNothing) {
    CStatic frame;
    ASSERT_TRUE(frame.Create(L"", WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 1046));
    const HINSTANCE previous = AfxGetResourceHandle();
    // DrawBitmap is given no module, so the resource handle is pointed at DorvanUI for the test
    // and put back at the end.
    AfxSetResourceHandle(dorvanUI());
    // Counted once the frame exists; the same count at the end shows that neither drawing nor a
    // failed load leaves a GDI object behind.
    const int objects = win::gdi::objectCount();
    for (const wchar_t* name : {L"#139", L"#140"}) {
        SCOPED_TRACE(std::string(name, name + 4));
        ArchBitmap picture;
        picture.InitResName(name);
        picture.DrawBitmap(&frame);
        // Both pictures are drawn into the same frame. The recording must hold the latest drawing
        // alone, or the palette of the first would show up under the second.
        const auto& ops = win::gdi::lastRecording(frame.GetSafeHwnd());
        bool stretched = false, palette = false;
        for (const auto& op : ops) {
            palette = palette || op.kind == "palette";
            if (op.kind != "stretch") continue;
            stretched = true;
            EXPECT_EQ(op.rect.left, 0);
            EXPECT_EQ(op.rect.top, 0);
            EXPECT_EQ(op.rect.right, 200);
            EXPECT_EQ(op.rect.bottom, 100);
            EXPECT_EQ(op.flags, SRCCOPY);
        }
        EXPECT_TRUE(stretched);
        // Only the picture with a colour table brings a palette into the drawing.
        EXPECT_EQ(palette, std::wstring(name) == L"#139");
    }
    // A second frame that nothing has been drawn into, so that an empty recording can be expected
    // for the missing picture.
    CStatic other;
    ASSERT_TRUE(other.Create(L"", WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 1051));
    ArchBitmap missing;
    missing.InitResName(L"#141");
    missing.DrawBitmap(&other);
    EXPECT_TRUE(win::gdi::lastRecording(other.GetSafeHwnd()).empty());
    EXPECT_EQ(win::gdi::objectCount(), objects);
    AfxSetResourceHandle(previous);
}

}  // namespace
}  // namespace dorvanuitest
