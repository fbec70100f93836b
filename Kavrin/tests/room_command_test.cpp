// The room command on stamps, the room finding by point around a column, and the overlap and zone
// check of the AEC spaces, in process with Kavrax loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AcDbAttributeDefinition.h"
#include "AcDbLayerTable.h"
#include "AcDbViewportTable.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDbWall.h"
#include "AecDbZone.h"
#include "AecDisplay.h"
#include "AecGe.h"
#include "AecPropertySets.h"
#include "AecsDbMember.h"
#include "KavrinNewObjectMsg.h"
#include "QuorvelSpace.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_MVBlock.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"
#include "ZubSpacesUtil.h"
#include "aced/command_exec.h"
#include "aced/output.h"
#include "acedss.h"
#include "arch_working_drawing.h"
#include "kavrax_model.h"
#include "kavrax_ui_state.h"
#include "win/ui_driver.h"

namespace {

// Each case builds a small drawing, queues the typed answers, runs a command or a direct call, and
// then judges the database, the captured output and the recorded message boxes. The helpers supply
// the pieces: walls for a room, stamp references, queued tokens and the message texts. Input has
// to be queued before the command starts, because nothing can answer a prompt once it is running.
// Input queue, UI transcript and theSpacesAppUI are shared state, so cases copy the room ids out
// of theSpacesAppUI before they reset it.
class RoomsAndSpaces : public SpacesDrawing {
protected:
    // The transcript is cleared after the base set-up, so boxes recorded before or during that
    // set-up do not show up in messageBoxes().
    void SetUp() override {
        SpacesDrawing::SetUp();
        win::ui::clearTranscript();
    }
    // Walls 0.2 wide centred on the rectangle (0,0)-(5,4); the rooms made from them.
    AcDbObjectIdArray roomInWalls() {
        // Returns the wall ids only; the caller turns them into rooms with createSpaces followed
        // by ErzeugeRaeume. The walls are centred on their lines, so each takes 0.1 off the inside
        // and the clear room is 4.8 by 3.8.
        const AcGePoint3d corners[] = {{0, 0, 0}, {5, 0, 0}, {5, 4, 0}, {0, 4, 0}};
        AcDbObjectIdArray walls;
        for (int i = 0; i < 4; ++i) {
            AcDbObjectId id;
            // The index wraps modulo 4, so the last wall runs from (0,4) back to (0,0) and closes
            // the outline. EXPECT is used because the fatal ASSERT macros cannot stand in a
            // function that returns a value.
            EXPECT_EQ(aecAddWall(db.get(), corners[i], corners[(i + 1) % 4], 0.2, 2.5, AecDbWall::kCenter, id), Acad::eOk);
            walls.append(id);
        }
        return walls;
    }
    // Tokens are consumed in the order they are pushed, so callers list them in the order of the
    // prompts; an empty token stands for a bare Enter.
    static void type(std::initializer_list<std::wstring> tokens) {
        for (const std::wstring& t : tokens) win::ui::inputQueue().pushToken(t);
    }
    // Collects the texts of all boxes since SetUp, oldest first. Running another command does not
    // empty the transcript, so a case with several commands sees their boxes together.
    static std::vector<std::wstring> messageBoxes() {
        std::vector<std::wstring> boxes;
        for (const win::ui::UiRecord& r : win::ui::transcript())
            if (r.kind == "msgbox") boxes.push_back(r.text);
        return boxes;
    }
    // A stamp reference of a one-attribute block at the point; its id.
    AcDbObjectId stampAt(const AcGePoint3d& at) {
        // The block S is made on the first call only; later calls in the same drawing find it and
        // add just another reference. The table is opened for write because the first call has to
        // add to it.
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        if (!table->has(L"S")) {
            auto* record = new AcDbBlockTableRecord();
            record->setName(L"S");
            AcDbObjectId id;
            EXPECT_EQ(table->add(id, record), Acad::eOk);
            auto* attdef = new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"-", L"NUMMER", L"");
            record->appendAcDbEntity(attdef);
            attdef->close();
            record->close();
        }
        // Closed before the multi-view block is built, since an object held open for write cannot
        // be opened again by other code.
        table->close();
        ZUB_CMvBLockDef def(CString(), db.get());
        CStringArray names;
        names.Add(L"S");
        EXPECT_EQ(def.create(names), 1);
        ZUB_CMvBLockRef ref(def);
        EXPECT_EQ(ref.insertAt(at), 1);
        return ref.getIdBlockRef();
    }
};

TEST_F(RoomsAndSpaces, TwoStampsOfOneRoomSelectThatRoomOnce) {
    AcDbObjectIdArray walls = roomInWalls();
    // The spaces must exist before ErzeugeRaeume, which leaves the ids of the rooms it makes in
    // m_aIdsRaeume.
    GetAppFromDbx().createSpaces(walls, db.get(), 1);
    ASSERT_EQ(theSpacesAppUI.ErzeugeRaeume(false), 1);
    // A copy, not a reference: the member is reset and filled again before the final comparison.
    const AcDbObjectIdArray rooms = theSpacesAppUI.m_aIdsRaeume;
    ASSERT_EQ(rooms.length(), 1);
    resetSpacesUi();
    // The room's stamp, and a second stamp linked back to the same room.
    const AcDbObjectId own = stampAt(AcGePoint3d(2, 2, 0)), second = stampAt(AcGePoint3d(3, 2, 0));
    // The two stamps reach the room by different links: the first is stored in the room as its
    // stamp id, the second is tied to it only through addReactors.
    QuorvelSpace* room = nullptr;
    ASSERT_EQ(acdbOpenObject(room, rooms[0], AcDb::kForWrite), Acad::eOk);
    room->QuorvelSpaceBase::setObjectIdMember(QuorvelSpaceBase::kIdStamp, own);
    EXPECT_EQ(ZUB_CMvBLockRef(second).addReactors(room), 1);
    // The room has to be closed before StartRaum runs, or the command could not open it.
    room->close();
    // Each stamp is picked by its handle, written as "#" plus the handle; the empty token that
    // follows ends the selection.
    for (const AcDbObjectId& id : {own, second}) type({L"#" + std::wstring(ZUB_GetcStrHandle(id).GetString())});
    type({L""});
    EXPECT_EQ(theSpacesAppUI.StartRaum(), 1);
    EXPECT_EQ(theSpacesAppUI.m_eWasTun, QuorvelSpaceBase::kEinRaum);
    // Two stamps went in and one id must come out, so a duplicate entry would fail here on the
    // length of the array.
    EXPECT_EQ(theSpacesAppUI.m_aIdsRaeume, rooms);
}

TEST_F(RoomsAndSpaces, APickInASubtractedColumnFindsNoSpace) {
    roomInWalls();
    AcDbObjectId style, column;
    ASSERT_EQ(aecsEnsureMemberStandardContent(db.get()), Acad::eOk);
    ASSERT_EQ(aecsMemberStyleId(db.get(), L"Standard", style), Acad::eOk);
    ASSERT_EQ(aecsAddColumn(db.get(), style, AcGePoint3d(2.5, 2, 0), 2.5, column), Acad::eOk);
    zoomTo(db.get(), AcGePoint2d(2.5, 2), 6);
    // The first point is the centre of the column and must be refused, the second lies in the free
    // floor, and the empty token ends the command. The refusal must not end the command, or the
    // second pick would make no room.
    type({L"2.5,2", L"1,1", L""});
    const aced::CommandResult run = aced::runTypedCommand(L"ArchRoomByPoint");
    EXPECT_EQ(run.status, aced::CommandResult::Status::Ended);
    const std::vector<std::wstring> boxes = messageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), L"No space found for this point !"), boxes.end());
    // The pick beside the column makes the room, its space without the column's square.
    const AcDbObjectIdArray rooms = QuorvelSpacePrefs::getIdArrayRoom(db.get());
    ASSERT_EQ(rooms.length(), 1);
    QuorvelSpace* room = nullptr;
    ASSERT_EQ(acdbOpenObject(room, rooms[0], AcDb::kForRead), Acad::eOk);
    const AcDbObjectIdArray spaces = room->QuorvelSpaceBase::getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces);
    room->close();
    ASSERT_EQ(spaces.length(), 1);
    AcDbObjectIdArray aecSpaces;
    ASSERT_EQ(ZUB_SelectIds(L"_X", nullptr, nullptr, nullptr, aecSpaces), RTNORM);
    // Sums over every space in the drawing, not just the room's own, so a leftover space would
    // raise the total. Walls and the column are also in the selection; they fail to open as
    // AecDbSpace and are skipped.
    double area = 0.0;
    for (int i = 0; i < aecSpaces.length(); ++i) {
        AecDbSpace* space = nullptr;
        if (aecOpenObject(space, aecSpaces[i], AcDb::kForRead) != Acad::eOk) continue;
        area += space->area();
        space->close();
    }
    // 4.8 * 3.8 = 18.24 for the clear room, less 0.09 for the column, gives 18.15.
    EXPECT_NEAR(area, 4.8 * 3.8 - 0.3 * 0.3, 1e-6) << "one space, without the column's square";
}

// Four 100 x 100 spaces in two overlapping pairs (by 1000 and by exactly 500 square units) below
// a branch whose zones hold A and B, and B again; A alone carries the property set "Spaces"; a
// construction area on "Kavrin_X" stays out.
TEST_F(RoomsAndSpaces, TheCheckReportsOverlapsAndSpacesOutsideOneZone) {
    const auto square = [&](const wchar_t* name, double x, double y, double side) {
        AcDbObjectId id;
        const AecGeRing ring(std::vector<AcGePoint2d>{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
        EXPECT_EQ(aecAddSpace(db.get(), AecGeProfile(ring), name, 2.5, false, id), Acad::eOk);
        return id;
    };
    // A spans x 0 to 100 and B 90 to 190, so they share 10 by 100 = 1000. C spans 0 to 100 and D
    // 95 to 195, sharing 5 by 100 = 500, which sits exactly on the limit.
    const AcDbObjectId a = square(L"A", 0, 0, 100), b = square(L"B", 90, 0, 100), c = square(L"C", 0, 200, 100),
                       d = square(L"D", 95, 200, 100), dummy = square(L"X", 0, 400, 10);
    AcDbObjectId layer;
    {
        AcDbLayerTable* table = nullptr;
        ASSERT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        auto* record = new AcDbLayerTableRecord();
        record->setName(L"Kavrin_X");
        ASSERT_EQ(table->add(layer, record), Acad::eOk);
        record->close();
        table->close();
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(entity, dummy, AcDb::kForWrite), Acad::eOk);
        entity->setLayer(layer);
        entity->close();
    }
    // An empty member list gives an empty zone, as used for the branch. A space may be passed to
    // several zones, which is how B comes to lie in both Z1 and Z2.
    const auto zone = [&](const wchar_t* name, std::initializer_list<AcDbObjectId> members) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddZone(db.get(), name, AcDbObjectId::kNull, AcGePoint3d::kOrigin, id), Acad::eOk);
        AecDbZone* z = nullptr;
        EXPECT_EQ(aecOpenObject(z, id, AcDb::kForWrite), Acad::eOk);
        int added = 0;
        for (const AcDbObjectId& m : members) z->addObject(m, added);
        z->close();
        return id;
    };
    const AcDbObjectId branch = zone(L"Branch", {});
    AecDbZone* top = nullptr;
    ASSERT_EQ(aecOpenObject(top, branch, AcDb::kForWrite), Acad::eOk);
    int added = 0;
    // The three child zones are all created while the list is built, before the first addZone.
    for (const AcDbObjectId& child : {zone(L"Z1", {a, b}), zone(L"Z2", {b}), zone(L"Construction Area", {dummy})})
        top->addZone(child, added);
    top->close();
    // No typed answer names the branch; it is handed over only through this preference of the
    // drawing.
    QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, branch, db.get());
    AcDbObjectId definition, set;
    ASSERT_EQ(aecAddPropertySetDef(db.get(), L"Spaces", {L"AecDbSpace"}, false, definition), Acad::eOk);
    ASSERT_EQ(aecAttachPropertySet(a, definition, set), Acad::eOk);

    // One answer for each of the three lists: 1 erases the spaces without a zone, the two zeros
    // leave the spaces of the other lists in place.
    type({L"1", L"0", L"0"});
    aced::output::clearCaptured();
    aced::runTypedCommand(L"Arch_Scale");
    const std::wstring out = aced::output::captured();
    const auto has = [&](const std::wstring& text) { return out.find(text) != std::wstring::npos; };
    // Four squares of 10000 make 40000, shown as 4.00. The construction area would add 100 and
    // turn this into 4.01, so the figure also proves that it was left out.
    EXPECT_TRUE(has(L"\nTotal Area: 4.00. Finding overlapping spaces")) << std::string(out.begin(), out.end());
    CString row;
    // B shows "Multiple" because it is in two zones. The point is the middle of the overlap, x (90
    // + 100) / 2 = 95 and y 50, and 0.1 is the overlap of 1000 on the same scale as the total.
    row.Format(L"%6s %11s %11s %6s %11s %11s %5.0lf,%5.0lf %.2lf\n", ZUB_GetcStrHandle(b).GetString(), L"B",
               L"Multiple", ZUB_GetcStrHandle(a).GetString(), L"A", L"Z1", 95.0, 50.0, 0.1);
    EXPECT_TRUE(has(row.GetString())) << "the later space first, each with its zone";
    // The overlap of C and D would be centred at y 250, which the row format pads to ",  250 ".
    // Searching for y alone avoids depending on how x 97.5 is rounded.
    EXPECT_EQ(out.find(L",  250 "), std::wstring::npos) << "an overlap of exactly 500 is not reported";
    const std::size_t noZone = out.find(L"List of Spaces which are not assigned to a Zone"),
                      several = out.find(L"assigned to a more than one Zone"), noSet = out.find(L"property set \"Spaces\"");
    ASSERT_NE(noZone, std::wstring::npos);
    ASSERT_NE(several, std::wstring::npos);
    ASSERT_NE(noSet, std::wstring::npos);
    // The slices rely on the order of the lists: the zoneless one ends where the list of multiply
    // assigned spaces begins, and the property set list runs to the end of the output.
    const std::wstring zoneless = out.substr(noZone, several - noZone), others = out.substr(noSet);
    for (const wchar_t* name : {L" C\n", L" D\n"}) EXPECT_NE(zoneless.find(name), std::wstring::npos) << name;
    EXPECT_EQ(zoneless.find(L" B\n"), std::wstring::npos);
    // C and D, erased by then, are listed without their names.
    EXPECT_NE(others.find(L" B\n"), std::wstring::npos);
    EXPECT_EQ(others.find(L" A\n"), std::wstring::npos);
    // X has a zone but no property set, so the last list is where it would turn up if it were
    // checked.
    EXPECT_EQ(out.find(L" X\n"), std::wstring::npos) << "the construction area is left out";
    // Answering 1 after the first list erased C and D, and only them.
    for (const auto& [id, erased] : {std::pair{a, false}, std::pair{b, false}, std::pair{c, true}, std::pair{d, true}}) {
        AcDbObject* object = nullptr;
        // The final true lets erased objects be opened; without it, opening C and D would fail
        // instead of showing their state.
        ASSERT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForRead, true), Acad::eOk);
        EXPECT_EQ(object->isErased(), erased);
        object->close();
    }
}

TEST_F(RoomsAndSpaces, DebugMenuRestoresRoomsFromStampsAndOffersSharedWallRooms) {
    // Two rooms on either side of one partition.
    AcDbObjectIdArray walls = roomInWalls();
    // Only three walls are added, leaving the side at x = 5 open. The first rectangle's wall there
    // closes it, so seven walls bound two rooms.
    const AcGePoint3d ends[] = {{5, 0, 0}, {9, 0, 0}, {9, 4, 0}, {5, 4, 0}};
    for (int i = 0; i < 3; ++i) {
        AcDbObjectId id;
        ASSERT_EQ(aecAddWall(db.get(), ends[i], ends[i + 1], 0.2, 2.5, AecDbWall::kCenter, id), Acad::eOk);
        walls.append(id);
    }
    GetAppFromDbx().createSpaces(walls, db.get(), 1);
    ASSERT_EQ(theSpacesAppUI.ErzeugeRaeume(false), 1);
    const AcDbObjectIdArray rooms = theSpacesAppUI.m_aIdsRaeume;
    ASSERT_EQ(rooms.length(), 2);
    resetSpacesUi();

    // 30: the room takes the number its stamp shows; a wrong number first shows the menu again.
    const AcDbObjectId stamp = stampAt(AcGePoint3d(2, 2, 0));
    AecDbMvBlockRef* ref = nullptr;
    ASSERT_EQ(aecOpenObject(ref, stamp, AcDb::kForWrite), Acad::eOk);
    // The number is written to the stamp alone; the room can get 42 only by the command reading it
    // back.
    ASSERT_EQ(ref->setAttributeText(L"NUMMER", L"42"), Acad::eOk);
    ref->close();
    QuorvelSpace* room = nullptr;
    ASSERT_EQ(acdbOpenObject(room, rooms[0], AcDb::kForWrite), Acad::eOk);
    room->QuorvelSpaceBase::setObjectIdMember(QuorvelSpaceBase::kIdStamp, stamp);
    room->close();
    // 33 is not on the menu and brings up the message box; 30 then answers the repeated menu.
    type({L"33", L"30"});
    aced::output::clearCaptured();
    aced::runTypedCommand(L"ArchDEBUG_RB");
    EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{L"Falsche Eingabe! Beenden mit Escape"});
    const std::wstring menu = aced::output::captured();
    EXPECT_NE(menu.find(L"\n30 - Raum-Informationen aus dem Raumstempel wiederherstellen"), std::wstring::npos);
    ASSERT_EQ(acdbOpenObject(room, rooms[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(room->QuorvelSpaceBase::getCStringMember(QuorvelSpaceBase::kNummer), CString(L"42"));
    room->close();

    // 18 lists the dictionaries, 28 counts the display-property defaults.
    type({L"18"});
    aced::output::clearCaptured();
    aced::runTypedCommand(L"ArchDEBUG_RB");
    const std::wstring listed = aced::output::captured();
    EXPECT_NE(listed.find(L"\n\nDictionary: ARCH\n\n    Dictionary: ZUB_PREFERENCES\n        Key: RAUMPREFS   (QuorvelSpacePrefs) [= RAUMPREFS "),
              std::wstring::npos)
        << std::string(listed.begin(), listed.end());
    type({L"28"});
    aced::output::clearCaptured();
    aced::runTypedCommand(L"ArchDEBUG_RB");
    const std::wstring counted = aced::output::captured();
    // The leading newline ties each match to the start of a line, so a longer class name ending in
    // the same letters is not taken by mistake.
    const std::size_t total = counted.find(L"\nAnzahl gefunden: "), perClass = counted.find(L"\nAecDbDispProps: ");
    ASSERT_NE(total, std::wstring::npos) << std::string(counted.begin(), counted.end());
    ASSERT_NE(perClass, std::wstring::npos);
    // The area-group labels of MelvorDBX bring their own default properties.
    const std::size_t labels = counted.find(L"\nArchAreaGroupDispProps: ");
    // The offsets 25, 18 and 17 are the lengths of the searched labels including the newline, so
    // stoi starts at the number and stops at the first character that is no digit. A missing label
    // line counts as 0.
    const int labelCount = labels == std::wstring::npos ? 0 : std::stoi(counted.substr(labels + 25));
    EXPECT_EQ(std::stoi(counted.substr(total + 18)), std::stoi(counted.substr(perClass + 17)) + labelCount)
        << "the counts per class add up";

    // 21: the shared partition is a double; -2 erases the room that had it first.
    type({L"21", L"-2"});
    aced::output::clearCaptured();
    aced::runTypedCommand(L"ArchDEBUG_RB");
    const std::wstring out = aced::output::captured();
    EXPECT_NE(out.find(L"\nRäume gefunden: 2\n"), std::wstring::npos) << std::string(out.begin(), out.end());
    EXPECT_NE(out.find(L"\ndavon 1 doppelt ! "), std::wstring::npos);
    std::size_t asked = 0;
    // Searching on from at + 1 steps past the match just counted. One shared wall must lead to one
    // question, not one for each room.
    for (std::size_t at = out.find(L"welchen Raum"); at != std::wstring::npos; at = out.find(L"welchen Raum", at + 1)) ++asked;
    EXPECT_EQ(asked, 1u);
    for (int i = 0; i < 2; ++i) {
        AcDbObject* object = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(object, rooms[i], AcDb::kForRead, true), Acad::eOk);
        // Only the first room may be gone; the second must survive with the shared wall.
        EXPECT_EQ(object->isErased(), i == 0) << i;
        object->close();
    }
}

TEST_F(RoomsAndSpaces, ASpaceGroupOfSelectedRoomsIsPlacedWhereTheUserPicks) {
    AcDbObjectIdArray walls = roomInWalls();
    GetAppFromDbx().createSpaces(walls, db.get(), 1);
    ASSERT_EQ(theSpacesAppUI.ErzeugeRaeume(false), 1);
    const AcDbObjectId room = theSpacesAppUI.m_aIdsRaeume[0];
    resetSpacesUi();
    // The position is held outside any object, so it is set to the origin first; a value left from
    // earlier could otherwise pass for the picked one.
    QuorvelSpaceGroup::setPositionForHier(AcGePoint3d::kOrigin);
    // The room by its handle, Enter to end the selection, then the place. The typed point has no
    // z, and the expected position has z 0.
    type({L"#" + std::wstring(ZUB_GetcStrHandle(room).GetString()), L"", L"7,8"});
    aced::runTypedCommand(L"Arch_Space_Group");
    EXPECT_TRUE(QuorvelSpaceGroup::getPositionForHier().isEqualTo(AcGePoint3d(7, 8, 0)));
    EXPECT_EQ(theSpacesAppUI.m_eWasTun, QuorvelSpaceBase::kNichts) << "the command ends idle";
}

TEST_F(RoomsAndSpaces, PrintFormsOfTheAreaAndVolumeSuffixesEndInPlainDigits) {
    // The suffixes as the spaces texts give them, "m²" and "m³".
    QuorvelSpacePrefs::setcStrSuffixArea(KavrinGetMessage(5209), db.get());
    QuorvelSpacePrefs::setcStrSuffixVolume(KavrinGetMessage(5210), db.get());
    // The stored suffix must keep its raised digit; only the print form swaps it for a plain 2.
    EXPECT_EQ(QuorvelSpacePrefs::getcStrSuffixArea(db.get()), CString(L"m\u00b2"));
    EXPECT_EQ(QuorvelSpacePrefs::getcStrSuffixAreaForPrintf(db.get()), CString(L"m2"));
    EXPECT_EQ(QuorvelSpacePrefs::getcStrSuffixVolumeForPrintf(db.get()), CString(L"m3"));
}

}  // namespace
