// The red cross of the info graphics of rooms and hierarchy nodes: two lines through the centre,
// each end `half` away from it along both axes, at height z.
#pragma once

#include "AcGePoint3d.h"
#include "AcGiWorldDraw.h"

// Draws the cross in the colour; each line takes the next selection marker.
inline void ZubDrawInfoCross(int& marker, AcGiViewportDraw* draw, const AcGePoint3d& centre, double half, double z,
                             Adesk::UInt16 color) {
    AcGiSubEntityTraits& traits = draw->subEntityTraits();
    traits.setColor(color);
    const AcGePoint3d arms[2][2] = {{{centre.x - half, centre.y - half, z}, {centre.x + half, centre.y + half, z}},
                                    {{centre.x - half, centre.y + half, z}, {centre.x + half, centre.y - half, z}}};
    for (const auto& arm : arms) {
        traits.setSelectionMarker(marker++);
        draw->geometry().polyline(2, arm, nullptr, -1);
    }
}
