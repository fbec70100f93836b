// The arc of a bulged segment: centre on the correct side for both senses, minor and major arcs,
// any chord direction; none for a segment without length or bulge.
#include <gtest/gtest.h>

#include "detail/ZubBulgeArc.h"

using zub::detail::bulgeArc;

TEST(BulgeArc, CentreAndRadius) {
    struct Case {
        const char* desc;
        double x0, y0, x1, y1, bulge;
        double cx, cy, radius;
    } const cases[] = {
        {"half circle counter-clockwise", 0, 0, 2, 0, 1.0, 1.0, 0.0, 1.0},
        {"half circle clockwise", 0, 0, 2, 0, -1.0, 1.0, 0.0, 1.0},
        {"minor arc counter-clockwise: centre left of the chord", 0, 0, 2, 0, 0.5, 1.0, 0.75, 1.25},
        {"minor arc clockwise: centre right of the chord", 0, 0, 2, 0, -0.5, 1.0, -0.75, 1.25},
        {"major arc counter-clockwise: centre right of the chord", 0, 0, 2, 0, 2.0, 1.0, -0.75, 1.25},
        {"chord upwards, off the origin", 1, 1, 1, 3, 0.5, 0.25, 2.0, 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        const auto arc = bulgeArc(c.x0, c.y0, c.x1, c.y1, c.bulge);
        ASSERT_TRUE(arc.has_value());
        EXPECT_NEAR(arc->x, c.cx, 1e-12);
        EXPECT_NEAR(arc->y, c.cy, 1e-12);
        EXPECT_NEAR(arc->radius, c.radius, 1e-12);
    }
    EXPECT_FALSE(bulgeArc(1, 1, 1, 1, 0.5).has_value());
    EXPECT_FALSE(bulgeArc(0, 0, 2, 0, 0.0).has_value());
}
