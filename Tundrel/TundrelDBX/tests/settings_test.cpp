// The label settings of the three opening kinds in the drawing, the label cache and the label
// property sets given to new openings at the end of a command.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AcDbBlockTable.h"
#include "AcDbHostApplicationServices.h"
#include "AcEditorReactor.h"
#include "AcDbObjectReactor.h"
#include "AecDbOpening.h"
#include "AecDbWall.h"
#include "AecDrawingSetup.h"
#include "AecPropertySets.h"
#include "ArchPosNumbering.h"
#include "BDP_Settings.h"
#include "LabelCache.h"
#include "PlvxDict.h"
#include "TundrelDBXApp.h"
#include "TundrelModule.h"
#include "tundrel_fixture.h"

namespace {

using tundreltest::putRecord;
using tundreltest::recordOf;
using Items = std::vector<std::pair<int, std::wstring>>;

// Adds a definition for the given class names and returns its id. A failure is recorded without
// stopping the caller.
AcDbObjectId defineSet(AcDbDatabase* db, const wchar_t* name, const std::vector<std::wstring>& appliesTo) {
    AcDbObjectId id;
    EXPECT_EQ(aecAddPropertySetDef(db, name, appliesTo, false, id), Acad::eOk);
    return id;
}

using LabelSettings = tundreltest::WorkingDrawing;

// One read of the door settings from records written by hand.
struct ReadCase {
    const char* name;
    // Written as group 60 of the base record. It is an input only; the expected result is
    // `active`.
    int baseActive;
    // Written as group 300 of the base record and also expected back as the set name, whether or
    // not the drawing defines such a set.
    const wchar_t* baseName;
    bool defined;              // the drawing defines "Tür"
    resbuf* key;               // the record of "D_BREITE"; null: none
    // Expected results: the first two for the base record, the last two for key 3.
    bool active, defFound, keyOn, keyIsText;
    const wchar_t* keyProperty;
};

TEST_F(LabelSettings, ReadsRecordsByTheirGroups) {
    // In these rows the active flag follows the existence of the definition, not the stored
    // number: 1 with an undefined set reads as false, and 0 with a defined one reads as true. A
    // key is on only with the value 1 and a property group; it counts as text only when a third
    // item follows with 1.
    const ReadCase cases[] = {
        {"key on, as text", 1, L"Tür", true, acutBuildList(60, 1, 300, L"Breite", 60, 1, 0), true, true, true, true,
         L"Breite"},
        {"key value 2 is off", 1, L"Tür", true, acutBuildList(60, 2, 300, L"Breite", 60, 0, 0), true, true, false,
         false, L"Breite"},
        {"two items: not text", 1, L"Tür", true, acutBuildList(60, 1, 300, L"Breite", 0), true, true, true, false,
         L"Breite"},
        {"key without its property group", 1, L"Tür", true, acutBuildList(60, 1, 0), true, true, false, false, L""},
        {"missing key record", 1, L"Tür", true, nullptr, true, true, false, false, L""},
        {"active naming an undefined set", 1, L"Tür", false, nullptr, false, false, false, false, L""},
        {"inactive naming a defined set", 0, L"Tür", true, nullptr, true, true, false, false, L""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh drawing, so no record or definition of an earlier row can answer
        // for a later one.
        AcDbDatabase drawing(true, true);
        if (c.defined) defineSet(&drawing, L"Tür", {L"AecDbDoor"});
        resbuf* base = acutBuildList(60, c.baseActive, 300, c.baseName, 0);
        putRecord(&drawing, L"BDP_TUE", L"BaseSettings", base);
        // putRecord leaves the chain with its caller, so it is released here once stored.
        acutRelRb(base);
        if (c.key != nullptr) putRecord(&drawing, L"BDP_TUE", L"D_BREITE", c.key);
        // The chain was built with the table and is used by this row alone. For rows without a key
        // record this releases null.
        acutRelRb(c.key);
        BDP_Settings settings;
        // Kind 1 reads the dictionary BDP_TUE that was filled above; kind 0 belongs to BDP_FEN.
        ASSERT_TRUE(settings.ReadFromDict(1, &drawing));
        EXPECT_EQ(settings.m_bActive, c.active);
        EXPECT_EQ(settings.m_bDefFound, c.defFound);
        EXPECT_EQ(settings.m_strPropSetName, c.baseName);
        // Both outputs start with values that differ from those of a missing key, so the rows
        // expecting an empty property and false prove that they were overwritten.
        std::wstring property = L"untouched";
        bool isText = true;
        // Index 3 is the key stored under D_BREITE.
        EXPECT_EQ(settings.getSettingForIndex(3, property, isText), c.keyOn);
        EXPECT_EQ(property, c.keyProperty);
        EXPECT_EQ(isText, c.keyIsText);
    }
}

TEST_F(LabelSettings, AMissingBaseRecordFailsAndChangesNothing) {
    // Storing a key record makes the dictionary exist without a BaseSettings record. That is a
    // different case from a missing dictionary, which is created and read successfully.
    resbuf* key = acutBuildList(60, 1, 300, L"Breite", 0);
    putRecord(db.get(), L"BDP_FEN", L"BKL", key);
    acutRelRb(key);
    BDP_Settings settings;
    settings.m_strPropSetName = L"kept";
    settings.m_bActive = true;
    EXPECT_FALSE(settings.ReadFromDict(0, db.get()));
    EXPECT_EQ(settings.m_strPropSetName, L"kept");
    EXPECT_TRUE(settings.m_bActive);
    // The stored BKL record says on, yet key 0 stays off: without the base record the keys are not
    // taken over either.
    EXPECT_FALSE(settings.m_bKeyOn[0]);
}

TEST_F(LabelSettings, AMissingDictionaryIsCreatedActiveWithEveryKeyOff) {
    BDP_Settings settings;
    settings.m_strPropSetName = L"Fenster";
    // Turned on beforehand so that the all-off records checked below show that the creation does
    // not simply store the keys held in memory. The set name, in contrast, is carried into the new
    // base record.
    settings.setSettingForIndex(0, true, L"BKL", true);
    EXPECT_TRUE(settings.ReadFromDict(0, db.get()));
    EXPECT_TRUE(settings.m_bValid);
    EXPECT_TRUE(settings.m_bActive);
    EXPECT_EQ(recordOf(db.get(), L"BDP_FEN", L"BaseSettings"), (Items{{60, L"1"}, {300, L"Fenster"}}));
    // Every key gets a record of three items even when it is off: 0, an empty property name and 0.
    for (int key = 0; key < BDP_Settings::kKeyCount; ++key)
        EXPECT_EQ(recordOf(db.get(), L"BDP_FEN", BDP_Settings::keyName(key)), (Items{{60, L"0"}, {300, L""}, {60, L"0"}}))
            << key;
    // Only the dictionary of the requested kind is made; this check itself opens without creating.
    EXPECT_FALSE(tundreltest::archHas(db.get(), L"BDP_TUE"));
}

TEST_F(LabelSettings, WrittenSettingsReadBackAndCopiesKeepEveryMember) {
    // Without this definition the settings would read back as neither found nor active, whatever
    // was written.
    defineSet(db.get(), L"Fenster", {L"AecDbWindow"});
    BDP_Settings written;
    written.m_bActive = true;
    written.m_strPropSetName = L"Fenster";
    // The two remainders give all four combinations of on and text: key 0 is on and text, key 1
    // neither, key 2 on only, key 3 text only. Each key also has its own property name, P0, P1 and
    // so on, so swapped keys would be noticed.
    for (int key = 0; key < BDP_Settings::kKeyCount; ++key)
        written.setSettingForIndex(key, key % 2 == 0, L"P" + std::to_wstring(key), key % 3 == 0);
    ASSERT_TRUE(written.WriteToDict(2, db.get()));
    BDP_Settings read;
    ASSERT_TRUE(read.ReadFromDict(2, db.get()));
    EXPECT_TRUE(read.m_bDefFound);
    EXPECT_TRUE(read.m_bActive);
    EXPECT_EQ(read.m_strPropSetName, written.m_strPropSetName);
    EXPECT_EQ(read.m_bKeyOn, written.m_bKeyOn);
    EXPECT_EQ(read.m_bKeyIsText, written.m_bKeyIsText);
    EXPECT_EQ(read.m_strKeyProperty, written.m_strKeyProperty);

    // Set by hand so that the copies have a true flag to carry over.
    read.m_bValid = true;
    const BDP_Settings copy(read);
    BDP_Settings assigned;
    assigned = read;
    // Runs the same member checks on the copy-constructed and on the assigned object. A member
    // added to the class needs its own line here.
    for (const BDP_Settings* other : {&copy, static_cast<const BDP_Settings*>(&assigned)}) {
        EXPECT_EQ(other->m_bValid, read.m_bValid);
        EXPECT_EQ(other->m_bDefFound, read.m_bDefFound);
        EXPECT_EQ(other->m_bActive, read.m_bActive);
        EXPECT_EQ(other->m_strPropSetName, read.m_strPropSetName);
        EXPECT_EQ(other->m_bKeyOn, read.m_bKeyOn);
        EXPECT_EQ(other->m_bKeyIsText, read.m_bKeyIsText);
        EXPECT_EQ(other->m_strKeyProperty, read.m_strKeyProperty);
    }
}

TEST(LabelSettingsKeys, IndexOutsideTheKeysLeavesOutputsAlone) {
    BDP_Settings settings;
    // Index 9 is one past the last key, 8. The setter is called first so that the getter's answer
    // for 9 also covers a value someone tried to store there.
    settings.setSettingForIndex(9, true, L"x", true);
    for (int index : {9, -1}) {
        std::wstring property = L"untouched";
        bool isText = true;
        EXPECT_FALSE(settings.getSettingForIndex(index, property, isText));
        EXPECT_EQ(property, L"untouched");
        EXPECT_TRUE(isText);
    }
    EXPECT_STREQ(BDP_Settings::keyName(0), L"BKL");
    EXPECT_STREQ(BDP_Settings::keyName(8), L"BKL_TEXT");
}

// Builds the old layout by hand, a dictionary BDP_TUE inside ARCH_DICTS, and then asks for the
// dictionary in the ordinary way.
TEST_F(LabelSettings, ProductDictionaryTakesOverTheOldArchEntry) {
    AcDbDictionary* named = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    auto* old = new AcDbDictionary();
    AcDbObjectId oldId;
    ASSERT_EQ(named->setAt(L"ARCH_DICTS", old, oldId), Acad::eOk);
    auto* inner = new AcDbDictionary();
    AcDbObjectId innerId;
    ASSERT_EQ(old->setAt(L"BDP_TUE", inner, innerId), Acad::eOk);
    // After setAt the drawing owns the new dictionaries, so they are closed and not deleted. All
    // three must be closed before getPlvxDict, which has to change them to move the entry.
    inner->close();
    old->close();
    named->close();
    AcDbDictionary* found = getPlvxDict(L"BDP_TUE", false, db.get());
    ASSERT_NE(found, nullptr);
    // The same id means that the entry itself was moved and not copied, so its contents and
    // references to it survive.
    EXPECT_EQ(found->objectId(), innerId);
    EXPECT_FALSE(found->isWriteEnabled());
    found->close();
    EXPECT_EQ(tundreltest::entriesOf(db.get(), L"ARCH").size(), 1u);
    EXPECT_TRUE(tundreltest::entriesOf(db.get(), L"ARCH_DICTS").empty());
    // A name found in neither place gives null when creation is not asked for.
    EXPECT_EQ(getPlvxDict(L"NOTHING", false, db.get()), nullptr);
}

// ---- label cache -------------------------------------------------------------------------

TEST(LabelCacheUnits, UnitsPerMillimetreByUnitCode) {
    // The factor is the number of drawing units in one millimetre: 0.1 means that ten millimetres
    // make one unit, and 1 / 25.4 that 25.4 millimetres do.
    const std::pair<int, double> cases[] = {{2, 0.001}, {19, 1e-9}, {23, 0.01}, {24, 0.1},   {25, 1.0},
                                            {26, 1000.0}, {27, 1e6}, {31, 1 / 25.4}, {99, 1.0}};
    for (const auto& [code, expected] : cases) EXPECT_DOUBLE_EQ(unitsPerMillimetreOfCode(code), expected) << code;
    // The second half goes through a drawing: the code 24 is stored in its set-up, which is closed
    // before the query, and must give the same 0.1 as the table.
    AcDbDatabase drawing(true, true);
    AecDbDrawingSetup* setup = nullptr;
    ASSERT_EQ(aecOpenDrawingSetup(&drawing, setup, AcDb::kForWrite), Acad::eOk);
    setup->setLengthUnit(24);
    setup->close();
    EXPECT_DOUBLE_EQ(GetUnitsPerMillimetre(&drawing), 0.1);
}

using LabelCacheTest = tundreltest::WorkingDrawing;

TEST_F(LabelCacheTest, SetLabelDatabaseClearsRepsFindsModelSpaceAndReadsSettings) {
    TundrelLabelCache& cache = labelCache();
    // Any id that is not null will do here; it only has to be gone after the call.
    cache.doorInsertRep = db->namedObjectsDictionaryId();
    cache.assemblyFormulaRep = db->namedObjectsDictionaryId();
    SetLabelDatabase(db.get());
    EXPECT_EQ(cache.drawing, db.get());
    EXPECT_TRUE(cache.doorInsertRep.isNull());
    EXPECT_TRUE(cache.assemblyFormulaRep.isNull());
    // The working drawing has 0.001 units to the millimetre, so a length of 900 mm is 0.9 in it.
    EXPECT_DOUBLE_EQ(cache.unitsPerMillimetre, 0.001);
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db->getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
    AcDbObjectId modelSpace;
    // Looked up by name through the block table, independently of the cache.
    blocks->getAt(L"*Model_Space", modelSpace);
    blocks->close();
    EXPECT_EQ(cache.modelSpaceId, modelSpace);
    for (int kind = 0; kind < 3; ++kind) EXPECT_TRUE(cache.settings[kind].m_bValid) << kind;
    // The pointer leads into the cache itself, so a change made through it is seen by all later
    // readers of the settings.
    EXPECT_EQ(pGetBdpSettings(1), &cache.settings[1]);
}

// ---- label property sets -----------------------------------------------------------------

// Counts the graphics changes of an entity while it lives.
struct GraphicsWatch : AcDbEntityReactor {
    int changes = 0;
    void modifiedGraphics(const AcDbObject*) override { ++changes; }
};

// Fixture in which only the door settings are active, so that doors are followed and windows are
// not. The module's work lists and reactors outlive a single test, so set-up clears the lists and
// tear-down takes the reactors off again.
class LabelPropertySets : public tundreltest::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        wall = tundreltest::addTestWall(db.get());
        // The definition applies to windows too. When a window gets no set, the reason is
        // therefore the settings and not the definition.
        doorSet = defineSet(db.get(), L"Tür", {L"AecDbDoor", L"AecDbWindow"});
        BDP_Settings door;
        door.m_bActive = true;
        door.m_strPropSetName = L"Tür";
        ASSERT_TRUE(door.WriteToDict(1, db.get()));
        // Rereads the settings from the drawing and arms the append reaction of the active kinds,
        // so it must follow both the definition and WriteToDict.
        ResetLabelCaches(false);
        // Drops entries left by earlier tests or by the set-up itself, because the tests count the
        // entries exactly.
        tundrelWorkLists().clear();
    }
    void TearDown() override {
        // Detaches all three kinds while the drawing still exists; the base tear-down comes after
        // it.
        for (int kind = 0; kind < 3; ++kind) modifyBdpAppendReactor(db.get(), false, kind);
        WorkingDrawing::TearDown();
    }
    AcDbObjectId add(bool isDoor, double distance) {
        return tundreltest::addTestOpening(db.get(), wall, isDoor, distance);
    }
    // Names of the definitions behind the sets attached to the object, in the order of attachment
    // returned by the platform. An empty result means no sets; a set that cannot be opened is left
    // out.
    std::vector<std::wstring> setsOf(AcDbObjectId id) {
        std::vector<std::wstring> names;
        AcDbObject* object = nullptr;
        EXPECT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForRead), Acad::eOk);
        for (const AcDbObjectId& setId : aecPropertySetsOf(object)) {
            AecDbPropertySet* set = nullptr;
            if (aecOpenObject(set, setId, AcDb::kForRead) != Acad::eOk) continue;
            names.push_back(set->propertySetDefinitionName());
            set->close();
        }
        object->close();
        return names;
    }
    // The tests call the module's own editor reactor directly, so no command really runs and the
    // names passed are free to vary in case.
    ArchPosEdReaktor& reactor() { return *tundrelObjects().editorReactor; }

    AcDbObjectId wall, doorSet;
};

TEST_F(LabelPropertySets, OnlyTheArmedKindHearsAppends) {
    TundrelAttachments& attached = tundrelObjects().attachments;
    BdpMsgObject* messages = tundrelObjects().labelMessages;
    EXPECT_TRUE(attached.isAttached(db.get(), AecDbDoor::desc(), messages));
    EXPECT_FALSE(attached.isAttached(db.get(), AecDbWindow::desc(), messages));
    EXPECT_FALSE(attached.isAttached(db.get(), AecDbWindowAssembly::desc(), messages));
    // The step after a drawing's set-up keeps the settings and changes neither them nor the
    // reactions.
    SetLabelDatabase(db.get());
    // Given some id that is not null, so that the null seen after saveDwg proves a reset.
    labelCache().doorInsertRep = labelCache().modelSpaceId;
    BDP_Settings& door = *pGetBdpSettings(1);
    // Changed in memory only. The drawing still says Tür, so a reread during saveDwg would bring
    // the old name back and fail the check below.
    door.m_strPropSetName = L"changed here";
    EXPECT_EQ(TundrelDBXApp::getApp()->saveDwg(), Acad::eOk);
    EXPECT_TRUE(labelCache().doorInsertRep.isNull());
    EXPECT_EQ(pGetBdpSettings(1)->m_strPropSetName, L"changed here");
    // The cache lets go of the drawing, although its settings and the door reaction remain.
    EXPECT_EQ(labelCache().drawing, nullptr);
    EXPECT_TRUE(attached.isAttached(db.get(), AecDbDoor::desc(), messages));
}

TEST_F(LabelPropertySets, NewDoorsGetTheSetAtTheEndOfTheirCommand) {
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "ended");
        // Started in mixed case but ended in capitals below: the command must be recognised in
        // either spelling.
        reactor().commandWillStart(L"-AecDoorAdd");
        // The second pass places its openings beside those of the first. Each is 1 wide, so the
        // four cover 1 to 2, 2.5 to 3.5, 3.5 to 4.5 and 5 to 6 of the wall, which is 6 long.
        const AcDbObjectId door = add(true, cancelled ? 3.5 : 1.0);
        const AcDbObjectId window = add(false, cancelled ? 5.0 : 2.5);
        // The append queues only the door; the set itself is attached later, when the command
        // finishes.
        EXPECT_EQ(tundrelWorkLists().labels.length(), 1);
        GraphicsWatch watch;
        AcDbObject* opened = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(opened, door, AcDb::kForRead), Acad::eOk);
        // Attached after the door was added, so only changes made at the end of the command are
        // counted.
        opened->addReactor(&watch);
        opened->close();
        // A cancelled command must handle its queue just like an ended one, because the door stays
        // in the drawing.
        if (cancelled)
            reactor().commandCancelled(L"-AECDOORADD");
        else
            reactor().commandEnded(L"-AECDOORADD");
        EXPECT_EQ(setsOf(door), std::vector<std::wstring>{L"Tür"});
        EXPECT_TRUE(setsOf(window).empty());
        EXPECT_GE(watch.changes, 1) << "the door took up its property data";
        EXPECT_TRUE(tundrelWorkLists().labels.isEmpty());
        ASSERT_EQ(acdbOpenAcDbObject(opened, door, AcDb::kForRead), Acad::eOk);
        // The watch belongs to this pass of the loop and must come off the door before it goes out
        // of scope.
        opened->removeReactor(&watch);
        opened->close();
    }
}

TEST_F(LabelPropertySets, WithoutTheDefinitionNewDoorsGetNone) {
    AecDbPropertySetDef* def = nullptr;
    ASSERT_EQ(aecOpenObject(def, doorSet, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(def->erase(), Acad::eOk);
    def->close();
    // The settings were read while the definition existed. Only this reread notices the erasure
    // and turns them inactive.
    ResetLabelCaches(false);
    EXPECT_FALSE(pGetBdpSettings(1)->m_bActive);
    reactor().commandWillStart(L"-AECDOORADD");
    const AcDbObjectId door = add(true, 1.0);
    reactor().commandEnded(L"-AECDOORADD");
    EXPECT_TRUE(setsOf(door).empty());
}

TEST_F(LabelPropertySets, SettingsCommandDropsOnlyTheModifiedList) {
    reactor().commandWillStart(L"ARCHPOSSETTINGS");
    const AcDbObjectId door = add(true, 1.0);
    reactor().commandEnded(L"ArchPosSettings");
    EXPECT_TRUE(setsOf(door).empty());
    // The door is still queued and has no set: the end of this command does not work off the label
    // list. The entry stays until a later step or the next set-up clears it.
    EXPECT_EQ(tundrelWorkLists().labels.length(), 1);
    EXPECT_EQ(getCurrentCommandName(), L"");
}

TEST_F(LabelPropertySets, StoppingDetachesTheMessageObjectsFromEveryDrawing) {
    TundrelDBXApp* app = TundrelDBXApp::getApp();
    addNotification();
    // Both pointers are taken before the stop, since the module's own labelMessages is null
    // afterwards.
    const BdpMsgObject* messages = tundrelObjects().labelMessages;
    const AecNotificationReactor* notification = tundrelObjects().notification;
    ASSERT_TRUE(tundrelObjects().attachments.isAttached(db.get(), AecDbDoor::desc(), messages));
    ASSERT_EQ(app->exitApp(), AcRx::kRetOK);
    EXPECT_EQ(tundrelObjects().labelMessages, nullptr);
    EXPECT_FALSE(tundrelObjects().attachments.isAttached(db.get(), AecDbDoor::desc(), messages));
    // The service no longer knows the reactor, which shows that the stop had already removed it.
    EXPECT_EQ(AecNotificationService::instance()->removeReactor(const_cast<AecNotificationReactor*>(notification)),
              Acad::eKeyNotFound);
    // An append after the stop reaches nothing of the module.
    add(true, 1.0);
    EXPECT_TRUE(tundrelWorkLists().labels.isEmpty());
    // The module is loaded once for the whole process, so it has to be started again for the
    // tear-down and the tests that follow.
    ASSERT_EQ(app->initApp(), AcRx::kRetOK);
}

}  // namespace
