// Dragging a distance fence point by point: createMlineJig asks for the first point (or the
// keyword "Abstandszaun" for a new fence width), then lets a temporary multi-line of that width
// follow the cursor until the user ends; the picked points are appended to the caller's array
// in world coordinates. Nothing is added to the drawing.
#pragma once

#include "AcDbMline.h"
#include "AcEdJig.h"
#include "AcGeArrays.h"
#include "AcGePoint3d.h"
#include "DorvanUI.h"

DORVANUI_EXPORT void createMlineJig(AcGePoint3dArray& points);

class ZubMlineJig : public AcEdJig {
public:
    ZubMlineJig(const AcGePoint3d& startPoint, double width);
    ~ZubMlineJig() override;

    DragStatus sampler() override;
    Adesk::Boolean update() override;
    AcDbEntity* entity() const override;

    // Drags vertex after vertex; with at least one placed point, the start point and the
    // placed points go to the array. Without a working drawing, or without its multi-line
    // style "STANDARD", nothing is asked and nothing appended.
    void run(AcGePoint3dArray& points);

private:
    AcDbMline* m_mline = nullptr;
    double m_width = 1.0;
    AcGePoint3d m_current;
};
