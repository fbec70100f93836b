// Room stamps in process: the stamp representations' classes and filing, stamp definitions and
// the files of their blocks, the back link, the per-scale settings and the stamp drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "AcDbAttributeDefinition.h"
#include "AcDbBlockTable.h"
#include "AcDbCircle.h"
#include "AcDbDwgMemoryFiler.h"
#include "AecDbMvBlock.h"
#include "AecDisplay.h"
#include "AecDrawingSetup.h"
#include "ArchDbDispRepMvRef.h"
#include "QuorvelReactors.h"
#include "QuorvelSpaceGroup.h"
#include "QuorvelSpacePrefs.h"
#include "QuorvelSpaceSketch.h"
#include "ZUB_CBlockAttrib.h"
#include "ZUB_MVBlock.h"
#include "ZubSpacesApp.h"
#include "ZubSpacesUtil.h"
#include "aced/draw_recorder.h"
#include "aced/grips.h"
#include "acedads.h"
#include "acedss.h"
#include "adsdef.h"
#include "CFmExtData.h"
#include "CFmExtensionElement.h"
#include "CFmExtensionList.h"
#include "polyline_rooms.h"
#include "win/ui_driver.h"
#include "winuser.h"

namespace {

using kavraxtest::PolylineRooms;

// Gives the stamp tests a drawing in which blocks, stamp definitions and stamp references can be
// built in that order, since a definition is refused when it names a block that does not exist.
// The tests then change rooms or stamps and read the result back from the database by object id,
// from the extended data or from recorded drawing primitives. Several settings live in the
// application object or in statics instead of the drawing, so tests that change them put them
// back.
class Stamps : public PolylineRooms {
protected:
    void SetUp() override {
        PolylineRooms::SetUp();
        // Extended data can only be attached under a registered application name. Without this
        // line the room handle and the stamp offsets, which are kept under KAVRIN, could not be
        // stored on a stamp.
        acdbRegApp(L"KAVRIN");  // as the spaces application registers it
    }
    // A block with one attribute definition per tag, at (0, i) with height 1.
    void block(const wchar_t* name, std::initializer_list<const wchar_t*> tags) {
        // The assertions here leave only this helper when they fail, not the calling test, so a
        // test goes on with a block that is missing or incomplete.
        AcDbBlockTable* table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto record = std::make_unique<AcDbBlockTableRecord>();
        record->setName(name);
        AcDbObjectId id;
        ASSERT_EQ(table->add(id, record.get()), Acad::eOk);
        table->close();
        // Once the table has accepted the record, the database owns it, so the smart pointer has
        // to let go. Before that point a failed assertion still frees the record.
        AcDbBlockTableRecord* added = record.release();
        // The tags are stacked upwards in list order: for NUMMER and ZIMMER the definitions stand
        // at (0, 0) and (0, 1). All have x = 0, which the scaling test relies on when it compares
        // text centres with the insertion point.
        double y = 0.0;
        for (const wchar_t* tag : tags) {
            auto attdef = std::make_unique<AcDbAttributeDefinition>(AcGePoint3d(0, y, 0), L"-", tag, L"");
            attdef->setHeight(1.0);
            ASSERT_EQ(added->appendAcDbEntity(attdef.get()), Acad::eOk);
            // Ownership passes to the block record with the append, so the pointer is released and
            // the entity only closed. Deleting it here would destroy an object that the database
            // still refers to.
            attdef.release()->close();
            y += 1.0;
        }
        added->close();
    }
    // Stamp block names, one per scale index.
    struct Names {
        // The array is wrapped because CStringArray has neither a copy constructor nor a
        // constructor from a braced list. The position in the list is the scale index: 0 for 1:50,
        // 1 for 1:100, 2 for 1:200. An empty string keeps the place of a scale without a stamp.
        CStringArray list;
        Names(std::initializer_list<const wchar_t*> entries) {
            for (const wchar_t* e : entries) list.Add(e);
        }
    };
    // The result refers into the temporary that was built from the braced list, so it lives only
    // until the end of the full expression. Pass it straight to a call and do not bind it to a
    // variable.
    static const CStringArray& names(const Names& n) { return n.list; }
    // A stamp reference of the definition of the names at the point; its id.
    AcDbObjectId stamp(std::initializer_list<const wchar_t*> entries, const AcGePoint3d& at) {
        // The definition gets an empty name because create() derives the name from the blocks.
        // EXPECT is used throughout, as the ASSERT macros cannot be used in a function that
        // returns a value. The blocks must have been made with block() before.
        ZUB_CMvBLockDef def(CString(), db.get());
        const Names blocks(entries);
        EXPECT_EQ(def.create(blocks.list), 1);
        ZUB_CMvBLockRef ref(def);
        EXPECT_EQ(ref.insertAt(at), 1);
        return ref.getIdBlockRef();
    }
    // Reads the offsets of the three scales from the extended data of the stamp. A scale without a
    // stored offset adds nothing, so a result shorter than three means that data is missing, not
    // that an offset is zero.
    std::vector<AcGeVector3d> offsets(AcDbObjectId stampId) {
        std::vector<AcGeVector3d> found;
        AcDbObject* object = nullptr;
        EXPECT_EQ(acdbOpenAcDbObject(object, stampId, AcDb::kForRead), Acad::eOk);
        for (int i = 0; i < 3; ++i) {
            // The odd start value would show up in the result if the call reported success without
            // filling the vector.
            AcGeVector3d v(9, 9, 9);
            if (ArchDbDispRepMvRef::getStampOffsetFromXdata(object, i, v)) found.push_back(v);
        }
        object->close();
        return found;
    }
};

TEST(StampRepresentations, ClassesFilingAndUnitFactors) {
    struct ClassCase {
        AcRxClass* cls;
        const wchar_t* dxf;
        const wchar_t* view;
    };
    // Each scale class must keep its DXF name, since drawings refer to the class by it, and its
    // own view name. The version and the proxy flags are the same for all four.
    const ClassCase classes[] = {
        {ArchDbDispRepMvRef::desc(), L"ARCH_DISP_REP_MV_REF_PLAN", L"Arch MV Block"},
        {ArchDbDispRepMvRef50::desc(), L"ARCH_DISP_REP_MV_REF_PLAN_50", L"Kavrin50"},
        {ArchDbDispRepMvRef100::desc(), L"ARCH_DISP_REP_MV_REF_PLAN_100", L"Kavrin100"},
        {ArchDbDispRepMvRef200::desc(), L"ARCH_DISP_REP_MV_REF_PLAN_200", L"Kavrin200"},
    };
    for (const ClassCase& c : classes) {
        SCOPED_TRACE(c.dxf);
        ASSERT_NE(c.cls, nullptr);
        EXPECT_STREQ(c.cls->dxfName(), c.dxf);
        int maintenance = 0;
        EXPECT_EQ(c.cls->getClassVersion(maintenance), 23);
        EXPECT_EQ(maintenance, 3);
        EXPECT_EQ(c.cls->proxyFlags(), 129);
        // The object is made through the class descriptor, the way the database does when it loads
        // one, so this also shows that every class can be created from its description alone. The
        // view name is then asked through a base pointer and must come from the derived class.
        std::unique_ptr<ArchDbDispRepMvRef> rep(ArchDbDispRepMvRef::cast(c.cls->create()));
        ASSERT_NE(rep, nullptr);
        std::wstring view;
        rep->viewTypeDisplayName(view);
        EXPECT_EQ(view, c.view);
    }

    // A scale class's record ends in its own version after the common one.
    {
        AcDbDwgMemoryFiler filer;
        ArchDbDispRepMvRef100 written;
        ASSERT_EQ(written.dwgOutFields(&filer), Acad::eOk);
        AcDbDwgMemoryFiler base;
        ASSERT_EQ(written.AecDbDispRepMvBlockRef::dwgOutFields(&base), Acad::eOk);
        // The record is rewound and read with the base class reader alone. That leaves the filer
        // exactly where the stamp classes began to write, so the next two numbers are theirs: the
        // common version, then the version of the scale class.
        filer.seek(0, 0);
        ArchDbDispRepMvRef100 read;
        EXPECT_EQ(read.AecDbDispRepMvBlockRef::dwgInFields(&filer), Acad::eOk);
        Adesk::Int16 first = 0, second = 0;
        filer.readInt16(&first);
        filer.readInt16(&second);
        EXPECT_EQ(first, 30);
        EXPECT_EQ(second, 30);
    }
    // Version 30 is the one written now and has nothing after it. Version 25 is followed by a
    // Boolean that the reader must consume. Version 31 is newer than the code knows and must be
    // answered with eMakeMeProxy, so that the object is kept as a proxy instead of being misread.
    struct VersionCase {
        Adesk::Int16 version;
        bool withBoolean;
        Acad::ErrorStatus status;
    };
    for (const VersionCase& c : {VersionCase{30, false, Acad::eOk}, VersionCase{25, true, Acad::eOk},
                                 VersionCase{31, false, Acad::eMakeMeProxy}}) {
        SCOPED_TRACE(c.version);
        AcDbDwgMemoryFiler filer;
        ArchDbDispRepMvRef written;
        // Only the base part is written by the class itself. The version number is then added by
        // hand, which lets the test produce records that the current writer does not make.
        ASSERT_EQ(written.AecDbDispRepMvBlockRef::dwgOutFields(&filer), Acad::eOk);
        filer.writeInt16(c.version);
        if (c.withBoolean) filer.writeBoolean(Adesk::kTrue);
        filer.writeInt16(77);  // what follows the object
        filer.seek(0, 0);
        ArchDbDispRepMvRef read;
        EXPECT_EQ(read.dwgInFields(&filer), c.status);
        // A refused record says nothing about the position in the filer, so the check of the
        // following value applies only to accepted versions.
        if (c.status != Acad::eOk) continue;
        Adesk::Int16 next = 0;
        // Reading 77 proves that the reader took exactly its own data. If the Boolean of version
        // 25 were left in place, this read would begin too early and give another number, and
        // every object behind it would be misread.
        filer.readInt16(&next);
        EXPECT_EQ(next, 77) << "the obsolete Boolean is dropped";
    }
}

// The factor is looked up again for the database on every call: the same drawing gives a different
// factor as soon as its length unit changes. Codes 25 and 99 both give 1.0. The scaling and
// explode tests build on the values 0.001 for code 2 and 1.0 for code 25.
TEST_F(Stamps, UnitFactorsPerLengthUnit) {
    struct Case {
        int unit;
        double factor;
    };
    for (const Case& c : {Case{2, 0.001}, Case{25, 1.0}, Case{24, 0.1}, Case{31, 1.0 / 25.4}, Case{20, 1e-6},
                          Case{27, 1e6}, Case{99, 1.0}}) {
        SCOPED_TRACE(c.unit);
        AecDbDrawingSetup* setup = nullptr;
        ASSERT_EQ(aecOpenDrawingSetup(db.get(), setup, AcDb::kForWrite), Acad::eOk);
        setup->setLengthUnit(c.unit);
        // The setup has to be closed before the factor is asked for, because an object that is
        // open for writing cannot be opened a second time for reading.
        setup->close();
        EXPECT_DOUBLE_EQ(ArchDbDispRepMvRef::getFactorFromCurrentUnits(db.get()), c.factor);
    }
}

TEST_F(Stamps, DefinitionsAreNamedAfterTheirBlocksAndShared) {
    block(L"A", {L"NUMMER"});
    block(L"C", {L"NUMMER", L"ZIMMER"});
    ZUB_CMvBLockDef def(CString(), db.get());
    ASSERT_EQ(def.getbInitIsOk(), 1);
    ASSERT_EQ(def.create(names({L"A", L"", L"C"})), 1);
    // The name is a $ in front of each block name that is not empty, in scale order. A, empty and
    // C therefore give $A$C, and the empty entry leaves no mark in the name.
    EXPECT_EQ(def.exists(L"$A$C"), 1);
    AcDbObjectIdArray reps;
    // The array holds the stamp representations in scale order, so its index is the scale index.
    // The views of the definition are compared with it below.
    ASSERT_EQ(ZUB_CMvBLockDef::buildUpDispRepArrayForKavrin(reps, db.get()), 1);
    ASSERT_EQ(reps.length(), 3);
    AecDbMvBlockDef* made = nullptr;
    ASSERT_EQ(aecOpenObject(made, def.getIdBlockDef(), AcDb::kForRead), Acad::eOk);
    // Empty entries make no view, so a view index is not a scale index: here view 1 belongs to
    // scale index 2. Code that needs the scale has to go by the representation id of the view.
    ASSERT_EQ(made->views().size(), 2u);
    EXPECT_EQ(made->views()[0].repId, reps[0]) << "1:50";
    EXPECT_EQ(made->views()[1].repId, reps[2]) << "1:200, although the 1:100 entry is empty";
    made->close();

    ZUB_CMvBLockDef same(CString(), db.get());
    // Block names are compared without regard to case, so a and c lead to the definition that
    // already exists instead of a second one named $a$c.
    ASSERT_EQ(same.create(names({L"a", L"", L"c"})), 1);
    EXPECT_EQ(same.getIdBlockDef(), def.getIdBlockDef()) << "one definition for the same blocks";

    ZUB_CMvBLockDef refused(CString(), db.get());
    // The same object is tried with three lists that cannot make a definition: no block at all, a
    // name that grows past the 255 characters of a symbol name, and a block that is not in the
    // drawing. Its id must still be null after all three, so a refused attempt leaves nothing
    // behind.
    EXPECT_EQ(refused.create(names({L"", L"", L""})), 0);
    EXPECT_EQ(refused.create(names({CString(L'x', 255).GetString(), L"", L""})), 0) << "256 characters with the $";
    EXPECT_EQ(refused.create(names({L"NoSuchBlock", L"", L""})), 0);
    EXPECT_TRUE(refused.getIdBlockDef().isNull());
}

TEST_F(Stamps, BlockFilesAreSoughtInTheFolderThenItsSubFolderAndOnlyByPlainNames) {
    namespace fs = std::filesystem;
    // This folder inside the temporary folder is what the paths beginning with C:\Blocks in the
    // cases below resolve to.
    const fs::path folder = kavraxtest::tempFolder() / "c" / "Blocks";
    fs::create_directories(folder / "Stamps");
    // B lies in both folders, so the case for B shows which one is searched first. S lies only in
    // the sub folder, so it is found only by the second step.
    std::ofstream(folder / "B.dwg") << "0\nEOF\n";
    std::ofstream(folder / "Stamps" / "B.dwg") << "0\nEOF\n";
    std::ofstream(folder / "Stamps" / "S.dwg") << "0\nEOF\n";
    CZubAecSpacesApp& app = GetAppFromDbx();
    // The two folders are members of the application object, which outlives this test. They are
    // kept here and put back at the end, or later tests would search in the wrong place.
    const CString keptDir = app.strBlockDir, keptSub = app.strBlockLangDir;
    struct Case {
        const wchar_t* folder;
        const wchar_t* name;
        int found;
        const wchar_t* path;
    };
    // There are three ways to fail. An empty name leaves the path argument alone. A plain name
    // that is not found leaves the folder in it. A name with a backslash, a slash or a colon is
    // refused and also gives the folder, even where it would lead to an existing file: ..\Blocks\B
    // points at B.dwg.
    const Case cases[] = {
        {L"C:\\Blocks", L"B", 1, L"C:\\Blocks\\B.dwg"},
        {L"C:\\Blocks", L"S", 1, L"C:\\Blocks\\Stamps\\S.dwg"},
        {L"C:\\Blocks", L"X", 0, L"C:\\Blocks"},
        {L"C:\\Blocks", L"", 0, L"untouched"},
        {L"C:\\Blocks", L"..\\Blocks\\B", 0, L"C:\\Blocks"},
        {L"C:\\Blocks", L"Stamps\\S", 0, L"C:\\Blocks"},
        {L"C:\\Blocks", L"Stamps/S", 0, L"C:\\Blocks"},
        {L"C:\\Blocks", L"C:B", 0, L"C:\\Blocks"},
        {L"", L"B", 0, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.strBlockDir = c.folder;
        app.strBlockLangDir = L"Stamps";
        // The start text tells a path that was never written from one that was set to the folder
        // or to an empty string. The name goes in as a variable, so that a change made to it by
        // the search would be noticed.
        CString path = L"untouched", name = c.name;
        EXPECT_EQ(HoleBodenBlockPfad(path, name), c.found);
        EXPECT_EQ(path, CString(c.path));
        EXPECT_EQ(name, CString(c.name));
    }
    app.strBlockDir = keptDir;
    app.strBlockLangDir = keptSub;
}

TEST_F(Stamps, BackLinkKeepsTheOffsetsOfItsOwnRoomOnly) {
    block(L"A", {L"NUMMER"});
    const AcDbObjectId stampId = stamp({L"A", L"A", L"A"}, AcGePoint3d(2, 1, 0));
    AcDbObjectId ownId, otherId;
    for (AcDbObjectId* id : {&ownId, &otherId}) {
        auto* room = new QuorvelSpace();
        ASSERT_EQ(InDenModelSpace(*id, room, db.get()), 1);
        room->close();
    }
    // Ties the room to the stamp: createAndAddReactors() writes the handle of the room and one
    // offset per scale into the extended data of the stamp. What happens to offsets already there
    // depends on whose handle they are stored with.
    const auto link = [&](AcDbObjectId id) {
        QuorvelSpace* room = nullptr;
        ASSERT_EQ(acdbOpenObject(room, id, AcDb::kForWrite), Acad::eOk);
        // The room's own stamp, so that its reactor there is replaced, not left behind deleted.
        room->setObjectIdMember(QuorvelSpaceBase::kIdStamp, stampId);
        EXPECT_EQ(room->createAndAddReactors(), 1);
        room->close();
    };
    link(ownId);
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(object, stampId, AcDb::kForWrite), Acad::eOk);
    // The chain is a copy that belongs to the caller and has to be released with acutRelRb(),
    // which is done after the codes are collected.
    resbuf* data = object->xData(L"KAVRIN");
    std::vector<int> codes;
    for (const resbuf* rb = data; rb != nullptr; rb = rb->rbnext) codes.push_back(rb->restype);
    // The layout is the application name (1001), an opening brace (1002), the room handle (1005),
    // three points (1010) for the offsets of the three scales, and a closing brace (1002). The
    // readers of handle and offsets depend on this order.
    EXPECT_EQ(codes, (std::vector<int>{1001, 1002, 1005, 1010, 1010, 1010, 1002}));
    acutRelRb(data);
    CString handle;
    EXPECT_TRUE(ArchDbDispRepMvRef::getRoomHandleFromXdata(object, handle));
    EXPECT_EQ(handle, ZUB_GetcStrHandle(ownId));
    // Scale indexes run from 0 to 2. Index 1 is stored, index 3 is answered with false and must
    // not lengthen the list of points.
    EXPECT_TRUE(ArchDbDispRepMvRef::setStampOffsetToXdata(object, 1, AcGeVector3d(1, 0.5, 0)));
    EXPECT_FALSE(ArchDbDispRepMvRef::setStampOffsetToXdata(object, 3, AcGeVector3d(1, 0.5, 0)));
    // The stamp must be closed here, because linking a room again has to open it for writing.
    object->close();

    link(ownId);  // as every opening of the drawing does
    EXPECT_EQ(offsets(stampId), (std::vector<AcGeVector3d>{{0, 0, 0}, {1, 0.5, 0}, {0, 0, 0}}));
    // A stamp that now belongs to another room starts again with zero offsets. The values set for
    // the first room would otherwise shift the stamp of the second one.
    link(otherId);
    EXPECT_EQ(offsets(stampId), (std::vector<AcGeVector3d>{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
}

TEST_F(Stamps, TagsRepeatedAcrossViewsAreListedOnce) {
    block(L"A", {L"NUMMER", L"ZIMMER"});
    block(L"N", {L"nummer"});
    // View 0 comes from A and view 1 from N; the empty third entry makes no view. Both blocks
    // carry the number tag, once in capitals and once in small letters.
    const AcDbObjectId stampId = stamp({L"A", L"N", L""}, AcGePoint3d(0, 0, 0));
    ZUB_CMvBLockRef ref(stampId);
    ASSERT_EQ(ref.ChangeOneAttribut(L"NUMMER", L"7"), 1);
    CObList list;
    ASSERT_EQ(ref.GetAttributListe(list), 1);
    std::vector<std::wstring> tags;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* a = static_cast<ZUB_CBlockAttrib*>(list.GetNext(pos));
        tags.push_back(std::wstring(a->GetTag().GetString()) + L"=" + a->GetValue().GetString());
    }
    // A CObList does not delete its elements, so the records have to be freed with this call after
    // each use.
    FreeObList_ZUB_CAttrib(list);
    // NUMMER and nummer count as one tag, listed with the spelling and value of the first view.
    // ZIMMER was never changed and still shows the dash that block() gives as default text.
    EXPECT_EQ(tags, (std::vector<std::wstring>{L"NUMMER=7", L"ZIMMER=-"}));
    // The index counts the views of this reference, not the scales. With two views, 0 and 1 exist
    // and 2 is answered with 0.
    EXPECT_EQ(ref.setWidthFactor(1, 0.8), 1);
    EXPECT_EQ(ref.setWidthFactor(2, 0.8), 0) << "two view instances only";
    EXPECT_EQ(ZUB_CMvBLockRef().GetAttributListe(list), 0) << "no reference";
}

TEST_F(Stamps, PerScaleSettingsOutsideTheScalesAreSafe) {
    QuorvelSpace room;
    // The scales are the enumeration values 0 to 2. These two lie just past either end, so that an
    // index check missing on one side would be noticed.
    const auto outside = static_cast<QuorvelSpaceBase::eReason>(3);
    const auto negative = static_cast<QuorvelSpaceBase::eReason>(-1);
    for (QuorvelSpaceBase::eReason r : {outside, negative}) {
        EXPECT_EQ(room.getbTakeBlock(r), 0);
        EXPECT_EQ(room.getcStrBlockName(r), CString());
        EXPECT_EQ(room.getdTexthoehe(r), 0.0);
        EXPECT_EQ(room.getdBreitenfaktor(r), 0.0);
        // The getters must answer 0 or an empty string for such a scale and the setters must do
        // nothing. The loop below then finds 1.0 everywhere, so the 9.0 has not landed in a
        // neighbouring scale.
        room.setdTexthoehe(r, 9.0);
        room.setdBreitenfaktor(r, 9.0);
        room.setbTakeBlock(r, 1, nullptr);
        EXPECT_EQ(room.setcStrBlockName(r, L"X", nullptr), 0);
    }
    for (int i = 0; i < 3; ++i) {
        const auto r = static_cast<QuorvelSpaceBase::eReason>(i);
        EXPECT_EQ(room.getdTexthoehe(r), 1.0);
        EXPECT_EQ(room.getdBreitenfaktor(r), 1.0);
        EXPECT_EQ(room.getLayerOfBlock(r), CString(L"0"));
    }
    room.setdTexthoehe(QuorvelSpaceBase::k1_100, 1.000001);
    EXPECT_EQ(room.getdTexthoehe(QuorvelSpaceBase::k1_100), 1.0) << "a change below 1e-5 is not stored";
}

TEST_F(Stamps, TheCurrentConfigurationGivesTheScaleIndex) {
    ASSERT_EQ(aecEnsureStandardContent(db.get()), Acad::eOk);
    // The index comes from the stamp representation that the current display configuration shows.
    // Without one the answer is -1, so callers have to test it before they use it as an array
    // index.
    EXPECT_EQ(ZUB_CMvBLockDef::getIndexCurScaleKavrin(), -1) << "no stamp representation in the standard sets";
    kavraxtest::showStamps(db.get(), ArchDbDispRepMvRef200::desc());
    EXPECT_EQ(ZUB_CMvBLockDef::getIndexCurScaleKavrin(), 2);
}

TEST_F(Stamps, InfoGraphicsShowTheParentStateWithAMarkerPerPiece) {
    kavraxtest::showStamps(db.get(), ArchDbDispRepMvRef100::desc());
    QuorvelSpacePrefs::setIntMember(QuorvelSpacePrefs::kInfoGraphics, 1, db.get());
    QuorvelSpacePrefs::setIntMember(QuorvelSpacePrefs::kShowPrimitives, 0, db.get());
    CZubAecSpacesApp& app = GetAppFromDbx();
    const int ran = app.bUpdateHasRun;
    app.bUpdateHasRun = 1;

    struct Case {
        const char* what;
        unsigned int externalKey;
        int takeBlock;
        AcGeVector3d view;
        // The number of colours is also the expected number of markers, so an empty list means
        // that nothing with a marker may be drawn.
        std::vector<int> colors;  // one per marker, in order
        const wchar_t* title;
        bool withData = false;
    };
    // Key 0 stands for no external parent and gives a single piece in colour 1; key 7 gives five
    // pieces in colour 2. The title drops the last part of the parent number, so 1-2-3 becomes
    // 1-2. A scale that is switched off and a tilted view draw nothing. Each of the two data
    // objects adds two pieces in colour 6, which makes 5 + 4 = 9 markers.
    const Case cases[] = {
        {"no parent", 0, 1, AcGeVector3d::kZAxis, {1}, nullptr},
        {"external parent", 7, 1, AcGeVector3d::kZAxis, {2, 2, 2, 2, 2}, L"1-2"},
        {"not shown at this scale", 0, 0, AcGeVector3d::kZAxis, {}, nullptr},
        {"a 3D view", 7, 1, AcGeVector3d(1, 1, 1), {}, nullptr},
        {"external parent and two data objects", 7, 1, AcGeVector3d::kZAxis, {2, 2, 2, 2, 2, 6, 6, 6, 6}, L"1-2", true},
    };
    AcDbObjectIdArray data;
    for (const AcGePoint3d& at : {AcGePoint3d(14, 5, 0), AcGePoint3d(10, 9, 0)}) {
        AcDbObjectId id;
        auto* circle = new AcDbCircle(at, AcGeVector3d::kZAxis, 0.5);
        ASSERT_EQ(InDenModelSpace(id, circle, db.get()), 1);
        circle->close();  // the append leaves it open
        data.append(id);
    }
    // The list handed to the room has three entries, but only the two circles may be drawn; the
    // null id must not count as a piece.
    data.append(AcDbObjectId::kNull);  // skipped
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* room = new QuorvelSpace();
        AcDbObjectId id;
        ASSERT_EQ(InDenModelSpace(id, room, db.get()), 1);
        AcDbIntArray take;
        for (int i = 0; i < 3; ++i) take.append(c.takeBlock);
        room->setIntArrayMember(QuorvelSpaceBase::kTakeBlock, take);
        room->setCenterAndRadius(AcGePoint3d(10, 5, 0), 1.0);
        room->setzeParentInDB(c.externalKey, L"1-2-3");
        if (c.withData)
            for (const AcDbObjectId& d : data) room->addDataObject(d);
        aced::DrawRecorder recorder(db.get());
        recorder.setRegenType(kAcGiStandardDisplay);
        recorder.setViewDir(c.view);
        recorder.drawEntity(room);
        room->close();
        std::vector<int> colors;
        for (const aced::DrawPrimitive& p : recorder.primitives()) {
            // A primitive counts only if its marker equals the number of colours found so far, so
            // just the first primitive of each marker is taken. With markers 0, 0, 1 the second 0
            // is compared with 1 and passed over. A gap in the numbering ends the list early and
            // the comparison fails.
            if (p.traits.marker != static_cast<Adesk::LongPtr>(colors.size())) continue;
            colors.push_back(p.traits.color);
        }
        EXPECT_EQ(colors, c.colors);
        const auto texts = recorder.primitives(aced::DrawPrimitive::Kind::Text);
        if (c.title == nullptr) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.title);
        const auto boxes = recorder.primitives(aced::DrawPrimitive::Kind::Polygon);
        ASSERT_EQ(boxes.size(), c.withData ? 3u : 1u) << "the box, then a triangle per data object";
        ASSERT_EQ(boxes[0].points.size(), 4u);
        AcGePoint3d middle(0, 0, 0);
        // Adding a quarter of each corner gives the middle of the box. The room has its centre at
        // (10, 5) and radius 1, so four radii to the left is x = 10 - 4 * 1 = 6.
        for (const AcGePoint3d& q : boxes[0].points) middle += (q - AcGePoint3d::kOrigin) / 4.0;
        EXPECT_TRUE(middle.isEqualTo(AcGePoint3d(6, 5, 0))) << "the symbol's place, four radii left";
    }
    app.bUpdateHasRun = ran;
}

// The room over the inner faces of a 5 by 4 room, its stamp blocks A (1:50, 1:100) and N (1:200).
class StampedRoom : public Stamps {
protected:
    // The blocks must exist before ErzeugeBodenBlock() builds the stamp from their names, and the
    // names and switches must be in the room before that call too. Both arrays are stored directly
    // because there is no stamp yet to be rebuilt.
    void SetUp() override {
        Stamps::SetUp();
        block(L"A", {L"NUMMER", L"ZIMMER"});
        block(L"N", {L"NUMMER"});
        // Corner, width and height: the room reaches from (0.12, 0.12) to (4.88, 3.88). Later
        // tests rely on the area 4.76 * 3.76 = 17.8976, the perimeter 2 * (4.76 + 3.76) = 17.04
        // and the centroid (2.5, 2).
        room = roomFrom({kavraxtest::rectangle(0.12, 0.12, 4.76, 3.76)});
        withRoom(room, [](QuorvelSpace* r) {
            CStringArray blocks;
            for (const wchar_t* b : {L"A", L"A", L"N"}) blocks.Add(b);
            r->setCStringArrayMember(QuorvelSpaceBase::kStampBlocks, blocks);
            AcDbIntArray take;
            for (int i = 0; i < 3; ++i) take.append(1);
            r->setIntArrayMember(QuorvelSpaceBase::kTakeBlock, take);
            EXPECT_EQ(r->ErzeugeBodenBlock(AcGePoint3d(1, 1, 0)), 1);
        });
    }
    // A rebuild gives the room a new stamp with another id. Ask again after each change, because
    // an id kept from before may name an erased object.
    AcDbObjectId stampOf() {
        AcDbObjectId id;
        withRoom(room, [&](QuorvelSpace* r) { id = r->getObjectIdMember(QuorvelSpaceBase::kIdStamp); }, AcDb::kForRead);
        return id;
    }
    // If the stamp cannot be opened, the failure is recorded and the origin is returned, so the
    // caller can go on with its comparison.
    AcGePoint3d locationOf(AcDbObjectId stampId) {
        AecDbMvBlockRef* ref = nullptr;
        EXPECT_EQ(aecOpenObject(ref, stampId, AcDb::kForRead, true), Acad::eOk);
        const AcGePoint3d at = ref != nullptr ? ref->location() : AcGePoint3d();
        if (ref != nullptr) ref->close();
        return at;
    }
    AcDbObjectId room;
};

TEST_F(StampedRoom, ChangedBlocksRebuildTheStampInPlaceWithZeroOffsets) {
    const AcDbObjectId first = stampOf();
    ASSERT_FALSE(first.isNull());
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(object, first, AcDb::kForWrite), Acad::eOk);
    // The first stamp gets an offset that is not zero. Otherwise the zeros found after the rebuild
    // would not show that offsets are not carried over.
    ArchDbDispRepMvRef::setStampOffsetToXdata(object, 0, AcGeVector3d(1, 1, 0));
    object->close();

    int answer = 0;
    withRoom(room, [&](QuorvelSpace* r) { answer = r->setcStrBlockName(QuorvelSpaceBase::k1_50, L"a", nullptr); });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(stampOf(), first) << "the same name in other case changes nothing";

    // Switching off 1:100 changes the set of views, so a new stamp replaces the old one. It has a
    // new id, stands at the same point and uses the definition made from A and N only.
    withRoom(room, [](QuorvelSpace* r) { r->setbTakeBlock(QuorvelSpaceBase::k1_100, 0, nullptr); });
    const AcDbObjectId second = stampOf();
    EXPECT_NE(second, first);
    EXPECT_TRUE(kavraxtest::isErased(first));
    EXPECT_EQ(locationOf(second), AcGePoint3d(1, 1, 0)) << "where the old one stood";
    EXPECT_EQ(offsets(second), (std::vector<AcGeVector3d>{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
    ZUB_CMvBLockDef def(CString(), db.get());
    EXPECT_EQ(def.exists(L"$A$N"), 1) << "without the 1:100 view";

    // A hidden stamp cannot be opened for the rebuild: the new one stands at the centroid.
    withRoom(room, [](QuorvelSpace* r) { EXPECT_EQ(r->LoescheBodenBlock(QuorvelSpaceBase::k1_50, 1), 1); });
    EXPECT_TRUE(kavraxtest::isErased(second));
    withRoom(room, [](QuorvelSpace* r) { EXPECT_EQ(r->ChangeBlock(), 1); });
    const AcDbObjectId third = stampOf();
    EXPECT_NE(third, second);
    EXPECT_TRUE(kavraxtest::isErased(second)) << "the old one stays erased";
    // The centroid is 0.12 + 4.76 / 2 = 2.5 and 0.12 + 3.76 / 2 = 2. The place (1, 1) of the
    // earlier stamps is lost, because it is read from the old stamp and that one is erased.
    EXPECT_TRUE(locationOf(third).isEqualTo(AcGePoint3d(2.5, 2, 0)));
}

TEST_F(StampedRoom, TextsByAttributeNumberAndValuesReadBack) {
    AecDbDrawingSetup* setup = nullptr;
    ASSERT_EQ(aecOpenDrawingSetup(db.get(), setup, AcDb::kForWrite), Acad::eOk);
    setup->close();
    QuorvelSpacePrefs::setcStrSuffixLength(L"m", db.get());
    QuorvelSpacePrefs::setcStrSuffixArea(L"m\u00b2", db.get());
    QuorvelSpacePrefs::setcStrSuffixVolume(L"m\u00b3", db.get());
    // The variants for printf replace the raised digit with a plain one, so the superscript two
    // becomes the 2 in m2.
    EXPECT_EQ(QuorvelSpacePrefs::getcStrSuffixAreaForPrintf(db.get()), CString(L"m2"));
    EXPECT_EQ(QuorvelSpacePrefs::getcStrSuffixVolumeForPrintf(db.get()), CString(L"m3"));
    // The room is only queued here. Its values are calculated in updateRooms(), so the texts must
    // not be read before that call.
    QuorvelSpacePrefs::appendIdRoomToUpdate(room, 0xFDF, db.get());
    GetAppFromDbx().updateRooms(db.get());
    std::vector<CString> texts;
    withRoom(room, [&](QuorvelSpace* r) {
        for (int i = 0; i < 20; ++i) texts.push_back(r->getAttribValue(i));
    }, AcDb::kForRead);
    using P = QuorvelSpacePrefs;
    // Values are rounded to two places and get the suffix: 17.8976 becomes 17.90 and the perimeter
    // stays 17.04. The volume 50.11 corresponds to a height of 2.8, as 17.8976 * 2.8 = 50.113.
    EXPECT_EQ(texts[P::kM2], CString(L"17.90m\u00b2"));
    EXPECT_EQ(texts[P::kM1], CString(L"17.04m"));
    EXPECT_EQ(texts[P::kW_M3], CString(L"50.11m\u00b3"));
    EXPECT_EQ(texts[P::kM2_OE], texts[P::kM2]) << "no deductions";
    EXPECT_EQ(texts[P::kM2_MR], texts[P::kM2]);
    EXPECT_EQ(texts[P::kNUMMER], texts[P::kNUMMER_2]);
    EXPECT_EQ(texts[P::kRBNR], texts[P::kRBNR_2]);
    // Numbers from 17 on have no attribute and give an empty text, so a loop may run past the last
    // one.
    for (int i = 17; i < 20; ++i) EXPECT_EQ(texts[i], CString()) << i;
    CString shown;
    // Writes the texts of the room into the attributes of its stamp. The room is open only for
    // reading, since it is the stamp that changes. The value is then read from the stamp, not from
    // the room.
    withRoom(room, [&](QuorvelSpace* r) { r->SchreibeAttribute(QuorvelSpaceBase::k1_50, nullptr); }, AcDb::kForRead);
    ZUB_CMvBLockRef ref(stampOf());
    CObList list;
    ASSERT_EQ(ref.GetAttributListe(list), 1);
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* a = static_cast<ZUB_CBlockAttrib*>(list.GetNext(pos));
        if (a->GetTag() == L"ZIMMER") shown = a->GetValue();
    }
    FreeObList_ZUB_CAttrib(list);
    EXPECT_EQ(shown, texts[P::kZIMMER]);

    // Read back: a number into the room; an area only into a hierarchy node.
    withRoom(room, [](QuorvelSpace* r) {
        // Tags are matched without regard to case. The room takes the number but not the area,
        // which follows from its outline: it keeps 17.8976 and not 12.35. An unknown tag is passed
        // over.
        r->setFromAttrib(L"nummer", L"42");
        r->setFromAttrib(L"M2", L"12.35m\u00b2");
        r->setFromAttrib(L"UNKNOWN", L"x");
    });
    withRoom(room, [](QuorvelSpace* r) {
        EXPECT_EQ(r->getCStringMember(QuorvelSpaceBase::kNummer), CString(L"42"));
        EXPECT_NEAR(r->getdFlaecheNetto(), 17.8976, 1e-9) << "the room keeps its area";
    }, AcDb::kForRead);
    // A hierarchy node has no outline of its own, so the area text is accepted there. The number
    // in front of the suffix is stored as the first entry of the array.
    const AcDbObjectId node = kavraxtest::newNode();
    QuorvelSpaceGroup* group = nullptr;
    ASSERT_EQ(acdbOpenObject(group, node, AcDb::kForWrite), Acad::eOk);
    group->setFromAttrib(L"M2", L"12.35m\u00b2");
    EXPECT_EQ(group->getDoubleArrayMember(QuorvelSpaceBase::kFlaecheNetto).length(), 1);
    EXPECT_NEAR(group->getdFlaecheNetto(0), 12.35, 1e-12);
    // These attributes have no value for a node, so their text is empty instead of a zero with a
    // suffix.
    for (int number : {P::kBODEN, P::kW_RH, P::kOKFB, P::kOKRB, P::kRAUMART})
        EXPECT_EQ(group->getAttribValue(number), CString()) << number;
    group->close();
}

// Answers message boxes from a list, keeping their count.
class Answers {
public:
    // The handler holds a pointer to this object, so the object must stay in place while the
    // handler is set, and the destructor takes the handler away again. Boxes beyond the list are
    // answered with No but still counted, so a question too many shows up in asked.
    explicit Answers(std::vector<int> answers) : m_answers(std::move(answers)) {
        win::ui::setMessageBoxHandler([this](const win::ui::MessageBoxInfo&) -> std::optional<int> {
            const int answer = asked < static_cast<int>(m_answers.size()) ? m_answers[asked] : IDNO;
            ++asked;
            return answer;
        });
    }
    ~Answers() { win::ui::setMessageBoxHandler({}); }
    int asked = 0;

private:
    std::vector<int> m_answers;
};

TEST_F(Stamps, FmValuesLoadDefaultsShowDifferencesAndAskAboutDroppedFields) {
    CFmExtensionList list;
    // Makes one field from a line in the format of the field file and appends it to the list. The
    // returned pointer is only for looking at the field afterwards; the test does not delete it.
    const auto field = [&](const wchar_t* line) {
        auto* f = new CFmExtensionElement(&list);
        f->createFromFile(line);
        list.AddTail(f);
        return f;
    };
    CFmExtensionElement* no = field(L"NO;;;1;0;0;1;0;0;;;;;;1;");
    CFmExtensionElement* yes = field(L"YES;;;1;0;0;1;1;0;;;;;;1;");
    CFmExtensionElement* text = field(L"T;;;2;3;;;abc;0;;;;;;1;");
    const AcDbObjectId a = newRoom(), b = newRoom();
    list.init();
    // The flag marks the first room loaded into the list, whose values are taken as they are. For
    // further rooms it is set to 0, and their values are compared with those already there.
    list.setbUnicValue(1);
    withRoom(a, [&](QuorvelSpace* r) { EXPECT_EQ(r->setToFmExtList(&list), 1); }, AcDb::kForRead);
    EXPECT_EQ(no->getDwgFileValue(), CString(L"0"));
    EXPECT_EQ(yes->getDwgFileValue(), CString(L"1"));
    EXPECT_EQ(text->getDwgFileValue(), CString(L"abc"));

    // Two rooms that differ: the field loses its unique flag, and storing keeps both values.
    const auto store = [&](AcDbObjectId id, std::initializer_list<const wchar_t*> names, std::initializer_list<const wchar_t*> values) {
        withRoom(id, [&](QuorvelSpace* r) {
            CStringArray n, v;
            for (const wchar_t* x : names) n.Add(x);
            for (const wchar_t* x : values) v.Add(x);
            r->setCStringArrayMember(QuorvelSpaceBase::kFmNames, n);
            r->setCStringArrayMember(QuorvelSpaceBase::kFmValues, v);
        });
    };
    store(a, {L"T"}, {L"one"});
    store(b, {L"T"}, {L"two"});
    list.init();
    list.setbUnicValue(1);
    withRoom(a, [&](QuorvelSpace* r) { r->setToFmExtList(&list); }, AcDb::kForRead);
    list.setbUnicValue(0);
    withRoom(b, [&](QuorvelSpace* r) { r->setToFmExtList(&list); }, AcDb::kForRead);
    // The rooms hold one and two, so there is no common value to show. Storing must then leave
    // each room its own text; with the flag ignored, room b would receive the value of a.
    EXPECT_EQ(text->getbUnicValue(), 0);
    withRoom(b, [&](QuorvelSpace* r) { EXPECT_EQ(r->setFromFmExtList(&list), 1); });
    CStringArray values;
    withRoom(b, [&](QuorvelSpace* r) { r->getCStringArrayMember(QuorvelSpaceBase::kFmValues, values); }, AcDb::kForRead);
    ASSERT_GE(values.GetSize(), 1);
    EXPECT_EQ(values[0], CString(L"two"));

    // Stored fields the list no longer has: No, No drops both; Yes, Yes keeps all from then on.
    CZubAecSpacesApp& app = GetAppFromDbx();
    app.setbKeepOldData(0);
    struct Case {
        std::vector<int> answers;
        int asked;
        int namesLeft;  // of G1, G2, T
        int keepOld;
    };
    for (const Case& c : {Case{{IDNO, IDNO}, 2, 1, 0}, Case{{IDYES, IDYES}, 2, 3, 1}}) {
        // The second case ends with the flag set, and a set flag keeps the old fields from then
        // on. It is cleared before each case so that the questions are asked again.
        app.setbKeepOldData(0);
        store(a, {L"G1", L"G2", L"T"}, {L"1", L"2", L"3"});
        Answers answers(c.answers);
        withRoom(a, [&](QuorvelSpace* r) { EXPECT_EQ(r->setFromFmExtList(&list), 1); });
        EXPECT_EQ(answers.asked, c.asked);
        CStringArray names;
        withRoom(a, [&](QuorvelSpace* r) { r->getCStringArrayMember(QuorvelSpaceBase::kFmNames, names); }, AcDb::kForRead);
        // At least this many, because storing also writes fields of the list, whose names can
        // stand beside the ones counted here.
        EXPECT_GE(names.GetSize(), c.namesLeft);
        int gone = 0;
        // Counts how many of G1 and G2 are still stored. T is always among the names expected to
        // stay, hence the - 1 below: 1 - 1 = 0 after No and No, 3 - 1 = 2 after Yes and Yes.
        for (int i = 0; i < names.GetSize(); ++i) gone += names[i] == L"G1" || names[i] == L"G2" ? 1 : 0;
        EXPECT_EQ(gone, c.namesLeft - 1);
        EXPECT_EQ(app.getbKeepOldData(), c.keepOld);
    }
    app.setbKeepOldData(0);
    EXPECT_EQ(QuorvelSpace().setToFmExtList(nullptr), 0);
}

TEST_F(StampedRoom, StampIsScaledByPlotScaleTextHeightAndUnits) {
    withRoom(room, [](QuorvelSpace* r) { r->setdTexthoehe(QuorvelSpaceBase::k1_100, 2.5); });
    ASSERT_EQ(aecEnsureStandardContent(db.get()), Acad::eOk);
    // Builds a display configuration whose default set holds just the 1:100 stamp representation
    // and makes it current. Each object is closed before the next step needs it.
    AcDbObjectId setId, repId;
    ASSERT_EQ(aecAddDisplaySet(db.get(), L"Stamps 1-100", setId), Acad::eOk);
    ASSERT_EQ(aecRepOfClass(db.get(), ArchDbDispRepMvRef100::desc(), repId, true), Acad::eOk);
    AecDbDispSet* set = nullptr;
    ASSERT_EQ(aecOpenObject(set, setId, AcDb::kForWrite), Acad::eOk);
    set->addRep(repId);
    set->close();
    AcDbObjectId configId;
    ASSERT_EQ(aecAddDisplayConfig(db.get(), L"Stamps", configId), Acad::eOk);
    AecDbDispConfig* config = nullptr;
    ASSERT_EQ(aecOpenObject(config, configId, AcDb::kForWrite), Acad::eOk);
    config->setDefaultSet(setId);
    config->close();
    ASSERT_EQ(aecSetCurrentDisplayConfig(db.get(), L"Stamps"), Acad::eOk);
    struct Case {
        int unit;
        double scale;  // of the attribute height 1
    };
    // The scale is plot scale times text height times unit factor: 100 * 2.5 * 0.001 = 0.25 for
    // unit 2 and 100 * 2.5 * 1.0 = 250 for unit 25.
    for (const Case& c : {Case{2, 0.25}, Case{25, 250.0}}) {
        SCOPED_TRACE(c.unit);
        AecDbDrawingSetup* setup = nullptr;
        ASSERT_EQ(aecOpenDrawingSetup(db.get(), setup, AcDb::kForWrite), Acad::eOk);
        setup->setLengthUnit(c.unit);
        setup->close();
        AecDbMvBlockRef* ref = nullptr;
        ASSERT_EQ(aecOpenObject(ref, stampOf(), AcDb::kForRead), Acad::eOk);
        aced::DrawRecorder recorder(db.get());
        recorder.drawEntity(ref);
        AcGePoint3dArray grips;
        AcDbIntArray modes, ids;
        ref->getGripPoints(grips, modes, ids);
        ref->close();
        const auto texts = recorder.primitives(aced::DrawPrimitive::Kind::Text);
        ASSERT_FALSE(texts.empty()) << "the attributes of block A that have a text";
        for (const auto& t : texts) {
            const AcGePoint3d at = t.world(t.center);
            // The height is carried through the matrix of the primitive as a vector, so the length
            // is the size in the drawing, whether the scale sits in the text height or in the
            // matrix.
            EXPECT_NEAR((t.modelToWorld * AcGeVector3d(0, t.height, 0)).length(), c.scale, 1e-9);
            // The attributes have x = 0 in the block and the stamp stands at x = 1, so the centre
            // stays at 1 at any scale. Scaling about the origin would put it at 0.25 or 250.
            EXPECT_NEAR(at.x, 1.0, 1e-9) << "about the insertion point";
        }
        ASSERT_EQ(grips.length(), 1);
        EXPECT_EQ(grips[0], AcGePoint3d(1, 1, 0));
    }
    EXPECT_EQ(QuorvelSpaceSketch::getCurScale(), 100.0) << "the plot scale the stamp drew at";

    // A changed plot scale queues every room for its sketch and graphics.
    kavraxtest::emptyQueue(db.get());
    QuorvelSpaceSketch::setCurScale(100.000001);
    EXPECT_TRUE(kavraxtest::queueOf(db.get()).empty()) << "a change below 1e-5";
    QuorvelSpaceSketch::setCurScale(50.0);
    const auto queued = kavraxtest::queueOf(db.get());
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued[0], (std::pair<AcDbObjectId, int>{room, 0x408}));
}

TEST_F(StampedRoom, FmValuesShownOnTheStampOnlyWithDisplayAndWhileTheSheetIsClosed) {
    CFmExtensionList list;
    // The two lines differ, apart from tag and text, in the last number, the display switch. Only
    // the field with 1 may replace the text of the stamp.
    for (const wchar_t* line : {L"ZIMMER;;;2;3;;;from fm;0;;;;;;1;", L"NUMMER;;;2;3;;;hidden;0;;;;;;0;"}) {
        auto* f = new CFmExtensionElement(&list);
        f->createFromFile(line);
        list.AddTail(f);
    }
    list.init();
    const auto shown = [&](const wchar_t* tag) {
        CString text;
        ZUB_CMvBLockRef ref(stampOf());
        CObList records;
        ref.GetAttributListe(records);
        for (POSITION pos = records.GetHeadPosition(); pos != nullptr;) {
            auto* a = static_cast<ZUB_CBlockAttrib*>(records.GetNext(pos));
            if (a->GetTag() == tag) text = a->GetValue();
        }
        FreeObList_ZUB_CAttrib(records);
        return text;
    };
    CZubAecSpacesApp& app = GetAppFromDbx();
    CString number;
    // While the sheet is open, ZIMMER shows the designation of the room, which is empty here; once
    // it is closed, the FM value takes its place. NUMMER shows the text of the room in both
    // rounds.
    for (const int closed : {0, 1}) {
        SCOPED_TRACE(closed);
        app.bOptionsDialogClosed = closed;
        withRoom(room, [&](QuorvelSpace* r) {
            EXPECT_EQ(r->SchreibeAttribute(QuorvelSpaceBase::k1_50, &list), 1);
            number = r->getAttribValue(QuorvelSpacePrefs::kNUMMER);
        }, AcDb::kForRead);
        EXPECT_EQ(shown(L"ZIMMER"), closed != 0 ? CString(L"from fm") : CString()) << "the designation, else the FM value";
        EXPECT_EQ(shown(L"NUMMER"), number) << "DISPLAY 0 leaves the room's text";
    }
    app.bOptionsDialogClosed = 1;
}

TEST_F(StampedRoom, AStampSelectedWithItsRoomIsMovedOnce) {
    const AcDbObjectId stampId = stampOf();
    // The stamp goes from (1, 1) to (3, 1). The room is open only for reading, as the move changes
    // the stamp and not the room.
    withRoom(room, [](QuorvelSpace* r) { EXPECT_EQ(r->moveBlockRef(AcGeVector3d(2, 0, 0)), 1); }, AcDb::kForRead);
    EXPECT_EQ(locationOf(stampId), AcGePoint3d(3, 1, 0)) << "not selected: moved with the room";
    ads_name name = {0, 0}, set = {0, 0};
    ASSERT_EQ(acdbGetAdsName(name, stampId), Acad::eOk);
    ASSERT_EQ(acedSSAdd(name, nullptr, set), RTNORM);
    // Makes the stamp part of the current selection. moveBlockRef() still answers 1 then but
    // leaves the stamp alone, because otherwise the move of the room and that of the user would
    // add up to twice the distance.
    ASSERT_EQ(acedSSSetFirst(set, nullptr), RTNORM);
    withRoom(room, [](QuorvelSpace* r) { EXPECT_EQ(r->moveBlockRef(AcGeVector3d(2, 0, 0)), 1); }, AcDb::kForRead);
    EXPECT_EQ(locationOf(stampId), AcGePoint3d(3, 1, 0)) << "selected: the user's command moves it";
    // The selection is cleared before its set is freed. If it stayed, the stamp would count as
    // selected in whatever follows.
    acedSSSetFirst(nullptr, nullptr);
    acedSSFree(set);
}


AcGePoint3dArray points(std::initializer_list<AcGePoint3d> list) {
    AcGePoint3dArray out;
    for (const AcGePoint3d& p : list) out.append(p);
    return out;
}

TEST_F(StampedRoom, TheStampCentreIsTheOneGripStretchPointSnapAndExtent) {
    AcGePoint3d c;
    withRoom(room, [&](QuorvelSpace* r) { c = r->getCenterMVBlockRef(); }, AcDb::kForRead);
    const AcDbObjectId stampId = stampOf();
    const AcGePoint3d placed = locationOf(stampId);
    EXPECT_EQ(aced::grips::gripPoints(room), points({c}));
    // Only the end point mode offers the centre, and it does so once; the other two modes give no
    // point.
    for (const auto mode : {AcDb::kOsModeEnd, AcDb::kOsModeCen, AcDb::kOsModeMid}) {
        const AcGePoint3dArray snaps = aced::grips::snapPoints(room, mode, c);
        EXPECT_EQ(snaps.length(), mode == AcDb::kOsModeEnd ? 1 : 0) << mode;
    }
    withRoom(room, [&](QuorvelSpace* r) {
        AcGePoint3dArray stretch;
        EXPECT_EQ(r->getStretchPoints(stretch), Acad::eOk);
        EXPECT_EQ(stretch, points({c}));
        AcDbExtents extents;
        EXPECT_EQ(r->getGeomExtents(extents), Acad::eOk);
        // Both corners are the centre, so the extents are a single point and do not cover the
        // outline of the room.
        EXPECT_EQ(extents.minPoint(), c);
        EXPECT_EQ(extents.maxPoint(), c);
        // The pointer starts with a value that is not null so that the check can see the call
        // clear it. It is never used as a second entity.
        AcDbEntity* copy = reinterpret_cast<AcDbEntity*>(r);
        EXPECT_EQ(r->getTransformedCopy(AcGeMatrix3d::kIdentity, copy), Acad::eNotImplementedYet);
        EXPECT_EQ(copy, nullptr);
    }, AcDb::kForRead);

    // Grip 0 moves the centre and, through the room's graphics reactor, the stamp.
    ASSERT_EQ(aced::grips::moveGrip(room, 0, AcGeVector3d(1, 0, 0)), Acad::eOk);
    withRoom(room, [&](QuorvelSpace* r) { EXPECT_EQ(r->getCenterMVBlockRef(), c + AcGeVector3d(1, 0, 0)); },
             AcDb::kForRead);
    EXPECT_EQ(locationOf(stampId), placed + AcGeVector3d(1, 0, 0));
    // A room without an external parent has only grip 0. Another index is answered with eOk and
    // changes nothing, so the result code does not tell whether something moved.
    ASSERT_EQ(aced::grips::moveGrip(room, 1, AcGeVector3d(1, 0, 0)), Acad::eOk) << "no such grip: nothing";
    EXPECT_EQ(locationOf(stampId), placed + AcGeVector3d(1, 0, 0));
    withRoom(room, [](QuorvelSpace* r) {
        AcDbIntArray first;
        first.append(0);
        // Stretching goes by an index list and reaches the stamp in the same way as a grip. It
        // adds to the earlier move: (1, 0) and (0, 2) give (1, 2).
        EXPECT_EQ(r->moveStretchPointsAt(first, AcGeVector3d(0, 2, 0)), Acad::eOk);
    });
    EXPECT_EQ(locationOf(stampId), placed + AcGeVector3d(1, 2, 0));
    // A stamp selected with its room is moved by the user's command, not once more by the room.
    ads_name name = {0, 0}, set = {0, 0};
    ASSERT_EQ(acdbGetAdsName(name, stampId), Acad::eOk);
    ASSERT_EQ(acedSSAdd(name, nullptr, set), RTNORM);
    ASSERT_EQ(acedSSSetFirst(set, nullptr), RTNORM);
    ASSERT_EQ(aced::grips::moveGrip(room, 0, AcGeVector3d(1, 0, 0)), Acad::eOk);
    acedSSSetFirst(nullptr, nullptr);
    acedSSFree(set);
    // The grip was moved once more, but the stamp was selected, so it still stands at (1, 2) and
    // not at (2, 2).
    EXPECT_EQ(locationOf(stampId), placed + AcGeVector3d(1, 2, 0));
}

TEST_F(StampedRoom, ANodeWithAnExternalParentAlsoOffersItsSymbol) {
    const AcDbObjectId node = kavraxtest::newNode();
    QuorvelSpaceGroup* group = nullptr;
    ASSERT_EQ(acdbOpenObject(group, node, AcDb::kForWrite), Acad::eOk);
    group->setCenterAndRadius(AcGePoint3d(10, 5, 0), 1.0);
    group->setzeParentInDB(7, L"1-2-3");
    group->close();
    // The symbol stands four radii to the left of the centre: 10 - 4 * 1 = 6. It is the second
    // grip and the second snap point, so grip 0 stays the centre for nodes with and without a
    // parent.
    const AcGePoint3d c(10, 5, 0), s(6, 5, 0);
    EXPECT_EQ(aced::grips::gripPoints(node), points({c, s}));
    EXPECT_EQ(aced::grips::snapPoints(node, AcDb::kOsModeEnd, c), points({c, s}));
    struct Case {
        int grip;
        AcGePoint3d centre, symbol;
    };
    // The second case starts from the result of the first, so the order matters. Grip 1 moves the
    // symbol alone to (7, 5). Grip 0 then moves the centre to (11, 5) and takes the symbol along
    // to (8, 5), which keeps the distance between them.
    for (const Case& k : {Case{1, c, s + AcGeVector3d(1, 0, 0)}, Case{0, c + AcGeVector3d(1, 0, 0), s + AcGeVector3d(2, 0, 0)}}) {
        ASSERT_EQ(aced::grips::moveGrip(node, k.grip, AcGeVector3d(1, 0, 0)), Acad::eOk);
        EXPECT_EQ(aced::grips::gripPoints(node), points({k.centre, k.symbol})) << k.grip;
    }
}

TEST_F(StampedRoom, ExplodeFreezesTheStampAtTheSizeTheScaleShows) {
    // Without an active stamp representation nothing changes.
    const AcDbObjectId first = stampOf();
    AcDbVoidPtrArray parts;
    withRoom(room, [&](QuorvelSpace* r) { EXPECT_EQ(r->explode(parts), Acad::eOk); }, AcDb::kForRead);
    // The flag is static and not tied to one room, so it is put back to 0 after each explode
    // before anything else is changed.
    QuorvelSpaceGraphicsReact::setInExplode(0);
    // The caller owns what explode() returns. The array holds untyped pointers, so they are cast
    // back to let the right destructor run.
    for (int i = 0; i < parts.length(); ++i) delete static_cast<AcDbEntity*>(parts[i]);
    const auto scaleOf = [&](AcDbObjectId id) {
        AecDbMvBlockRef* ref = nullptr;
        EXPECT_EQ(aecOpenObject(ref, id, AcDb::kForRead), Acad::eOk);
        const double sx = ref != nullptr ? ref->scale().sx : 0.0;
        if (ref != nullptr) ref->close();
        return sx;
    };
    EXPECT_EQ(scaleOf(first), 1.0);

    kavraxtest::showStamps(db.get(), ArchDbDispRepMvRef100::desc());
    struct Case {
        int unit;
        double height, scale;
    };
    // The expected scale is 100 * 3.5 * 0.001 = 0.35, then 100 * 2.5 * 1.0 = 250. Height and unit
    // both change, so a value left from the first round would show in the second.
    for (const Case& c : {Case{2, 3.5, 0.35}, Case{25, 2.5, 250.0}}) {
        SCOPED_TRACE(c.unit);
        AecDbDrawingSetup* setup = nullptr;
        ASSERT_EQ(aecOpenDrawingSetup(db.get(), setup, AcDb::kForWrite), Acad::eOk);
        setup->setLengthUnit(c.unit);
        setup->close();
        withRoom(room, [&](QuorvelSpace* r) {
            r->setdTexthoehe(QuorvelSpaceBase::k1_100, c.height);
            // Rebuilds the stamp after the height is set. The new stamp starts unscaled and
            // without offsets, so the scale frozen in the first round is not multiplied into the
            // second.
            r->ChangeBlock();
        });
        const AcDbObjectId stampId = stampOf();
        AcDbObject* object = nullptr;
        ASSERT_EQ(acdbOpenAcDbObject(object, stampId, AcDb::kForWrite), Acad::eOk);
        // Index 1 is the offset for 1:100, the scale being shown. Exploding must add it to the
        // stored location, because the exploded stamp no longer gets it from the representation.
        ArchDbDispRepMvRef::setStampOffsetToXdata(object, 1, AcGeVector3d(1, 0.5, 0));
        object->close();
        const AcGePoint3d before = locationOf(stampId);
        // The array still holds pointers to entities that were deleted after the last explode. It
        // is emptied first, or the loop below would delete them a second time.
        parts.setLogicalLength(0);
        withRoom(room, [&](QuorvelSpace* r) { EXPECT_EQ(r->explode(parts), Acad::eOk); }, AcDb::kForRead);
        QuorvelSpaceGraphicsReact::setInExplode(0);
        for (int i = 0; i < parts.length(); ++i) delete static_cast<AcDbEntity*>(parts[i]);
        EXPECT_NEAR(scaleOf(stampId), c.scale, 1e-9);
        EXPECT_TRUE(locationOf(stampId).isEqualTo(before + AcGeVector3d(1, 0.5, 0)));
    }
}

}  // namespace
