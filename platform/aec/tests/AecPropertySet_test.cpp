// Property sets: definitions, list definitions, data formats, sets attached to spaces with their
// values, formulas answered through the query registry, and DXF filing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfFile.h"
#include "AecDbSpace.h"
#include "AecPropertySets.h"
#include "aec_dxf_groups.h"
#include "aec_dxf_round_trip.h"

namespace {

// Answers "Zone_Assigned" (503) for spaces with "NGF".
class TestZoneQuery : public AecQuery {
public:
    ACRX_DECLARE_MEMBERS(TestZoneQuery);
    AcRxClass* worksWith() const override { return AecDbSpace::desc(); }
    void initFunctions() override {
        AecQuery::initFunctions();
        // The base class runs first and contributes no entries of its own: the list checked in the
        // formula test holds nothing but the pair for 503.
        registerFunction(503, L"Zone_Assigned");
    }
    Acad::ErrorStatus getData(const AcDbObject* object, int function, _variant_t& value, AecUnitType& unit) const override {
        // Numbers other than 503 fall through to the base, which answers eNotApplicable and leaves
        // the value as it was. The formula test relies on this with function 999.
        if (function != 503) return AecQuery::getData(object, function, value, unit);
        value = _variant_t(L"NGF");
        return Acad::eOk;
    }
};

}  // namespace

// Supplies the runtime class behind desc() and rxInit(). It stands between the two unnamed
// namespaces, at global scope.
ACRX_CONS_DEFINE_MEMBERS(TestZoneQuery, AecQuery, 0)

namespace {

// A small in-memory drawing shared by the tests: one space, one definition with four properties,
// and one set attached to the space. The constructor uses EXPECT checks because gtest's ASSERT
// macros return from the function, which a constructor does not allow; a failed step therefore
// does not stop the ones after it.
struct SpacesDrawing {
    AcDbDatabase db{true, true};
    AcDbObjectId s1, def, list, format, set;
    // Property ids handed out by the definition. The tests read and write values of the set by
    // these ids rather than by name.
    Adesk::Int32 name = 0, area = 0, prefix = 0, floor = 0;
    SpacesDrawing() {
        EXPECT_EQ(aecAddSpace(&db, AecGeProfile(AecGeRing::rectangle({0, 0}, {5, 4})), L"S1", 2.5, false, s1), Acad::eOk);
        // The list and the data format are made before the definition because addManualProperty
        // takes their ids.
        EXPECT_EQ(aecAddListDefinition(&db, L"Floors", {L"EG", L"OG"}, list), Acad::eOk);
        EXPECT_EQ(aecAddPropertyDataFormat(&db, L"Area", 2, format), Acad::eOk);
        EXPECT_EQ(aecAddPropertySetDef(&db, L"Spaces", {L"AecDbSpace"}, false, def), Acad::eOk);
        AecDbPropertySetDef* d = nullptr;
        EXPECT_EQ(aecOpenObject(d, def, AcDb::kForWrite), Acad::eOk);
        EXPECT_EQ(d->addManualProperty(L"NAME", kAecText, name), Acad::eOk);
        EXPECT_EQ(d->addManualProperty(L"AREA", kAecReal, area, format), Acad::eOk);
        // The bracketed part is replaced by a query's answer and the dash is literal text, so
        // "NGF" gives "NGF-" and no answer gives "-".
        EXPECT_EQ(d->addFormulaProperty(L"NR_PREFIX", L"[Zone_Assigned]-", prefix), Acad::eOk);
        // The empty id fills the data format's place, so that the list id lands in the last
        // parameter.
        EXPECT_EQ(d->addManualProperty(L"FLOOR", kAecList, floor, AcDbObjectId(), list), Acad::eOk);
        // All four properties are in place before the set is attached.
        d->close();
        EXPECT_EQ(aecAttachPropertySet(s1, def, set), Acad::eOk);
    }
};

}  // namespace

TEST(AecPropertySet, DefinitionsAndValues) {
    SpacesDrawing t;
    AecDbPropertySetDef* def = nullptr;
    // Opened for write because the duplicate check below calls addManualProperty, which would
    // change the definition if it succeeded.
    ASSERT_EQ(aecOpenObject(def, t.def, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(def->appliesTo(), std::vector<std::wstring>{L"AecDbSpace"});
    EXPECT_FALSE(def->appliesToFlag());
    // The definition lists just AecDbSpace, yet AecDbArea is accepted as well, so the check is
    // wider than comparing a class name with the list.
    EXPECT_TRUE(def->appliesToClass(AecDbArea::desc()));
    // The lookup ignores case: "floor" finds FLOOR. The literal 6 pins the number behind kAecList,
    // the type the property was added with.
    EXPECT_EQ(def->findProperty(L"floor")->dataType, 6);
    EXPECT_EQ(def->findProperty(L"FLOOR")->listDefId, t.list);
    EXPECT_TRUE(def->findProperty(L"NR_PREFIX")->isFormula);
    Adesk::Int32 id = 0;
    // Names are unique without regard to case, so "name" collides with the existing NAME.
    EXPECT_EQ(def->addManualProperty(L"name", kAecText, id), Acad::eDuplicateKey);
    def->close();
    AecDbListDefinition* list = nullptr;
    ASSERT_EQ(aecOpenObject(list, t.list, AcDb::kForRead), Acad::eOk);
    // No class was named when the list was created; this entry is what a new list definition gets
    // by itself.
    EXPECT_EQ(list->appliesTo(), std::vector<std::wstring>{L"AecListUserManualPropertyDef"});
    EXPECT_EQ(list->items(), (std::vector<std::wstring>{L"EG", L"OG"}));
    list->close();

    // One set in the space's extension dictionary; a second of the same definition is refused.
    AcDbObjectId again;
    EXPECT_EQ(aecAttachPropertySet(t.s1, t.def, again), Acad::eDuplicateKey);
    AcDbObject* space = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(space, t.s1, AcDb::kForRead), Acad::eOk);
    // Exactly one id comes back, so the refused second attachment left nothing behind.
    EXPECT_EQ(aecPropertySetsOf(space), std::vector<AcDbObjectId>{t.set});
    space->close();
    AcDbObjectId wall;
    ASSERT_EQ(aecAddPropertySetDef(&t.db, L"Walls", {L"AecDbWall"}, false, wall), Acad::eOk);
    // The refusal comes from the class, not from a duplicate: the Walls definition is new to this
    // space but names only AecDbWall.
    EXPECT_EQ(aecAttachPropertySet(t.s1, wall, again), Acad::eNotApplicable);

    AecDbPropertySet* set = nullptr;
    ASSERT_EQ(aecOpenObject(set, t.set, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(set->propertySetDefinitionName(), L"Spaces");
    // The reported owner is the space itself, although the set is kept in its extension
    // dictionary.
    EXPECT_EQ(set->ownerObjectId(), t.s1);
    Adesk::Int32 nameId = 0;
    ASSERT_EQ(set->propertyNameToId(L"NAME", nameId), Acad::eOk);
    EXPECT_EQ(set->propertyNameToId(L"NONE", id), Acad::eKeyNotFound);
    std::wstring text;
    EXPECT_EQ(set->setValue(nameId, _variant_t(L"Office")), Acad::eOk);
    EXPECT_EQ(set->getValueAsText(nameId, text), Acad::eOk);
    EXPECT_EQ(text, L"Office");
    EXPECT_EQ(set->setValue(t.area, _variant_t(12.5)), Acad::eOk);
    // A number is not turned into text here. The caller gets a status of its own and has to pass
    // the raw value through a data format, as the next steps do.
    EXPECT_EQ(set->getValueAsText(t.area, text), kAecValueNotText);
    EXPECT_EQ(static_cast<int>(kAecValueNotText), 22);
    _variant_t value;
    ASSERT_EQ(set->getValue(t.area, value), Acad::eOk);
    AecDbPropertyDataFormat* format = nullptr;
    ASSERT_EQ(aecOpenObject(format, t.format, AcDb::kForRead), Acad::eOk);
    // The format was created with precision 2, so 12.5 is padded to "12.50".
    EXPECT_TRUE(format->format(value, text));
    EXPECT_EQ(text, L"12.50");
    // An array answers its element 1.
    EXPECT_EQ(set->setValue(t.floor, _variant_t(std::vector<_variant_t>{_variant_t(L"EG"), _variant_t(3.0)})), Acad::eOk);
    ASSERT_EQ(set->getValue(t.floor, value), Acad::eOk);
    _variant_t element;
    ASSERT_TRUE(value.getElement(1, element));
    EXPECT_EQ(element.vt, VT_R8);
    EXPECT_TRUE(format->format(value, text));
    EXPECT_EQ(text, L"3.00");
    format->close();
    // A formula property takes no written value, which is a different error from an id the
    // definition does not have.
    EXPECT_EQ(set->setValue(t.prefix, _variant_t(L"x")), Acad::eInvalidInput);
    EXPECT_EQ(set->setValue(99, _variant_t(L"x")), Acad::eKeyNotFound);
    set->close();
}

TEST(AecPropertySet, FormulasReadTheFirstQueryThatAnswers) {
    SpacesDrawing t;
    TestZoneQuery::rxInit();
    AecQueryRegistry* registry = AecQueryRegistry::instance();
    // Opens the set afresh on each call. The set itself is not modified between calls, so a
    // different text can come only from a change in the registry.
    const auto prefix = [&] {
        AecDbPropertySet* set = nullptr;
        EXPECT_EQ(aecOpenObject(set, t.set, AcDb::kForRead), Acad::eOk);
        // The starting text differs from both expected results, so a call that succeeds without
        // writing its output is noticed.
        std::wstring text = L"unset";
        EXPECT_EQ(set->getValueAsText(t.prefix, text), Acad::eOk);
        set->close();
        return text;
    };
    EXPECT_EQ(prefix(), L"-");   // no query answers: the reference is empty
    // The plain base query is registered first and has no answer for Zone_Assigned. The result
    // "NGF-" below shows that the search goes on to the next class instead of stopping there.
    ASSERT_EQ(registry->addQueryClass(AecQuery::desc()), Acad::eOk);
    ASSERT_EQ(registry->addQueryClass(TestZoneQuery::desc()), Acad::eOk);
    EXPECT_EQ(registry->addQueryClass(TestZoneQuery::desc()), Acad::eDuplicateKey);
    // Only query classes are taken; a space's class is refused.
    EXPECT_EQ(registry->addQueryClass(AecDbSpace::desc()), Acad::eInvalidInput);
    EXPECT_EQ(prefix(), L"NGF-");

    TestZoneQuery query;
    // Called by hand because this instance was made directly; it fills the function list compared
    // next.
    query.initFunctions();
    EXPECT_EQ(query.functions(), (std::vector<std::pair<int, std::wstring>>{{503, L"Zone_Assigned"}}));
    AecDbSpace* space = nullptr;
    ASSERT_EQ(aecOpenObject(space, t.s1, AcDb::kForRead), Acad::eOk);
    // A recognisable starting value, to show that a refused function leaves the caller's value
    // alone.
    _variant_t value(1.5);
    AecUnitType unit = kAecUnitNone;
    EXPECT_EQ(query.getData(space, 999, value, unit), Acad::eNotApplicable);
    EXPECT_EQ(value.dblVal, 1.5);
    space->close();
    // The registry is one shared instance, so what was added here must be taken out again or later
    // tests in the same process would see it.
    EXPECT_EQ(registry->removeQueryClass(TestZoneQuery::desc()), Acad::eOk);
    EXPECT_EQ(registry->removeQueryClass(AecQuery::desc()), Acad::eOk);
    EXPECT_EQ(registry->removeQueryClass(AecQuery::desc()), Acad::eKeyNotFound);
}

TEST(AecPropertySet, DxfRoundTripKeepsDefinitionsAndValues) {
    SpacesDrawing t;
    AecDbPropertySet* set = nullptr;
    ASSERT_EQ(aecOpenObject(set, t.set, AcDb::kForWrite), Acad::eOk);
    set->setValue(t.name, _variant_t(L"Office"));
    set->setValue(t.area, _variant_t(12.5));
    // The second element is an integer this time, so the read side can check it through lVal.
    set->setValue(t.floor, _variant_t(std::vector<_variant_t>{_variant_t(L"EG"), _variant_t(std::int32_t{7})}));
    set->close();
    // Created without default contents, since the round trip fills it.
    AcDbDatabase back(false, true);
    const std::string first = aectest::stableDxfRoundTrip(t.db, back);
    EXPECT_EQ(aectest::objectsOf(first, "AEC_PROPERTY_SET_DEF").size(), 1u);
    EXPECT_EQ(aectest::objectsOf(first, "AEC_LIST_DEF").size(), 1u);
    EXPECT_EQ(aectest::objectsOf(first, "AEC_PROPERTY_SET").size(), 1u);

    AcDbObjectId setId;
    // Object ids belong to one database, but handles are kept in the file, so the set's handle
    // leads to its counterpart in the new drawing. The false asks for a lookup without creating an
    // entry.
    ASSERT_EQ(back.getAcDbObjectId(setId, false, t.set.handle()), Acad::eOk);
    ASSERT_EQ(aecOpenObject(set, setId, AcDb::kForRead), Acad::eOk);
    std::wstring text;
    EXPECT_EQ(set->getValueAsText(t.name, text), Acad::eOk);
    EXPECT_EQ(text, L"Office");
    _variant_t value, element;
    ASSERT_EQ(set->getValue(t.area, value), Acad::eOk);
    EXPECT_EQ(value.dblVal, 12.5);
    ASSERT_EQ(set->getValue(t.floor, value), Acad::eOk);
    ASSERT_TRUE(value.getElement(1, element));
    EXPECT_EQ(element.lVal, 7);
    EXPECT_EQ(set->propertySetDefinitionName(), L"Spaces");
    set->close();
}

TEST(AecPropertySet, DwgFilingReadsBackWhatItWrites) {
    SpacesDrawing t;
    AecDbPropertySetDef* def = nullptr;
    AecDbPropertySet* set = nullptr;
    AecDbListDefinition* list = nullptr;
    ASSERT_EQ(aecOpenObject(def, t.def, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(aecOpenObject(list, t.list, AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(aecOpenObject(set, t.set, AcDb::kForWrite), Acad::eOk);
    set->setValue(t.floor, _variant_t(std::vector<_variant_t>{_variant_t(L"EG"), _variant_t(L"OG")}));
    set->setValue(t.area, _variant_t(3.25));
    AcDbDwgMemoryFiler filer;
    // The three objects go into one filer back to back and must be read in the same order:
    // definition, list, set. An object that read more or fewer fields than it wrote would shift
    // the ones after it.
    ASSERT_EQ(def->dwgOutFields(&filer), Acad::eOk);
    ASSERT_EQ(list->dwgOutFields(&filer), Acad::eOk);
    ASSERT_EQ(set->dwgOutFields(&filer), Acad::eOk);
    filer.rewind();
    // Plain local objects that belong to no database; their contents come entirely from the filer.
    AecDbPropertySetDef defBack;
    AecDbListDefinition listBack;
    AecDbPropertySet setBack;
    ASSERT_EQ(defBack.dwgInFields(&filer), Acad::eOk);
    ASSERT_EQ(listBack.dwgInFields(&filer), Acad::eOk);
    ASSERT_EQ(setBack.dwgInFields(&filer), Acad::eOk);
    ASSERT_EQ(defBack.properties().size(), 4u);
    EXPECT_EQ(defBack.findProperty(L"NR_PREFIX")->formula, L"[Zone_Assigned]-");
    // Ids come back from the memory filer unchanged, so they can be compared directly with those
    // of the source drawing.
    EXPECT_EQ(defBack.findProperty(L"AREA")->dataFormatId, t.format);
    EXPECT_EQ(listBack.items(), (std::vector<std::wstring>{L"EG", L"OG"}));
    EXPECT_EQ(setBack.propertySetDefinition(), t.def);
    def->close();
    list->close();
    set->close();
}
