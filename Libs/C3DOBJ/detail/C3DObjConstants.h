// The fixed numbers of the 3D objects: limits, draping lengths, tolerances, texts and the kinds
// of the entities a body comes from.
#pragma once

namespace c3dobj::detail {

// Kinds of source entity, numbered as GetCodeEntity numbers entity types.
inline constexpr short kKindNone = -1;
inline constexpr short kKindLine = 2;
inline constexpr short kKindPolyline = 3;
inline constexpr short kKindArc = 4;
inline constexpr short kKindCircle = 5;
inline constexpr short kKind3DFace = 9;

// Vertex pool of a default body and the face table's block of records.
inline constexpr unsigned kDefaultVertexCapacity = 500;
inline constexpr int kFaceTableRecords = 500;
inline constexpr int kFaceTableSpare = 20;
// A layer of this many 3D faces or more is not read.
inline constexpr int kMaxLayerFaces = 500;

// Work points and the outline of an intersection.
inline constexpr unsigned kWorkPoints = 200;
// Draping directions are scaled to this length; hits farther away than the search limit do not
// count.
inline constexpr double kDrapeLength = 1000.0;
inline constexpr double kSearchLimit = 10000.0;
// Tolerance of hit and exit points and of merging outline points.
inline constexpr double kHitTolerance = 1e-8;
// Tolerance of the points at which edges are hidden, and of the plane section's closing test.
inline constexpr double kEdgePointTolerance = 1e-6;
// The vertical through the rectangle's insertion point, and its lift before it is draped.
inline constexpr double kRectangleProbe = 100.0;
inline constexpr double kRectangleLift = 1.0;

// Work-point numbers stay below kMarkedLimit; a number marked for removal is stored plus
// kMarkOffset.
inline constexpr short kMarkedLimit = 1000;
inline constexpr short kMarkOffset = 2000;
// A face vertex farther than this from every outline point is not fit for the bridge.
inline constexpr double kBridgeReach = 1000.0;
// Distinct faces one hole cutting may replace.
inline constexpr int kMaxCutFaces = 100;
// Face vertices of the polygon a single-face hole is built in.
inline constexpr unsigned kFacePolygonCapacity = 10;

// Texts of the language resources.
inline constexpr int kMsgCannotSelect = 39220;   // the pick failed or the entity cannot be read
inline constexpr int kMsgSelectObject = 39221;   // default prompt of the pick

// DXF groups the reader counts.
inline constexpr int kGroupLayer = 8;
inline constexpr int kGroupFirstPoint = 10;
inline constexpr int kGroupFlags = 70;
inline constexpr int kGroupVertexCount = 71;
inline constexpr int kGroupFaceCount = 72;
inline constexpr int kGroupNormal = 210;

// Invisible-edge bits of a 3D face, corner by corner.
inline constexpr int kFaceEdgeBits[4] = {1, 2, 4, 8};

}  // namespace c3dobj::detail
