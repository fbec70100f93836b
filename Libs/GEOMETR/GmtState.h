// The tolerances of the vector library, set while it is started (all 0 before).
#pragma once

namespace gmt {

struct Tolerances {
    bool started = false;
    double epsilon = 0.0;    // zero tests of factors, lengths, products and denominators
    double component = 0.0;  // null-vector and equality tests of components
    double radius = 0.0;     // equal radii
};

Tolerances& tolerances();

// |value| below the tolerance; an exact 0 counts too, so that before the start exact values pass.
inline bool below(double value, double tolerance) {
    return value == 0.0 || (value < 0.0 ? -value : value) < tolerance;
}

}  // namespace gmt
