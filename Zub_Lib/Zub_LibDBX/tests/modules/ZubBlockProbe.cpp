// A probe of the core library's entity builder and free entity creators, for the end-to-end test:
//   EPBLOCK  fills block "B1" through the builder with a line (layer "L1", colour 1, thickness
//            2.5), a circle, an arc, a triangular face and a two-vertex polyline with a bulge,
//            and prints "EPBLOCK <dxf_end_block>"
//   EPFREE   makes a closed free polyline on "Z__1" at elevation 5, a reference of the missing
//            block "NOPE" and a closed 3D polyline on "P3D", and prints
//            "EPFREE <dxf_insert> <DXF_Poly3dCreate>"
#include <cmath>

#include "ZUB_CMakeBlock.h"
#include "ZUB_CPoint3D.h"
#include "ZUB_CPoly3D.h"
#include "ZubDxfCreate.h"
#include "accmd.h"
#include "acedprint.h"
#include "acrxdefs.h"
#include "rxdlinker.h"

namespace {

constexpr const ACHAR* kGroup = L"ZUB_BLOCK_PROBE";

void fillBlock() {
    ZUB_CMakeBlock builder(L"B1");
    const ads_point origin = {0, 0, 0}, right = {2, 0, 0}, centre = {1, 1, 0};
    builder.dxf_line(origin, right, L"L1", 1, L"", 2.5, nullptr, 0, 0);
    builder.dxf_circle(L"C1", -1, centre, 0.5, nullptr);
    builder.dxf_arc(L"A1", -1, centre, 1.0, 0.0, M_PI / 2, nullptr);
    builder.dxf_face(L"F1", 3, origin, right, centre, centre, 0, 0, 0, 0, -1);
    builder.dxf_pline(L"P1", L"", 0.0, 0.0, -1, 0, 0);
    builder.dxf_pline_vertex(L"P1", origin, 0.5);
    builder.dxf_pline_vertex(L"P1", right, 0.0);
    builder.dxf_seqend(L"P1");
    acutPrintf(L"\nEPBLOCK %d", builder.dxf_end_block());
}

void freeEntities() {
    dxf_pline(L"Z__1", L"", 5.0, 0.0, -1, 1, 0);
    const ads_point corners[4] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    for (const auto& corner : corners) dxf_pline_vertex(L"Z__1", corner, 0.0);
    dxf_seqend(L"Z__1");

    const ads_point at = {0, 0, 0}, scale = {1, 1, 1};
    const int inserted = dxf_insert(L"NOPE", L"0", -1, at, scale, 0.0, 0, nullptr);

    ZUB_CPoly3D poly(3);
    const double points[3][3] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 2}};
    for (unsigned i = 0; i < 3; ++i) poly.WritePoint(ZUB_CPoint3D(points[i][0], points[i][1], points[i][2], 1e-12), i);
    poly.SetPolyFlags(9);
    const int made = DXF_Poly3dCreate(L"P3D", L"", 0.0, 0.0, -1, poly, 0);
    acutPrintf(L"\nEPFREE %d %d", inserted, made);
}

}  // namespace

extern "C" ZUBBLOCKPROBE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker->unlockApplication(appId);
        acedRegCmds->addCommand(kGroup, L"EPBLOCK", L"EPBLOCK", ACRX_CMD_MODAL, fillBlock);
        acedRegCmds->addCommand(kGroup, L"EPFREE", L"EPFREE", ACRX_CMD_MODAL, freeEntities);
    } else if (message == AcRx::kUnloadAppMsg) {
        acedRegCmds->removeGroup(kGroup);
    }
    return AcRx::kRetOK;
}
