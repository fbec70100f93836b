// Vector images: small drawings in model units (polygons, polylines, arcs, dashed lines, filled
// rectangles) that the toolkit scales into image tiles. The caller builds and frees them; a tile
// only borrows its image through its vector slot.
#include <cmath>
#include <cstdlib>
#include <cwchar>

#include "PdbToolkit.h"

// Builds drawings from linked elements and paints them into image tiles. PDB_Cr_Vekt_El copies the
// points into a new element, appends it and widens the shared running extents; PDB_Vc_Creat_Bld
// then wraps the list in an image and stores those extents. Starting another list or drawing an
// image overwrites the running extents, so an image has to be created straight after its own list
// is complete. PDB_Chn_Vektor ties an image to a tile and calls drawVectorTile, which maps model
// units to pixels and draws the elements in list order. PDB_Vc_Delet_Bld frees the image together
// with its elements.
struct PDB_VEKT_EL {
    PDB_VEKT_EL* next;
    int16_t kind;
    int16_t colour;
    int16_t count;
    float* x;
    float* y;
};

namespace pdb {

namespace {

constexpr int kNoImageColour = -15;

enum ElementKind : int16_t { kPolygon = 1, kPolyline, kArc, kDashed, kRectangle };

struct Extents {
    // The limits start inside out so that the first point sets both ends. This holds for
    // coordinates between -10000 and 10000.
    float xMax = -10000.f, xMin = 10000.f, yMax = -10000.f, yMin = 10000.f;
};
// The running extents of the element list being built; drawing loads an image's extents.
Extents& running() {
    static Extents e;
    return e;
}

struct Pixel {
    float x, y;
};

struct Mapping {
    float xMin, yMin, xScale, yScale, xOffset, yOffset;
    // The scales are model units per pixel, hence the division, and must not be 0. Neither axis is
    // flipped: a larger model y gives a larger pixel y.
    Pixel operator()(float x, float y) const {
        return {(x - xMin) / xScale + xOffset, (y - yMin) / yScale + yOffset};
    }
};

// Scales the image's extents into the tile with a margin of 5 % and the same units per pixel on
// both axes. An image of one point (zero extents) is drawn as that point in the middle.
Mapping mapping(PDB_VEKT_BILD& image, int width, int height) {
    // Example: a 100 by 100 tile and extents of 10 by 5 give sx = 11 / 100 = 0.11 and sy = 5.5 /
    // 100 = 0.055. The scale becomes 0.11, so the drawing is about 91 by 45 pixels with offsets of
    // about 4.5 and 27.3.
    float a = static_cast<float>(width) / static_cast<float>(height);
    float rx = (image.xMax - image.xMin) / a;
    float ry = image.yMax - image.yMin;
    float mx = 0.05f * rx, my = 0.05f * ry;
    float sx = (rx + 2 * mx) / static_cast<float>(width) * a;
    float sy = (ry + 2 * my) / static_cast<float>(height);
    float yScale = sx > sy ? sx : sy;
    // Keeps Mapping from dividing by 0 when the extents are zero. In a 100 by 100 tile the single
    // point then lands on pixel 50, 50.
    if (yScale <= 0.f) yScale = 1.f;
    float xScale = yScale * a;
    image.xScale = xScale;
    image.yScale = yScale;
    image.xOffset = 0.5f * (static_cast<float>(width) - (image.xMax - image.xMin) / xScale);
    image.yOffset = 0.5f * (static_cast<float>(height) - (image.yMax - image.yMin) / yScale);
    return {image.xMin, image.yMin, xScale, yScale, image.xOffset, image.yOffset};
}

// Cuts the fraction towards zero, so 12.9 becomes 12, and narrows to 16 bits, so pixel values must
// stay within -32768 to 32767.
int px(float v) { return static_cast<int>(static_cast<int16_t>(static_cast<int>(v))); }

void line(Pixel a, Pixel b, int colour) { ads_vector_image(px(a.x), px(a.y), px(b.x), px(b.y), colour); }

// The arc from A over B to C, walked in steps of 2 pixels; a straight line when the three points
// give no circle (collinear or repeated points).
void arc(Pixel a, Pixel b, Pixel c, int colour) {
    float d12 = a.x - b.x, d13 = a.x - c.x;
    float s12 = a.x * a.x - b.x * b.x + (a.y * a.y - b.y * b.y);
    float s13 = a.x * a.x - c.x * c.x + (a.y * a.y - c.y * c.y);
    // Zero exactly when the points span no triangle. Otherwise the centre follows from equal
    // distances to the three points: A 0, 0, B 5, -5 and C 10, 0 give s12 = -50, s13 = -100,
    // denominator -100, centre 5, 0 and radius 5.
    float denominator = 2 * ((c.y - a.y) * d12 - (b.y - a.y) * d13);
    if (denominator == 0.f) {
        line(a, c, colour);
        return;
    }
    float cy = (s12 * d13 - s13 * d12) / denominator;
    // Divides by whichever x difference is not 0. Both cannot be 0 here, since the denominator
    // would then have been 0 too.
    float cx = d12 != 0.f ? (s12 + 2 * cy * (b.y - a.y)) / (2 * d12) : (s13 + 2 * cy * (c.y - a.y)) / (2 * d13);
    float r = std::hypot(b.x - cx, b.y - cy);
    // The walk runs from left to right, so A has to be the left end.
    if (a.x > c.x) std::swap(a, c);
    Pixel previous = a;
    for (float x = a.x;; x += 2.f) {
        // Tested before a point is computed, so the last piece ends exactly on C even if the step
        // of 2 does not meet it. Ends with equal x give one straight line.
        if (x >= c.x) {
            line(previous, c, colour);
            return;
        }
        float q = (x - cx) / r;
        // Rounding at the rim can push q * q just above 1; the max keeps the root from becoming
        // NaN.
        float h = r * std::sqrt(std::max(0.f, 1.f - q * q));
        Pixel next{x, cy + h > c.y ? cy - h : cy + h};
        line(previous, next, colour);
        previous = next;
    }
}

void dashed(Pixel p, Pixel q, int colour) {
    // Ten steps, with the first half of each drawn. From x = 0 to 100 the step is 10, and the
    // dashes run 0 to 5, 10 to 15 and so on up to 90 to 95.
    int dx = static_cast<int>((q.x - p.x) / 10.f), dy = static_cast<int>((q.y - p.y) / 10.f);
    int x = px(p.x), y = px(p.y);
    int endX = px(q.x), endY = px(q.y);
    for (int i = 0; i < 10; ++i) {
        int toX = x + dx / 2, toY = y + dy / 2;
        ads_vector_image(x, y, toX, toY, colour);
        // Two equal points end after the first dash instead of repeating it ten times.
        if (toX == endX && toY == endY) break;
        x += dx;
        y += dy;
    }
}

// Draws one element; false for an arc without 3 or a rectangle without 2 points.
bool drawElement(const PDB_VEKT_EL& e, const Mapping& map) {
    int colour = e.colour;
    auto at = [&](int i) { return map(e.x[i], e.y[i]); };
    switch (e.kind) {
    case kPolygon:
    case kPolyline:
    case kDashed:
        for (int i = 1; i < e.count; ++i) {
            if (e.kind == kDashed) dashed(at(i - 1), at(i), colour);
            else line(at(i - 1), at(i), colour);
        }
        // Closes the outline back to the first point; this is the only difference from a polyline.
        if (e.kind == kPolygon && e.count > 1) line(at(e.count - 1), at(0), colour);
        return true;
    case kArc:
        if (e.count != 3) return false;
        arc(at(0), at(1), at(2), colour);
        return true;
    case kRectangle: {
        if (e.count != 2) return false;
        Pixel a = at(0), b = at(1);
        int x1 = px(a.x), y1 = px(a.y), x2 = px(b.x), y2 = px(b.y);
        // The fill stays inside the two corners: 10, 10 and 30, 20 fill from 11, 11 with width 19
        // and height 9. The first point needs the smaller x and y, or the sizes turn negative.
        ads_fill_image(x1 + 1, y1 + 1, (x2 - x1) - 1, (y2 - y1) - 1, colour);
        return true;
    }
    // An unknown kind is skipped and counts as drawn, so the elements after it still appear.
    default: return true;
    }
}

}  // namespace

// Draws the record's tile: background, elements, frame; the tile is disabled when the image has
// no elements. An element that cannot be drawn ends the drawing with 0, the image still closed.
int drawVectorTile(ads_hdlg dialog, PDB_WIDGET& record, PDB_VEKT_BILD* image) {
    int width = record.width, height = record.height;
    // The host is asked only while the record has no size; the result is stored in the record and
    // reused by later drawings.
    if (width < 1 || height < 1) {
        short cx = 0, cy = 0;
        ads_dimensions_tile(dialog, record.key, &cx, &cy);
        width = cx;
        height = cy;
    }
    if (width < 1 || height < 1) {
        box(kInfoBox, 39023, width, height);
        return 0;
    }
    record.width = static_cast<uint16_t>(width);
    record.height = static_cast<uint16_t>(height);
    PDB_VEKT_EL* elements = image ? image->elements : nullptr;
    Mapping map{};
    if (elements) {
        running() = {image->xMax, image->xMin, image->yMax, image->yMin};
        map = mapping(*image, width, height);
    }
    ads_start_image(dialog, record.key);
    ads_fill_image(0, 0, width, height, image ? image->colour : kNoImageColour);
    bool drawn = true;
    // Stops at the first element that fails, so what came before it stays painted but the frame is
    // left out.
    for (PDB_VEKT_EL* e = elements; e && drawn; e = e->next) drawn = drawElement(*e, map);
    if (drawn && record.frameFlag != 0) paintFrame(0, 0, width, height, record.frameColour);
    ads_end_image();
    if (!drawn) return 0;
    record.mode = elements ? 0 : 1;
    ads_mode_tile(dialog, record.key, static_cast<short>(record.mode));
    return 1;
}

}  // namespace pdb

using namespace pdb;

extern "C" {

int PDB_Cr_Vekt_El(PDB_VEKT_EL** head, int kind, int colour, int count, const float* x, const float* y) {
    if (!head) return 0;
    auto* e = static_cast<PDB_VEKT_EL*>(std::calloc(1, sizeof(PDB_VEKT_EL)));
    if (!e) return box(kErrorBox, 39003, L"Vektor_Element erzeugen"), 0;
    // A negative count is treated as 0. At least one float is still requested, because malloc(0)
    // may return null and would look like a failure.
    std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    e->x = static_cast<float*>(std::malloc((n ? n : 1) * sizeof(float)));
    if (!e->x) {
        std::free(e);
        return box(kErrorBox, 39003, L"Vektor_Element erzeugen (Koordinaten X speichern"), 0;
    }
    e->y = static_cast<float*>(std::malloc((n ? n : 1) * sizeof(float)));
    if (!e->y) {
        std::free(e->x);
        std::free(e);
        return box(kErrorBox, 39003, L"Vektor_Element erzeugen (Koordinaten Y speichern"), 0;
    }
    Extents& ext = running();
    // An empty list marks the start of a new drawing, so the extents begin afresh. This comes
    // after the allocations, so a failure leaves both list and extents as they were.
    if (!*head) ext = Extents{};
    for (std::size_t i = 0; i < n; ++i) {
        e->x[i] = x[i];
        e->y[i] = y[i];
        if (x[i] >= ext.xMax) ext.xMax = x[i];
        if (x[i] <= ext.xMin) ext.xMin = x[i];
        if (y[i] >= ext.yMax) ext.yMax = y[i];
        if (y[i] <= ext.yMin) ext.yMin = y[i];
    }
    e->kind = static_cast<int16_t>(kind);
    e->colour = static_cast<int16_t>(colour);
    e->count = static_cast<int16_t>(n);
    // Walks the links themselves, so an empty list needs no special case. Appending at the end
    // keeps the drawing order equal to the creation order.
    PDB_VEKT_EL** end = head;
    while (*end) end = &(*end)->next;
    *end = e;
    return 1;
}

void PDB_Dl_Vekt_El(PDB_VEKT_EL** head) {
    if (!head) return;
    // The head moves on before its element is freed, so the caller's pointer ends as null and a
    // second call does nothing.
    while (PDB_VEKT_EL* e = *head) {
        *head = e->next;
        std::free(e->x);
        std::free(e->y);
        std::free(e);
    }
}

PDB_VEKT_BILD* PDB_Vc_Creat_Bld(PDB_VEKT_EL* elements, const wchar_t* name, int colour) {
    auto* image = static_cast<PDB_VEKT_BILD*>(std::calloc(1, sizeof(PDB_VEKT_BILD)));
    if (!image) return box(kErrorBox, 39003, L"Vektor_Liste erzeugen"), nullptr;
    std::size_t length = std::wcslen(name ? name : L"");
    image->name = static_cast<wchar_t*>(std::malloc((length + 1) * sizeof(wchar_t)));
    if (!image->name) {
        std::free(image);
        return box(kErrorBox, 39003, L"Vektor_Liste erzeugen (Zeile speichern"), nullptr;
    }
    std::wmemcpy(image->name, name ? name : L"", length + 1);
    // The image takes over the list itself, not a copy; the caller must not free it separately
    // afterwards. If creation fails, the list still belongs to the caller.
    image->elements = elements;
    image->colour = static_cast<int16_t>(colour);
    const Extents& ext = running();
    image->xMax = ext.xMax;
    image->xMin = ext.xMin;
    image->yMax = ext.yMax;
    image->yMin = ext.yMin;
    return image;
}

// Does not look at the vector slots. A tile that still holds this image needs another one, or
// null, through PDB_Chn_Vektor first, or its slot keeps a dangling pointer.
int PDB_Vc_Delet_Bld(PDB_VEKT_BILD* image) {
    if (!image) return 1;
    PDB_Dl_Vekt_El(&image->elements);
    std::free(image->name);
    std::free(image);
    return 1;
}

int PDB_Chn_Vektor(int16_t channel, const wchar_t* key, PDB_VEKT_BILD* image) {
    if (!checkChannel(channel, L"PDB_Chn_Vektor")) return 0;
    if (!key) return box(kInfoBox, 39019, L"PDB_Chn_Vektor"), 0;
    PDB_WIDGET* w = PDB_Typ_Widg(channel, kVector, key);
    if (!w) return box(kInfoBox, 39020, key), 0;
    Toolkit& t = toolkit();
    // A record has slot -1 until takeSlot gives it a place, so a tile that is not yet bound ends
    // here with the message.
    if (w->slot < 0 || w->slot >= static_cast<int>(t.vectorSlots.size()))
        return box(kErrorBox, 39037, static_cast<int>(t.vectorSlots.size())), 0;
    // Stored before drawing, so the slot holds the image even when the drawing returns 0. A null
    // image is allowed and leaves the tile with a plain background.
    t.vectorSlots[static_cast<std::size_t>(w->slot)].image = image;
    setText(*w, image ? image->name : L"");
    t.current = w;
    return drawVectorTile(t.channels[static_cast<std::size_t>(channel)].handle, *w, image) ? 1 : 0;
}

}  // extern "C"
