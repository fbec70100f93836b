// The temporary screen vectors drawn with acedGrDraw, as the host program and tests see them.
// The host has no screen: every vector is kept, in order, until the log is cleared.
#pragma once

#include <vector>

#include "AcGePoint3d.h"

namespace aced::screen {

struct ScreenVector {
    AcGePoint3d from, to;
    int color = 0;
    bool highlight = false;
};

// Every vector drawn since the last clear, in drawing order.
const std::vector<ScreenVector>& vectors();
void clearVectors();

}  // namespace aced::screen
