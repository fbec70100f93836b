// Object context menus reached by "@contextmenu" and answered by "@menu".
#include <gtest/gtest.h>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbHostApplicationServices.h"
#include "AcDbLine.h"
#include "AcEdUIContext.h"
#include "CMenu.h"
#include "win/ui_driver.h"

namespace {

// Plays a right click on two lines and follows it to the menu object registered for their base
// class. The test queues the menu answer first and then sends the click event. The host calls
// getMenuContext for the menu, matches the answer to an item's text, and passes that item's id to
// onCommand. The menu object records what it was asked and told, and the test reads those fields
// afterwards.
class LineMenu : public AcEdUIContext {
public:
    LineMenu() {
        menu_ = CreatePopupMenu();
        AppendMenuW(menu_, MF_STRING, 40019, L"add");
        AppendMenuW(menu_, MF_STRING, 40020, L"remove");
    }
    ~LineMenu() override { DestroyMenu(menu_); }
    void* getMenuContext(const AcRxClass* cls, const AcDbObjectIdArray& ids) override {
        asked = cls;
        selected = ids.length();
        // The host expects the address of the menu handle, not the handle itself, so the handle is
        // a member that outlives the call.
        return &menu_;
    }
    void onCommand(Adesk::UInt32 id) override { chosen = id; }

    const AcRxClass* asked = nullptr;
    int selected = 0;
    Adesk::UInt32 chosen = 0;

private:
    HMENU menu_;
};

TEST(ContextMenus, RightClickOnObjectsReachesTheContextOfTheirClass) {
    AcDbDatabase db(true);
    // The working database is global and this one lives on the stack, so the earlier one is put
    // back before the test ends.
    AcDbDatabase* before = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(&db);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId a, b;
    auto* l1 = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    auto* l2 = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0));
    space->appendAcDbEntity(a, l1);
    space->appendAcDbEntity(b, l2);
    // The database owns the lines once they are appended; close() ends the access and does not
    // delete them.
    l1->close();
    l2->close();
    space->close();
    // A 64-bit handle has up to 16 hex digits, plus the terminator.
    ACHAR ha[17], hb[17];
    a.handle().getIntoAsciiBuffer(ha);
    b.handle().getIntoAsciiBuffer(hb);

    LineMenu menu;
    // Added for a base class: objects of derived classes get it too.
    ASSERT_TRUE(acedAddObjectContextMenu(AcDbEntity::desc(), &menu, nullptr));
    // The same class and menu pair can be added once; the repeat is refused.
    EXPECT_FALSE(acedAddObjectContextMenu(AcDbEntity::desc(), &menu, nullptr));
    std::wstring error;
    win::ui::inputQueue().clear();
    // Queued beforehand because the menu is shown and answered inside the handleTopLevelEvent call
    // below.
    win::ui::inputQueue().pushEvent(L"menu \"remove\"");
    EXPECT_TRUE(win::ui::handleTopLevelEvent({win::ui::ScriptItem::Kind::Event,
                                              L"contextmenu #" + std::wstring(ha) + L" " + hb, 0, false},
                                             error));
    // The menu is asked about the class of the selected objects, AcDbLine, not about AcDbEntity,
    // for which it was added.
    EXPECT_EQ(menu.asked, AcDbLine::desc());
    EXPECT_EQ(menu.selected, 2);
    EXPECT_EQ(menu.chosen, 40020u);

    // A handle that names no object makes the event fail, with the handle in the error text.
    EXPECT_FALSE(win::ui::handleTopLevelEvent({win::ui::ScriptItem::Kind::Event, L"contextmenu #FFFF", 0, false}, error));
    EXPECT_NE(error.find(L"no object #FFFF"), std::wstring::npos);

    EXPECT_TRUE(acedRemoveObjectContextMenu(AcDbEntity::desc(), &menu));
    EXPECT_FALSE(acedRemoveObjectContextMenu(AcDbEntity::desc(), &menu));
    acdbHostApplicationServices()->setWorkingDatabase(before);
}

}  // namespace
