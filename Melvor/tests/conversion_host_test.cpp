// The conversion of older rooms in archhost with both applications: an L-shaped room of 16 m² and
// a 4 x 3 room made from closed polylines become tagged AEC spaces, and the room table lists
// them; the saved drawing is read with ezdxf, the workbook with openpyxl.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "arch_ezdxf.h"
#include "archhost_fixture.h"

namespace {

namespace fs = std::filesystem;

// The tag block "TAG" (a line) and the two outlines: the L and the rectangle, in metres.
constexpr const char* kPlan =
    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nTAG\n70\n0\n10\n0\n20\n0\n30\n0\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLWPOLYLINE\n8\n0\n90\n6\n70\n1\n10\n0\n20\n0\n10\n5\n20\n0\n10\n5\n20\n2\n10\n2\n20\n2\n10\n2\n20\n5\n"
    "10\n0\n20\n5\n"
    "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n10\n20\n0\n10\n14\n20\n0\n10\n14\n20\n3\n10\n10\n20\n3\n"
    "0\nENDSEC\n0\nEOF\n";

// What ezdxf reads: the rooms, the spaces with their style's name, the tags, the texts of the
// property sets.
constexpr const char* kDrawingReport = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
print('rooms', len(msp.query('ARCH_SPACE')))
names = {}
styles = doc.rootdict.get('AEC_SPACE_STYLES')
if styles is not None:
    for key, value in styles.items():
        names[value if isinstance(value, str) else value.dxf.handle] = key
for space in msp.query('AEC_SPACE'):
    style = [t.value for t in space.xtags.get_subclass('AecDbSpace') if t.code == 340]
    print('space', names.get(style[0] if style else None, '?'))
print('tags', len(msp.query('AEC_MVBLOCK_REF')))
for values in doc.objects.query('AEC_PROPERTY_SET'):
    print('values', ' '.join(t.value for t in values.xtags.get_subclass('AecDbPropertySet') if t.code == 1))
)";

// What openpyxl reads of the workbook: every number of the active sheet, rounded.
constexpr const char* kBookReport = R"(import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
for row in sheet.iter_rows():
    for cell in row:
        if isinstance(cell.value, (int, float)):
            print('%s %.2f' % (cell.coordinate, cell.value))
)";

using arch::testing::linesOf;

class ConversionHost : public arch::testing::ArchHostFixture {
protected:
    ConversionHost() : ArchHostFixture("melvor-conversion-host") {
        ::setenv("ARCH_DRIVE_C", (dir_.path() / "c").string().c_str(), 1);
        fs::create_directories(dir_.path() / "c" / "CAD" / "korva_support" / "korva_fm-data");
        useExampleUserSettings();
        write("plan.dxf", kPlan);
    }
};

TEST_F(ConversionHost, RoomsBecomeTaggedStandardSpacesAndTheRoomTableListsTheirAreas) {
    write("run.scr",
          "Arch_PolyRooms\n1,1\n12,1.5\n<Enter>\n"
          "-AECMVBLOCKDEFINE\nSpaceMid\nAecDbDispRepMvBlockRef\nTAG\n<Enter>\n"
          "-AECMVBLOCKDEFINE\nSpaceMidCostCenter\nAecDbDispRepMvBlockRef\nTAG\n<Enter>\n"
          "-AECPROPERTYSETDEFINE\nSpaces\nAecDbSpace\n<Enter>\nNUMMER\nText\nCOSTCENTER\nText\n"
          "NR_PREFIX\nFormula\nR\n<Enter>\n"
          "ARCH_CONV_SPACES\nKAV_RIN_TABLE\n");
    const HostRun r = run("--load Kavrax.arx --load Melvor.arx --script run.scr --save out.dxf plan.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    const auto drawing = arch::testing::runEzdxf(dir_.path() / "out.dxf", kDrawingReport);
    if (!drawing) GTEST_SKIP() << "python3-ezdxf is not installed";
    EXPECT_EQ(linesOf(*drawing), (std::vector<std::string>{"rooms 0", "space Standard", "space Standard", "tags 2", "values 001",
                                        "values 002"}))
        << *drawing << r.out;

    std::vector<fs::path> books;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        if (entry.path().extension() == ".xlsx") books.push_back(entry.path());
    ASSERT_EQ(books.size(), 1u) << r.out;
    const auto book = arch::testing::runPythonOn(books[0], kBookReport, "openpyxl");
    if (!book) GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_NE(book->find(" 16.00\n"), std::string::npos) << *book;
    EXPECT_NE(book->find(" 12.00\n"), std::string::npos) << *book;
}

TEST_F(ConversionHost, NoRoomsNoSpacesNoWorkbook) {
    write("run.scr", "KAV_RIN_TABLE\n");
    const HostRun r = run("--load Kavrax.arx --load Melvor.arx --script run.scr --save out.dxf plan.dxf");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    for (const auto& entry : fs::directory_iterator(dir_.path())) EXPECT_NE(entry.path().extension(), ".xlsx");
}

}  // namespace
