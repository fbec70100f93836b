// The helpers kept from the older product line: old wall layers, the scale of the current view,
// the tool-set hand-over, the stored selection set; the text-input checks and the unit factor.
#include <gtest/gtest.h>

#include <string>

#include "AcDbDictionary.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AcDbViewport.h"
#include "AcDbXrecord.h"
#include "CZeFactor.h"
#include "ZubAdsFixture.h"
#include "ZubOldDrawing.h"
#include "ZubTextChecks.h"
#include "acedss.h"
#include "acedsysvar.h"
#include "libloaderapi.h"
#include "arch_fixtures.h"

namespace {

// Adds two shortcuts to the shared drawing fixture: a unit line on a chosen layer, handed back as
// an ads_name, and a short system variable. The lines serve only as carriers of a layer or as set
// members, so their geometry never varies.
class ZubOldDrawingTest : public zubtest::AdsDrawingTest {
protected:
    void line(const ACHAR* layer, ads_name name) {
        nameOf(append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), layer), name);
    }
    // The type code must match the union member that is filled: RTSHORT goes with rint. A failed
    // ASSERT leaves only this helper, so the calling test still runs on with the variable unset.
    static void setShort(const ACHAR* name, short value) {
        resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = value;
        ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << name;
    }
};

}  // namespace

TEST_F(ZubOldDrawingTest, OldWallLayers) {
    struct Case {
        const ACHAR* layer;
        int result;
    } cases[] = {{L"M_WAND", RTNORM}, {L"m_2", RTNORM}, {L"M_", RTERROR}, {L"M1_WAND", RTERROR}, {L"A_WAND", RTERROR}};
    // A wall layer starts with M and an underscore, in either case, and needs at least one more
    // character: "m_2" passes, "M_" is too short, and in "M1_WAND" the second character is not the
    // underscore.
    for (const Case& c : cases) {
        ads_name name;
        line(c.layer, name);
        EXPECT_EQ(liegt_auf_wandlayer(name), c.result) << std::wstring(c.layer).size();
    }
    // A layer that does not match is an ordinary answer and is not reported. A null entity name
    // gives the same RTERROR but also one report, which is why the count is read before and after.
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
    const ads_name none = {0, 0};
    EXPECT_EQ(liegt_auf_wandlayer(none), RTERROR);
    EXPECT_EQ(zubtest::recordedReportCount(), 1);
}

// USERR1 is the scale as long as it is set: 50 comes back as 50, while 0 means unset and falls
// back to 100. The later steps leave it at 0 and change only the space.
TEST_F(ZubOldDrawingTest, ScaleOfTheCurrentView) {
    AcDbDatabase* drawing = db();
    ASSERT_EQ(drawing->setUserr1(50.0), Acad::eOk);
    EXPECT_DOUBLE_EQ(ZUB_GetScaleOfMansfen(), 50.0);
    ASSERT_EQ(drawing->setUserr1(0.0), Acad::eOk);
    EXPECT_DOUBLE_EQ(ZUB_GetScaleOfMansfen(), 100.0);
    // CVPORT 1 means paper space only while TILEMODE is off, so the switch must come before the
    // variable is set. Number 2 then stands for a floating viewport of the layout.
    ASSERT_EQ(drawing->setTilemode(false), Acad::eOk);
    setShort(L"CVPORT", 1);
    EXPECT_DOUBLE_EQ(ZUB_GetScaleOfMansfen(), 1000.0) << "paper space of a layout";
    setShort(L"CVPORT", 2);
    EXPECT_DOUBLE_EQ(ZUB_GetScaleOfMansfen(), 100.0) << "no viewport known without the user interface";
    ASSERT_EQ(drawing->setTilemode(true), Acad::eOk);
}

// The reader expects the ARCH_SCALE record in the viewport's extension dictionary, with the centre
// in group 10 followed by the scale in group 40. The same two groups in the other order are
// refused.
TEST_F(ZubOldDrawingTest, ViewportScaleRecordNeedsCentreThenScale) {
    AcDbObjectId viewportId;
    {
        // The inner scope closes the paper space record, which is open for write, before the
        // viewport is opened again by its id.
        AcDbObjectPointer<AcDbBlockTableRecord> paper(db()->paperSpaceId(), AcDb::kForWrite);
        ASSERT_EQ(paper.openStatus(), Acad::eOk);
        auto* vp = new AcDbViewport;
        ASSERT_EQ(paper->appendAcDbEntity(viewportId, vp), Acad::eOk);
        // Has to happen while the new viewport is still open for write; writeRecord later opens
        // this dictionary and does not create one.
        ASSERT_EQ(vp->createExtensionDictionary(), Acad::eOk);
        // The database owns the viewport after the append but leaves it open for write. Without
        // this close, the opens for read further down would fail.
        vp->close();
    }
    // Replaces the ARCH_SCALE record and takes over the chain: the Xrecord copies the values, so
    // the chain is released at the end and callers must not use it again.
    auto writeRecord = [&](resbuf* chain) {
        AcDbObjectPointer<AcDbViewport> vp(viewportId, AcDb::kForRead);
        AcDbObjectPointer<AcDbDictionary> dict(vp->extensionDictionary(), AcDb::kForWrite);
        ASSERT_EQ(dict.openStatus(), Acad::eOk);
        AcDbObjectId old;
        if (dict->getAt(L"ARCH_SCALE", old) == Acad::eOk) dict->remove(L"ARCH_SCALE");
        auto* record = new AcDbXrecord;
        record->setFromRbChain(*chain);
        AcDbObjectId id;
        ASSERT_EQ(dict->setAt(L"ARCH_SCALE", record, id), Acad::eOk);
        record->close();
        acutRelRb(chain);
    };
    const double centre2[3] = {3, 4, 0};
    // The argument list is untyped: group 10 takes the address of three doubles, and group 40 must
    // get a double, so 200.0 cannot be shortened to 200.
    writeRecord(acutBuildList(10, centre2, 40, 200.0, RTNONE));
    AcDbObjectPointer<AcDbViewport> vp(viewportId, AcDb::kForRead);
    double scale = 0;
    AcGePoint2d centre;
    ASSERT_TRUE(ArchReadVportExtDict(vp.object(), scale, centre));
    EXPECT_DOUBLE_EQ(scale, 200.0);
    EXPECT_DOUBLE_EQ(centre.y, 4.0);
    vp.close();
    writeRecord(acutBuildList(40, 200.0, 10, centre2, RTNONE));
    vp.open(viewportId, AcDb::kForRead);
    EXPECT_FALSE(ArchReadVportExtDict(vp.object(), scale, centre)) << "the scale before the centre";
    EXPECT_FALSE(ArchReadVportExtDict(nullptr, scale, centre));
}

TEST_F(ZubOldDrawingTest, StoredSelectionSetKeepsItsMembersInOrder) {
    ads_name out = {0, 0};
    EXPECT_EQ(ZUB_GetSelectionSet(out), 0) << "nothing stored yet";
    ads_name e[3], set;
    for (ads_name& n : e) nameOf(append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))), n);
    // A null source set makes a new one; the next two calls extend it in place. Adding the third
    // line first makes the set's order differ from the order of creation, so a result sorted by
    // creation would be noticed.
    acedSSAdd(e[2], nullptr, set);
    acedSSAdd(e[0], set, set);
    acedSSAdd(e[1], set, set);
    ASSERT_EQ(ZUB_SetSelectionSet(set), 1);
    // The caller's set is released before the stored one is fetched, which shows that the stored
    // members do not depend on it.
    acedSSFree(set);
    ASSERT_EQ(ZUB_GetSelectionSet(out), 1);
    Adesk::Int32 length = 0;
    ASSERT_EQ(acedSSLength(out, &length), RTNORM);
    ASSERT_EQ(length, 3);
    // Maps a position in the set to an index in e: position 0 must hold e[2], position 1 e[0] and
    // position 2 e[1].
    const int order[3] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        ads_name member;
        acedSSName(out, i, member);
        EXPECT_EQ(member[0], e[order[i]][0]) << i;
    }
    ads_name empty;
    // With both inputs null this creates a valid set without members, a different case from the
    // zero name tried below.
    acedSSAdd(nullptr, nullptr, empty);
    EXPECT_EQ(ZUB_SetSelectionSet(empty), 0);
    EXPECT_EQ(ZUB_GetSelectionSet(out), 0) << "a refused store forgets the old set";
    const ads_name zero = {0, 0};
    EXPECT_EQ(ZUB_SetSelectionSet(zero), 0);
    acedSSFree(empty);
}

TEST(ZubToolSet, HandOverReachesTheModuleOfTheHostsModuleFolder) {
    // The module folder is a setting of the whole process, so it is kept here and put back on the
    // last line.
    const std::string saved = win::moduleFolder();
    win::setModuleFolder((arch::testing::programFolder() / "zub_toolset").string());
    // Held loaded by the test, so that the module keeps what it was given after the hand-over
    // releases it.
    HMODULE module = LoadLibraryW(L"ZubToolSet.arx");
    ASSERT_NE(module, nullptr);
    ZUB_THSet(7);
    ZUB_CHText(9);
    // The module exports the last number it was given, so the hand-over can be seen from outside:
    // 7 arrives by one entry, 9 by the other.
    auto last = reinterpret_cast<int (*)()>(GetProcAddress(module, "toolset_last_thset"));
    auto lastText = reinterpret_cast<int (*)()>(GetProcAddress(module, "toolset_last_chtext"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last(), 7);
    EXPECT_EQ(lastText(), 9);
    FreeLibrary(module);
    // Points the lookup at a subfolder that does not hold the module. There is no expectation on
    // the next call; returning normally is the test.
    win::setModuleFolder((arch::testing::programFolder() / "zub_toolset").string() + "/missing");
    ZUB_THSet(8);  // nothing happens without the module
    win::setModuleFolder(saved);
}

TEST(ZubTextChecks, IntegersTypedAsTexts) {
    struct Case {
        const wchar_t* text;
        int allowEmpty, result, value;
    } cases[] = {
        {L"12", 0, 1, 12}, {L" 12 ", 0, 1, 12}, {L"12a", 0, 0, 12}, {L"12 3", 0, 0, 12},
        {L"  \t", 1, 1, 0}, {L"  ", 0, 0, -1}, {L"", 1, 1, 0}, {L"x", 1, 0, -1},
    };
    for (const Case& c : cases) {
        // No row expects -1 from a parsed number, so -1 afterwards means that nothing was written.
        // "12a" is refused yet leaves 12, because the leading number is stored before the rest is
        // judged; "x" stores nothing. A permitted blank text stores 0.
        int value = -1;
        EXPECT_EQ(CheckInt(c.text, &value, c.allowEmpty), c.result) << "[" << std::wstring(c.text).size() << "]";
        EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(CheckEmpty(L" \t "), 1);
    EXPECT_EQ(CheckEmpty(L""), 1);
    EXPECT_EQ(CheckEmpty(L" a"), 0);
    float f = 0;
    EXPECT_EQ(CheckFloat(L"1.5", &f, 0), 1);
    EXPECT_FLOAT_EQ(f, 1.5f);
    EXPECT_EQ(CheckFloat(L"1.5 m", &f, 0), 0);
}

TEST(ZubTextChecks, TrimsCutsAndSearches) {
    wchar_t text[32];
    std::wcscpy(text, L"   ");
    CutTrailingBlanks(text, 32);
    EXPECT_EQ(std::wstring(text), L"");
    std::wcscpy(text, L"LAYER   NAME  ");
    // The length counts the terminator: 9 keeps the eight characters "LAYER" and three blanks, and
    // the trim then leaves "LAYER". Keeping nine characters would have ended in N and stopped the
    // trim.
    CutTrailingBlanks(text, 9);
    EXPECT_EQ(std::wstring(text), L"LAYER");
    CutTrailingBlanks(nullptr, 4);
    std::wcscpy(text, L"  a b \n");
    TrimBlanksAndLineFeed(text);
    EXPECT_EQ(std::wstring(text), L"a b");
    std::wcscpy(text, L"   ");
    TrimBlanks(text);
    EXPECT_EQ(std::wstring(text), L"");
    std::wcscpy(text, L" a b ");
    RemoveAllBlanks(text);
    EXPECT_EQ(std::wstring(text), L"ab");
    // Copies four characters, raising the first and lowering the others, so "wALL" becomes "Wall"
    // and " room" is left out.
    CapitalizeCopy(L"wALL room", text, 4);
    EXPECT_EQ(std::wstring(text), L"Wall");

    const wchar_t* hay = L"a wall, a Wall";
    const wchar_t* found = nullptr;
    // The earlier match at index 2 is passed over in favour of the one at index 10, so the result
    // is not always the first occurrence.
    EXPECT_EQ(StrStrNoCase(hay, L"wall", &found), hay + 10) << "the upper-case first letter is tried first";
    EXPECT_EQ(found, hay + 10);
    const wchar_t* lower = L"a wall";
    EXPECT_EQ(StrStrNoCase(lower, L"WALL", &found), lower + 2) << "the lower-case letter when no upper-case one is left";
    EXPECT_EQ(StrStrNoCase(L"none", L"x", &found), nullptr);
    // A failed search clears the output too; it still held the previous match before this call.
    EXPECT_EQ(found, nullptr);

    std::wcscpy(text, L"key;value");
    // Changes the text in place to what follows the semicolon. A text without one ends up empty,
    // as "abc" shows below.
    CutAtSemicolon(L"k", text);
    EXPECT_EQ(std::wstring(text), L"value");
    std::wcscpy(text, L"abc");
    CutAtSemicolon(L"xyz", text);
    EXPECT_EQ(std::wstring(text), L"");
    EXPECT_EQ(HasTab(L"a\tb"), 1);
    EXPECT_EQ(HasTab(L"ab"), 0);
}

// The unit selects both the factor and the decimals: unit 0 has 1 and three decimals, unit 1 has
// 100 and one, unit 2 none. The text is only rounded, not multiplied: 12.345 in unit 1 gives
// "12.3".
TEST(CZeFactor, DecimalsFollowTheUnit) {
    CZeFactor factor;  // the product variables are not served here: metres
    EXPECT_EQ(factor.getUnit(), 0);
    EXPECT_DOUBLE_EQ(factor.getFactor(), 1.0);
    CString text;
    factor.double2String(text, 3.14159);
    EXPECT_EQ(std::wstring(text.GetString()), L"3.142");
    factor.set(1);
    EXPECT_DOUBLE_EQ(factor.getFactor(), 100.0);
    factor.double2String(text, 12.345);
    EXPECT_EQ(std::wstring(text.GetString()), L"12.3");
    factor.set(2);
    factor.double2String(text, 1234.4);
    EXPECT_EQ(std::wstring(text.GetString()), L"1234");
    factor.set(7);
    // The 1000 was set by unit 2. Unit 7 has none of its own and leaves it in place.
    EXPECT_DOUBLE_EQ(factor.getFactor(), 1000.0) << "another unit keeps the factor";
    EXPECT_EQ(factor.getDecimals(), 0);
}
