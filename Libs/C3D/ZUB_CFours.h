// ZUB_CFours: faces (triangles and quadrilaterals) over a given point array, handed to the host as
// one polyface mesh without any decomposition: the caller adds the faces itself.
//
// States: empty -> SetArray (once, with a non-empty array; creates the face table) -> faces
// added -> HideSmoothEdges (optional) -> CreateMesh (any number of times).
//
// Face records (C3D_FaceRecord) use 1-based point numbers; a negative number hides the edge that
// starts at that corner. The table holds 1000 records: the add that fills the last one is
// reported and answers 0 (the record stays), later adds are refused. Failed preconditions are
// reported once (C3D_Assert, source CFOURS) and give 0.
#pragma once

#include <vector>

#include "ZUB_CArray3D.h"
#include "ZUB_CPoly3D.h"

class ZUB_CMakeBlock;

class DORVAN18_EXPORT ZUB_CFours {
public:
    // Empty points, no face table.
    ZUB_CFours();
    virtual ~ZUB_CFours();

    ZUB_CFours(const ZUB_CFours&) = delete;
    ZUB_CFours& operator=(const ZUB_CFours&) = delete;

    // Copies the points and creates the face table: 1. An empty array changes nothing and
    // gives 0 without a report; a second call after a successful one is reported, 0.
    int SetArray(ZUB_CArray3D& points);
    // Adds a face (d = 0: a triangle). Invalid faces (corners collapsing) are dropped with 1.
    // A zero among a, b, c, no points yet, or a number above the point count: reported, 0.
    int AddNewFace(short a, short b, short c, short d);
    // Hides each edge whose two faces meet at less than angle (radians), in both faces. The
    // first later face sharing a still visible edge is its neighbour. 1, or 0 after a report.
    int HideSmoothEdges(double angle);
    // Makes the polyface mesh on the layer in model space (needs the face table and a layer);
    // invisibleEdges is handed to the mesh creator as its hide-edges flag.
    int CreateMesh(const wchar_t* layer, int colour, int invisibleEdges);
    // The same as a record of the block being built; any non-zero answer of the builder counts
    // as success.
    int CreateMesh(const wchar_t* layer, ZUB_CMakeBlock& builder, int colour, int invisibleEdges);

private:
    ZUB_CArray3D points;
    std::vector<C3D_FaceRecord> faces;  // the face table: 1000 records once created
    int arraySet = 0;
    int faceCount = 0;

    friend class ZUB_CFoursTestAccess;  // lets the tests read the face table
};
