// The fixed numbers of the 3D class library: tolerances, limits, the generator seed and the
// message numbers of its language resources.
#pragma once

namespace c3d::detail {

// A coordinate, component or length whose magnitude is below this counts as zero.
inline constexpr double kZero = 1e-12;
// Stands for infinity: the spare coordinate, the clamp of a cross product's components.
inline constexpr double kInfinity = 1e12;
// SafeDivide: magnitudes below this (1000 times the smallest normal double) count as zero.
inline constexpr double kSafeDivideTiny = 2.2250738585072014e-305;
// SafeDivide: the result of a division by a "zero" divisor.
inline constexpr double kSafeDivideHuge = 1.7976931348623157e308;
// Point arrays hold 1 to this many slots.
inline constexpr unsigned kMaxArraySlots = 1500;
// Seed of the generator before a point array draws its marker and when a plane is made.
inline constexpr unsigned kRandomSeed = 15256;
// Length of the segment that the intersection of two planes gives by default.
inline constexpr double kDefaultResLineLength = 10.0;

// Message numbers of the library in its language resources: 39200 to 39224.
inline constexpr int kFirstMessage = 39200;
inline constexpr int kLastMessage = 39224;
inline constexpr int kMsgRadiusNotSet = 39209;      // circle or arc without a radius
inline constexpr int kMsgStartNotSet = 39211;       // arc without a start angle
inline constexpr int kMsgEndNotSet = 39212;         // arc without an end angle
inline constexpr int kMsgWrongEntityKind = 39213;   // the entity read is not a LINE, ARC or CIRCLE as asked
inline constexpr int kMsgNotAccepted = 39214;       // polyline kind not among the accepted ones
inline constexpr int kMsgUnknownKind = 39215;       // entity read is no polyline kind known
inline constexpr int kMsgNothingSelected = 39216;   // no polyline selected
inline constexpr int kMsgNoVertexStorage = 39217;   // no room for the vertices
inline constexpr int kMsgSelectPolyline = 39218;    // prompt: select a polyline
inline constexpr int kMsgSelectCircle = 39219;      // prompt: select a circle
inline constexpr int kMsgCannotReadEntity = 39220;  // pick failed or entity data unreadable
inline constexpr int kMsgSelectArc = 39223;         // prompt: select an arc
inline constexpr int kMsgSelectLine = 39224;        // prompt: select a line

}  // namespace c3d::detail
