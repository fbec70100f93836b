// Damaged and hostile templates: every one is refused with its reason, none crashes, hangs or
// takes the machine's memory.
#include <gtest/gtest.h>

#include <minizip/zip.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "arch_fixtures.h"
#include "arch_fuzz.h"
#include "win/text.h"
#include "xl/Xlsx.h"

namespace {

using Parts = std::map<std::string, std::string>;

// A package of `parts`, each deflated; a part's declared size is what it holds.
void writeZip(const std::filesystem::path& file, const Parts& parts) {
    // APPEND_STATUS_CREATE starts a new archive over an earlier one of the same name, which the
    // loops below rely on when they reuse a file. The ASSERT macros return from the function they
    // stand in, so this one must return void; a failure marks the test as failed but the caller
    // runs on.
    zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : parts) {
        zip_fileinfo info{};
        // Level 1 is the fastest deflation and the last argument turns on the Zip64 form of the
        // entry. Parts go in by name order, as the map sorts them.
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1, 1), ZIP_OK);
        if (!data.empty()) {
            // An empty part still gets its entry, just without data. The length is passed as
            // unsigned, so a part must stay below 4 GiB.
            ASSERT_EQ(zipWriteInFileInZip(zip, data.data(), unsigned(data.size())), ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Closing writes the central directory, without which the file is no readable zip.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// The smallest template: two sheets, the second active, a width, a row height and a picture.
Parts sampleTemplate() {
    // The targets come in three forms the reader must resolve: relative to the folder of the part
    // that names them, from the package root with a leading slash, and through "..". Indexes in
    // workbook and drawing count from 0, those of the sheet from 1, so activeTab 1 is "Rooms" and
    // the anchor at column 1, row 6 is cell B7.
    return {
        {"xl/workbook.xml",
         R"(<workbook xmlns:r="r"><bookViews><workbookView activeTab="1"/></bookViews><sheets>)"
         R"(<sheet name="Title" r:id="rId1"/><sheet name="Rooms" r:id="rId2"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/>)"
         R"(<Relationship Id="rId2" Target="/xl/worksheets/sheet2.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml", R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>Room book</t></is></c></row></sheetData></worksheet>)"},
        {"xl/worksheets/sheet2.xml",
         R"(<worksheet xmlns:r="r"><cols><col min="2" max="3" width="20" customWidth="1"/></cols><sheetData>)"
         R"(<row r="7" ht="30" customHeight="1" outlineLevel="1"><c r="B7"><v>12.5</v></c></row></sheetData>)"
         R"(<drawing r:id="rId1"/></worksheet>)"},
        {"xl/worksheets/_rels/sheet2.xml.rels", R"(<Relationships><Relationship Id="rId1" Target="../drawings/drawing1.xml"/></Relationships>)"},
        {"xl/drawings/drawing1.xml",
         R"(<xdr:wsDr xmlns:xdr="x" xmlns:a="a" xmlns:r="r"><xdr:twoCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff>)"
         R"(<xdr:row>6</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>2</xdr:col><xdr:colOff>0</xdr:colOff>)"
         R"(<xdr:row>17</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:pic><xdr:blipFill><a:blip r:embed="rId1"/></xdr:blipFill></xdr:pic>)"
         R"(<xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>)"},
        {"xl/drawings/_rels/drawing1.xml.rels", R"(<Relationships><Relationship Id="rId1" Target="../media/image1.emf"/></Relationships>)"},
        {"xl/media/image1.emf", "EMF bytes"},
    };
}

// Replaces the first occurrence only. When `from` is absent, find gives npos and replace throws
// std::out_of_range, so a case that no longer fits the sample fails instead of testing an
// undamaged template.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The baseline for the tests below: a refusal proves something about the damage only while the
// undamaged sample is accepted.
TEST(XlsxDamage, ReadsTheSampleTemplate) {
    arch::testing::TempFolder dir("xl-damage");
    auto file = dir.path() / "Rooms.xltx";
    writeZip(file, sampleTemplate());
    auto read = xl::readXlsx(file, L"template");
    ASSERT_TRUE(read.ok()) << win::toUtf8(read.error());
    const xl::Workbook& book = read.value();
    ASSERT_EQ(book.sheets().size(), 2u);
    EXPECT_EQ(book.activeSheet(), 1);
    const xl::Worksheet& rooms = book.sheets()[1];
    // One col element with min 2 and max 3 becomes two widths, one for B and one for C.
    EXPECT_EQ(rooms.columnWidths().size(), 2u);
    EXPECT_EQ(rooms.rowHeight(7), 30);
    EXPECT_EQ(rooms.rowLevel(7), 1);
    ASSERT_EQ(rooms.pictures().size(), 1u);
    EXPECT_EQ(rooms.pictures()[0].extension, "emf");
}

// Each case changes one text in one part of a sound template, so the refusal can come from that
// change alone. The reason is a fragment that must occur in the message.
TEST(XlsxDamage, RefusesEveryIndexRangeAndTargetOutsideThePackage) {
    struct Case {
        const char* what;
        const char* part;
        const char* from;
        const char* to;
        const char* reason;
    };
    // With two sheets the valid active indexes are 0 and 1, so -1 and 2 lie just outside on either
    // side. "../../../x" starts in xl/, reaches the root with its first step and climbs past it
    // with the second.
    const Case cases[] = {
        {"negative active sheet", "xl/workbook.xml", "activeTab=\"1\"", "activeTab=\"-1\"", "active sheet"},
        {"active sheet past the last", "xl/workbook.xml", "activeTab=\"1\"", "activeTab=\"2\"", "active sheet"},
        {"relationship above the root", "xl/_rels/workbook.xml.rels", "worksheets/sheet1.xml", "../../../x", "outside the package"},
        {"sheet without its part", "xl/_rels/workbook.xml.rels", "worksheets/sheet1.xml", "worksheets/none.xml", "sheet"},
        {"huge negative column", "xl/worksheets/sheet2.xml", "min=\"2\"", "min=\"-2000000000\"", "column width"},
        {"column past the last", "xl/worksheets/sheet2.xml", "max=\"3\"", "max=\"20000\"", "column width"},
        {"column width not a number", "xl/worksheets/sheet2.xml", "width=\"20\"", "width=\"nan\"", "column width"},
        {"row zero", "xl/worksheets/sheet2.xml", "row r=\"7\"", "row r=\"0\"", "row"},
        {"row height past the limit", "xl/worksheets/sheet2.xml", "ht=\"30\"", "ht=\"1e300\"", "height"},
        {"outline level past 7", "xl/worksheets/sheet2.xml", "outlineLevel=\"1\"", "outlineLevel=\"9\"", "outline level"},
        {"picture anchored at a negative row", "xl/drawings/drawing1.xml", "<xdr:row>6</xdr:row>", "<xdr:row>-6</xdr:row>", "anchored"},
        {"picture above the root", "xl/drawings/_rels/drawing1.xml.rels", "../media/image1.emf", "../../../../image1.emf", "outside"},
    };
    arch::testing::TempFolder dir("xl-damage");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case keeps the damage of one from carrying over to the next.
        Parts parts = sampleTemplate();
        parts[c.part] = replaced(parts[c.part], c.from, c.to);
        auto file = dir.path() / "Rooms.xltx";
        writeZip(file, parts);
        auto read = xl::readXlsx(file, L"template");
        ASSERT_FALSE(read.ok());
        const std::string error = win::toUtf8(read.error());
        // rfind from position 0 can match only at the start, so this checks the whole beginning of
        // the message, which names the kind of file passed to readXlsx and its path.
        EXPECT_EQ(error.rfind("the template " + file.string() + " is damaged: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(XlsxDamage, RefusesPartsLargerThanATemplateMayBeBeforeReadingThem) {
    arch::testing::TempFolder dir("xl-damage");
    // A deflate bomb: 200 MB of zeros pack into a few hundred kilobytes.
    Parts parts = sampleTemplate();
    // 200 << 20 is 209,715,200 bytes, all zero.
    parts["xl/media/image1.emf"] = std::string(std::size_t(200) << 20, '\0');
    auto file = dir.path() / "bomb.xltx";
    writeZip(file, parts);
    // Gives the 200 MB back before the reader runs.
    parts.clear();
    // The packed file stays under 1 MiB, so its size on disk gives no hint; the refusal has to go
    // by the size of the part once unpacked.
    EXPECT_LT(std::filesystem::file_size(file), std::uintmax_t(1) << 20);
    auto read = xl::readXlsx(file, L"template");
    ASSERT_FALSE(read.ok());
    EXPECT_NE(win::toUtf8(read.error()).find("larger than a template may be"), std::string::npos);
}

// Mutants of the parts and of the zip's own bytes: each is read or refused, never more.
TEST(XlsxDamage, SurvivesMutatedTemplates) {
    arch::testing::TempFolder dir("xl-damage");
    const Parts sample = sampleTemplate();
    auto good = dir.path() / "good.xltx";
    writeZip(good, sample);
    std::ifstream in(good, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string zipBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int mutants = arch::testing::fuzzMutants(100);
    for (int i = 0; i < mutants; ++i) {
        auto file = dir.path() / "mutant.xltx";
        // Even turns damage the XML or picture inside a sound zip, which gets past the unpacking
        // and into the parsers; odd turns damage the bytes of the zip itself.
        if (i % 2 == 0) {
            Parts parts = sample;
            // i / 2 counts the even turns, so they walk through the eight parts in name order: i =
            // 0 takes the first, i = 14 the last and i = 16 the first again.
            auto part = std::next(parts.begin(), long(std::size_t(i / 2) % parts.size()));
            part->second = arch::testing::mutate(part->second, i, {"activeTab=\"", "r=\"", "min=\"", "<row r=\"", "Target=\"../"});
            writeZip(file, parts);
        } else {
            // The temporary stream is destroyed at the end of the statement, which flushes and
            // closes the file before it is read. Truncating matters because a mutant may be
            // shorter than the one before.
            std::ofstream(file, std::ios::binary | std::ios::trunc) << arch::testing::mutate(zipBytes, i);
        }
        auto read = xl::readXlsx(file, L"template");
        // A refusal is fine whatever its reason. An accepted mutant must still have an active
        // sheet that exists, which also rules out a workbook without sheets.
        if (read.ok()) {
            const int active = read.value().activeSheet();
            EXPECT_TRUE(active >= 0 && active < int(read.value().sheets().size())) << "mutant " << i;
        }
    }
}

}  // namespace
