// The reason bits of the room update queue: why a room or hierarchy node waits for the update
// engine, one bit per step of the engine. 0x20 is not used.
#pragma once

namespace zubreason {

constexpr int kGeometry = 0x1;
constexpr int kHatch = 0x2;
constexpr int kAttributes = 0x4;
constexpr int kGraphics = 0x8;
constexpr int kArea = 0x10;
constexpr int kVisibilityBlocks = 0x40;
constexpr int kTraceable = 0x80;
constexpr int kVisibilityGeometry = 0x100;
constexpr int kNumbers = 0x200;
constexpr int kSketch = 0x400;
constexpr int kDrawOrder = 0x800;
// Every reason at once.
constexpr int kEveryReason = 0xFDF;

}  // namespace zubreason
