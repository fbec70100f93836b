// AcGeTol: the pair of tolerances every geometric comparison takes.
//
// equalPoint is a distance: two points are equal when they are at most this far apart, and a
// point lies on a curve or plane when it is at most this far from it. equalVector is for
// directions: two unit vectors are equal (and so directions parallel or codirectional) when their
// difference is at most this long, and a vector is of zero length when its length is at most
// this. The host's defaults are 1e-10 and 1e-12.
#pragma once

class AcGeTol {
public:
    static constexpr double kDefaultEqualPoint = 1e-10;
    static constexpr double kDefaultEqualVector = 1e-12;

    constexpr AcGeTol() = default;

    constexpr double equalPoint() const { return m_equalPoint; }
    constexpr double equalVector() const { return m_equalVector; }
    constexpr void setEqualPoint(double val) { m_equalPoint = val; }
    constexpr void setEqualVector(double val) { m_equalVector = val; }

private:
    double m_equalPoint = kDefaultEqualPoint;
    double m_equalVector = kDefaultEqualVector;
};
