// The clean-up of display configurations and display sets on small drawings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AecDispProps.h"
#include "AecDisplay.h"
#include "MelvorDisplayConfig.h"

namespace {

using Names = std::vector<std::wstring>;

// Takes a copy, so the caller's list keeps its order. The tests compare sorted lists because the
// order of the names in the drawing does not matter to them.
Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Gives the drawing exactly the listed configurations and sets, with `current` current.
void shape(AcDbDatabase& db, const Names& configs, const Names& sets, const wchar_t* current) {
    // The standard content comes first, so the loops below add only what it lacks and then remove
    // what is not listed.
    ASSERT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
    for (const std::wstring& name : configs) {
        AcDbObjectId id;
        if (aecDisplayConfigId(&db, name.c_str(), id) != Acad::eOk) {
            ASSERT_EQ(aecAddDisplayConfig(&db, name.c_str(), id), Acad::eOk);
        }
        // An entry found under another letter case, such as "standard" for "Standard", gets the
        // listed spelling here. The removal below compares exactly and would otherwise drop it.
        ASSERT_EQ(aecRenameDisplayConfig(&db, name.c_str(), name.c_str()), Acad::eOk);  // exact letter case
    }
    for (const std::wstring& name : sets) {
        AcDbObjectId id;
        if (aecDisplaySetId(&db, name.c_str(), id) != Acad::eOk) {
            ASSERT_EQ(aecAddDisplaySet(&db, name.c_str(), id), Acad::eOk);
        }
    }
    // Set before the removals, so that no entry being removed is the current one. The name must be
    // among the listed configurations, or the next loop would remove it.
    ASSERT_EQ(aecSetCurrentDisplayConfig(&db, current), Acad::eOk);
    for (const std::wstring& name : aecDisplayConfigNames(&db)) {
        if (std::find(configs.begin(), configs.end(), name) == configs.end()) {
            ASSERT_EQ(aecRemoveDisplayConfig(&db, name.c_str()), Acad::eOk) << name;
        }
    }
    for (const std::wstring& name : aecDisplaySetNames(&db)) {
        if (std::find(sets.begin(), sets.end(), name) == sets.end()) {
            ASSERT_EQ(aecRemoveDisplaySet(&db, name.c_str()), Acad::eOk) << name;
        }
    }
    // Stops a case whose starting point is not the one it describes from passing unnoticed.
    ASSERT_EQ(sorted(aecDisplayConfigNames(&db)), sorted(configs));
}

std::wstring currentConfig(AcDbDatabase& db) {
    std::wstring name;
    aecCurrentDisplayConfig(&db, name);
    return name;
}

// Each case shapes a new drawing, runs the clean-up and compares names, current entry and, where
// given, the id. The id shows that an entry was really renamed and not deleted and made anew under
// the new name.
TEST(DisplayCleanup, ConfigurationsTakeTheNewNamesAndLoseTheRest) {
    struct Case {
        const char* what;
        Names before;
        const wchar_t* current;
        Names after;
        const wchar_t* currentAfter;
        // Null for both names when the case expects no rename to follow.
        const wchar_t* renamedFrom;  // its id must end under `renamedTo`
        const wchar_t* renamedTo;
    };
    // An old name is renamed only if its target is absent; otherwise the old entry goes. Of two
    // old names one wins: "Plan 1-50" becomes "Plan High Detail (50)" and "High Detail" is
    // dropped. If the current entry has to go, Standard takes its place; without Standard nothing
    // changes, so even "Model" stays. "Mine" is removed as a rule but kept while it is current,
    // and "standard" does not count as "Standard".
    const Case cases[] = {
        {"old name without the target", {L"Standard", L"Plan 1-100"}, L"Standard",
         {L"Standard", L"Plan Medium Detail (100)"}, L"Standard", L"Plan 1-100", L"Plan Medium Detail (100)"},
        {"old name and target", {L"Standard", L"Plan 1-100", L"Plan Medium Detail (100)"}, L"Standard",
         {L"Standard", L"Plan Medium Detail (100)"}, L"Standard", nullptr, nullptr},
        {"both old names without the target", {L"Standard", L"High Detail", L"Plan 1-50"}, L"Standard",
         {L"Standard", L"Plan High Detail (50)"}, L"Standard", L"Plan 1-50", L"Plan High Detail (50)"},
        {"second old name alone", {L"Standard", L"Raumerkennung", L"Low Detail"}, L"Low Detail",
         {L"Standard", L"Diagnostic for Spaces", L"Plan Low Detail (200)"}, L"Plan Low Detail (200)", L"Low Detail",
         L"Plan Low Detail (200)"},
        {"current old entry with Standard", {L"Standard", L"Plan 1-100", L"Plan Medium Detail (100)"}, L"Plan 1-100",
         {L"Standard", L"Plan Medium Detail (100)"}, L"Standard", nullptr, nullptr},
        {"current old entry without Standard", {L"Plan 1-100", L"Plan Medium Detail (100)", L"Model"}, L"Plan 1-100",
         {L"Plan 1-100", L"Plan Medium Detail (100)", L"Model"}, L"Plan 1-100", nullptr, nullptr},
        {"other names and letter case", {L"standard", L"Block Model", L"Mine", L"Plan Low Detail (200)"},
         L"Plan Low Detail (200)", {L"Block Model", L"Plan Low Detail (200)"}, L"Plan Low Detail (200)", nullptr,
         nullptr},
        {"a foreign current entry stays", {L"Standard", L"Mine"}, L"Mine", {L"Standard", L"Mine"}, L"Mine", nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase db(true, true);
        shape(db, c.before, {L"Model"}, c.current);
        AcDbObjectId renamed;
        // The id has to be read before the clean-up, while the old name still exists.
        if (c.renamedFrom != nullptr) aecDisplayConfigId(&db, c.renamedFrom, renamed);
        cleanupDisplayConfigurations(&db);
        EXPECT_EQ(sorted(aecDisplayConfigNames(&db)), sorted(c.after));
        EXPECT_EQ(currentConfig(db), c.currentAfter);
        if (c.renamedTo != nullptr) {
            AcDbObjectId now;
            aecDisplayConfigId(&db, c.renamedTo, now);
            EXPECT_EQ(now, renamed);
        }
        // A second run must find nothing more to do: the new names are not taken for old or
        // foreign ones.
        cleanupDisplayConfigurations(&db);
        EXPECT_EQ(sorted(aecDisplayConfigNames(&db)), sorted(c.after)) << "second run";
        EXPECT_EQ(currentConfig(db), c.currentAfter) << "second run";
    }
}

// Eight sets shrink to four. "Plan" and "Plan 1-50" are renamed, "Plan Low Detail" goes because
// "Plan Low Detail (200)" is already there, and "Plan High Detail", "High Detail" and "Extra" are
// dropped.
TEST(DisplayCleanup, DisplaySetsFollowTheirOwnOldNames) {
    AcDbDatabase db(true, true);
    shape(db, {L"Standard"},
          {L"Model", L"Plan", L"Plan High Detail", L"Plan 1-50", L"Plan Low Detail", L"Plan Low Detail (200)",
           L"High Detail", L"Extra"},
          L"Standard");
    AcDbObjectId plan, planOld;
    aecDisplaySetId(&db, L"Plan", plan);
    aecDisplaySetId(&db, L"Plan 1-50", planOld);
    cleanupDisplayConfigurations(&db);
    const Names expected{L"Model", L"Plan Medium Detail (100)", L"Plan High Detail (50)", L"Plan Low Detail (200)"};
    EXPECT_EQ(sorted(aecDisplaySetNames(&db)), sorted(expected));
    AcDbObjectId medium, high;
    aecDisplaySetId(&db, L"Plan Medium Detail (100)", medium);
    aecDisplaySetId(&db, L"Plan High Detail (50)", high);
    // Equal ids prove the renames: the medium set is the former "Plan", and the high one is the
    // former "Plan 1-50" although "Plan High Detail" was there too.
    EXPECT_EQ(medium, plan);
    EXPECT_EQ(high, planOld);
    cleanupDisplayConfigurations(&db);
    EXPECT_EQ(sorted(aecDisplaySetNames(&db)), sorted(expected));
}

TEST(DisplayCleanup, UnassignedPropertyDefaultsAreErasedAndAClearDrawingIsLeftAlone) {
    AcDbDatabase db(true, true);
    ASSERT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
    AcDbObjectId dictionaryId, strayId;
    ASSERT_EQ(aecDisplayDictionary(&db, 1, dictionaryId), Acad::eOk);
    // Opens the dictionary anew for each count and closes it again, so the clean-up can open it in
    // between. It gives -1 if the dictionary cannot be opened, which the check for more than 0
    // catches.
    const auto entries = [&] {
        AcDbObjectPointer<AcDbDictionary> dictionary(dictionaryId, AcDb::kForRead);
        return dictionary.openStatus() == Acad::eOk ? static_cast<int>(dictionary->numEntries()) : -1;
    };
    // The number before the stray entry is added. Coming back to exactly this number shows that
    // the assigned entries survive.
    const int assigned = entries();
    ASSERT_GT(assigned, 0);
    {
        AcDbObjectPointer<AcDbDictionary> dictionary(dictionaryId, AcDb::kForWrite);
        ASSERT_EQ(dictionary.openStatus(), Acad::eOk);
        auto stray = std::make_unique<AecDbDispProps>();
        // The key "*" lets the dictionary make up a unique name, so the stray entry cannot replace
        // an existing one.
        ASSERT_EQ(dictionary->setAt(L"*", stray.get(), strayId), Acad::eOk);
        // After setAt the object belongs to the database, so the pointer gives it up and it is
        // closed, not deleted. Had setAt failed, the unique_ptr would still free it.
        stray.release()->close();
    }
    cleanupDisplayConfigurations(&db);
    EXPECT_EQ(entries(), assigned);
    EXPECT_TRUE(strayId.isErased());

    // A drawing without the standard content must not gain any configuration from the clean-up,
    // and a null database is accepted.
    AcDbDatabase bare(true, true);
    cleanupDisplayConfigurations(&bare);
    EXPECT_TRUE(aecDisplayConfigNames(&bare).empty());
    cleanupDisplayConfigurations(nullptr);
}

}  // namespace
