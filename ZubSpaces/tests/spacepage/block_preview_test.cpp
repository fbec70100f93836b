// The room-stamp block preview: reading a stamp drawing's attribute definitions and painting
// them on the recording device context.
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

#include "AcDbAttributeDefinition.h"
#include "AcDbBlockTable.h"
#include "AcDbLine.h"
#include "AcDbTextStyleTable.h"
#include "ArchStreamBlockToWindow.h"
#include "gdi_objects.h"
#include "acedcolor.h"
#include "space_page_fixture.h"
#include "wingdi.h"

namespace {

// Saves small stamp drawings to a temporary folder, loads them into a preview and checks the
// drawing operations recorded while it paints. stampDrawing turns a table of definitions into a
// file, SetBlockFile reads that file into text records, and paintOf returns what one paint did, in
// order. Display mode and attribute values are applied at the paint, so they can change between
// paints without loading the file again. Background colour and typefaces come from the host and
// its open drawing, so the tests set those up before they load the stamp.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new spacepage::KavraxEnvironment);

using win::gdi::DrawOp;

// The tables below fill this by position, so the order of the members matters: swapping invisible
// and constant would still compile. style stands last with a default, so most rows can leave it
// out.
struct Definition {
    const wchar_t* tag;
    const wchar_t* prompt;
    double x, y;
    bool invisible, constant;
    int colour;
    const wchar_t* style = nullptr;  // a text style of the stamp drawing, by name
};

// The text style of that name in the drawing (made when missing); its id.
AcDbObjectId textStyle(AcDbDatabase& db, const wchar_t* name, const wchar_t* typeface) {
    AcDbTextStyleTable* table = nullptr;
    db.getTextStyleTable(table, AcDb::kForWrite);
    AcDbObjectId id;
    // A style that already exists is returned as it is and typeface is then ignored, so a test
    // that wants another face needs a new name.
    if (table->getAt(name, id) != Acad::eOk) {
        auto* style = new AcDbTextStyleTableRecord;
        style->setName(name);
        // Without a typeface the record carries the name alone, which is how stampDrawing uses it.
        if (typeface != nullptr) style->setFont(typeface, false, false, 0, 34);
        table->add(id, style);
        style->close();
    }
    table->close();
    return id;
}

// A stamp drawing of the definitions and, optionally, a line; saved under `name`.
std::wstring stampDrawing(const std::string& name, const std::vector<Definition>& definitions, bool line) {
    // Built with the default contents, so the model space record exists, and tied to no document.
    AcDbDatabase stamp(true, true);
    AcDbBlockTable* table = nullptr;
    stamp.getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* model = nullptr;
    table->getAt(L"*Model_Space", model, AcDb::kForWrite);
    table->close();
    for (const Definition& d : definitions) {
        // The default text is a sentence that no test expects, so painting it in place of a tag,
        // prompt or value would show.
        auto* definition = new AcDbAttributeDefinition(AcGePoint3d(d.x, d.y, 0), L"A default text of the stamp", d.tag, d.prompt);
        definition->setHeight(1.0);
        definition->setInvisible(d.invisible);
        definition->setConstant(d.constant);
        definition->setColorIndex(static_cast<Adesk::UInt16>(d.colour));
        if (d.style != nullptr) definition->setTextStyle(textStyle(stamp, d.style, nullptr));
        model->appendAcDbEntity(definition);
        definition->close();
    }
    if (line) {
        // Runs along the x axis, so a drawing that holds only this line has extents without
        // height.
        auto* l = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(20, 0, 0));
        model->appendAcDbEntity(l);
        l->close();
    }
    model->close();
    const std::filesystem::path file = spacepage::tempFolder() / name;
    // A fatal assertion needs a function returning void, so a failed save is reported here and the
    // path is returned all the same.
    EXPECT_EQ(stamp.saveAs(file.wstring().c_str()), Acad::eOk);
    return file.wstring();
}

std::vector<DrawOp> paintOf(ArchStreamBlockToWindow& preview, int width = 180, int height = 140) {
    const HDC hdc = CreateCompatibleDC(nullptr);
    CDC* dc = CDC::FromHandle(hdc);
    preview.paint(*dc, CRect(0, 0, width, height));
    // Copied before DeleteDC, so the result does not depend on the device context any more.
    std::vector<DrawOp> ops = win::gdi::operations(hdc);
    DeleteDC(hdc);
    return ops;
}

// Keeps the order of painting, which the tests compare with the order of the definitions.
std::vector<std::wstring> textsOf(const std::vector<DrawOp>& ops) {
    std::vector<std::wstring> texts;
    for (const DrawOp& op : ops)
        if (op.kind == "text") texts.push_back(op.text);
    return texts;
}

class BlockPreview : public spacepage::RoomsDrawing {};

// Four definitions go in, but the invisible and the constant one are expected in no mode. Of the
// prompts only a colon at the end is dropped: "Room number:" becomes "Room number", while "a:b"
// stays whole.
TEST_F(BlockPreview, ShownDefinitionsPaintTheirTagPromptOrValue) {
    const std::wstring file = stampDrawing("stamp.dwg",
                                           {{L"NUMBER", L"Room number:", 0, 0, false, false, 1},
                                            {L"NAME", L"a:b", 0, 4, false, false, 1},
                                            {L"HIDDEN", L"Hidden:", 0, 8, true, false, 1},
                                            {L"FIXED", L"Fixed:", 0, 12, false, true, 1}},
                                           false);
    ArchStreamBlockToWindow preview;
    preview.InitAttributes(17);
    // NAME gets no entry on purpose: in mode 2 it has an empty display text and paints nothing.
    preview.AddAttribute(L"NUMBER", L"101");
    preview.SetBlockFile(file.c_str());
    struct Case {
        const char* desc;
        int mode;
        std::vector<std::wstring> painted;
        std::wstring numberText, nameText;
    };
    const Case cases[] = {
        {"tags", 0, {L"NUMBER", L"NAME"}, L"NUMBER", L"NAME"},
        {"prompts without their last colon", 1, {L"Room number", L"a:b"}, L"Room number", L"a:b"},
        {"values: a tag without entry shows nothing", 2, {L"101"}, L"101", L""},
    };
    // One preview serves all cases, so each change of mode must work without reloading. The last
    // case leaves mode 2 set, and the value checks after the loop rely on it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        preview.SetDisplayMode(c.mode);
        EXPECT_EQ(textsOf(paintOf(preview)), c.painted);
        EXPECT_EQ(std::wstring(preview.GetDisplayText(L"NUMBER").GetString()), c.numberText);
        EXPECT_EQ(std::wstring(preview.GetDisplayText(L"NAME").GetString()), c.nameText);
    }
    // A value set later shows at the next paint.
    EXPECT_EQ(preview.SetAttributeValue(L"NUMBER", L"102"), 1);
    // Setting a value for a tag without an entry returns 0 and adds nothing, as the next paint
    // shows.
    EXPECT_EQ(preview.SetAttributeValue(L"MISSING", L"x"), 0);
    EXPECT_EQ(textsOf(paintOf(preview)), (std::vector<std::wstring>{L"102"}));
    // A text wider than the window ends in "...".
    preview.SetAttributeValue(L"NUMBER", L"A value far too long to be shown in the preview window whole");
    // Painted at the default width of 180. Only the ending is checked, because where the text is
    // cut depends on the font's measurements.
    const std::vector<std::wstring> shortened = textsOf(paintOf(preview));
    ASSERT_EQ(shortened.size(), 1u);
    EXPECT_TRUE(shortened[0].ends_with(L"...")) << shortened[0];
}

// The file is deleted before the second SetBlockFile, so reading it again would lose the text. The
// one record still there shows that the path was recognised as the one already loaded.
TEST_F(BlockPreview, TheSamePathInOtherLetterCaseReadsNothing) {
    const std::wstring first = stampDrawing("first.dwg", {{L"A", L"A", 0, 0, false, false, 1}}, false);
    ArchStreamBlockToWindow preview;
    preview.SetBlockFile(first.c_str());
    std::filesystem::remove(first);
    std::wstring upper = first;
    // The last nine characters are the file name, so first.dwg becomes FIRST.DWG and the folder
    // keeps its spelling.
    std::transform(upper.end() - 9, upper.end(), upper.end() - 9, ::towupper);
    preview.SetBlockFile(upper.c_str());
    EXPECT_EQ(preview.textRecords().size(), 1u);
    // Another stamp without texts leaves nothing of the first on screen.
    const std::wstring lines = stampDrawing("lines.dwg", {}, true);
    preview.SetBlockFile(lines.c_str());
    const std::vector<DrawOp> ops = paintOf(preview);
    EXPECT_TRUE(textsOf(ops).empty());
    ASSERT_FALSE(ops.empty());
    // The background fill comes first, so it covers whatever an earlier stamp left in the window.
    EXPECT_EQ(ops[0].kind, "fill");
}

TEST_F(BlockPreview, TheFitKeepsAMarginAndSurvivesExtentsOfNoSize) {
    struct Case {
        const char* desc;
        std::vector<Definition> definitions;
        bool line;
        bool texts;
    };
    const Case cases[] = {
        {"texts above each other", {{L"A", L"", 0, 0, false, false, 1}, {L"B", L"", 0, 10, false, false, 1}}, false, true},
        {"a line along an axis only", {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        ArchStreamBlockToWindow preview;
        // The description doubles as the file name, so it has to be unique and valid in a path.
        preview.SetBlockFile(stampDrawing(std::string(c.desc) + ".dwg", c.definitions, c.line).c_str());
        const std::vector<DrawOp> ops = paintOf(preview, 180, 140);
        // Dividing the window height by extents of height zero would give infinity, which the next
        // line alone would let pass.
        EXPECT_TRUE(std::isfinite(preview.scale()));
        EXPECT_GE(preview.scale(), 0.0);
        for (const DrawOp& op : ops) {
            if (op.kind != "text") continue;
            EXPECT_GE(op.rect.left, 0);
            EXPECT_LE(op.rect.right, 180);
        }
        EXPECT_EQ(!textsOf(ops).empty(), c.texts);
    }
}

// The host's model-space background, for one test.
class HostBackground {
public:
    // Changes one colour in a copy and keeps the full set in saved_, so the destructor can put
    // everything back, even when an assertion leaves the test early.
    explicit HostBackground(COLORREF background) {
        acedGetCurrentColors(&saved_);
        AcColorSettings colours = saved_;
        colours.dwGfxModelBkColor = background;
        acedSetCurrentColors(&colours);
    }
    ~HostBackground() { acedSetCurrentColors(&saved_); }
    // A copy would put the saved colours back a second time, at a moment nobody expects.
    HostBackground(const HostBackground&) = delete;
    HostBackground& operator=(const HostBackground&) = delete;

private:
    AcColorSettings saved_{};
};

// The colour changes only when it equals the background. Index 7 is black on a black background,
// so each channel becomes 255 - 0 and the text is painted white; red on black differs and stays as
// it is.
TEST_F(BlockPreview, TheHostsBackgroundIsPaintedAndATextInItsColourInTheComplement) {
    struct Case {
        const char* desc;
        COLORREF background;
        int colour;  // of the texts: 7 is black, 255 white
        COLORREF painted;
    };
    const Case cases[] = {
        {"white on black", RGB(0, 0, 0), 7, RGB(255, 255, 255)},
        {"black on white", RGB(255, 255, 255), 255, RGB(0, 0, 0)},
        {"red on black stays red", RGB(0, 0, 0), 1, RGB(255, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Lives for one pass of the loop, so each case starts from the host's own colours.
        const HostBackground background(c.background);
        ArchStreamBlockToWindow preview;
        preview.SetBlockFile(stampDrawing(std::string(c.desc) + ".dwg",
                                          {{L"A", L"", 0, 0, false, false, c.colour}, {L"B", L"", 0, 5, false, false, c.colour}},
                                          false)
                                 .c_str());
        const std::vector<DrawOp> ops = paintOf(preview);
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops[0].kind, "fill");
        EXPECT_EQ(ops[0].brush, c.background);
        EXPECT_EQ(preview.m_background, c.background);
        int texts = 0;
        for (const DrawOp& op : ops) {
            if (op.kind != "text") continue;
            ++texts;
            EXPECT_EQ(op.textColor, c.painted);
        }
        // Without this count the colour check in the loop would also pass when nothing was
        // painted.
        EXPECT_EQ(texts, 2);
    }
}

TEST_F(BlockPreview, ATextIsPaintedInItsStylesFontWhenTheMachineHasItAsOutlineFont) {
    // The stamp drawing names the style; its typeface comes from the style of that name in the
    // drawing open in the host.
    struct Case {
        const char* desc;
        const wchar_t* typeface;
        std::wstring painted;
    };
    const Case cases[] = {
        {"a TrueType face", L"Times New Roman", L"Times New Roman"},
        {"the face in other letter case", L"courier new", L"Courier New"},
        {"a raster face only", L"MS Sans Serif", L"Arial"},
        {"a face the machine lacks", L"Lettering Sans", L"Arial"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // STAMP1 to STAMP4: the open drawing is shared by the cases, and textStyle would leave a
        // style of the same name with the earlier face.
        const std::wstring style = L"STAMP" + std::to_wstring(++n);
        textStyle(*db, style.c_str(), c.typeface);
        ArchStreamBlockToWindow preview;
        preview.SetBlockFile(
            stampDrawing("font" + std::to_string(n) + ".dwg", {{L"A", L"", 0, 0, false, false, 1, style.c_str()}, {L"B", L"", 0, 5, false, false, 1}}, false)
                .c_str());
        ASSERT_EQ(preview.textRecords().size(), 2u);
        // The record keeps the face as the style spells it. The replacement happens at the paint:
        // "courier new" is stored and "Courier New" painted, while "Lettering Sans" is stored and
        // Arial painted.
        EXPECT_EQ(std::wstring(preview.textRecords()[0].m_cStrFontFace.GetString()), c.typeface);
        std::vector<std::wstring> fonts;
        for (const DrawOp& op : paintOf(preview))
            if (op.kind == "text") fonts.push_back(op.font);
        // The second text has no style of a typeface: the default font.
        EXPECT_EQ(fonts, (std::vector<std::wstring>{c.painted, L"Arial"}));
    }
}

}  // namespace
