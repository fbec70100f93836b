// The label offsets kept in an opening's extended data, per plot scale.
#include <gtest/gtest.h>

#include "AcDbRegAppTable.h"
#include "AecDbOpening.h"
#include "AecDbWall.h"
#include "ArchInsertDisp.h"
#include "ArchOpLabelDispProps.h"
#include "ArchDoorDispRepPlan.h"
#include "LabelOffsets.h"
#include "TundrelDBXApp.h"
#include "tundrel_fixture.h"

namespace {

// These tests write label offsets into a door's extended data and read them back by plot scale. A
// stored chain carries nine vectors and three switches: turn, lintel and material. getCurrOffsets
// reads the chain for a scale, initOffsets creates one with defaults, and getOffsetEED builds one
// that the caller attaches and releases. The door is closed and opened again between steps, so
// that the values come from the drawing.
class LabelOffsets : public tundreltest::WorkingDrawing {
protected:
    void SetUp() override {
        WorkingDrawing::SetUp();
        ASSERT_EQ(aecProvideViewReps(db.get()), Acad::eOk);
        // Extended data is accepted only under a name in the application table, so this has to
        // precede the first chain.
        ASSERT_EQ(TundrelDBXApp::getApp()->initDwg(), Acad::eOk);   // registers the application names
        door = tundreltest::addTestOpening(db.get(), tundreltest::addTestWall(db.get()), true, 1.0);
    }
    // The caller closes the door; one left open for write would make the next open fail.
    AecDbDoor* open(AcDb::OpenMode mode) {
        AecDbDoor* opened = nullptr;
        EXPECT_EQ(aecOpenObject(opened, door, mode), Acad::eOk);
        return opened;
    }
    AcDbObjectId door;
};

TEST_F(LabelOffsets, StoredPerScaleAndReadBack) {
    AecDbDoor* opened = open(AcDb::kForRead);
    AcGeVector3dArray offsets;
    bool turn = true, lintel = true, material = true;
    // Nothing is stored yet, so reading reports failure and initOffsets has to follow.
    EXPECT_FALSE(getCurrOffsets(100.0, opened, offsets, turn, lintel, material));
    initOffsets(100.0, opened, offsets, true, false);
    EXPECT_EQ(offsets.length(), 9);
    EXPECT_FALSE(opened->isWriteEnabled()) << "returned to read";
    // The 9 only reserves room; the length is still 0, so the loop ends with nine vectors and not
    // eighteen.
    AcGeVector3dArray moved(9);
    for (int i = 0; i < 9; ++i) moved.append(AcGeVector3d(i, 0, 0));
    ASSERT_EQ(opened->upgradeOpen(), Acad::eOk);
    resbuf* chain = getOffsetEED(200.0, moved, true, false, true);
    ASSERT_EQ(opened->setXData(chain), Acad::eOk);
    // setXData copies the chain, so it still belongs to the test.
    acutRelRb(chain);
    opened->close();

    opened = open(AcDb::kForRead);
    AcGeVector3dArray read100, read200;
    EXPECT_TRUE(getCurrOffsets(100.0, opened, read100, turn, lintel, material));
    EXPECT_EQ(read100.length(), 9);
    EXPECT_FALSE(turn);
    EXPECT_TRUE(lintel);
    EXPECT_FALSE(material);
    // 150 has no chain of its own name here. The last vector, (8, 0, 0), shows that the chain
    // written for 200 was read, and to its end.
    EXPECT_TRUE(getCurrOffsets(150.0, opened, read200, turn, lintel, material)) << "any other scale reads 1:200";
    ASSERT_EQ(read200.length(), 9);
    EXPECT_EQ(read200[8], AcGeVector3d(8, 0, 0));
    // Each switch is the opposite of its value at 1:100, so none can be left over from that read.
    EXPECT_TRUE(turn && !lintel && material);
    opened->close();
}

TEST_F(LabelOffsets, AnOlderChainGetsItsSwitchesAndAShortOneFails) {
    // The door's installation values show the fire-protection class: an upgraded chain keeps the
    // material change that the label showed.
    AcDbObjectId installRep;
    ASSERT_EQ(aecRepOfClass(db.get(), ArchDoorInsertDispRep::desc(), installRep, false), Acad::eOk);
    AecDbDispProps* props = nullptr;
    ASSERT_EQ(aecOpenObject(props, aecDefaultDisplayProps(installRep), AcDb::kForWrite), Acad::eOk);
    static_cast<ArchDoorInsertDispProps*>(props)->m_bShowFireClass = 1;
    // Closed before the door's chain is read, since the upgrade has to look at these properties.
    props->close();
    AecDbDoor* opened = open(AcDb::kForWrite);
    resbuf* older = acutBuildList(1001, L"ARCH_OFFS_50", 0);
    resbuf* tail = older;
    // Each node is linked behind the last one, giving the application name and nine vectors but no
    // switches.
    for (int i = 0; i < 9; ++i) {
        const ads_real p[3] = {0.0, static_cast<double>(i), 0.0};
        tail = tail->rbnext = acutBuildList(1012, p, 0);
    }
    ASSERT_EQ(opened->setXData(older), Acad::eOk);
    acutRelRb(older);
    // The door is handed over open for read, although the upgraded chain has to be written to it.
    opened->downgradeOpen();
    AcGeVector3dArray offsets;
    bool turn = true, lintel = true, material = true;
    EXPECT_TRUE(getCurrOffsets(50.0, opened, offsets, turn, lintel, material));
    EXPECT_EQ(offsets.length(), 9);
    EXPECT_FALSE(turn || lintel) << "door labels have no lintel line";
    EXPECT_TRUE(material);
    opened->close();
    opened = open(AcDb::kForRead);
    AcGeVector3dArray again;
    // Both are set to the opposite of what is expected, so the second read must really fill them.
    lintel = true;
    material = false;
    EXPECT_TRUE(getCurrOffsets(50.0, opened, again, turn, lintel, material)) << "written back with its switches";
    EXPECT_FALSE(lintel);
    EXPECT_TRUE(material);
    opened->close();

    opened = open(AcDb::kForWrite);
    // One integer and no vectors: the name is found, but the chain is too short to use.
    resbuf* shortChain = acutBuildList(1001, L"ARCH_OFFS_100", 1070, 1, 0);
    ASSERT_EQ(opened->setXData(shortChain), Acad::eOk);
    acutRelRb(shortChain);
    AcGeVector3dArray none;
    EXPECT_FALSE(getCurrOffsets(100.0, opened, none, turn, lintel, material));
    opened->close();
}

TEST_F(LabelOffsets, DefaultSwitchesComeFromThePropertiesInForce) {
    AcDbObjectId labelRep, installRep;
    ASSERT_EQ(aecRepOfClass(db.get(), ArchDoorDispRepPlan100::desc(), labelRep, false), Acad::eOk);
    ASSERT_EQ(aecRepOfClass(db.get(), ArchDoorInsertDispRep::desc(), installRep, false), Acad::eOk);
    AecDbDispProps* props = nullptr;
    ASSERT_EQ(aecOpenObject(props, aecDefaultDisplayProps(installRep), AcDb::kForWrite), Acad::eOk);
    static_cast<ArchDoorInsertDispProps*>(props)->m_bShowFireClass = 1;
    // The properties must be closed before getFlagValuesForEED can read the fire class from them.
    props->close();
    AecDbDoor* opened = open(AcDb::kForRead);
    bool lintel = true, material = false;
    EXPECT_TRUE(getFlagValuesForEED(100.0, opened, labelRep, installRep, lintel, material));
    EXPECT_FALSE(lintel) << "door labels have no line codes";
    EXPECT_TRUE(material);
    lintel = true;
    // The call succeeds even without a label class for 1:75, so its result does not tell whether
    // lintel was set.
    EXPECT_TRUE(getFlagValuesForEED(75.0, opened, labelRep, installRep, lintel, material));
    EXPECT_TRUE(lintel) << "no label class for that scale: left alone";
    opened->close();
}

}  // namespace
