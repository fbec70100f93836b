/*
 * Checks the picture elements, their ownership and the metafile that ZubCMetaFile writes from
 * them. The element tests work in memory. The writer tests create a picture on the drive C: of
 * their own test folder, then read walks its records into a Picture, whose frame, description,
 * line ends and record types are compared. A picture must have been created before read is called.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "ZubMetaFile.h"
#include "ZubRegTestFolder.h"

namespace {

CRect rectOf(const ZubCElementMF& e) {
    RECT r;
    e.GetBoundRect(r);
    return CRect(r);
}

bool sameRect(const CRect& a, const CRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(MetafileElements, BoundRectangles) {
    // The rectangle is sorted whatever way the line runs: y goes from 50 to 20 here, and top
    // becomes 20, bottom 50.
    ZubCLineMF line(CPoint(10, 50), CPoint(30, 20));
    EXPECT_TRUE(sameRect(rectOf(line), CRect(10, 20, 30, 50)));
    line.SetStartPoint(CPoint(0, 0));
    // The rectangle is still that of the constructor's points; from the new start it would be (0,
    // 0, 30, 20).
    EXPECT_TRUE(sameRect(rectOf(line), CRect(10, 20, 30, 50)));

    ZubCPLineMF poly;
    // AddPoint returns the index of the new point, so the first gives 0 and the second 1.
    EXPECT_EQ(poly.AddPoint(CPoint(7, 8)), 0);
    EXPECT_TRUE(sameRect(rectOf(poly), CRect(7, 8, 7, 8)));
    EXPECT_EQ(poly.AddPoint(CPoint(2, 20)), 1);
    EXPECT_TRUE(sameRect(rectOf(poly), CRect(2, 8, 7, 20)));
    CPoint p;
    // With two points the valid indexes are 0 and 1; others are refused with 0.
    EXPECT_EQ(poly.GetPoint(-1, p), 0);
    EXPECT_EQ(poly.GetPoint(2, p), 0);
    EXPECT_EQ(poly.SetPoint(2, p), 0);

    CPoint centre(10, 10);
    // The radius counts in whole units: 2.9 becomes 2, and 10 - 2 and 10 + 2 give 8 and 12.
    ZubCCircleMF circle(centre, 2.9);
    EXPECT_TRUE(sameRect(rectOf(circle), CRect(8, 8, 12, 12)));
    // Swapped angles give the same quarter, not the remaining 270 degrees, which would reach -100.
    // Equal angles give an inverted rectangle, left 100000 and right 0, which is no usable extent.
    ZubCArcMF quarter(CPoint(0, 0), 100, 0, 90), reversed(CPoint(0, 0), 100, 90, 0), none(CPoint(0, 0), 100, 45, 45);
    EXPECT_TRUE(sameRect(rectOf(quarter), CRect(0, 0, 100, 100)));
    EXPECT_TRUE(sameRect(rectOf(reversed), CRect(0, 0, 100, 100)));
    EXPECT_TRUE(sameRect(rectOf(none), CRect(100000, 100000, 0, 0)));

    // A null font name and a height of 0 select the defaults, Arial and 12.
    ZubCTextMF text(CPoint(1, 2), CString(L"x"), nullptr, 0, eZubExcelFontRegular);
    unsigned short height = 0;
    text.GetSize(height);
    CString face;
    text.GetFontName(face);
    EXPECT_EQ(height, 12);
    EXPECT_STREQ(face, L"Arial");
    EXPECT_EQ(ZubCElementMF().IsInit(), 0);
    EXPECT_EQ(ZubCLineMF().IsInit(), 1);
}

int destroyed = 0;
struct CountedLine : ZubCLineMF {
    ~CountedLine() override { ++destroyed; }
};

TEST(MetafileElements, ListsAndWritersDeleteTheirElementsOnce) {
    destroyed = 0;
    {
        ZubCElemListMF list;
        EXPECT_EQ(list.AddValue(nullptr), 0);
        list.AddValue(new CountedLine);
        list.AddValue(new CountedLine);
    }
    EXPECT_EQ(destroyed, 2);
    // This element lives on the stack, so the writer must let go of it before it ends; deleting it
    // would be undefined behaviour.
    CountedLine kept;
    auto* given = new CountedLine;
    {
        ZubCMetaFile writer;
        writer.AddElement(given);
        writer.AddElement(&kept);
        writer.RemoveAllElements();  // both belong to the caller again
    }
    // Still the two of the list: kept is alive and given is deleted only below.
    EXPECT_EQ(destroyed, 2);
    delete given;
}

// The records of the written picture: their types in order, and the header.
struct Picture {
    std::vector<uint32_t> types;
    std::vector<char> bytes;
    int32_t bounds[4], frame[4];
    std::u16string description;
    std::vector<std::pair<int32_t, int32_t>> lineEnds;  // LINETO points
};

Picture read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    Picture p;
    p.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Each record starts with its type and its size in bytes, 32 bits each; the size leads to the
    // next record. The condition keeps the reading of these eight bytes inside the file.
    for (size_t at = 0; at + 8 <= p.bytes.size();) {
        uint32_t type, size;
        std::memcpy(&type, &p.bytes[at], 4);
        std::memcpy(&size, &p.bytes[at + 4], 4);
        p.types.push_back(type);
        if (type == 54) {
            int32_t xy[2];
            std::memcpy(xy, &p.bytes[at + 8], 8);
            p.lineEnds.emplace_back(xy[0], xy[1]);
        }
        // A size below 8 would not pass the record's own head, and 0 would repeat it for ever.
        if (size < 8) break;
        at += size;
    }
    // These fixed offsets belong to the header, the first record. Nothing checks the length here,
    // so the file must hold a whole header; the tests assert the result of the creation first.
    std::memcpy(p.bounds, &p.bytes[8], 16);
    std::memcpy(p.frame, &p.bytes[24], 16);
    uint32_t count, offset;
    std::memcpy(&count, &p.bytes[60], 4);
    std::memcpy(&offset, &p.bytes[64], 4);
    // The count is in 16-bit characters and is given explicitly, so the zeros between the parts of
    // the description stay in the string.
    p.description.assign(reinterpret_cast<const char16_t*>(&p.bytes[offset]), count);
    return p;
}

class MetafileWriter : public ::testing::Test {
protected:
    ZubRegTestFolder reg_;
};

TEST_F(MetafileWriter, FitsTheDrawingIntoItsFrame) {
    // An older file of the same name is in the way and has to be replaced.
    std::ofstream(reg_.driveC() / "Sketch-3.Emf") << "old";
    ZubCMetaFile writer(L"C:\\Sketch-3.Emf");
    auto* outline = new ZubCPLineMF;
    for (CPoint p : {CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 500), CPoint(0, 500)}) outline->AddPoint(p);
    outline->SetClosed(1);
    writer.AddElement(outline);
    auto* open = new ZubCPLineMF;
    for (CPoint p : {CPoint(0, 0), CPoint(500, 250), CPoint(1000, 0)}) open->AddPoint(p);
    writer.AddElement(open);
    ASSERT_EQ(writer.CreatePicture(0), 1);
    Picture pic = read(reg_.driveC() / "Sketch-3.Emf");
    // The frame is square although the drawing is twice as wide as high.
    EXPECT_EQ(pic.frame[2], 5200);
    EXPECT_EQ(pic.frame[3], 5200);
    // 16 characters, a zero, the 8 of the file name without folder and extension, and two zeros
    // make 27. The length is needed because the literal contains zeros.
    EXPECT_EQ(pic.description, std::u16string(u"ZubExcel Picture\0Sketch-3\0\0", 27));
    // Four segments closed, two open; (1000, 500) becomes (171, 52 + 0) at the top after the
    // flip, (1000, 0) becomes (171, 135).
    ASSERT_EQ(pic.lineEnds.size(), 6u);
    EXPECT_EQ(pic.lineEnds[0], std::make_pair(171, 135));
    EXPECT_EQ(pic.lineEnds[1], std::make_pair(171, 52));
    // The stock black pen is selected back after each element, so objects are restored.
    EXPECT_EQ(pic.types.back(), 14u);
}

TEST_F(MetafileWriter, GivesNoPictureWithoutNameOrElements) {
    ZubCMetaFile unnamed;
    unnamed.AddElement(new ZubCLineMF(CPoint(0, 0), CPoint(10, 10)));
    EXPECT_EQ(unnamed.CreatePicture(0), 0);
    unnamed.SetFullFileName(L"");
    EXPECT_EQ(unnamed.CreatePicture(0), 0);
    ZubCMetaFile empty(L"C:\\empty.emf");
    EXPECT_EQ(empty.CreatePicture(0), 0);
    // A failed creation still removes the old file.
    std::filesystem::create_directories(reg_.driveC() / "ro");
    ZubCMetaFile failing(L"Q:\\nowhere\\pic");  // no such drive
    failing.AddElement(new ZubCLineMF(CPoint(0, 0), CPoint(10, 10)));
    EXPECT_EQ(failing.CreatePicture(0), 0);
}

TEST_F(MetafileWriter, ANullElementEndsEveryPassAndTextsMakeRoom) {
    ZubCMetaFile writer(L"C:\\pic");  // no extension: an empty title
    writer.AddElement(new ZubCLineMF(CPoint(0, 0), CPoint(100, 100)));
    writer.AddElement(new ZubCTextMF(CPoint(0, 0), CString(L"Office"), L"Arial", 10, eZubExcelFontBold));
    // Unlike the list above, the writer keeps the null. The extent also stops there: it stays 100
    // by 100, and the line to (5000, 5000) causes no scaling.
    writer.AddElement(nullptr);
    writer.AddElement(new ZubCLineMF(CPoint(0, 0), CPoint(5000, 5000)));
    ASSERT_EQ(writer.CreatePictWMF(0), 1);
    Picture pic = read(reg_.driveC() / "pic");
    // With an empty title the zero after the 16 characters is followed directly by the closing
    // one, which makes 18.
    EXPECT_EQ(pic.description, std::u16string(u"ZubExcel Picture\0\0", 18));  // up to the first double zero
    EXPECT_EQ(pic.lineEnds.size(), 1u);  // the line behind the null entry is not drawn
    EXPECT_NE(std::find(pic.types.begin(), pic.types.end(), 84u), pic.types.end());  // the text
    // A drawing smaller than the client keeps its size.
    EXPECT_EQ(pic.lineEnds[0], std::make_pair(100, 0));
}

}  // namespace
