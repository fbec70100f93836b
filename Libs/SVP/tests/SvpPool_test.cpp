// The point list pool: handles, capacities, points kept once and the checks of every call.
#include <gtest/gtest.h>

#include "GmtVector.h"
#include "SvpPool.h"
#include "ZubReportRecorder.h"

namespace {

// Each test starts with the recorded reports cleared, so the report counts below cover its own
// calls alone.
class SvpTest : public ::testing::Test {
protected:
    void SetUp() override {
        GMT_Anfang();
        zubtest::clearRecorded();
    }
    void TearDown() override {
        // SVP_Ende fails on a pool that was not started, and the first test never starts one;
        // hence the start first, and the end only when it gave 1.
        if (SVP_Anfang() == 1) SVP_Ende();
        GMT_Ende();
    }
};

TEST_F(SvpTest, EveryCallButTheStartFailsBeforeIt) {
    const double p[3] = {1.0, 2.0, 3.0};
    double out[3];
    short value = 0;
    const int results[] = {SVP_Ende(),         SVP_Anf_Knl(5, &value), SVP_End_Knl(0),       SVP_Hinzu(0, p, &value),
                           SVP_Leere(0),       SVP_Platz(0),           SVP_Quant(0, &value), SVP_Read(0, 0, out),
                           SVP_Write(0, 0, p), SVP_Fertig(0, 0)};
    for (int result : results) EXPECT_EQ(result, 0);
    // One report for each of the ten failed calls.
    EXPECT_EQ(zubtest::recordedReports().size(), 10u);
}

TEST_F(SvpTest, TenListsAtATimeLowestHandleReused) {
    ASSERT_EQ(SVP_Anfang(), 1);
    short handle = -1;
    for (short expected = 0; expected < 10; ++expected) {
        ASSERT_EQ(SVP_Anf_Knl(3, &handle), 1);
        EXPECT_EQ(handle, expected);
    }
    // Handles 0 to 9 are taken, so the eleventh open fails with the only report so far.
    EXPECT_EQ(SVP_Anf_Knl(3, &handle), 0);
    EXPECT_EQ(zubtest::recordedReports().size(), 1u);
    ASSERT_EQ(SVP_End_Knl(4), 1);
    EXPECT_EQ(SVP_End_Knl(4), 0);   // no longer in use
    EXPECT_EQ(SVP_Quant(10, &handle), 0);  // out of range
    ASSERT_EQ(SVP_Anf_Knl(3, &handle), 1);
    EXPECT_EQ(handle, 4);
}

TEST_F(SvpTest, PointsAreKeptOnceUpToTheCapacity) {
    SVP_Anfang();
    short handle = -1, index = -1, count = -1;
    ASSERT_EQ(SVP_Anf_Knl(2, &handle), 1);
    const double a[3] = {1.0, 2.0, 3.0};
    // Differs from a by 0.00001 in x, which must still count as equal and give index 0.
    const double nearA[3] = {1.00001, 2.0, 3.0};
    const double b[3] = {4.0, 5.0, 6.0};
    const double c[3] = {7.0, 8.0, 9.0};
    ASSERT_EQ(SVP_Hinzu(handle, a, &index), 1);
    EXPECT_EQ(index, 0);
    ASSERT_EQ(SVP_Hinzu(handle, nearA, &index), 1);
    EXPECT_EQ(index, 0);
    SVP_Quant(handle, &count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(SVP_Hinzu(handle, b, &index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(SVP_Platz(handle), 0);
    EXPECT_EQ(SVP_Hinzu(handle, c, &index), 0);  // full
    // Two of two places are taken, yet b gives 1: a full list refuses new points only.
    EXPECT_EQ(SVP_Hinzu(handle, b, &index), 1);  // an equal point is still found
    double out[3];
    EXPECT_EQ(SVP_Read(handle, 2, out), 0);      // index at the count
    ASSERT_EQ(SVP_Write(handle, 1, c), 1);
    ASSERT_EQ(SVP_Read(handle, 1, out), 1);
    EXPECT_EQ(out[2], 9.0);
    EXPECT_EQ(SVP_Fertig(handle, 2), 1);
    EXPECT_EQ(SVP_Fertig(handle, 3), 0);
    EXPECT_EQ(SVP_Fertig(handle, -1), 0);
    EXPECT_EQ(SVP_Leere(handle), 1);
    EXPECT_EQ(SVP_Read(handle, 0, out), 0);
    // The five are the third point, the read at 2, the counts 3 and -1, and the read after
    // emptying; SVP_Platz answering 0 adds none.
    EXPECT_EQ(zubtest::recordedReports().size(), 5u);
}

TEST_F(SvpTest, CapacityBelowOneGivesAHundredPoints) {
    SVP_Anfang();
    short handle = -1;
    ASSERT_EQ(SVP_Anf_Knl(0, &handle), 1);
    // The count may reach the capacity, so 100 accepted and 101 refused pin it down without adding
    // a point.
    EXPECT_EQ(SVP_Fertig(handle, 100), 1);
    EXPECT_EQ(SVP_Fertig(handle, 101), 0);
    EXPECT_EQ(SVP_Platz(handle), 0);
}

}  // namespace
