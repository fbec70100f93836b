// Zones: member lists, cached area sums up the tree, parents, placement, styles, the group class
// of older drawings, and DXF filing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AcDbDatabase.h"
#include "AcDbDwgMemoryFiler.h"
#include "AcDbDxfFile.h"
#include "AecDbMvBlock.h"
#include "AecDbSpace.h"
#include "AecDbZone.h"
#include "AecDisplay.h"
#include "aec_dxf_groups.h"
#include "aec_dxf_round_trip.h"

namespace {

// Checks zones through the library itself, without the host: membership, area sums, parents,
// styles and filing. ZoneTree builds a small drawing of three spaces under two zones and a top
// zone, and each test starts from its own copy with known areas. The tests change or file that
// tree and compare areas, member order and parents afterwards. This helper opens a zone for
// reading, so a zone opened for writing is closed before its sum is read through it; it gives -1
// when the zone cannot be opened, a value that no expected area matches.
double areaOf(AcDbObjectId zoneId) {
    AecDbZone* zone = nullptr;
    EXPECT_EQ(aecOpenObject(zone, zoneId, AcDb::kForRead), Acad::eOk);
    if (zone == nullptr) return -1.0;
    const double a = zone->area(6, true);
    zone->close();
    return a;
}

// S1 (0,0)-(5,4), S2 (5,0)-(8,4), S3 (0,4)-(8,6); NGF <- S1, S2; KGF <- S3; BGF <- NGF, KGF.
struct ZoneTree {
    // The ids below refer to objects in this database, so they are of use only while the tree
    // lives.
    AcDbDatabase db{true, true};
    AcDbObjectId s1, s2, s3, ngf, kgf, bgf;
    ZoneTree() {
        EXPECT_EQ(aecEnsureStandardContent(&db), Acad::eOk);
        s1 = space({0, 0}, {5, 4}, L"S1");
        s2 = space({5, 0}, {8, 4}, L"S2");
        s3 = space({0, 4}, {8, 6}, L"S3");
        ngf = zone(L"NGF");
        kgf = zone(L"KGF");
        bgf = zone(L"BGF");
        // The order of the pairs fixes the order of members that later tests compare: S1 before S2
        // in NGF, NGF before KGF in BGF. Since added starts at -1, the 1 must come from the call.
        for (auto [z, m] : {std::pair{ngf, s1}, {ngf, s2}, {kgf, s3}, {bgf, ngf}, {bgf, kgf}}) {
            int added = -1;
            EXPECT_EQ(aecAttachToZone(z, m, added), Acad::eOk);
            EXPECT_EQ(added, 1);
        }
    }
    AcDbObjectId space(AcGePoint2d a, AcGePoint2d b, const ACHAR* name) {
        AcDbObjectId id;
        EXPECT_EQ(aecAddSpace(&db, AecGeProfile(AecGeRing::rectangle(a, b)), name, 2.5, false, id), Acad::eOk);
        return id;
    }
    AcDbObjectId zone(const ACHAR* name) {
        AcDbObjectId id;
        // The null id asks for no style in particular; PlacementStylesAndOlderGroups finds
        // "Standard" on NGF.
        EXPECT_EQ(aecAddZone(&db, name, AcDbObjectId(), {0, 0, 0}, id), Acad::eOk);
        return id;
    }
};

}  // namespace

// Works through one tree step by step, so each expected area depends on the changes made above it.
TEST(AecDbZone, AreasSumUpTheTreeAndFollowChanges) {
    ZoneTree t;
    EXPECT_DOUBLE_EQ(areaOf(t.ngf), 32.0);
    EXPECT_DOUBLE_EQ(areaOf(t.kgf), 16.0);
    EXPECT_DOUBLE_EQ(areaOf(t.bgf), 48.0);

    AecDbZone* ngf = nullptr;
    ASSERT_EQ(aecOpenObject(ngf, t.ngf, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(ngf->parent(), t.bgf);
    EXPECT_EQ(ngf->attachedObjects(), (std::vector<AcDbObjectId>{t.s1, t.s2}));
    int added = -1;
    // Adding a member again succeeds and reports 0, so callers must look at the count and not at
    // the status to learn whether anything changed.
    EXPECT_EQ(ngf->addObject(t.s1, added), Acad::eOk);
    EXPECT_EQ(added, 0);   // already there
    EXPECT_EQ(ngf->removeObject(t.s3), Acad::eKeyNotFound);
    EXPECT_EQ(ngf->removeObject(t.s2), Acad::eOk);
    EXPECT_EQ(ngf->update(), Acad::eOk);
    // Without S2 only S1 is left, 5*4 = 20.
    EXPECT_DOUBLE_EQ(ngf->area(), 20.0);
    // Neither an ancestor nor the zone itself may become a child.
    EXPECT_EQ(ngf->addZone(t.bgf, added), Acad::eInvalidInput);
    EXPECT_EQ(ngf->addZone(t.ngf, added), Acad::eInvalidInput);
    // Zones go in through addZone; addObject refuses them by class.
    EXPECT_EQ(ngf->addObject(t.bgf, added), Acad::eNotThatKindOfClass);
    // A second tree has objects of the right classes but in another database, so only the database
    // can be the reason for the refusal.
    ZoneTree elsewhere;
    EXPECT_EQ(ngf->addObject(elsewhere.s3, added), Acad::eWrongDatabase);
    EXPECT_EQ(ngf->addZone(elsewhere.kgf, added), Acad::eWrongDatabase);
    ngf->close();
    // The parent follows the child's change: 20 from NGF plus 16 from KGF.
    EXPECT_DOUBLE_EQ(areaOf(t.bgf), 36.0);

    // A space may sit in several zones; a zone has one parent and leaves the former one.
    EXPECT_EQ(aecAttachToZone(t.kgf, t.s1, added), Acad::eOk);
    EXPECT_EQ(added, 1);
    // KGF already has BGF as its parent, so this attach has to move it under NGF, leaving NGF as
    // BGF's only child.
    EXPECT_EQ(aecAttachToZone(t.ngf, t.kgf, added), Acad::eOk);
    AecDbZone* bgf = nullptr;
    ASSERT_EQ(aecOpenObject(bgf, t.bgf, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(bgf->childZones(), (std::vector<AcDbObjectId>{t.ngf}));
    bgf->close();
    // KGF is S3 plus S1, 16 + 20 = 36. NGF is its own S1 plus KGF, 20 + 36 = 56, so a space held
    // at two levels counts at both. BGF has NGF alone and shows the same 56.
    EXPECT_DOUBLE_EQ(areaOf(t.kgf), 36.0);
    EXPECT_DOUBLE_EQ(areaOf(t.ngf), 56.0);
    EXPECT_DOUBLE_EQ(areaOf(t.bgf), 56.0);
}

TEST(AecDbZone, PlacementStylesAndOlderGroups) {
    ZoneTree t;
    AecDbZone* zone = nullptr;
    ASSERT_EQ(aecOpenObject(zone, t.ngf, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(aecStyleName(zone->styleId()), L"Standard");
    EXPECT_EQ(zone->setPlacementMatrix(AcGeMatrix3d::translation(AcGeVector3d(0, 3, 0))), Acad::eOk);
    EXPECT_EQ(zone->location(), AcGePoint3d(0, 3, 0));
    EXPECT_EQ(zone->placementMatrix(), AcGeMatrix3d::translation(AcGeVector3d(0, 3, 0)));
    // The id is valid but names a space, so the call must check the class of what it is given.
    EXPECT_EQ(zone->setStyle(t.s1), Acad::eNotThatKindOfClass);
    zone->close();
    EXPECT_STREQ(AecDbZone::desc()->name(), L"AecDbZone");
    EXPECT_STREQ(AecDbZone::desc()->dxfName(), L"AEC_ZONE");

    ASSERT_EQ(aecEnsureZoneContent(&t.db), Acad::eOk);
    AcDbObjectId tagRep, planSet;
    ASSERT_EQ(aecRepOfClass(&t.db, AecDbDispRepMvBlockRef::desc(), tagRep, false), Acad::eOk);
    ASSERT_EQ(aecDisplaySetId(&t.db, kAecSetPlanMedium, planSet), Acad::eOk);
    AecDbDispSet* set = nullptr;
    ASSERT_EQ(aecOpenObject(set, planSet, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(set->contains(tagRep));
    set->close();
    AcDbObjectId standard, found, old;
    ASSERT_EQ(AecDbAreaStyle::getIdStandard(&t.db, standard), Acad::eOk);
    // Styles are found whatever the case of the name, and the search must give the same object as
    // getIdStandard.
    EXPECT_EQ(aecFindStyle(&t.db, kAecAreaStyles, L"STANDARD", found), Acad::eOk);
    EXPECT_EQ(found, standard);
    EXPECT_EQ(aecFindStyle(&t.db, kAecZoneStyles, L"STANDARD", found), Acad::eOk);
    // An older drawing's second area style and group stay readable.
    ASSERT_EQ(aecProvideStyle(&t.db, kAecAreaStyles, L"Standard (Area Style)", AecDbAreaStyle::desc(), old), Acad::eOk);
    auto group = std::make_unique<AecDbAreaGroup>();
    group->setName(L"Old");
    AcDbObjectId groupId;
    ASSERT_EQ(aecPostToDatabase(group.release(), &t.db, groupId), Acad::eOk);
    std::string text;
    ASSERT_EQ(acdbWriteDxfData(&t.db, text), Acad::eOk);
    // The first argument false leaves the database empty, as the DXF text brings the whole
    // content.
    AcDbDatabase back(false, true);
    ASSERT_EQ(acdbReadDxfData(&back, text), Acad::eOk);
    EXPECT_EQ(aecFindStyle(&back, kAecAreaStyles, L"Standard (Area Style)", found), Acad::eOk);
    EXPECT_EQ(aecFindStyle(&back, kAecAreaStyles, L"standard", found), Acad::eOk);
    EXPECT_EQ(aecStyleName(found), L"Standard");
    // Object ids belong to one database, while handles are kept in the file, so the group is found
    // again by its handle.
    ASSERT_EQ(back.getAcDbObjectId(found, false, groupId.handle()), Acad::eOk);
    AcDbEntity* read = nullptr;
    ASSERT_EQ(acdbOpenObject(read, found, AcDb::kForRead), Acad::eOk);
    // Opened as a plain entity, the object tells its real class here; it must come back as the
    // older group class and not turned into a zone.
    EXPECT_STREQ(read->isA()->name(), L"AecDbAreaGroup");
    read->close();
}

TEST(AecDbZone, DxfRoundTripKeepsMembersInOrder) {
    ZoneTree t;
    AcDbDatabase back(false, true);
    // Gives the text of the second save, made from a drawing that was itself read from DXF, so the
    // groups checked below have been through a full read and write.
    const std::string first = aectest::stableDxfRoundTrip(t.db, back);
    const auto zones = aectest::objectsOf(first, "AEC_ZONE");
    ASSERT_EQ(zones.size(), 3u);
    const char* names[] = {"NGF", "KGF", "BGF"};
    const double areas[] = {32, 16, 48};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(aectest::valueOf(zones[i], 1), names[i]);
        EXPECT_EQ(std::stod(aectest::valueOf(zones[i], 40)), areas[i]);
        EXPECT_FALSE(aectest::valueOf(zones[i], 340).empty());
    }
    // NGF has two spaces, counted in group 90; BGF has two child zones, counted in group 91.
    EXPECT_EQ(aectest::valueOf(zones[0], 90), "2");
    EXPECT_EQ(aectest::valueOf(zones[2], 91), "2");

    AcDbObjectId bgfId, ngfId, kgfId, s2Id;
    ASSERT_EQ(back.getAcDbObjectId(bgfId, false, t.bgf.handle()), Acad::eOk);
    ASSERT_EQ(back.getAcDbObjectId(ngfId, false, t.ngf.handle()), Acad::eOk);
    ASSERT_EQ(back.getAcDbObjectId(kgfId, false, t.kgf.handle()), Acad::eOk);
    ASSERT_EQ(back.getAcDbObjectId(s2Id, false, t.s2.handle()), Acad::eOk);
    AecDbZone* bgf = nullptr;
    ASSERT_EQ(aecOpenObject(bgf, bgfId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(bgf->childZones(), (std::vector<AcDbObjectId>{ngfId, kgfId}));
    EXPECT_DOUBLE_EQ(bgf->area(), 48.0);
    bgf->close();
    AecDbZone* ngf = nullptr;
    ASSERT_EQ(aecOpenObject(ngf, ngfId, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(ngf->parent(), bgfId);
    // The links must work after reading, too: taking S2 from NGF brings BGF to 20 + 16 = 36, here
    // without a call of update().
    EXPECT_EQ(ngf->removeObject(s2Id), Acad::eOk);
    ngf->close();
    EXPECT_DOUBLE_EQ(areaOf(bgfId), 36.0);
}

TEST(AecDbZone, DwgFilingReadsBackWhatItWrites) {
    ZoneTree t;
    AecDbZone* ngf = nullptr;
    ASSERT_EQ(aecOpenObject(ngf, t.ngf, AcDb::kForRead), Acad::eOk);
    AcDbDwgMemoryFiler filer;
    ASSERT_EQ(ngf->dwgOutFields(&filer), Acad::eOk);
    // Reading has to start where writing started, so the filer goes back to its beginning.
    filer.rewind();
    // This zone is in no database, so its name, parent and members can only come from the filer.
    AecDbZone back;
    ASSERT_EQ(back.dwgInFields(&filer), Acad::eOk);
    EXPECT_STREQ(back.name(), L"NGF");
    EXPECT_EQ(back.styleId(), ngf->styleId());
    EXPECT_EQ(back.parent(), t.bgf);
    EXPECT_EQ(back.attachedObjects(), (std::vector<AcDbObjectId>{t.s1, t.s2}));
    EXPECT_DOUBLE_EQ(back.area(), 32.0);
    ngf->close();
}
