// System variables, symbol-table values and product variables of the ADS helpers.
#include "ZubAdsFixture.h"

#include <cstdlib>
#include <string>

#include "AcDbLayerTable.h"
#include "AcDbTextStyleTable.h"
#include "ZubAdsString.h"
#include "ZubReportRecorder.h"
#include "ZubAdsSysVar.h"
#include "ZubBindUI.h"
#include "acedsysvar.h"

namespace {

using zubtest::AdsDrawingTest;

// Checks how system variables are read and set, how a real is fetched from a symbol-table record,
// and how product variables reach the caller's buffer. The public setters refuse while
// ArchIsAcadLoaded() is 0 and the product-variable calls fail without their service, so the
// working paths are driven through zub::detail::setSystemVariable and
// zub::detail::storePlavexValue with hand-built result buffers. Outputs are preloaded with marker
// values such as 7 or "old", which makes an unwanted write visible. The report counter and the box
// lists are shared by the whole program, so tests that loop over cases reset them before each
// call.
class ZubAdsSysVarTest : public AdsDrawingTest {
protected:
    // Boxes with the text, whether the error log's boxes reach the platform (its transcript) or
    // the test program's box stand-in (its list).
    int messageBoxes(const std::wstring& text) const {
        int count = 0;
        for (const auto& record : win::ui::transcript())
            if (record.kind == "msgbox" && record.text == text) ++count;
        for (const auto& box : zubtest::recordedBoxes())
            if (box == text) ++count;
        return count;
    }
};

TEST_F(ZubAdsSysVarTest, GettersAnswerOnlyForTheirType) {
    // The nines matter for z: SCREENSIZE is a 2D point, and the 0.0 expected in point[2] shows
    // that the getter fills the third coordinate instead of leaving the 9.
    ads_point point = {9, 9, 9};
    ads_real real = 7;
    short value = 7;
    CString text = L"old";

    EXPECT_EQ(GetAutoCADVariablePoint(L"SCREENSIZE", point), 1);  // a 2D point
    EXPECT_DOUBLE_EQ(point[0], 1600.0);
    EXPECT_DOUBLE_EQ(point[2], 0.0);
    // The lower-case name must be found as well, so the lookup may not depend on case.
    EXPECT_EQ(GetAutoCADVariablePoint(L"ucsorg", point), 1);
    EXPECT_EQ(GetAutoCADVariableReal(L"TEXTSIZE", real), 1);
    EXPECT_GT(real, 0.0);
    EXPECT_EQ(GetAutoCADVariableShort(L"LUNITS", value), 1);
    EXPECT_EQ(GetAutoCADVariableStr(L"ACADVER", text), 1);
    EXPECT_EQ(std::wstring(text.GetString()), L"18.0s");

    // Another type, or no such variable: 0, outputs unchanged.
    real = 7;
    // The successful calls above have overwritten the outputs, so the markers are set again before
    // the failing ones.
    value = 7;
    text = L"old";
    EXPECT_EQ(GetAutoCADVariableReal(L"ACADVER", real), 0);
    // TEXTSIZE holds a real and is not converted to a short; a mismatch of type fails just like an
    // unknown name.
    EXPECT_EQ(GetAutoCADVariableShort(L"TEXTSIZE", value), 0);
    EXPECT_EQ(GetAutoCADVariableStr(L"LUNITS", text), 0);
    EXPECT_EQ(GetAutoCADVariablePoint(L"NOSUCHVAR", point), 0);
    EXPECT_EQ(GetAutoCADVariableReal(nullptr, real), 0);
    EXPECT_DOUBLE_EQ(real, 7);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(std::wstring(text.GetString()), L"old");
}

TEST_F(ZubAdsSysVarTest, SettersNeedTheEditorSide) {
    // The zeros below depend on this state, so the test stops here if the editor side is present.
    ASSERT_EQ(ArchIsAcadLoaded(), 0);
    EXPECT_EQ(SetAutoCADVariableShort(L"LUNITS", 4), 0);
    EXPECT_EQ(SetAutoCADVariableReal(L"USERR1", 2.5), 0);
    EXPECT_EQ(SetAutoCADVariableStr(L"USERS1", L"abc"), 0);
    short lunits = 0;
    GetAutoCADVariableShort(L"LUNITS", lunits);
    EXPECT_NE(lunits, 4);
    // A setter that refuses for want of the editor files no report, unlike a value refused by
    // setSystemVariable in the next test.
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

// Regression: a refused value used to give 1 like a value that was taken.
TEST_F(ZubAdsSysVarTest, RefusedSystemVariableIsReportedAndFails) {
    struct Case {
        const char* desc;
        const ACHAR* name;
        resbuf value;
        int result;
    };
    auto shortValue = [](short v) { resbuf rb{}; rb.restype = RTSHORT; rb.resval.rint = v; return rb; };
    auto realValue = [](double v) { resbuf rb{}; rb.restype = RTREAL; rb.resval.rreal = v; return rb; };
    // The buffer borrows the literal, and the cast is there just because rstring is not const.
    // Such a result buffer must not be released, since its text is not heap memory.
    auto textValue = [](const ACHAR* v) { resbuf rb{}; rb.restype = RTSTR; rb.resval.rstring = const_cast<ACHAR*>(v); return rb; };
    // Order counts: LUNITS is first set to 4 and later offered 9. Reading 4 after the loop proves
    // that the refused value did not replace the accepted one.
    const Case cases[] = {
        {"short taken", L"LUNITS", shortValue(4), 1},
        {"real taken", L"USERR1", realValue(2.5), 1},
        {"text taken", L"USERS1", textValue(L"abc"), 1},
        {"short out of range", L"LUNITS", shortValue(9), 0},
        {"real below its range", L"TEXTSIZE", realValue(-1.0), 0},
        {"read-only text", L"ACADVER", textValue(L"19.0"), 0},
        {"unknown variable", L"NOSUCHVAR", shortValue(1), 0},
        {"null name", nullptr, shortValue(1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        zubtest::recordedReportCount() = 0;
        EXPECT_EQ(zub::detail::setSystemVariable(c.name, c.value), c.result);
        // A refused value must give exactly one report, an accepted one none. The counter is set
        // to 0 per case, so an earlier refusal cannot hide a missing report.
        EXPECT_EQ(zubtest::recordedReportCount(), c.result == 1 ? 0 : 1);
    }
    short lunits = 0;
    GetAutoCADVariableShort(L"LUNITS", lunits);
    EXPECT_EQ(lunits, 4);
    CString text;
    GetAutoCADVariableStr(L"USERS1", text);
    EXPECT_EQ(std::wstring(text.GetString()), L"abc");
}

TEST_F(ZubAdsSysVarTest, TableRealOfARecord) {
    AcDbTextStyleTable* styles = nullptr;
    ASSERT_EQ(db()->getTextStyleTable(styles, AcDb::kForWrite), Acad::eOk);
    auto* style = new AcDbTextStyleTableRecord;
    style->setName(L"PLAN");
    style->setTextSize(0.35);
    // The table owns the record once it is added, so the record is closed and not deleted. Record
    // and table are both closed before GetTableReal, which could not open them while they are
    // still open for writing.
    styles->add(style);
    style->close();
    styles->close();

    ads_real size = 7;
    EXPECT_EQ(GetTableReal(L"STYLE", L"PLAN", 40, size), 1);
    EXPECT_DOUBLE_EQ(size, 0.35);
    // Reset once for the three failing calls: a missing group, a missing record and a missing
    // table must all leave the 7 in place.
    size = 7;
    EXPECT_EQ(GetTableReal(L"STYLE", L"PLAN", 1040, size), 0);  // no such group
    EXPECT_EQ(GetTableReal(L"STYLE", L"SCHNITT", 40, size), 0);
    EXPECT_EQ(GetTableReal(L"NOTABLE", L"PLAN", 40, size), 0);
    EXPECT_DOUBLE_EQ(size, 7);
}

TEST_F(ZubAdsSysVarTest, ProductVariablesWithoutTheServiceFail) {
    double real = 7;
    EXPECT_EQ(call_get_var(L"DWG_UNIT", RTREAL, &real), RTERROR);
    EXPECT_DOUBLE_EQ(real, 7);
    EXPECT_EQ(call_get_var(nullptr, RTREAL, &real), RTERROR);
    EXPECT_EQ(call_get_var(L"DWG_UNIT", RTPOINT, &real), RTERROR);

    const double value = 2.5;
    const short flag = 1;
    // Valid arguments get as far as the absent service and give RTFAIL. A null name, a null value
    // or the type RT3DPOINT gives RTERROR instead, so a caller can tell a bad call from a failed
    // one. The getter above answers RTERROR in both situations.
    EXPECT_EQ(call_set_var(L"DWG_UNIT", RTREAL, &value), RTFAIL);
    EXPECT_EQ(call_set_var(L"N_BLINK", RTSHORT, &flag), RTFAIL);
    EXPECT_EQ(call_set_var(L"PLVXPRJ", RTSTR, L"C:\\Projekt"), RTFAIL);
    EXPECT_EQ(call_set_var(nullptr, RTREAL, &value), RTERROR);
    EXPECT_EQ(call_set_var(L"DWG_UNIT", RTREAL, nullptr), RTERROR);
    EXPECT_EQ(call_set_var(L"DWG_UNIT", RT3DPOINT, &value), RTERROR);
}

TEST_F(ZubAdsSysVarTest, StoredProductValuesByTheRequestedType) {
    resbuf real{};
    real.restype = RTREAL;
    real.resval.rreal = 2.5;
    double d = 0;
    EXPECT_EQ(zub::detail::storePlavexValue(real, RTREAL, &d), RTNORM);
    EXPECT_DOUBLE_EQ(d, 2.5);

    resbuf number{};
    number.restype = RTSHORT;
    number.resval.rint = 12;
    short s = 0;
    EXPECT_EQ(zub::detail::storePlavexValue(number, RTSHORT, &s), RTNORM);
    EXPECT_EQ(s, 12);

    resbuf entity{};
    entity.restype = RTENAME;
    entity.resval.rlname[0] = 17;
    entity.resval.rlname[1] = 23;
    ads_name name = {0, 0};
    EXPECT_EQ(zub::detail::storePlavexValue(entity, RTENAME, name), RTNORM);
    EXPECT_EQ(name[0], 17);
    EXPECT_EQ(name[1], 23);

    resbuf text{};
    text.restype = RTSTR;
    // The text has to be a heap copy, because storePlavexValue frees it and sets the pointer to
    // null. A literal here would be passed to the deallocator.
    text.resval.rstring = strsave(L"C:\\Projekt");
    ACHAR buffer[kPlavexTextBufferSize];
    EXPECT_EQ(zub::detail::storePlavexValue(text, RTSTR, buffer), RTNORM);
    EXPECT_STREQ(buffer, L"C:\\Projekt");
    EXPECT_EQ(text.resval.rstring, nullptr);  // freed

    // A text asked of a buffer that holds none has no pointer to read.
    EXPECT_EQ(zub::detail::storePlavexValue(real, RTSTR, buffer), RTERROR);
    EXPECT_EQ(zub::detail::storePlavexValue(real, RTPOINT, buffer), RTERROR);
}

TEST_F(ZubAdsSysVarTest, LongProductTextIsTruncatedWithABox) {
    struct Case {
        const char* desc;
        std::size_t length;
        int result;
        int boxes;
    };
    const Case cases[] = {
        {"259 characters fit", 259, RTNORM, 0},
        {"260 characters are cut", 260, RTERROR, 1},
        {"300 characters are cut", 300, RTERROR, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // messageBoxes adds up both lists, so both are emptied; a box left in either would spoil
        // the count.
        win::ui::clearTranscript();
        zubtest::recordedBoxes().clear();
        std::wstring value;
        // The letters run from a to z and start again at index 26, so a shifted or lost character
        // shows up in the comparison, which a run of one letter would hide.
        for (std::size_t i = 0; i < c.length; ++i) value += static_cast<wchar_t>(L'a' + i % 26);
        resbuf text{};
        text.restype = RTSTR;
        text.resval.rstring = strsave(value.c_str());
        // The eight extra characters lie behind the size that storePlavexValue works with. Filled
        // with '#', they reveal a terminator or character written one place too far.
        ACHAR buffer[kPlavexTextBufferSize + 8];
        std::wmemset(buffer, L'#', kPlavexTextBufferSize + 8);
        EXPECT_EQ(zub::detail::storePlavexValue(text, RTSTR, buffer), c.result);
        // At most 259 characters are kept, which leaves room for the terminator. With 260
        // characters, indices 0 to 258 survive and the last letter is dropped; the buffer holds
        // usable text even though the result is RTERROR.
        EXPECT_EQ(std::wstring(buffer), value.substr(0, 259));
        EXPECT_EQ(buffer[kPlavexTextBufferSize], L'#');  // nothing written past the buffer
        // The box quotes the full text, not the shortened one, so the user can see what was lost.
        EXPECT_EQ(messageBoxes(L"Error: String will be truncated: " + value), c.boxes);
        // The source text is released on the truncating path too; a caller must not free it again
        // after RTERROR.
        EXPECT_EQ(text.resval.rstring, nullptr);
    }
}

}  // namespace
