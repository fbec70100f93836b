// The system-variable helpers, the drawing name, the reference point of a line and the debug
// displays on a small drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "AcEditor.h"
#include "AcEditorReactor.h"
#include "ArchCService.h"
#include "DorvanUI.h"
#include "rxclass.h"
#include "rxdict.h"
#include "rxservice.h"
#include "acedads.h"
#include "acedss.h"
#include "acedsysvar.h"
#include "dorvanui_fixture.h"
#include "win/ui_driver.h"

namespace dorvanuitest {
namespace {

// Runs the helpers on small drawings and checks what they leave behind, not just their return
// codes. An editor reactor counts changes of SNAPANG, and small functions create lines and read
// back the angle, an entity's colour and whether it still exists. For the blinking test a
// stand-alone service object answers the question for N_BLINK, registered under the name of the
// product variables. Reactor and service are known to the host beyond a single call, so the tests
// that add them also take them away.
class SysVarCounter : public AcEditorReactor {
public:
    void sysVarChanged(const ACHAR* name, Adesk::Boolean) override {
        if (std::wstring(name) == L"SNAPANG") ++changes;
    }
    int changes = 0;
};

void makeLine(ads_name line, const ads_point from, const ads_point to) {
    // The arguments are read in pairs up to RTNONE: the entity type, then the start point under
    // group 10 and the end point under group 11.
    resbuf* list = acutBuildList(RTDXF0, L"LINE", 10, from, 11, to, RTNONE);
    ASSERT_EQ(acdbEntMake(list), RTNORM);
    acutRelRb(list);
    ASSERT_EQ(acdbEntLast(line), RTNORM);
}

double snapAngle() {
    resbuf value{};
    EXPECT_EQ(acedGetVar(L"SNAPANG", &value), RTNORM);
    return value.resval.rreal;
}

int colourOf(const ads_name entity) {
    resbuf* list = acdbEntGet(entity);
    // An entity list carries group 62 just when the entity has a colour of its own, so 256,
    // BYLAYER, stands when the group is absent.
    int colour = 256;
    for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == 62) colour = rb->resval.rint;
    acutRelRb(list);
    return colour;
}

bool present(const ads_name entity) {
    // acdbEntGet gives no list for an erased entity, so a null list means that the entity is not
    // in the drawing.
    resbuf* list = acdbEntGet(entity);
    acutRelRb(list);
    return list != nullptr;
}

// The product variables as a module outside the system keeps them: N_BLINK is -3.
class BlinkVariables : public ArchCService {
public:
    // Finds the class by name at run time; it exists once the blinking test has created it with
    // newAcRxClass.
    AcRxClass* isA() const override { return acrxFindClass(kArchCServiceName); }
    int setVarRb(const ACHAR*, const resbuf*) override { return 0; }
    int getVarRb(const ACHAR* name, resbuf* value) override {
        // 0 reports that there is no such variable and leaves value untouched; 1 goes with a
        // filled value.
        if (std::wstring(name) != L"N_BLINK") return 0;
        value->restype = RTSHORT;
        value->resval.rint = -3;
        return 1;
    }
    int getVarInt(const ACHAR*, int&) override { return 0; }
    int getVarDouble(const ACHAR*, double&) override { return 0; }
    int getVarString(const ACHAR*, CString&) override { return 0; }
    int setVarInt(const ACHAR*, int) override { return 0; }
    int setVarDouble(const ACHAR*, double) override { return 0; }
    int setVarString(const ACHAR*, const ACHAR*) override { return 0; }
};

// Handed to newAcRxClass as the function that creates an object of the class.
AcRxObject* makeBlinkVariables() { return new BlinkVariables; }

using SysVarHelpers = DorvanUITest;

TEST_F(SysVarHelpers, SetsAVariableOnlyWhenTheValueDiffers) {
    SysVarCounter counter;
    acedEditor->addReactor(&counter);
    const double zero = 0.0, half = 0.5;
    // Whatever angle the drawing had, SNAPANG is 0 after these calls, so the count taken next is a
    // baseline for a call that has nothing to change.
    ASSERT_EQ(c_sysvar(L"SNAPANG", &zero, RTREAL), RTNORM);
    ASSERT_EQ(c_sysvar(L"SNAPANG", &zero, RTREAL), RTNORM);
    const int before = counter.changes;
    EXPECT_EQ(c_sysvar(L"SNAPANG", &zero, RTREAL), RTNORM);
    EXPECT_EQ(counter.changes, before);
    EXPECT_EQ(c_sysvar(L"SNAPANG", &half, RTREAL), RTNORM);
    EXPECT_EQ(counter.changes, before + 1);
    EXPECT_DOUBLE_EQ(snapAngle(), 0.5);
    const short text = 1;
    EXPECT_EQ(c_sysvar(L"SNAPANG", &text, RTSTR), RTNORM);  // another type: reported, left alone
    EXPECT_DOUBLE_EQ(snapAngle(), 0.5);
    // The counter lives on the stack and has to leave the editor's list before the test returns,
    // or the editor would notify a dead object.
    acedEditor->removeReactor(&counter);
}

TEST_F(SysVarHelpers, DrawingNameLosesFolderAndEnding) {
    resbuf name{};
    ASSERT_EQ(GetvarDWGNAME(&name), RTNORM);
    ASSERT_EQ(name.restype, RTSTR);
    resbuf full{};
    ASSERT_EQ(acedGetVar(L"DWGNAME", &full), RTNORM);
    std::wstring expected = full.resval.rstring;
    std::free(full.resval.rstring);
    // The dot and the ending are four characters: Plan.dwg becomes Plan. A name of four characters
    // or fewer is compared whole.
    if (expected.size() > 4) expected.resize(expected.size() - 4);
    EXPECT_EQ(std::wstring(name.resval.rstring), expected);
    std::free(name.resval.rstring);
    EXPECT_EQ(GetvarDWGNAME(nullptr), RTERROR);
    EXPECT_GE(VersionsnummerAutoCAD(), 13);
}

TEST_F(SysVarHelpers, ReferencePointIsTheNearerEnd) {
    ads_name line;
    const ads_point start = {0, 0, 0}, end = {10, 0, 0};
    makeLine(line, start, end);
    struct Case {
        const char* desc;
        double pickX;
        double x;
        double angle;
    };
    // SNAPANG ends up pointing from the chosen end to the other one: 0 from (0,0), pi from (10,0).
    // A pick at 5 is equally far from both, and the end wins.
    const Case cases[] = {
        {"nearer the start", 2, 0, 0},
        {"nearer the end", 8, 10, std::numbers::pi},
        {"in the middle: the end", 5, 10, std::numbers::pi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        const ads_point pick = {c.pickX, 1, 0};
        // Starts off the line, so that a reference point left unset would fail the comparison.
        ads_point reference = {-1, -1, -1};
        EXPECT_EQ(get_P_bezug(line, pick, reference), RTNORM);
        EXPECT_DOUBLE_EQ(reference[0], c.x);
        EXPECT_NEAR(snapAngle(), c.angle, 1e-12);
    }
    int isLine = 0;
    EXPECT_EQ(check_line_entity(line, &isLine), RTNORM);
    EXPECT_EQ(isLine, 1);
    ACHAR type[260] = {};
    EXPECT_EQ(get_entity_type(line, type), RTNORM);
    EXPECT_EQ(std::wstring(type), L"LINE");
}

TEST_F(SysVarHelpers, BlinkingEndsWithTheEntitiesPresent) {
    ads_name line;
    const ads_point a = {0, 0, 0}, b = {1, 0, 0};
    makeLine(line, a, b);
    ads_name set;
    ASSERT_EQ(acedSSAdd(line, nullptr, set), RTNORM);
    struct Case {
        const char* desc;
        bool service;  // the product variables answer N_BLINK -3
        bool userBreak;
        std::uint64_t milliseconds;
    };
    // A blink is two half-second steps: five blinks take 5000 ms and three take 3000. The pending
    // break ends the run after one step, at 500.
    const Case cases[] = {
        {"without product variables: five blinks", false, false, 5000},
        {"N_BLINK -3: three blinks, six half-second steps", true, false, 3000},
        {"a break after the first step", true, true, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desc);
        // The third row needs the service too, but the second has already registered it, so it is
        // registered once.
        if (c.service && !acrxServiceIsRegistered(kArchCServiceName)) {
            ASSERT_NE(newAcRxClass(kArchCServiceName, L"AcRxObject", 0, 0, 0, makeBlinkVariables), nullptr);
            ASSERT_NE(acrxRegisterService(kArchCServiceName), nullptr);
        }
        if (c.userBreak) win::ui::inputQueue().pushToken(L"<Break>");
        const auto start = win::ui::clockMilliseconds();
        EXPECT_EQ(show_Blink(set), 1);
        EXPECT_EQ(win::ui::clockMilliseconds() - start, c.milliseconds);
        // Matters most for the break, which ends the run halfway through a blink: the line must be
        // in the drawing then as well.
        EXPECT_TRUE(present(line));
    }
    // Taken out of the dictionary and deleted, or N_BLINK would still be answered with -3 in later
    // tests.
    delete acrxServiceDictionary->remove(kArchCServiceName);
    acedSSFree(set);
}

TEST_F(SysVarHelpers, ShowSetCancelledAtTheSecondEntityLeavesTheRest) {
    ads_name lines[3];
    ads_name set;
    for (int i = 0; i < 3; ++i) {
        const ads_point a = {0, double(i), 0}, b = {1, double(i), 0};
        makeLine(lines[i], a, b);
        // A null set makes acedSSAdd create a new one from the first line; the later lines join
        // that same set.
        ASSERT_EQ(acedSSAdd(lines[i], i == 0 ? nullptr : set, set), RTNORM);
    }
    // Each entity shown takes one answer: the point moves on from the first, Esc stops at the
    // second. That one is coloured by then, while the third keeps its 256.
    win::ui::inputQueue().pushToken(L"5,5");
    win::ui::inputQueue().pushToken(L"<Esc>");
    EXPECT_EQ(show_Set(set, L"1", 1), RTCAN);
    EXPECT_EQ(colourOf(lines[0]), 1);
    EXPECT_EQ(colourOf(lines[1]), 1);
    EXPECT_EQ(colourOf(lines[2]), 256);
    acedSSFree(set);
}

}  // namespace
}  // namespace dorvanuitest
