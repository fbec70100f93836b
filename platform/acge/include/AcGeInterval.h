// AcGeInterval: a range of curve parameters, bounded or open at either end.
//
// contains() and the comparisons of bounds use the interval's own tolerance (1e-12 unless set).
#pragma once

class AcGeInterval {
public:
    static constexpr double kDefaultTolerance = 1e-12;

    // Unbounded at both ends.
    constexpr AcGeInterval() = default;
    explicit constexpr AcGeInterval(double tol) : m_tol(tol) {}
    // Bounded at both ends; the bounds are taken in either order.
    constexpr AcGeInterval(double lower, double upper, double tol = kDefaultTolerance) { set(lower, upper, tol); }
    // Bounded at one end: below when boundedBelow, else above.
    constexpr AcGeInterval(bool boundedBelow, double bound, double tol = kDefaultTolerance) {
        set(boundedBelow, bound, tol);
    }

    constexpr void set(double lower, double upper, double tol = kDefaultTolerance) {
        m_lower = lower < upper ? lower : upper;
        m_upper = lower < upper ? upper : lower;
        m_boundedBelow = m_boundedAbove = true;
        m_tol = tol;
    }
    constexpr void set(bool boundedBelow, double bound, double tol = kDefaultTolerance) {
        m_boundedBelow = boundedBelow;
        m_boundedAbove = !boundedBelow;
        m_lower = m_upper = bound;
        m_tol = tol;
    }
    constexpr void set() { m_boundedBelow = m_boundedAbove = false; }
    constexpr void setLower(double lower) { m_lower = lower; m_boundedBelow = true; }
    constexpr void setUpper(double upper) { m_upper = upper; m_boundedAbove = true; }
    constexpr void setTolerance(double tol) { m_tol = tol; }

    constexpr double lowerBound() const { return m_lower; }
    constexpr double upperBound() const { return m_upper; }
    constexpr void getBounds(double& lower, double& upper) const { lower = m_lower; upper = m_upper; }
    constexpr double tolerance() const { return m_tol; }

    constexpr bool isBounded() const { return m_boundedBelow && m_boundedAbove; }
    constexpr bool isBoundedBelow() const { return m_boundedBelow; }
    constexpr bool isBoundedAbove() const { return m_boundedAbove; }
    constexpr bool isUnBounded() const { return !m_boundedBelow && !m_boundedAbove; }
    // A bounded interval of length within the tolerance.
    constexpr bool isSingleton() const { return isBounded() && m_upper - m_lower <= m_tol; }
    // upper - lower for a bounded interval, -1 otherwise.
    constexpr double length() const { return isBounded() ? m_upper - m_lower : -1.0; }

    constexpr bool contains(double val) const {
        return (!m_boundedBelow || val >= m_lower - m_tol) && (!m_boundedAbove || val <= m_upper + m_tol);
    }

private:
    double m_lower = 0.0;
    double m_upper = 0.0;
    bool m_boundedBelow = false;
    bool m_boundedAbove = false;
    double m_tol = kDefaultTolerance;
};
