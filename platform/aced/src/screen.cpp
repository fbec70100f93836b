// Temporary screen vectors (acedgraph.h, aced/screen.h).
#include "acedgraph.h"

#include "aced/screen.h"
#include "adscodes.h"

namespace aced::screen {
namespace {
// Keeps the vectors drawn by acedGrDraw in one list, created on first use, which vectors() lends
// out for reading and clearVectors() empties. A reference from vectors() therefore also sees
// vectors drawn later.
std::vector<ScreenVector>& drawn() {
    static std::vector<ScreenVector> vectors;
    return vectors;
}
}  // namespace

const std::vector<ScreenVector>& vectors() { return drawn(); }
void clearVectors() { drawn().clear(); }

}  // namespace aced::screen

int acedGrDraw(const ads_point from, const ads_point to, int color, int hl) {
    if (from == nullptr || to == nullptr) return RTERROR;
    aced::screen::drawn().push_back({AcGePoint3d(from[0], from[1], from[2]), AcGePoint3d(to[0], to[1], to[2]), color,
                                   hl != 0});
    return RTNORM;
}
