// The faces of a decomposed face set as host 2D solids, one per face.
#include <cstdlib>

#include "ZUB_CFaces.h"
#include "acedads.h"
#include "adscodes.h"
#include "detail/C3DConstants.h"

namespace {

const wchar_t* const kSource = L"CFACES";

}  // namespace

int ZUB_CFaces::WriteSolids(const wchar_t* layer, bool recordNames, const SolidMaker& make) {
    if (!decomposed || layer == nullptr) {
        C3D_Assert(0, kSource, __LINE__);
        return 0;
    }
    ZUB_CPoint3D normal(0.0, 0.0, 0.0, c3d::detail::kZero);
    if (!ZUB_CPoly3D::GetNormal(normal)) normal.SetNull();
    solidNames.assign(static_cast<std::size_t>(facesInUse) + 1, {0, 0});
    ZUB_CArray3D& points = *this;
    for (short i = 0; i < facesInUse; ++i) {
        short number[4] = {0, 0, 0, 0};
        if (!ReadFace(i, &number[0], &number[1], &number[2], &number[3])) return 0;
        // Vertex numbers count from 1; the signs (edge visibility) mean nothing to a solid.
        ZUB_CPoint3D corner[4];
        const int corners = number[3] != 0 ? 4 : 3;
        for (int c = 0; c < corners; ++c) {
            if (!points.ReadPoint(corner[c], static_cast<unsigned>(std::abs(number[c]) - 1))) {
                C3D_Assert(0, kSource, __LINE__);
                return 0;
            }
        }
        if (corners == 3) corner[3] = corner[2];
        // The host's solid takes its third and fourth corners crosswise: A, B, D, C draws A B C D.
        if (!make(corner[0], corner[1], corner[3], corner[2], normal)) return 0;  // the creator reports
        if (!recordNames) continue;
        ads_name made;
        if (acdbEntLast(made) != RTNORM) {
            C3D_Assert(0, kSource, __LINE__);
            return 0;
        }
        solidNames[static_cast<std::size_t>(i)] = {made[0], made[1]};
    }
    return 1;
}
