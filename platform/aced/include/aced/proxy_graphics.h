// The proxy graphics of custom entities (AcDbProxyGraphics.h): what an entity draws into the
// drawing recorder, written in the proxy graphics stream format that other programs read.
//
// The stream: UInt32 total byte count, UInt32 command count, then the commands, each UInt32 byte
// count (with these 8 bytes), UInt32 type and its data, little-endian, 4-byte aligned. Points
// are three doubles in world coordinates (the recorder's model transforms are applied, so nested
// block graphics come out where they are seen). The commands written:
//   2 circle: centre, Double radius, normal
//   4 arc: centre, Double radius, normal, start vector, Double sweep (radians, counter-clockwise
//     about the normal), UInt32 arc type
//   6 polyline: UInt32 n, n points (polylines drawn one after the other, each from the point
//     where the one before ended, in the same traits, make one);  32 the same followed by the
//     normal
//   7 polygon: UInt32 n, n points
//   8 mesh: UInt32 rows, UInt32 columns, rows x columns points, UInt32 0 x 3 (no edge, face or
//     vertex data)
//   9 shell: UInt32 n, n points, UInt32 face list size, the face list as Int32, UInt32 0 x 3
//   12 xline, 13 ray: two points
//   33 lightweight polyline: the bit-coded data of a planar polyline with bulges (flags, normal
//     unless z, elevation, counts, first vertex raw, the others relative to the one before,
//     bulges); a closed one repeats its first vertex at the end
//   38 text: position, normal, direction, the text (UTF-16, zero-terminated, padded to 4),
//     Int32 length, Int32 raw, Double height, width factor, oblique, tracking 1, UInt32
//     backwards, upside down, vertical, underline, overline (0), UInt32 bold, italic, charset,
//     pitch (0), then typeface (empty), font file and big font file as padded UTF-16 texts
//   14 colour (ACI), 22 true colour (0xC2RRGGBB), 16 layer and 18 line type (the index of the
//     record among the live records of its table, in the file's order), 20 fill (1 before each
//     filled primitive, 0 before the next unfilled one), 23 line weight, 24 line type scale,
//     25 thickness: written where the traits change, from a reader's start (colour, line type
//     and line weight by layer, no fill, scale 1, thickness 0; the layer before the first
//     primitive).
// Clip boundaries and eye-coordinate primitives are not written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "AcDbObjectId.h"
#include "aced/draw_recorder.h"

class AcDbDatabase;
class AcDbStub;

namespace acdb {
class ProxyGraphicsMaker;
}

namespace aced {

// What the stream's traits refer to: the index of each layer and line type, and the font of the
// "Standard" text style for texts drawn without a style.
class ProxyGraphicsTables {
public:
    explicit ProxyGraphicsTables(AcDbDatabase* db);
    // -1: not a live record; a null id stands for layer "0" and line type "ByLayer".
    int layerIndex(AcDbObjectId id) const;
    int linetypeIndex(AcDbObjectId id) const;
    const std::wstring& standardFont() const { return m_standardFont; }

private:
    std::unordered_map<const AcDbStub*, int> m_layers, m_linetypes;
    int m_layer0 = -1, m_byLayer = -1;
    std::wstring m_standardFont;
};

// The stream of the primitives (replacing `stream`). An entity that draws nothing gets the head
// alone (no command): readers then show nothing for it rather than a stand-in of their own.
void encodeProxyGraphics(const std::vector<DrawPrimitive>& primitives, const ProxyGraphicsTables& tables,
                         std::vector<std::uint8_t>& stream);

// Draws each entity (worldDraw, then viewportDraw when asked, regeneration type "save world
// draw for proxy") and encodes what it drew. The editor library sets it as the maker of saves.
std::unique_ptr<acdb::ProxyGraphicsMaker> makeProxyGraphicsMaker(AcDbDatabase* db);

}  // namespace aced
