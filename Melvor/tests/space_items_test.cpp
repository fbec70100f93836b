// The pending space items of the create-room dialog: what is recorded while the space command
// runs and what applying gives each space.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "AcDbAttributeDefinition.h"
#include "AcDbBlockTable.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbObjectPointer.h"
#include "AcEditor.h"
#include "AcEditorReactor.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecDrawingSetup.h"
#include "AecHostCommands.h"
#include "AecGe.h"
#include "AecPropertySets.h"
#include "CButton.h"
#include "CComboBox.h"
#include "CWnd.h"
#include "MelvorApp.h"
#include "MelvorCreateRoomDlg.h"
#include "MelvorRegistryKey.h"
#include "MelvorSpaceCmds.h"
#include "MelvorSpaceItems.h"
#include "CFmExtensionList.h"
#include "CRaumbez_Common.h"
#include "QuorvelSpacePrefs.h"
#include "ZubCRegValues.h"
#include "ZubReg.h"
#include "ZubRegTestFolder.h"
#include "ZubSpacesApp.h"
#include "aced/command_exec.h"
#include "aced/output.h"
#include "acedss.h"
#include "acutmem.h"
#include "aced/documents.h"
#include "arch_ui_session.h"
#include "arch_working_drawing.h"
#include "comutil.h"
#include "rxregsvc.h"
#include "win/ui_driver.h"

namespace {

// Checks how room settings chosen in a dialog reach the spaces and tags that the host's own
// command creates. While recording is on, an appended space becomes a pending item with the
// dialog's choices, and a tag appended next is attached to that item; applying then writes name,
// zone, number, list and tag placement and ends the recording. SpaceItems works on such items
// directly and SpaceCommands adds the typed commands for changing existing spaces. CreateSpaces
// runs KAV_RIN_ACA with its checks, its dialog and a registry folder of its own. Pending items,
// the dialog and the input queue are shared by the whole process, so each fixture clears those it
// uses.
std::wstring layerName(const AcDbEntity& entity) {
    ACHAR* layer = entity.layer();
    const std::wstring name = layer != nullptr ? layer : L"";
    acutDelString(layer);
    return name;
}

// Gives a test a drawing with a property set definition "Spaces" and a tag definition, and helpers
// that make spaces, zones and tags and read back what applying did to them.
class SpaceItems : public arch::testing::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        QuorvelSpacePrefs::initStandard(db.get());
        aecEnsureStandardContent(db.get());
        CZubAecSpacesApp::initStandardDictEntries(db.get());
        AcDbObjectId formatId;
        ASSERT_EQ(aecAddPropertySetDef(db.get(), L"Spaces", {L"AecDbSpace"}, false, m_defId), Acad::eOk);
        AcDbObjectPointer<AecDbPropertySetDef> def(m_defId, AcDb::kForWrite);
        Adesk::Int32 id = 0;
        // These are the two properties that applying writes: NUMMER takes the number, and List_A
        // belongs to the list name "A" that item() sets.
        for (const wchar_t* name : {L"NUMMER", L"List_A"}) def->addManualProperty(name, 0, id);
        ASSERT_EQ(aecAddMvBlockDef(db.get(), L"SpaceMid", {}, m_tagDefId), Acad::eOk);
    }
    void TearDown() override {
        // The items are dropped before applying, so that the call below has nothing to write and
        // merely ends the recording. In the other order, items left by a failed test would still
        // be applied.
        clearPendingSpaceItems();
        applyPendingSpaceItems();  // ends the recording
        if (MelvorApp* app = MelvorApp::getApp()) app->destroyCreateRoomDlg();
        WorkingDrawing::TearDown();
    }

    // A space with its property set "Spaces", NUMMER "old" and List_A "old".
    AcDbObjectId makeSpace(double x) {
        AcDbObjectId id, setId;
        EXPECT_EQ(aecAddSpace(db.get(), AecGeProfile(AecGeRing::rectangle({x, 0}, {x + 4, 3})), L"S", 2.5, false, id),
                  Acad::eOk);
        // The set has to be attached before setText() runs, since that finds the property through
        // the set of the space. "old" then shows whether applying has touched a value.
        EXPECT_EQ(aecAttachPropertySet(id, m_defId, setId), Acad::eOk);
        setText(id, L"NUMMER", L"old");
        setText(id, L"List_A", L"old");
        return id;
    }
    // Without a parent the zone stays at the top level; with one it becomes a direct member of
    // that zone.
    AcDbObjectId makeZone(const wchar_t* name, AcDbObjectId parent = AcDbObjectId()) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddZone(db.get(), name, AcDbObjectId(), AcGePoint3d(), id), Acad::eOk);
        int added = 0;
        if (!parent.isNull()) aecAttachToZone(parent, id, added);
        return id;
    }
    // The tag is anchored to the space, which is how a command can get from a picked tag to its
    // space. It stands at 1,1, the place to compare with when a test expects it to move or to
    // stay.
    AcDbObjectId makeTag(AcDbObjectId spaceId) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddMvBlockRef(db.get(), m_tagDefId, AcGePoint3d(1, 1, 0), spaceId, id), Acad::eOk);
        return id;
    }

    // Returns the first property set, which is enough because makeSpace() attaches one; a space
    // without any gives a null id.
    static AcDbObjectId setOf(AcDbObjectId spaceId) {
        AcDbObjectPointer<AecDbSpace> space(spaceId, AcDb::kForRead);
        const std::vector<AcDbObjectId> sets = aecPropertySetsOf(space.object());
        return sets.empty() ? AcDbObjectId() : sets[0];
    }
    static void setText(AcDbObjectId spaceId, const wchar_t* name, const wchar_t* text) {
        AcDbObjectPointer<AecDbPropertySet> set(setOf(spaceId), AcDb::kForWrite);
        Adesk::Int32 id = 0;
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // with the value unchanged.
        ASSERT_EQ(set->propertyNameToId(name, id), Acad::eOk);
        set->setValue(id, _variant_t(text));
    }
    static std::wstring text(AcDbObjectId spaceId, const wchar_t* name) {
        AcDbObjectPointer<AecDbPropertySet> set(setOf(spaceId), AcDb::kForRead);
        Adesk::Int32 id = 0;
        std::wstring value;
        if (set.openStatus() != Acad::eOk || set->propertyNameToId(name, id) != Acad::eOk) return L"<none>";
        set->getValueAsText(id, value);
        return value;
    }
    static std::wstring nameOf(AcDbObjectId spaceId) {
        AcDbObjectPointer<AecDbSpace> space(spaceId, AcDb::kForRead);
        return space->name();
    }
    // Looks at the direct members of the zone; a space in a zone nested below it does not count.
    static bool holds(AcDbObjectId zoneId, AcDbObjectId spaceId) {
        AcDbObjectPointer<AecDbZone> zone(zoneId, AcDb::kForRead);
        for (const AcDbObjectId& id : zone->attachedObjects())
            if (id == spaceId) return true;
        return false;
    }
    // Builds an item as the dialog would fill it. A fixed number goes without a prefix, otherwise
    // the prefix is "EG". The caller changes what its case needs and then hands the item over with
    // std::move.
    static std::unique_ptr<CSpaceItem> item(AcDbObjectId spaceId, AcDbObjectId tagId, AcDbObjectId zoneId,
                                            bool fixedNumber, const wchar_t* number) {
        auto result = std::make_unique<CSpaceItem>();
        result->m_roomName = L"Sales";
        result->m_prefix = fixedNumber ? L"" : L"EG";
        result->m_number = number;
        result->m_listName = L"A";
        result->m_spaceId = spaceId;
        result->m_tagId = tagId;
        result->m_zoneId = zoneId;
        result->m_fixedNumber = fixedNumber;
        return result;
    }

    // Set anew in SetUp() for the drawing of the current test; makeSpace() and makeTag() depend on
    // them.
    AcDbObjectId m_defId, m_tagDefId;
};

TEST_F(SpaceItems, ApplyingNamesAttachesNumbersAndTagsEachSpace) {
    // The last two fields are the texts expected in NUMMER and List_A after applying; both start
    // as "old".
    struct Case {
        const char* name;
        bool fixedNumber;
        const wchar_t* number;
        bool usePosition;
        const wchar_t *nummer, *list;
    };
    const Case cases[] = {
        {"zone with a number list", false, L"101", true, L"101", L"EG"},
        {"list zone, empty number", false, L"", false, L"old", L"EG"},
        {"fixed value with a number", true, L"7", false, L"7", L"old"},
        {"fixed value, empty number: set untouched", true, L"", false, L"old", L"old"},
    };
    const AcDbObjectId zone = makeZone(L"Sales");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new space per case makes both texts start as "old" again, whatever the case before has
        // written. The zone is shared and simply gains members.
        const AcDbObjectId space = makeSpace(0), tag = makeTag(space);
        auto pending = item(space, tag, zone, c.fixedNumber, c.number);
        pending->m_usePosition = c.usePosition;
        pending->m_tagPoint = AcGePoint3d(8, 9, 0);
        startRecordingSpaceItems();
        appendPendingSpaceItem(std::move(pending));
        // Applying consumes the list and also switches the recording off, which the next two
        // checks confirm; the next case has to start it again.
        applyPendingSpaceItems();
        EXPECT_FALSE(pendingSpaceItemsRecording());
        EXPECT_TRUE(pendingSpaceItems().empty());
        EXPECT_EQ(nameOf(space), L"Sales");
        EXPECT_TRUE(holds(zone, space));
        // A number is written when it is not empty, for both kinds of item. The prefix goes to
        // List_A when the number is not fixed, so case two leaves NUMMER at "old" but sets the
        // list to "EG".
        EXPECT_EQ(text(space, L"NUMMER"), c.nummer);
        EXPECT_EQ(text(space, L"List_A"), c.list);
        AcDbObjectPointer<AecDbMvBlockRef> placed(tag, AcDb::kForRead);
        EXPECT_EQ(layerName(*placed), kSpaceTagLayer);
        // The tag moves to the recorded point just when the position is to be used; otherwise it
        // stays at 1,1, where makeTag() put it. The layer is changed in both cases.
        EXPECT_EQ(placed->location(), c.usePosition ? AcGePoint3d(8, 9, 0) : AcGePoint3d(1, 1, 0));
        // The list may be null when nothing has been attached, so the pointer is tested before the
        // length.
        const AcDbVoidPtrArray* reactors = placed->reactors();
        EXPECT_TRUE(reactors != nullptr && reactors->length() > 0);
    }
}

TEST_F(SpaceItems, EditingChangesZoneMembershipOnlyWhenTheZoneChanged) {
    const AcDbObjectId before = makeZone(L"Sales"), after = makeZone(L"Store");
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "zone changed" : "zone kept");
        const AcDbObjectId space = makeSpace(0);
        // There is no tag in this item, so applying also has to cope with a null tag id.
        auto pending = item(space, AcDbObjectId(), changed ? after : before, true, L"5");
        pending->m_modify = true;
        pending->m_previousZoneId = before;
        // Not attached to its previous zone: a kept zone must leave that as it is.
        appendPendingSpaceItem(std::move(pending));
        applyPendingSpaceItems();
        EXPECT_FALSE(holds(before, space));
        // With `changed` false the item names the same zone twice and no membership is touched, so
        // the space stays outside both zones. With true it is attached to the new one.
        EXPECT_EQ(holds(after, space), changed);
        EXPECT_EQ(text(space, L"NUMMER"), L"5");
    }
    // Now the space really is in its previous zone, so this part shows that it is taken out there
    // as well as added to the new zone.
    const AcDbObjectId space = makeSpace(0);
    int added = 0;
    aecAttachToZone(before, space, added);
    auto pending = item(space, AcDbObjectId(), after, true, L"");
    pending->m_modify = true;
    pending->m_previousZoneId = before;
    appendPendingSpaceItem(std::move(pending));
    applyPendingSpaceItems();
    EXPECT_FALSE(holds(before, space));
    EXPECT_TRUE(holds(after, space));
}

TEST_F(SpaceItems, ZoneOfASpaceOnlyWhenExactlyOneZoneBelowTheRootHoldsIt) {
    const AcDbObjectId space = makeSpace(0);
    AcDbObjectId found;
    EXPECT_FALSE(findZoneOfSpace(space, found));  // no root set
    // Sales and Store lie two levels below the root, so the search has to go down through NGF and
    // not just look at the root's own members.
    const AcDbObjectId root = makeZone(L"BGF"), net = makeZone(L"NGF", root), sales = makeZone(L"Sales", net);
    const AcDbObjectId store = makeZone(L"Store", net);
    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, root, db.get());
    EXPECT_FALSE(findZoneOfSpace(space, found));
    int added = 0;
    aecAttachToZone(sales, space, added);
    ASSERT_TRUE(findZoneOfSpace(space, found));
    EXPECT_EQ(found, sales);
    // With the space in two zones there is no single answer, and the call fails instead of
    // choosing the first one.
    aecAttachToZone(store, space, added);
    // The id still holds Sales from the successful call, so it is reset to show that a failed
    // search does not fill it.
    found = AcDbObjectId();
    EXPECT_FALSE(findZoneOfSpace(space, found));
    EXPECT_TRUE(found.isNull());
}

TEST_F(SpaceItems, RecordingTakesTheDialogsChoicesAndTheTagAppendedNext) {
    const AcDbObjectId root = makeZone(L"BGF"), sales = makeZone(L"Sales", root);
    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, root, db.get());
    // The dialog starts with this zone selected, and the recorded items are expected to carry it.
    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdAreaGroup, sales, db.get());
    // The objects are made before the recording starts, so that the list holds what the test hands
    // over and nothing from their creation.
    const AcDbObjectId first = makeSpace(0), firstTag = makeTag(first), second = makeSpace(5);
    // Opens the object for read just for the call and closes it again, so that applying can later
    // open the same object for write.
    auto record = [](AcDbObjectId id) {
        AcDbObjectPointer<AcDbObject> object(id, AcDb::kForRead);
        recordAppendedObject(object.object());
    };
    // Not recording, or recording without a dialog: nothing is kept.
    record(first);
    startRecordingSpaceItems();
    record(first);
    EXPECT_TRUE(pendingSpaceItems().empty());
    // A tag while the list is empty is ignored.
    CDlgCreateRoom* dialog = openCreateRoomDlg(nullptr);
    ASSERT_NE(dialog, nullptr);
    record(firstTag);
    EXPECT_TRUE(pendingSpaceItems().empty());
    ASSERT_NE(dialog->GetDlgItem(1133), nullptr);
    // Field 1133 is the number. Its text is read when a space is recorded, so it has to be set
    // before the calls below.
    dialog->GetDlgItem(1133)->SetWindowText(L"101");
    record(first);
    // A tag goes to the space recorded last. Coming directly after the first space it belongs to
    // that one, and the second space, with no tag after it, keeps a null tag id.
    record(firstTag);
    record(second);
    ASSERT_EQ(pendingSpaceItems().size(), 2u);
    EXPECT_EQ(pendingSpaceItems()[0]->m_tagId, firstTag);
    EXPECT_TRUE(pendingSpaceItems()[1]->m_tagId.isNull());
    for (const auto& pending : pendingSpaceItems()) {
        EXPECT_EQ(pending->m_zoneId, sales);
        EXPECT_STREQ(pending->m_number.GetString(), L"101");
        // Items that come from recording describe new spaces; modify mode is for spaces that
        // existed before.
        EXPECT_FALSE(pending->m_modify);
    }
    applyPendingSpaceItems();
    EXPECT_EQ(text(first, L"NUMMER"), L"101");
    EXPECT_EQ(text(second, L"NUMMER"), L"101");
    EXPECT_TRUE(holds(sales, first) && holds(sales, second));
}

// Writes the handle as "#" and hex digits, the form in which the input queue picks an entity at a
// prompt.
std::wstring handleToken(AcDbObjectId id) {
    wchar_t text[32] = {};
    id.handle().getIntoAsciiBuffer(text);
    return L"#" + std::wstring(text);
}

using arch::testing::messageBoxes;

bool associative(AcDbObjectId spaceId) {
    AcDbObjectPointer<AecDbSpace> space(spaceId, AcDb::kForRead);
    return space->isAssociative();
}

// Records the commands that start.
class StartedCommands : public AcEditorReactor {
public:
    // The editor keeps a bare pointer, so the object registers itself here and takes itself out in
    // the destructor. It has to live as long as the commands that are to be observed.
    StartedCommands() { acedEditor->addReactor(this); }
    ~StartedCommands() override { acedEditor->removeReactor(this); }
    // Is also called for commands that another command starts, which is why the list can show the
    // host commands between the typed ones. The name is copied because the pointer is only lent
    // for the call.
    void commandWillStart(const ACHAR* name) override { names.emplace_back(name); }
    std::vector<std::wstring> names;
};

// Adds typed commands to the items fixture: the host's space commands are registered and the queue
// and transcript start empty.
class SpaceCommands : public SpaceItems {
protected:
    void SetUp() override {
        SpaceItems::SetUp();
        // The host's own AEC commands, as the host registers them when it starts as the AEC product.
        aecStartProduct();
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
    }
    void TearDown() override {
        // The queue is emptied first, so that nothing left over can reach a prompt while the base
        // fixture applies the list and closes the dialog.
        win::ui::inputQueue().clear();
        SpaceItems::TearDown();
    }
    static void type(std::initializer_list<std::wstring> tokens) {
        for (const std::wstring& t : tokens) win::ui::inputQueue().pushToken(t);
    }
};

TEST_F(SpaceCommands, ModifyRefusesAnythingButOneSpaceOrItsTag) {
    const AcDbObjectId first = makeSpace(0), second = makeSpace(5);
    const AcDbObjectId zone = makeZone(L"Sales");
    struct Case {
        const char* name;
        // The handles that are picked before Enter ends the selection; with an empty list the
        // command gets the Enter alone.
        std::vector<std::wstring> picks;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"two spaces", {handleToken(first), handleToken(second)}, L"This command can only be used to modify a single space!"},
        {"a zone", {handleToken(zone)}, L"No Space selected!"},
        {"nothing", {}, L"No Space selected!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win::ui::clearTranscript();
        // The picks are queued one by one because a case may have none, one or two of them.
        for (const std::wstring& pick : c.picks) type({pick});
        type({L""});
        aced::runTypedCommand(L"ARCH_MODIFY_SPACE");
        EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{c.message});
        // The space still has the name from makeSpace(), so a refused selection changed nothing.
        EXPECT_EQ(nameOf(first), L"S");
    }
}

TEST_F(SpaceCommands, ModifyThroughTheTagEditsItsSpace) {
    const AcDbObjectId space = makeSpace(0), tag = makeTag(space);
    setText(space, L"NUMMER", L"12");
    // Just the tag is picked; the command has to follow its anchor to the space. The dialog events
    // are queued beforehand because the dialog opens and closes inside the command.
    type({handleToken(tag), L""});
    win::ui::inputQueue().pushEvent(L"dialog 149 type 1133 \"202\"");
    win::ui::inputQueue().pushEvent(L"dialog 149 ok");
    aced::runTypedCommand(L"ARCH_MODIFY_SPACE");
    EXPECT_TRUE(messageBoxes().empty());
    // Dialog 149 in modify mode, as it was initialised: its title, Cancel shown, no switches.
    const win::ui::UiRecord* shown = nullptr;
    // The last matching snapshot wins. The pointer leads into the transcript, so the transcript
    // must not be cleared before the checks below are done.
    for (const win::ui::UiRecord& r : win::ui::transcript())
        if (r.kind == "snapshot" && r.detail.rfind(L"init 149", 0) == 0) shown = &r;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, L"Modify an existing space");
    for (const wchar_t* hidden : {L"3043 Button hidden", L"3044 Button hidden"})
        EXPECT_NE(shown->detail.find(hidden), std::wstring::npos) << shown->detail;
    // The "; " in front ties the search to the whole control number; without it a hidden control
    // whose number ends in 2 would match as well.
    EXPECT_EQ(shown->detail.find(L"; 2 Button hidden"), std::wstring::npos) << shown->detail;
    EXPECT_NE(shown->detail.find(L"1 Button \"Ok\""), std::wstring::npos) << shown->detail;
    EXPECT_EQ(text(space, L"NUMMER"), L"202");
    // The space's name had no room-name entry: one was made, and the space keeps its name.
    AcDbObjectId entry;
    ArchCRaumbezeichnung::getIdFromUnicName(entry, L"S", db.get());
    EXPECT_FALSE(entry.isNull());
    EXPECT_EQ(nameOf(space), L"S");
    EXPECT_TRUE(pendingSpaceItems().empty());
}

TEST_F(SpaceCommands, MakeAssociativeHandsOnlyTheOthersToTheHost) {
    const AcDbObjectId loose = makeSpace(0), bound = makeSpace(5);
    {
        AcDbObjectPointer<AecDbSpace> space(bound, AcDb::kForWrite);
        space->setAssociative(true);
    }
    // Made after the spaces, so the list starts empty and holds just what the command itself
    // starts.
    StartedCommands started;
    aced::runTypedCommand(L"ARCH_SPACE_MAKEASSO");
    EXPECT_TRUE(associative(loose));
    EXPECT_TRUE(associative(bound));
    // One run for the host command, with a zoom before and after it. The space that was
    // associative beforehand stays so.
    EXPECT_EQ(started.names, (std::vector<std::wstring>{L"ARCH_SPACE_MAKEASSO", L"ZOOM", L"SPACEMAKEASSOCIATIVE", L"ZOOM"}));
    // All associative now: no zoom and no host command.
    started.names.clear();
    aced::runTypedCommand(L"ARCH_SPACE_MAKEASSO");
    EXPECT_EQ(started.names, std::vector<std::wstring>{L"ARCH_SPACE_MAKEASSO"});
}

TEST(RoomNames, OnlyNamesWithoutControlCharactersOrQuotesAreSent) {
    // A room name is sent to the running space command as input. A line break would end that
    // answer and pass the rest on to the next prompt, and Escape would cancel the command, so such
    // names are refused. An empty name is accepted.
    EXPECT_TRUE(isSendableRoomName(L"Sales floor 1"));
    EXPECT_TRUE(isSendableRoomName(L""));
    for (const wchar_t* name : {L"Sales\nERASE ALL", L"Sales\r", L"Tab\there", L"Say \"hi\"", L"Esc\x1b"})
        EXPECT_FALSE(isSendableRoomName(name)) << name;
}

}  // namespace

namespace {

// KAV_RIN_ACA in a drawing without property-set definitions, so that the check passes once the
// FM folder is set; the user's registry in a folder of its own.
class CreateSpaces : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry folder is in place before the drawing is made, and TearDown() gives it up
        // last, so that what happens in between does not touch the user's own settings.
        m_registry = std::make_unique<ZubRegTestFolder>();
        AcApDocument* doc = nullptr;
        ASSERT_EQ(aced::documents::newDrawing(doc), Acad::eOk);
        // The document owns the database; this pointer is borrowed and is invalid once the
        // document is closed.
        db = doc->database();
        QuorvelSpacePrefs::initStandard(db);
        aecEnsureStandardContent(db);
        CZubAecSpacesApp::initStandardDictEntries(db);
        aecStartProduct();
        CFmExtensionList::setPath(L"C:\\fm");
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
    }
    // The dialog and the pending items go before the drawing they refer to. The list is cleared
    // before it is applied, so that applying just ends the recording.
    void TearDown() override {
        win::ui::inputQueue().clear();
        if (MelvorApp* app = MelvorApp::getApp()) app->destroyCreateRoomDlg();
        clearPendingSpaceItems();
        applyPendingSpaceItems();
        CFmExtensionList::setPath(L"");
        aced::documents::closeAll(true);
        db = nullptr;
        m_registry.reset();
    }
    // A multi-view block definition whose view block carries an attribute with the tag.
    void tagDefinition(const wchar_t* name, const wchar_t* attributeTag) {
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto record = std::make_unique<AcDbBlockTableRecord>();
        // The view block gets a name derived from the definition, so several definitions in one
        // drawing do not collide.
        const std::wstring blockName = std::wstring(name) + L"_BLK";
        record->setName(blockName.c_str());
        AcDbObjectId blockId;
        ASSERT_EQ(table->add(blockId, record.get()), Acad::eOk);
        table->close();
        // The unique_ptr keeps the record until the table has accepted it. Afterwards the database
        // owns it, so it is released and closed, not deleted; the attribute below is handled in
        // the same way.
        AcDbBlockTableRecord* block = record.release();
        auto attdef = std::make_unique<AcDbAttributeDefinition>(AcGePoint3d(), L"-", attributeTag, L"");
        block->appendAcDbEntity(attdef.get());
        attdef.release()->close();
        block->close();
        AcDbObjectId defId;
        ASSERT_EQ(aecAddMvBlockDef(db, name, {{AecDbDispRepMvBlockRef::desc(), blockName}}, defId), Acad::eOk);
    }
    // Takes the waiting input out of the queue and joins it with a "|" after each item, so a
    // second call returns just what came later. Three items read like "SpaceAdd|_NA|STANDARD|".
    static std::wstring sentInput() {
        std::wstring text;
        for (const win::ui::ScriptItem& item : win::ui::inputQueue().takeAll()) text += item.text + L"|";
        return text;
    }
    // Null when no create-room dialog is open, which the tests use to see whether a run got past
    // the check.
    static CDlgCreateRoom* dialog() { return MelvorApp::getApp()->getCreateRoomDlg(); }

    std::unique_ptr<ZubRegTestFolder> m_registry;
    AcDbDatabase* db = nullptr;
};

TEST_F(CreateSpaces, TheCheckRunsForANewDrawingOrAfterAFailure) {
    tagDefinition(L"SpaceMid", L"SPACES:NUMMER");
    const std::wstring fmMissing = L"The FM-Data Path is not definied!";
    // The transcript is emptied first, so the returned boxes belong to this one run.
    auto run = [] {
        win::ui::clearTranscript();
        aced::runTypedCommand(L"KAV_RIN_ACA");
        return messageBoxes();
    };
    CFmExtensionList::setPath(L"");
    EXPECT_EQ(run(), std::vector<std::wstring>{fmMissing});
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(run(), std::vector<std::wstring>{fmMissing}) << "a failed check runs again";
    CFmExtensionList::setPath(L"C:\\fm");
    EXPECT_TRUE(run().empty());
    EXPECT_NE(dialog(), nullptr);
    EXPECT_TRUE(pendingSpaceItemsRecording());
    // The command does not draw the space itself. It leaves the host's command and its first
    // answers in the input, and the spaces are recorded when that command runs.
    EXPECT_EQ(sentInput(), L"SpaceAdd|_NA|STANDARD|");
    CFmExtensionList::setPath(L"");
    // The FM folder is empty again, but the check is not repeated for a drawing that has passed
    // it, so no box appears.
    EXPECT_TRUE(run().empty()) << "the drawing passed already";
    EXPECT_EQ(createRoomDlgsAlive(), 1) << "the dialog of the first run was destroyed";
    EXPECT_EQ(checkedDrawing(), db);
    MelvorApp::getApp()->destroyCreateRoomDlg();
    aced::documents::closeAll(true);
    // The check is remembered by the address of the database. A later drawing could get the same
    // address, and if the old one were kept, it would count as checked.
    EXPECT_EQ(checkedDrawing(), nullptr) << "a deleted drawing is forgotten";
}

// A drawing that no room command has touched has no room settings, so its set-up could not keep
// the FM folder: KAV_RIN_ACA gives it both before the check instead of refusing it.
TEST_F(CreateSpaces, ADrawingWithoutRoomSettingsGetsThemWithTheFmFolder) {
    // Creates the folder on the test's own drive C, so that there is a place the command can find
    // and store.
    std::filesystem::create_directories(m_registry->driveC() / "CAD" / "korva_support" / "korva_fm-data");
    aced::output::clearCaptured();
    AcApDocument* doc = nullptr;
    // A second drawing is opened because the fixture has already given room settings to its own.
    // db is then turned to the new one, which tagDefinition() and the checks use.
    ASSERT_EQ(aced::documents::newDrawing(doc), Acad::eOk);
    db = doc->database();
    ASSERT_EQ(acdbHostApplicationServices()->workingDatabase(), db);
    ASSERT_TRUE(QuorvelSpacePrefs::getObjectId(db).isNull());
    EXPECT_EQ(aced::output::captured().find(L"The FM-Data Path has been changed"), std::wstring::npos)
        << "its set-up had nowhere to keep it";
    aecEnsureStandardContent(db);
    tagDefinition(L"SpaceMid", L"SPACES:NUMMER");
    aced::runTypedCommand(L"KAV_RIN_ACA");
    // The text after << is evaluated when the check fails, so the first box is not read from an
    // empty list.
    EXPECT_TRUE(messageBoxes().empty()) << messageBoxes()[0];
    EXPECT_STREQ(QuorvelSpacePrefs::getCStringMember(QuorvelSpacePrefs::kFmFolder, db).GetString(),
                 L"C:\\CAD\\korva_support\\korva_fm-data");
    EXPECT_NE(dialog(), nullptr);
}

TEST_F(CreateSpaces, AnEmptyTagSettingBecomesSpaceMidAndAMissingTagIsChosen) {
    // `boxes` lists the expected messages in order, `stored` the tag setting after the run, and
    // `opened` whether the dialog came up.
    struct Case {
        const char* name;
        const wchar_t* setting;
        bool spaceMid, shop;    // definitions in the drawing besides one without a "SPACES:" attribute
        const wchar_t* choice;  // the entry chosen in 142; null: the chooser is cancelled
        std::vector<std::wstring> boxes;
        const wchar_t* stored;
        bool opened;
    };
    const std::wstring missing = L"The MV-Block \"Old\" currently selected for the space tag could not be found! "
                                 L"Please select another one!";
    const std::wstring none = L"No MV-Blocks containing attributes for the property-set \"Spaces\" have been found!";
    const std::wstring cancelled = L"No valid Tag has been set, command is cancelled!";
    const Case cases[] = {
        {"empty setting, SpaceMid defined", L"", true, false, nullptr, {}, L"SpaceMid", true},
        {"missing, another chosen", L"Old", false, true, L"Shop", {missing}, L"Shop", true},
        {"missing, none usable", L"Old", false, false, nullptr, {missing, none, cancelled}, L"Old", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an unchecked drawing and an empty registry, so the fixture is ended and
        // set up again by hand. The calls stay balanced, because the framework's own TearDown()
        // ends the last case.
        TearDown();
        SetUp();
        // This block has an attribute without the "SPACES:" prefix, so it must not show up among
        // the usable ones in any case.
        tagDefinition(L"Plain", L"NAME");
        std::vector<std::wstring> usable;
        if (c.spaceMid) {
            tagDefinition(L"SpaceMid", L"SPACES:NUMMER");
            usable.push_back(L"SpaceMid");
        }
        if (c.shop) {
            // The prefix is in lower case here and the block still counts as usable.
            tagDefinition(L"Shop", L"spaces:NUMMER");
            usable.push_back(L"Shop");
        }
        EXPECT_EQ(spaceTagBlockNames(db), usable);
        QuorvelSpacePrefs::setCStringMember(kTagBlockMember, c.setting, db);
        // Events are queued just for a case that gets as far as choosing; left in the queue they
        // would be taken as input by something else.
        if (c.choice != nullptr) {
            win::ui::inputQueue().pushEvent(std::wstring(L"dialog 142 select 1017 \"") + c.choice + L"\"");
            win::ui::inputQueue().pushEvent(L"dialog 142 ok");
        }
        aced::runTypedCommand(L"KAV_RIN_ACA");
        EXPECT_EQ(messageBoxes(), c.boxes);
        // After a cancelled command the setting still reads "Old", so a failed choice does not
        // overwrite it.
        EXPECT_STREQ(QuorvelSpacePrefs::getCStringMember(kTagBlockMember, db).GetString(), c.stored);
        EXPECT_EQ(dialog() != nullptr, c.opened);
    }
}

TEST_F(CreateSpaces, ProfileValuesAreWrittenOnlyWhereTheyExistAndDiffer) {
    tagDefinition(L"SpaceMid", L"SPACES:NUMMER");
    const std::wstring profiles = std::wstring(acrxProductKey()) + L"\\Profiles";
    const std::wstring settings = profiles + L"\\Mine\\Dialogs\\AecArchX60-SpaceAdd";
    {
        CRegistryKey key;
        ASSERT_TRUE(key.create(HKEY_CURRENT_USER, profiles.c_str()));
        // The setters take the value before the name. A null name writes the default value of the
        // key, which here names "Mine" as the current profile; the command finds the settings
        // below that profile.
        ASSERT_TRUE(key.setString(L"Mine", nullptr));
        ASSERT_TRUE(key.create(HKEY_CURRENT_USER, settings.c_str()));
        // The three values differ on purpose from what the command writes: CreateType goes from 2
        // to 3, Associative from 0 to 1 and the tag name from "Old" to "SpaceMid". GeometryType is
        // left out to show that it is not added.
        key.setDword(2, L"CreateType");
        key.setDword(0, L"Associative");
        key.setString(L"Old", L"SpaceTagName");
    }
    aced::runTypedCommand(L"KAV_RIN_ACA");
    CRegistryKey key;
    ASSERT_TRUE(key.openRead(HKEY_CURRENT_USER, settings.c_str()));
    DWORD value = 0;
    EXPECT_TRUE(key.getDword(value, L"CreateType") && value == 3);
    EXPECT_TRUE(key.getDword(value, L"Associative") && value == 1);
    EXPECT_FALSE(key.getDword(value, L"GeometryType")) << "a missing value is not created";
    CString tag;
    EXPECT_TRUE(key.getString(tag, L"SpaceTagName"));
    EXPECT_STREQ(tag.GetString(), L"SpaceMid");
}

// Sends the notification `code` of control `id` to the dialog, as a click or a selection would.
void notify(CWnd* dialog, int id, int code) {
    CWnd* control = dialog->GetDlgItem(id);
    ASSERT_NE(control, nullptr) << id;
    // WM_COMMAND carries the control number in the low word and the code in the high word: 1130
    // with CBN_SELCHANGE, which is 1, gives 1130 + 65536 = 66666. SendMessage returns after the
    // handler has run, so a test can check the effect at once.
    dialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(id | (code << 16)), reinterpret_cast<LPARAM>(control->GetSafeHwnd()));
}

// Returns -1 when the section or the value is not there, which keeps a value that was not written
// apart from a switch stored as 0.
int spacesValue(const wchar_t* name) {
    ZubCRegValues registry(1);
    SetPlavexOtherProduct(L"Holdrak AEC Modules");
    int value = -1;
    if (!registry.SetSection(L"SpacesACA", L"") || !registry.GetPlvxRegVarInt(name, value)) return -1;
    return value;
}

TEST_F(CreateSpaces, CreateRoomDialogOffersZonesNamesAndItsSwitches) {
    AcDbObjectId root, sales;
    int added = 0;
    ASSERT_EQ(aecAddZone(db, L"BGF", AcDbObjectId(), AcGePoint3d(), root), Acad::eOk);
    ASSERT_EQ(aecAddZone(db, L"Sales", AcDbObjectId(), AcGePoint3d(), sales), Acad::eOk);
    aecAttachToZone(root, sales, added);
    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, root, db);
    // A second room name whose default zone is "Sales".
    auto office = std::make_unique<ArchCRaumbezeichnung>();
    ASSERT_EQ(office->init(L"Office", db), 1);
    // Gives the room name a default zone, which the dialog is expected to select when this name is
    // chosen.
    office->setIdVorgabeRaumart(sales);
    // After init() the object belongs to the drawing, so the smart pointer gives it up and it is
    // closed, not deleted.
    office.release()->close();

    CDlgCreateRoom* dialog = openCreateRoomDlg(nullptr);
    ASSERT_NE(dialog, nullptr);
    // Missing switches are written as 0; the zone is not in the reference lists.
    EXPECT_EQ(spacesValue(L"bDoUsePos"), 0);
    EXPECT_EQ(spacesValue(L"bDoRotate"), 0);
    auto* prefixes = static_cast<CComboBox*>(dialog->GetDlgItem(1062));
    // With no prefixes to offer, the list holds one line that says why and is disabled, so that
    // this line cannot be chosen as a prefix.
    ASSERT_EQ(prefixes->GetCount(), 1);
    CString text;
    prefixes->GetLBText(0, text);
    EXPECT_STREQ(text.GetString(), L"Zone not found in file \"ROOM_NR.txt\"");
    EXPECT_FALSE(prefixes->IsWindowEnabled());
    EXPECT_FALSE(dialog->GetDlgItem(2)->IsWindowVisible()) << "no Cancel while creating";

    // "STANDARD" is not deleted and not even asked about.
    notify(dialog, 1061, BN_CLICKED);
    EXPECT_TRUE(messageBoxes().empty());

    // New names: a quote is refused in 141, which stays; a name of the list is refused after it.
    win::ui::inputQueue().pushEvent(L"dialog 141 type 1060 Shop\"A");
    win::ui::inputQueue().pushEvent(L"dialog 141 ok");
    win::ui::inputQueue().pushEvent(L"dialog 141 type 1060 \"Office\"");
    win::ui::inputQueue().pushEvent(L"dialog 141 ok");
    notify(dialog, 1058, BN_CLICKED);
    EXPECT_EQ(messageBoxes(), (std::vector<std::wstring>{L"A space name must not contain control characters or double quotes!",
                                                         L"This name is already contained in the list!"}));

    // Choosing "Office" selects its zone and gives the running command the name.
    auto* names = static_cast<CComboBox*>(dialog->GetDlgItem(1130));
    // SetCurSel() does not send a notification by itself, so the change has to be reported with
    // notify() for the dialog to react.
    names->SetCurSel(names->FindStringExact(-1, L"Office"));
    notify(dialog, 1130, CBN_SELCHANGE);
    auto* zones = static_cast<CComboBox*>(dialog->GetDlgItem(1038));
    zones->GetLBText(zones->GetCurSel(), text);
    // The text is trimmed because the comparison is about the zone's name and not about blanks
    // around it in the list.
    EXPECT_STREQ(text.Trim().GetString(), L"Sales");
    std::wstring sent;
    for (const win::ui::ScriptItem& item : win::ui::inputQueue().takeAll()) sent += item.text + L"|";
    // The same two answers as when the command starts, now with the chosen name, so a space
    // command that is already running switches to the new room.
    EXPECT_EQ(sent, L"_NA|Office|");

    // OK writes a changed switch, cancels the space command and keeps the room name.
    static_cast<CButton*>(dialog->GetDlgItem(3043))->SetCheck(BST_CHECKED);
    // SetCheck() changes just the button; the registry value follows with OK. The switch that was
    // not touched stays 0.
    notify(dialog, 1, BN_CLICKED);
    EXPECT_EQ(spacesValue(L"bDoUsePos"), 1);
    EXPECT_EQ(spacesValue(L"bDoRotate"), 0);
    sent.clear();
    for (const win::ui::ScriptItem& item : win::ui::inputQueue().takeAll()) sent += item.text + L"|";
    EXPECT_EQ(sent, L"<Esc>|");
    AcDbObjectId officeId;
    ArchCRaumbezeichnung::getIdFromUnicName(officeId, L"Office", db);
    // The chosen name is stored in the drawing by its id, so it is still known after the dialog
    // has closed.
    EXPECT_EQ(QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdRaumbezeichnung, db), officeId);
}


// The whole run as a user makes it: KAV_RIN_ACA, the number typed into the floating dialog, a
// rectangle for the host's space command and Enter; the space gets its name, its tag on the tag
// layer and its number in the property set that the tag names.
TEST_F(CreateSpaces, ASpaceMadeBesideTheDialogGetsItsNameTagAndNumber) {
    // The FM folder with the reference lists, and a drawing whose "Spaces" the check accepts.
    const std::filesystem::path fm = m_registry->driveC() / "fm";
    std::filesystem::create_directories(fm);
    std::string standard;
    // Each wide character is narrowed to one char, which is right as long as the comment lines are
    // plain ASCII.
    for (const wchar_t* line : CFmExtensionList::kCommentLines) standard += std::string(line, line + std::wcslen(line)) + "\r\n";
    standard += "NR_PREFIX;;;5;62;ZONE;;;0;;;;refs.txt;;1;\r\nCOSTCENTER;;;2;3;;;;0;;;;cost.txt;;1;\r\n";
    // Binary mode keeps the line ends as written. The temporary stream closes at the end of the
    // statement, so the file is complete before the lists are read.
    std::ofstream(fm / "STANDARD.csv", std::ios::binary) << standard;
    std::ofstream(fm / "refs.txt", std::ios::binary) << "head\r\nSales;X;EG;OG\r\n";
    std::ofstream(fm / "cost.txt", std::ios::binary) << "100\r\n";
    // The lists may have been read before these files existed; this makes the next use read them
    // again.
    GetAppFromDbx().setToReloadFmExtensionLists();
    AcDbObjectId defId;
    ASSERT_EQ(aecAddPropertySetDef(db, L"Spaces", {L"AecDbSpace"}, false, defId), Acad::eOk);
    {
        AcDbObjectPointer<AecDbPropertySetDef> def(defId, AcDb::kForWrite);
        Adesk::Int32 id = 0;
        def->addManualProperty(L"NUMMER", kAecText, id);
        def->addFormulaProperty(L"NR_PREFIX", L"P", id);
    }
    tagDefinition(L"SpaceMid", L"SPACES:NUMMER");
    // The host's space command tags spaces with the block its profile names.
    const std::wstring release = L"Software\\Autodesk\\AutoCAD\\R18.0";
    // The product part is what follows the release key; the 1 skips the backslash between them.
    // CurVer below names that product as the current one.
    const std::wstring product = std::wstring(acrxProductKey()).substr(release.size() + 1);
    {
        CRegistryKey key;
        ASSERT_TRUE(key.create(HKEY_CURRENT_USER, release.c_str()));
        ASSERT_TRUE(key.setString(product.c_str(), L"CurVer"));
        ASSERT_TRUE(key.create(HKEY_CURRENT_USER, (std::wstring(acrxProductKey()) + L"\\Profiles").c_str()));
        ASSERT_TRUE(key.setString(L"Mine", nullptr));
        ASSERT_TRUE(key.create(HKEY_CURRENT_USER,
                               (std::wstring(acrxProductKey()) + L"\\Profiles\\Mine\\Dialogs\\AecArchX60-SpaceAdd").c_str()));
        // The tag name exists but is empty. KAV_RIN_ACA overwrites values that exist, so it
        // becomes "SpaceMid" before the host's command reads it.
        ASSERT_TRUE(key.setString(L"", L"SpaceTagName"));
    }

    aced::runTypedCommand(L"KAV_RIN_ACA");
    ASSERT_TRUE(messageBoxes().empty()) << messageBoxes()[0];
    ASSERT_NE(dialog(), nullptr);
    dialog()->GetDlgItem(1133)->SetWindowText(L"101");
    // Takes just the command name off the queue. Its first two answers stay there, and the tokens
    // pushed next line up behind them.
    std::optional<win::ui::ScriptItem> command = win::ui::inputQueue().take();
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->text, L"SpaceAdd");
    // R asks for a rectangle, the two corners make a space of 5 x 4, and Enter ends the command.
    for (const wchar_t* token : {L"R", L"0,0", L"5,4", L""}) win::ui::inputQueue().pushToken(token);
    aced::runTypedCommand(command->text);

    // Nothing in the test closes the dialog or applies the items: both happen as the space command
    // ends.
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(pendingSpaceItemsRecording());
    std::vector<AcDbObjectId> spaces, tags;
    ads_name all = {0, 0};
    // Mode "X" without a filter selects the whole drawing, so the counts below also show that
    // nothing was created twice.
    ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, all), RTNORM);
    Adesk::Int32 length = 0;
    acedSSLength(all, &length);
    for (Adesk::Int32 i = 0; i < length; ++i) {
        ads_name name = {0, 0};
        AcDbObjectId id;
        acedSSName(all, i, name);
        acdbGetObjectId(id, name);
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
        if (entity->isKindOf(AecDbSpace::desc())) spaces.push_back(id);
        if (entity->isKindOf(AecDbMvBlockRef::desc())) tags.push_back(id);
    }
    // The number of open selection sets is limited, so the set is given back as soon as the ids
    // have been collected.
    acedSSFree(all);
    ASSERT_EQ(spaces.size(), 1u);
    ASSERT_EQ(tags.size(), 1u);
    AcDbObjectPointer<AecDbSpace> space(spaces[0], AcDb::kForRead);
    EXPECT_STREQ(space->name(), L"STANDARD");
    AcDbObjectPointer<AecDbMvBlockRef> tag(tags[0], AcDb::kForRead);
    EXPECT_EQ(layerName(*tag), kSpaceTagLayer);
    const std::vector<AcDbObjectId> sets = aecPropertySetsOf(space.object());
    ASSERT_EQ(sets.size(), 1u);
    AcDbObjectPointer<AecDbPropertySet> set(sets[0], AcDb::kForRead);
    Adesk::Int32 id = 0;
    std::wstring number;
    ASSERT_EQ(set->propertyNameToId(L"NUMMER", id), Acad::eOk);
    set->getValueAsText(id, number);
    // This is the number typed into the dialog before the space existed; it came through the
    // recorded item into the property set of the new space.
    EXPECT_EQ(number, L"101");
}
}  // namespace
