// Offset records in the extended record "OFFSET" of a dictionary.
#include <gtest/gtest.h>

#include "AcDbDictionary.h"
#include "AcDbXrecord.h"
#include "OffsetRecords.h"
#include "ZubPlvxDict.h"
#include "arch_working_drawing.h"

namespace {

class OffsetRecords : public arch::testing::WorkingDrawing {
protected:
    // Answers an id with the dictionary closed again, because the functions under test take the id
    // and open the dictionary themselves.
    AcDbObjectId dictionary() {
        AcDbDictionary* opened = getPlvxDict(L"OFFSET_TEST", AcDb::kForWrite, db.get());
        EXPECT_NE(opened, nullptr);
        const AcDbObjectId id = opened->objectId();
        opened->close();
        return id;
    }
    // Stores a raw chain without going through writeOffsetRecords, so that the readers can be
    // given malformed layouts. The chain is released at the end and must not be used by the caller
    // afterwards.
    void storeChain(AcDbObjectId dict, resbuf* chain) {
        AcDbDictionary* opened = nullptr;
        ASSERT_EQ(acdbOpenObject(opened, dict, AcDb::kForWrite), Acad::eOk);
        auto* record = new AcDbXrecord();
        AcDbObjectId id;
        opened->setAt(L"OFFSET", record, id);
        record->setFromRbChain(*chain);
        record->close();
        opened->close();
        acutRelRb(chain);
    }
};

TEST_F(OffsetRecords, WrittenRecordsReadBackAndOneVectorChanges) {
    const AcDbObjectId dict = dictionary();
    AcGeVector3d vector;
    // With no OFFSET record written yet the answer is false, not a zero vector.
    EXPECT_FALSE(getOffsetVector(dict, 0, vector));
    AcGePoint3dArray points;
    AcGeVector3dArray vectors;
    AcGeDoubleArray numbers;
    points.append(AcGePoint3d(1, 2, 0));
    points.append(AcGePoint3d(3, 4, 0));
    vectors.append(AcGeVector3d(0.5, 0, 0));
    vectors.append(AcGeVector3d(0, 0.5, 0));
    numbers.append(7.0);
    numbers.append(8.0);
    ASSERT_TRUE(writeOffsetRecords(dict, 2, points, vectors, numbers));
    ASSERT_TRUE(setOffsetVector(dict, 1, AcGeVector3d(2, 2, 0)));
    // Index 2 equals the count: a vector can be replaced this way but not appended.
    EXPECT_FALSE(setOffsetVector(dict, 2, AcGeVector3d(9, 9, 0)));
    int count = 0;
    AcGePoint3dArray readPoints;
    AcGeVector3dArray readVectors;
    AcGeDoubleArray readNumbers;
    ASSERT_TRUE(readOffsetRecords(dict, count, readPoints, readVectors, readNumbers));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(readPoints[1], AcGePoint3d(3, 4, 0));
    // Vector 0, and the point and number of record 1, must come through the change of vector 1
    // untouched.
    EXPECT_EQ(readVectors[0], AcGeVector3d(0.5, 0, 0));
    EXPECT_EQ(readVectors[1], AcGeVector3d(2, 2, 0));
    EXPECT_EQ(readNumbers[1], 8.0);
    ASSERT_TRUE(getOffsetVector(dict, 0, vector));
    EXPECT_EQ(vector, AcGeVector3d(0.5, 0, 0));
    // One past the last record, and before the first.
    EXPECT_FALSE(getOffsetVector(dict, 2, vector));
    EXPECT_FALSE(getOffsetVector(dict, -1, vector));
}

TEST_F(OffsetRecords, MalformedChainsAreNoRecords) {
    const ads_real p[3] = {1, 1, 0};
    // The count stands under 60 and the items under 10, 11 and 38. The second chain counts 2 but
    // holds one item of each code; the third has 10 and 11 swapped. The last 0 ends the argument
    // list of acutBuildList.
    resbuf* chains[] = {
        acutBuildList(60, 0, 0),                          // no data
        acutBuildList(60, 2, 10, p, 11, p, 38, 1.0, 0),   // fewer items than counted
        acutBuildList(60, 1, 11, p, 10, p, 38, 1.0, 0),   // misplaced codes
    };
    for (resbuf* chain : chains) {
        const AcDbObjectId dict = dictionary();
        // A record already stored under OFFSET is replaced by setAt, so each pass reads its own
        // chain.
        storeChain(dict, chain);
        int count = 0;
        AcGePoint3dArray points;
        AcGeVector3dArray vectors;
        AcGeDoubleArray numbers;
        EXPECT_FALSE(readOffsetRecords(dict, count, points, vectors, numbers));
        AcGeVector3d vector;
        EXPECT_FALSE(getOffsetVector(dict, 0, vector));
    }
}

}  // namespace
