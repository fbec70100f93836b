// The drawing primitives of the room book's pictures, into a metafile or a picture block.
#include "MakeExlProtSketch.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "AcDbBlockTable.h"
#include "AcDbDatabase.h"
#include "AcDbLine.h"
#include "AcDbText.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "AcDbPolyline.h"
#include "PDB_Error.h"
#include "ZubMetaFile.h"
#include "acedcolor.h"

namespace {

// Holds the result of the latest getPictureColour call, so each coloured metafile element
// overwrites it.
int g_iPictureColour = 0;

// Drawing units from the origin to metafile units, clamped to the integers; false when clamped.
bool toMetafile(double units, int& value) {
    // One drawing unit becomes 1000 metafile units, and the fraction is cut toward zero: 2.3456
    // gives 2345, and -0.0007 gives 0.
    const double scaled = std::trunc(units * 1000.0);
    // NaN compares false with both limits below and would reach the integer cast, whose result is
    // then undefined.
    if (std::isnan(scaled)) {
        value = 0;
        return false;
    }
    // The limits are tested while the value is still a double, because casting one outside the int
    // range is undefined. They lie about 2,147,483 drawing units either side of the origin;
    // infinities end here too.
    if (scaled > double(INT_MAX) || scaled < double(INT_MIN)) {
        value = scaled > 0.0 ? INT_MAX : INT_MIN;
        return false;
    }
    value = int(scaled);
    return true;
}

// Appends the entity to the block, with the colour index unless it is negative; with corners
// given, the block's base point moves to the top-left corner of them and the previous base point
// (one at the origin is left out).
void appendToBlock(AcDbBlockTableRecord* block, AcDbEntity* entity, int colour, const AcGePoint3dArray* corners) {
    if (colour >= 0) entity->setColorIndex(Adesk::UInt16(colour));
    // Until the append succeeds the entity belongs to this function, so a failure deletes it.
    // Afterwards the database owns it and it may only be closed.
    if (block->appendAcDbEntity(entity) != Acad::eOk) {
        delete entity;
        return;
    }
    if (corners != nullptr && !corners->isEmpty()) {
        const AcGePoint3d origin = block->origin();
        double left = origin.x, top = origin.y;
        // A base point at the origin counts as not set yet, so the first corner replaces it.
        // Corners (5,2) and (8,6) give the base (5,6); a later line from (3,4) to (4,9) moves it
        // to (3,9).
        bool first = origin == AcGePoint3d::kOrigin;
        for (const AcGePoint3d& p : *corners) {
            left = first ? p.x : std::min(left, p.x);
            top = first ? p.y : std::max(top, p.y);
            first = false;
        }
        block->setOrigin(AcGePoint3d(left, top, 0.0));
    }
    entity->close();
}

}  // namespace

// Subtracts the picture's drawing origin as it stands at the call, so that origin has to be set
// before the first element is added and kept until the last.
CPoint metafilePoint(const ZubCMetaFile& picture, double x, double y) {
    CPoint p;
    const bool xFits = toMetafile(x - picture.GetDrawingOriginX(), p.x);
    // The conversion stands left of the && so that y is computed even when x was clamped.
    const bool fits = toMetafile(y - picture.GetDrawingOriginY(), p.y) && xFits;
    // Static, so only the first clamped point of the session is reported; later ones are clamped
    // silently.
    static bool reported = false;
    if (!fits && !reported) {
        reported = true;
        ZubInternalErrorText(0, __FILE__, __LINE__, L"picture coordinates beyond the metafile's range were clamped");
    }
    return p;
}

int getPictureColour(int colourIndex) {
    // Colour index 7 shows as white or black depending on the background; here it is fixed to
    // black, RGB 0.
    g_iPictureColour = colourIndex == 7 ? 0 : int(acedGetRGB(colourIndex));
    return g_iPictureColour;
}

void addLinie(int* metafileFlag, void* target, const AcGePoint2d& p1, const AcGePoint2d& p2, const int& colour, int width) {
    addLinie(metafileFlag, target, AcGePoint3d(p1.x, p1.y, 0.0), AcGePoint3d(p2.x, p2.y, 0.0), colour, width);
}

void addLinie(int* metafileFlag, void* target, const AcGePoint3d& p1, const AcGePoint3d& p2, const int& colour, int width) {
    if (metafileFlag == nullptr || target == nullptr) return;
    // The flag alone decides what the untyped target is cast to: nonzero means a ZubCMetaFile,
    // zero an AcDbBlockTableRecord. Callers must keep the two in step.
    if (*metafileFlag != 0) {
        auto* picture = static_cast<ZubCMetaFile*>(target);
        auto* line = new ZubCLineMF(metafilePoint(*picture, p1.x, p1.y), metafilePoint(*picture, p2.x, p2.y));
        line->SetColor(COLORREF(getPictureColour(colour)));
        line->SetPenWidth(width);
        picture->AddElement(line);
        return;
    }
    AcGePoint3dArray ends;
    ends.append(AcGePoint3d(p1.x, p1.y, 0.0));
    ends.append(AcGePoint3d(p2.x, p2.y, 0.0));
    // The ends are flattened to z 0 and also serve as corners for the block's base point. The pen
    // width applies to metafiles only.
    appendToBlock(static_cast<AcDbBlockTableRecord*>(target), new AcDbLine(ends[0], ends[1]), colour, &ends);
}

void addPolylinie(int* metafileFlag, void* target, const AcGePoint3dArray& points, int colour, int closed, int width) {
    if (metafileFlag == nullptr || target == nullptr || points.isEmpty()) return;
    if (*metafileFlag != 0) {
        auto* picture = static_cast<ZubCMetaFile*>(target);
        auto* polyline = new ZubCPLineMF();
        for (const AcGePoint3d& p : points) polyline->AddPoint(metafilePoint(*picture, p.x, p.y));
        polyline->SetClosed(closed);
        polyline->SetColor(COLORREF(getPictureColour(colour)));
        polyline->SetPenWidth(width);
        picture->AddElement(polyline);
        return;
    }
    auto* polyline = new AcDbPolyline();
    AcGePoint3dArray corners;
    for (int i = 0; i < points.length(); ++i) {
        polyline->addVertexAt(static_cast<unsigned int>(i), AcGePoint2d(points[i].x, points[i].y));
        corners.append(AcGePoint3d(points[i].x, points[i].y, 0.0));
    }
    // Closing adds the segment from the last vertex back to the first, so callers need not repeat
    // the first point.
    polyline->setClosed(closed != 0);
    appendToBlock(static_cast<AcDbBlockTableRecord*>(target), polyline, colour, &corners);
}

void addText(int* metafileFlag, void* target, const CString& text, const AcGePoint3d& point, unsigned short size, int width) {
    if (metafileFlag == nullptr || target == nullptr) return;
    if (*metafileFlag != 0) {
        auto* picture = static_cast<ZubCMetaFile*>(target);
        auto* element = new ZubCTextMF();
        element->SetInsertPoint(metafilePoint(*picture, point.x, point.y), 0);
        element->SetText(text);
        element->SetSize(size);
        element->SetPenWidth(width);
        picture->AddElement(element);
        return;
    }
    auto* block = static_cast<AcDbBlockTableRecord*>(target);
    auto* label = new AcDbText();
    label->setPosition(point);
    label->setTextString(text.GetString());
    // The size is the metafile's font size: 10 stands for the drawing's text size.
    if (const AcDbDatabase* db = block->database()) label->setHeight(db->textsize() * size / 10.0);
    // Colour -1 leaves the label's own colour, and without corners the text does not move the
    // block's base point.
    appendToBlock(static_cast<AcDbBlockTableRecord*>(target), label, -1, nullptr);
}

// Returns 0 for a null or empty text and adds nothing. The 1 only says that there was text:
// addText still draws nothing when the flag or target is null.
int addBeschriftung(int* metafileFlag, void* target, const wchar_t* text, const AcGePoint3d& point, unsigned short size) {
    if (text == nullptr || *text == L'\0') return 0;
    addText(metafileFlag, target, CString(text), point, size, 2);
    return 1;
}
