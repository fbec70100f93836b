// The retail commands of Melvor in process: the merchandising settings and their dialog, the
// drawing utilities, rack hatching, rack groups and their labels, and the multi-block insertion.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "AcDbAttributeDefinition.h"
#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbDictionary.h"
#include "AcDbExtents.h"
#include "AcDbGroup.h"
#include "AcDbHatch.h"
#include "AcDbLayerTable.h"
#include "AcDbLinetypeTable.h"
#include "AcDbLine.h"
#include "AcDbMText.h"
#include "AcDbObjectPointer.h"
#include "AcDbSortentsTable.h"
#include "AcDbText.h"
#include "AcEditor.h"
#include "AecDbMvBlock.h"
#include "AecDisplay.h"
#include "MelvorApp.h"
#include "MelvorDrawingUtils.h"
#include "MelvorMerchandising.h"
#include "MelvorMultiBlock.h"
#include "MelvorRackGroups.h"
#include "MelvorRackHatch.h"
#include "ZubCRegValues.h"
#include "ZubReg.h"
#include "aced/command_exec.h"
#include "aced/output.h"
#include "arch_ui_session.h"
#include "arch_working_drawing.h"
#include "win/ui_driver.h"

namespace {

// Runs the retail commands by their typed names against a working drawing and checks what they
// leave in the database, in the message boxes, on the command line and in the registry.
// RetailDrawing sets up the drawing and holds the building helpers; RackLabels and MultiBlock add
// a row of racks or a shelf block with markers to it. A test first queues its answers as tokens or
// dialog events and then runs the command, since the command reads them from that one queue while
// it runs. Settings, queue and transcript outlive a single test, so the fixture resets them around
// it. The two geometry and name tests need no drawing and call the functions directly.
constexpr double kPi = 3.14159265358979323846;

// The modules are loaded, and the platform pointed at a test folder, by the environment of
// this program's other tests (melvor_test.cpp).

using arch::testing::messageBoxes;

// Gives the token that picks an entity at a prompt: "#" and the handle in hex, so handle 2A1
// becomes "#2A1". A handle has at most 16 hex digits, so 20 characters hold it with its
// terminating null.
std::wstring pick(AcDbObjectId id) {
    ACHAR text[20];
    id.handle().getIntoAsciiBuffer(text);
    return L"#" + std::wstring(text);
}

// Drops the "#" of pick() to get the bare handle, in the form in which it appears inside group
// names such as "G1_2A1".
std::wstring handleOf(AcDbObjectId id) { return pick(id).substr(1); }

// The entity's layer name (the copy the entity hands out is freed).
std::wstring layerOf(const AcDbEntity& entity) {
    ACHAR* name = entity.layer();
    // The text has to be copied before the buffer is freed; a null name becomes an empty string,
    // so a failed comparison shows as text and not as a crash.
    const std::wstring text = name != nullptr ? name : L"";
    std::free(name);
    return text;
}

// Queues one answer per token, in the order given. An empty token is a bare Enter: it ends a
// selection or accepts what a prompt offers. Call it before runTypedCommand(), which does not
// return until the command has finished.
void type(std::initializer_list<std::wstring> tokens) {
    for (const std::wstring& t : tokens) win::ui::inputQueue().pushToken(t);
}

// Copies the array into a vector so that EXPECT_EQ compares length, order and ids in one step.
std::vector<AcDbObjectId> idsOf(const AcDbObjectIdArray& ids) {
    return std::vector<AcDbObjectId>(ids.asArrayPtr(), ids.asArrayPtr() + ids.length());
}

// The settings as a user without any has them: no merchandising value, the multi-block values
// of a first confirmation without changes.
void clearSettings() {
    // An empty text is written instead of removing the value; getMerchandisingValue() reports an
    // empty value as missing, which SettingsByNumber checks.
    for (int i = 0; i < kMerchandisingValueCount; ++i) setMerchandisingValue(i, L"");
    // The product is chosen before SetSection(), here and in the tests that write or read these
    // values themselves, so that they all work on the same section.
    SetPlavexOtherProduct(L"Holdrak AEC Modules");
    ZubCRegValues registry(1);
    // If the section cannot be opened, the multi-block values stay as they were; the merchandising
    // values are already cleared at this point.
    if (!registry.SetSection(L"MultiBlock", L"")) return;
    // The exact text counts, not just the number: DialogTurnsByQuarterAndStoresOnConfirmation
    // expects an untouched YScale to be stored again as "1.00".
    for (const wchar_t* name : {L"XScale", L"YScale", L"ZScale"}) registry.SetPlvxRegVarString(name, L"1.00");
    registry.SetPlvxRegVarString(L"Winkel", L"0.00");
    registry.SetPlvxRegVarString(L"LastBlock", L"");
}

class RetailDrawing : public arch::testing::WorkingDrawing {
protected:
    // The base set-up comes first because the standard content is put into its db. Transcript and
    // captured output are emptied last, so that a test sees just the messages of its own commands.
    void SetUp() override {
        WorkingDrawing::SetUp();
        aecEnsureStandardContent(db.get());
        clearSettings();
        win::ui::clearTranscript();
        aced::output::clearCaptured();
    }
    // The reactor is removed and the queue emptied while the drawing still exists. Tokens that a
    // command did not use would otherwise answer the prompts of the next test.
    void TearDown() override {
        removeMtextReactor();
        win::ui::inputQueue().clear();
        clearSettings();
        WorkingDrawing::TearDown();
    }

    // Puts the entity into the given block, or into the model space when the id is null. The
    // database owns the entity from then on and it is closed here, so the caller goes on with the
    // returned id and not with its pointer.
    AcDbObjectId append(AcDbEntity* entity, AcDbObjectId blockId = AcDbObjectId()) {
        AcDbObjectPointer<AcDbBlockTableRecord> block(blockId.isNull() ? db->modelSpaceId() : blockId, AcDb::kForWrite);
        AcDbObjectId id;
        EXPECT_EQ(block->appendAcDbEntity(id, entity), Acad::eOk);
        entity->close();
        return id;
    }
    // Looks the layer up without creating it, unlike ensureLayer(), so a test can tell whether a
    // command made it.
    AcDbObjectId layer(const wchar_t* name) {
        AcDbObjectPointer<AcDbLayerTable> table(db->layerTableId(), AcDb::kForRead);
        AcDbObjectId id;
        table->getAt(name, id);
        return id;
    }
    // Makes a hatch that is not yet in a drawing, with one corner at the origin; the caller passes
    // it to append() or addBlock(). It is patterned and associative on purpose, because the copies
    // made by the hatch command are expected to be solid and not associative.
    static AcDbHatch* rectangleHatch(double width, double depth) {
        auto* h = new AcDbHatch;
        h->setPattern(AcDbHatch::kPreDefined, L"ANSI31");
        h->setAssociative(true);
        AcGePoint2dArray pts;
        AcGeDoubleArray bulges;
        for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(width, 0), AcGePoint2d(width, depth), AcGePoint2d(0, depth)})
            pts.append(p);
        // The length has to be set before the elements are written by index. The loop needs one
        // bulge per corner, and 0 makes the edge after that corner straight.
        bulges.setLogicalLength(4);
        for (int i = 0; i < 4; ++i) bulges[i] = 0.0;
        h->appendLoop(AcDbHatch::kExternal, pts, bulges);
        return h;
    }
    // A block record with the furniture attributes and the entities.
    AcDbObjectId addBlock(const wchar_t* name, std::vector<AcDbEntity*> entities, bool furniture = true) {
        AcDbObjectId id;
        {
            // The inner scope closes the block table, and the new record is closed with it, before
            // append() opens that record again for write by its id. A record still open for write
            // could not be opened a second time.
            AcDbObjectPointer<AcDbBlockTable> table(db->blockTableId(), AcDb::kForWrite);
            auto* block = new AcDbBlockTableRecord();
            block->setName(name);
            EXPECT_EQ(table->add(id, block), Acad::eOk);
            block->close();
        }
        for (AcDbEntity* e : entities) append(e, id);
        if (furniture) {
            // The constructor takes the text before the tag: the attribute FURN_TYPE holds "Rack"
            // and EVALUATE holds "CT". With `furniture` false the block gets neither, which is
            // enough where a test hands the block straight to collectInsertionMarkers().
            append(new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"Rack", L"FURN_TYPE", L""), id);
            append(new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"CT", L"EVALUATE", L""), id);
        }
        return id;
    }
    // The definition shows a single block, assigned to one display representation. The references
    // are made from this definition and not from the block itself.
    AcDbObjectId addDefinition(const wchar_t* name, const wchar_t* block) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddMvBlockDef(db.get(), name, {{AecDbDispRepMvBlockRef::desc(), block}}, id), Acad::eOk);
        return id;
    }
    // The reference is inserted first and then opened again for its scale and rotation. The
    // rotation is in radians, and the null id means that the rack is not anchored to another
    // object.
    AcDbObjectId addRack(AcDbObjectId defId, AcGePoint3d at, AcGeScale3d scale = AcGeScale3d(1, 1, 1), double rotation = 0) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddMvBlockRef(db.get(), defId, at, AcDbObjectId(), id), Acad::eOk);
        AcDbObjectPointer<AecDbMvBlockRef> ref(id, AcDb::kForWrite);
        ref->setScale(scale);
        ref->setRotation(rotation);
        return id;
    }
    // The standard rack: a 1000 x 800 hatch.
    AcDbObjectId rackDefinition() {
        // The hatch corner lies on the block's origin, so the location of an unturned rack is its
        // lower left corner.
        addBlock(L"RACK", {rectangleHatch(1000, 800)});
        return addDefinition(L"RACK-1", L"RACK");
    }
    // The group enters the dictionary before it takes its members, and they keep the order of the
    // vector. It is closed on return, so a command can open or erase it.
    AcDbObjectId addGroup(const wchar_t* name, std::vector<AcDbObjectId> members) {
        AcDbObjectPointer<AcDbDictionary> groups(db->groupDictionaryId(), AcDb::kForWrite);
        auto* group = new AcDbGroup(name);
        AcDbObjectId id;
        EXPECT_EQ(groups->setAt(name, group, id), Acad::eOk);
        for (AcDbObjectId m : members) group->append(m);
        group->close();
        return id;
    }
    // Takes a snapshot of the groups by name, with their members in group order. The map sorts by
    // name, so the order of the dictionary itself cannot be read from it; entries that do not open
    // as a group are skipped.
    std::map<std::wstring, std::vector<AcDbObjectId>> groups() {
        std::map<std::wstring, std::vector<AcDbObjectId>> result;
        AcDbObjectPointer<AcDbDictionary> dict(db->groupDictionaryId(), AcDb::kForRead);
        std::unique_ptr<AcDbDictionaryIterator> it(dict->newIterator());
        for (; !it->done(); it->next()) {
            AcDbObjectPointer<AcDbGroup> group(it->objectId(), AcDb::kForRead);
            if (group.openStatus() != Acad::eOk) continue;
            AcDbObjectIdArray ids;
            group->allEntityIds(ids);
            result[it->name()] = idsOf(ids);
        }
        return result;
    }
    // Opening an object as the wrong class fails, and that failure is the filter: the ids that
    // open as T are collected in model space order. An AcDbText is therefore not found when asking
    // for AcDbMText.
    template <class T>
    std::vector<AcDbObjectId> modelSpaceOf() {
        std::vector<AcDbObjectId> found;
        AcDbObjectPointer<AcDbBlockTableRecord> model(db->modelSpaceId(), AcDb::kForRead);
        for (AcDbObjectId id : model->entityIds()) {
            AcDbObjectPointer<T> e(id, AcDb::kForRead);
            if (e.openStatus() == Acad::eOk) found.push_back(id);
        }
        return found;
    }
};

// ---- merchandising settings ---------------------------------------------------------------------

TEST_F(RetailDrawing, SettingsByNumber) {
    // The valid numbers run from 0 to 15. One below and one above give an empty name, and a write
    // or read with 16 is refused.
    EXPECT_EQ(std::wstring(merchandisingValueName(0)), L"ProjectPath");
    EXPECT_EQ(std::wstring(merchandisingValueName(9)), L"Farbe_Hatch");
    EXPECT_EQ(std::wstring(merchandisingValueName(15)), L"CurMarket");
    EXPECT_EQ(std::wstring(merchandisingValueName(-1)), L"");
    EXPECT_EQ(std::wstring(merchandisingValueName(16)), L"");
    // Some text is put in beforehand to show that a failed read leaves the caller's string as it
    // was.
    CString text = L"kept";
    EXPECT_FALSE(getMerchandisingValue(1, text)) << "missing";
    EXPECT_FALSE(setMerchandisingValue(16, L"x"));
    ASSERT_TRUE(setMerchandisingValue(1, L""));
    EXPECT_FALSE(getMerchandisingValue(1, text)) << "an empty value reads as missing";
    EXPECT_EQ(std::wstring(text), L"kept");
    ASSERT_TRUE(setMerchandisingValue(1, L"RACKS_HIGH"));
    ASSERT_TRUE(getMerchandisingValue(1, text));
    EXPECT_EQ(std::wstring(text), L"RACKS_HIGH");
    EXPECT_FALSE(getMerchandisingValue(16, text));
}

TEST_F(RetailDrawing, SettingsDialogRefusesAnEmptyValueAndKeepsTheMarket) {
    // The market has no field in the dialog, so its value has to survive an OK that rewrites the
    // fifteen others.
    ASSERT_TRUE(setMerchandisingValue(kMerchCurMarket, L"Markt 7"));
    ASSERT_TRUE(setMerchandisingValue(kMerchLayerHatch, L"OLD"));
    auto& queue = win::ui::inputQueue();
    // Every value but the pattern (2) and the text height (6): OK names the pattern; then the
    // two are typed and OK stores all fifteen.
    for (int i = 0; i < XrefCfg::kEditableValues; ++i)
        if (i != 2 && i != 6) queue.pushEvent(L"dialog 535 type " + std::to_wstring(XrefCfg::editId(i)) + L" \"v" + std::to_wstring(i) + L"\"");
    // Pattern and text height are both still empty here. The values are checked in order, so the
    // box names number 2 and not number 6, and the dialog stays open for the events that follow.
    queue.pushEvent(L"dialog 535 ok");
    queue.pushEvent(L"dialog 535 type 3032 \"ANSI31\"");
    queue.pushEvent(L"dialog 535 type 3019 \"100\"");
    queue.pushEvent(L"dialog 535 ok");
    XrefCfg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const auto boxes = messageBoxes();
    // One box for two empty fields shows that the check stops at the first empty value; the second
    // OK passes without a message.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Der Wert f\u00fcr Schraffurmuster darf nicht leer sein!");
    CString text;
    ASSERT_TRUE(getMerchandisingValue(kMerchLayerHatch, text));
    // The hatch layer is value 1, so "OLD" has been replaced by the typed "v1".
    EXPECT_EQ(std::wstring(text), L"v1");
    ASSERT_TRUE(getMerchandisingValue(kMerchHatchPattern, text));
    EXPECT_EQ(std::wstring(text), L"ANSI31");
    ASSERT_TRUE(getMerchandisingValue(kMerchCurMarket, text));
    EXPECT_EQ(std::wstring(text), L"Markt 7");
}

// ---- drawing utilities --------------------------------------------------------------------------

TEST_F(RetailDrawing, EnsureLayerChangesTheColourKeepsTheLinetypeAndMakesCurrent) {
    db->loadLineTypeFile(L"DASHED", L"acad.lin");
    const AcDbObjectId made = ensureLayer(L"M_anno", 3, L"CONTINUOUS", false);
    ASSERT_FALSE(made.isNull());
    AcDbObjectId dashed;
    {
        AcDbObjectPointer<AcDbLinetypeTable> types(db->linetypeTableId(), AcDb::kForRead);
        types->getAt(L"DASHED", dashed);
        // The layer is made as unusable as possible: frozen, locked, off and with another
        // linetype. The scope then closes the record so that ensureLayer() can open it.
        AcDbObjectPointer<AcDbLayerTableRecord> l(made, AcDb::kForWrite);
        l->setLinetypeObjectId(dashed);
        l->setIsFrozen(true);
        l->setIsLocked(true);
        l->setIsOff(true);
    }
    // For an existing layer the same id comes back. The colour goes from 3 to 5, but the requested
    // CONTINUOUS does not replace DASHED, and the layer is thawed, unlocked and switched on. The
    // last argument makes it the current layer.
    EXPECT_EQ(ensureLayer(L"M_anno", 5, L"CONTINUOUS", true), made);
    AcDbObjectPointer<AcDbLayerTableRecord> l(made, AcDb::kForRead);
    EXPECT_EQ(l->color().colorIndex(), 5);
    EXPECT_EQ(l->linetypeObjectId(), dashed);
    EXPECT_FALSE(l->isFrozen());
    EXPECT_FALSE(l->isLocked());
    EXPECT_FALSE(l->isOff());
    EXPECT_EQ(db->clayer(), made);
    // An empty name gives a null id, so callers have to check the result before they use it.
    EXPECT_TRUE(ensureLayer(L"", 1, L"CONTINUOUS", false).isNull());
}

TEST_F(RetailDrawing, GroupsFoundInDictionaryOrderAndExplodedIntoTheList) {
    const AcDbObjectId a = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    const AcDbObjectId b = append(new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)));
    const AcDbObjectId c = append(new AcDbLine(AcGePoint3d(0, 2, 0), AcGePoint3d(1, 2, 0)));
    // The line b belongs to both groups, and "ZZ" is entered before "AA". A search in alphabetical
    // order would return the other group, so the result shows which order counts.
    const AcDbObjectId first = addGroup(L"ZZ", {a, b});
    addGroup(L"AA", {b, c});
    AcDbObjectId found;
    ASSERT_TRUE(findGroupOfEntity(b, found));
    EXPECT_EQ(found, first) << "the first group in dictionary order, not by name";
    AcDbObjectIdArray list;
    list.append(b);
    // The list already holds b, so exploding {a, b} adds just a and the result is {b, a} without a
    // duplicate. The members stay in the drawing; the group object alone is erased.
    explodeGroup(first, list);
    EXPECT_EQ(idsOf(list), (std::vector<AcDbObjectId>{b, a}));
    EXPECT_TRUE(first.isErased());
    EXPECT_EQ(groups().count(L"ZZ"), 0u);
    EXPECT_FALSE(a.isErased());
    // The line a was in "ZZ" alone and now has no group, while b would still be found through
    // "AA".
    EXPECT_FALSE(findGroupOfEntity(a, found));
}

// ---- rack hatching ------------------------------------------------------------------------------

TEST(RackGroupNames, HandleIsOnlyAPartAfterAnUnderscore) {
    // The handle has to fill a whole part of the name: "G1_2A10" does not contain 2A1 although the
    // characters occur in it. A handle in front of the first underscore does not count, and
    // neither does one in lower case.
    const struct {
        const wchar_t *name, *handle;
        bool has;
    } cases[] = {
        {L"G1_2A1", L"2A1", true},       {L"G3_2A1_2A2_2B0", L"2B0", true}, {L"G3_2A1_2A2_2B0", L"2A2", true},
        {L"2A1_G1", L"2A1", false},      {L"G1_2A10", L"2A1", false},        {L"G1_2a1", L"2A1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(rackGroupNameHasHandle(c.name, c.handle), c.has) << c.name;
}

TEST_F(RetailDrawing, HatchCopiedPlacedLikeTheRackThenMovedByType) {
    const AcDbObjectId defId = rackDefinition();
    // Even scale, rotation and an offset are combined, so that a copy which misses one of the
    // three, or applies them in the wrong order, lands somewhere else.
    const AcDbObjectId rack = addRack(defId, {500, 500, 0}, AcGeScale3d(2, 2, 2), kPi / 6);
    // The tokens are Enter for the hatch type, the rack, and Enter to end the selection. The type
    // accepted this way puts the hatch on M_hatch_racks.
    type({L"", pick(rack), L""});
    aced::runTypedCommand(L"_ARCH_HATCH_RACK");
    const auto hatches = modelSpaceOf<AcDbHatch>();
    ASSERT_EQ(hatches.size(), 1u) << aced::output::captured();
    {
        AcDbObjectPointer<AcDbHatch> h(hatches[0], AcDb::kForRead);
        EXPECT_EQ(layerOf(*h), L"M_hatch_racks");
        // Colour 256 is ByLayer, so the hatch shows the colour of its layer, which is checked
        // below to be 252.
        EXPECT_EQ(h->colorIndex(), 256);
        EXPECT_FALSE(h->associative());
        EXPECT_TRUE(h->isSolidFill());
        double area = 0;
        h->getArea(area);
        // Scale 2 in both directions makes the area four times as large: 4 x 800,000 = 3,200,000.
        EXPECT_NEAR(area, 4 * 1000 * 800, 1e-3);
        Adesk::Int32 loopType = 0;
        AcGePoint2dArray pts;
        AcGeDoubleArray bulges;
        ASSERT_EQ(h->getLoopAt(0, loopType, pts, bulges), Acad::eOk);
        // The second corner is 1000,0 in the block. Scaled it is 2000 long, turned by 30 degrees
        // it is 1732.05,1000, and moved by 500,500 it ends at 2232.05,1500.
        EXPECT_NEAR(pts[1].x, 500 + 2000 * std::cos(kPi / 6), 1e-6);
        EXPECT_NEAR(pts[1].y, 500 + 2000 * std::sin(kPi / 6), 1e-6);
    }
    {
        AcDbObjectPointer<AcDbLayerTableRecord> l(layer(L"M_hatch_racks"), AcDb::kForRead);
        EXPECT_EQ(l->color().colorIndex(), 252);
    }
    {
        AcDbObjectPointer<AcDbBlockTableRecord> model(db->modelSpaceId(), AcDb::kForRead);
        AcDbSortentsTable* order = nullptr;
        ASSERT_EQ(acdbGetSortentsTable(model.object(), order, AcDb::kForRead), Acad::eOk);
        AcDbObjectIdArray drawn;
        order->getFullDrawOrder(drawn);
        order->close();
        // The full draw order begins with the object at the bottom, so the first entry is covered
        // by the ones after it.
        EXPECT_EQ(drawn[0], hatches[0]) << "below the rack";
    }
    const auto made = groups();
    // A group name is "G", the number of racks and then their handles, joined by underscores; one
    // rack gives "G1_" and its handle.
    ASSERT_EQ(made.count(L"G1_" + handleOf(rack)), 1u);
    EXPECT_EQ(made.at(L"G1_" + handleOf(rack)), (std::vector<AcDbObjectId>{rack, hatches[0]}));

    // Type 2 afterwards only moves that hatch.
    type({L"2", pick(rack), L""});
    aced::runTypedCommand(L"_ARCH_HATCH_RACK");
    // The same id as before shows that the existing hatch was put on the other layer and no second
    // copy was made. The group count below shows the same for the group.
    ASSERT_EQ(modelSpaceOf<AcDbHatch>(), hatches);
    AcDbObjectPointer<AcDbHatch> h(hatches[0], AcDb::kForRead);
    EXPECT_EQ(layerOf(*h), L"M_hatch_racks_aktion");
    EXPECT_EQ(h->colorIndex(), 256);
    EXPECT_EQ(groups().size(), 1u);
}

TEST_F(RetailDrawing, HatchingRefusesWhatItCannotPlace) {
    const AcDbObjectId defId = rackDefinition();
    // This block has the furniture attributes but a line in place of a hatch, so the rack is
    // accepted and the search for its hatch comes up empty.
    addBlock(L"BARE", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))});
    const AcDbObjectId bare = addRack(addDefinition(L"BARE-1", L"BARE"), {0, 0, 0});
    const AcDbObjectId uneven = addRack(defId, {5000, 0, 0}, AcGeScale3d(2, 1, 1));

    // No rack is queued here, because a wrong type ends the command before it asks for racks.
    type({L"3"});
    aced::runTypedCommand(L"_ARCH_HATCH_RACK");
    EXPECT_EQ(messageBoxes(), (std::vector<std::wstring>{L"Only the values 1 and 2 are allowed"}));

    // Without this the box about the allowed values would still be in the list that is compared
    // below.
    win::ui::clearTranscript();
    // Both racks go into one selection: the one without a hatch is reported on the command line,
    // and the command still goes on to the next one, which gets the message box.
    type({L"1", pick(bare), pick(uneven), L""});
    aced::runTypedCommand(L"_ARCH_HATCH_RACK");
    EXPECT_NE(aced::output::captured().find(L"\nNo hatch definition found in MV-Block with handle: " + handleOf(bare)),
              std::wstring::npos);
    EXPECT_EQ(messageBoxes(), (std::vector<std::wstring>{L"Hatch cannot be unevenly scaled!"}));
    EXPECT_TRUE(modelSpaceOf<AcDbHatch>().empty());
    // Without a copy the new group holds the rack alone.
    const auto made = groups();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.begin()->second, (std::vector<AcDbObjectId>{uneven}));
}

TEST_F(RetailDrawing, ExplodeGroupOfAPickedEntity) {
    const AcDbObjectId a = append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    const AcDbObjectId outside = append(new AcDbLine(AcGePoint3d(0, 5, 0), AcGePoint3d(1, 5, 0)));
    const AcDbObjectId groupId = addGroup(L"G1_X", {a});
    // The line outside comes first: the command must refuse it and leave the group in place for
    // the second run.
    type({pick(outside)});
    aced::runTypedCommand(L"_ARCH_EXPLODE_GROUP");
    EXPECT_EQ(messageBoxes(), (std::vector<std::wstring>{L"Entity does not belong to a group!"}));
    type({pick(a)});
    aced::runTypedCommand(L"_ARCH_EXPLODE_GROUP");
    EXPECT_TRUE(groupId.isErased());
    EXPECT_FALSE(a.isErased());
    EXPECT_TRUE(groups().empty());
}

// ---- rack labels --------------------------------------------------------------------------------

TEST(RackRowGeometry, LabelBesideTheLongSideAtEachQuarterTurn) {
    // The fields before theta are the input, the rest is what is expected: the text direction, the
    // size of the row, the ends p1 and p2 of the label line, and p3 to show on which side the
    // label grows.
    struct Case {
        const char* desc;
        AcGePoint3d lo, hi;
        double rotation;
        AcGePoint3d pick;
        double theta, length, depth;
        AcGePoint3d p1, p2, p3;
    };
    const Case cases[] = {
        {"0, below", {0, 0, 0}, {3000, 800, 0}, 0, {1500, -500, 0}, 0, 3000, 800, {0, -25, 0}, {3000, -25, 0}, {0, -125, 0}},
        {"0, above", {0, 0, 0}, {3000, 800, 0}, 0, {1500, 2000, 0}, 0, 3000, 800, {0, 925, 0}, {3000, 925, 0}, {0, 1025, 0}},
        {"90", {-800, 0, 0}, {0, 3000, 0}, kPi / 2, {500, 1500, 0}, kPi / 2, 3000, 800, {25, 0, 0}, {25, 3000, 0}, {125, 0, 0}},
        {"180: not upside down", {-3000, -800, 0}, {0, 0, 0}, kPi, {-1500, -2000, 0}, 0, 3000, 800,
         {-3000, -825, 0}, {0, -825, 0}, {-3000, -925, 0}},
        {"270", {0, -3000, 0}, {800, 0, 0}, 3 * kPi / 2, {1500, -1500, 0}, kPi / 2, 3000, 800,
         {825, -3000, 0}, {825, 0, 0}, {925, -3000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        AcDbExtents box;
        box.addPoint(c.lo);
        box.addPoint(c.hi);
        RackRow row;
        // For a row at 90 or 270 degrees the height of the box is the length of the row. Rows at
        // 180 and 270 degrees give the text directions 0 and 90 degrees, so the label can be read
        // from below or from the right.
        ASSERT_TRUE(measureRackRow(box, c.rotation, row));
        EXPECT_NEAR(row.theta, c.theta, 1e-9);
        EXPECT_NEAR(row.length, c.length, 1e-6);
        EXPECT_NEAR(row.depth, c.depth, 1e-6);
        // With text height 100 the line p1-p2 keeps 25 from the row, as in y = -25 below it. Above
        // a row 800 deep it lies at 800 + 25 + 100 = 925. In the five cases p3 is 100 further out
        // than p1.
        const RackLabelPoints p = rackLabelPoints(row, c.pick, 100);
        EXPECT_TRUE(p.p1.distanceTo(c.p1) < 1e-6) << p.p1.x << "," << p.p1.y;
        EXPECT_TRUE(p.p2.distanceTo(c.p2) < 1e-6) << p.p2.x << "," << p.p2.y;
        EXPECT_TRUE(p.p3.distanceTo(c.p3) < 1e-6) << p.p3.x << "," << p.p3.y;
    }
    AcDbExtents box;
    box.addPoint({0, 0, 0});
    box.addPoint({1000, 1000, 0});
    RackRow row;
    // At 45 degrees the extents no longer follow the sides of the row, so length and depth cannot
    // be read from the box and the call fails.
    EXPECT_FALSE(measureRackRow(box, kPi / 4, row));
}

class RackLabels : public RetailDrawing {
protected:
    void SetUp() override {
        RetailDrawing::SetUp();
        // The label is expected to take its height from this drawing setting, not from the text
        // that is picked as its source.
        db->setTextsize(100);
        const AcDbObjectId defId = rackDefinition();
        // The racks are 1000 wide and stand at x = 0, 1000 and 2000, so they touch and form one
        // row of 3000 x 800.
        for (int i = 0; i < 3; ++i) racks.push_back(addRack(defId, {1000.0 * i, 0, 0}));
    }
    // From left to right, which is also the order in which the tests pick them and expect their
    // handles in a group name.
    std::vector<AcDbObjectId> racks;
};

TEST_F(RackLabels, TextLabelRegroupsOlderGroupsAndHangsBelowTheRow) {
    const AcDbObjectId oldHatch = append(rectangleHatch(10, 10));
    const AcDbObjectId oldLabel = append(new AcDbText(AcGePoint3d(0, 2000, 0), L"Alt"));
    // Two racks already belong to groups of their own, one with a hatch and one with a label, and
    // the third belongs to none. Regrouping has to erase both groups but carry their other members
    // over.
    const AcDbObjectId first = addGroup((L"G1_" + handleOf(racks[0])).c_str(), {racks[0], oldHatch});
    const AcDbObjectId second = addGroup((L"G1_" + handleOf(racks[1])).c_str(), {racks[1], oldLabel});
    const AcDbObjectId source = append(new AcDbText(AcGePoint3d(0, -3000, 0), L"Obst"));
    // The order follows the prompts: the source text, the racks, Enter to end the selection, and a
    // point below the row that chooses the side of the label.
    type({pick(source), pick(racks[0]), pick(racks[1]), pick(racks[2]), L"", L"1500,-500"});
    aced::runTypedCommand(L"_ARCH_GROUP_RACKS_TEXT");
    EXPECT_TRUE(first.isErased());
    EXPECT_TRUE(second.isErased());
    const std::wstring name = L"G3_" + handleOf(racks[0]) + L"_" + handleOf(racks[1]) + L"_" + handleOf(racks[2]);
    const auto made = groups();
    ASSERT_EQ(made.count(name), 1u) << aced::output::captured();
    const auto texts = modelSpaceOf<AcDbMText>();
    ASSERT_EQ(texts.size(), 1u);
    // The racks come first, then what the old groups brought along, and the new label last. The
    // two lines drawn at the ends are not members.
    EXPECT_EQ(made.at(name), (std::vector<AcDbObjectId>{racks[0], racks[1], racks[2], oldHatch, oldLabel, texts[0]}));
    AcDbObjectPointer<AcDbMText> label(texts[0], AcDb::kForRead);
    EXPECT_EQ(std::wstring(label->contentsConst()), L"Obst");
    // The label sits in the middle between 0,-25 and 3000,-25. It is attached at its top centre,
    // so its text hangs down from there, and it is as wide as the row.
    EXPECT_TRUE(label->location().isEqualTo({1500, -25, 0}));
    EXPECT_EQ(label->textHeight(), 100);
    EXPECT_EQ(label->attachment(), AcDbMText::kTopCenter);
    EXPECT_NEAR(label->width(), 3000, 1e-9);
    std::vector<std::pair<double, double>> ticks;
    // No other line was added to the model space in this test, so the lines found here are the two
    // end ticks, each going from y = -25 down to -125.
    for (AcDbObjectId id : modelSpaceOf<AcDbLine>()) {
        AcDbObjectPointer<AcDbLine> l(id, AcDb::kForRead);
        ticks.emplace_back(l->startPoint().y, l->endPoint().y);
    }
    EXPECT_EQ(ticks, (std::vector<std::pair<double, double>>{{-25, -125}, {-25, -125}}));
}

TEST_F(RackLabels, RacksOfDifferentRotationsAreLeftAlone) {
    {
        AcDbObjectPointer<AecDbMvBlockRef> r(racks[2], AcDb::kForWrite);
        r->setRotation(0.5);
    }
    const AcDbObjectId groupId = addGroup((L"G1_" + handleOf(racks[0])).c_str(), {racks[0]});
    const AcDbObjectId source = append(new AcDbText(AcGePoint3d(0, -3000, 0), L"Obst"));
    // No label point is queued, because the command stops at the differing angles before it asks
    // for one.
    type({pick(source), pick(racks[0]), pick(racks[2]), L""});
    aced::runTypedCommand(L"_ARCH_GROUP_RACKS_TEXT");
    EXPECT_EQ(messageBoxes(), (std::vector<std::wstring>{L"The blocks selected do not have the same rotation angle!"}));
    // The rotations are compared before any old group is exploded, so a refusal leaves the drawing
    // as it was.
    EXPECT_FALSE(groupId.isErased());
    EXPECT_EQ(groups().size(), 1u);
}

// ---- multi-block insertion ----------------------------------------------------------------------

TEST_F(RetailDrawing, InsertionMarkersAndTheLayerOfTheCopies) {
    const std::vector<CString> excluded = {L"0", L"METER_LINE", L"ZUORDNUNG", L"M_BIB_TEXT"};
    // Sets the layer and returns the entity, so it can be used inside the entity list. The layer
    // has to exist already, which is why the loop below makes the layers first.
    auto on = [](AcDbEntity* e, const wchar_t* layer) {
        e->setLayer(layer);
        return e;
    };
    for (const wchar_t* l : {L"M_point", L"METER_LINE", L"ZUORDNUNG", L"M_BIB_TEXT", L"RACKS", L"OTHER"}) ensureLayer(l, 7, L"", false);
    const AcDbObjectId only = addBlock(L"ONLY",
                                       {on(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), L"METER_LINE"),
                                        on(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)), L"zuordnung"),
                                        on(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5), L"M_point"),
                                        on(new AcDbCircle(AcGePoint3d(100, 0, 0), AcGeVector3d::kZAxis, 5), L"M_point")},
                                       false);
    std::vector<AcGePoint3d> points{AcGePoint3d::kOrigin};
    CString layerOut;
    // The count includes the origin that is in the list from the start. The circle at 0,0 adds
    // nothing to it, and the one at 100,0 makes it two.
    EXPECT_EQ(collectInsertionMarkers(only, L"CIRCLE", L"M_point", points, excluded, layerOut), 2);
    // Both lines are on excluded layers and the rest are circles, so nothing is left to name a
    // layer and the result falls back to "0".
    EXPECT_EQ(std::wstring(layerOut), L"0");
    const AcDbObjectId racks = addBlock(L"RACKS",
                                        {on(new AcDbCircle(AcGePoint3d(7, 7, 0), AcGeVector3d::kZAxis, 5), L"OTHER"),
                                         on(rectangleHatch(10, 10), L"RACKS")},
                                        false);
    // The first call added its markers to the list, so it is set back to the origin alone.
    points.assign(1, AcGePoint3d::kOrigin);
    // The circle is not on M_point and so is no marker; the count stays at one. It comes before
    // the hatch on a layer that is not excluded, yet the hatch gives the layer.
    EXPECT_EQ(collectInsertionMarkers(racks, L"CIRCLE", L"M_point", points, excluded, layerOut), 1);
    EXPECT_EQ(std::wstring(layerOut), L"RACKS") << "circles never decide the layer";
}

class MultiBlock : public RetailDrawing {
protected:
    void SetUp() override {
        RetailDrawing::SetUp();
        ensureLayer(L"M_point", 7, L"", false);
        ensureLayer(L"RACKS", 7, L"", false);
        auto* hatch = rectangleHatch(1000, 800);
        hatch->setLayer(L"RACKS");
        // Together with the origin the block has three points to be held at, in this order: 0,0,
        // then 100,0, then 0,50. The layers above must exist before the entities are put on them.
        auto* first = new AcDbCircle(AcGePoint3d(100, 0, 0), AcGeVector3d::kZAxis, 5);
        first->setLayer(L"M_point");
        auto* second = new AcDbCircle(AcGePoint3d(0, 50, 0), AcGeVector3d::kZAxis, 5);
        second->setLayer(L"M_point");
        addBlock(L"SHELF", {hatch, first, second});
        addDefinition(L"SHELF-1", L"SHELF");
    }
    // Lists location and layer of the references in model space order, which is the order in which
    // they were placed.
    std::vector<std::pair<AcGePoint3d, std::wstring>> placed() {
        std::vector<std::pair<AcGePoint3d, std::wstring>> result;
        for (AcDbObjectId id : modelSpaceOf<AecDbMvBlockRef>()) {
            AcDbObjectPointer<AecDbMvBlockRef> r(id, AcDb::kForRead);
            result.emplace_back(r->location(), layerOf(*r));
        }
        return result;
    }
};

TEST_F(MultiBlock, NextAndPrevHoldTheBlockAtItsMarkers) {
    type({L"SHELF", L"Next", L"1000,0", L"Next", L"2000,0", L"Next", L"3000,0", L"Prev", L"4000,0", L""});
    aced::runTypedCommand(L"_ARCH_MULTIBLOCK");
    const auto refs = placed();
    ASSERT_EQ(refs.size(), 4u) << aced::output::captured();
    // A copy is placed at the picked point minus the current marker. Next goes to 100,0 and 1000 -
    // 100 = 900; Next to 0,50 gives 2000,-50; a third Next wraps round to the origin and gives
    // 3000,0; Prev goes back to 0,50 and gives 4000,-50.
    const AcGePoint3d expected[] = {{900, 0, 0}, {2000, -50, 0}, {3000, 0, 0}, {4000, -50, 0}};
    for (std::size_t i = 0; i < refs.size(); ++i) {
        EXPECT_TRUE(refs[i].first.isEqualTo(expected[i])) << i << ": " << refs[i].first.x << "," << refs[i].first.y;
        EXPECT_EQ(refs[i].second, L"RACKS");
    }
}

TEST_F(MultiBlock, ScaleAndAngleFromTheRegistryMoveTheMarker) {
    SetPlavexOtherProduct(L"Holdrak AEC Modules");
    ZubCRegValues registry(1);
    ASSERT_TRUE(registry.SetSection(L"MultiBlock", L""));
    registry.SetPlvxRegVarString(L"XScale", L"2");
    registry.SetPlvxRegVarString(L"Winkel", L"90");
    registry.SetPlvxRegVarString(L"YScale", L"0");  // reads 0: the scale before (1) stays
    type({L"", L"Next", L"0,0", L""});
    aced::runTypedCommand(L"_ARCH_MULTIBLOCK");
    const auto refs = placed();
    ASSERT_EQ(refs.size(), 1u) << aced::output::captured();
    // The marker 100,0 becomes 200,0 by the X scale of 2 and 0,200 by the turn of 90 degrees. For
    // that point to lie on 0,0 the block has to go to 0,-200.
    EXPECT_TRUE(refs[0].first.isEqualTo({0, -200, 0})) << refs[0].first.x << "," << refs[0].first.y;
    AcDbObjectPointer<AecDbMvBlockRef> r(modelSpaceOf<AecDbMvBlockRef>()[0], AcDb::kForRead);
    EXPECT_EQ(r->scale(), AcGeScale3d(2, 1, 1));
    // The registry holds the angle in degrees, the reference in radians.
    EXPECT_NEAR(r->rotation(), kPi / 2, 1e-12);
}

TEST_F(MultiBlock, DialogTurnsByQuarterAndStoresOnConfirmation) {
    ArchMultiBlockDlg dialog(nullptr);
    dialog.m_angleText = L"300";
    dialog.rotateBy90();
    // 300 + 90 = 390 is brought back below 360, and the result is written with two decimals.
    EXPECT_EQ(std::wstring(dialog.m_angleText), L"30.00");

    auto& queue = win::ui::inputQueue();
    queue.pushEvent(L"dialog 18822 type 1001 \"3\"");
    queue.pushEvent(L"dialog 18822 type 1003 \"45\"");
    queue.pushEvent(L"dialog 18822 ok");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    SetPlavexOtherProduct(L"Holdrak AEC Modules");
    ZubCRegValues registry(1);
    ASSERT_TRUE(registry.SetSection(L"MultiBlock", L""));
    std::map<std::wstring, std::wstring> stored;
    for (const wchar_t* name : {L"Block", L"XScale", L"YScale", L"Winkel", L"LastBlock"}) {
        CString text;
        registry.GetPlvxRegVarString(name, text);
        stored[name] = text.GetString();
    }
    // Typed values are stored as they were typed, "3" and not "3.00", while the untouched YScale
    // keeps its earlier text. The typed 45 has replaced the 30.00 left by the turn above.
    EXPECT_EQ(stored, (std::map<std::wstring, std::wstring>{
                          {L"Block", L"1"}, {L"XScale", L"3"}, {L"YScale", L"1.00"}, {L"Winkel", L"45"}, {L"LastBlock", L"SHELF-1"}}));
}

TEST_F(RetailDrawing, MultiBlockWithoutDefinitions) {
    // No dictionary: nothing is offered, silently; an empty one: message 32.
    type({L"", L""});
    aced::runTypedCommand(L"_ARCH_MULTIBLOCK");
    EXPECT_TRUE(messageBoxes().empty());
    {
        // The scope closes the dictionary before the next run. The entry is added just when it is
        // not there yet, so the test holds whether or not the first run made one.
        AcDbObjectPointer<AcDbDictionary> nod(db->namedObjectsDictionaryId(), AcDb::kForWrite);
        if (!nod->has(kAecMvBlockDefs)) {
            auto* dict = new AcDbDictionary;
            AcDbObjectId id;
            ASSERT_EQ(nod->setAt(kAecMvBlockDefs, dict, id), Acad::eOk);
            dict->close();
        }
    }
    type({L"", L""});
    aced::runTypedCommand(L"_ARCH_MULTIBLOCK");
    // The transcript was not cleared between the runs, so this single box also shows that the
    // first one stayed silent.
    EXPECT_EQ(messageBoxes(), (std::vector<std::wstring>{std::wstring(melvorText(32))}));
}

}  // namespace
