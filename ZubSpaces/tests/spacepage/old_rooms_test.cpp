// Old room blocks converted into rooms and space groups: blocks with "PLAVEX-ARCH" links made in
// the test, over closed polylines as their outlines.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AcDb2dPolyline.h"
#include "AcDbAttribute.h"
#include "AcDbBlockReference.h"
#include "AcDbBlockTable.h"
#include "AcDbLine.h"
#include "AcDbObjectPointer.h"
#include "AcGeScale3d.h"
#include "ArchDbDispRepMvRef.h"
#include "ConvAlteRaeume.h"
#include "PbEedLists.h"
#include "PolylineFromLines.h"
#include "QuorvelSpaceGroup.h"
#include "aced/output.h"
#include "acedads.h"
#include "acedss.h"
#include "adsdef.h"
#include "space_page_fixture.h"
#include "win/msgbox_watch.h"

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new spacepage::KavraxEnvironment);

using B = QuorvelSpaceBase;

struct Attribute {
    const wchar_t* tag;
    const wchar_t* value;
};

class OldRooms : public spacepage::RoomsDrawing {
protected:
    void SetUp() override {
        RoomsDrawing::SetUp();
        aced::output::clearCaptured();
        win::ui::setMessageBoxWatcher([this](const win::ui::MessageBoxSeen& seen) { boxes.push_back(seen.box.text); });
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        acdbRegApp(L"PLAVEX-ARCH");
        auto* record = new AcDbBlockTableRecord();
        record->setName(L"RAUMINFO");
        ASSERT_EQ(table->add(infoBlock, record), Acad::eOk);
        record->close();
        table->close();
    }
    void TearDown() override {
        win::ui::setMessageBoxWatcher({});
        GetAppFromDbx().idsRoomsRead.setLogicalLength(0);
        GetAppFromDbx().idsHierarchiesRead.setLogicalLength(0);
        RoomsDrawing::TearDown();
    }
    // An old room block at `at` whose data links the key's handles; each key with its ids.
    AcDbObjectId oldBlock(const AcGePoint3d& at, const std::vector<std::pair<const wchar_t*, AcDbObjectIdArray>>& links,
                          const std::vector<Attribute>& attributes = {}, double scale = 1.0) {
        auto* ref = new AcDbBlockReference(at, infoBlock);
        ref->setScaleFactors(AcGeScale3d(scale, scale, scale));
        AcDbBlockTable* table = nullptr;
        db->getBlockTable(table, AcDb::kForRead);
        AcDbBlockTableRecord* model = nullptr;
        table->getAt(L"*Model_Space", model, AcDb::kForWrite);
        table->close();
        AcDbObjectId id;
        model->appendAcDbEntity(id, ref);
        model->close();
        for (const Attribute& a : attributes) {
            auto* attribute = new AcDbAttribute();
            attribute->setTag(a.tag);
            attribute->setTextString(a.value);
            ref->appendAttribute(attribute);
            attribute->close();
        }
        ref->close();
        if (!links.empty()) setLinks(id, links);
        return id;
    }
    void setLinks(const AcDbObjectId& id, const std::vector<std::pair<const wchar_t*, AcDbObjectIdArray>>& links) {
        resbuf* head = acutBuildList(1001, L"PLAVEX-ARCH", 0);
        resbuf* tail = head;
        const auto add = [&](resbuf* item) {
            tail->rbnext = item;
            while (tail->rbnext != nullptr) tail = tail->rbnext;
        };
        for (const auto& [key, ids] : links) {
            add(acutBuildList(1000, key, 1002, L"{", 0));
            for (int i = 0; i < ids.length(); ++i) add(acutBuildList(1005, handleOf(ids[i]).c_str(), 0));
            add(acutBuildList(1002, L"}", 0));
        }
        AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForWrite);
        EXPECT_EQ(entity->setXData(head), Acad::eOk);
        acutRelRb(head);
    }
    static std::wstring handleOf(const AcDbObjectId& id) {
        AcDbHandle handle = id.handle();
        wchar_t text[32] = {};
        handle.getIntoAsciiBuffer(text);
        return text;
    }
    AcDbObjectId rectangleAt(double x) {
        const AcDbObjectId id = addRectangle();
        AcDbObjectPointer<AcDbPolyline> polyline(id, AcDb::kForWrite);
        AcGeMatrix3d move;
        move.setToTranslation(AcGeVector3d(x, 0, 0));
        polyline->transformBy(move);
        return id;
    }
    AcDbObjectId append(AcDbEntity* entity) {
        AcDbBlockTable* table = nullptr;
        db->getBlockTable(table, AcDb::kForRead);
        AcDbBlockTableRecord* model = nullptr;
        table->getAt(L"*Model_Space", model, AcDb::kForWrite);
        table->close();
        AcDbObjectId id;
        model->appendAcDbEntity(id, entity);
        entity->close();
        model->close();
        return id;
    }
    AcDbObjectId line(const AcGePoint3d& from, const AcGePoint3d& to) { return append(new AcDbLine(from, to)); }
    // A wall element of one arc: a two-vertex polyline whose first segment has the bulge.
    AcDbObjectId arc(const AcGePoint3d& from, const AcGePoint3d& to, double bulge) {
        auto* polyline = new AcDb2dPolyline;
        polyline->appendVertex(new AcDb2dVertex(from, bulge));
        polyline->appendVertex(new AcDb2dVertex(to, 0.0));
        return append(polyline);
    }
    // The elements become the room list `name` of the older element model, in the given order.
    static void roomList(const wchar_t* name, const AcDbObjectIdArray& elements) {
        ads_name set;
        acedSSAdd(nullptr, nullptr, set);
        for (int i = 0; i < elements.length(); ++i) {
            ads_name member;
            acdbGetAdsName(member, elements[i]);
            acedSSAdd(member, set, set);
        }
        ASSERT_EQ(pb_make_ll(name, set), RTNORM);
        acedSSFree(set);
    }
    // The outline of a 5 x 4 room at height z: four separate lines, or an arc for its last side.
    AcDbObjectIdArray chain(double z, double lastBulge = 0.0) {
        const AcGePoint3d c[] = {{0, 0, z}, {5, 0, z}, {5, 4, z}, {0, 4, z}};
        AcDbObjectIdArray elements = ids({line(c[0], c[1]), line(c[1], c[2]), line(c[2], c[3])});
        elements.append(lastBulge == 0.0 ? line(c[3], c[0]) : arc(c[3], c[0], lastBulge));
        return elements;
    }
    int polylineCount() {
        AcDbBlockTable* table = nullptr;
        db->getBlockTable(table, AcDb::kForRead);
        AcDbBlockTableRecord* model = nullptr;
        table->getAt(L"*Model_Space", model, AcDb::kForRead);
        table->close();
        AcDbBlockTableRecordIterator* it = nullptr;
        model->newIterator(it);
        int count = 0;
        for (; !it->done(); it->step()) {
            AcDbEntity* entity = nullptr;
            if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
            const auto* polyline = AcDb2dPolyline::cast(entity);
            if (polyline != nullptr && polyline->isClosed()) ++count;
            entity->close();
        }
        delete it;
        model->close();
        return count;
    }
    static bool isErased(const AcDbObjectId& id) {
        AcDbObject* object = nullptr;
        if (acdbOpenAcDbObject(object, id, AcDb::kForRead, true) != Acad::eOk) return false;
        const bool erased = object->isErased();
        object->close();
        return erased;
    }
    static AcDbObjectIdArray ids(std::initializer_list<AcDbObjectId> list) {
        AcDbObjectIdArray a;
        for (const AcDbObjectId& id : list) a.append(id);
        return a;
    }
    AcDbObjectId infoBlock;
    std::vector<std::wstring> boxes;
};

TEST_F(OldRooms, AGroupBlockIsConvertedWithItsChildrenAndTheOldBlocksGo) {
    const AcDbObjectId outline = rectangleAt(0);
    const AcDbObjectId first = oldBlock({2, 2, 0}, {{L"DOWN", ids({outline})}},
                                        {{L"ZIMMER", L"STANDARD"}, {L"NUMMER", L"12"}, {L"W_RH", L"3.1"}}, 0.5);
    const AcDbObjectId second = oldBlock({12, 2, 0}, {{L"DOWN", ids({rectangleAt(10)})}});
    const AcDbObjectId group = oldBlock({7, 8, 0}, {{L"DOWN", ids({first, second})}}, {{L"NUMMER", L"G1"}});
    setLinks(first, {{L"DOWN", ids({outline})}, {L"UP", ids({group})}});
    EXPECT_EQ(IsConvertibleOldRoom(group), 1);

    ConvertOldRooms();

    const AcDbObjectIdArray rooms = GetAppFromDbx().idsRoomsRead, groups = GetAppFromDbx().idsHierarchiesRead;
    ASSERT_EQ(rooms.length(), 2);
    ASSERT_EQ(groups.length(), 1);
    EXPECT_EQ(boxes, (std::vector<std::wstring>{L"2 spaces and 1 space groups have been converted!"}));
    for (const AcDbObjectId& old : {first, second, group}) EXPECT_TRUE(isErased(old));
    {
        AcDbObjectPointer<QuorvelSpaceGroup> node(groups[0], AcDb::kForRead);
        ASSERT_EQ(node.openStatus(), Acad::eOk);
        const AcDbObjectIdArray children = node->getObjectIdArrayMember(B::kIdsChildren);
        EXPECT_EQ(children.length(), 2);
        for (int i = 0; i < rooms.length(); ++i) EXPECT_TRUE(children.contains(rooms[i]));
        EXPECT_EQ(node->getCStringMember(B::kNummer), CString(L"G1"));
    }
    AcDbObjectPointer<QuorvelSpace> room(rooms[0], AcDb::kForRead);
    ASSERT_EQ(room.openStatus(), Acad::eOk);
    EXPECT_EQ(room->QuorvelSpaceBase::getCStringMember(B::kNummer), CString(L"12"));
    EXPECT_DOUBLE_EQ(room->getdRaumhoehe(), 3.1);
    EXPECT_DOUBLE_EQ(room->getdTexthoehe(B::k1_50), 0.5 * 1000 / 50) << "no active stamp scale counts as 1:50";
    room.close();
    AcDbObjectPointer<QuorvelSpace> plain(rooms[1], AcDb::kForRead);
    EXPECT_EQ(plain->QuorvelSpaceBase::getCStringMember(B::kNummer), CString(L"1")) << "no attributes: number 1";
    EXPECT_EQ(plain->getcStrRaumbezeichnung(), CString(L"STANDARD"));
}

TEST_F(OldRooms, AnOutlineThatAlreadyBoundsARoomIsNotConvertibleAgain) {
    const AcDbObjectId outline = rectangleAt(0);
    oldBlock({2, 2, 0}, {{L"DOWN", ids({outline})}});
    ConvertOldRooms();
    ASSERT_EQ(GetAppFromDbx().idsRoomsRead.length(), 1);
    const AcDbObjectId again = oldBlock({2, 2, 0}, {{L"DOWN", ids({outline})}});
    EXPECT_EQ(IsConvertibleOldRoom(again), 0);
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNichts;
    EXPECT_EQ(theSpacesAppUI.TestObAlterRaum(ids({AcDbObjectId(), again})), 0);
}

TEST_F(OldRooms, ASecondaryBlockIsReadWithTheDataOfItsInformationBlock) {
    const AcDbObjectId info = oldBlock({2, 2, 0}, {{L"DOWN", ids({rectangleAt(0)})}}, {{L"NUMMER", L"7"}});
    const AcDbObjectId secondary = oldBlock({4, 1, 0}, {{L"RINF", ids({info})}}, {{L"NUMMER", L"99"}});
    const COldRoom old(secondary, 1);
    EXPECT_EQ(old.m_bValid, 1);
    EXPECT_EQ(old.m_idBlock, info);
    EXPECT_EQ(old.m_cStrNumber, CString(L"7"));
    EXPECT_EQ(old.m_aIdsOutline.length(), 1);

    // Without data at the target of its link the block has no links and is no old room.
    const AcDbObjectId bare = oldBlock({6, 1, 0}, {});
    EXPECT_EQ(IsConvertibleOldRoom(oldBlock({8, 1, 0}, {{L"RINF", ids({bare})}})), 0);
}

TEST_F(OldRooms, TheActiveStampScaleSetsTheTextHeight) {
    EXPECT_EQ(oldRoomScaleDenominator(), 50) << "no stamp scale active";
    AcDbObjectId setId, repId;
    ASSERT_EQ(aecCurrentTopViewSet(db.get(), setId), Acad::eOk);
    ASSERT_EQ(aecRepOfClass(db.get(), ArchDbDispRepMvRef200::desc(), repId, true), Acad::eOk);
    {
        AecDbDispSet* set = nullptr;
        ASSERT_EQ(aecOpenObject(set, setId, AcDb::kForWrite), Acad::eOk);
        set->addRep(repId);
        set->close();
    }
    EXPECT_EQ(oldRoomScaleDenominator(), 200);
    oldBlock({2, 2, 0}, {{L"DOWN", ids({rectangleAt(0)})}}, {}, 0.5);
    ConvertOldRooms();
    ASSERT_EQ(GetAppFromDbx().idsRoomsRead.length(), 1);
    AcDbObjectPointer<QuorvelSpace> room(GetAppFromDbx().idsRoomsRead[0], AcDb::kForRead);
    ASSERT_EQ(room.openStatus(), Acad::eOk);
    EXPECT_DOUBLE_EQ(room->getdTexthoehe(B::k1_200), 2.5);
    EXPECT_EQ(room->getbTakeBlock(B::k1_200), 1);
}

TEST_F(OldRooms, ADrawingWithoutOldBlocksOnlyAsksForThem) {
    oldBlock({2, 2, 0}, {});  // a block without the application's data
    GetAppFromDbx().idsRoomsRead.append(infoBlock);
    ConvertOldRooms();
    EXPECT_EQ(aced::output::captured(), L"\nSelect space block: ");
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(GetAppFromDbx().idsRoomsRead.length(), 1) << "the lists stay as they were";
}

TEST_F(OldRooms, TheRoomCommandConvertsTheDrawingOnlyWhenTheUserAgrees) {
    struct Case {
        const char* desc;
        const wchar_t* answer;
        int mode, rooms;
    };
    const Case cases[] = {
        {"No leaves the old blocks", L"No", QuorvelSpaceBase::kNichts, 0},
        {"Yes converts them", L"Yes", QuorvelSpaceBase::kKonvertiert, 1},
    };
    const AcDbObjectId block = oldBlock({2, 2, 0}, {{L"DOWN", ids({rectangleAt(0)})}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        boxes.clear();
        theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNichts;
        ASSERT_EQ(theSpacesAppUI.TestObAlterRaum(ids({AcDbObjectId(), block})), 1);
        theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kAlteBloecke;
        win::ui::inputQueue().loadScript(std::wstring(L"@answer OK\n@answer ") + c.answer + L"\n");
        theSpacesAppUI.AskIfConvertOldRooms();
        EXPECT_EQ(theSpacesAppUI.m_eWasTun, c.mode);
        EXPECT_EQ(GetAppFromDbx().idsRoomsRead.length(), c.rooms);
        EXPECT_EQ(isErased(block), c.rooms == 1);
    }
    theSpacesAppUI.m_eWasTun = QuorvelSpaceBase::kNichts;
}

TEST_F(OldRooms, TheLinesOfARoomListBecomeOneClosedPolyline) {
    struct Case {
        const char* desc;
        int listed;    // how many of the chain's elements form the room list; 0: no list
        double bulge;  // of the last side
        int made;
    };
    const Case cases[] = {
        {"four lines", 4, 0.0, 1},
        {"three lines and an arc", 4, 0.4, 1},
        {"a list of two elements", 2, 0.0, 0},
        {"an element in no list", 0, 0.0, 0},
    };
    int list = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        const AcDbObjectIdArray elements = chain(1.5, c.bulge);
        if (c.listed > 0) {
            AcDbObjectIdArray listed;
            for (int i = 0; i < c.listed; ++i) listed.append(elements[i]);
            roomList((L"R" + std::to_wstring(++list)).c_str(), listed);
        }
        const int before = polylineCount();
        AcDbObjectId made;
        EXPECT_EQ(makePolylineFromLines(made, elements[0]), c.made);
        EXPECT_EQ(polylineCount(), before + c.made);
        if (!c.made) {
            EXPECT_TRUE(made.isNull()) << "the result stays untouched";
            continue;
        }
        AcDbObjectPointer<AcDb2dPolyline> polyline(made, AcDb::kForRead);
        ASSERT_EQ(polyline.openStatus(), Acad::eOk);
        EXPECT_TRUE(polyline->isClosed());
        ACHAR* layer = polyline->layer();  // a copy for the caller to free
        EXPECT_EQ(CString(layer), CString(L"Z__29"));
        free(layer);
        EXPECT_EQ(polyline->colorIndex(), 256);
        EXPECT_DOUBLE_EQ(polyline->elevation(), 1.5);
        std::vector<double> bulges;
        AcDbObjectIterator* it = polyline->vertexIterator();
        for (it->start(); !it->done(); it->step()) {
            AcDbObjectPointer<AcDb2dVertex> vertex(it->objectId(), AcDb::kForRead);
            if (vertex.openStatus() == Acad::eOk) bulges.push_back(vertex->bulge());
        }
        delete it;
        ASSERT_EQ(bulges.size(), 4u);
        EXPECT_NEAR(std::abs(bulges[3]), c.bulge, 1e-9) << "the arc keeps its bulge";
    }
}

TEST_F(OldRooms, ARoomWhoseBlockLinksEveryLineOfItsOutlineGetsOneOutline) {
    const AcDbObjectIdArray elements = chain(0.0);
    roomList(L"R1", elements);
    const AcDbObjectId block = oldBlock({2, 2, 0}, {{L"DOWN", elements}});
    const COldRoom old(block, 1);
    EXPECT_EQ(old.m_bValid, 1);
    ASSERT_EQ(old.m_aIdsOutline.length(), 1);
    EXPECT_FALSE(elements.contains(old.m_aIdsOutline[0])) << "the new polyline, not a line";
    {
        AcDbObjectPointer<AcDbCurve> outline(old.m_aIdsOutline[0], AcDb::kForRead);
        ASSERT_EQ(outline.openStatus(), Acad::eOk);
        EXPECT_TRUE(outline->isClosed());
    }

    ConvertOldRooms();
    EXPECT_EQ(GetAppFromDbx().idsRoomsRead.length(), 1);
    for (int i = 0; i < elements.length(); ++i) EXPECT_FALSE(isErased(elements[i])) << "the lines stay";
}

TEST_F(OldRooms, AnOpenChainIsRefusedAndItsRoomIsNotConverted) {
    // The last line stops short of the first corner.
    const AcDbObjectIdArray elements =
        ids({line({0, 0, 0}, {5, 0, 0}), line({5, 0, 0}, {5, 4, 0}), line({5, 4, 0}, {0, 4, 0}), line({0, 4, 0}, {0, 1, 0})});
    roomList(L"R7", elements);
    const AcDbObjectId block = oldBlock({2, 2, 0}, {{L"DOWN", elements}}, {{L"NUMMER", L"7"}});
    const std::wstring refused =
        L"\nThe elements of room list \"R7\" do not form a closed chain: no outline is made from them.";
    AcDbObjectId made;
    EXPECT_EQ(makePolylineFromLines(made, elements[0]), 0);
    EXPECT_TRUE(made.isNull());
    EXPECT_EQ(aced::output::captured(), refused);
    EXPECT_EQ(polylineCount(), 0);

    aced::output::clearCaptured();
    ConvertOldRooms();
    EXPECT_EQ(GetAppFromDbx().idsRoomsRead.length(), 0);
    EXPECT_EQ(aced::output::captured(), L"\nSelect space block: " + refused) << "told once when converting too";
    EXPECT_EQ(polylineCount(), 0);
    EXPECT_FALSE(isErased(block)) << "the old room stays as it was";
    for (int i = 0; i < elements.length(); ++i) EXPECT_FALSE(isErased(elements[i]));
}

}  // namespace
