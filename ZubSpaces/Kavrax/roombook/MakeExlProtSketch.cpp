// The drawing primitives of the room book's pictures, into a metafile or a picture block.
#include "MakeExlProtSketch.h"

#include <algorithm>

#include "AcDbBlockTable.h"
#include "AcDbLine.h"
#include "AcDbText.h"
#include "AcGePoint2d.h"
#include "AcGePoint3d.h"
#include "ZubMetaFile.h"
#include "acedcolor.h"

namespace {

int g_iPictureColour = 0;

// Drawing units to metafile units: times 1000, truncated towards zero.
CPoint metafilePoint(double x, double y) { return CPoint(int(x * 1000.0), int(y * 1000.0)); }

// Appends the entity to the block, with the colour index unless it is negative; a line moves the
// block's base point to the top-left corner of itself and the previous base point (one at the
// origin is left out).
void appendToBlock(AcDbBlockTableRecord* block, AcDbEntity* entity, int colour, bool movesOrigin,
                   const AcGePoint3d& a, const AcGePoint3d& b) {
    if (colour >= 0) entity->setColorIndex(Adesk::UInt16(colour));
    if (block->appendAcDbEntity(entity) != Acad::eOk) {
        delete entity;
        return;
    }
    if (movesOrigin) {
        double left = std::min(a.x, b.x), top = std::max(a.y, b.y);
        const AcGePoint3d origin = block->origin();
        if (origin != AcGePoint3d::kOrigin) {
            left = std::min(left, origin.x);
            top = std::max(top, origin.y);
        }
        block->setOrigin(AcGePoint3d(left, top, 0.0));
    }
    entity->close();
}

}  // namespace

int getPictureColour(int colourIndex) {
    g_iPictureColour = colourIndex == 7 ? 0 : int(acedGetRGB(colourIndex));
    return g_iPictureColour;
}

void addLinie(int* metafileFlag, void* target, const AcGePoint2d& p1, const AcGePoint2d& p2, const int& colour, int width) {
    addLinie(metafileFlag, target, AcGePoint3d(p1.x, p1.y, 0.0), AcGePoint3d(p2.x, p2.y, 0.0), colour, width);
}

void addLinie(int* metafileFlag, void* target, const AcGePoint3d& p1, const AcGePoint3d& p2, const int& colour, int width) {
    if (metafileFlag == nullptr || target == nullptr) return;
    if (*metafileFlag != 0) {
        auto* line = new ZubCLineMF(metafilePoint(p1.x, p1.y), metafilePoint(p2.x, p2.y));
        line->SetColor(COLORREF(getPictureColour(colour)));
        line->SetPenWidth(width);
        static_cast<ZubCMetaFile*>(target)->AddElement(line);
        return;
    }
    const AcGePoint3d a(p1.x, p1.y, 0.0), b(p2.x, p2.y, 0.0);
    appendToBlock(static_cast<AcDbBlockTableRecord*>(target), new AcDbLine(a, b), colour, true, a, b);
}

void addText(int* metafileFlag, void* target, const CString& text, const AcGePoint3d& point, unsigned short size, int width) {
    if (metafileFlag == nullptr || target == nullptr) return;
    if (*metafileFlag != 0) {
        auto* element = new ZubCTextMF();
        element->SetInsertPoint(metafilePoint(point.x, point.y), 0);
        element->SetText(text);
        element->SetSize(size);
        element->SetPenWidth(width);
        static_cast<ZubCMetaFile*>(target)->AddElement(element);
        return;
    }
    auto* label = new AcDbText();
    label->setPosition(point);
    label->setTextString(text.GetString());
    appendToBlock(static_cast<AcDbBlockTableRecord*>(target), label, -1, false, point, point);
}
