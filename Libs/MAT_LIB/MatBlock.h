// The 4x4 matrix library of the older element model. Matrices are row-major and applied to column
// vectors: the image of P is row i times (P, 1). An axis set holds the x, y and z axis of an
// object coordinate system in its rows. Computing functions return 1, or 0 with a report.
#pragma once

#ifndef DORVAN18_EXPORT
#define DORVAN18_EXPORT
#endif

extern "C" {
DORVAN18_EXPORT int MAT_Anfang(void);
DORVAN18_EXPORT int MAT_Ende(void);
// Makes the current matrix of a block turned by the angle, scaled, inserted at the point (in
// object coordinates) and extruded along the direction.
DORVAN18_EXPORT int MAT_Make_Mat_4_4(double angle, const double insertion[3], const double scale[3],
                                     const double direction[3]);
// out = the current matrix applied to the point.
DORVAN18_EXPORT int MAT_Punkt_WKS(const double point[3], double out[3]);
// The axes of the object coordinate system of the direction (arbitrary-axis rule).
DORVAN18_EXPORT int arbmat(double axes[3][3], const double direction[3]);
// The block matrix of MAT_Make_Mat_4_4 into the caller's matrix.
DORVAN18_EXPORT int make_RMmat(const double insertion[3], const double scale[3], double angle,
                               const double direction[3], double matrix[4][4]);
DORVAN18_EXPORT void RM_trans(double point[3], const double matrix[4][4]);
// Object to world coordinates for the axis set of arbmat.
DORVAN18_EXPORT void mat33_trans(double point[3], const double axes[3][3]);
// C = A * B; C may be A or B.
DORVAN18_EXPORT void mult_RMs(const double a[4][4], const double b[4][4], double c[4][4]);
}
