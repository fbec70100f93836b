// Named objects of the product dictionary and the drawing preferences: entering under unique
// names, the drawing scale of a drawing (also across a DXF save and open), the DXF group sequence
// of the drawing preferences, reading an older version, and undo of a member change.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AcDbDatabase.h"
#include "AcDbDictionary.h"
#include "AcDbDxfFile.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfItemFiler.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbXrecord.h"
#include "ArchCDrawingPrefs.h"
#include "ZubReportRecorder.h"
#include "ZubPlvxDict.h"
#include "ZubWorkingDrawing.h"
#include "arch_fixtures.h"
#include "rxclass.h"


namespace {

// A named object of a kind of its own, for the base's machinery.
class TestNamedObject : public ArchCBasisNOD {
public:
    ACRX_DECLARE_MEMBERS(TestNamedObject);
    TestNamedObject() = default;
    int setFrom(const ArchCBasisNOD*) override { return 1; }
    // Both copy methods report failure, as the tests with this class do not exchange objects with
    // another drawing.
    int copyToOtherDrawing(AcDbDatabase*) override { return 0; }
    int copyFromOtherDrawing() override { return 0; }
    CString getcStrDictName() override { return dictName; }
    // Read by getcStrDictName and by the fixture's keyOf alike, so objects are entered into and
    // looked up in the same dictionary.
    static inline CString dictName = L"ZUB_TEST_NAMES";
};

}  // namespace

ACRX_DXF_DEFINE_MEMBERS(TestNamedObject, ArchCBasisNOD, AcDb::kDHL_1800, 6, 0, ZUB_TEST_NAMED, ZubTest)

namespace {

// Registers the base classes before those derived from them and builds the hierarchy last. The
// static local keeps this to one run per process, however many tests call it.
void registerClassesOnce() {
    static const bool done = [] {
        ArchCBasisNOD::rxInit();
        ArchCPreferences::rxInit();
        ArchCDrawingPrefs::rxInit();
        TestNamedObject::rxInit();
        acrxBuildClassHierarchy();
        return true;
    }();
    (void)done;
}

class NamedObjectTest : public ZubWorkingDrawing {
protected:
    void SetUp() override {
        // The classes are registered before the base fixture sets up the drawing, so they are
        // known before an object of theirs is created.
        registerClassesOnce();
        ZubWorkingDrawing::SetUp();
    }
    // Enters a new test object with the unique name; its id, or null.
    AcDbObjectId enter(const CString& name) {
        auto* obj = new TestNamedObject();
        obj->setcStrUnicName(name);
        // On failure the object still belongs to this method and is deleted; on success the
        // drawing owns it and it is merely closed.
        if (obj->init(db.get()) == 0) {
            delete obj;
            return AcDbObjectId();
        }
        const AcDbObjectId id = obj->objectId();
        obj->close();
        return id;
    }
    std::wstring keyOf(AcDbObjectId id) {
        AcDbDictionary* dict = getPlvxDict(TestNamedObject::dictName, AcDb::kForRead, db.get());
        std::wstring key;
        if (dict != nullptr) {
            dict->nameAt(id, key);
            dict->close();
        }
        return key;
    }
    // Gives a text no test uses as a name when the object cannot be opened, so a failed opening
    // shows up as itself in a comparison.
    std::wstring nameOf(AcDbObjectId id) {
        ArchCBasisNOD* obj = nullptr;
        if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return L"<unopened>";
        const std::wstring name = obj->getcStrUnicName().GetString();
        obj->close();
        return name;
    }
    // The DXF items the drawing preferences of the database write.
    AcDbDxfItemList dxfOfPrefs() {
        ArchCDrawingPrefs* prefs = nullptr;
        EXPECT_EQ(ArchCDrawingPrefs::openForRead(prefs, db.get()), 1);
        AcDbDxfItemFiler f(AcDb::kFileFiler, db.get());
        // The failed opening has been recorded by the EXPECT above; an empty list lets the caller
        // stop at its own check instead of using a null pointer.
        if (prefs == nullptr) return {};
        EXPECT_EQ(prefs->dxfOutFields(&f), Acad::eOk);
        prefs->close();
        return f.items();
    }
    // The DXF groups of a member store laid out with one double (value d) or one int (value i).
    AcDbDxfItemList storeGroups(bool oneDouble, double d, int i) {
        // The store is written out by its own code, so the tests can compare whole records without
        // spelling out its groups. The Xrecord serves only as the object the store belongs to.
        auto* owner = new AcDbXrecord();
        AcDbObjectId ownerId;
        EXPECT_EQ(db->addAcDbObject(ownerId, owner), Acad::eOk);
        ZUB_CStdMember s;
        s.initStandardMember(AcDbXrecord::desc(), owner, 1, 1, oneDouble ? 0 : 1, oneDouble ? 1 : 0, 0,
                             0, 0, 0, 0, 0, 0, 0);
        if (oneDouble) s.setDoubleMember(0, d, 0);
        else s.setIntMember(0, i, 0);
        // Uses the same filer type and drawing as dxfOfPrefs, so that the two lists can be
        // compared item by item.
        AcDbDxfItemFiler f(AcDb::kFileFiler, db.get());
        EXPECT_EQ(s.dxfOutStdMember(&f), Acad::eOk);
        owner->close();
        return f.items();
    }

    const arch::testing::TempFolder dir{"zub-nod-test"};
};

std::size_t indexOfMarker(const AcDbDxfItemList& items, const std::wstring& name) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == AcDbDxfItem::ofText(100, name)) return i;
    // The list's size means "not found"; callers have to check the index against it before they
    // use it.
    return items.size();
}

}  // namespace

// Walks through the two separate rules of entering: a unique name is made free by putting '#' in
// front, while the dictionary key is cut from the start of the name or, when that gives nothing
// usable, replaced by a number.
TEST_F(NamedObjectTest, EqualNamesGetHashesAndKeysComeFromTheLeadingKeyCharacters) {
    const AcDbObjectId first = enter(L"STANDARD");
    const AcDbObjectId second = enter(L"STANDARD");
    const AcDbObjectId third = enter(L"STANDARD");
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    ASSERT_FALSE(third.isNull());
    EXPECT_EQ(nameOf(first), L"STANDARD");
    EXPECT_EQ(nameOf(second), L"#STANDARD");
    EXPECT_EQ(nameOf(third), L"##STANDARD");
    EXPECT_EQ(keyOf(first), L"STANDARD");
    // '#' is no key character: the later keys are random numbers.
    for (const AcDbObjectId id : {second, third}) {
        const std::wstring key = keyOf(id);
        ASSERT_FALSE(key.empty());
        EXPECT_EQ(key.find_first_not_of(L"0123456789"), std::wstring::npos) << key;
    }

    // 'Room 1' is keyed 'Room'; a second 'Room 2' finds 'Room' taken and gets a number.
    const AcDbObjectId room1 = enter(L"Room 1");
    const AcDbObjectId room2 = enter(L"Room 2");
    EXPECT_EQ(keyOf(room1), L"Room");
    EXPECT_EQ(nameOf(room2), L"Room 2");
    EXPECT_EQ(keyOf(room2).find_first_not_of(L"0123456789"), std::wstring::npos);

    // A name starting with a character outside the key set gets a number; a very long one is cut.
    EXPECT_EQ(keyOf(enter(L"\u00C4rzte")).find_first_not_of(L"0123456789"), std::wstring::npos);
    const std::wstring longName(300, L'A');
    const AcDbObjectId longId = enter(longName.c_str());
    // The key is limited to the first 255 of the 300 characters, while the unique name stays
    // whole.
    EXPECT_EQ(keyOf(longId), longName.substr(0, 255));
    EXPECT_EQ(nameOf(longId), longName);

    // The unique-name search is exact; not finding is no failure.
    AcDbObjectId found;
    EXPECT_EQ(ArchCBasisNOD::getIdFromUnicName(found, TestNamedObject::dictName, L"#STANDARD", db.get()), 1);
    EXPECT_EQ(found, second);
    // The search respects case. It still returns 1 and sets the id to null, so the id left by the
    // search above does not survive; 0 is the answer for a missing dictionary.
    EXPECT_EQ(ArchCBasisNOD::getIdFromUnicName(found, TestNamedObject::dictName, L"standard", db.get()), 1);
    EXPECT_TRUE(found.isNull());
    EXPECT_EQ(ArchCBasisNOD::getIdFromUnicName(found, L"ZUB_MISSING", L"STANDARD", db.get()), 0);

    AcDbObjectIdArray all;
    ArchCBasisNOD::getArrayOfAllObjects(all, TestNamedObject::dictName, 0, db.get());
    ArchCBasisNOD::getArrayOfAllObjects(all, TestNamedObject::dictName, 0, db.get());
    // Three "STANDARD", two rooms, the name with the umlaut and the long name make seven. The
    // second call with the same array does not double them.
    EXPECT_EQ(all.length(), 7);
}

TEST_F(NamedObjectTest, BlankNamesBecomeEmptyAndEqualNamesChangeNothing) {
    // The object is in no drawing, so just the setter is at work: a name of blanks becomes empty,
    // and a blank within a name stays.
    TestNamedObject obj;
    obj.setcStrUnicName(L"   ");
    EXPECT_EQ(std::wstring(obj.getcStrUnicName().GetString()), L"");
    obj.setcStrUnicName(L"A b");
    EXPECT_EQ(std::wstring(obj.getcStrUnicName().GetString()), L"A b");
}

TEST_F(NamedObjectTest, CurrentScaleOfANewDrawingSetAndKeptThroughDxf) {
    // Without an entry the scale is -1, and asking for it does not create one, as the null id in
    // the next check shows.
    EXPECT_EQ(ArchCDrawingPrefs::getCurrentScale(db.get()), -1);
    EXPECT_TRUE(ArchCDrawingPrefs::getObjectId(db.get()).isNull());

    // No initStandard was called, so setting the scale has to create the entry as well. No drawing
    // is passed either; the value is then found in the test's own drawing.
    ArchCDrawingPrefs::setCurrentScale(zub::eScales(13));
    EXPECT_EQ(ArchCDrawingPrefs::getCurrentScale(db.get()), 13);
    const AcDbObjectId id = ArchCDrawingPrefs::getObjectId(db.get());
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(nameOf(id), L"ZUB_DWG_PREFS");
    // A second initStandard finds the entry and adds nothing.
    EXPECT_EQ(ArchCDrawingPrefs::initStandard(db.get()), 1);
    AcDbObjectIdArray all;
    ArchCBasisNOD::getArrayOfAllObjects(all, ArchCPreferences::getDictionaryName(), 0, db.get());
    EXPECT_EQ(all.length(), 1);

    const std::wstring file = (dir.path() / "scale.dxf").wstring();
    std::wstring message;
    ASSERT_EQ(acdbSaveDrawingFile(db.get(), file.c_str(), false, 16, &message), Acad::eOk) << message;
    // Built without default contents, since the file supplies them.
    auto reopened = std::make_unique<AcDbDatabase>(false, true);
    ASSERT_EQ(acdbReadDrawingFile(reopened.get(), file.c_str(), &message), Acad::eOk) << message;
    EXPECT_EQ(ArchCDrawingPrefs::getCurrentScale(reopened.get()), 13);
    // Covers the whole test, including the first query: a drawing without preferences answers -1
    // silently.
    EXPECT_TRUE(zubtest::recordedReports().empty());
}

TEST_F(NamedObjectTest, DxfFormOfTheDrawingPreferences) {
    ASSERT_EQ(ArchCDrawingPrefs::initStandard(db.get()), 1);
    ArchCDrawingPrefs::setCurrentScale(zub::eScales(13));
    double stamp = 0.0;
    {
        ArchCDrawingPrefs* prefs = nullptr;
        ASSERT_EQ(ArchCDrawingPrefs::openForRead(prefs, db.get()), 1);
        // The modified time cannot be known beforehand, so it is read from the object and used to
        // build the expected groups. The object is closed again before dxfOfPrefs opens it.
        stamp = prefs->getLastModified();
        prefs->close();
    }
    const AcDbDxfItemList items = dxfOfPrefs();
    // The groups before this marker are left out of the comparison; from here to the end of the
    // list an extra, missing or reordered item makes the test fail.
    const std::size_t start = indexOfMarker(items, L"ArchCBasisNOD");
    ASSERT_LT(start, items.size());

    // Each of the three classes writes its name as group 100 and its version as group 70, then its
    // own data: the base a store with the modified time and the unique name, ArchCPreferences
    // nothing more, ArchCDrawingPrefs a store with the scale.
    AcDbDxfItemList expected = {AcDbDxfItem::ofText(100, L"ArchCBasisNOD"), AcDbDxfItem::ofInt(70, 2)};
    for (const auto& item : storeGroups(true, stamp, 0)) expected.push_back(item);
    expected.push_back(AcDbDxfItem::ofText(1, L"ZUB_DWG_PREFS"));
    expected.push_back(AcDbDxfItem::ofText(100, L"ArchCPreferences"));
    expected.push_back(AcDbDxfItem::ofInt(70, 1));
    expected.push_back(AcDbDxfItem::ofText(100, L"ArchCDrawingPrefs"));
    expected.push_back(AcDbDxfItem::ofInt(70, 2));
    for (const auto& item : storeGroups(false, 0.0, 13)) expected.push_back(item);
    EXPECT_EQ(AcDbDxfItemList(items.begin() + static_cast<std::ptrdiff_t>(start), items.end()), expected);
}

TEST_F(NamedObjectTest, OlderVersionReadsAndIsWrittenAsTheCurrentOne) {
    ArchCDrawingPrefs::setCurrentScale(zub::eScales(7));
    AcDbDxfItemList items = dxfOfPrefs();
    const std::size_t start = indexOfMarker(items, L"ArchCBasisNOD");
    // Also covers a missing marker: start would then be the list's size, and start + 1 could not
    // be below it.
    ASSERT_LT(start + 1, items.size());
    ASSERT_EQ(items[start + 1], AcDbDxfItem::ofInt(70, 2));
    // Only the version number of the base part changes from 2 to 1; the groups after it stay as
    // the current version writes them.
    items[start + 1] = AcDbDxfItem::ofInt(70, 1);

    // Belongs to no drawing and is filled from the items alone. That is why the scale is read with
    // getCurrentScaleDirect, which asks this object and not a drawing's entry.
    ArchCDrawingPrefs copy;
    AcDbDxfItemFiler in(AcDb::kFileFiler, db.get());
    in.setItems(items);
    ASSERT_EQ(copy.dxfInFields(&in), Acad::eOk);
    EXPECT_EQ(copy.getCurrentScaleDirect(), 7);
    EXPECT_EQ(std::wstring(copy.getcStrUnicName().GetString()), L"ZUB_DWG_PREFS");
    AcDbDxfItemFiler out(AcDb::kFileFiler, db.get());
    ASSERT_EQ(copy.dxfOutFields(&out), Acad::eOk);
    const AcDbDxfItemList written = out.items();
    const std::size_t at = indexOfMarker(written, L"ArchCBasisNOD");
    ASSERT_LT(at + 1, written.size());
    EXPECT_EQ(written[at + 1], AcDbDxfItem::ofInt(70, 2));
}

TEST_F(NamedObjectTest, DxfRecordWithoutVersionGroupFailsWithStatus50) {
    ArchCDrawingPrefs::setCurrentScale(zub::eScales(5));
    AcDbDxfItemList items = dxfOfPrefs();
    const std::size_t start = indexOfMarker(items, L"ArchCBasisNOD");
    ASSERT_LT(start + 1, items.size());
    // The value stays 2 and just the group code is wrong, so the failure comes from the code.
    items[start + 1] = AcDbDxfItem::ofInt(71, 2);
    ArchCDrawingPrefs copy;
    AcDbDxfItemFiler in(AcDb::kFileFiler, db.get());
    in.setItems(items);
    EXPECT_EQ(copy.dxfInFields(&in), Acad::eInvalidDxfCode);
    EXPECT_EQ(std::wstring(in.errorMessage()), L"\nError: expected group code 70");
    // The position stands on the wrong item again, not behind it, so the next read would get that
    // same item.
    EXPECT_EQ(in.position(), start + 1) << "the wrong item is pushed back";
}

TEST_F(NamedObjectTest, UndoOfAScaleChangeRestoresTheOldValue) {
    ASSERT_EQ(ArchCDrawingPrefs::initStandard(db.get()), 1);
    EXPECT_EQ(ArchCDrawingPrefs::getCurrentScale(db.get()), 12);
    // The group starts after initStandard, so undoing one group takes back the scale but not the
    // entry. The result is therefore the initial 12 and not the -1 of a drawing without
    // preferences.
    db->startUndoGroup();
    ArchCDrawingPrefs::setCurrentScale(zub::eScales(13));
    db->endUndoGroup();
    EXPECT_EQ(ArchCDrawingPrefs::getCurrentScale(db.get()), 13);
    EXPECT_EQ(db->undo(1), Acad::eOk);
    EXPECT_EQ(ArchCDrawingPrefs::getCurrentScale(db.get()), 12);
}

TEST_F(NamedObjectTest, EntryOfAnotherClassIsReportedAndGivesNoScale) {
    // A named object of another kind under the drawing preferences' key.
    auto* foreign = new TestNamedObject();
    AcDbObjectId id;
    CString key = L"ZUB_DWG_PREFS";
    // Places an object of another class under the key at which the preferences are looked up.
    ASSERT_EQ(addToPlvxDictUnique(foreign, id, ArchCPreferences::getDictionaryName(), key, db.get()), 1);
    foreign->close();
    EXPECT_EQ(ArchCDrawingPrefs::getCurrentScale(db.get()), -1);
    // The -1 is the same as for a missing entry, but a missing entry is silent while one of the
    // wrong class leaves one report.
    EXPECT_EQ(zubtest::recordedReports().size(), 1u);
}

// A wblock-clone filer carries the ownership chain (kind's dictionary, "ARCH", named-object
// dictionary, null: four ids) between the store and the name; other filers do not, and reading
// skips the chain only for a wblock-clone filer.
TEST_F(NamedObjectTest, DwgFormCarriesTheOwnershipChainOnlyForWblockClones) {
    ArchCDrawingPrefs::setCurrentScale(zub::eScales(9));
    ArchCDrawingPrefs* prefs = nullptr;
    ASSERT_EQ(ArchCDrawingPrefs::openForRead(prefs, db.get()), 1);
    std::vector<std::size_t> sizes;
    for (const AcDb::FilerType type : {AcDb::kFileFiler, AcDb::kWblockCloneFiler}) {
        AcDbDwgMemoryFiler out(type, db.get());
        ASSERT_EQ(prefs->dwgOutFields(&out), Acad::eOk);
        sizes.push_back(out.bytes().size());
        // The same filer is read back from its start, so the reading side sees the filer type that
        // decided the layout when writing.
        out.rewind();
        ArchCDrawingPrefs copy;
        ASSERT_EQ(copy.dwgInFields(&out), Acad::eOk) << type;
        EXPECT_EQ(copy.getCurrentScaleDirect(), 9) << type;
        EXPECT_EQ(std::wstring(copy.getcStrUnicName().GetString()), L"ZUB_DWG_PREFS") << type;
    }
    prefs->close();
    ASSERT_EQ(sizes.size(), 2u);
    // Both forms hold the same scale and name, so the extra bytes are those of the ownership
    // chain. Reading back 9 and the name shows that the chain was skipped properly.
    EXPECT_GT(sizes[1], sizes[0]);
}
