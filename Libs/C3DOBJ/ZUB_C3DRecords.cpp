/*
 * Defines the defaulted destructors of two polygon record classes out of line.
 */
#include "ZUB_C3DIntersPMesh.h"
#include "ZUB_C3DObjPolygon.h"

ZUB_C3DIntersPMesh::~ZUB_C3DIntersPMesh() = default;

ZUB_C3DObjPolygon::~ZUB_C3DObjPolygon() = default;
