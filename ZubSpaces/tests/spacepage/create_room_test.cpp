// The room creation dialog: keeping the keyboard while an edit field has the focus, Match,
// Undo, and Close, after which the room-creation command leaves no window behind.
#include "AcApDocManager.h"
#include "AcDbBlockTable.h"
#include "AcDbPolyline.h"
#include "AcDbDatabaseReactor.h"
#include "AecDbZone.h"
#include <algorithm>
#include <vector>
#include "CBodenbelag_Common.h"
#include "CRaumbez_Common.h"
#include "DlgCreateRoom.h"
#include "ZubSpacesUtil.h"
#include "aced/command_exec.h"
#include "aced/output.h"
#include "afx_ui.h"
#include "messages.h"
#include "rxmfcapi.h"
#include "space_page_fixture.h"

namespace {

using Prefs = QuorvelSpacePrefs;

// Drives the room creation dialog by direct calls to its handlers, by typed answers and by
// scripted input, then checks what reached the preferences, the rooms and the command line. The
// preferences of the open drawing are the meeting point: the dialog's handlers write the chosen
// name, covering and area group there, and the tests read them back. theSpacesAppUI holds the
// current mode and the pointer to a running dialog, so the tests also check that both are put
// back. An object is picked by typing its handle after a number sign, which is the text built
// here.
std::wstring handleOf(const AcDbObjectId& id) { return L"#" + std::wstring(ZUB_GetcStrHandle(id)); }

class CreateRoom : public spacepage::RoomsDrawing {
protected:
    CWnd* frame() { return CWnd::FromHandle(adsw_acadMainWnd()); }
};

// The host asks with WM_ACAD_KEEPFOCUS whether a modeless dialog wants to keep the keyboard. The
// answer must be 1 while the user types in an edit field, or the keys would go to the drawing
// window, and 0 elsewhere.
TEST_F(CreateRoom, OpensOnTheDefaultsAndKeepsTheKeyboardOnlyWhileNumberOrHeightHasTheFocus) {
    CDlgCreateRoom dialog(frame());
    ASSERT_TRUE(dialog.Create(CDlgCreateRoom::IDD, frame()));
    // Preferences holding no defaults: the STANDARD entries and the next room number.
    CString text;
    dialog.m_cmbName.GetLBText(dialog.m_cmbName.GetCurSel(), text);
    EXPECT_EQ(std::wstring(text), L"STANDARD");
    dialog.m_cmbCovering.GetLBText(dialog.m_cmbCovering.GetCurSel(), text);
    EXPECT_EQ(std::wstring(text), L"STANDARD");
    CString next;
    // Asked for after the dialog has been opened, so the texts agree only if opening it did not
    // use up a number.
    next.Format(L"%d", Prefs::RoomNumber(0, db.get()));
    EXPECT_EQ(std::wstring(dialog.m_cStrNumber), std::wstring(next));
    const struct {
        int control;
        LRESULT keep;
    } cases[] = {{1133, 1}, {22742, 0}, {1134, 1}, {1130, 0}};
    for (const auto& c : cases) {
        dialog.GetDlgItem(c.control)->SetFocus();
        EXPECT_EQ(dialog.SendMessage(WM_ACAD_KEEPFOCUS, 0, 0), c.keep) << c.control;
    }
    // Leaving the number field stores the typed number.
    dialog.GetDlgItem(1133)->SetFocus();
    dialog.GetDlgItem(1133)->SetWindowText(L"101");
    dialog.GetDlgItem(22742)->SetFocus();
    EXPECT_EQ(std::wstring(dialog.m_cStrNumber), L"101");
    EXPECT_FALSE(dialog.m_btnUndo.IsWindowVisible());
    EXPECT_FALSE(dialog.m_btnViewer.IsWindowVisible());
    dialog.DestroyWindow();
}

// The order in which the room preferences' designation members 0, 1 and 2 change, one member
// per modification of the preferences.
struct PrefsMemberWrites : AcDbDatabaseReactor {
    explicit PrefsMemberWrites(AcDbDatabase* db) {
        // The current values are noted before the reactor is added, so what the test set up
        // earlier does not count as a change.
        for (int m = 0; m < 3; ++m) last[m] = Prefs::getObjectIdMember(static_cast<Prefs::eObjectIdMember>(m), db);
        db->addReactor(this);
    }
    void objectModified(const AcDbDatabase*, const AcDbObject* object) override {
        // The database reports changes of its other objects too; the cast gives null for them.
        const auto* prefs = QuorvelSpacePrefs::cast(object);
        if (prefs == nullptr) return;
        for (int m = 0; m < 3; ++m) {
            const AcDbObjectId now = prefs->getStdMember().getObjectIdMember(m);
            // A notification can come without a change to these members. Only a new value is
            // recorded, and it then becomes the one to compare with.
            if (now == last[m]) continue;
            order.push_back(m);
            last[m] = now;
        }
    }
    AcDbObjectId last[3];
    std::vector<int> order;
};

// Gives the STANDARD designation a default covering and area group, selects it and expects all
// three preferences to follow. The area group and the covering have to be written before the name.
TEST_F(CreateRoom, ANameWithDefaultsChoosesItsCoveringAndAreaGroup) {
    AcDbObjectId zone;
    ASSERT_EQ(aecAddZone(db.get(), L"Wohnen", AcDbObjectId::kNull, AcGePoint3d::kOrigin, zone), Acad::eOk);
    Prefs::setObjectIdMember(Prefs::kIdGrossAreaGroup, zone, db.get());
    const AcDbObjectId covering = ArchCBodenbelag::getIdSTANDARD(db.get());
    const AcDbObjectId name = ArchCRaumbezeichnung::getIdSTANDARD(db.get());
    ArchCRaumbezeichnung* designation = nullptr;
    ASSERT_EQ(acdbOpenObject(designation, name, AcDb::kForWrite), Acad::eOk);
    designation->setIdVorgabeBelag(covering);
    designation->setIdVorgabeRaumart(zone);
    // Closed before the dialog is used, since its handler has to read these defaults from the
    // designation.
    designation->close();
    // The preferences object's own id serves as a value that none of the expected results equals,
    // so each member must change for the test to pass.
    for (auto member : {Prefs::kIdRaumbezeichnung, Prefs::kIdBodenbelag, Prefs::kIdAreaGroup})
        Prefs::setObjectIdMember(member, Prefs::getObjectId(db.get()), db.get());

    CDlgCreateRoom dialog(frame());
    ASSERT_TRUE(dialog.Create(CDlgCreateRoom::IDD, frame()));
    ASSERT_EQ(dialog.m_cmbAreaGroup.GetCount(), 1);
    dialog.m_cmbAreaGroup.SetCurSel(-1);
    dialog.m_cmbCovering.SetCurSel(-1);
    // SetCurSel sends no selection message to the parent, so the handler is called by hand below.
    dialog.m_cmbName.SetCurSel(dialog.m_cmbName.FindStringExact(-1, L"STANDARD"));
    PrefsMemberWrites writes(db.get());
    dialog.OnSelchangeName();
    // The database holds a plain pointer to the reactor, so it has to be removed before writes
    // goes out of scope.
    db->removeReactor(&writes);
    EXPECT_EQ(writes.order, (std::vector<int>{Prefs::kIdAreaGroup, Prefs::kIdBodenbelag, Prefs::kIdRaumbezeichnung}));
    EXPECT_EQ(Prefs::getObjectIdMember(Prefs::kIdRaumbezeichnung, db.get()), name);
    EXPECT_EQ(Prefs::getObjectIdMember(Prefs::kIdBodenbelag, db.get()), covering);
    EXPECT_EQ(Prefs::getObjectIdMember(Prefs::kIdAreaGroup, db.get()), zone);
    EXPECT_EQ(dialog.m_cmbAreaGroup.GetCurSel(), 0);
    EXPECT_GE(dialog.m_cmbCovering.GetCurSel(), 0);
    dialog.DestroyWindow();
}

// Each case starts with the three defaults on a foreign id, so a comparison is true only where
// OnMatch wrote the room's value. With "c" only the covering may match; an empty or unknown answer
// takes all three, and a capital N works as well.
TEST_F(CreateRoom, MatchTakesWhatTheAnswerNames) {
    const AcDbObjectIdArray rooms = makeTwoRooms();
    ASSERT_EQ(rooms.length(), 2);
    const AcDbObjectId covering = ArchCBodenbelag::getIdSTANDARD(db.get());
    const AcDbObjectId name = ArchCRaumbezeichnung::getIdSTANDARD(db.get());
    QuorvelSpace* room = nullptr;
    ASSERT_EQ(acdbOpenObject(room, rooms[0], AcDb::kForWrite), Acad::eOk);
    room->setObjectIdMember(QuorvelSpaceBase::kIdBodenbelag, covering);
    room->setObjectIdMember(QuorvelSpaceBase::kIdBezeichnung, name);
    const AcDbObjectIdArray styles = room->getIdArrayPartialGeometryStyles();
    const AcDbObjectId spaceId = room->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces)[0];
    // Closed before the dialog runs, because OnMatch has to open the room itself.
    room->close();
    ASSERT_FALSE(styles.isEmpty());
    struct Case {
        const char* desc;
        const wchar_t* answer;
        bool name, covering, style;
    };
    const Case cases[] = {{"c: the covering only", L"c", false, true, false},
                          {"s: the space style only", L"s", false, false, true},
                          {"n: the name only", L"N", true, false, false},
                          {"empty: all three", L"", true, true, true},
                          {"x: all three", L"x", true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        // Each default starts as some other object.
        for (auto member : {Prefs::kIdRaumbezeichnung, Prefs::kIdBodenbelag, Prefs::kIdAreaGroup})
            Prefs::setObjectIdMember(member, Prefs::getObjectId(db.get()), db.get());
        CDlgCreateRoom dialog(frame());
        // The room is picked by its AEC space: any reference finds it.
        type({handleOf(spaceId), L"", c.answer});
        // Drops the output of the earlier cases, so the prompt found below comes from this call.
        aced::output::clearCaptured();
        dialog.OnMatch();
        EXPECT_EQ(Prefs::getObjectIdMember(Prefs::kIdRaumbezeichnung, db.get()) == name, c.name);
        EXPECT_EQ(Prefs::getObjectIdMember(Prefs::kIdBodenbelag, db.get()) == covering, c.covering);
        EXPECT_EQ(Prefs::getObjectIdMember(Prefs::kIdAreaGroup, db.get()) == styles[0], c.style);
        const std::wstring out = aced::output::captured();
        // 41 is the length of the expected text: two line breaks, 37 characters and two spaces.
        // Comparing the end shows that the pick prompt is printed again after the match.
        EXPECT_EQ(out.substr(out.size() - 41), L"\n\nPlease pick a point inside the space:  ");
        // An answer left unread would otherwise be taken by the next case.
        win::ui::inputQueue().clear();
    }
}

TEST_F(CreateRoom, PpsRunsTheSheetOnTheDefaultsAndLeavesThatMode) {
    CDlgCreateRoom dialog(frame());
    // The options sheet, as the room-creation command hands it to the dialog.
    dialog.setOptionsOpener([](CWnd* owner) { theSpacesAppUI.OnProperties(owner); });
    ASSERT_TRUE(dialog.Create(CDlgCreateRoom::IDD, frame()));
    // Queued before OnPps, which runs the sheet modally and returns only after the scripted OK.
    win::ui::inputQueue().loadScript(L"@dialog sheet type 1012 \"41\"\n@dialog sheet ok\n");
    dialog.OnPps();
    EXPECT_EQ(theSpacesAppUI.m_eWasTun, QuorvelSpaceBase::kNeueRaeume);
    // The sheet stored the next number; the dialog shows it again.
    EXPECT_EQ(std::wstring(dialog.m_cStrNumber), L"41");
    dialog.DestroyWindow();
}

TEST_F(CreateRoom, UndoErasesTheLastRoomAndFreesItsBoundary) {
    const AcDbObjectIdArray rooms = makeTwoRooms();
    ASSERT_EQ(rooms.length(), 2);
    CDlgCreateRoom dialog(frame());
    ASSERT_TRUE(dialog.Create(CDlgCreateRoom::IDD, frame()));
    // These rooms were not made by the dialog, so they are entered by hand. The order counts, as
    // Undo starts with the last one.
    dialog.addCreatedSpace(rooms[0]);
    dialog.addCreatedSpace(rooms[1]);
    dialog.OnUndo();
    AcDbObject* erased = nullptr;
    // An erased object is refused with eWasErased and not opened, so there is nothing to close.
    EXPECT_EQ(acdbOpenObject(erased, rooms[1], AcDb::kForRead), Acad::eWasErased);
    EXPECT_EQ(dialog.m_arrCreatedSpaces.length(), 1);
    EXPECT_TRUE(dialog.m_btnUndo.IsWindowEnabled());
    int free = 0, used = 0;
    CRoomObArray* found = GetAppFromDbx().pRoomObArray;
    ASSERT_NE(found, nullptr);
    for (int i = 0; i < found->GetSize(); ++i) {
        const RoomBoundary* b = found->boundaryAt(i);
        if (b == nullptr || !b->m_bFinished) continue;
        // A boundary is free with both flags clear and used with both set. One with a single flag
        // set is in neither count, so a half-done release would fail the test. After one Undo of
        // two rooms, one of each remains.
        if (!b->m_bSpaceCreated && !b->m_bSpaceUsed) ++free;
        if (b->m_bSpaceCreated && b->m_bSpaceUsed) ++used;
    }
    EXPECT_EQ(free, 1);
    EXPECT_EQ(used, 1);
    // The second Undo empties the list, and the button must then be disabled.
    dialog.OnUndo();
    EXPECT_FALSE(dialog.m_btnUndo.IsWindowEnabled());
    dialog.DestroyWindow();
}

// Plays a whole session: type the number 101, pick the point 2.5,2 in the rectangle, press Close.
// Afterwards one room with that number must exist, the dialog pointer must be null and the window
// count must be as before.
TEST_F(CreateRoom, CloseEndsThePickLoopAndTheCommandLeavesNoWindow) {
    addRectangle();
    // The frame is made before the spy watches: made inside it, its creation would ask for itself.
    const HWND frame = adsw_acadMainWnd();
    // Counted once the frame exists, so a difference at the end can come only from the command.
    const int windows = afx::ui::windowCount();
    win::ui::inputQueue().loadScript(L"@dialog 149 type 1133 \"101\"\n2.5,2\n@dialog 149 click \"Close\"\n");
    // Without a document in this process the "\n" of Close does not reach the prompt; the pick
    // loop ends at the end of the input instead (archhost's run shows the prompt ending).
    std::vector<UINT> toFrame;
    // Collects the messages sent to the frame, because closing has to give it the focus back.
    afx::ui::setMessageSpy([&](HWND window, UINT message, WPARAM, LPARAM) {
        if (window == frame) toFrame.push_back(message);
    });
    aced::runTypedCommand(L"Arch_PolyRooms");
    // The spy refers to local variables of this test, so it is removed as soon as the command has
    // ended.
    afx::ui::setMessageSpy({});
    EXPECT_NE(std::find(toFrame.begin(), toFrame.end(), static_cast<UINT>(WM_SETFOCUS)), toFrame.end());
    EXPECT_EQ(theSpacesAppUI.m_pDlgCreateRoom, nullptr);
    EXPECT_EQ(afx::ui::windowCount(), windows);
    const AcDbObjectIdArray rooms = Prefs::getIdArrayRoom(db.get());
    ASSERT_EQ(rooms.length(), 1);
    QuorvelSpace* room = nullptr;
    ASSERT_EQ(acdbOpenObject(room, rooms[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(std::wstring(room->getCStringMember(QuorvelSpaceBase::kNummer)), L"101");
    room->close();
}

}  // namespace
