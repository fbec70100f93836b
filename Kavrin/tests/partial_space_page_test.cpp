// The partial-space view and the page "Partial Areas and Area Groups" in process (Kavrax is
// loaded by the environment of kavrax_test.cpp): a 10 x 6 room divided at x = 4, the area groups
// "Gross Floor Area" with "Office" below it and the root "Zeta", and the options sheet shown as
// the options loop shows it, with the loop's codes carried out between showings.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AcDbAttributeDefinition.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecDisplay.h"
#include "AecGe.h"
#include "AecPropertySets.h"
#include "AecRmDialogs.h"
#include "KavrinNewObjectMsg.h"
#include "OptionsProperty.h"
#include "ProPagePartialSpace.h"
#include "QuorvelSpace.h"
#include "QuorvelSpacePrefs.h"
#include "ZUB_CAecAreaStyle.h"
#include "ZUB_CAecGeometry.h"
#include "ZUB_CPartSpaceView.h"
#include "ZubDrawingFixture.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUI.h"
#include "acedss.h"
#include "afxres_chain.h"
#include "archPartialSpace.h"
#include "arch_working_drawing.h"
#include "kavrax_model.h"
#include "propertypage1.h"
#include "win/ui_driver.h"
#include "wingdi.h"

namespace {

using Prefs = QuorvelSpacePrefs;

std::vector<win::gdi::DrawOp> polygonsOf(HWND window) {
    std::vector<win::gdi::DrawOp> polygons;
    for (const auto& op : win::gdi::lastRecording(window))
        if (op.kind == "polygon") polygons.push_back(op);
    return polygons;
}

// The pixel box of a recorded polygon.
RECT boxOf(const win::gdi::DrawOp& polygon) {
    // Starts inside out, so the first point replaces all four sides and the later ones widen the
    // box. A polygon without points would come back as this inverted box.
    RECT box{100000, 100000, -100000, -100000};
    for (const POINT& p : polygon.points) {
        box.left = std::min(box.left, p.x), box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y), box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}

AecGeProfile rectangle(double x0, double y0, double x1, double y1) {
    AecGeProfile profile;
    profile.appendRing(AecGeRing({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}));
    return profile;
}

// The leaf's outline: whether it is the left part (x from 0 to 4) of the divided room.
bool isLeftPart(const archPartialSpaceImp* leaf) {
    // The divided room's left part ends at x = 4 and its right part at x = 10, so any limit
    // between the two tells them apart. The undivided room also ends at 10 and counts as not left.
    AecGeProfile outline;
    leaf->profile(outline);
    AcGePoint2d low, high;
    outline.getExtents(low, high);
    return high.x < 5.0;
}

// What the sheet reads of the application's state: the user-interface object's.
struct AppUiState final : COptionsUiState {
    // Reads the global object at each call instead of keeping a copy, so a test can change the
    // mode or the selected rooms right up to the moment the sheet is shown.
    int getMode() const override { return theSpacesAppUI.m_eWasTun; }
    const AcDbObjectIdArray& getSelectedSpaces() const override { return theSpacesAppUI.m_aIdsRaeume; }
    const AcDbObjectIdArray& getSelectedGroups() const override { return theSpacesAppUI.m_aIdsHierarchien; }
    int getNumNewAecSpaces() const override { return 0; }
    int getNumNewGeometries() const override { return 0; }
};

// Fixture that builds one room, its area, the group tree and a dividing line in a fresh drawing,
// and gives the sheet its state. The tests script the dialog through the input queue and look into
// the open page with handlers. Much of what they touch is global (the user-interface object, the
// queue, the resource handle, the area group), so TearDown has to put it back for the next test.
class PartialSpacePage : public arch::testing::WorkingDrawing {
protected:
    AppUiState state;
    AcDbObjectId room, partial, area, gross, office, zeta, line;
    HINSTANCE previousResources = nullptr;

    // Leaves the drawing with the room's area in Office, Office below Gross Floor Area, and Zeta
    // on its own. The standard content, view representations and zone content are provided before
    // the room and the groups are created. Each ASSERT ends SetUp at once, because the later steps
    // use the ids found by the earlier ones.
    void SetUp() override {
        WorkingDrawing::SetUp();
        win::ui::inputQueue().clear();
        win::ui::clearTranscript();
        win::ui::clearRunFailure();
        win::ui::setStrict(true);
        aecEnsureStandardContent(db.get());
        aecProvideViewReps(db.get());
        aecEnsureZoneContent(db.get());
        CZubAecSpacesApp::initStandardDictEntries(db.get());
        ensureAreaGroupWatcher(db.get());
        CZubSpacesAppUI& ui = theSpacesAppUI;
        ui.LeereArrays();
        auto* outline = new AcDbPolyline();
        const AcGePoint2d corners[] = {{0, 0}, {10, 0}, {10, 6}, {0, 6}};
        for (unsigned i = 0; i < 4; ++i) outline->addVertexAt(i, corners[i]);
        outline->setClosed(true);
        AcDbObjectIdArray polylines;
        polylines.append(appendToModel(db.get(), outline));
        ZUB_CAecGeometry::createFromPolyArray(ui.m_aAecGeometry, polylines, db.get());
        // The room is made through the application's own path: the geometry array is filled from
        // the polyline first, then the mode says that polylines are the source, and only then are
        // the rooms created. The new ids land in m_aIdsRaeume, which the tests keep as the
        // selection.
        ui.m_eWasTun = QuorvelSpaceBase::kNurPolylinien;
        ASSERT_TRUE(ui.ErzeugeRaeumeAusAecSpaces());
        ASSERT_EQ(ui.m_aIdsRaeume.length(), 1);
        room = ui.m_aIdsRaeume[0];
        QuorvelSpace* space = nullptr;
        ASSERT_EQ(acdbOpenObject(space, room, AcDb::kForRead), Acad::eOk);
        // The room came from a single outline, so the first entry is its one partial space. The id
        // is copied out before the room is closed.
        partial = space->getObjectIdArrayMember(QuorvelSpaceBase::kIdsSpaces)[0];
        space->close();
        area = ZUB_CAecGeometry(partial).getIdAecDbArea();
        ASSERT_FALSE(area.isNull());
        int added = 0;
        ASSERT_EQ(aecAddZone(db.get(), L"Gross Floor Area", AcDbObjectId::kNull, AcGePoint3d::kOrigin, gross), Acad::eOk);
        ASSERT_EQ(aecAddZone(db.get(), L"Office", AcDbObjectId::kNull, AcGePoint3d::kOrigin, office), Acad::eOk);
        ASSERT_EQ(aecAddZone(db.get(), L"Zeta", AcDbObjectId::kNull, AcGePoint3d::kOrigin, zeta), Acad::eOk);
        // The nesting matters to the tests: Office is attached to a group and so is no longer
        // offered as a root, while Zeta stays unattached and is offered.
        ASSERT_EQ(aecAttachToZone(gross, office, added), Acad::eOk);
        ASSERT_EQ(aecAttachToZone(office, area, added), Acad::eOk);
        // Runs from y = -1 to y = 7, one unit past the room on both sides, so it crosses the whole
        // height of 6 and cuts the room into 4 x 6 and 6 x 6.
        line = appendToModel(db.get(), new AcDbLine(AcGePoint3d(4, -1, 0), AcGePoint3d(4, 7, 0)));
        ui.m_eWasTun = QuorvelSpaceBase::kEinRaum;
        COptionsProperty::setUiState(&state);
        // MFC loads dialog templates and strings from the current resource module, so it is
        // pointed at Kavrax before a sheet is created. The previous handle is kept for TearDown.
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(AecRmFindResourceModule(L"Kavrax"));
    }
    void TearDown() override {
        // Checked before the failure is cleared below, so a script that went wrong fails its own
        // test even if that test did not ask.
        EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
        AfxSetResourceHandle(previousResources);
        COptionsProperty::setUiState(nullptr);
        // The handler holds references to the test's sheet and local variables, which are gone by
        // now; left registered, a later probe line would call into them.
        win::ui::setEventHandler(L"probe", {});
        theSpacesAppUI.m_objIdSpaceToSplit = AcDbObjectId::kNull;
        theSpacesAppUI.m_pPartialSpaceToSplit = nullptr;
        theSpacesAppUI.LeereArrays();
        theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNichts;
        g_idAreaGroup = AcDbObjectId::kNull;
        acedSSSetFirst(nullptr, nullptr);
        // The watcher belongs to this drawing, so it is removed while the database still exists,
        // ahead of the base class's TearDown.
        deleteAreaGroupWatcher(db.get());
        win::ui::inputQueue().clear();
        win::ui::setStrict(false);
        win::ui::clearRunFailure();
        WorkingDrawing::TearDown();
    }

    // Hands out the node after closing its object. The tests compare these nodes by address; a
    // split keeps the root node and hangs two children below it, so a pointer taken before the
    // split can still be compared and asked afterwards.
    archPartialSpaceImp* root() {
        archPartialSpace* object = nullptr;
        EXPECT_EQ(acdbOpenObject(object, partial, AcDb::kForRead), Acad::eOk);
        archPartialSpaceImp* node = object != nullptr ? object->root() : nullptr;
        if (object != nullptr) object->close();
        return node;
    }
    // Meant for use after a split, since an undivided root is itself the leaf. The pair is in tree
    // order, which does not say which side of x = 4 a child covers; isLeftPart answers that.
    std::pair<archPartialSpaceImp*, archPartialSpaceImp*> children() {
        archPartialSpaceImp *first = nullptr, *second = nullptr;
        root()->subspacePtrs(first, second);
        return {first, second};
    }
    // The split command on `node` as the options loop runs it: the line, no further curve, and
    // the line kept.
    void queueSplitAnswers() {
        // The command takes these in the order they are queued, so they go in directly before it
        // is run: the line's handle, the empty entry that ends the selection, and the reply to the
        // question about the line.
        auto& queue = win::ui::inputQueue();
        queue.pushToken(handleOf(line));
        queue.pushToken(L"");
        queue.pushEvent(L"answer No");
    }
    // Hands the undivided leaf and its object over as the page would, then runs the split code
    // without a sheet. The ASSERTs leave only this function when they fail, so a caller goes on.
    void divide() {
        theSpacesAppUI.m_pPartialSpaceToSplit = root();
        theSpacesAppUI.m_objIdSpaceToSplit = partial;
        queueSplitAnswers();
        ASSERT_EQ(theSpacesAppUI.carryOutSheetCode(CZubSpacesAppUI::kCodeSplitArea, nullptr), 1);
        ASSERT_FALSE(root()->isTerminal());
        // Divided outside the sheet: no page hands a leaf over.
        theSpacesAppUI.m_pPartialSpaceToSplit = nullptr;
        theSpacesAppUI.m_objIdSpaceToSplit = AcDbObjectId::kNull;
    }
    // Copies the member list before closing the group, so the result does not depend on the open
    // object. A group that cannot be opened fails the test and gives an empty list. The order is
    // kept, and one test compares it.
    std::vector<AcDbObjectId> membersOf(const AcDbObjectId& zone) {
        AecDbZone* group = nullptr;
        EXPECT_EQ(acdbOpenObject(group, zone, AcDb::kForRead), Acad::eOk);
        std::vector<AcDbObjectId> ids = group != nullptr ? group->attachedObjects() : std::vector<AcDbObjectId>{};
        if (group != nullptr) group->close();
        return ids;
    }
    static AcDbObjectId idOf(DWORD_PTR data) {
        AcDbObjectId id;
        id.setFromOldId(static_cast<Adesk::IntPtr>(data));
        return id;
    }
    static AcDbObjectId selectedTreeGroup(CProPagePartialSpace& page) { return page.getSelectedTreeGroup(); }
    // Asks for the TVIS_SELECTED state as well, because in a tree control an item can be the
    // current one without being drawn as selected. The tests count such a tree as showing no
    // group.
    static bool treeShowsSelection(CProPagePartialSpace& page) {
        HTREEITEM selected = page.m_treeGroups.GetSelectedItem();
        return selected != nullptr && page.m_treeGroups.GetItemState(selected, TVIS_SELECTED) != 0;
    }
    // Puts a click on the view at the model point before the next scripted line.
    static void clickAt(CProPagePartialSpace& page, const AcGePoint2d& model) {
        RECT client{};
        page.m_view.GetClientRect(&client);
        // Works on a copy, so computing the pixel does not disturb the view. The same client and
        // margin as in the view give the pixel where the model point is drawn.
        CViewerExtents fit = page.m_view.m_extents;
        fit.fitToWindow(client, ZUB_CPartSpaceView::kMargin);
        POINT window{};
        fit.toWindowPoint(window, model);
        win::ui::ScriptItem click;
        click.kind = win::ui::ScriptItem::Kind::Event;
        click.text = L"dialog sheet at 1168 " + std::to_wstring(window.x) + L"," + std::to_wstring(window.y);
        // Goes to the front because this runs from a handler in the middle of a script: at the
        // back, the click would come after the remaining lines, including the one that closes the
        // sheet.
        win::ui::inputQueue().pushFront({click});
    }
    // Registers "@probe" for the test: each line calls `f` with the page.
    void onProbe(COptionsProperty& sheet, std::function<void(CProPagePartialSpace&)> f) {
        // The function object is copied into the handler, but the sheet is held by reference, and
        // the lambdas passed in refer to local variables of the test. The sheet and those
        // variables must therefore live as long as probe lines can run.
        win::ui::setEventHandler(L"probe", [&sheet, f](const win::ui::ScriptItem&, std::wstring&) {
            f(sheet.m_pagePartialSpace);
            return true;
        });
    }
    static void script(const wchar_t* text) { win::ui::inputQueue().loadScript(text); }
};

// ---- the view ---------------------------------------------------------------------------------

TEST_F(PartialSpacePage, ViewFitsTheRoomPicksLeavesInTreeOrderAndClearsOnAMiss) {
    ZUB_CPartSpaceView view;
    ASSERT_TRUE(view.Create(L"Room display", WS_POPUP | WS_VISIBLE, RECT{0, 0, 204, 154}, nullptr, 1168));
    // Inside the border 200 x 150 pixels remain. The width allows 200 / 10 = 20 pixels per unit
    // and the height 150 / 6 = 25, so 20 wins: the room is 120 pixels high and centred around y =
    // 77.
    view.setRoom(room, nullptr, 1.0);
    ASSERT_EQ(view.m_arrItems.GetSize(), 1);
    view.UpdateWindow();
    auto polygons = polygonsOf(view.m_hWnd);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].brush, RGB(255, 255, 255));
    // 10 x 6 is relatively wider than 200 x 150: fitted to the width, 2 pixels from each side,
    // and centred in the height.
    const RECT whole = boxOf(polygons[0]);
    EXPECT_EQ(whole.left, 2);
    EXPECT_EQ(whole.right, 202);
    EXPECT_NEAR((whole.top + whole.bottom) / 2.0, 77.0, 2.0);

    divide();
    const auto [first, second] = children();
    // The view keeps the items it built from the undivided room, so the room is set again after
    // the split to get one item per leaf.
    view.setRoom(room, nullptr, 1.0);
    ASSERT_EQ(view.m_arrItems.GetSize(), 2);
    EXPECT_EQ(static_cast<CPartialSpaceItem*>(view.m_arrItems[0])->m_pPsi, first);
    archPartialSpaceImp* left = isLeftPart(first) ? first : second;
    const struct {
        AcGePoint2d model;
        archPartialSpaceImp* picked;
    } clicks[] = {{{2, 3}, left}, {{7, 3}, left == first ? second : first}, {{12, 3}, nullptr}};
    for (const auto& c : clicks) {
        // Each click starts with the first leaf selected, so the last one shows that a miss clears
        // the selection and does not merely leave it empty.
        view.m_pPsiSelected = first;
        POINT at{};
        view.m_extents.fitToWindow(RECT{0, 0, 204, 154}, ZUB_CPartSpaceView::kMargin);
        view.m_extents.toWindowPoint(at, c.model);
        // Sent straight to the view, without going through the mouse. The point at x = 12 lies at
        // pixel 2 + 12 * 20 = 242, outside the 204 pixel client, and still has to be handled as a
        // miss.
        view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        EXPECT_EQ(view.m_pPsiSelected, c.picked) << c.model.x;
    }
    view.m_pPsiSelected = left;
    // The selection was set behind the view's back, so nothing has asked for a repaint. Without
    // the Invalidate, UpdateWindow would find nothing to do and the old recording would be read.
    view.Invalidate(TRUE);
    view.UpdateWindow();
    polygons = polygonsOf(view.m_hWnd);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[left == first ? 0 : 1].brush, RGB(0, 0, 0));
    EXPECT_EQ(polygons[left == first ? 1 : 0].brush, RGB(255, 255, 255));

    // The focus leaf fills the view at zoom 1.0 and shrinks to 80 % at 0.8.
    view.setRoom(room, left, 1.0);
    view.UpdateWindow();
    const RECT full = boxOf(polygonsOf(view.m_hWnd)[left == first ? 0 : 1]);
    EXPECT_NEAR(full.bottom - full.top, 150, 1);  // 4 x 6 is relatively taller: the height limits
    view.setRoom(room, left, 0.8);
    view.UpdateWindow();
    // The leaf's scale of 150 / 6 = 25 pixels per unit drops to 20 at zoom 0.8, which makes its 6
    // units 120 pixels high. The other leaf is still recorded, so the index again follows the tree
    // order.
    const RECT smaller = boxOf(polygonsOf(view.m_hWnd)[left == first ? 0 : 1]);
    EXPECT_NEAR(smaller.bottom - smaller.top, 120, 1);
    view.DestroyWindow();
}

// Checks the hit test on hand-built items, without a window or drawing. The leaf addresses are
// made up and serve only to be compared. The first two rectangles overlap from x = 2 to x = 6, and
// the third has a displacement, so testing its stored outline would give a different answer from
// testing the drawn one.
TEST(PartSpaceView, OverlapsGoToTheFirstItemAndClicksAreTestedWhereTheItemIsDrawn) {
    ZUB_CPartSpaceView view;
    auto* firstLeaf = reinterpret_cast<archPartialSpaceImp*>(0x10);
    auto* secondLeaf = reinterpret_cast<archPartialSpaceImp*>(0x20);
    auto* movedLeaf = reinterpret_cast<archPartialSpaceImp*>(0x30);
    const AcGeMatrix2d none;
    const AcGeMatrix2d moved = AcGeMatrix2d::translation(AcGeVector2d(20, 0));
    view.m_arrItems.Add(new CPartialSpaceItem(rectangle(0, 0, 6, 4), none, AcDbObjectId::kNull, &view.m_extents, firstLeaf));
    view.m_arrItems.Add(new CPartialSpaceItem(rectangle(2, 0, 8, 4), none, AcDbObjectId::kNull, &view.m_extents, secondLeaf));
    // Stored at 0..2, drawn at 20..22.
    view.m_arrItems.Add(new CPartialSpaceItem(rectangle(0, 0, 2, 4), moved, AcDbObjectId::kNull, &view.m_extents, movedLeaf));
    // The items were given this view's extents, so the box is emptied first and then collected
    // from them. Drawn, they span 22 x 4 units; in 220 x 60 pixels that gives min(10, 15) = 10
    // pixels per unit.
    view.m_extents.reset();
    for (INT_PTR i = 0; i < view.m_arrItems.GetSize(); ++i) static_cast<CRoomItem*>(view.m_arrItems[i])->addToExtents(1.0);
    ASSERT_TRUE(view.m_extents.fitToWindow(RECT{0, 0, 224, 64}, ZUB_CPartSpaceView::kMargin));
    const struct {
        AcGePoint2d model;
        archPartialSpaceImp* leaf;
    } cases[] = {{{4, 2}, firstLeaf}, {{7, 2}, secondLeaf}, {{21, 2}, movedLeaf}, {{12, 2}, nullptr}};
    // x = 4 lies in both overlapping items and goes to the one added first, x = 7 only in the
    // second. x = 21 is found only with the displacement applied, and x = 12 falls in the gap
    // between 8 and 20.
    for (const auto& c : cases) {
        POINT at{};
        view.m_extents.toWindowPoint(at, c.model);
        EXPECT_EQ(view.leafAt(at), c.leaf) << c.model.x;
    }
    // A window no larger than the margin shows nothing and picks nothing.
    EXPECT_FALSE(view.m_extents.fitToWindow(RECT{0, 0, 4, 64}, ZUB_CPartSpaceView::kMargin));
    // The width of 4 is used up by the two borders. After this refused fit the items are still in
    // the list, yet the hit test must not go on with the scale of the earlier fit.
    EXPECT_EQ(view.leafAt(POINT{2, 20}), nullptr);
}

TEST(PartialSpacePageZoom, StepsStopOnceTheFactorIsAtItsLimitAndWithoutALeafGoBackToTheWholeRoom) {
    // A step in divides the factor by 0.8 and a step out multiplies by it. The limit is tested
    // before the step, so one step may pass it: 999 becomes 1248.75, while 1000 stays; 0.00011
    // becomes 0.000088, while 0.0001 stays. Without a current leaf both buttons give 1.0.
    CProPagePartialSpace page;  // no sheet: the view is not refitted
    auto* leaf = reinterpret_cast<archPartialSpaceImp*>(0x10);
    const struct {
        archPartialSpaceImp* current;
        double before;
        bool in;
        double after;
    } cases[] = {
        {leaf, 0.8, true, 1.0},          {leaf, 1.0, true, 1.25},       {leaf, 999.0, true, 999.0 / 0.8},
        {leaf, 1000.0, true, 1000.0},    {leaf, 0.00011, false, 0.000088}, {leaf, 0.0001, false, 0.0001},
        {nullptr, 5.0, true, 1.0},       {nullptr, 5.0, false, 1.0},
    };
    for (const auto& c : cases) {
        page.m_pPsiCurrent = c.current;
        page.m_dZoom = c.before;
        if (c.in) page.OnZoomIn();
        else page.OnZoomOut();
        // The smallest factors are near 0.0001, so a looser absolute tolerance could no longer
        // tell a step that was taken from one that was refused.
        EXPECT_NEAR(page.m_dZoom, c.after, 1e-12) << c.before << (c.in ? " in" : " out");
    }
}

// ---- the settings face ------------------------------------------------------------------------

TEST_F(PartialSpacePage, SettingsFaceOffersRootsStylesAndSpaceSetsAndApplyStoresThem) {
    // Empties the selection made by SetUp and switches to the mode for new rooms, in which the
    // page shows its settings instead of a room.
    theSpacesAppUI.LeereArrays();
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
    // Property sets: one for spaces, one flagged, one for walls; a block showing the first.
    AcDbObjectId setDef, blockDef;
    // The three definitions share one output id because the test needs only their names: the page
    // must offer the first and leave out the flagged one and the one for walls.
    ASSERT_EQ(aecAddPropertySetDef(db.get(), L"Spaces", {L"AecDbSpace"}, false, setDef), Acad::eOk);
    ASSERT_EQ(aecAddPropertySetDef(db.get(), L"Flagged", {L"AecDbSpace"}, true, setDef), Acad::eOk);
    ASSERT_EQ(aecAddPropertySetDef(db.get(), L"Walls", {L"AecDbWall"}, false, setDef), Acad::eOk);
    const AcDbObjectId block = zubtest::AddEmptyBlock(db.get(), L"AreaTag");
    AcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForWrite), Acad::eOk);
    auto* attdef = new AcDbAttributeDefinition(AcGePoint3d(), L"-", L"SPACES:AREA", L"");
    ASSERT_EQ(record->appendAcDbEntity(attdef), Acad::eOk);
    // Both objects are closed before the multi-view block is defined, since an object left open
    // for writing cannot be opened by other code.
    attdef->close();
    record->close();
    ASSERT_EQ(aecAddMvBlockDef(db.get(), L"AreaTag", {{AecDbDispRepMvBlockRef::desc(), L"AreaTag"}}, blockDef), Acad::eOk);
    // Clears what the drawing may already hold, so the values found later come from the page
    // itself.
    Prefs::setObjectIdMember(Prefs::kIdGrossAreaGroup, AcDbObjectId::kNull, db.get());
    Prefs::setObjectIdMember(Prefs::kIdAreaStyle, AcDbObjectId::kNull, db.get());
    Prefs::setIntMember(Prefs::kAutoGrossArea, 0, db.get());
    AcDbObjectId partialStyle;
    ASSERT_EQ(aecProvideStyle(db.get(), kAecAreaStyles, L"Partial", AecDbAreaStyle::desc(), partialStyle), Acad::eOk);

    COptionsProperty sheet(nullptr);
    std::vector<std::wstring> roots, sets;
    std::vector<AcDbObjectId> storedStyles;
    CString scale, style, root;
    int autoStored = -1;
    bool buttonsOff = false, viewHidden = false, treeHasOffice = false;
    // Runs three times: on opening, after the root group is changed, and after the style is
    // chosen. The name lists are rebuilt each time, the stored styles pile up for comparison, and
    // the scale is taken once, before 2.5 is typed over it.
    onProbe(sheet, [&](CProPagePartialSpace& page) {
        roots.clear();
        sets.clear();
        for (int i = 0; i < page.m_listRootGroup.GetCount(); ++i) {
            CString text;
            page.m_listRootGroup.GetLBText(i, text);
            roots.emplace_back(text.GetString());
        }
        for (int i = 0; i < page.m_listPropertySet.GetCount(); ++i) {
            CString text;
            page.m_listPropertySet.GetLBText(i, text);
            sets.emplace_back(text.GetString());
        }
        page.m_listRootGroup.GetLBText(page.m_listRootGroup.GetCurSel(), root);
        if (scale.IsEmpty()) page.m_editScale.GetWindowText(scale);  // as the page showed it
        page.m_listAreaStyle.GetLBText(page.m_listAreaStyle.GetCurSel(), style);
        viewHidden = !page.m_view.IsWindowVisible();
        treeHasOffice = page.m_treeGroups.FindPath(L"Gross Floor Area/Office") != nullptr;
        // Reads the stored preference, not the check box, to see what is written while the sheet
        // is still open.
        autoStored = Prefs::getIntMember(Prefs::kAutoGrossArea, db.get());
        storedStyles.push_back(Prefs::getObjectIdMember(Prefs::kIdAreaStyle, db.get()));
        buttonsOff = !page.m_btnUpdate.IsWindowEnabled() && !page.m_btnAssignGrossArea.IsWindowEnabled();
    });
    // The name typed before another root group is chosen stays.
    script(L"@dialog sheet page \"Partial Areas and Area Groups\"\n@probe\n@dialog sheet type 1174 \"NGF\"\n"
           L"@dialog sheet select 1164 \"Zeta\"\n@dialog sheet check 1177 on\n@probe\n"
           L"@dialog sheet check 5433 on\n@dialog sheet type 5440 \"2.5\"\n@dialog sheet select 1167 \"Partial\"\n@probe\n"
           L"@dialog sheet ok\n");
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
    EXPECT_EQ(roots, (std::vector<std::wstring>{L"Gross Floor Area", L"Zeta"}));
    EXPECT_EQ(sets, std::vector<std::wstring>{L"Spaces"});
    EXPECT_EQ(std::wstring(root.GetString()), L"Zeta");  // the last probe: after choosing Zeta
    EXPECT_EQ(std::wstring(scale.GetString()), L"1.000");
    EXPECT_EQ(std::wstring(style.GetString()), L"Partial");
    EXPECT_TRUE(viewHidden);
    EXPECT_FALSE(treeHasOffice);  // the tree of Zeta
    EXPECT_EQ(autoStored, 1);     // stored before Apply
    EXPECT_TRUE(buttonsOff);
    // The standard style was stored as soon as it was read, the chosen one as soon as it was
    // chosen; Apply stored the rest.
    const AcDbObjectId standard = ZUB_CAecAreaStyle::getIdStandard(db.get());
    EXPECT_EQ(storedStyles, (std::vector<AcDbObjectId>{standard, standard, partialStyle}));
    EXPECT_EQ(Prefs::getObjectIdMember(Prefs::kIdGrossAreaGroup, db.get()), zeta);
    EXPECT_EQ(std::wstring(Prefs::getCStringMember(Prefs::kNetAreaName, db.get()).GetString()), L"NGF");
    // Both flags start as the opposite of what is expected, so a call that left them alone would
    // fail the checks below.
    bool total = true, partials = false;
    CString setName, blockName;
    double annotationScale = 0.0;
    ASSERT_EQ(Prefs::getAnnoSettings(total, partials, setName, blockName, annotationScale), 1);
    EXPECT_FALSE(total);
    EXPECT_TRUE(partials);
    EXPECT_EQ(std::wstring(setName.GetString()), L"Spaces");
    EXPECT_EQ(std::wstring(blockName.GetString()), L"AreaTag");
    EXPECT_DOUBLE_EQ(annotationScale, 2.5);
}

// Shows one sheet object twice. The refused click only brings up the message, so the first script
// still needs its cancel line; with a root group the same click ends the sheet by itself, and the
// second script has none.
TEST_F(PartialSpacePage, GrossFloorAreaWithoutARootGroupIsRefusedAndTheSheetStays) {
    theSpacesAppUI.LeereArrays();
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNeueRaeume;
    Prefs::setObjectIdMember(Prefs::kIdGrossAreaGroup, AcDbObjectId::kNull, db.get());
    Prefs::setIntMember(Prefs::kAutoGrossArea, 0, db.get());  // else the button is disabled
    COptionsProperty sheet(nullptr);
    script(L"@dialog sheet page \"Partial Areas and Area Groups\"\n@dialog sheet click 1179\n@dialog sheet cancel\n");
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
    std::vector<std::wstring> boxes;
    for (const auto& r : win::ui::transcript())
        if (r.kind == "msgbox") boxes.push_back(r.text);
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"The area group currently assigned is not defined!"});

    // With a root group the sheet ends with the button's id and the loop runs the command.
    Prefs::setObjectIdMember(Prefs::kIdGrossAreaGroup, gross, db.get());
    script(L"@dialog sheet page \"Partial Areas and Area Groups\"\n@dialog sheet click 1179\n");
    EXPECT_EQ(sheet.DoModal(), 1179);
    // The page index is kept in the sheet object, so the next showing opens where the button was
    // pressed.
    EXPECT_EQ(sheet.m_iStartPage, 2);
}

// ---- the room face ----------------------------------------------------------------------------

TEST_F(PartialSpacePage, RoomFaceShowsTheRoomsGroupAPickFollowsTheLeafAndAssignMovesIt) {
    // Six probes follow the page through opening, a pick, two zoom steps, an assignment and a
    // miss; the vectors below hold one entry for each. The pick goes to whichever half the first
    // child covers, so the test does not depend on the order in which the split creates its parts.
    divide();
    const auto [first, second] = children();
    AcDbObjectId firstArea;
    first->areaPointer(firstArea);
    // The new areas joined Office with the divided one; Storage is a second group below the root.
    Prefs::setObjectIdMember(Prefs::kIdGrossAreaGroup, gross, db.get());
    AcDbObjectId storage;
    ASSERT_EQ(aecAddZone(db.get(), L"Storage", AcDbObjectId::kNull, AcGePoint3d::kOrigin, storage), Acad::eOk);
    int added = 0;
    ASSERT_EQ(aecAttachToZone(gross, storage, added), Acad::eOk);

    COptionsProperty sheet(nullptr);
    std::vector<AcDbObjectId> treeGroups;
    std::vector<archPartialSpaceImp*> current;
    std::vector<double> zooms;
    int items = 0;
    bool closeShown = false;
    onProbe(sheet, [&](CProPagePartialSpace& page) {
        treeGroups.push_back(treeShowsSelection(page) ? selectedTreeGroup(page) : AcDbObjectId::kNull);
        current.push_back(page.m_pPsiCurrent);
        zooms.push_back(page.m_dZoom);
        items = static_cast<int>(page.m_view.m_arrItems.GetSize());
        // Once changes can no longer be cancelled, a property sheet disables Cancel and renames OK
        // to Close. The disabled button is therefore the sign of a modified sheet, and clicking
        // Close returns IDOK.
        closeShown = sheet.GetDlgItem(IDCANCEL) != nullptr && !sheet.GetDlgItem(IDCANCEL)->IsWindowEnabled();
    });
    win::ui::setEventHandler(L"pick", [&](const win::ui::ScriptItem&, std::wstring&) {
        clickAt(sheet.m_pagePartialSpace, isLeftPart(first) ? AcGePoint2d(2, 3) : AcGePoint2d(7, 3));
        return true;
    });
    win::ui::setEventHandler(L"miss", [&](const win::ui::ScriptItem&, std::wstring&) {
        clickAt(sheet.m_pagePartialSpace, AcGePoint2d(-1, 3));
        return true;
    });
    script(L"@dialog sheet page \"Partial Areas and Area Groups\"\n@probe\n"
           L"@pick\n@probe\n@dialog sheet click 1172\n@probe\n@dialog sheet click 1172\n@probe\n"
           L"@dialog sheet tree 1165 select \"Gross Floor Area/Storage\"\n@dialog sheet click 1171\n@probe\n"
           L"@miss\n@probe\n@dialog sheet click \"Close\"\n");
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // TearDown removes only the probe handler. These two refer to this test's local variables and
    // have to go before it ends.
    win::ui::setEventHandler(L"pick", {});
    win::ui::setEventHandler(L"miss", {});
    EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
    EXPECT_EQ(items, 2);
    // Activation: the room's area lies in Office. The pick: its leaf in Office too. Assigned:
    // Storage. A miss: no leaf, and no group shown.
    EXPECT_EQ(treeGroups, (std::vector<AcDbObjectId>{office, office, office, office, storage, AcDbObjectId::kNull}));
    EXPECT_EQ(current, (std::vector<archPartialSpaceImp*>{nullptr, first, first, first, first, nullptr}));
    ASSERT_EQ(zooms.size(), 6u);
    // The pick brings the leaf up at 0.8, and each click on 1172 divides by 0.8: 0.8, 1.0, 1.25.
    EXPECT_DOUBLE_EQ(zooms[1], 0.8);
    EXPECT_DOUBLE_EQ(zooms[2], 1.0);
    EXPECT_DOUBLE_EQ(zooms[3], 1.25);
    EXPECT_TRUE(closeShown);
    // Closing applied the Space description page too, whose area group is now Storage: the
    // room's own area followed the leaf's.
    const std::vector<AcDbObjectId> inStorage = membersOf(storage);
    // The order tells the story: the leaf's area joined with the assign button, the room's own
    // area only when the sheet was closed.
    EXPECT_EQ(inStorage, (std::vector<AcDbObjectId>{firstArea, area}));
    const std::vector<AcDbObjectId> inOffice = membersOf(office);
    EXPECT_EQ(std::count(inOffice.begin(), inOffice.end(), firstArea), 0);
    AcDbObjectId leafGroup;
    first->areaGroupPtr(leafGroup);
    EXPECT_EQ(leafGroup, storage);
    EXPECT_EQ(g_idAreaGroup, storage);
}

// Plays both halves of a split started from the page: the sheet ends with the button's id, the
// command runs while no sheet is open, and the same sheet is shown again. The first click comes
// before a leaf is picked and must leave the sheet open, or the pick behind it would never run.
TEST_F(PartialSpacePage, SplitAreaReopensWithTheFirstNewLeafCurrentAndTheSheetModified) {
    Prefs::setObjectIdMember(Prefs::kIdGrossAreaGroup, gross, db.get());
    COptionsProperty sheet(nullptr);
    archPartialSpaceImp* whole = root();
    win::ui::setEventHandler(L"pick", [&](const win::ui::ScriptItem&, std::wstring&) {
        clickAt(sheet.m_pagePartialSpace, AcGePoint2d(5, 3));
        return true;
    });
    script(L"@dialog sheet page \"Partial Areas and Area Groups\"\n@dialog sheet click 1169\n"  // no leaf: nothing
           L"@pick\n@dialog sheet click 1169\n");
    EXPECT_EQ(sheet.DoModal(), 1169);
    win::ui::setEventHandler(L"pick", {});
    // The page leaves its leaf and the partial space in the global object, which is how they reach
    // the command after the sheet has gone.
    EXPECT_EQ(theSpacesAppUI.m_pPartialSpaceToSplit, whole);
    EXPECT_EQ(theSpacesAppUI.m_objIdSpaceToSplit, partial);
    queueSplitAnswers();
    ASSERT_EQ(theSpacesAppUI.carryOutSheetCode(CZubSpacesAppUI::kCodeSplitArea, nullptr), 1);
    ASSERT_FALSE(whole->isTerminal());

    archPartialSpaceImp *current = nullptr, *highlighted = nullptr;
    bool modified = false;
    int page = -1;
    onProbe(sheet, [&](CProPagePartialSpace& p) {
        current = p.m_pPsiCurrent;
        highlighted = p.m_view.m_pPsiSelected;
        modified = !sheet.GetDlgItem(IDCANCEL)->IsWindowEnabled();
        page = sheet.GetActiveIndex();
    });
    // No page line is needed this time, because the sheet reopens on the page it was left from.
    script(L"@probe\n@dialog sheet click \"Close\"\n");
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
    EXPECT_EQ(page, 2);
    EXPECT_EQ(current, children().first);
    EXPECT_EQ(highlighted, children().first);
    EXPECT_TRUE(modified);
    // The second showing has taken over the new leaf and cleared the handover, so a later showing
    // does not start from it again.
    EXPECT_EQ(theSpacesAppUI.m_pPartialSpaceToSplit, nullptr);
    EXPECT_TRUE(theSpacesAppUI.m_objIdSpaceToSplit.isNull());
}

// With two rooms selected the page first shows a room without making it current: no spin control,
// no selected group and a null room id. Checking 1111 then makes it the current one, and all three
// change together.
TEST_F(PartialSpacePage, SeveralRoomsWithoutTheOverviewShowTheFirstAndSingleMakesTheCurrentOneCurrent) {
    Prefs::setObjectIdMember(Prefs::kIdGrossAreaGroup, gross, db.get());
    theSpacesAppUI.m_aIdsRaeume.append(room);  // the same room twice does for two selected
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kMehrereRaeume;
    COptionsProperty sheet(nullptr);
    std::vector<bool> spinShown, treeSelected;
    std::vector<AcDbObjectId> currentRoom;
    int items = 0;
    onProbe(sheet, [&](CProPagePartialSpace& page) {
        spinShown.push_back(page.m_spin.IsWindowVisible() != 0);
        treeSelected.push_back(treeShowsSelection(page));
        currentRoom.push_back(page.m_idRoom);
        items = static_cast<int>(page.m_view.m_arrItems.GetSize());
    });
    script(L"@dialog sheet page \"Partial Areas and Area Groups\"\n@probe\n@dialog sheet check 1111 on\n@probe\n"
           L"@dialog sheet check 1111 off\n@dialog sheet cancel\n");
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_FALSE(win::ui::runFailed()) << win::ui::runFailure().c_str();
    EXPECT_EQ(items, 1);
    EXPECT_EQ(spinShown, (std::vector<bool>{false, true}));
    EXPECT_EQ(treeSelected, (std::vector<bool>{false, true}));
    EXPECT_EQ(currentRoom, (std::vector<AcDbObjectId>{AcDbObjectId::kNull, room}));
}

TEST_F(PartialSpacePage, AnAreaSelectedInTheDrawingStartsHighlighted) {
    divide();
    const auto [first, second] = children();
    AcDbObjectId secondArea;
    // Takes the second leaf on purpose: a page that merely started with the first one would not
    // pass.
    second->areaPointer(secondArea);
    ads_name picked = {0, 0};
    ASSERT_EQ(acdbGetAdsName(picked, secondArea), Acad::eOk);
    ads_name set = {0, 0};
    // Without a set to add to, acedSSAdd creates a new one holding just this area. It is made the
    // drawing's current selection before its name is freed, and TearDown clears that selection.
    ASSERT_EQ(acedSSAdd(picked, nullptr, set), RTNORM);
    acedSSSetFirst(set, nullptr);
    acedSSFree(set);
    COptionsProperty sheet(nullptr);
    archPartialSpaceImp *current = nullptr, *highlighted = nullptr;
    onProbe(sheet, [&](CProPagePartialSpace& p) {
        current = p.m_pPsiCurrent;
        highlighted = p.m_view.m_pPsiSelected;
    });
    script(L"@dialog sheet page \"Partial Areas and Area Groups\"\n@probe\n@dialog sheet cancel\n");
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(current, second);
    EXPECT_EQ(highlighted, second);
}

}  // namespace
