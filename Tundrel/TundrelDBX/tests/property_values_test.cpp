// Property-set values of openings and their styles, read for the labels and written back.
#include <gtest/gtest.h>

#include <string>

#include "AcDbObjectReactor.h"
#include "AecDbOpening.h"
#include "AecDbWall.h"
#include "ArchPropertyValues.h"
#include "tundrel_fixture.h"

namespace {

// Fixture with one door whose own set and whose style's set share the property names Breite and
// Brandschutzklasse but hold different values: 0.9 and T30 on the door, 1.1 and T90 on the style.
// A read that goes to the wrong owner therefore shows up as a wrong value.
class PropertyValues : public tundreltest::WorkingDrawing {
protected:
    void SetUp() override {
        // The base set-up comes first because every line below works on db.
        WorkingDrawing::SetUp();
        door = tundreltest::addTestOpening(db.get(), tundreltest::addTestWall(db.get()), true, 1.0);
        AcDbObjectId format;
        // This format is what turns the stored 0.9 into the text "0.90" that the reading test
        // expects.
        ASSERT_EQ(aecAddPropertyDataFormat(db.get(), L"Zwei", 2, format), Acad::eOk);
        objectSet = define(L"Tür", {L"AecDbDoor"}, format);
        styleSet = define(L"Stil", {L"AecDbDoorStyle"}, format);
        objectData = attach(door, objectSet, 0.9, L"T30");
        styleData = attach(styleOf(), styleSet, 1.1, L"T90");
    }
    // Creates the definition and then opens it for write to add its two properties. Only Breite
    // gets the data format. The definition is closed before its id goes out, since an object left
    // open for write could not be opened again by attach or by the code under test.
    AcDbObjectId define(const wchar_t* name, const std::vector<std::wstring>& appliesTo, AcDbObjectId format) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddPropertySetDef(db.get(), name, appliesTo, false, id), Acad::eOk);
        AecDbPropertySetDef* def = nullptr;
        EXPECT_EQ(aecOpenObject(def, id, AcDb::kForWrite), Acad::eOk);
        Adesk::Int32 propertyId = 0;
        def->addManualProperty(L"Breite", kAecReal, propertyId, format);
        def->addManualProperty(L"Brandschutzklasse", kAecText, propertyId);
        def->close();
        return id;
    }
    // Returns the id of the attached property set, not of its definition; the tests hand this id
    // to the read and write functions. Values are set by property id, so each name is first looked
    // up in the set.
    AcDbObjectId attach(AcDbObjectId objectId, AcDbObjectId defId, double width, const wchar_t* fireClass) {
        AcDbObjectId setId;
        EXPECT_EQ(aecAttachPropertySet(objectId, defId, setId), Acad::eOk);
        AecDbPropertySet* set = nullptr;
        EXPECT_EQ(aecOpenObject(set, setId, AcDb::kForWrite), Acad::eOk);
        Adesk::Int32 id = 0;
        set->propertyNameToId(L"Breite", id);
        set->setValue(id, _variant_t(width));
        set->propertyNameToId(L"Brandschutzklasse", id);
        set->setValue(id, _variant_t(fireClass));
        set->close();
        return setId;
    }
    AcDbObjectId styleOf() {
        AecDbDoor* opened = nullptr;
        EXPECT_EQ(aecOpenObject(opened, door, AcDb::kForRead), Acad::eOk);
        // The style id is copied out before the close, because the door pointer must not be used
        // after it.
        const AcDbObjectId style = opened->styleId();
        opened->close();
        return style;
    }
    // Runs `use` with the door open for read.
    template <class Use>
    void withDoor(Use use) {
        AcDbObject* opened = nullptr;
        // A failed open returns from this helper only: `use` is then not run and the calling test
        // goes on with a recorded failure. An ASSERT inside `use` likewise leaves just the lambda,
        // so the door is still closed below.
        ASSERT_EQ(acdbOpenAcDbObject(opened, door, AcDb::kForRead), Acad::eOk);
        use(opened);
        opened->close();
    }

    AcDbObjectId door, objectSet, styleSet, objectData, styleData;
};

TEST_F(PropertyValues, SetsAreFoundByDefinitionNameInAnyCase) {
    withDoor([&](AcDbObject* opened) {
        AcDbObjectId found;
        EXPECT_TRUE(FindPropertySetData(opened, L"tüR", found));
        EXPECT_EQ(found, objectData);
        // The set named Stil hangs on the door's style, so a search of the door itself does not
        // find it.
        EXPECT_FALSE(FindPropertySetData(opened, L"Stil", found));
    });
}

TEST_F(PropertyValues, TextsAreReadAsStoredOrFormatted) {
    std::wstring text = L"unchanged";
    EXPECT_TRUE(ReadPropertyText(objectData, L"Brandschutzklasse", text));
    EXPECT_EQ(text, L"T30");
    EXPECT_TRUE(ReadPropertyText(objectData, L"Breite", text));
    EXPECT_EQ(text, L"0.90") << "a number comes formatted by its data format";
    // Neither definition has a property Höhe, so the read reports failure.
    EXPECT_FALSE(ReadPropertyText(objectData, L"Höhe", text));
    withDoor([&](AcDbObject* opened) {
        std::wstring value;
        // The first argument picks the owner: false searches the sets of the door, true those of
        // its style.
        EXPECT_TRUE(ReadOpeningProperty(false, opened, L"Tür", L"Brandschutzklasse", value));
        EXPECT_EQ(value, L"T30");
        EXPECT_TRUE(ReadOpeningProperty(true, opened, L"Stil", L"Brandschutzklasse", value));
        EXPECT_EQ(value, L"T90");
        EXPECT_FALSE(ReadOpeningProperty(true, opened, L"Tür", L"Brandschutzklasse", value))
            << "with the style, the object's own sets are not searched";
    });
}

TEST_F(PropertyValues, ValuesAreReadByTheirType) {
    AecDbPropertySet* set = nullptr;
    ASSERT_EQ(aecOpenObject(set, objectData, AcDb::kForRead), Acad::eOk);
    std::wstring text = L"unchanged";
    // Starts at a value no property holds, so 0.9 afterwards proves that the read wrote it.
    double number = -1.0;
    EXPECT_TRUE(ReadPropertyValue(set, L"Breite", false, text, number));
    EXPECT_DOUBLE_EQ(number, 0.9);
    // The third argument says whether text is wanted. A property of the other type makes the read
    // fail instead of being converted.
    EXPECT_FALSE(ReadPropertyValue(set, L"Breite", true, text, number)) << "a number is not text";
    EXPECT_TRUE(ReadPropertyValue(set, L"Brandschutzklasse", true, text, number));
    EXPECT_EQ(text, L"T30");
    EXPECT_FALSE(ReadPropertyValue(set, L"Brandschutzklasse", false, text, number));
    // The failed read just above left the number from the first read in place.
    EXPECT_DOUBLE_EQ(number, 0.9);
    set->close();
}

// Counts the modified notifications of the object it is attached to, which tells a real write from
// a skipped one.
struct ModifiedCount : AcDbObjectReactor {
    int count = 0;
    void modified(const AcDbObject*) override { ++count; }
};

TEST_F(PropertyValues, FireClassIsWrittenOnlyWhereItDiffers) {
    withDoor([&](AcDbObject* opened) {
        AcDbObjectIdArray ids;
        EXPECT_TRUE(FindSetsWithProperty(false, opened, L"Brandschutzklasse", ids));
        // The style has a property of the same name, but with false as first argument only the
        // door's own set is collected.
        ASSERT_EQ(ids.length(), 1);
        EXPECT_EQ(ids[0], objectData);
        AcDbObjectIdArray none;
        EXPECT_FALSE(FindSetsWithProperty(false, opened, L"Materialwechsel", none));
    });
    AcDbObjectIdArray ids;
    ids.append(objectData);
    ModifiedCount watch;
    AcDbObject* set = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(set, objectData, AcDb::kForRead), Acad::eOk);
    set->addReactor(&watch);
    // Closed again so that WritePropertyToSets, which gets only ids, can open the set for writing.
    set->close();
    WritePropertyToSets(ids, L"Brandschutzklasse", L"T30");
    EXPECT_EQ(watch.count, 0) << "an equal value leaves the set alone";
    WritePropertyToSets(ids, L"Brandschutzklasse", L"T90");
    // One changed value gives exactly one notification, so the count goes from 0 to 1.
    EXPECT_EQ(watch.count, 1);
    std::wstring text;
    EXPECT_TRUE(ReadPropertyText(objectData, L"Brandschutzklasse", text));
    EXPECT_EQ(text, L"T90");
    ASSERT_EQ(acdbOpenAcDbObject(set, objectData, AcDb::kForRead), Acad::eOk);
    // The reactor lives on the stack of this test, so it has to come off the set before the test
    // returns; otherwise the set would keep a dangling pointer.
    set->removeReactor(&watch);
    set->close();
}

}  // namespace
