// The property-set functions of the FM data: their answers for AEC spaces from the zone, the
// reference lists, the unique numbers and the translation table of the FM folder, the reading of
// that folder, and the check and preparation of the property-set definition "Spaces".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbDictionary.h"
#include "AcDbObjectPointer.h"
#include "AecPropertySets.h"
#include "ArchFmDataQuery.h"
#include "QuorvelSpacePrefs.h"
#include "ZubDrawingLanguage.h"
#include "ZubUniqueNumber.h"
#include "fm_fixture.h"
#include "room_fixture.h"

namespace {

using namespace fmtest;
using kavraxtest::rectangle;

// The fields of "STANDARD" that the functions need, their files named in LISTFILE.
std::string standardList() {
    // The fields build on one another: NR_PREFIX finds its entry in refs.txt by the zone, UNR
    // numbers under the value of NR_PREFIX, and ZIMMER_TRANS looks the space's name up in
    // trans.txt. COSTCENTER names the file of cost centers.
    return commentLines() + "NR_PREFIX;;;5;62;ZONE;;;0;;;;refs.txt;;1;\r\n" + "UNR;;;5;63;NR_PREFIX;;;0;;;;;;1;\r\n" +
           "ZIMMER_TRANS;;;5;64;NAME;;;0;;;;trans.txt;;1;\r\n" + "COSTCENTER;;;2;3;;;;0;;;;cost.txt;;1;\r\n";
}

std::wstring textOf(const _variant_t& value) { return value.vt == VT_BSTR ? std::wstring(value.bstrVal) : L"<none>"; }

// Fixture with a space in "Zone A" below the zone "Top", and an FM folder that names the files the
// functions read. Tests write those files, then ask through ask(). A second folder stands ready
// for tests that change the path.
class FmQuery : public kavraxtest::RoomDrawing {
protected:
    void SetUp() override {
        RoomDrawing::SetUp();
        useFolder(first);
        spaceId = space(rectangle(0, 0, 4, 4));
        top = zone(L"Top");
        // The functions look for the space's zone below the drawing's gross-area group, so the
        // zone must be entered here before inZone() hangs others under it.
        QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, top, db.get());
        inZone(L"Zone A");
    }
    void TearDown() override {
        GetAppFromDbx().setToReloadFmExtensionLists();
        // What a test read of its FM folder is no other test's.
        FM_DataDef& read = FM_DataDef::state();
        // The data read is one state shared by the whole process. Clearing the flags makes the
        // next use read again; the texts and lists are emptied as well, so nothing old can answer
        // in between.
        read.m_bLoaded = read.m_bTranslationLoaded = false;
        read.m_translationLanguage = -1;
        for (CString* text : {&read.m_folder, &read.m_refListFile, &read.m_translationFile, &read.m_costCenterFile,
                              &read.m_translationColumn})
            text->Empty();
        for (CStringArray* texts : {&read.m_baseNames, &read.m_translatedNames, &read.m_costCenters}) texts->RemoveAll();
        read.m_refLists.clear();
        RoomDrawing::TearDown();
    }
    void useFolder(const Folder& folder) {
        writeBytes(folder.native / "STANDARD.csv", standardList());
        CFmExtensionList::setPath(folder.windows);
        // STANDARD.csv is written and the path set before this, so that the reload finds the new
        // folder's field definitions.
        GetAppFromDbx().setToReloadFmExtensionLists();
    }
    // A zone below the branch holding the space.
    void inZone(const wchar_t* name) {
        // A second call adds a further zone and leaves the space in the first, which is how a test
        // gets a space in several zones.
        const AcDbObjectId id = zone(name);
        int added = 0;
        ASSERT_EQ(aecAttachToZone(top, id, added), Acad::eOk);
        ASSERT_EQ(aecAttachToZone(id, spaceId, added), Acad::eOk);
    }
    // The function's status and text for the space; "<none>" when the value is no text.
    std::pair<int, std::wstring> ask(int function, const wchar_t* before = L"before") const {
        ArchFmDataQuery query;
        query.initFunctions();
        AcDbObjectPointer<AecDbSpace> s(spaceId, AcDb::kForRead);
        // The value starts with a known text: if "before" comes back, the function answered with
        // its status but set nothing.
        _variant_t value(before);
        AecUnitType unit = kAecUnitNone;
        const int status = static_cast<int>(query.getData(s, function, value, unit));
        return {status, textOf(value)};
    }
    // The definition "Spaces" with a formula property NR_PREFIX (or a plain one), attached to the
    // space; the definition's id.
    AcDbObjectId spacesSet(bool formula = true) {
        AcDbObjectId defId, setId;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns an id.
        EXPECT_EQ(aecAddPropertySetDef(db.get(), L"Spaces", {L"AecDbSpace"}, false, defId), Acad::eOk);
        AcDbObjectPointer<AecDbPropertySetDef> def(defId, AcDb::kForWrite);
        Adesk::Int32 id = 0;
        // The formula "P" is what the unique-value test numbers under. The plain variant has the
        // same name and differs in kind alone, which is what the check of the definition must
        // notice.
        if (formula) def->addFormulaProperty(L"NR_PREFIX", L"P", id);
        else def->addManualProperty(L"NR_PREFIX", kAecText, id);
        def->addFormulaProperty(L"ZONE", L"[Zone_Assigned]", id);
        // The definition is open for write and has to be closed before the attaching can open it.
        def.close();
        EXPECT_EQ(aecAttachPropertySet(spaceId, defId, setId), Acad::eOk);
        return defId;
    }

    const Folder first{"FmQuery"}, second{"FmQuery2"};
    AcDbObjectId spaceId, top;
};

TEST_F(FmQuery, FunctionsAreRegisteredInOrder) {
    ArchFmDataQuery query;
    query.initFunctions();
    EXPECT_EQ(query.functions(), (std::vector<std::pair<int, std::wstring>>{
                                     {500, L"Variable_RefList"}, {501, L"Unique_Value"}, {502, L"Translation"},
                                     {503, L"Zone_Assigned"}, {504, L"Fix_or_List"}}));
    EXPECT_EQ(query.worksWith(), AecDbSpace::desc());
    // The query serves spaces, and this is a zone. It is turned down for the registered function
    // 503 as well as for 499, which is not registered.
    AcDbObjectPointer<AcDbObject> notASpace(top, AcDb::kForRead);
    _variant_t value;
    AecUnitType unit = kAecUnitNone;
    EXPECT_EQ(query.getData(notASpace, 503, value, unit), Acad::eNotApplicable);
    EXPECT_EQ(query.getData(notASpace, 499, value, unit), Acad::eNotApplicable);
}

// The first line of refs.txt is a heading and is skipped, so a lone "Zone A" row there finds
// nothing. One cell after the zone is a fixed text: 504 says "Fix" and 500 gives the text. With
// more cells the row is a list: 504 gives the list's name, "A" for "Zone A", and 500 an empty
// text. A zone without a further cell counts as no entry, and the value stays as it was.
TEST_F(FmQuery, ReferenceListsByZone) {
    const EnglishTexts english;
    struct Case {
        const char* refs;
        std::pair<int, std::wstring> fixOrList, refList;
    } cases[] = {
        {"head\r\nZone A;X;1;2\r\n", {0, L"A"}, {0, L""}},
        {"head\r\nZone A;Fixed text\r\n", {0, L"Fix"}, {0, L"Fixed text"}},
        {"Zone A;Fixed text\r\n", {0, L"before"}, {0, L"before"}},
        {"head\r\nZone A\r\nOther;x\r\n", {0, L"before"}, {0, L"before"}},
        {"head\r\nZone B;x\r\nZone A;List;1\r\n", {0, L"A"}, {0, L""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refs);
        writeBytes(first.native / "refs.txt", c.refs);
        // The path has not changed, so the flag is cleared by hand to have the rewritten file
        // read.
        FM_DataDef::state().m_bLoaded = false;
        EXPECT_EQ(ask(504), c.fixOrList);
        EXPECT_EQ(ask(500), c.refList);
    }
    bool fixed = false;
    CStringArray values;
    CString listName;
    // Answers from the last case, "Zone A;List;1": the second cell is not among the values, which
    // leaves one. The zone's name must match in case too.
    EXPECT_TRUE(FM_DataDef::getNrList(L"Zone A", fixed, values, listName));
    EXPECT_FALSE(fixed);
    EXPECT_EQ(values.GetSize(), 1);
    EXPECT_FALSE(FM_DataDef::getNrList(L"zone a", fixed, values, listName));

    // A new FM folder is read on the next call; the old folder's entries no longer answer.
    writeBytes(second.native / "refs.txt", "head\r\nZone A;Fixed text\r\n");
    // Here m_bLoaded is left alone: the changed folder is enough for the next call to read again.
    useFolder(second);
    EXPECT_EQ(ask(504), (std::pair<int, std::wstring>{0, L"Fix"}));
    CFmExtensionList::setPath(L"");
    EXPECT_EQ(ask(504).first, 2) << "no FM folder";
    CFmExtensionList::setPath(second.windows);
    writeBytes(second.native / "STANDARD.csv", commentLines() + "OTHER;;;2;3;;;;0;;;;;;1;\r\n");
    // The path is still the second folder, so the changed STANDARD.csv is noticed only through
    // this request to reload.
    GetAppFromDbx().setToReloadFmExtensionLists();
    EXPECT_EQ(ask(504).first, 2) << "no field of the kind";
    EXPECT_EQ(ask(503), (std::pair<int, std::wstring>{0, L"Zone A"})) << "the zone needs no FM settings";
}

TEST_F(FmQuery, ZoneAssigned) {
    EXPECT_EQ(ask(503), (std::pair<int, std::wstring>{0, L"Zone A"}));
    inZone(L"Zone B");
    EXPECT_EQ(ask(503), (std::pair<int, std::wstring>{0, L"Multiple"}));
    const AcDbObjectId zoned = spaceId;
    // ask() reads the member spaceId, so the new space is put there for one question and the zoned
    // one restored after it.
    spaceId = space(rectangle(10, 0, 2, 2));
    EXPECT_EQ(ask(503), (std::pair<int, std::wstring>{2, L"<none>"})) << "in no zone: an empty variant";
    spaceId = zoned;
    // Through a formula of the space's property set.
    spacesSet();
    AcDbObjectPointer<AecDbSpace> s(spaceId, AcDb::kForRead);
    const std::vector<AcDbObjectId> sets = aecPropertySetsOf(s);
    ASSERT_EQ(sets.size(), 1u);
    AcDbObjectPointer<AecDbPropertySet> set(sets[0], AcDb::kForRead);
    Adesk::Int32 id = 0;
    ASSERT_EQ(set->propertyNameToId(L"ZONE", id), Acad::eOk);
    std::wstring text;
    EXPECT_EQ(set->getValueAsText(id, text), Acad::eOk);
    // The formula [Zone_Assigned] gets the same answer as asking for 503 directly: the space is
    // still in Zone A and Zone B.
    EXPECT_EQ(text, L"Multiple");
}

TEST_F(FmQuery, UniqueValueOfTheSpacesPrefix) {
    const EnglishTexts english;
    EXPECT_EQ(ask(501), (std::pair<int, std::wstring>{0, L"before"})) << "no property set Spaces";
    spacesSet();
    for (int i = 0; i < 6; ++i) {
        // These six take 1 to 6 under "P", the text of the space's NR_PREFIX formula, so the space
        // gets 7. It is shown with a hyphen and two digits, "-07", and asking again does not use
        // up another number.
        AcDbObjectPointer<AcDbObject> other(polyline(rectangle(10.0 * i, 10, 1, 1)), AcDb::kForRead);
        getUniqueNumberFromString(L"P", other);
    }
    EXPECT_EQ(ask(501), (std::pair<int, std::wstring>{0, L"-07"}));
    EXPECT_EQ(ask(501), (std::pair<int, std::wstring>{0, L"-07"}));
}

TEST_F(FmQuery, TranslationInTheDrawingsLanguage) {
    const EnglishTexts english;
    {
        AcDbObjectPointer<AecDbSpace> s(spaceId, AcDb::kForWrite);
        // The lower-case name shows two things: the table's "Buero" matches whatever the case, and
        // in the base language the answer is the space's own spelling, not the table's.
        s->setName(L"buero");
    }
    int base = 0;
    getCurLangIndex(base, db.get());
    const int other = base == 1 ? 0 : 1;
    CString postfix;
    getLangPostfix(other, postfix);
    const std::string column = "name_" + std::string(postfix.GetString(), postfix.GetString() + postfix.GetLength());
    // The translation stands in the third column, so it must be found by the heading's name and
    // not by position. The row "Kueche" ends before that column.
    writeBytes(first.native / "trans.txt", "NAME;X;" + column + "\r\nBuero;;Office\r\nKueche;x\r\n");
    EXPECT_EQ(ask(502), (std::pair<int, std::wstring>{0, L"buero"})) << "the base language";
    setCurLang(other, db.get());
    EXPECT_EQ(ask(502), (std::pair<int, std::wstring>{0, L"Office"}));
    {
        AcDbObjectPointer<AecDbSpace> s(spaceId, AcDb::kForWrite);
        s->setName(L"Kueche");
    }
    EXPECT_EQ(ask(502), (std::pair<int, std::wstring>{0, L"Kueche"})) << "an empty translation gives the base name";
}

TEST_F(FmQuery, CheckOfTheSpacesDefinition) {
    const EnglishTexts english;
    // Zone A and Floor A lead to the same list name, "A", with the values 1, 2 and 3. The row
    // Fixed holds a single text and makes no list.
    writeBytes(first.native / "refs.txt", "head\r\nZone A;X;1;2\r\nFloor A;Y;3\r\nFixed;value\r\n");
    writeBytes(first.native / "cost.txt", "100\r\n200\r\n");
    {
        Boxes boxes;
        CFmExtensionList::setPath(L"");
        EXPECT_FALSE(checkPsetAndLists(db.get()));
        CFmExtensionList::setPath(first.windows);
        EXPECT_TRUE(checkPsetAndLists(db.get())) << "no property-set definitions to check";
        AcDbObjectId other;
        ASSERT_EQ(aecAddPropertySetDef(db.get(), L"Other", {L"AecDbSpace"}, false, other), Acad::eOk);
        EXPECT_FALSE(checkPsetAndLists(db.get()));
        // Three checks, two messages: a missing path and a missing definition "Spaces" among
        // others are refused, while a drawing with no definitions at all passes silently.
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_EQ(boxes.texts[0], L"The FM-Data Path is not definied!");
        EXPECT_EQ(boxes.texts[1],
                  L"The property set \"Spaces\" , which is required for the spaces annotation, could not be found!");
    }
    EXPECT_TRUE(FM_DataDef::bCheckCsString(L"200"));
    // The whole text has to match a line of cost.txt; "20" is merely the beginning of "200".
    EXPECT_FALSE(FM_DataDef::bCheckCsString(L"20"));
    const AcDbObjectId defId = spacesSet();
    const auto listItems = [&](const wchar_t* name) {
        AcDbObjectId id;
        std::vector<std::wstring> items;
        // There is no break, so with two entries of one name the later one's id is used. The cost
        // centers are not among these entries and are looked up in the drawing's list definitions
        // instead.
        for (const auto& entry : FM_DataDef::state().m_refLists)
            if (entry->m_listName == name) id = entry->m_listDefId;
        if (CString(name) == L"Cost Center") {
            AcDbDictionary* named = nullptr;
            db->getNamedObjectsDictionary(named, AcDb::kForRead);
            AcDbObjectId listsId;
            named->getAt(kAecListDefs, listsId);
            // Opened through a plain pointer, which nothing closes by itself, unlike the object
            // pointers around it.
            named->close();
            AcDbObjectPointer<AcDbDictionary> lists(listsId, AcDb::kForRead);
            lists->getAt(name, id);
        }
        AcDbObjectPointer<AecDbListDefinition> list(id, AcDb::kForRead);
        if (list.openStatus() == Acad::eOk) items = list->items();
        return items;
    };
    const auto properties = [&] {
        std::vector<std::wstring> names;
        AcDbObjectPointer<AecDbPropertySetDef> def(defId, AcDb::kForRead);
        for (const AecPropertyDef& p : def->properties()) names.push_back(p.name + L"=" + p.defaultText);
        return names;
    };
    // The second run finds the property and the lists already there. It must leave one List_A and
    // the same items, without adding them again.
    for (int run = 0; run < 2; ++run) {
        Boxes boxes;
        EXPECT_TRUE(checkPsetAndLists(db.get()));
        EXPECT_TRUE(boxes.texts.empty());
        // The two entries named A share one property. Its default, 1, is the first value of Zone
        // A.
        EXPECT_EQ(properties(), (std::vector<std::wstring>{L"NR_PREFIX=", L"ZONE=", L"List_A=1"}));
        EXPECT_EQ(listItems(L"A"), (std::vector<std::wstring>{L"3"})) << "the later entry of one list name fills it";
        EXPECT_EQ(listItems(L"Cost Center"), (std::vector<std::wstring>{L"100", L"200"}));
    }
    writeBytes(first.native / "refs.txt", "head\r\nFloor A;Y; 4 ;5\r\n");
    writeBytes(first.native / "cost.txt", "200\r\n");
    FM_DataDef::state().m_bLoaded = false;
    EXPECT_TRUE(checkPsetAndLists(db.get()));
    // The list is refilled and not extended: 3 is gone. The blanks around " 4 " are cut off.
    EXPECT_EQ(listItems(L"A"), (std::vector<std::wstring>{L"4", L"5"}));
    EXPECT_EQ(listItems(L"Cost Center"), (std::vector<std::wstring>{L"200"}));
}

// A property of the right name is not enough. NR_PREFIX is made by hand here, so the check shows
// one message and gives false.
TEST_F(FmQuery, APlainPrefixPropertyIsRefused) {
    const EnglishTexts english;
    spacesSet(false);
    Boxes boxes;
    EXPECT_FALSE(checkPsetAndLists(db.get()));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0],
              L"The Attribute \"NR_PREFIX\", which is required for the spaces annotation, is not defined as a formula!");
}

}  // namespace
