// Single-line texts in model space and text styles found or created by name.
#include "ZubText.h"

#include <gtest/gtest.h>

#include "AcDbLayerTable.h"
#include "AcDbText.h"
#include "AcDbTextStyleTable.h"
#include "ZUB_CTextStyle.h"
#include "ZubAnnotationFixture.h"

namespace {

// Tests go through create, which calls ZUB_CreateText, and read, which copies the finished text's
// properties out of the drawing. What is compared is thus the stored entity, not the arguments
// passed in.
class ZubTextTest : public ZubAnnotationTest {
protected:
    // A text style of the drawing with that width factor.
    AcDbObjectId addStyle(const wchar_t* name, double widthFactor) {
        // The table is opened for write because a record is added. Record and table are both
        // closed before returning, so the code under test can open them; the id stays usable after
        // that.
        AcDbTextStyleTable* table = nullptr;
        EXPECT_EQ(db->getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
        auto* record = new AcDbTextStyleTableRecord();
        record->setName(name);
        record->setXScale(widthFactor);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, record), Acad::eOk);
        record->close();
        table->close();
        return id;
    }

    // Creates a text with the given style, layer and colour at (1, 2, 0); its id, null on failure.
    AcDbObjectId create(const wchar_t* text, const wchar_t* style, const wchar_t* layer, int color,
                        int horizontalMode = 0, int verticalMode = 0, int* result = nullptr) {
        // The two points differ in x, 1 against 5, so a test can tell which of them ended up as
        // the alignment point.
        const ads_point at = {1.0, 2.0, 0.0};
        const ads_point align = {5.0, 2.0, 0.0};
        ads_name name = {0, 0};
        const int ok = ZUB_CreateText(text, layer, color, at, align, 0.5, 99.0, 2.5, style, nullptr, name,
                                      horizontalMode, verticalMode);
        // Handed out separately because a null id alone would not show which value ZUB_CreateText
        // returned.
        if (result != nullptr) *result = ok;
        AcDbObjectId id;
        // The entity name is turned into an id only after success. Otherwise the id stays null,
        // and passing it on to read would fail there.
        if (ok == 1) {
            EXPECT_EQ(acdbGetObjectId(id, name), Acad::eOk);
        }
        return id;
    }

    struct TextProps {
        AcDbObjectId style;
        double widthFactor = 0.0;
        int color = 0;
        std::wstring layer, text;
        AcGePoint3d position, alignment;
        int horizontalMode = 0;
    };
    // A text that cannot be opened is recorded as a failure and gives default properties, so the
    // calling test goes on without touching a null pointer.
    static TextProps read(AcDbObjectId id) {
        TextProps p;
        AcDbText* text = nullptr;
        EXPECT_EQ(acdbOpenObject(text, id, AcDb::kForRead), Acad::eOk);
        if (text == nullptr) return p;
        p.style = text->textStyle();
        p.widthFactor = text->widthFactor();
        p.color = text->colorIndex();
        // layer() returns a string allocated for the caller, so it is copied and freed.
        // textStringConst() below hands out the text's own string, which must not be freed and is
        // copied before the close.
        ACHAR* layer = text->layer();
        p.layer = layer;
        std::free(layer);
        p.text = text->textStringConst();
        p.position = text->position();
        p.alignment = text->alignmentPoint();
        p.horizontalMode = text->horizontalMode();
        text->close();
        return p;
    }
};

TEST_F(ZubTextTest, StyleGivesItsWidthFactorAndUnknownOrEmptyStylesTheDefault) {
    const AcDbObjectId narrow = addStyle(L"SCHMAL", 0.75);
    // The style was added as SCHMAL and is asked for as "schmal": the lookup ignores case, and the
    // width factor 0.75 comes from the style.
    const TextProps styled = read(create(L"Raum 1", L"schmal", nullptr, 256));
    EXPECT_EQ(styled.style, narrow);
    EXPECT_DOUBLE_EQ(styled.widthFactor, 0.75);
    EXPECT_EQ(styled.text, L"Raum 1");
    EXPECT_TRUE(styled.position.isEqualTo(AcGePoint3d(1.0, 2.0, 0.0)));

    // An empty and an unknown style name lead to the same result: the text is still made, with a
    // style other than SCHMAL and width factor 1.0, and nothing is reported.
    for (const wchar_t* style : {L"", L"FEHLT"}) {
        const TextProps plain = read(create(L"Raum 2", style, nullptr, 256));
        EXPECT_NE(plain.style, narrow);
        EXPECT_DOUBLE_EQ(plain.widthFactor, 1.0);
    }
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

struct ColorCase {
    const char* desc;
    int color;
    int expected;
};
// Values from 0 to 256 pass unchanged, with both ends tested; anything outside, such as 300 or -5,
// becomes 256. A negative number is therefore not turned into by block (0).
const ColorCase kColorCases[] = {
    {"above 256 is by layer", 300, 256},
    {"below 0 is by layer", -5, 256},
    {"by layer stays", 256, 256},
    {"an index is set", 3, 3},
    {"by block is set", 0, 0},
};

TEST_F(ZubTextTest, ColourIsClampedToByLayer) {
    for (const auto& c : kColorCases) {
        SCOPED_TRACE(c.desc);
        // Every pass adds one more text to the same drawing; each is read by its own id, so they
        // do not affect each other.
        EXPECT_EQ(read(create(L"x", nullptr, nullptr, c.color)).color, c.expected);
    }
}

TEST_F(ZubTextTest, LayerIsMadeWhenMissingButNotMadeCurrent) {
    const TextProps text = read(create(L"x", nullptr, L"TEXTE", 256));
    EXPECT_EQ(text.layer, L"TEXTE");
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    // Needed for the last check as well: if the layer were missing, textLayer would stay null and
    // differ from the current layer anyway.
    EXPECT_TRUE(layers->has(L"TEXTE"));
    AcDbObjectId textLayer;
    layers->getAt(L"TEXTE", textLayer);
    layers->close();
    EXPECT_NE(db->clayer(), textLayer);
}

TEST_F(ZubTextTest, AlignmentPointOnlyWithAMode) {
    // For a left-aligned text only the mode is checked, since the alignment point plays no part in
    // it.
    const TextProps left = read(create(L"x", nullptr, nullptr, 256));
    EXPECT_EQ(left.horizontalMode, 0);
    // With a horizontal mode the alignment point (5, 2, 0) places the text. The host works out the
    // position from it, so the position is not compared.
    const TextProps centred = read(create(L"x", nullptr, nullptr, 256, AcDb::kTextCenter));
    EXPECT_EQ(centred.horizontalMode, AcDb::kTextCenter);
    EXPECT_TRUE(centred.alignment.isEqualTo(AcGePoint3d(5.0, 2.0, 0.0)));
}

TEST_F(ZubTextTest, EmptyTextOrNoDrawingIsReportedAndMakesNothing) {
    // Starts at a value that is not an expected result, so the first check cannot pass unless
    // create has written to it.
    int result = -1;
    create(L"", nullptr, nullptr, 256, 0, 0, &result);
    EXPECT_EQ(result, 0);
    create(nullptr, nullptr, nullptr, 256, 0, 0, &result);
    EXPECT_EQ(result, 0);
    // Stands for "no drawing". The working database is put back below before model space is read.
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    create(L"x", nullptr, nullptr, 256, 0, 0, &result);
    EXPECT_EQ(result, 0);
    acdbHostApplicationServices()->setWorkingDatabase(db.get());
    // One report for each refused call: empty text, null text and no working database.
    EXPECT_EQ(zubtest::recordedReportCount(), 3);
    EXPECT_TRUE(modelSpaceEntities().empty());
}

// The drawing refuses the text (model space is held open for write elsewhere): the failure is
// reported, the result is 0 and no text is left behind.
TEST_F(ZubTextTest, RefusedAppendIsReportedAndReturnsFailure) {
    // An object open for write cannot be opened a second time, so the append inside ZUB_CreateText
    // must fail.
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    int result = -1;
    create(L"x", nullptr, nullptr, 256, 0, 0, &result);
    // Closed before the checks, because reading model space below needs to open the same record.
    space->close();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
    EXPECT_TRUE(modelSpaceEntities().empty());
}

// ---- Text styles ----------------------------------------------------------------------------

struct StyleRecord {
    bool exists = false;
    std::wstring fontFile;
};

// Adds a look at the style record itself, so that what ZUB_CTextStyle says of a style can be held
// against what the drawing stores.
class ZubTextStyleTest : public ZubTextTest {
protected:
    StyleRecord styleRecord(const wchar_t* name) {
        StyleRecord r;
        AcDbTextStyleTable* table = nullptr;
        EXPECT_EQ(db->getTextStyleTable(table, AcDb::kForRead), Acad::eOk);
        AcDbTextStyleTableRecord* record = nullptr;
        if (table->getAt(name, record, AcDb::kForRead) == Acad::eOk) {
            r.exists = true;
            const ACHAR* font = nullptr;
            record->fileName(font);
            // A null pointer must not reach the std::wstring, so it becomes an empty name.
            r.fontFile = font != nullptr ? font : L"";
            const ACHAR* stored = nullptr;
            record->getName(stored);
            // getAt finds a name in any case, so only this comparison proves how the name was
            // stored. Callers must therefore pass the upper-case spelling.
            EXPECT_STREQ(stored, name) << "stored under the upper-case name";
            record->close();
        }
        table->close();
        return r;
    }
};

TEST_F(ZubTextStyleTest, MissingStyleIsCreatedInUpperCaseWithTheFontOfItsName) {
    touch("Holdrak/Support/ROMANS8.SHX");
    // A second font the lookup can find: the name Romans-Test must still lead to ROMANS8.SHX.
    touch("Holdrak/Support/ISO8.SHX");
    // The constructor does the work: it looks the style up and, finding none, makes it in the
    // drawing.
    const ZUB_CTextStyle style(L"Romans-Test");
    ASSERT_EQ(style.IsValid(), 1);
    EXPECT_STREQ(style.GetStyleName(), L"ROMANS-TEST");
    EXPECT_STREQ(style.GetFontFile(), L"ROMANS8.SHX");
    EXPECT_EQ(style.GetFixedHeight(), 0);
    EXPECT_DOUBLE_EQ(style.GetWidthFactor(), 1.0);
    const StyleRecord record = styleRecord(L"ROMANS-TEST");
    EXPECT_TRUE(record.exists);
    EXPECT_EQ(record.fontFile, L"ROMANS8.SHX");
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

struct FontCase {
    const char* desc;
    const wchar_t* style;
    const wchar_t* fontOnDisk;   // the only font the lookup finds
    const wchar_t* expected;
};
// Each row puts one font on disk. For ITALIC-A that font is TXT.SHX, so the choice must move on
// from the font matching the name to a fall-back. The style names differ from row to row because
// all rows share one drawing, where a style that exists already would be read instead of made.
const FontCase kFontCases[] = {
    {"SIM matches only itself", L"Sim", L"SIM.SHX", L"SIM.SHX"},
    {"SIMPLEX* before the fall-backs", L"simplex-2", L"SIMPLEX8.SHX", L"SIMPLEX8.SHX"},
    {"matched font missing: first fall-back found", L"ITALIC-A", L"TXT.SHX", L"TXT.SHX"},
    {"no pattern: a fall-back", L"Beschriftung", L"ROMANS.SHX", L"ROMANS.SHX"},
};

TEST_F(ZubTextStyleTest, FontChoice) {
    int n = 0;
    for (const auto& c : kFontCases) {
        SCOPED_TRACE(c.desc);
        // A folder of its own per case, so that only this font is found.
        const std::wstring folderName = L"Fonts" + std::to_wstring(n++);
        // Without this the lookup could go on using the directory of the row before and find that
        // row's font.
        zub::detail::forgetLookupDirectories();
        ASSERT_EQ(SetPlavex14VarToUser(L"PLAVEX", (L"C:\\" + folderName).c_str()), 1);
        touch(std::filesystem::path(folderName) / c.fontOnDisk);
        const ZUB_CTextStyle style(c.style);
        ASSERT_EQ(style.IsValid(), 1);
        EXPECT_STREQ(style.GetFontFile(), c.expected);
    }
}

TEST_F(ZubTextStyleTest, ExistingStyleIsReadAndWithoutFontsNoneIsMade) {
    addStyle(L"FEST", 0.9);
    {
        AcDbTextStyleTable* table = nullptr;
        ASSERT_EQ(db->getTextStyleTable(table, AcDb::kForRead), Acad::eOk);
        AcDbTextStyleTableRecord* record = nullptr;
        ASSERT_EQ(table->getAt(L"FEST", record, AcDb::kForWrite), Acad::eOk);
        // A text size other than 0 is what makes the height of a style fixed; the style made from
        // a font in the first test has none and gives 0 there.
        record->setTextSize(3.5);
        record->close();
        table->close();
    }
    const ZUB_CTextStyle fixed(L"fest");
    ASSERT_EQ(fixed.IsValid(), 1);
    EXPECT_EQ(fixed.GetFixedHeight(), 1);
    EXPECT_DOUBLE_EQ(fixed.GetTextSize(), 3.5);
    EXPECT_DOUBLE_EQ(fixed.GetWidthFactor(), 0.9);

    // This test puts no font on disk, so neither the matching font nor a fall-back is found: the
    // object is invalid, no style is made and one report is written.
    const ZUB_CTextStyle none(L"Romans-Test");
    EXPECT_EQ(none.IsValid(), 0);
    EXPECT_FALSE(styleRecord(L"ROMANS-TEST").exists);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);

    const ZUB_CTextStyle empty(L"");
    EXPECT_EQ(empty.IsValid(), 0);
    // The count runs on from the check above: the empty name adds the second report.
    EXPECT_EQ(zubtest::recordedReportCount(), 2);
}

TEST_F(ZubTextStyleTest, FontFileIsTakenOnlyWhenFound) {
    touch("Holdrak/Support/ISO8.SHX");
    // Built without a name, the object is not tied to a style and stays invalid, but a font file
    // can still be set on it.
    ZUB_CTextStyle style;
    EXPECT_EQ(style.IsValid(), 0);
    // A font that cannot be found is refused with 0 and leaves the font name as it was, here
    // empty.
    EXPECT_EQ(style.SetFontFile(L"GIBTS.SHX"), 0);
    EXPECT_STREQ(style.GetFontFile(), L"");
    EXPECT_EQ(style.SetFontFile(L"ISO8.SHX"), 1);
    EXPECT_STREQ(style.GetFontFile(), L"ISO8.SHX");
}

}  // namespace
