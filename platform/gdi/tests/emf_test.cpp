/*
 * Draws small pictures through the metafile calls, closes them into files and reads those files
 * back to compare record types, header fields and a few raw bytes. The path given to
 * CreateEnhMetaFileW on drive C and the one from file() name the same file inside the fixture's
 * folder. The file is read only after CloseEnhMetaFile, whose closing record and final header the
 * checks rely on. recordsOf cuts the file into records, and typesOf and headerOf work on that
 * result.
 */
#include <gtest/gtest.h>

#include <uemf.h>
#include <uemf_safe.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "ZubRegTestFolder.h"
#include "wingdi.h"

namespace {

// The bytes include the leading type and size, so offsets into them count from the start of the
// record, as the format's own offsets do.
struct Record {
    uint32_t type;
    std::vector<char> bytes;
};

// The records of an EMF file, each checked by libuemf as a reader would.
std::vector<Record> recordsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Record> out;
    size_t at = 0;
    while (at + 8 <= data.size()) {
        uint32_t type, size;
        // Copied out with memcpy because the char buffer gives no promise of alignment for a
        // uint32_t.
        std::memcpy(&type, &data[at], 4);
        std::memcpy(&size, &data[at + 4], 4);
        // A size below 8 could not cover its own type and size, and 0 would keep the loop on the
        // same spot for ever. A size past the end would copy beyond the data.
        if (size < 8 || at + size > data.size()) break;
        Record r{type, std::vector<char>(data.begin() + long(at), data.begin() + long(at + size))};
        EXPECT_TRUE(U_emf_record_safe(r.bytes.data())) << "record type " << type;
        out.push_back(std::move(r));
        at += size;
    }
    // A broken size or a tail shorter than 8 bytes leaves the position before the end and fails
    // here. A missing or empty file passes with no records, which then shows in the callers.
    EXPECT_EQ(at, data.size());
    return out;
}

std::vector<uint32_t> typesOf(const std::vector<Record>& records) {
    std::vector<uint32_t> types;
    for (auto& r : records) types.push_back(r.type);
    return types;
}

// Needs a first record of at least the header's size; with no records, at(0) throws instead of
// reading nothing.
U_EMRHEADER headerOf(const std::vector<Record>& records) {
    U_EMRHEADER h{};
    std::memcpy(&h, records.at(0).bytes.data(), sizeof h);
    return h;
}

class Metafiles : public ::testing::Test {
protected:
    std::filesystem::path file(const char* name) { return reg_.driveC() / name; }
    ZubRegTestFolder reg_;
};

TEST_F(Metafiles, WritesLinesArcsTextsAndObjectsAsRecords) {
    // The frame is in hundredths of a millimetre, so 5200 is 52 mm.
    RECT frame{0, 0, 5200, 5200};
    HDC dc = CreateEnhMetaFileW(nullptr, L"C:\\pic.emf", &frame, L"App\0Title\0");
    ASSERT_NE(dc, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 200, 200, nullptr);
    HPEN pen = CreatePen(PS_SOLID, 4, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, 10, 20, nullptr);
    LineTo(dc, 110, 20);
    // AngleArc first draws a line from the current position to the start of the arc. Centre
    // 100,100 with radius 50 at 0 degrees starts at 150,100, so moving there makes that line
    // empty; the 90 degrees then run up to 100,50.
    MoveToEx(dc, 150, 100, nullptr);
    AngleArc(dc, 100, 100, 50, 0.0f, 90.0f);
    // The pen must leave the context before DeleteObject, since a selected object is not deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_BOLD;
    std::wcscpy(lf.lfFaceName, L"Arial");
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    int mode = SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 20, 150, L"Office", 6);
    SetBkMode(dc, mode);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    ASSERT_NE(emf, nullptr);
    // Gives up the handle only; the file on disk stays and is read next.
    EXPECT_TRUE(DeleteEnhMetaFile(emf));

    auto records = recordsOf(file("pic.emf"));
    // CreatePen and CreateFontIndirectW take no context, so their records can enter the file only
    // once the object is selected, just before the select record.
    const std::vector<uint32_t> expected = {
        U_EMR_HEADER, U_EMR_SETWINDOWORGEX, U_EMR_SETWINDOWEXTEX, U_EMR_CREATEPEN, U_EMR_SELECTOBJECT,
        U_EMR_MOVETOEX, U_EMR_LINETO, U_EMR_MOVETOEX, U_EMR_ANGLEARC, U_EMR_SELECTOBJECT, U_EMR_DELETEOBJECT,
        U_EMR_EXTCREATEFONTINDIRECTW, U_EMR_SELECTOBJECT, U_EMR_SETBKMODE, U_EMR_EXTTEXTOUTW, U_EMR_SETBKMODE,
        U_EMR_SELECTOBJECT, U_EMR_DELETEOBJECT, U_EMR_EOF};
    EXPECT_EQ(typesOf(records), expected);
    U_EMRHEADER h = headerOf(records);
    EXPECT_EQ(h.rclFrame.right, 5200);
    // Bounds: the line from x 10 and the text reach left to 10 - 2 (half the pen); the arc's top
    // is at y 50 - 2, the text's bottom below 150.
    EXPECT_EQ(h.rclBounds.left, 8);
    // The line at y 20 less half the pen, 2, is the highest mark, above the arc's 48.
    EXPECT_EQ(h.rclBounds.top, 18);
    // The arc starts at x 150, and half the pen adds 2.
    EXPECT_EQ(h.rclBounds.right, 152);
    EXPECT_GT(h.rclBounds.bottom, 150);
    EXPECT_EQ(h.nRecords, records.size());
    // The pen selected back is the stock black pen, by its stock number.
    uint32_t selected;
    // The object's number follows the type and size, hence offset 8. Record 9 is the select that
    // puts the old pen back.
    std::memcpy(&selected, records[9].bytes.data() + 8, 4);
    EXPECT_EQ(selected, U_STOCK_OBJECT | BLACK_PEN);
    // The description is kept in UTF-16 with its zeros.
    ASSERT_EQ(h.nDescription, 11u);
    // App, a zero, Title, a zero and the literal's own closing zero make 3 + 1 + 5 + 1 + 1 = 11
    // units. The length is passed because the text would otherwise end at its first zero.
    std::u16string description(reinterpret_cast<const char16_t*>(records[0].bytes.data() + h.offDescription), 11);
    EXPECT_EQ(description, std::u16string(u"App\0Title\0\0", 11));

    // Another reader draws the line and the text.
    auto svg = reg_.root() / "pic.svg";
    std::string command = "emf2svg-conv -i '" + file("pic.emf").string() + "' -o '" + svg.string() + "' >/dev/null 2>&1";
    // The skip leaves the test here, so the checks that need no converter stand before it.
    if (std::system("command -v emf2svg-conv >/dev/null 2>&1") != 0) GTEST_SKIP() << "emf2svg-conv is not installed";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::stringstream text;
    text << std::ifstream(svg).rdbuf();
    EXPECT_NE(text.str().find("Office"), std::string::npos);
    EXPECT_NE(text.str().find("M 10.0000,20.0000 L 110.0000,20.0000 \" stroke=\"#FF0000\""), std::string::npos) << text.str();
}

TEST_F(Metafiles, AnEmptyPictureHasNoBoundsAndTheScreenIsMeasurable) {
    HDC dc = CreateEnhMetaFileW(nullptr, L"C:\\empty.emf", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(CloseEnhMetaFile(dc), nullptr);
    U_EMRHEADER h = headerOf(recordsOf(file("empty.emf")));
    EXPECT_EQ(h.rclBounds.left, 0);
    EXPECT_EQ(h.rclBounds.top, 0);
    // The bounds include their right and bottom edges, so 0 to 0 would still be one pixel; -1 is
    // what marks them as empty.
    EXPECT_EQ(h.rclBounds.right, -1);
    EXPECT_EQ(h.rclBounds.bottom, -1);

    HDC screen = GetDC(nullptr);
    // Whole-number division: millimetres times 1000 over pixels gives micrometres per pixel, and a
    // tenth of that is 25 for anything from 250 to below 260.
    EXPECT_EQ(GetDeviceCaps(screen, HORZSIZE) * 1000 / GetDeviceCaps(screen, HORZRES) / 10, 25);  // 0.25 mm
    EXPECT_EQ(GetDeviceCaps(screen, VERTSIZE) * 1000 / GetDeviceCaps(screen, VERTRES) / 10, 25);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(CreateEnhMetaFileW(nullptr, L"Q:\\no drive\\x.emf", nullptr, nullptr), nullptr);
}

}  // namespace
