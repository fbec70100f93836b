// The profile values the space conversion reads, and the zone list values it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>
#include <string>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AecDbSpace.h"
#include "AecDbMvBlock.h"
#include "AecGe.h"
#include "AecPropertySets.h"
#include "MelvorRegistryKey.h"
#include "MelvorSpaceProfile.h"
#include "MelvorTemplateImport.h"
#include "arch_fixtures.h"
#include "arch_ui_session.h"
#include "win/ui_driver.h"
#include "ZubRegTestFolder.h"
#include "rxregsvc.h"

namespace {

// Both profile tests hang their keys below this path: the default value of the key itself names
// the profile, and the settings sit under a subkey called after it, here "Mine".
const std::wstring kProfiles = std::wstring(acrxProductKey()) + L"\\Profiles";

// Stores the name as the key's default value: setString takes the value first and the value's name
// second, and a null name stands for the default. A failed ASSERT leaves only this helper, so the
// calling test still runs on.
void storeProfile(const wchar_t* profile) {
    CRegistryKey key;
    ASSERT_TRUE(key.create(HKEY_CURRENT_USER, kProfiles.c_str()));
    ASSERT_TRUE(key.setString(profile, nullptr));
}

// The three stages share one registry and build on each other, so their order matters: first
// nothing is stored, then a profile without the UNIT_MM key, then the key with three texts.
TEST(ConversionProfile, HeightsAreTenthsOfTheStoredTextsOrTheDefaults) {
    ZubRegTestFolder registry;
    // The arguments run from top to bottom, with the space height last. The comparisons are
    // EXPECTs, so one wrong height does not hide the others.
    const auto expectHeights = [](double aboveCeiling, double ceiling, double floor, double below, double space) {
        const SpaceProfileHeights h = readSpaceProfileHeights();
        EXPECT_DOUBLE_EQ(h.aboveCeiling, aboveCeiling);
        EXPECT_DOUBLE_EQ(h.ceiling, ceiling);
        EXPECT_DOUBLE_EQ(h.floor, floor);
        EXPECT_DOUBLE_EQ(h.belowFloor, below);
        EXPECT_DOUBLE_EQ(h.space, space);
    };
    {
        SCOPED_TRACE("no profile");
        expectHeights(40, 20, 20, 0, 2020);
    }
    storeProfile(L"Mine");
    {
        SCOPED_TRACE("no UNIT_MM key");
        expectHeights(40, 20, 20, 0, 2020);
    }
    {
        CRegistryKey key;
        ASSERT_TRUE(key.create(HKEY_CURRENT_USER, (kProfiles + L"\\Mine\\Dialogs\\AecArchX60-SpaceAdd\\UNIT_MM").c_str()));
        // A stored text is divided by ten: "200" gives a ceiling of 20 and "25000" a space height
        // of 2500.
        key.setString(L"200", L"CeilingThickness");
        key.setString(L"25000", L"SpaceHeight");
        // A text that is no number must give the default, so the floor stays at 20 and not 0.
        key.setString(L"x", L"FloorThickness");
    }
    SCOPED_TRACE("stored texts");
    // The heights above the ceiling and below the floor have no stored text here and keep their
    // defaults 40 and 0.
    expectHeights(40, 20, 20, 0, 2500);
}

TEST(ConversionProfile, TemplatePathComesFromTheProfilesGeneralKey) {
    ZubRegTestFolder registry;
    // The old content shows that the path is emptied when no profile is stored, and not just left
    // as it was.
    CString path = L"stale";
    getTemplateDrawingPath(path);
    EXPECT_TRUE(path.IsEmpty());
    storeProfile(L"Mine");
    getTemplateDrawingPath(path);
    EXPECT_TRUE(path.IsEmpty()) << "no General key";
    CRegistryKey key;
    ASSERT_TRUE(key.create(HKEY_CURRENT_USER, (kProfiles + L"\\Mine\\General").c_str()));
    ASSERT_TRUE(key.setString(L"C:\\templates\\retail.dwt", L"QnewTemplate"));
    getTemplateDrawingPath(path);
    EXPECT_STREQ(path.GetString(), L"C:\\templates\\retail.dwt");
}

// The set is built from the bottom up: a definition for spaces with three list properties, a
// space, then the set attached to that space. Only after that are zone names tried on it.
TEST(ConversionProfile, OnlyTheSixZonesGetAListValue) {
    AcDbDatabase db(true, true);
    AcDbObjectId defId, spaceId, setId;
    ASSERT_EQ(aecAddPropertySetDef(&db, L"Spaces", {L"AecDbSpace"}, false, defId), Acad::eOk);
    {
        // The inner block closes the definition again before its id is used to attach the set; an
        // object still open for write cannot be opened a second time.
        AcDbObjectPointer<AecDbPropertySetDef> def(defId, AcDb::kForWrite);
        Adesk::Int32 id = 0;
        for (const wchar_t* name : {L"List_Ramps", L"List_Storages", L"List_Office"})
            def->addManualProperty(name, 0, id);
    }
    ASSERT_EQ(aecAddSpace(&db, AecGeProfile(AecGeRing::rectangle({0, 0}, {4, 3})), L"S", 2.5, false, spaceId),
              Acad::eOk);
    ASSERT_EQ(aecAttachPropertySet(spaceId, defId, setId), Acad::eOk);
    AcDbObjectPointer<AecDbPropertySet> set(setId, AcDb::kForWrite);
    ASSERT_EQ(set.openStatus(), Acad::eOk);
    // An unknown property also gives an empty text. The three properties asked for below were all
    // added to the definition, so there an empty text means that no value was written.
    const auto listValue = [&](const wchar_t* property) {
        Adesk::Int32 id = 0;
        std::wstring text;
        if (set->propertyNameToId(property, id) == Acad::eOk) set->getValueAsText(id, text);
        return text;
    };
    // Zone names compare exactly; a zone of the six without its property is passed over.
    for (const wchar_t* zone : {L"Office", L"ramps", L"Cold Rooms", L""}) setZoneListValue(set.object(), zone, L"R");
    // A null set must be accepted without effect.
    setZoneListValue(nullptr, L"Ramps", L"R");
    // List_Office stays empty although the property exists and "Office" was passed: a matching
    // property is not enough, the zone must be one of the six.
    for (const wchar_t* property : {L"List_Ramps", L"List_Storages", L"List_Office"})
        EXPECT_EQ(listValue(property), L"") << property;
    // The same call with "ramps" wrote nothing above; with the exact spelling the value lands in
    // List_Ramps and in neither neighbour checked here.
    setZoneListValue(set.object(), L"Ramps", L"R");
    EXPECT_EQ(listValue(L"List_Ramps"), L"R");
    EXPECT_EQ(listValue(L"List_Storages"), L"");
}


// Looks up in two steps, the dictionary of property set definitions and then "Spaces" in it,
// reusing id for both results. A drawing that has no such dictionary yet gives false, the same as
// one without the entry.
bool hasSpacesDefinition(AcDbDatabase& db) {
    AcDbObjectPointer<AcDbDictionary> nod(db.namedObjectsDictionaryId(), AcDb::kForRead);
    AcDbObjectId id;
    if (nod.openStatus() != Acad::eOk || nod->getAt(kAecPropertySetDefs, id) != Acad::eOk) return false;
    AcDbObjectPointer<AcDbDictionary> defs(id, AcDb::kForRead);
    return defs.openStatus() == Acad::eOk && defs->getAt(L"Spaces", id) == Acad::eOk;
}

using arch::testing::messageBoxes;

// The template holds SpaceMid and Spaces but not SpaceMidCostCenter. Each case imports into a new
// database, so nothing carries over from the case before.
TEST(TemplateImport, CopiesWhatIsAskedAndReportsWhatTheTemplateLacks) {
    arch::testing::TempFolder folder;
    const std::wstring path = (folder.path() / "template.dxf").wstring();
    {
        // The side database lives only in this block; the import has to get the definitions from
        // the saved file.
        AcDbDatabase side(true, true);
        AcDbObjectId id;
        ASSERT_EQ(aecAddMvBlockDef(&side, L"SpaceMid", {}, id), Acad::eOk);
        ASSERT_EQ(aecAddPropertySetDef(&side, L"Spaces", {L"AecDbSpace"}, false, id), Acad::eOk);
        ASSERT_EQ(side.saveAs(path.c_str()), Acad::eOk);
    }
    const std::wstring missing = (folder.path() / "none.dxf").wstring();
    struct Case {
        const char* what;
        std::wstring path;
        // Which definitions to ask for, passed on in this order as the third to fifth arguments of
        // the import.
        bool mid, cost, spaces;
        std::vector<std::wstring> boxes;
        std::vector<std::wstring> blocks;  // the target's definitions afterwards
        bool hasSpaces;
    };
    // The import is all or nothing. In the second case SpaceMid and Spaces are in the template,
    // but the missing cost center block leaves the target with neither. The third case asks only
    // for what is there and gets both without a message.
    const Case cases[] = {
        {"unreadable template", missing, true, false, true,
         {L"The template drawing " + missing + L" could not be opened!"}, {}, false},
        {"a block the template lacks", path, true, true, true,
         {L"The Mv-Block \"SpaceMidCostCenter\" in the template drawing " + path + L" could not be found!"}, {}, false},
        {"all found", path, true, false, true, {}, {L"SpaceMid"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the boxes of earlier cases would be counted in the comparison below.
        win::ui::clearTranscript();
        AcDbDatabase target(true, true);
        importTemplateDefinitions(&target, c.path.c_str(), c.mid, c.cost, c.spaces, false);
        EXPECT_EQ(messageBoxes(), c.boxes);
        EXPECT_EQ(aecMvBlockDefNames(&target), c.blocks);
        EXPECT_EQ(hasSpacesDefinition(target), c.hasSpaces);
    }
}

}  // namespace
