// The furniture transfer: the objects collected on "M_" layers with their reference points,
// their test against zone outlines, the department borders and the check of the shell drawing's
// top area group.
#include <gtest/gtest.h>

#include "AcDbBlockReference.h"
#include "AcDbCircle.h"
#include "AcDbLine.h"
#include "AcDbPolyline.h"
#include "AcDbRotatedDimension.h"
#include "AecDbMvBlock.h"
#include "MelvorMerchandising.h"
#include "MelvorTransfer.h"
#include "arch_ui_session.h"
#include "arch_working_drawing.h"
#include "shell_drawing.h"
#include "win/ui_driver.h"

namespace {

// The modules are loaded, and the platform pointed at a test folder, by the environment of
// this program's other tests (melvor_test.cpp).

using shelltest::append;

using arch::testing::messageBoxes;

// Adds the points at index 0, 1, 2 and so on, so the vertices keep the order of the list. The
// polyline is in no database yet and stays the caller's until it is appended to one.
AcDbPolyline* polyline(std::initializer_list<AcGePoint2d> points) {
    auto* pl = new AcDbPolyline;
    unsigned int i = 0;
    for (const AcGePoint2d& p : points) pl->addVertexAt(i++, p);
    return pl;
}

// The collected objects and the merchandising settings are reached without a drawing, so they
// outlive the database of one test. That is why the fixture empties them itself instead of relying
// on the working drawing to do it.
class Transfer : public arch::testing::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        clearTransObjects();
        win::ui::clearTranscript();
    }
    void TearDown() override {
        clearTransObjects();
        // The test without border settings reads these two as empty, so the values stored by the
        // test before it must not survive.
        setMerchandisingValue(kMerchLayerBorders, L"");
        setMerchandisingValue(kMerchColourBorders, L"");
        WorkingDrawing::TearDown();
    }
    // Adds an empty block definition, enough for a reference to point at. The new record is held
    // by a plain pointer and has to be closed by hand; the table closes itself on return.
    AcDbObjectId block(const wchar_t* name) {
        AcDbObjectPointer<AcDbBlockTable> table(db->blockTableId(), AcDb::kForWrite);
        auto* record = new AcDbBlockTableRecord;
        record->setName(name);
        AcDbObjectId id;
        table->add(id, record);
        record->close();
        return id;
    }
    // Looks an object up in the collected list; nullptr means it was not collected. The pointer
    // leads into the list and is dead after clearTransObjects().
    const CTransObject* find(AcDbObjectId id) {
        for (const auto& object : transObjects())
            if (object->object == id) return object.get();
        return nullptr;
    }
};

}  // namespace

TEST_F(Transfer, ReferencePointsByKindAndLayerPrefix) {
    // On this layer the zones and spaces match the prefix as well, so the count of 6 below holds
    // only if they are left out by their kind.
    db->setClayer(shelltest::layer(*db, L"M_Zonen"));  // zones and spaces on a prefixed layer
    shelltest::makeShellZones(*db);
    auto* mvBlock = new AecDbMvBlockRef;
    mvBlock->setLocation(AcGePoint3d(1, 2, 0));
    // The arguments are the rotation, the two extension line points and a point on the dimension
    // line. Just the first extension point, (3, 1), is expected as the reference point.
    auto* dimension = new AcDbRotatedDimension(0.0, AcGePoint3d(3, 1, 0), AcGePoint3d(15, 1, 0), AcGePoint3d(3, 4, 0));
    // The objects are appended while the array is initialised, from top to bottom, so the drawing
    // holds them in the order of the cases. A line counts with its start alone, a polyline with
    // all its vertices, a circle with its centre. The reference on "m_regal" shows that the prefix
    // is compared without regard to case.
    struct Case {
        const char* kind;
        AcDbObjectId id;
        std::vector<AcGePoint3d> points;
    } cases[] = {
        {"multi-view block", append(*db, mvBlock, L"M_Regal"), {{1, 2, 0}}},
        {"block reference", append(*db, new AcDbBlockReference({4, 5, 0}, block(L"Regal")), L"m_regal"), {{4, 5, 0}}},
        {"line", append(*db, new AcDbLine({1, 1, 0}, {30, 1, 0}), L"M_Regal"), {{1, 1, 0}}},
        {"polyline", append(*db, polyline({{1, 1}, {9, 1}, {9, 3}}), L"M_Regal"), {{1, 1, 0}, {9, 1, 0}, {9, 3, 0}}},
        {"rotated dimension", append(*db, dimension, L"M_Mass"), {{3, 1, 0}}},
        {"circle", append(*db, new AcDbCircle({6, 6, 0}, AcGeVector3d::kZAxis, 1.0), L"M_Regal"), {{6, 6, 0}}},
    };
    const AcDbObjectId other = append(*db, new AcDbLine({1, 1, 0}, {2, 1, 0}), L"Wand");
    // A layer name shorter than the prefix itself: "M" is no match for "M_".
    const AcDbObjectId shortName = append(*db, new AcDbLine({1, 1, 0}, {2, 1, 0}), L"M");

    EXPECT_EQ(collectTransObjects(db.get(), L"M_"), 6) << "no zone, space or other layer";
    for (const Case& c : cases) {
        const CTransObject* object = find(c.id);
        ASSERT_NE(object, nullptr) << c.kind;
        EXPECT_EQ(object->points, c.points) << c.kind;
        EXPECT_EQ(object->pointCount(), static_cast<int>(c.points.size())) << c.kind;
        // A handle has 64 bits, so 16 hexadecimal digits and the terminating null fit.
        ACHAR handle[17] = {};
        c.id.handle().getIntoAsciiBuffer(handle);
        EXPECT_EQ(std::wstring(object->handle), handle) << c.kind;
    }
    EXPECT_EQ(std::wstring(find(cases[4].id)->className), L"AcDbRotatedDimension");
    EXPECT_EQ(find(other), nullptr);
    EXPECT_EQ(find(shortName), nullptr);

    AcDbObjectIdArray ids;
    appendTransObjectIds(ids);
    ASSERT_EQ(ids.length(), 6);
    EXPECT_EQ(ids[0], cases[0].id) << "in list order";
    clearTransObjects();
    EXPECT_TRUE(transObjects().empty());
}

TEST_F(Transfer, ObjectsInZonesAndTheirBorders) {
    shelltest::makeShellZones(*db);
    ASSERT_TRUE(setMerchandisingValue(kMerchLayerBorders, L"M_Borders"));
    // Settings are stored as text; the "3" comes back as colour index 3 of the layer at the end.
    ASSERT_TRUE(setMerchandisingValue(kMerchColourBorders, L"3"));
    const AcDbObjectId inside = append(*db, polyline({{1, 1}, {9, 1}, {9, 9}}), L"M_Regal");
    const AcDbObjectId onBorder = append(*db, polyline({{1, 1}, {10, 5}}), L"M_Regal");  // code 2 counts
    // The right edge of the zone is at x = 10, so the start lies 0.05 outside and still counts.
    // The end at x = 50 plays no part, because a line is judged by its start.
    const AcDbObjectId nearBorder = append(*db, new AcDbLine({10.05, 5, 0}, {50, 5, 0}), L"M_Regal");  // within 0.1
    // One vertex inside is not enough: (5, 5) lies in the zone, (15, 5) does not, and the polyline
    // is left out.
    const AcDbObjectId straddling = append(*db, polyline({{5, 5}, {15, 5}}), L"M_Regal");
    // The reverse of the line near the border: its end is inside, but the start at x = 12 decides.
    const AcDbObjectId lineOut = append(*db, new AcDbLine({12, 5, 0}, {5, 5, 0}), L"M_Regal");
    const AcDbObjectId inGemuese = append(*db, new AcDbLine({25, 5, 0}, {26, 5, 0}), L"M_Regal");
    ASSERT_EQ(collectTransObjects(db.get(), L"M_"), 6);

    AcDbObjectIdArray ids;
    // A zone that is not found costs a message box, not the result: the call still returns true
    // and handles the other name.
    ASSERT_TRUE(collectObjectsInZones(db.get(), {L"Zone Obst", L"Zone Fehlt"}, ids));
    EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{
                                  L"Die Zone 'Zone Fehlt' konnte in der Zeichnung des Baukörpers nicht gefunden werden!"});
    // Three objects and one border; the border follows the objects of its zone.
    ASSERT_EQ(ids.length(), 4);
    EXPECT_EQ(ids[0], inside);
    EXPECT_EQ(ids[1], onBorder);
    EXPECT_EQ(ids[2], nearBorder);
    for (AcDbObjectId id : {straddling, lineOut, inGemuese}) EXPECT_FALSE(ids.contains(id));
    // The border: the zone's outline, closed, on the border layer with its colour.
    AcDbObjectPointer<AcDbPolyline> border(ids[3], AcDb::kForRead);
    ASSERT_EQ(border.openStatus(), Acad::eOk);
    EXPECT_TRUE(border->isClosed());
    EXPECT_EQ(border->numVerts(), 4u);
    border.close();
    EXPECT_EQ(shelltest::layerOf(ids[3]), L"M_Borders");
    AcDbObjectPointer<AcDbLayerTableRecord> layer(shelltest::layer(*db, L"M_Borders"), AcDb::kForRead);
    EXPECT_EQ(layer->color().colorIndex(), 3);
}

TEST_F(Transfer, WithoutBorderSettingsTheBordersTakeTheCurrentLayer) {
    shelltest::makeShellZones(*db);
    db->setClayer(shelltest::layer(*db, L"Aktuell"));
    AcDbObjectIdArray ids;
    // Nothing has been collected here, so the ids are borders alone. The same zone named twice is
    // not merged: two names give two borders.
    ASSERT_TRUE(collectObjectsInZones(db.get(), {L"zone obst", L"Zone Obst"}, ids)) << "names ignoring case";
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(shelltest::layerOf(ids[0]), L"Aktuell");
    AcDbObjectId unused;
    AcDbObjectPointer<AcDbLayerTable> table(db->layerTableId(), AcDb::kForRead);
    EXPECT_NE(table->getAt(L"M_Borders", unused), Acad::eOk);
}

TEST_F(Transfer, ObjectsWithoutPointsLieInEveryZone) {
    shelltest::makeShellZones(*db);
    // The line lies far from the zones, at x = 100, so it can get into the result only by having
    // no reference points.
    const AcDbObjectId far = append(*db, new AcDbLine({100, 100, 0}, {101, 100, 0}), L"Moebel");
    append(*db, new AcDbLine({0, 0, 0}, {1, 0, 0}), L"f_borderlines");
    const int count = collectEntitiesOffLayer(db.get(), L"F_Borderlines");
    ASSERT_GT(count, 1) << "the zones and spaces come with it";
    ASSERT_NE(find(far), nullptr);
    // This collector stores no points. With no point that could lie outside, the object passes the
    // test for whichever zone is asked.
    EXPECT_EQ(find(far)->pointCount(), 0);
    AcDbObjectIdArray ids;
    ASSERT_TRUE(collectObjectsInZones(db.get(), {L"Zone Gemüse"}, ids));
    EXPECT_EQ(ids.length(), count + 1) << "every collected object and one border";

    // A fresh default drawing without zones, so there is no top area group to start the search
    // from.
    AcDbDatabase noTop(true, true);
    EXPECT_FALSE(collectObjectsInZones(&noTop, {L"Zone Obst"}, ids)) << "no top area group";
}

TEST_F(Transfer, ShellRootAreaGroup) {
    // No top area group yet: the root of that name is stored.
    const shelltest::ShellZones zones = shelltest::makeShellZones(*db, L"Gross Floor Area", false);
    // The last argument of makeShellZones left the top group unset. The check has to find the root
    // by its name and store its id, which the next expectation reads back.
    EXPECT_TRUE(checkShellRootAreaGroup(db.get()));
    EXPECT_EQ(QuorvelSpacePrefs::getObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, db.get()), zones.root);
    EXPECT_TRUE(messageBoxes().empty());

    const AcDbObjectId line = append(*db, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    // This group bears the right name but is still refused, with the demand to convert the
    // drawing. So the name alone does not satisfy the check.
    auto* older = new AecDbAreaGroup;
    older->setName(L"Gross Floor Area");
    const AcDbObjectId oldGroup = append(*db, older);
    const AcDbObjectId erased = append(*db, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    {
        // The pointer closes at the end of the block, so the line is erased and closed before the
        // check tries to open it.
        AcDbObjectPointer<AcDbLine> gone(erased, AcDb::kForWrite);
        gone->erase();
    }
    // Each case fails at a different point: a group with another name, an object that cannot be
    // opened, a group of the right name that needs converting, and an object that is no area
    // group.
    struct Case {
        AcDbObjectId top;
        const wchar_t* message;
    } cases[] = {
        {zones.obst, L"Die oberste Flächengruppe, die derzeit zugeordnet ist, hat nicht die Bezeichnung 'Gross Floor Area'"},
        {erased, L"In der Zeichnug des Baukörpers konnte die oberste Flächengruppe (Gross Floor Area) nicht geöffnet werden"},
        {oldGroup, L"Die Zeichnung für den Baukörper wurde nicht mit ADT 2007/2008 estellt! Bitte vorher konvertieren!"},
        {line, L"Ein unbekanntes Problem ist aufgetreten, versuchen Sie zuerst, die Zeichnung des Baukörpers zu öffnen!"},
    };
    for (const Case& c : cases) {
        // The message boxes add up in the transcript; without clearing, a case would also see
        // those of the cases before it.
        win::ui::clearTranscript();
        QuorvelSpacePrefs::setObjectIdMember(QuorvelSpacePrefs::kIdGrossAreaGroup, c.top, db.get());
        EXPECT_FALSE(checkShellRootAreaGroup(db.get()));
        EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{c.message});
    }

    AcDbDatabase other(true, true);
    // The root has another name here and no top group is stored, so the search by name finds
    // nothing.
    shelltest::makeShellZones(other, L"Total Area", false);
    win::ui::clearTranscript();
    EXPECT_FALSE(checkShellRootAreaGroup(&other));
    EXPECT_EQ(messageBoxes(), std::vector<std::wstring>{L"In der Zeichnug des Baukörpers konnte die Zone "
                                                        L"(Flächengruppe) 'Gross Floor Area' nicht gefunden werden!"});
}
