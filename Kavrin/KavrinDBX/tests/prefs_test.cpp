// The room settings of a drawing: the standard set-up with its defaults, filing through DWG and
// DXF (with the raising of older objects) and copies into other drawings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbDwgMemoryFiler.h"
#include "AcDbDictionary.h"
#include "AcDbDxfItemFiler.h"
#include "AcDbIdMapping.h"
#include "AcDbLayerTable.h"
#include "ArchCPreferences.h"
#include "CBodenbelag_Common.h"
#include "CHierarchiebez_Common.h"
#include "CRaumbez_Common.h"
#include "QuorvelSpacePrefs.h"
#include "ZubLayerKeys.h"
#include "ZubPlvxDict.h"
#include "ZubSpacesApp.h"
#include "kavrax_fixture.h"

namespace {

using kavraxtest::WorkingDrawing;
using P = QuorvelSpacePrefs;

// Checks that a drawing's room settings start with fixed defaults, come through DWG and DXF
// filing, and reach other drawings by copy or deep clone. The fixture runs the standard set-up on
// the working drawing and keeps the id of the settings object; tests change members through static
// accessors that take the drawing. The filing tests open the object by that id, write it to a
// filer, read it into a settings object on the stack and compare the member stores. Objects of an
// older version are imitated by writing the version number and the store by hand.
std::vector<std::wstring> texts(const CStringArray& array) {
    std::vector<std::wstring> out;
    for (int i = 0; i < array.GetSize(); ++i) out.emplace_back(array[i].GetString());
    return out;
}

// The getter fills an array passed to it; the conversion to a vector lets a test compare a whole
// list, with its order, in one expectation.
std::vector<std::wstring> stringArray(P::eCStringArrayMember index, AcDbDatabase* db) {
    CStringArray array;
    P::getCStringArrayMember(index, array, db);
    return texts(array);
}

// The store's DXF items: two stores hold the same members when these are equal.
AcDbDxfItemList itemsOf(const ZUB_CStdMember& store) {
    // The comparison is only as complete as dxfOutStdMember: a member that it does not write could
    // differ unnoticed.
    AcDbDxfItemFiler filer;
    store.dxfOutStdMember(&filer);
    return filer.items();
}

// Gives write access to the store of a settings object that is in no drawing and so cannot be
// reached by the static setters. The cast is valid because the caller passes an object that is not
// const.
ZUB_CStdMember& storeOf(P& prefs) { return const_cast<ZUB_CStdMember&>(prefs.getStdMember()); }

// The 17 default tags, compared with their order. OlderObjectsAreRaisedToTheCurrentVersion uses 16
// and 18 tags, one fewer and one more, so a change of this list affects that test too.
const std::vector<std::wstring> kTags = {L"WOHNBEZ", L"NUMMER", L"NUMMER_2", L"ZIMMER", L"BODEN", L"M2",
                                         L"M1",      L"RBNR",   L"RBNR_2",   L"W_RH",   L"W_M3",  L"OKFB",
                                         L"OKRB",    L"RAUMART", L"M2_B",    L"M2_OE",  L"M2_MR"};
// Each default column is also one of the tags above.
const std::vector<std::wstring> kColumns = {L"RBNR", L"ZIMMER", L"RAUMART", L"M2", L"W_M3"};

class RoomSettings : public WorkingDrawing {
protected:
    // The base class comes first because it provides db. A failed ASSERT in SetUp keeps the test
    // body from running, so the tests may use id without checking it for null.
    void SetUp() override {
        WorkingDrawing::SetUp();
        ASSERT_EQ(CZubAecSpacesApp::initStandardDictEntries(db.get()), 1);
        id = P::getObjectId(db.get());
        ASSERT_FALSE(id.isNull());
    }
    AcDbObjectId id;
};

TEST_F(RoomSettings, StandardSetUpMakesLayersSettingsAndStandardEntries) {
    for (const wchar_t* key : {L"Kavrin", L"KavrinTag"}) {
        CString layer;
        ASSERT_EQ(ZUB_getLayerNameFromKey(key, layer, db.get()), 1) << key;
        EXPECT_STREQ(layer.GetString(), key);
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db->getLayerTable(table, AcDb::kForRead), Acad::eOk);
        // The key giving a layer name is not enough; the layer itself must be in the drawing's
        // layer table.
        EXPECT_TRUE(table->has(key)) << key;
        table->close();
    }
    EXPECT_FALSE(ArchCBodenbelag::getIdSTANDARD(db.get()).isNull());
    EXPECT_FALSE(ArchCRaumbezeichnung::getIdSTANDARD(db.get()).isNull());
    EXPECT_FALSE(ArchCHierarchiebezeichnung::getIdSTANDARD(db.get()).isNull());
    EXPECT_EQ(P::getbInitStandardDone(db.get()), 1);

    // The default is 0, so the 1 set here would be lost if the second set-up wrote the defaults
    // again.
    P::setIntMember(P::kTraceableMode, 1, db.get());
    ASSERT_EQ(CZubAecSpacesApp::initStandardDictEntries(db.get()), 1);
    EXPECT_EQ(P::getObjectId(db.get()), id) << "a second call makes no new settings";
    EXPECT_EQ(P::getIntMember(P::kTraceableMode, db.get()), 1) << "nor resets them";
}

TEST_F(RoomSettings, NewSettingsHoldTheDefaults) {
    struct IntCase {
        P::eIntMember index;
        int value;
    };
    for (const IntCase& c : {IntCase{P::kAddSketch, 1}, {P::kAddTraceable, 1}, {P::kEvaluationKind, 0},
                             {P::kTraceableMode, 0}, {P::kAccessNeedUpdate, 0}, {P::kShowPrimitives, 1},
                             {P::kRoomNumberIncrement, 1}, {P::kTreeSwitch3, 0}, {P::kAutoGrossArea, 1},
                             {P::kIntStored17, 1}, {P::kLayerPatternCount, 0}})
        EXPECT_EQ(P::getIntMember(c.index, db.get()), c.value) << "int " << c.index;
    // Listed in the order of the enumeration and indexed up to kDoubleCount: a new double member
    // needs its default here, or the loop reads past the end of the array.
    const double doubles[] = {0.01, 0.005, 2.5, 1.8, 2.8, 0.5, 1.0, 0.001, 0.0};
    for (int i = 0; i < P::kDoubleCount; ++i)
        EXPECT_DOUBLE_EQ(P::getDoubleMember(static_cast<P::eDoubleMember>(i), db.get()), doubles[i]) << "double " << i;
    // Without the spaces application the texts by number are empty.
    const wchar_t* strings[] = {L"0", L"0", L"", L"%%p0.00", L"-0.12", L"RH= ", L"", L"", L"", L""};
    // The same rule holds for the texts: the list must have an entry for each index below
    // kStringCount. In the fourth text, %%p is AutoCAD's code for the plus-minus sign.
    for (int i = 0; i < P::kStringCount; ++i)
        EXPECT_STREQ(P::getCStringMember(static_cast<P::eCStringMember>(i), db.get()).GetString(), strings[i])
            << "string " << i;
    // The set-up creates standard designations in the drawing, yet new settings refer to none of
    // them.
    for (int i = 0; i < P::kIdCount; ++i)
        EXPECT_TRUE(P::getObjectIdMember(static_cast<P::eObjectIdMember>(i), db.get()).isNull()) << "id " << i;

    const AcGeDoubleArray heights = P::getDoubleArrayMember(P::kRoomStampHeight, db.get());
    // An ASSERT, because the next line indexes the three entries.
    ASSERT_EQ(heights.length(), 3);
    EXPECT_EQ((std::vector<double>{heights[0], heights[1], heights[2]}), (std::vector<double>{5.0, 3.5, 2.5}));
    EXPECT_EQ(P::getDoubleArrayMember(P::kHierStampHeight, db.get())[0], 7.0);
    EXPECT_EQ(P::getIntArrayMember(P::kRoomStampShown, db.get()).length(), 3);
    EXPECT_EQ(stringArray(P::kRoomStampLayers, db.get()), (std::vector<std::wstring>{L"B_125A", L"B_126A", L"B_127A"}));
    EXPECT_EQ(stringArray(P::kHierStampLayers, db.get()), (std::vector<std::wstring>{L"B_125A", L"B_126A", L"B_127A"}));
    EXPECT_EQ(stringArray(P::kRoomStampBlocks, db.get()), (std::vector<std::wstring>{L"", L"", L""}));
    EXPECT_EQ(stringArray(P::kAttributeTags, db.get()), kTags);
    EXPECT_EQ(stringArray(P::kEvaluationColumns, db.get()), kColumns);
    EXPECT_TRUE(stringArray(P::kLayerPatterns, db.get()).empty());
    EXPECT_EQ(P::getNumRoomsToUpdate(db.get()), 0);
}

TEST_F(RoomSettings, CopyIntoAnotherDrawingCarriesTheMembers) {
    // 2.65 is not among the default doubles, so finding it in the other drawing proves a copy and
    // not a fresh set of defaults.
    P::setDoubleMember(P::kRoomHeight, 2.65, db.get());
    // This drawing has had no standard set-up, so copyToOtherDrawing has to provide the settings
    // object as well as the values.
    AcDbDatabase other(true, true);
    P* source = nullptr;
    ASSERT_EQ(acdbOpenObject(source, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(source->copyToOtherDrawing(&other), 1);
    source->close();
    EXPECT_DOUBLE_EQ(P::getDoubleMember(P::kRoomHeight, &other), 2.65);
    EXPECT_EQ(stringArray(P::kAttributeTags, &other), kTags);
}

TEST_F(RoomSettings, DwgFilersCarryTheRegistriesOnlyForCopyAndUndo) {
    AcDbObjectIdArray rooms;
    // The id of model space serves as the entry; it is no room, but the test only counts what
    // comes back.
    rooms.append(db->modelSpaceId());
    P::setIdArrayRoom(rooms, db.get());
    P::appendIdRoomToUpdate(db->modelSpaceId(), 0x11, db.get());
    P::setDoubleMember(P::kRoomHeight, 3.1, db.get());

    for (AcDb::FilerType type : {AcDb::kFileFiler, AcDb::kCopyFiler, AcDb::kUndoFiler}) {
        SCOPED_TRACE(static_cast<int>(type));
        P* source = nullptr;
        ASSERT_EQ(acdbOpenObject(source, id, AcDb::kForRead), Acad::eOk);
        AcDbDwgMemoryFiler filer(type, db.get());
        ASSERT_EQ(source->dwgOutFields(&filer), Acad::eOk);
        // The same filer is written and then read, so it has to go back to its start in between.
        filer.rewind();
        P copy;
        EXPECT_EQ(copy.dwgInFields(&filer), Acad::eOk);
        EXPECT_EQ(itemsOf(copy.getStdMember()), itemsOf(source->getStdMember()));
        // The list of rooms is left out of a drawing file but kept for copy and undo: one entry
        // goes in, and 0 come back from the file filer against 1 from the other two. The equal
        // stores above show that this list is kept outside the store.
        EXPECT_EQ(copy.idArrayRoomDirect().length(), type == AcDb::kFileFiler ? 0 : 1);
        EXPECT_EQ(copy.version(), 14);
        source->close();
    }
}

// Files the settings out as DXF; the items and the index of the subclass marker.
AcDbDxfItemList dxfItems(AcDbObjectId id, AcDbDatabase* db, std::size_t& marker) {
    P* source = nullptr;
    EXPECT_EQ(acdbOpenObject(source, id, AcDb::kForRead), Acad::eOk);
    AcDbDxfItemFiler out(AcDb::kFileFiler, db);
    EXPECT_EQ(source->dxfOutFields(&out), Acad::eOk);
    source->close();
    AcDbDxfItemList items = out.items();
    // If the marker is missing the loop ends with marker equal to items.size(), so a caller must
    // check the index before using it.
    for (marker = 0; marker < items.size(); ++marker)
        if (items[marker] == AcDbDxfItem::ofText(100, L"ARCHCRAUMPREFS")) break;
    return items;
}

TEST_F(RoomSettings, DxfRoundTripAndAMissingVersionGroup) {
    P::setCStringMember(P::kDbConnection, L"DSN=rooms", db.get());
    std::size_t marker = 0;
    AcDbDxfItemList items = dxfItems(id, db.get(), marker);
    ASSERT_LT(marker + 1, items.size());
    // The version number must follow the subclass marker directly; the reader depends on that
    // position.
    EXPECT_EQ(items[marker + 1], AcDbDxfItem::ofInt(70, 14));

    P copy;
    AcDbDxfItemFiler in(AcDb::kFileFiler, db.get());
    in.setItems(items);
    EXPECT_EQ(copy.dxfInFields(&in), Acad::eOk);
    EXPECT_STREQ(copy.getStdMember().getCStringMember(P::kDbConnection).GetString(), L"DSN=rooms");
    EXPECT_STREQ(copy.getcStrUnicName().GetString(), L"RAUMPREFS");

    // Removes just the version item, so the reader meets the first item of the store where it
    // expects group code 70. It must stop with an error and not take the data for some default
    // version.
    items.erase(items.begin() + static_cast<long>(marker) + 1);
    P broken;
    AcDbDxfItemFiler bad(AcDb::kFileFiler, db.get());
    bad.setItems(items);
    EXPECT_EQ(broken.dxfInFields(&bad), Acad::eInvalidDxfCode);
    EXPECT_EQ(std::wstring(bad.errorMessage()), L"\nError: expected group code 70");
}

// Settings of version 1 with changed values and `tagCount` tags, in DXF and in DWG (file filer).
TEST_F(RoomSettings, OlderObjectsAreRaisedToTheCurrentVersion) {
    // Neither count is the current 17, so both a shorter and a longer list must be replaced as a
    // whole.
    for (int tagCount : {16, 18}) {
        P old;
        ZUB_CStdMember& m = storeOf(old);
        // The members from here on get values that differ from those expected after raising, for
        // example 7 against 1 for the room number increment and 0.9 against 0.5 for the subtract
        // limit. A member that raising skipped would therefore fail.
        m.setIntMember(P::kAccessNeedUpdate, 0, 0);
        m.setIntMember(P::kRoomNumberIncrement, 7, 0);
        m.setIntMember(P::kAutoGrossArea, 0, 0);
        m.setIntMember(P::kShowPrimitives, 0, 0);
        m.setDoubleMember(P::kSubtractLimit, 0.9, 0);
        m.setDoubleMember(P::kAreaFactor, 0.97, 0);
        m.setDoubleMember(P::kTolFindRooms, 0.5, 0);
        m.setCStringMember(P::kHeightPrefix, L"H ", 0);
        CStringArray tags, columns;
        for (int i = 0; i < tagCount; ++i) tags.Add(L"T");
        columns.Add(L"T");
        m.setCStringArrayMember(P::kAttributeTags, tags, 0);
        m.setCStringArrayMember(P::kEvaluationColumns, columns, 0);

        // Shared by the DXF and the DWG case, so both ways of reading must raise an object to the
        // same values.
        const auto expectRaised = [](const P& read) {
            const ZUB_CStdMember& r = read.getStdMember();
            EXPECT_EQ(read.version(), 14);
            // Raising does not simply restore the defaults: new settings hold 0 here, while a
            // raised object gets 1.
            EXPECT_EQ(r.getIntMember(P::kAccessNeedUpdate), 1);
            EXPECT_EQ(r.getIntMember(P::kShowPrimitives), 1);
            EXPECT_EQ(r.getIntMember(P::kRoomNumberIncrement), 1);
            EXPECT_EQ(r.getIntMember(P::kAutoGrossArea), 1);
            EXPECT_DOUBLE_EQ(r.getDoubleMember(P::kSubtractLimit), 0.5);
            EXPECT_DOUBLE_EQ(r.getDoubleMember(P::kAreaFactor), 1.0);
            EXPECT_DOUBLE_EQ(r.getDoubleMember(P::kTolFindRooms), 0.001);
            EXPECT_STREQ(r.getCStringMember(P::kHeightPrefix).GetString(), L"");
            CStringArray readTags, readColumns;
            r.getCStringArrayMember(P::kAttributeTags, readTags);
            r.getCStringArrayMember(P::kEvaluationColumns, readColumns);
            EXPECT_EQ(texts(readTags), kTags);
            EXPECT_EQ(texts(readColumns), kColumns);
        };
        SCOPED_TRACE(tagCount);
        {
            SCOPED_TRACE("DXF");
            AcDbDxfItemFiler out(AcDb::kFileFiler, db.get());
            // Built by hand in the order the reader expects: base class fields, subclass marker,
            // version, store. dxfOutFields of the settings cannot be used, as it would write the
            // current version 14 and not 1.
            old.ArchCPreferences::dxfOutFields(&out);
            out.writeSubclassMarker(L"ARCHCRAUMPREFS");
            out.writeInt16(AcDb::kDxfInt16, 1);
            old.getStdMember().dxfOutStdMember(&out);
            P read;
            AcDbDxfItemFiler in(AcDb::kFileFiler, db.get());
            in.setItems(out.items());
            EXPECT_EQ(read.dxfInFields(&in), Acad::eOk);
            expectRaised(read);
        }
        for (AcDb::FilerType type : {AcDb::kFileFiler, AcDb::kCopyFiler}) {
            SCOPED_TRACE(type == AcDb::kFileFiler ? "DWG file" : "DWG copy");
            AcDbDwgMemoryFiler filer(type, db.get());
            old.ArchCPreferences::dwgOutFields(&filer);
            // The DWG layout has no marker: the version follows the base class fields directly,
            // ahead of the store.
            filer.writeInt16(1);
            old.getStdMember().dwgOutStdMember(&filer);
            filer.writeInt32(0);
            filer.writeInt32(0);
            filer.rewind();
            P read;
            EXPECT_EQ(read.dwgInFields(&filer), Acad::eOk);
            // The type of the filer decides: the same data read through a copy filer stay at
            // version 1, so a test of raising needs the file filer.
            if (type == AcDb::kFileFiler) expectRaised(read);
            else EXPECT_EQ(read.version(), 1) << "copies are not raised";
        }
    }
}

TEST_F(RoomSettings, DeepCloneCopiesIntoAnotherDrawingOnlyWithoutTheDesignations) {
    // Both designations are set to real entries first; otherwise null ids in the clone would prove
    // nothing.
    P::setObjectIdMember(P::kIdRaumbezeichnung, ArchCRaumbezeichnung::getIdSTANDARD(db.get()), db.get());
    P::setObjectIdMember(P::kIdHierarchiebezeichnung, ArchCHierarchiebezeichnung::getIdSTANDARD(db.get()), db.get());
    P::setDoubleMember(P::kRoomHeight, 3.2, db.get());

    // Clones the settings object into `target`'s settings dictionary; its entries afterwards.
    const auto cloneInto = [this](AcDbDatabase* target) {
        P* source = nullptr;
        EXPECT_EQ(acdbOpenObject(source, id, AcDb::kForRead), Acad::eOk);
        AcDbDictionary* dest = getPlvxDict(ArchCPreferences::getDictionaryName(), AcDb::kForWrite, target);
        EXPECT_NE(dest, nullptr);
        AcDbIdMapping idMap;
        AcDbObject* clone = nullptr;
        // deepClone answers eOk even when it makes no copy, so the status does not tell the two
        // cases apart; only the clone pointer does.
        EXPECT_EQ(source->deepClone(dest, clone, idMap, Adesk::kFalse), Acad::eOk);
        source->close();
        if (clone != nullptr) {
            AcDbObjectId cloneId;
            // The clone must be entered under this name for the static accessors to find it in the
            // target drawing. It comes back open and is closed after that.
            dest->setAt(L"RAUMPREFS", clone, cloneId);
            clone->close();
        }
        dest->close();
        return clone != nullptr;
    };
    EXPECT_FALSE(cloneInto(db.get())) << "no copy within the drawing";
    AcDbDatabase other(true, true);
    ASSERT_TRUE(cloneInto(&other));
    EXPECT_DOUBLE_EQ(P::getDoubleMember(P::kRoomHeight, &other), 3.2);
    // Runs up to and including kIdHierarchiebezeichnung: these ids name objects of the source
    // drawing and would mean nothing in the other one.
    for (int i = 0; i <= P::kIdHierarchiebezeichnung; ++i)
        EXPECT_TRUE(P::getObjectIdMember(static_cast<P::eObjectIdMember>(i), &other).isNull()) << "id " << i;
    EXPECT_FALSE(P::getObjectIdMember(P::kIdRaumbezeichnung, db.get()).isNull()) << "the source keeps its own";

    // A fresh drawing, so that the refusal below can come neither from settings already there nor
    // from cloning within one drawing.
    AcDbDatabase third(true, true);
    P* source = nullptr;
    ASSERT_EQ(acdbOpenObject(source, id, AcDb::kForRead), Acad::eOk);
    AcDbDictionary* dest = getPlvxDict(ArchCPreferences::getDictionaryName(), AcDb::kForWrite, &third);
    ASSERT_NE(dest, nullptr);
    AcDbIdMapping idMap;
    AcDbObject* clone = nullptr;
    // The only change from the call that succeeded is the last argument: as a primary object the
    // settings are refused with eCopyIsPrimary, and the clone pointer stays null.
    EXPECT_EQ(source->deepClone(dest, clone, idMap, Adesk::kTrue), Acad::eCopyIsPrimary);
    EXPECT_EQ(clone, nullptr);
    dest->close();
    source->close();
}

}  // namespace
