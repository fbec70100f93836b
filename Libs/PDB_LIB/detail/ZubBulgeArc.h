// The arc of a bulged polyline segment P0 -> P1 in the XY plane. The bulge b = tan(theta/4) of
// the included angle theta, b > 0 counter-clockwise; the sagitta is b times half the chord.
#pragma once

#include <cmath>
#include <optional>

namespace zub::detail {

struct BulgeArc {
    double x = 0.0;       // centre
    double y = 0.0;
    double radius = 0.0;  // always positive
};

// The centre and radius of the arc; none for a segment without length or without bulge. Callers
// refuse or report a bulge too small for their own purpose before asking.
inline std::optional<BulgeArc> bulgeArc(double x0, double y0, double x1, double y1, double bulge) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double chord = std::sqrt(dx * dx + dy * dy);
    if (chord == 0.0 || bulge == 0.0) return std::nullopt;
    const double h = chord / 2.0;
    const double s = bulge * h;
    // Signed radius: negative for a clockwise segment, which moves the centre to the right.
    const double r = (s * s + h * h) / (2.0 * s);
    const double ux = dx / chord;
    const double uy = dy / chord;
    // From the chord's middle, r - s along the left normal (-uy, ux).
    return BulgeArc{x0 + ux * h - uy * (r - s), y0 + uy * h + ux * (r - s), std::fabs(r)};
}

}  // namespace zub::detail
