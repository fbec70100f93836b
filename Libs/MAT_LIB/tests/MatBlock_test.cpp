// The block matrix: translation, the arbitrary-axis rule and products.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "MatBlock.h"
#include "ZubReportRecorder.h"

namespace {

class MatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The matrix state outlives a single test, so each one begins from the ended state and
        // with no recorded reports.
        MAT_Ende();
        zubtest::clearRecorded();
    }
    void TearDown() override { MAT_Ende(); }
};

void expectPoint(const double* actual, double x, double y, double z) {
    EXPECT_NEAR(actual[0], x, 1e-9);
    EXPECT_NEAR(actual[1], y, 1e-9);
    EXPECT_NEAR(actual[2], z, 1e-9);
}

TEST_F(MatTest, UnturnedBlockIsATranslation) {
    const double insertion[3] = {1.0, 2.0, 3.0};
    const double unit[3] = {1.0, 1.0, 1.0};
    const double up[3] = {0.0, 0.0, 1.0};
    ASSERT_EQ(MAT_Anfang(), 1);
    ASSERT_EQ(MAT_Make_Mat_4_4(0.0, insertion, unit, up), 1);
    const double p[3] = {4.0, 5.0, 6.0};
    double image[3];
    ASSERT_EQ(MAT_Punkt_WKS(p, image), 1);
    expectPoint(image, 5.0, 7.0, 9.0);
}

// For the direction (0, 0, -1) the x axis is world Y crossed with it, which is (-1, 0, 0). The
// unequal scale shows that scaling comes before the turn: the length 2 ends up on y.
TEST_F(MatTest, DownwardExtrusionTurnsTheXAxis) {
    const double down[3] = {0.0, 0.0, -1.0};
    double axes[3][3];
    ASSERT_EQ(arbmat(axes, down), 1);
    expectPoint(axes[0], -1.0, 0.0, 0.0);
    expectPoint(axes[2], 0.0, 0.0, -1.0);
    const double insertion[3] = {0.0, 0.0, 0.0};
    const double scale[3] = {2.0, 1.0, 1.0};
    double matrix[4][4];
    ASSERT_EQ(make_RMmat(insertion, scale, std::numbers::pi / 2.0, down, matrix), 1);
    double p[3] = {1.0, 0.0, 0.0};
    RM_trans(p, matrix);
    // Scaled to 2, turned onto the OCS y axis, which is the world y axis here.
    expectPoint(p, 0.0, 2.0, 0.0);
}

TEST_F(MatTest, UseBeforeStartOrWithoutMatrixIsReported) {
    const double insertion[3] = {0.0, 0.0, 0.0};
    const double unit[3] = {1.0, 1.0, 1.0};
    const double up[3] = {0.0, 0.0, 1.0};
    const double none[3] = {0.0, 0.0, 0.0};
    double image[3];
    EXPECT_EQ(MAT_Make_Mat_4_4(0.0, insertion, unit, up), 0);
    EXPECT_EQ(MAT_Punkt_WKS(insertion, image), 0);
    // From here the start is no longer what is missing; the zero direction makes the next call
    // fail, and no matrix becomes valid.
    MAT_Anfang();
    EXPECT_EQ(MAT_Make_Mat_4_4(0.0, insertion, unit, none), 0);
    EXPECT_EQ(MAT_Punkt_WKS(insertion, image), 0);
    // One report for each of the four failing calls: not started, no matrix, no direction, and
    // again no matrix.
    EXPECT_EQ(zubtest::recordedReports().size(), 4u);
}

TEST_F(MatTest, ProductWithIdentityAndInPlace) {
    const double identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    double b[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) b[i][j] = i * 4 + j + 1;
    double c[4][4];
    mult_RMs(identity, b, c);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(c[i][j], b[i][j]);
    // Doubles the first three rows only: b[0][1] goes from 2 to 4 while b[3][3] stays 16.
    const double twice[4][4] = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}};
    mult_RMs(twice, b, b);  // the result may overwrite an operand
    EXPECT_EQ(b[0][1], 4.0);
    EXPECT_EQ(b[3][3], 16.0);
}

}  // namespace
