// The face sets and quad meshes of the geometry library written into the drawing as polyface
// meshes (and the face sets' faces as 2D solids), by the entity creators (into the working
// database) or by a block builder.
#include "ZUB_CFaces.h"
#include "ZUB_CFours.h"
#include "ZUB_CMakeBlock.h"
#include "ZubEntityCreate.h"

namespace {

// Source tag of the quad-mesh reports below; with __LINE__ it tells refused input from a failed
// creator.
const wchar_t* const kFoursSource = L"CFOURS";

}  // namespace

// WriteMesh supplies the face count and table, and the lambda adds the destination. The object
// itself, seen as its ZUB_CArray3D part, is passed as the point array, so faces and points come
// from one object.
int ZUB_CFaces::CreateMesh(const wchar_t* layer, int colour, int invisibleEdges) {
    return WriteMesh(layer, [&](short count, const C3D_FaceRecord* table) {
        return RxPMeshCreate(layer, colour, count, table, static_cast<ZUB_CArray3D&>(*this), 0, invisibleEdges);
    });
}

int ZUB_CFaces::CreateMesh(const wchar_t* layer, ZUB_CMakeBlock& builder, int colour, int invisibleEdges) {
    return WriteMesh(layer, [&](short count, const C3D_FaceRecord* table) {
        return builder.PmeshCreate(layer, colour, count, table, static_cast<ZUB_CArray3D&>(*this), 0, invisibleEdges);
    });
}

int ZUB_CFours::CreateMesh(const wchar_t* layer, int colour, int invisibleEdges) {
    // An empty face list or a null layer is reported and gives 0 before the creator is reached.
    // faceCount travels beside faces.data(), so the two must stay in step.
    if (faces.empty() || layer == nullptr) {
        C3D_Assert(0, kFoursSource, __LINE__);
        return 0;
    }
    if (RxPMeshCreate(layer, colour, faceCount, faces.data(), points, 0, invisibleEdges) == 0) {
        C3D_Assert(0, kFoursSource, __LINE__);
        return 0;
    }
    return 1;
}

int ZUB_CFours::CreateMesh(const wchar_t* layer, ZUB_CMakeBlock& builder, int colour, int invisibleEdges) {
    if (faces.empty() || layer == nullptr) {
        C3D_Assert(0, kFoursSource, __LINE__);
        return 0;
    }
    // The builder's result is read like the creator's above: 0 is a failure, anything else becomes
    // 1.
    if (builder.PmeshCreate(layer, colour, faceCount, faces.data(), points, 0, invisibleEdges) == 0) {
        C3D_Assert(0, kFoursSource, __LINE__);
        return 0;
    }
    return 1;
}

int ZUB_CFaces::CreateSolids(const wchar_t* layer, int colour) {
    // The second argument of WriteSolids is true for the database and false in the builder
    // overload, so the two bodies are not interchangeable.
    return WriteSolids(layer, true, [&](const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2, const ZUB_CPoint3D& p3,
                                        const ZUB_CPoint3D& p4, const ZUB_CPoint3D& normal) {
        return RxSolidCreate(layer, colour, p1, p2, p3, p4, normal);
    });
}

int ZUB_CFaces::CreateSolids(const wchar_t* layer, ZUB_CMakeBlock& builder, int colour) {
    return WriteSolids(layer, false, [&](const ZUB_CPoint3D& p1, const ZUB_CPoint3D& p2, const ZUB_CPoint3D& p3,
                                         const ZUB_CPoint3D& p4, const ZUB_CPoint3D& normal) {
        return builder.SolidCreate(layer, colour, p1, p2, p3, p4, normal);
    });
}
