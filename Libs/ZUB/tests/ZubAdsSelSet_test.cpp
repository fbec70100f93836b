// Selection sets, attribute tables and menu requests of the ADS helpers.
#include "ZubAdsFixture.h"

#include <string>
#include <utility>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDbAttribute.h"
#include "AcDbAttributeDefinition.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbLine.h"
#include "ZubAdsAttrib.h"
#include "ZubAdsMenu.h"
#include "ZubAdsSelSet.h"
#include "acedcmd.h"
#include "acedmenu.h"
#include "acedss.h"
#include "wincrt.h"

namespace {

using zubtest::AdsDrawingTest;

// Drives the helpers for selection sets, block attributes and menu requests against the small
// drawing of the fixture, and compares the results with what the host calls themselves report.
// Sets made by newSet are remembered in sets_ and freed in TearDown, because the host has a
// limited number of them and the census test counts the free ones. The set tests fill a set and
// read it back through members; the attribute tests go from a table of wanted tags to typed
// values. The menu test needs no drawing and registers a function of its own for the helper to
// call.
class ZubAdsSelSetTest : public AdsDrawingTest {
protected:
    void TearDown() override {
        // Done before the base class closes the document to which the sets belong.
        for (auto& set : sets_) acedSSFree(set.name);
        AdsDrawingTest::TearDown();
    }

    struct Set {
        ads_name name;
    };
    // A new empty set, freed after the test.
    Adesk::LongPtr* newSet() {
        sets_.push_back({});
        EXPECT_EQ(acedSSAdd(nullptr, nullptr, sets_.back().name), RTNORM);
        // Points into an element of sets_, which the next newSet may move when the vector grows.
        // Finish with one set before asking for another, as the tests below do.
        return sets_.back().name;
    }
    static std::vector<AcDbObjectId> members(const ads_name set) {
        std::vector<AcDbObjectId> out;
        // Starts at 0, so a set the host does not know yields an empty list.
        Adesk::Int32 length = 0;
        acedSSLength(set, &length);
        for (Adesk::Int32 i = 0; i < length; ++i) {
            ads_name entity;
            acedSSName(set, i, entity);
            AcDbObjectId id;
            // Entity names are turned into object ids, which can be compared directly with what
            // append returned.
            acdbGetObjectId(id, entity);
            out.push_back(id);
        }
        return out;
    }

    std::vector<Set> sets_;
};

TEST_F(ZubAdsSelSetTest, InitFreeAndLength) {
    // Arbitrary values, to show that zub_ssinit clears both halves of the name.
    ads_name set = {5, 6};
    EXPECT_EQ(zub_ssinit(set), RTNORM);
    EXPECT_EQ(set[0], 0);
    EXPECT_EQ(set[1], 0);
    EXPECT_EQ(GetSSLength(set), 0);
    EXPECT_EQ(zub_ssfree(set), RTNORM);  // a zero name: nothing to do

    const AcDbObjectId line = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    ads_name entity;
    nameOf(line, entity);
    // With a null set the host creates a new one around the entity. It is not in sets_, so the
    // zub_ssfree below has to release it.
    ASSERT_EQ(acedSSAdd(entity, nullptr, set), RTNORM);
    EXPECT_EQ(GetSSLength(set), 1);
    // zub_ssfree zeroes the name it is given, so a copy is needed to ask the host about the set
    // afterwards.
    const ads_name kept = {set[0], set[1]};
    EXPECT_EQ(zub_ssfree(set), RTNORM);
    EXPECT_EQ(set[0], 0);
    EXPECT_EQ(set[1], 0);
    Adesk::Int32 length = 0;
    EXPECT_EQ(acedSSLength(kept, &length), RTERROR);  // the host let the set go

    // A name the host does not know: left as it is.
    ads_name stale = {kept[0], kept[1]};
    EXPECT_EQ(GetSSLength(stale), 0);
    // RTNORM again, but the name is not cleared: a name that is still non-zero after this call
    // does not mean that the set exists.
    EXPECT_EQ(zub_ssfree(stale), RTNORM);
    EXPECT_EQ(stale[0], kept[0]);
}

TEST_F(ZubAdsSelSetTest, HighlightLeavesLayersOfThePatternAlone) {
    struct Entity {
        const ACHAR* layer;
        bool highlighted;  // with the pattern "WALL*"
    };
    const Entity entities[] = {
        {L"WALL", true},      // not longer than the part before "*"
        {L"WALLS", false},
        {L"wall_ext", false}, // compared without regard to case
        {L"WAL", true},
        {L"DOORWALL", true},
    };
    Adesk::LongPtr* set = newSet();
    std::vector<AcDbObjectId> ids;
    for (const Entity& e : entities) {
        ids.push_back(append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), e.layer));
        ads_name name;
        nameOf(ids.back(), name);
        // The same set is both source and result, so it grows in place instead of a new set being
        // made for every entity.
        ASSERT_EQ(acedSSAdd(name, set, set), RTNORM);
    }
    // Layers matching the pattern are the ones left out. A match needs the part before "*" at the
    // start and at least one more character, so "WALLS" stays dark while "WALL" and "DOORWALL"
    // light up.
    EXPECT_EQ(SSHighlight(set, 1, L"WALL*"), 1);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(entities[i].layer)));
        EXPECT_EQ(isHighlighted(ids[i]), entities[i].highlighted);
    }
    // Without a pattern every entity counts; unhighlighting follows the same rule.
    EXPECT_EQ(SSHighlight(set, 1, nullptr), 1);
    for (AcDbObjectId id : ids) EXPECT_TRUE(isHighlighted(id));
    // Starts from everything highlighted, so only the entities on matching layers stay lit: the
    // exact opposite of the first call.
    EXPECT_EQ(SSHighlight(set, 0, L"WALL*"), 1);
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(isHighlighted(ids[i]), !entities[i].highlighted);
    const ads_name none = {0, 0};
    // An empty name also gives 1, so the result does not tell whether an entity was changed.
    EXPECT_EQ(SSHighlight(none, 1, nullptr), 1);
    EXPECT_EQ(zubtest::recordedReportCount(), 0);
}

TEST_F(ZubAdsSelSetTest, CollectEntitiesTakesWhatFollows) {
    const AcDbObjectId first = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 0));
    points.append(AcGePoint3d(1, 1, 0));
    const AcDbObjectId poly = append(new AcDb2dPolyline(AcDb::k2dSimplePoly, points, 0.0));
    const AcDbObjectId last = append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1));

    Adesk::LongPtr* set = newSet();
    ads_name from;
    nameOf(first, from);
    // The first step goes to the next main entity after the start, and from there every entity is
    // taken, parts included. The start itself is not added.
    EXPECT_EQ(collect_entities(set, from), RTNORM);
    // The polyline, its two vertices and its SEQEND, then the circle.
    const std::vector<AcDbObjectId> got = members(set);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got.front(), poly);
    EXPECT_EQ(got.back(), last);

    // Starting at a vertex: the next main entity is the circle.
    Adesk::LongPtr* second = newSet();
    ads_name vertex;
    nameOf(got[1], vertex);
    EXPECT_EQ(collect_entities(second, vertex), RTNORM);
    EXPECT_EQ(members(second), std::vector<AcDbObjectId>{last});

    // Nothing after the last entity.
    Adesk::LongPtr* third = newSet();
    ads_name end;
    nameOf(last, end);
    // RTERROR here means that nothing followed, and the set stays usable and empty.
    EXPECT_EQ(collect_entities(third, end), RTERROR);
    EXPECT_EQ(GetSSLength(third), 0);

    // The main-entity twin skips the parts at every step.
    Adesk::LongPtr* fourth = newSet();
    EXPECT_EQ(collect_main_entities(fourth, from), RTNORM);
    EXPECT_EQ(members(fourth), (std::vector<AcDbObjectId>{poly, last}));
}

TEST_F(ZubAdsSelSetTest, CollectEntitiesReportsARefusedAdd) {
    append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    append(new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)));
    // A zero name starts the walk at the beginning of the drawing, so the two lines above give it
    // something to add.
    const ads_name start = {0, 0};
    ads_name freed;
    ASSERT_EQ(acedSSAdd(nullptr, nullptr, freed), RTNORM);
    acedSSFree(freed);  // a set the host no longer knows: it refuses the add
    // Cleared so that only output of the next call can satisfy the search below, which checks the
    // fixed part of the message and leaves the error number open.
    aced::output::clearCaptured();
    EXPECT_EQ(collect_entities(freed, start), RTERROR);
    EXPECT_NE(aced::output::captured().find(L"Error in ssadd, number: "), std::wstring::npos);
}

TEST_F(ZubAdsSelSetTest, CensusCountsFreeSets) {
    // The census remembers its count between calls, so this one sets the base for the comparison.
    // Only the difference is tested, since the absolute number depends on which sets are in use at
    // this moment.
    const int before = zub_sscheck(L"raum.cpp", 12, nullptr);
    EXPECT_GT(before, 0);
    Adesk::LongPtr* held = newSet();
    (void)held;
    aced::output::clearCaptured();
    EXPECT_EQ(zub_sscheck(L"raum.cpp", 40, nullptr), before - 1);
    const std::wstring& out = aced::output::captured();
    EXPECT_NE(out.find(L"\nSS-Check File \"raum.cpp\", Zeile 40:\n1 Selection-Sets verloren seit letztem Aufruf"),
              std::wstring::npos);
    // The number in use is 128 minus the free ones: with 128 free before, 127 are free now and the
    // message must say 1.
    EXPECT_NE(out.find(win::format(L"\n\t%d Selection-Set(s) in Verwendung", 128 - (before - 1))), std::wstring::npos);
}

TEST(ZubAdsAttrib, AssignByTag) {
    // No drawing is needed, as the function only searches this table. Zeroing it keeps the unset
    // members defined.
    att table[3] = {};
    table[0].tag = L"NR";
    table[0].type = RTSHORT;
    table[0].value.rint = 12;
    table[1].tag = L"FLAECHE";
    table[1].type = RTREAL;
    table[1].value.rreal = 14.25;
    table[2].tag = L"NAME";
    table[2].type = RTSTR;
    std::wcscpy(table[2].value.rstring, L"Flur");

    short nr = 0;
    // The type of the entry decides what is written through the pointer, so the variable must fit:
    // short for RTSHORT, double for RTREAL and a buffer of kAttTextSize characters for RTSTR.
    double area = 0;
    ACHAR name[kAttTextSize] = {0};
    EXPECT_EQ(assign_att_val(L"NR", table, 3, &nr), RTNORM);
    EXPECT_EQ(nr, 12);
    EXPECT_EQ(assign_att_val(L"FLAECHE", table, 3, &area), RTNORM);
    EXPECT_DOUBLE_EQ(area, 14.25);
    EXPECT_EQ(assign_att_val(L"NAME", table, 3, name), RTNORM);
    EXPECT_STREQ(name, L"Flur");
    EXPECT_EQ(assign_att_val(L"name", table, 3, name), RTERROR);  // case-sensitive
    EXPECT_EQ(assign_att_val(L"NAME", table, 2, name), RTERROR);  // only n entries count
    // A type outside the three handled ones is refused even though the tag is found.
    table[0].type = RT3DPOINT;
    EXPECT_EQ(assign_att_val(L"NR", table, 3, &nr), RTERROR);
}

class ZubAdsAttribReadTest : public AdsDrawingTest {
protected:
    // A reference to an empty block "STEMPEL" with attributes of these tags and texts.
    AcDbObjectId reference(const std::vector<std::pair<const ACHAR*, const ACHAR*>>& attributes) {
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        AcDbObjectId block;
        // The block is created once per drawing; a second reference in the same test finds it and
        // reuses it.
        if (table->getAt(L"STEMPEL", block) != Acad::eOk) {
            auto* record = new AcDbBlockTableRecord;
            record->setName(L"STEMPEL");
            EXPECT_EQ(table->add(block, record), Acad::eOk);
            record->close();
        }
        table->close();
        auto* ref = new AcDbBlockReference(AcGePoint3d(0, 0, 0), block);
        const AcDbObjectId id = append(ref);
        AcDbBlockReference* open = nullptr;
        // append has closed the reference, so it is opened again for writing before attributes can
        // be added.
        EXPECT_EQ(acdbOpenObject(open, id, AcDb::kForWrite), Acad::eOk);
        for (const auto& [tag, text] : attributes) {
            // The constructor takes the text before the tag, the reverse of the order in the
            // pairs.
            auto* attribute = new AcDbAttribute(AcGePoint3d(0, 0, 0), text, tag);
            EXPECT_EQ(open->appendAttribute(attribute), Acad::eOk);
            attribute->close();
        }
        open->close();
        return id;
    }
};

TEST_F(ZubAdsAttribReadTest, ReadsTheAttributesOfAReferenceIntoTheTable) {
    att table[4] = {};
    table[0].tag = L"NR";
    table[0].type = RTSHORT;
    table[1].tag = L"FLAECHE";
    table[1].type = RTREAL;
    table[2].tag = L"NAME";
    table[2].type = RTSTR;
    // Cuts "Flurbereich Nord" to "Flur", which counts as a report but not as a failure.
    table[2].maxlen = 4;
    table[3].tag = L"HOEHE";
    table[3].type = RTREAL;
    // Each row tests one rule: a leading blank before the number is accepted, FILLER is not in the
    // table and is passed over, and the order of the attributes does not have to match the table.
    const AcDbObjectId id = reference({{L"NR", L" 12"}, {L"FLAECHE", L"14.5"}, {L"FILLER", L"x"},
                                       {L"NAME", L"Flurbereich Nord"}, {L"HOEHE", L"2,5"}});
    append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));  // the walk ends here

    ads_name name;
    nameOf(id, name);
    EXPECT_EQ(read_att_values(name, table, 4), RTNORM);
    EXPECT_EQ(table[0].found, 1);
    EXPECT_EQ(table[0].valid, 1);
    EXPECT_EQ(table[0].value.rint, 12);
    EXPECT_EQ(table[1].valid, 1);
    EXPECT_DOUBLE_EQ(table[1].value.rreal, 14.5);
    EXPECT_EQ(table[2].found, 1);
    EXPECT_STREQ(table[2].value.rstring, L"Flur");  // up to the maximum length
    // found and valid are separate: the tag was there, but its text could not be converted. That
    // raises no report, so callers have to check valid before using the value.
    EXPECT_EQ(table[3].found, 1);
    EXPECT_EQ(table[3].valid, 0);  // a decimal comma is no number here
    EXPECT_EQ(zubtest::recordedReportCount(), 1);  // the long text

    // A reference without attributes carries no group 66.
    ads_name plain;
    nameOf(reference({}), plain);
    EXPECT_EQ(read_att_values(plain, table, 4), RTERROR);
}

TEST(ZubAdsMenu, OptionMenuCallsTheFunctionAndShowsTheSection) {
    // Static because the function registered below is a lambda without captures, turned into a
    // plain function pointer by the +, and can reach no local variable. For the same reason it is
    // cleared at the start of each run.
    static std::vector<std::wstring> calls;
    calls.clear();
    constexpr int kFunction = 31091;
    // The name is tied to the function by the number, so acedDefun, acedRegFunc and acedUndef must
    // all get the same one.
    ASSERT_EQ(acedDefun(L"optionmenue", kFunction), RTNORM);
    ASSERT_EQ(acedRegFunc(+[]() -> int {
                  const resbuf* args = acedGetArgs();
                  calls.push_back(args != nullptr && args->restype == RTSTR ? args->resval.rstring : L"?");
                  acedRetNil();
                  return RSRSLT;
              }, kFunction), RTNORM);
    aced::menu::clearRequests();
    // Two effects are expected from one call: the function receives the section name as its
    // argument, and the menu gets the request "S=" followed by that name.
    EXPECT_EQ(opt_menue(L"RAUM"), RTNORM);
    EXPECT_EQ(calls, std::vector<std::wstring>{L"RAUM"});
    EXPECT_EQ(aced::menu::requests(), std::vector<std::wstring>{L"S=RAUM"});
    // Removes the function again, which sets up the next check and keeps the definition from
    // outliving the test.
    acedUndef(L"optionmenue", kFunction);

    // Without the function the section is still shown.
    EXPECT_EQ(opt_menue(L"WAND"), RTNORM);
    EXPECT_EQ(aced::menu::requests().back(), L"S=WAND");
    EXPECT_EQ(ads_abort(), 0);
}

}  // namespace
